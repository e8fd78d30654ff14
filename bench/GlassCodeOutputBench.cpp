/*
 * Measures the text widgets under large inputs: the output panel showing 5 and 20 MB texts, a
 * scroll step in the viewer, and a keystroke or a 20 MB paste in the code editor, with Qt's plain
 * editor timed alongside for comparison. Inputs are built in code, either as many lines of equal
 * length or as a single line of JSON-like objects. The editors read and write their text through a
 * TextProperty joined by bind, so each edit goes out to the property and its change notice comes
 * back.
 */
#include "ViewBenchSupport.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using VedeRirurBench::application;
using VedeRirurBench::sendKey;

// Holds one string and calls each observer, in the order they were added, whenever changed() runs.
class TextProperty {
public:
    const QString& text() const { return text_; }
    void setText(const QString& text) {
        // Setting the same text returns before notifying, so writing the current text causes no
        // notification and cannot loop through an observer that sets it again.
        if (text_ == text)
            return;
        text_ = text;
        changed();
    }
    // The change notification: a plain callback list, as the benchmark executable has no moc.
    void changed() {
        for (const auto& slot : slots_)
            slot();
    }
    void observe(std::function<void()> slot) { slots_.push_back(std::move(slot)); }

private:
    QString text_;
    std::vector<std::function<void()>> slots_;
};

// Joins an editor to the property through a getter, a setter and an observer hook. All three
// capture the property by reference, so it must outlive any editor made with the binding. The
// QObject argument to the hook is ignored.
GlassTextBinding bind(TextProperty& property) {
    return {[&property] { return property.text(); },
            [&property](const QString& text) { property.setText(text); },
            [&property](QObject*, std::function<void()> slot) { property.observe(std::move(slot)); }};
}

QString manyLines(qsizetype bytes, int lines) {
    QString text;
    text.reserve(bytes + 64);
    // Integer division: 5,242,880 / 100,000 gives 52, and the 20 MB / 400,000 and 1 MB / 20,000
    // calls also give 52. Every line is therefore 51 characters plus its newline, and the total
    // comes out a little under the requested size.
    const qsizetype perLine = bytes / lines;
    for (int i = 0; i < lines; ++i) {
        QString line = QStringLiteral("%1: \"key\": \"value\", ").arg(i);
        // Pads with letters that cycle from a to z by position. A numbered prefix already at or
        // past perLine - 1 characters is left unpadded.
        while (line.size() < perLine - 1)
            line += QChar(u'a' + static_cast<char16_t>(line.size() % 26));
        text += line;
        text += u'\n';
    }
    return text;
}

// Minified JSON: one line.
QString oneLine(qsizetype bytes) {
    QString text;
    text.reserve(bytes + 64);
    text += u'[';
    // Appends whole objects until the size reaches bytes, so the text overshoots by up to one
    // object before the closing bracket. The extra 64 reserved characters cover that overshoot.
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("{\"id\":%1,\"name\":\"item %1\",\"ok\":true},").arg(i);
    text += u']';
    return text;
}

// A text into an output panel until it all shows: total time and the longest event-loop turn.
void outputPanelFeeds(benchmark::State& state, const QString& text) {
    application();
    GlassCodeOutput output(QStringLiteral("Result"), QString());
    output.resize(800, 600);
    output.show();
    double longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer turn;
        turn.start();
        output.setContent(text);
        // The first timed turn is the synchronous setContent call itself. Feeding then continues
        // over later event-loop turns, each timed while isFeeding stays true.
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        while (output.isFeeding()) {
            turn.restart();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        }
        // One more turn after feeding ends is timed as well, so events posted by the last feed
        // step are counted.
        turn.restart();
        QApplication::processEvents();
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        // Clearing the panel is left out of the timing, so each iteration starts from an empty
        // panel.
        state.PauseTiming();
        output.setContent(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestTurn;
}

// A 5 MB, 100,000-line text.
void BM_OutputPanelFeeds5MB(benchmark::State& state) {
    outputPanelFeeds(state, manyLines(5 * 1024 * 1024, 100000));
}
BENCHMARK(BM_OutputPanelFeeds5MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OutputPanelFeeds20MBLines(benchmark::State& state) {
    outputPanelFeeds(state, manyLines(20 * 1024 * 1024, 400000));
}
BENCHMARK(BM_OutputPanelFeeds20MBLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OutputPanelFeeds20MBOneLine(benchmark::State& state) {
    outputPanelFeeds(state, oneLine(20 * 1024 * 1024));
}
BENCHMARK(BM_OutputPanelFeeds20MBOneLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A scroll step anywhere in a 20 MB text, painted: the bar dragged to a new place (spread over the whole
// text, sideways too for the one-line text), then a wheel step there.
void textViewerScrollStep(benchmark::State& state, const QString& text, bool wraps) {
    application();
    GlassTextViewer viewer;
    viewer.resize(800, 600);
    viewer.setWrapsAtWidth(wraps);
    viewer.show();
    viewer.setText(text);
    // Waits for indexing to finish before the loop, so indexing is not counted in any scroll step.
    while (viewer.isIndexing())
        QApplication::processEvents();
    QWidget* viewport = viewer.viewport();
    const QPointF centre = QRectF(viewport->rect()).center();
    QScrollBar* vertical = viewer.verticalScrollBar();
    QScrollBar* horizontal = viewer.horizontalScrollBar();
    double worstMs = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        // Cycles the position through 0.00 to 0.99 of each bar's range every 100 iterations. For
        // example, step 37 puts both bars at 37 % of their maximum, and a bar with no range stays
        // at 0.
        const double place = (step++ % 100) / 100.0;
        vertical->setValue(static_cast<int>(vertical->maximum() * place));
        horizontal->setValue(static_cast<int>(horizontal->maximum() * place));
        viewport->repaint();
        // An angle delta of -120 is one wheel notch downward in Qt's convention. The event is sent
        // synchronously, so its handling falls inside the step's time.
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        viewport->repaint();
        // worst_step_ms keeps the slowest single step over all iterations, next to the mean time
        // the framework reports.
        worstMs = std::max(worstMs, since.nsecsElapsed() / 1e6);
    }
    state.counters["worst_step_ms"] = worstMs;
    state.counters["rows"] = static_cast<double>(viewer.rowCount());
}

void BM_TextViewerScrollStep20MB(benchmark::State& state) {
    textViewerScrollStep(state, manyLines(20 * 1024 * 1024, 400000), false);
}
BENCHMARK(BM_TextViewerScrollStep20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_TextViewerScrollStep20MBOneLine(benchmark::State& state) {
    textViewerScrollStep(state, oneLine(20 * 1024 * 1024), false);
}
BENCHMARK(BM_TextViewerScrollStep20MBOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_TextViewerScrollStep20MBWrapped(benchmark::State& state) {
    textViewerScrollStep(state, oneLine(20 * 1024 * 1024), true);
}
BENCHMARK(BM_TextViewerScrollStep20MBWrapped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// One keystroke (type a letter, then delete it) in an editor holding 1 MB, through the view model and back,
// with the repaint that follows.
void editorKeystroke(benchmark::State& state, const QString& text) {
    application();
    TextProperty property;
    property.setText(text);
    GlassCodeEditor editor(QStringLiteral("Input"), bind(property), 300);
    editor.resize(800, 600);
    editor.show();
    GlassTextEditor* edit = editor.editor();
    // Starts the cursor mid-text, so each edit has text both before and after it.
    edit->setCursorPosition(edit->text().size() / 2);
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            sendKey(edit, Qt::Key_Backspace, QString());
        else
            sendKey(edit, Qt::Key_X, QStringLiteral("x"));
        // Letters and backspaces alternate, so after an even number of iterations the text is back
        // to its start and after an odd number it is one letter longer. For that reason only a
        // shorter text is reported as an error.
        typed = !typed;
        QApplication::processEvents();
    }
    if (property.text().size() < text.size())
        state.SkipWithError("the keystrokes lost text");
}

void BM_EditorKeystroke1MBLines(benchmark::State& state) {
    editorKeystroke(state, manyLines(1024 * 1024, 20000));
}
BENCHMARK(BM_EditorKeystroke1MBLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorKeystroke1MBOneLine(benchmark::State& state) {
    editorKeystroke(state, oneLine(1024 * 1024));
}
BENCHMARK(BM_EditorKeystroke1MBOneLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same keystroke in Qt's own editor, for comparison.
void BM_PlainEditorKeystroke1MBOneLine(benchmark::State& state) {
    application();
    QPlainTextEdit edit;
    edit.setPlainText(oneLine(1024 * 1024));
    edit.resize(800, 600);
    edit.show();
    QTextCursor cursor = edit.textCursor();
    // Placed at half of characterCount, matching the middle position used for the custom editor.
    cursor.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(cursor);
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        sendKey(&edit, typed ? Qt::Key_Backspace : Qt::Key_X, typed ? QString() : QStringLiteral("x"));
        typed = !typed;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainEditorKeystroke1MBOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// A 20 MB paste into an empty editor, through the view model.
void editorPaste(benchmark::State& state, const QString& text) {
    application();
    for (auto _ : state) {
        // A fresh property and editor are built for each iteration with timing paused, so only the
        // paste and its arrival in the property are measured.
        state.PauseTiming();
        TextProperty property;
        GlassCodeEditor editor(QStringLiteral("Input"), bind(property), 300);
        editor.resize(800, 600);
        editor.show();
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        editor.editor()->paste();
        // A big text lands once a copy of it is made aside.
        QElapsedTimer since;
        since.start();
        // The do-while runs at least one event-loop turn. It then stops once the property holds as
        // many characters as the clipboard text, or once 10,000 ms have passed.
        do
            QApplication::processEvents();
        while (property.text().size() != text.size() && since.elapsed() < 10000);
        state.PauseTiming();
        // The check runs with timing paused. A timeout leaves the text short and marks the run as
        // failed.
        if (property.text().size() != text.size())
            state.SkipWithError("the paste lost text");
        state.ResumeTiming();
    }
}

void BM_EditorPaste20MBOneLine(benchmark::State& state) {
    editorPaste(state, oneLine(20 * 1024 * 1024));
}
BENCHMARK(BM_EditorPaste20MBOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_EditorPaste20MBLines(benchmark::State& state) {
    editorPaste(state, manyLines(20 * 1024 * 1024, 400000));
}
BENCHMARK(BM_EditorPaste20MBLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
