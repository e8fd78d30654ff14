// Our engines against the fastest references in the same run, taking turns round by round; each
// benchmark reports `ratio`, our throughput over the reference's (≥ 1 is as fast), and the growth
// benchmarks report how much longer ten times the input takes.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "format/FormatAndConvertEngine.h"
#include "format/SQLFormatterEngine.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace VedeRirurCore;
using VedeRirurBench::inputOrSkip;

namespace {

// The best time of one call, in seconds, over a few calls.
double bestOf(int calls, const std::function<void()>& work) {
    // Starts far above any real duration, so the first call always sets it; with zero calls, 1e30
    // comes back.
    double best = 1e30;
    for (int i = 0; i < calls; ++i) {
        // steady_clock is monotonic, so a wall-clock adjustment cannot make a call look negative
        // or shorter.
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Ours and the reference in turn, each round's best kept; reports both times and ratio = reference/ours.
void compare(benchmark::State& state, std::size_t bytes, int calls, const std::function<void()>& ours,
             const std::function<void()>& reference) {
    double oursBest = 1e30;
    double referenceBest = 1e30;
    for (auto _ : state) {
        // Ours and the reference alternate within each round, so a slow spell on the machine tends
        // to hit both; with rounds = 5 and calls = 3, each side runs 15 times and keeps its single
        // best.
        oursBest = std::min(oursBest, bestOf(calls, ours));
        referenceBest = std::min(referenceBest, bestOf(calls, reference));
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["reference_ms"] = referenceBest * 1e3;
    // If ours takes 20 ms and the reference 10 ms, ratio is 0.5.
    state.counters["ratio"] = referenceBest / oursBest;
    // Input bytes are counted once per round, though each round runs both sides `calls` times, so
    // this rate is per round, not per call.
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(bytes) * state.iterations()));
}

simdjson::dom::parser& simdjsonParser() {
    // One parser for the whole run: a simdjson DOM parser keeps its buffers between parses, so
    // only its first parse pays for allocating them.
    static simdjson::dom::parser parser;
    return parser;
}

void simdjsonParse(const simdjson::padded_string& text) {
    simdjson::dom::element root;
    // Aborting on failure means a bad input can never be timed as a fast rejection.
    if (simdjsonParser().parse(text).get(root) != simdjson::SUCCESS)
        std::abort();
    benchmark::DoNotOptimize(root);
}

void rapidjsonParse(const std::string& text) {
    rapidjson::Document document;
    // A full DOM parse, so it compares with our parser building a tree.
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
        std::abort();
    benchmark::DoNotOptimize(document);
}

void rapidjsonPretty(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // Two-space indent, matching the 2 that jsonPretty passes to formatJSON.
    writer.SetIndent(' ', 2);
    document.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
}

// Used as the iteration count of every ceiling benchmark, so each one runs five rounds.
constexpr int rounds = 5;

void jsonValidate(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    // The padded copy is made once, outside the timed calls, so simdjson's padding requirement
    // costs the reference nothing.
    const simdjson::padded_string padded(*text);
    compare(
        state, text->size(), 3, [&] { benchmark::DoNotOptimize(JSONCodec::validate(*text)); },
        [&] { simdjsonParse(padded); });
}

void jsonParseTree(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    compare(
        state, text->size(), 3,
        [&] {
            StructuredValue value = JSONParser(*text).parseRoot();
            benchmark::DoNotOptimize(value);
        },
        [&] { rapidjsonParse(*text); });
}

void jsonMinify(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    // Minify is measured against a simdjson parse alone, with no output written by the reference.
    const simdjson::padded_string padded(*text);
    // Ten calls a round: the best of more calls stands steadier on a busy machine, for both sides alike.
    compare(
        state, text->size(), 10,
        [&] { benchmark::DoNotOptimize(FormatAndConvertEngine::minifyJSON(*text, false)); },
        [&] { simdjsonParse(padded); });
}

void jsonPretty(benchmark::State& state, const char* path) {
    const std::string* text = inputOrSkip(state, path);
    if (!text)
        return;
    compare(
        state, text->size(), 3,
        [&] { benchmark::DoNotOptimize(FormatAndConvertEngine::formatJSON(*text, 2, false)); },
        [&] { rapidjsonPretty(*text); });
}

} // namespace

// VEDERIRUR_CEILING(jsonValidate, JSONValidateVsSimdjsonDOM_1M, path) defines
// BM_Ceiling_JSONValidateVsSimdjsonDOM_1M, which calls jsonValidate on that path for `rounds`
// iterations.
#define VEDERIRUR_CEILING(function, name, path)                                                              \
    static void BM_Ceiling_##name(benchmark::State& state) {                                                 \
        function(state, path);                                                                               \
    }                                                                                                        \
    BENCHMARK(BM_Ceiling_##name)->Unit(benchmark::kMillisecond)->Iterations(rounds)

VEDERIRUR_CEILING(jsonValidate, JSONValidateVsSimdjsonDOM_1M, "json/doc-1m.json");
VEDERIRUR_CEILING(jsonValidate, JSONValidateVsSimdjsonDOM_20M, "json/doc-20m.json");
VEDERIRUR_CEILING(jsonParseTree, JSONParseTreeVsRapidJSONDOM_1M, "json/doc-1m.json");
VEDERIRUR_CEILING(jsonParseTree, JSONParseTreeVsRapidJSONDOM_20M, "json/doc-20m.json");
VEDERIRUR_CEILING(jsonMinify, JSONMinifyVsSimdjsonDOM_1M, "json/doc-1m.json");
VEDERIRUR_CEILING(jsonMinify, JSONMinifyVsSimdjsonDOM_20M, "json/doc-20m.json");
VEDERIRUR_CEILING(jsonPretty, JSONPrettyVsRapidJSONParsePretty_1M, "json/doc-1m.json");
VEDERIRUR_CEILING(jsonPretty, JSONPrettyVsRapidJSONParsePretty_20M, "json/doc-20m.json");

// SQL formatting of ten copies of the 1 MB script against the script itself: ratio = time(10 MB) / time(1
// MB), linear at 10.
static void BM_Ceiling_SQLFormatGrowth_10MVs1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "sql/mixed-1m.sql");
    std::string ten;
    // Each copy ends with a line feed, so `ten` is ten times one byte longer than the script.
    for (int i = 0; i < 10; ++i)
        ten += *text + "\n";
    double oneBest = 1e30;
    double tenBest = 1e30;
    for (auto _ : state) {
        // The 1 MB format gets three calls a round and the 10 MB format one, so over five rounds
        // that is 15 calls against 5.
        oneBest = std::min(oneBest, bestOf(3, [&] {
                               benchmark::DoNotOptimize(SQLFormatterEngine::formatSQL(*text, true));
                           }));
        tenBest = std::min(
            tenBest, bestOf(1, [&] { benchmark::DoNotOptimize(SQLFormatterEngine::formatSQL(ten, true)); }));
    }
    state.counters["one_ms"] = oneBest * 1e3;
    state.counters["ten_ms"] = tenBest * 1e3;
    // If one takes 40 ms and ten 400 ms, growth is 10, which is linear; 800 ms would give 20.
    state.counters["growth"] = tenBest / oneBest;
}
BENCHMARK(BM_Ceiling_SQLFormatGrowth_10MVs1M)->Unit(benchmark::kMillisecond)->Iterations(rounds);

namespace {

// The coreutils tool as a process over the same file, its output thrown away.
void runTool(const std::string& command) {
    // Any nonzero exit status, whether from a missing tool or a failed run, stops the whole
    // process.
    if (std::system(command.c_str()) != 0)
        std::abort();
}

std::string dataPath(const char* relative) {
    // An unset or empty variable falls back to the relative default, which is resolved from the
    // working directory.
    const char* env = std::getenv("VEDERIRUR_BENCH_DATA");
    return (std::filesystem::path(env && *env ? env : "build/bench-data") / relative).string();
}

} // namespace

// Base64 of 64 MB in reused buffers against `base64 -w0` / `base64 -d` reading the same file.
static void BM_Ceiling_Base64Encode64MVsCoreutils(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-64m.bin");
    const EncodeAndCryptoEngine::ByteView bytes(reinterpret_cast<const std::uint8_t*>(blob->data()),
                                                blob->size());
    std::string out;
    // The path is single-quoted for the shell, and the output goes to /dev/null; process start and
    // the file read fall inside the reference's time, while ours works on bytes already in memory.
    const std::string command = "base64 -w0 '" + dataPath("blob/blob-64m.bin") + "' > /dev/null";
    compare(
        state, blob->size(), 2, [&] { EncodeAndCryptoEngine::base64EncodeInto(bytes, false, out); },
        [&] { runTool(command); });
}
BENCHMARK(BM_Ceiling_Base64Encode64MVsCoreutils)->Unit(benchmark::kMillisecond)->Iterations(rounds);

static void BM_Ceiling_Base64Decode64MVsCoreutils(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "blob/blob-64m.b64");
    EncodeAndCryptoEngine::Bytes out;
    const std::string command = "base64 -d '" + dataPath("blob/blob-64m.b64") + "' > /dev/null";
    // Decode writes into one Bytes buffer held across calls, set against `base64 -d` reading the
    // encoded file.
    compare(
        state, text->size(), 2, [&] { EncodeAndCryptoEngine::base64DecodeInto(*text, false, out); },
        [&] { runTool(command); });
}
BENCHMARK(BM_Ceiling_Base64Decode64MVsCoreutils)->Unit(benchmark::kMillisecond)->Iterations(rounds);
