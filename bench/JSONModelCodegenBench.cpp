/*
 * Times generating Swift Codable and TypeScript interface source from the 1 MB JSON document, both
 * with an empty string as the second argument. Each benchmark calls the generator directly on the
 * text. Throughput counts the input JSON's bytes, not the generated source's.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "format/JSONModelCodegen.h"

using namespace VedeRirurCore;

static void BM_JSONModelCodegen_Swift1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONModelCodegen::jsonToSwiftCodable(*text, ""));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_JSONModelCodegen_Swift1M)->Unit(benchmark::kMillisecond);

static void BM_JSONModelCodegen_TypeScript1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONModelCodegen::jsonToTypeScriptInterface(*text, ""));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_JSONModelCodegen_TypeScript1M)->Unit(benchmark::kMillisecond);
