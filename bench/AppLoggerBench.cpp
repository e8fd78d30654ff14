// The application logger: entries through log (redaction, open-append-close per entry, rotation at the
// studio's 2 MiB threshold) and the logs view's read of the newest 120 entries from a full live file.
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "foundation/VazeAppLogger.h"

using namespace VevoZov;

namespace {

std::unique_ptr<VazeAppLogger> benchLogger(const QTemporaryDir& folder) {
    auto logger = std::make_unique<VazeAppLogger>(
        "VedeRirur", folder.path(), VazeAppLogger::defaultMaxFileBytes, VazeAppLogger::defaultMaxRotatedFiles,
        [] { return VazeAppVersion::current(); });
    return logger;
}

void logThroughput(benchmark::State& state, VazeLogLevel level, const QString& category,
                   const QString& message) {
    QTemporaryDir folder;
    auto logger = benchLogger(folder);
    for (auto _ : state)
        logger->log(level, category, message);
    state.SetItemsProcessed(state.iterations());
}

void BM_AppLogger_Log(benchmark::State& state) {
    logThroughput(state, VazeLogLevel::info, "clipboard",
                  "Paste & Detect routed the clipboard to jsonStudio (confidence 0.92, 1.4 KB)");
}
BENCHMARK(BM_AppLogger_Log)->Unit(benchmark::kMicrosecond);

// A message that trips every redaction rule.
void BM_AppLogger_LogWithSecrets(benchmark::State& state) {
    logThroughput(
        state, VazeLogLevel::warn, "crypto",
        "Authorization: Bearer abcdefghijklmnop sk-abcdefghijklmnop AIzaSyA1234567890abcdefgh api_key=12345");
}
BENCHMARK(BM_AppLogger_LogWithSecrets)->Unit(benchmark::kMicrosecond);

// A live file just below the threshold, as the logs view finds it late in a file's life.
void BM_AppLogger_RecentEntries120(benchmark::State& state) {
    QTemporaryDir folder;
    auto logger = benchLogger(folder);
    logger->setSystemLogMirror([](VazeLogLevel, const QString&) {});
    const QString message =
        "Timestamp converter parsed 1735689600 as 2025-01-01T00:00:00Z in Europe/Istanbul";
    const VazeLogLevel levels[] = {VazeLogLevel::debug, VazeLogLevel::info, VazeLogLevel::info,
                                   VazeLogLevel::warn};
    for (int i = 0;
         QFileInfo(logger->currentLogFilePath()).size() < static_cast<qint64>(logger->maxFileBytes()) - 400;
         ++i)
        logger->log(levels[i % 4], "lifecycle", message);
    const auto minimum = static_cast<VazeLogLevel>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(logger->recentEntries(120, minimum));
    state.counters["fileBytes"] = static_cast<double>(QFileInfo(logger->currentLogFilePath()).size());
}
BENCHMARK(BM_AppLogger_RecentEntries120)
    ->Arg(static_cast<int>(VazeLogLevel::debug))
    ->Arg(static_cast<int>(VazeLogLevel::error))
    ->Unit(benchmark::kMillisecond);

} // namespace
