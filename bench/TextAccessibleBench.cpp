// A screen reader asking the box of a whole range: Qt's AT-SPI bridge asks the text interface for the
// rectangle of every character of it, one by one, on the GUI thread. Timed here over a 1 MB line in the
// input editor and over a full line field (32,767 characters), in process, the way the bridge asks.

#include "ViewBenchSupport.h"
#include "design/VazeAccessible.h"
#include "widgets/GlassTextEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using VedeRirurBench::application;

QString variedLine(qsizetype length) {
    QString line(length, u' ');
    for (qsizetype i = 0; i < length; ++i)
        line[i] = i % 23 == 22 ? QChar(u' ') : QChar(static_cast<char16_t>(u'a' + i % 26));
    return line;
}

// The union of the boxes of the characters 0..count, as the bridge's range extents builds it.
QRect rangeExtents(QAccessibleTextInterface* text) {
    const int count = text->characterCount();
    QRect box = text->characterRect(0);
    for (int i = 1; i <= count; ++i)
        box |= text->characterRect(i);
    return box;
}

void measureRangeExtents(benchmark::State& state, QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
    if (!text) {
        state.SkipWithError("no text interface");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        benchmark::DoNotOptimize(rangeExtents(text));
        worstMs = std::max(worstMs, took.nsecsElapsed() / 1e6);
    }
    state.counters["characters"] = text->characterCount();
    state.counters["worst_ms"] = worstMs;
    state.SetLabel(std::string("range extents <= 1000 ms: ") + (worstMs <= 1000 ? "met" : "MISSED"));
}

void BM_TextAccessible_RangeExtents1MBLineEditor(benchmark::State& state) {
    application();
    auto editor = std::make_unique<GlassTextEditor>();
    editor->resize(700, 500);
    editor->show();
    editor->setText(variedLine(1 << 20));
    QElapsedTimer since;
    since.start();
    while (editor->isIndexing() && since.elapsed() < 60000)
        QApplication::processEvents();
    measureRangeExtents(state, editor.get());
}
BENCHMARK(BM_TextAccessible_RangeExtents1MBLineEditor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_TextAccessible_RangeExtentsFullLineField(benchmark::State& state) {
    application();
    VevoZov::vazeInstallAccessibility();
    auto field = std::make_unique<QLineEdit>();
    field->resize(500, 30);
    field->show();
    field->setText(variedLine(field->maxLength()));
    QApplication::processEvents();
    measureRangeExtents(state, field.get());
}
BENCHMARK(BM_TextAccessible_RangeExtentsFullLineField)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
