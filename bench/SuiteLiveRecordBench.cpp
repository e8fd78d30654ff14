/*
 * Times the JSON round trip of a fully populated RAM live status and its freshness check.
 * fullRAMStatus builds one status with every list, count and offload progress filled, so encoding
 * and decoding cover all fields. The decode benchmark encodes that status once, before the loop,
 * and times only fromJSON. The encode benchmark times toJSON on the same status, and the freshness
 * benchmark times isFresh against a status marked as sent by this process.
 */
#include <benchmark/benchmark.h>

#include "suite/VazeRAMLiveStatus.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QTimeZone>

#include <unistd.h>

using namespace VevoZov;

namespace {

VazeRAMLiveStatus fullRAMStatus() {
    // A fixed UTC time keeps the encoded text identical between runs; the status and its progress
    // share it.
    const QDateTime time(QDate(2026, 12, 8), QTime(6, 4, 20), QTimeZone::utc());
    VazeRAMOffloadLiveProgress progress(
        time, true, false, 3, 8, 0.375, QStringLiteral("Freezing background apps"),
        QStringLiteral("Arka plan uygulamaları donduruluyor"), QStringLiteral("Safari, Mail and 4 more"),
        QStringLiteral("Safari, Mail ve 4 tane daha"), 6442450944, 17179869184,
        {QStringLiteral("Safari"), QStringLiteral("Mail"), QStringLiteral("Photos"), QStringLiteral("Music"),
         QStringLiteral("Notes"), QStringLiteral("Maps")},
        QStringLiteral("warning"));
    // Positional values must follow the order of the status's constructor parameters; moving one
    // shifts every field after it.
    return {time,
            4242,
            34359738368,
            30064771072,
            6442450944,
            87.5,
            8589934592,
            4294967296,
            4,
            true,
            QStringLiteral("warning"),
            58,
            2,
            68719476736,
            21474836480,
            {QStringLiteral("Pool A"), QStringLiteral("Pool B")},
            1,
            34359738368,
            8589934592,
            {QStringLiteral("Sparse 1")},
            1,
            4294967296,
            {QStringLiteral("RAM Disk")},
            6,
            {501, 502, 503, 504, 505, 506},
            5368709120,
            progress};
}

} // namespace

// Suite views read the RAM status every few seconds; each read decodes the whole file.
static void BM_SuiteLive_DecodeRAMStatusWithProgress(benchmark::State& state) {
    // The JSON is produced once here, so the loop measures only the parse.
    const QByteArray json = *fullRAMStatus().toJSON();
    for (auto _ : state)
        benchmark::DoNotOptimize(VazeRAMLiveStatus::fromJSON(json));
    // Throughput counts the whole encoded document for each decode: iterations times its byte
    // size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SuiteLive_DecodeRAMStatusWithProgress)->Unit(benchmark::kMicrosecond);

static void BM_SuiteLive_EncodeRAMStatusWithProgress(benchmark::State& state) {
    const VazeRAMLiveStatus status = fullRAMStatus();
    for (auto _ : state)
        benchmark::DoNotOptimize(status.toJSON());
}
BENCHMARK(BM_SuiteLive_EncodeRAMStatusWithProgress)->Unit(benchmark::kMicrosecond);

// Age test and the signal-0 probe of a live sender.
static void BM_SuiteLive_IsFreshWithProbe(benchmark::State& state) {
    VazeRAMLiveStatus status = fullRAMStatus();
    status.senderPID = ::getpid();
    // The timestamp is set three seconds back from now, under the limit of 10 passed below.
    const QDateTime now = status.timestamp.addSecs(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(status.isFresh(now, 10));
}
BENCHMARK(BM_SuiteLive_IsFreshWithProbe)->Unit(benchmark::kMicrosecond);
