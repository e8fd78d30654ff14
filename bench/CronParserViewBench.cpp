#include "FieldViewBench.h"
#include "StudioCronPresets.h"
#include "ViewBenchSupport.h"
#include "tools/CronParserView.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace VedeRirurBench;

// The cron parser in a window of the studio's workspace size, over a bench view model.
struct CronParserBench {
    BenchStudio studio;
    std::unique_ptr<CronParserView> view;

    CronParserBench() {
        application();
        view = std::make_unique<CronParserView>(*studio.viewModel, studioCronPresets());
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
};

// Four valid fields and a day-of-week that the engine rejects, quoting it: the summary's message is as long
// as the field allows.
QString badExpression(qsizetype characters) {
    return QStringLiteral("0 0 * * ") + QString(characters - 8, u'X');
}

// A 20 MB paste into the emptied field: cut to 32,767 characters, the message elided.
void BM_CronParserView_Paste(benchmark::State& state) {
    CronParserBench bench;
    measureFieldPaste(state, bench.view->expressionField(), badExpression(20 * 1000 * 1000), bench.settled());
}
BENCHMARK(BM_CronParserView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One keystroke at the end of the full field.
void BM_CronParserView_FullFieldKeystroke(benchmark::State& state) {
    CronParserBench bench;
    measureFullFieldKeystroke(state, bench.view->expressionField(), badExpression(40000), bench.settled());
}
BENCHMARK(BM_CronParserView_FullFieldKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// One keystroke in a valid expression that lists ten runs (the common case).
void BM_CronParserView_Keystroke(benchmark::State& state) {
    CronParserBench bench;
    QLineEdit* field = bench.view->expressionField();
    field->selectAll();
    field->insert(QStringLiteral("*/15 9-18 * * MON-FRI"));
    field->end(false);
    settleFirst(bench.settled());
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        // "MON-FRI" and "MON-FRIx" in turn: valid, then a rejected name.
        timings.add(keystroke(field, erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
}
BENCHMARK(BM_CronParserView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
