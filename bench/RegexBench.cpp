/*
 * Times the regex tester's email preset over generated text lines, once on the first mebibyte cut
 * back to whole lines and once on the whole file. Each iteration evaluates the pattern with a
 * replacement template, so both the matching and the replaced text are built. The match count of
 * the last iteration and the bytes processed are reported.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "inspect/InspectAndTestEngineRegex.h"

using namespace VedeRirurCore;

namespace {

// The email preset, as the tester runs it, over the first `bytes` of the generated text (whole lines).
void runEmailPreset(benchmark::State& state, const std::string& text) {
    // The first preset in the list is taken as the email preset, so this relies on the list's
    // order and on it not being empty.
    const RegexPreset& email = InspectAndTestEngine::regexPresets().front();
    std::size_t matches = 0;
    for (auto _ : state) {
        const RegexEvaluationResult result =
            InspectAndTestEngine::evaluateRegex(email.pattern, text, "[$1 at $2]", {});
        // Overwritten each iteration; only the last count reaches the counter below.
        matches = result.matches.size();
        benchmark::DoNotOptimize(result.replacedText.data());
    }
    state.counters["matches"] = static_cast<double>(matches);
    // Throughput is iterations × input size, so the 1 MB and full-file cases compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

std::string wholeLines(const std::string& text, std::size_t bytes) {
    // rfind finds the last newline at or before index `bytes`. If that newline is at 1,048,500,
    // then 1,048,501 bytes are kept. With no newline, the cut falls at `bytes`, and a text shorter
    // than `bytes` is kept whole.
    const std::size_t cut = text.rfind('\n', bytes);
    return text.substr(0, cut == std::string::npos ? bytes : cut + 1);
}

} // namespace

static void BM_Regex_EmailPresetText1m(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    // 1 << 20 is 1,048,576 bytes, cut back to the last whole line.
    runEmailPreset(state, wholeLines(*text, 1 << 20));
}
BENCHMARK(BM_Regex_EmailPresetText1m)->Unit(benchmark::kMillisecond);

static void BM_Regex_EmailPresetText10m(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    runEmailPreset(state, *text);
}
BENCHMARK(BM_Regex_EmailPresetText10m)->Unit(benchmark::kMillisecond);
