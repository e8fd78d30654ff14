/*
 * Times SQL formatting over a 100 kB script, a 1 MB script and ten copies of the 1 MB one. Each
 * case reports bytes per second, so a linear formatter shows about the same rate at every size.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "format/SQLFormatterEngine.h"

using namespace VedeRirurCore;

namespace {

void formatInput(benchmark::State& state, const std::string& text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLFormatterEngine::formatSQL(text, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

static void BM_SQLFormatter_Mixed100K(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "sql/mixed-100k.sql");
    formatInput(state, *text);
}
BENCHMARK(BM_SQLFormatter_Mixed100K)->Unit(benchmark::kMillisecond);

static void BM_SQLFormatter_Mixed1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "sql/mixed-1m.sql");
    formatInput(state, *text);
}
BENCHMARK(BM_SQLFormatter_Mixed1M)->Unit(benchmark::kMillisecond);

// Ten copies of the 1 MB script: the time should grow by ten, not a hundred.
static void BM_SQLFormatter_Mixed10M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "sql/mixed-1m.sql");
    // It is static, so the ten-copy text of about 10 MB is built once per process, on the first
    // run, and not again on each repetition.
    static const std::string repeated = [&] {
        std::string out;
        for (int i = 0; i < 10; ++i)
            out += *text + "\n";
        return out;
    }();
    formatInput(state, repeated);
}
BENCHMARK(BM_SQLFormatter_Mixed10M)->Unit(benchmark::kMillisecond);
