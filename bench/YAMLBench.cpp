#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "JSONCodec.h"
#include "JSONParser.h"
#include "YAMLCodec.h"
#include "YAMLParser.h"

using namespace VedeRirurCore;

namespace {

const std::string* inputOrSkip(benchmark::State& state, const char* path) {
    const std::string* text = VedeRirurBench::input(path);
    if (!text)
        state.SkipWithError("input not generated");
    return text;
}

} // namespace

// YAML text to pretty JSON text: the reader, then the JSON writer (indent 2).
static void yamlToJSON(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::serialize(YAMLParser::parse(*text), 2, false, 0, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

// JSON text to YAML text: the JSON reader, then the writer. Bytes counted are the JSON input's.
static void jsonToYAML(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(YAMLCodec::serializeYAML(JSONParser(*text).parseRoot(), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

static void yamlParse(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(YAMLParser::parse(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

// The writer alone; bytes counted are the YAML written.
static void yamlSerialize(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    const StructuredValue value = JSONParser(*text).parseRoot();
    std::size_t written = 0;
    for (auto _ : state) {
        std::string yaml = YAMLCodec::serializeYAML(value, 0);
        written = yaml.size();
        benchmark::DoNotOptimize(yaml);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

BENCHMARK_CAPTURE(yamlToJSON, 1m, "yaml/doc-1m.yaml")
    ->Name("BM_YAML_YAMLToJSON_Doc1M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(yamlToJSON, 20m, "yaml/doc-20m.yaml")
    ->Name("BM_YAML_YAMLToJSON_Doc20M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonToYAML, 1m, "json/doc-1m.json")
    ->Name("BM_YAML_JSONToYAML_Doc1M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jsonToYAML, 20m, "json/doc-20m.json")
    ->Name("BM_YAML_JSONToYAML_Doc20M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(yamlParse, 20m, "yaml/doc-20m.yaml")
    ->Name("BM_YAML_Parse_Doc20M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(yamlSerialize, 20m, "json/doc-20m.json")
    ->Name("BM_YAML_Serialize_Doc20M")
    ->Unit(benchmark::kMillisecond);

// One 2 MB flow line, 500 brackets deep, each closed twice: the nested collections split without walking
// their text again.
static void BM_YAML_Parse_FlowUnmatched2M(benchmark::State& state) {
    static const std::string text = [] {
        std::string out = "v: " + std::string(500, '[');
        for (int i = 0; i < 1000000; ++i)
            out += "a,";
        return out + "a" + std::string(1000, ']');
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(YAMLParser::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_YAML_Parse_FlowUnmatched2M)->Unit(benchmark::kMillisecond);
