/*
 * Times three passes over the same JSON text: parsing it into a StructuredValue, parsing then
 * serializing it (pretty, pretty with sorted keys, or minified), and validating it without
 * building a value. Each pass runs on a 1 MB and a 20 MB document. Throughput is always the input
 * text's length per iteration, so the parse, write and validate rates can be compared directly.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

void parseOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // A new parser is built on each iteration, so its setup cost is part of the time.
        StructuredValue value = JSONParser(text).parseRoot();
        benchmark::DoNotOptimize(value);
    }
    // With 100 iterations over a 1 MB text this reports 100 MB, whatever the parser built.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The parse is timed together with the write, so a write's own cost is this time minus parseOnly's
// on the same input.
void parseAndWrite(benchmark::State& state, const std::string& text, bool pretty, bool sortKeys) {
    for (auto _ : state) {
        const StructuredValue value = JSONParser(text).parseRoot();
        // Pretty output asks for an indent of 2 and passes true as the last argument; minified
        // output passes 0 and false. sortKeys is forwarded unchanged.
        std::string out = JSONCodec::serialize(value, pretty ? 2 : 0, sortKeys, 0, pretty);
        // Keeps the serialized string observable so the write cannot be optimized away.
        benchmark::DoNotOptimize(out);
    }
    // Counts input bytes, not the length of the written output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void validateOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::validate(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

static void BM_JSON_Parse1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    parseOnly(state, *text);
}
BENCHMARK(BM_JSON_Parse1M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Parse20M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-20m.json");
    parseOnly(state, *text);
}
BENCHMARK(BM_JSON_Parse20M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Pretty1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    parseAndWrite(state, *text, true, false);
}
BENCHMARK(BM_JSON_Pretty1M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Pretty20M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-20m.json");
    parseAndWrite(state, *text, true, false);
}
BENCHMARK(BM_JSON_Pretty20M)->Unit(benchmark::kMillisecond);

// Only the 20 MB document is timed with sorted keys, against BM_JSON_Pretty20M as its unsorted
// baseline.
static void BM_JSON_PrettySorted20M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-20m.json");
    parseAndWrite(state, *text, true, true);
}
BENCHMARK(BM_JSON_PrettySorted20M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Minify1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    parseAndWrite(state, *text, false, false);
}
BENCHMARK(BM_JSON_Minify1M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Minify20M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-20m.json");
    parseAndWrite(state, *text, false, false);
}
BENCHMARK(BM_JSON_Minify20M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Validate1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-1m.json");
    validateOnly(state, *text);
}
BENCHMARK(BM_JSON_Validate1M)->Unit(benchmark::kMillisecond);

static void BM_JSON_Validate20M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "json/doc-20m.json");
    validateOnly(state, *text);
}
BENCHMARK(BM_JSON_Validate20M)->Unit(benchmark::kMillisecond);
