#include "FieldViewBench.h"
#include "ViewBenchSupport.h"
#include "tools/TimestampConverterView.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace VedeRirurBench;

// The timestamp converter in a window of the studio's workspace size, over a bench view model.
struct TimestampConverterBench {
    BenchStudio studio;
    std::unique_ptr<TimestampConverterView> view;

    TimestampConverterBench() {
        application();
        view = std::make_unique<TimestampConverterView>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
};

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
    measureFullFieldKeystroke(state, bench.view->inputField(), unrecognised(40000), bench.settled());
}
BENCHMARK(BM_TimestampConverterView_FullFieldKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// One keystroke after an epoch value, typed and erased in turn: the pill, then the eight rows again.
void BM_TimestampConverterView_Keystroke(benchmark::State& state) {
    TimestampConverterBench bench;
    QLineEdit* field = bench.view->inputField();
    field->selectAll();
    field->insert(QStringLiteral("176380000"));
    field->end(false);
    settleFirst(bench.settled());
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(keystroke(field, erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
}
BENCHMARK(BM_TimestampConverterView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
