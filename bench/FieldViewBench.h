#pragma once

// The two measurements of a tool view whose input is one single-line field (QLineEdit, limited to 32,767
// characters): a 20 MB paste into the emptied field, and one keystroke at the end of the full field.

#include "ViewBenchSupport.h"

#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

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

// The field filled to its limit from `text`, then a backspace and a letter in turn at its end, each measured
// until every output shows.
inline void measureFullFieldKeystroke(benchmark::State& state, QLineEdit* field, const QString& text,
                                      const std::function<bool()>& settled) {
    field->selectAll();
    field->insert(text);
    field->end(false);
    settleFirst(settled);
    ViewTimings timings;
    bool erase = true;
    for (auto _ : state) {
        timings.add(keystroke(field, erase, settled));
        erase = !erase;
    }
    timings.report(state, false);
    state.counters["field_chars"] = static_cast<double>(field->text().size());
}

} // namespace VedeRirurBench
