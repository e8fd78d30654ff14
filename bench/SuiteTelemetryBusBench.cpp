#include <benchmark/benchmark.h>

#include "suite/VazeSuiteTelemetryBus.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

using namespace VevoZov;

namespace {

// A status as the memory application publishes it every few seconds, sent by this process.
VazeRAMLiveStatus liveStatus() {
    VazeRAMLiveStatus status;
    status.timestamp = QDateTime::currentDateTimeUtc();
    status.senderPID = static_cast<std::int32_t>(::getpid());
    status.physicalTotalBytes = 34'359'738'368;
    status.physicalUsedBytes = 30'064'771'072;
    status.swapTotalBytes = 8'589'934'592;
    status.swapUsedBytes = 4'294'967'296;
    status.pressureLevel = QStringLiteral("warning");
    status.activeDiskPoolCount = 2;
    status.diskPoolVirtualBytes = 68'719'476'736;
    status.diskPoolNames = {QStringLiteral("Pool A"), QStringLiteral("Pool B")};
    status.frozenAppCount = 6;
    status.frozenPIDs = {501, 502, 503, 504, 505, 506};
    return status;
}

// Files only, in a fresh folder: no session bus, so a publish times the write alone.
struct Bus {
    QTemporaryDir folder;
    VazeSuiteTelemetryBus bus{folder.path(), QDBusConnection(QString())};
};

// The summary of this machine, with and without a fresh status from the memory application.
void BM_ReadVirtualMemorySummary(benchmark::State& state) {
    Bus fixture;
    if (state.range(0) != 0)
        fixture.bus.publishRAMStatus(liveStatus(), false);
    for (auto _ : state) {
        const VazeVirtualMemorySummary summary =
            fixture.bus.readVirtualMemorySummary(QDateTime::currentDateTimeUtc());
        benchmark::DoNotOptimize(summary.physicalTotalBytes);
    }
    state.SetLabel(state.range(0) != 0 ? "with a status" : "kernel only");
}
BENCHMARK(BM_ReadVirtualMemorySummary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadRAMStatus(benchmark::State& state) {
    Bus fixture;
    fixture.bus.publishRAMStatus(liveStatus(), false);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        const auto status = fixture.bus.readRAMStatus(now, 30);
        if (!status)
            state.SkipWithError("the status did not read back");
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_ReadRAMStatus)->Unit(benchmark::kMicrosecond);

void BM_PublishRAMStatus(benchmark::State& state) {
    Bus fixture;
    const VazeRAMLiveStatus status = liveStatus();
    for (auto _ : state)
        fixture.bus.publishRAMStatus(status, false);
}
BENCHMARK(BM_PublishRAMStatus)->Unit(benchmark::kMicrosecond);

} // namespace
