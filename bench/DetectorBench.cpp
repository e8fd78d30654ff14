#include <string>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "base/UnicodeText.h"
#include "studio/SmartClipboardDetector.h"

using namespace VedeRirurCore;

namespace {

void detectAll(benchmark::State& state, const std::string& text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartClipboardDetector::detectAll(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The first `characters` characters of `source`, repeated as often as needed.
std::string characters(const std::string& source, std::size_t count) {
    std::string text;
    while (UnicodeText::graphemeCount(text) < count) {
        const std::size_t missing = count - UnicodeText::graphemeCount(text);
        text.append(UnicodeText::graphemePrefix(source, missing));
    }
    return text;
}

} // namespace

// Log lines, CSV and URLs with some non-ASCII text, at the largest size that is examined.
static void BM_SmartClipboardDetector_Text200K(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(source, "text/lines-1m.txt");
    static const std::string text = characters(*source, SmartClipboardDetector::maximumCharacters);
    detectAll(state, text);
}
BENCHMARK(BM_SmartClipboardDetector_Text200K)->Unit(benchmark::kMillisecond);

// A JSON document just under the limit: read in full to confirm it.
static void BM_SmartClipboardDetector_JSON200K(benchmark::State& state) {
    std::string text = "[";
    while (text.size() < SmartClipboardDetector::maximumCharacters - 64)
        text += "{\"id\": 12345, \"name\": \"Zo\u00EB\", \"tags\": [\"a\", \"b\"], \"ok\": true},";
    text.back() = ']';
    detectAll(state, text);
}
BENCHMARK(BM_SmartClipboardDetector_JSON200K)->Unit(benchmark::kMillisecond);

// Base64 of random bytes at the limit, unwrapped: decoded in full before it is declined as binary.
static void BM_SmartClipboardDetector_Base64200K(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(source, "blob/blob-1m.b64");
    std::string text;
    for (char c : *source)
        if (c != '\n' && c != '\r' && text.size() < SmartClipboardDetector::maximumCharacters)
            text += c;
    detectAll(state, text);
}
BENCHMARK(BM_SmartClipboardDetector_Base64200K)->Unit(benchmark::kMillisecond);

// 50 MB on the clipboard: refused after counting just past the limit, so only the time means something.
static void BM_SmartClipboardDetector_Text50M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(source, "text/lines-1m.txt");
    static const std::string text = [&] {
        std::size_t cut = 50'000'000; // on a scalar boundary
        while ((static_cast<unsigned char>((*source)[cut]) & 0xC0) == 0x80)
            --cut;
        return source->substr(0, cut);
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartClipboardDetector::detectAll(text));
}
BENCHMARK(BM_SmartClipboardDetector_Text50M)->Unit(benchmark::kMicrosecond);
