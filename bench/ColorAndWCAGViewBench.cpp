#include "FieldViewBench.h"
#include "tools/ColorAndWCAGView.h"
#include "widgets/StatusBadgePill.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace {

using namespace VedeRirurBench;
using ColorAndWCAGBench = BenchToolView<ColorAndWCAGView>;

// Text that no colour form takes: the error quotes all the field keeps.
QString unrecognised(qsizetype characters) {
    return QString(characters, u'z');
}

// One key sent to the field, measured until every output shows.
ViewTiming timedKey(QLineEdit* field, int key, const QString& text, const std::function<bool()>& settled) {
    ViewTiming timing;
    QElapsedTimer since;
    since.start();
    sendKey(field, key, text);
    timing.longestStallMs = since.nsecsElapsed() / 1e6;
    runUntilSettled(timing, since, settled, timing.longestStallMs);
    return timing;
}

// A 20 MB paste into the emptied foreground field: cut to 32,767 characters, nothing parsed, no pill.
void BM_ColorAndWCAGView_Paste(benchmark::State& state) {
    ColorAndWCAGBench bench;
    measureFieldPaste(state, bench.view->foregroundField(), unrecognised(20 * 1000 * 1000), bench.settled());
}
BENCHMARK(BM_ColorAndWCAGView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Return in the full field: the error, quoting 32,767 characters, shown elided in the pill.
void BM_ColorAndWCAGView_FullFieldReturn(benchmark::State& state) {
    ColorAndWCAGBench bench;
    QLineEdit* field = bench.view->foregroundField();
    field->selectAll();
    field->insert(unrecognised(40000));
    settleFirst(bench.settled());
    ViewTimings timings;
    for (auto _ : state) {
        state.PauseTiming();
        bench.studio.viewModel->setColorParseError(std::nullopt);
        settleFirst(bench.settled());
        state.ResumeTiming();
        timings.add(timedKey(field, Qt::Key_Return, QStringLiteral("\r"), bench.settled()));
    }
    timings.report(state, false);
    state.counters["field_chars"] = static_cast<double>(field->text().size());
    state.counters["pill_chars"] = static_cast<double>(bench.view->errorPill()->textView()->text().size());
}
BENCHMARK(BM_ColorAndWCAGView_FullFieldReturn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A keystroke at the end of the full field: parsed, refused, the field's text compared.
void BM_ColorAndWCAGView_FullFieldKeystroke(benchmark::State& state) {
    ColorAndWCAGBench bench;
    measureFieldKeystrokes(state, bench.view->foregroundField(), unrecognised(40000), bench.settled());
}
BENCHMARK(BM_ColorAndWCAGView_FullFieldKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The common case: "#FFA" and "#FFA8" in turn (a digit typed, then erased), each a new foreground: the
// report, the seven formats and the eighteen harmony chips again.
void BM_ColorAndWCAGView_Keystroke(benchmark::State& state) {
    ColorAndWCAGBench bench;
    QLineEdit* field = bench.view->foregroundField();
    field->selectAll();
    field->insert(QStringLiteral("#FFA"));
    settleFirst(bench.settled());
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(erase ? timedKey(field, Qt::Key_Backspace, QString(), bench.settled())
                          : timedKey(field, Qt::Key_8, QStringLiteral("8"), bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
}
BENCHMARK(BM_ColorAndWCAGView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace
