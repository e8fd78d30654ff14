#pragma once

// The two measurements of a tool view whose input is one single-line field (QLineEdit, limited to 32,767
// characters): a 20 MB paste into the emptied field, and one keystroke at the end of the full field.

#include "ViewBenchSupport.h"

#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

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

// `text` pasted into the emptied field each iteration: the paste, the longest stall after it and the time
// until every output shows; `field_chars` is what the field kept.
inline void measureFieldPaste(benchmark::State& state, QLineEdit* field, const QString& text,
                              const std::function<bool()>& settled) {
    ViewTimings timings;
    for (auto _ : state) {
        state.PauseTiming();
        emptyField(field, settled);
        state.ResumeTiming();
        timings.add(paste(field, text, settled));
    }
    timings.report(state, true);
    state.counters["field_chars"] = static_cast<double>(field->text().size());
}

// The field filled with `text` (cut at its limit), then a letter and a backspace in turn at its end (a
// backspace first when the field is full), each measured until every output shows.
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
