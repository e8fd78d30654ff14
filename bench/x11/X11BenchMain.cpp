#include "X11BenchSupport.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // A start-up benchmark's child runs its program instead of the benchmarks.
    if (const QByteArray child = qgetenv(X11Bench::startUpChildVariable); !child.isEmpty())
        return X11Bench::runStartUpChild(argc, argv, child);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
