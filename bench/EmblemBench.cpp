// The emblem renderer: all 75 emblems rasterised without the cache at 16, 64 and 512 pixels, each emblem
// alone at 512 pixels (to find the slowest), the studio emblem at 512 pixels, and a cache hit as a view's
// redraw asks for it.
#include <benchmark/benchmark.h>

#include "design/VazeEmblemRenderer.h"

#include <cstdint>
#include <string>

using namespace VevoZov;

namespace {

void BM_Emblem_render512Uncached(benchmark::State& state) {
    for (auto _ : state) {
        QImage image = VazeEmblemRenderer::rasterize(VazeAppIdentity::vedeRirur, 512);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Emblem_render512Uncached)->Unit(benchmark::kMicrosecond);

// One pass over every identity, uncached, at the pixel size given as the argument.
void BM_Emblem_all75Uncached(benchmark::State& state) {
    const int pixels = int(state.range(0));
    for (auto _ : state) {
        for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
            QImage image = VazeEmblemRenderer::rasterize(identity, pixels);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(VazeAppIdentity::caseCount));
}
BENCHMARK(BM_Emblem_all75Uncached)->Arg(16)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

// Each emblem alone at 512 pixels, registered under its raw value.
const bool eachEmblemRegistered = [] {
    for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
        const std::string name = "BM_Emblem_each512/" + identity.rawValue().toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [identity](benchmark::State& state) {
            for (auto _ : state) {
                QImage image = VazeEmblemRenderer::rasterize(identity, 512);
                benchmark::DoNotOptimize(image.constBits());
            }
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

void BM_Emblem_cacheHit(benchmark::State& state) {
    VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 256, 2, false);
    for (auto _ : state) {
        VazeEmblemImage image = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 256, 2, false);
        benchmark::DoNotOptimize(image.image.cacheKey());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Emblem_cacheHit)->Unit(benchmark::kNanosecond);

void BM_Emblem_png64(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray png = VazeEmblemRenderer::pngData(VazeAppIdentity::vedeRirur, 64);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_Emblem_png64)->Unit(benchmark::kMicrosecond);

} // namespace
