// Draining a chatty child: throughput of the runner's read loop with bounded tails.
#include "foundation/VazeProcessRunner.h"

#include <benchmark/benchmark.h>

using namespace VevoZov;

static void BM_ProcessRunner_Drain1GBTails(benchmark::State& state) {
    // 1LL << 30 is 1,073,741,824 bytes; as a long long it keeps the product with the iteration
    // count below from overflowing int.
    constexpr long long bytes = 1LL << 30;
    for (auto _ : state) {
        // head -c copies exactly this many zero bytes, so every run drains the same amount; with
        // default options no callback is set, and only the size of the result's standard output is
        // touched afterwards.
        const auto result = VazeProcessRunner::run(
            QStringLiteral("/usr/bin/head"),
            {QStringLiteral("-c"), QString::number(bytes), QStringLiteral("/dev/zero")});
        benchmark::DoNotOptimize(result.standardOutput.size());
    }
    // With the three iterations set below, 3 × 1 GiB is reported, which gives the drain's
    // throughput.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ProcessRunner_Drain1GBTails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_ProcessRunner_Drain1GBLiveText(benchmark::State& state) {
    constexpr long long bytes = 1LL << 30;
    for (auto _ : state) {
        // Declared inside the loop, so the count starts at zero for each run.
        std::size_t characters = 0;
        VazeProcessRunner::Options options;
        // Captured by reference, so the count grows with each decoded chunk the runner hands over.
        options.onOutput = [&](const QString& text) { characters += static_cast<std::size_t>(text.size()); };
        // "yes" writes ASCII lines, the decoder's common case.
        const auto result = VazeProcessRunner::run(
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("yes | head -c %1").arg(bytes)},
            options);
        benchmark::DoNotOptimize(characters);
        benchmark::DoNotOptimize(result.exitCode);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ProcessRunner_Drain1GBLiveText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
