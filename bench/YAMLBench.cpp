/*
 * Benchmarks the YAML reader and writer on generated documents from VedeRirurBench::input, and
 * each benchmark is skipped when its document is missing. Conversions chain the YAML reader into
 * the JSON writer, or the JSON reader into the YAML writer. Input is read once outside the timed
 * loop, and bytes are counted from the input or from the YAML written. One benchmark builds a flow
 * line from pretty JSON, checks that it reads as the same value as its block form, and times both
 * parses per iteration. Another parses deeply nested brackets that close more often than they
 * open.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "format/YAMLCodec.h"
#include "format/YAMLParser.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

// Returns null and marks the benchmark skipped when the file was not generated; every caller
// returns on null before dereferencing.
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
    // Parsed once before the loop so that only writing is timed.
    const StructuredValue value = JSONParser(*text).parseRoot();
    std::size_t written = 0;
    for (auto _ : state) {
        std::string yaml = YAMLCodec::serializeYAML(value, 0);
        // Each iteration writes the same value, so the last size stands for every iteration's byte
        // count.
        written = yaml.size();
        benchmark::DoNotOptimize(yaml);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

// A 2 MB flow line (the pretty JSON of doc-1m three times, in a list, joined onto one line: JSON written with
// ", " and ": " is a YAML flow collection) against the same value written as an ordinary block document,
// both read in each iteration: the per-byte speeds and the flow line's as a share of the block's.
static void yamlFlowLineAgainstBlock(benchmark::State& state) {
    const std::string* json = inputOrSkip(state, "json/doc-1m.json");
    if (!json)
        return;
    std::string flow = "[";
    for (int copy = 0; copy < 3; ++copy) {
        if (copy > 0)
            flow += ", ";
        // Each pretty line loses its leading spaces and is joined with one space, except after "["
        // or an existing space; for example "{", "  \"a\": 1" and "}" become "{ \"a\": 1 }".
        std::size_t start = 0;
        while (start < json->size()) {
            std::size_t end = json->find('\n', start);
            if (end == std::string::npos)
                end = json->size();
            // A blank or all-space line gives npos or a position at or past its end, so nothing is
            // appended for it.
            std::size_t first = json->find_first_not_of(' ', start);
            if (first < end) {
                if (flow.back() != '[' && flow.back() != ' ')
                    flow += ' ';
                flow.append(*json, first, end - first);
            }
            // On the last line end equals size, so start passes size and the scan stops.
            start = end + 1;
        }
    }
    flow += "]\n";
    const StructuredValue value = YAMLParser::parse(flow);
    const std::string block = YAMLCodec::serializeYAML(value, 0);
    // The first list element must equal the JSON document and the block text must re-read as the
    // same value; otherwise the two speeds would not compare equal content.
    if (!(JSONParser(*json).parseRoot() == value.asArray()[0]) || !(YAMLParser::parse(block) == value)) {
        state.SkipWithError("the flow line does not read as the document");
        return;
    }
    double flowSeconds = 0, blockSeconds = 0;
    // Both parses run in one iteration, so each is timed with its own steady_clock span because
    // the library's timer covers them together.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(YAMLParser::parse(flow));
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(YAMLParser::parse(block));
        const auto end = std::chrono::steady_clock::now();
        flowSeconds += std::chrono::duration<double>(middle - start).count();
        blockSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // Bytes times iterations over seconds; for example, 2,000,000 bytes over 10 iterations in 4 s
    // gives 5,000,000 bytes per second, or 5 MBps.
    const double flowSpeed =
        static_cast<double>(flow.size()) * static_cast<double>(state.iterations()) / flowSeconds;
    const double blockSpeed =
        static_cast<double>(block.size()) * static_cast<double>(state.iterations()) / blockSeconds;
    state.counters["flowBytes"] = static_cast<double>(flow.size());
    state.counters["flowMBps"] = flowSpeed / 1e6;
    state.counters["blockMBps"] = blockSpeed / 1e6;
    // A ratio of 1 or more means the flow line parses at least as fast per byte, which the label
    // reports as met.
    state.counters["flowOfBlockPerByte"] = flowSpeed / blockSpeed;
    state.SetLabel(std::string("flow line per byte >= block document: ") +
                   (flowSpeed >= blockSpeed ? "met" : "MISSED"));
}
BENCHMARK(yamlFlowLineAgainstBlock)
    ->Name("BM_YAML_Parse_FlowLine2MAgainstBlock")
    ->Unit(benchmark::kMillisecond);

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
    // Built once across runs: 3 + 500 + 2,000,000 + 1 + 1,000 = 2,001,504 bytes, with 500 more
    // closing brackets than opening ones.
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
