/*
 * Times the generators engine's identifier, password, filler-text and QR code routines with fixed
 * arguments. The batch and single-item benchmarks report items per second. The two QR benchmarks
 * share one 1,000-byte input, so PNG encoding can be compared with image rendering.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "generators/GeneratorsEngine.h"

using namespace VedeRirurCore;

// Items per second are identifiers.
static void BM_Generators_UUIDBatch100(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratorsEngine::generateUUIDs(100, false, false));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Generators_UUIDBatch100);

static void BM_Generators_ULIDBatch100(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratorsEngine::generateULIDs(100, Date::now()));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Generators_ULIDBatch100);

static void BM_Generators_NanoID21(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GeneratorsEngine::generateNanoID(21, GeneratorsEngine::defaultNanoIDAlphabet));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Generators_NanoID21);

static void BM_Generators_Password24(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratorsEngine::generatePassword(24, true, true, true, true, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Generators_Password24);

static void BM_Generators_Lorem12x10(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratorsEngine::generateLoremIpsum(12, 10));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Generators_Lorem12x10);

// About 1,000 bytes of UTF-8 at level H, at the studio's preview scale of 10 pixels per module.
static std::string qrText() {
    std::string text;
    // Each copy of the piece is 43 bytes in UTF-8, because ü and ß take two bytes each.
    // Twenty-three copies give 989 bytes, so the loop stops at 24 copies (1,032 bytes), and the
    // cut trims them to exactly 1,000 inside plain ASCII.
    while (text.size() < 990)
        text += "https://example.org/vederirur?q=Grüße&id=";
    return text.substr(0, 1000);
}

static void BM_Generators_QRLevelH1000BytesPNG(benchmark::State& state) {
    const std::string text = qrText();
    // Keeps the size of the last PNG made, or 0 when the call returned nothing, and is reported
    // once as png_bytes.
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = GeneratorsEngine::generateQRCodePNGData(text, 10, "H");
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    // Bytes processed count the input text, not the PNG, so the rate matches the image
    // benchmark's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Generators_QRLevelH1000BytesPNG)->Unit(benchmark::kMillisecond);

static void BM_Generators_QRLevelH1000BytesImage(benchmark::State& state) {
    const std::string text = qrText();
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratorsEngine::generateQRCodeImage(text, 10, "H"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Generators_QRLevelH1000BytesImage)->Unit(benchmark::kMillisecond);
