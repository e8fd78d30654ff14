/*
 * Times SVG optimisation of a generated 100 kB drawing and a 5 MB one. The same settings are used
 * for both, and bytes per second are reported, so the two rates show how the optimiser scales with
 * size.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "design/DesignAndColorEngineSVG.h"

using namespace VedeRirurCore;

static void runOptimizer(benchmark::State& state, const std::string& svg) {
    for (auto _ : state) {
        const SVGOptimizeResult result = DesignAndColorEngine::optimizeSVG(svg, 2);
        // Taking the output's data pointer keeps the whole result alive, so the optimisation is
        // not optimised away.
        benchmark::DoNotOptimize(result.optimizedSVG.data());
    }
    // Bytes processed are the iterations × the SVG size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * svg.size()));
}

static void BM_SVG_OptimizeDrawing100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(svg, "svg/drawing-100k.svg");
    runOptimizer(state, *svg);
}
BENCHMARK(BM_SVG_OptimizeDrawing100k)->Unit(benchmark::kMillisecond);

static void BM_SVG_OptimizeDrawing5m(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(svg, "svg/drawing-5m.svg");
    runOptimizer(state, *svg);
}
BENCHMARK(BM_SVG_OptimizeDrawing5m)->Unit(benchmark::kMillisecond);
