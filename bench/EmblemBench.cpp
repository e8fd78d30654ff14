// The emblem renderer: the studio emblem rasterised at 512 pixels without the cache, and a cache hit as a
// view's redraw asks for it.
#include <benchmark/benchmark.h>

#include "design/VazeEmblemRenderer.h"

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
