#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "JSONModelCodegen.h"

using namespace VedeRirurCore;

static void BM_JSONModelCodegenSwift_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONModelCodegen::jsonToSwiftCodable(*text, ""));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_JSONModelCodegenSwift_1M)->Unit(benchmark::kMillisecond);

static void BM_JSONModelCodegenTypeScript_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONModelCodegen::jsonToTypeScriptInterface(*text, ""));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_JSONModelCodegenTypeScript_1M)->Unit(benchmark::kMillisecond);
