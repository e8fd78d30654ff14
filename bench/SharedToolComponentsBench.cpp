/*
 * Benchmarks shared text widgets: an output panel fed a large text over several event-loop turns,
 * code-editor keystrokes and pastes, and a plain QPlainTextEdit baseline. The editors read, write
 * and observe their text through a GlassTextBinding over a small TextProperty. Every widget is
 * shown and driven through QApplication::processEvents, so layout and repaint fall inside the
 * timings.
 */
#include "GlassChunkedTextEdit.h"
#include "SharedToolComponents.h"
#include "ViewBenchSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using VedeRirurBench::application;
using VedeRirurBench::sendKey;

// Holds the editor's text and runs its observers only when the text really changes.
class TextProperty {
public:
    const QString& text() const { return text_; }
    void setText(const QString& text) {
        // A write of the same text notifies no one.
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
    // Observers are never removed, so each stays registered for the property's lifetime.
    void observe(std::function<void()> slot) { slots_.push_back(std::move(slot)); }

private:
    QString text_;
    std::vector<std::function<void()>> slots_;
};

// The three lambdas capture the property by reference, so it must outlive the editor. In each use
// here it is declared before the editor, so it is destroyed after it.
GlassTextBinding bind(TextProperty& property) {
    return {[&property] { return property.text(); },
            [&property](const QString& text) { property.setText(text); },
            [&property](QObject*, std::function<void()> slot) { property.observe(std::move(slot)); }};
}

QString manyLines(qsizetype bytes, int lines) {
    QString text;
    text.reserve(bytes + 64);
    // 5 MiB over 100,000 lines gives 52 characters per line. Each line is padded to 51 characters,
    // plus its newline. The 1 MiB / 20,000 and 20 MiB / 400,000 cases also give 52.
    const qsizetype perLine = bytes / lines;
    for (int i = 0; i < lines; ++i) {
        QString line = QStringLiteral("%1: \"key\": \"value\", ").arg(i);
        // The padding cycles a to z by position, so no line is one repeated character.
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
    // Whole objects are appended until `bytes` is reached, so the text can run past it by up to
    // one object and the bracket.
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("{\"id\":%1,\"name\":\"item %1\",\"ok\":true},").arg(i);
    text += u']';
    return text;
}

// A 5 MB, 100,000-line text into an output panel: total time and the longest event-loop turn.
void BM_OutputPanelFeeds5MB(benchmark::State& state) {
    // Called before any widget is built, as Qt widgets need an application object.
    application();
    const QString text = manyLines(5 * 1024 * 1024, 100000);
    GlassCodeOutput output(QStringLiteral("Result"), QString());
    output.resize(800, 600);
    output.show();
    double longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer turn;
        turn.start();
        // The setContent call counts as one turn; the remainder of the text is fed in later turns.
        output.setContent(text);
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        // Each processEvents call is one turn, and the longest turn is the worst stall the user
        // would see.
        while (output.isFeeding()) {
            turn.restart();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        }
        // One more turn after feeding ends catches the events posted as it finished.
        turn.restart();
        QApplication::processEvents();
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        // Emptying the panel is left out of the timing, so each iteration starts from an empty
        // panel.
        state.PauseTiming();
        output.setContent(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestTurn;
}
BENCHMARK(BM_OutputPanelFeeds5MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One keystroke (type a letter, then delete it) in an editor holding 1 MB, through the view model and back,
// with the repaint that follows.
void editorKeystroke(benchmark::State& state, const QString& text) {
    application();
    TextProperty property;
    property.setText(text);
    GlassCodeEditor editor(QStringLiteral("Input"), bind(property), 300);
    editor.resize(800, 600);
    editor.show();
    GlassChunkedTextEdit* edit = editor.editor();
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(cursor);
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        // A typed x is followed by a backspace, so each pair leaves the text as it began.
        if (typed)
            sendKey(edit, Qt::Key_Backspace, QString());
        else
            sendKey(edit, Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
        QApplication::processEvents();
    }
    // With an odd iteration count, one x stays behind, so only a shorter text counts as lost
    // keystrokes.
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

// The same keystroke in Qt's editor without display-only breaks: the cost the chunks remove.
void BM_PlainEditorKeystroke1MBOneLine(benchmark::State& state) {
    application();
    QPlainTextEdit edit;
    edit.setPlainText(oneLine(1024 * 1024));
    edit.resize(800, 600);
    edit.show();
    QTextCursor cursor = edit.textCursor();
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
        // A fresh, empty editor is built each time, outside the timing, so only the paste and the
        // turn after it are measured.
        state.PauseTiming();
        TextProperty property;
        GlassCodeEditor editor(QStringLiteral("Input"), bind(property), 300);
        editor.resize(800, 600);
        editor.show();
        // The clipboard is filled and its events are handled before the timing resumes, so handing
        // the text to the clipboard is not measured.
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        editor.editor()->paste();
        QApplication::processEvents();
        state.PauseTiming();
        // The editor started empty, so after the paste the property must hold exactly the pasted
        // length.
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
    // 400,000 lines make 52 characters each, the same line shape as the 1 MB case.
    editorPaste(state, manyLines(20 * 1024 * 1024, 400000));
}
BENCHMARK(BM_EditorPaste20MBLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
