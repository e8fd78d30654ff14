#pragma once

// The two measurements of a tool view whose input is one single-line field (a glass QLineEdit, holding up
// to its maxLength characters): a paste into the emptied field (20 MB, which the field does not take, or a
// text it holds), and one keystroke at the end of the full field.

#include "ViewBenchSupport.h"

#include "design/VazeFieldPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace VedeRirurBench {

// Empties the field as the user would (the view model follows), then lets the view settle.
inline void emptyField(QLineEdit* field, const std::function<bool()>& settled) {
    field->selectAll();
    field->backspace();
    settleFirst(settled);
}

// `text` pasted into the emptied field each iteration with Ctrl+V, as the user pastes: the key's own turn,
// the longest stall after it and the time until the paste has landed (the field holds the text, or nothing
// when it has no room for it) and every output shows; `field_chars` is what the field kept.
inline void measureFieldPaste(benchmark::State& state, QLineEdit* field, const QString& text,
                              const std::function<bool()>& settled) {
    const qsizetype kept = text.size() <= field->maxLength() ? text.size() : 0;
    const std::function<bool()> landed = [field, kept, &settled] {
        const VevoZov::VazeFieldPaste* paste = VevoZov::VazeFieldPaste::of(field);
        return !(paste && paste->isPasting()) && field->text().size() == kept && settled();
    };
    ViewTimings timings;
    for (auto _ : state) {
        state.PauseTiming();
        emptyField(field, settled);
        state.ResumeTiming();
        QApplication::clipboard()->setText(text);
        ViewTiming timing;
        QElapsedTimer since;
        since.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(field, &press);
        timing.pasteMs = since.nsecsElapsed() / 1e6;
        runUntilSettled(timing, since, landed, timing.stallAfterPasteMs);
        timing.longestStallMs = std::max(timing.pasteMs, timing.stallAfterPasteMs);
        timings.add(timing);
    }
    timings.report(state, true);
    state.counters["field_chars"] = static_cast<double>(field->text().size());
}

// The field filled with `text` (cut at its limit, as typing stops there), then a letter and a backspace in
// turn at its end (a backspace first when the field is full), each measured until every output shows.
inline void measureFieldKeystrokes(benchmark::State& state, QLineEdit* field, const QString& text,
                                   const std::function<bool()>& settled) {
    field->selectAll();
    field->insert(text);
    field->end(false);
    settleFirst(settled);
    ViewTimings timings;
    bool erase = field->text().size() >= field->maxLength();
    for (auto _ : state) {
        timings.add(keystroke(field, erase, settled));
        erase = !erase;
    }
    timings.report(state, false);
    state.counters["field_chars"] = static_cast<double>(field->text().size());
}

// A tool view of the studio's workspace size over a bench view model, shown and settled. The view is made
// with the view model and `arguments`.
template <typename View>
struct BenchToolView {
    BenchStudio studio;
    std::unique_ptr<View> view;

    template <typename... Arguments>
    explicit BenchToolView(Arguments&&... arguments) {
        application();
        view = std::make_unique<View>(*studio.viewModel, std::forward<Arguments>(arguments)...);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
};

} // namespace VedeRirurBench
