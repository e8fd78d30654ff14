#include "FieldViewBench.h"
#include "tools/TimestampConverterView.h"

#include <benchmark/benchmark.h>

namespace {

using namespace VedeRirurBench;
using TimestampConverterBench = BenchToolView<TimestampConverterView>;

// Text that no parser takes: the failure quotes all of it.
QString unrecognised(qsizetype characters) {
    return QString(characters, u'x');
}

// A 20 MB paste into the emptied field: cut to 32,767 characters, the pill elided.
void BM_TimestampConverterView_Paste(benchmark::State& state) {
    TimestampConverterBench bench;
    measureFieldPaste(state, bench.view->inputField(), unrecognised(20 * 1000 * 1000), bench.settled());
}
BENCHMARK(BM_TimestampConverterView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One keystroke at the end of the full field.
void BM_TimestampConverterView_FullFieldKeystroke(benchmark::State& state) {
    TimestampConverterBench bench;
    measureFieldKeystrokes(state, bench.view->inputField(), unrecognised(40000), bench.settled());
}
BENCHMARK(BM_TimestampConverterView_FullFieldKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The common case: an epoch value with a letter typed after it and erased in turn: the pill, then the eight
// rows again.
void BM_TimestampConverterView_Keystroke(benchmark::State& state) {
    TimestampConverterBench bench;
    measureFieldKeystrokes(state, bench.view->inputField(), QStringLiteral("1763800000"), bench.settled());
}
BENCHMARK(BM_TimestampConverterView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
