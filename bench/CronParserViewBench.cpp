#include "FieldViewBench.h"
#include "tools/CronParserView.h"
#include "tools/StudioCronPresets.h"

#include <benchmark/benchmark.h>

namespace {

using namespace VedeRirurBench;
using CronParserBench = BenchToolView<CronParserView>;

// Four valid fields and a day-of-week that the engine rejects, quoting it: the summary's message is as long
// as the field allows.
QString badExpression(qsizetype characters) {
    return QStringLiteral("0 0 * * ") + QString(characters - 8, u'X');
}

// A 20 MB paste into the emptied field: cut to 32,767 characters, the message elided.
void BM_CronParserView_Paste(benchmark::State& state) {
    CronParserBench bench(studioCronPresets());
    measureFieldPaste(state, bench.view->expressionField(), badExpression(20 * 1000 * 1000), bench.settled());
}
BENCHMARK(BM_CronParserView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One keystroke at the end of the full field.
void BM_CronParserView_FullFieldKeystroke(benchmark::State& state) {
    CronParserBench bench(studioCronPresets());
    measureFieldKeystrokes(state, bench.view->expressionField(), badExpression(40000), bench.settled());
}
BENCHMARK(BM_CronParserView_FullFieldKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The common case: "MON-FRIx" (a rejected name) and "MON-FRI" (ten runs listed) in turn.
void BM_CronParserView_Keystroke(benchmark::State& state) {
    CronParserBench bench(studioCronPresets());
    measureFieldKeystrokes(state, bench.view->expressionField(), QStringLiteral("*/15 9-18 * * MON-FRI"),
                           bench.settled());
}
BENCHMARK(BM_CronParserView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
