// The input editor at 20 MB, end to end through a tool view: pastes of three shapes of text (through the
// studio's clipboard service, answered at once here; bench/x11 has the real one), keystrokes
// at the start, middle and end, the undo of a paste, Format In-Place and the resident memory of a pasted
// message. Each reports the longest event-loop turn.

#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/HashAndHMACView.h"
#include "tools/JSONStudioView.h"

#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace VedeRirurBench;

constexpr qsizetype twentyMB = 20 * 1000 * 1000;

// 20 MB of `line` repeated, each ending in a newline.
QString repeatedLines(const QString& line) {
    return VedeRirurBench::repeatedLines(line, twentyMB);
}

QString shortLines() {
    return repeatedLines(QStringLiteral("key: value"));
}

QString hundredCharacterLines() {
    return repeatedLines(QString(99, u'x'));
}

QString oneLongLine() {
    return QString(twentyMB, u'x');
}

// Runs the event loop until done() holds (or 60 s pass); returns the longest turn in milliseconds.
double longestTurnUntil(const std::function<bool()>& done, double* elapsedMs = nullptr) {
    QElapsedTimer since;
    since.start();
    QElapsedTimer turn;
    double longest = 0;
    while (!done() && since.elapsed() < 60000) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    if (elapsedMs)
        *elapsedMs = since.nsecsElapsed() / 1e6;
    return longest;
}

struct HashBench : ViewBench<HashAndHMACView> {
    explicit HashBench(const QString& message)
        : ViewBench([&message](ToolsStudioViewModel& model) { model.setHashInput(message); }) {}
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    bool indexed() const { return !editor()->isIndexing(); }
    // The pasted text has landed and all its rows are indexed.
    bool shows(const QString& text) const { return editor()->text().size() == text.size() && indexed(); }
};

void sendChord(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Pastes the text into the emptied Hash & HMAC message: the paste's own turn, the longest turn after it,
// the time until the text shows (a big one lands with a copy made aside), until the whole text is indexed
// and until the digests show.
void editorPaste(benchmark::State& state, const QString& text) {
    HashBench bench{QString()};
    double pasteMs = 0;
    double longest = 0;
    double landedMs = 0;
    double indexedMs = 0;
    double settledMs = 0;
    for (auto _ : state) {
        bench.studio.desktop->text = text;
        QElapsedTimer since;
        since.start();
        bench.editor()->paste();
        pasteMs = since.nsecsElapsed() / 1e6;
        longest = std::max(pasteMs, longestTurnUntil([&bench, &text] {
                               return bench.editor()->text().size() == text.size();
                           }));
        landedMs = since.nsecsElapsed() / 1e6;
        longest = std::max(longest, longestTurnUntil([&bench] { return bench.indexed(); }));
        indexedMs = since.nsecsElapsed() / 1e6;
        longest = std::max(longest, longestTurnUntil(bench.settled()));
        settledMs = since.nsecsElapsed() / 1e6;
        state.PauseTiming();
        bench.editor()->setText(QString());
        bench.studio.viewModel->setHashInput(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    state.counters["paste_turn_ms"] = pasteMs;
    state.counters["longest_turn_ms"] = longest;
    state.counters["landed_ms"] = landedMs;
    state.counters["indexed_ms"] = indexedMs;
    state.counters["digests_ms"] = settledMs;
    state.SetLabel(std::string("longest turn <= 50 ms: ") + (longest <= 50 ? "met" : "MISSED") +
                   ", indexed <= 1 s: " + (indexedMs <= 1000 ? "met" : "MISSED"));
}

void BM_TextEditor_Paste20MBShortLines(benchmark::State& state) {
    editorPaste(state, shortLines());
}
BENCHMARK(BM_TextEditor_Paste20MBShortLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TextEditor_Paste20MBLines(benchmark::State& state) {
    editorPaste(state, hundredCharacterLines());
}
BENCHMARK(BM_TextEditor_Paste20MBLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TextEditor_Paste20MBOneLine(benchmark::State& state) {
    editorPaste(state, oneLongLine());
}
BENCHMARK(BM_TextEditor_Paste20MBOneLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A letter typed (then erased) at a place of a 20 MB message: the key event itself (the editor's edit, its
// rows and the view model's hand-off of the new text), the key with the event-loop turn after it (the
// repaint and the view's refresh), and the longest turn until the digests show. The target is 16 ms.
void editorKeystroke(benchmark::State& state, const QString& text, double where) {
    // The message's own string, as a pasted one is: nothing else holds it.
    HashBench bench(QString(text.constData(), text.size()));
    longestTurnUntil([&bench] { return bench.indexed(); });
    bench.editor()->setCursorPosition(static_cast<qsizetype>(static_cast<double>(text.size()) * where));
    settleFirst(bench.settled());
    // The spare the editor makes ahead on another thread is in (the user's first key comes later than that).
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    double eventMs = 0;
    double keyMs = 0;
    double longest = 0;
    bool erase = false;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        sendKey(bench.editor(), erase ? Qt::Key_Backspace : Qt::Key_X,
                erase ? QString() : QStringLiteral("x"));
        eventMs = std::max(eventMs, since.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        keyMs = std::max(keyMs, since.nsecsElapsed() / 1e6);
        longest = std::max({longest, keyMs, longestTurnUntil(bench.settled())});
        // The digests are shown once painted: that repaint is this key's, not the next one's.
        QElapsedTimer repaint;
        repaint.start();
        QApplication::processEvents();
        longest = std::max(longest, repaint.nsecsElapsed() / 1e6);
        erase = !erase;
    }
    if (bench.studio.viewModel->hashInput().size() != text.size() + (erase ? 1 : 0))
        state.SkipWithError("the keystrokes did not reach the view model");
    state.counters["worst_key_event_ms"] = eventMs;
    state.counters["worst_key_turn_ms"] = keyMs;
    state.counters["longest_turn_ms"] = longest;
    state.SetLabel(std::string("key event <= 16 ms: ") + (eventMs <= 16 ? "met" : "MISSED") +
                   ", key turn <= 16 ms: " + (keyMs <= 16 ? "met" : "MISSED"));
}

#define EDITOR_KEYSTROKES(name, text)                                                                        \
    void BM_TextEditor_Keystroke##name(benchmark::State& state) {                                            \
        static const QString input = text;                                                                   \
        editorKeystroke(state, input, state.range(0) / 2.0);                                                 \
    }                                                                                                        \
    BENCHMARK(BM_TextEditor_Keystroke##name)                                                                 \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Iterations(10)                                                                                     \
        ->ArgName("half")                                                                                    \
        ->Arg(0)                                                                                             \
        ->Arg(1)                                                                                             \
        ->Arg(2);

EDITOR_KEYSTROKES(20MBShortLines, shortLines())
EDITOR_KEYSTROKES(20MBLines, hundredCharacterLines())
EDITOR_KEYSTROKES(20MBOneLine, oneLongLine())

// A key some milliseconds after a 20 MB paste into the emptied message shows (the view model and its worker
// reading the pasted text), and a second key at once after it: each key with the event-loop turn after it,
// when the second key's text shows (it waits for a spare when none is free) and the longest turn until then,
// and the longest turn until the digests show. The target for every turn is 16 ms.
void BM_TextEditor_KeyAfterPaste20MB(benchmark::State& state) {
    const QString text = shortLines();
    const auto afterMs = static_cast<qint64>(state.range(0));
    HashBench bench{QString()};
    double keyMs = 0;
    double secondMs = 0;
    double shownMs = 0;
    double longestUntilShown = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.editor()->setText(QString());
        bench.studio.viewModel->setHashInput(QString());
        settleFirst(bench.settled());
        QThreadPool::globalInstance()->waitForDone();
        QApplication::processEvents();
        bench.studio.desktop->text = text;
        bench.editor()->paste();
        longestTurnUntil([&bench, &text] { return bench.editor()->text().size() == text.size(); });
        // The clipboard's own string is let go of, as a real clipboard's is once read.
        bench.studio.desktop->text.reset();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < afterMs)
            QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer since;
        since.start();
        sendKey(bench.editor(), Qt::Key_X, QStringLiteral("x"));
        QApplication::processEvents();
        keyMs = std::max(keyMs, since.nsecsElapsed() / 1e6);
        // A second key as a fast typist's follows, while the digests of the paste may still be computed.
        since.start();
        sendKey(bench.editor(), Qt::Key_X, QStringLiteral("x"));
        QApplication::processEvents();
        secondMs = std::max(secondMs, since.nsecsElapsed() / 1e6);
        longestUntilShown = std::max(longestUntilShown, longestTurnUntil([&bench, &text] {
                                         return bench.editor()->text().size() == text.size() + 2 &&
                                                !bench.editor()->isInputWaiting();
                                     }));
        shownMs = std::max(shownMs, since.nsecsElapsed() / 1e6);
        longest = std::max(longest, longestTurnUntil(bench.settled()));
    }
    if (bench.studio.viewModel->hashInput().size() != text.size() + 2)
        state.SkipWithError("the key did not reach the view model");
    state.counters["worst_key_turn_ms"] = keyMs;
    state.counters["worst_second_key_turn_ms"] = secondMs;
    state.counters["second_key_shown_after_ms"] = shownMs;
    state.counters["longest_turn_until_shown_ms"] = longestUntilShown;
    state.counters["longest_turn_ms"] = longest;
    const double worstTurn = std::max({keyMs, secondMs, longestUntilShown});
    state.SetLabel(std::string("key turn <= 16 ms: ") + (keyMs <= 16 ? "met" : "MISSED") +
                   ", second key turn <= 16 ms: " + (secondMs <= 16 ? "met" : "MISSED") +
                   ", every turn until it shows <= 16 ms: " + (worstTurn <= 16 ? "met" : "MISSED"));
}
BENCHMARK(BM_TextEditor_KeyAfterPaste20MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->ArgName("ms_after")
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200);

// Undo of a 20 MB paste into an empty message.
void BM_TextEditor_UndoPaste20MB(benchmark::State& state) {
    const QString text = shortLines();
    HashBench bench{QString()};
    double undoMs = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.studio.desktop->text = text;
        bench.editor()->paste();
        longestTurnUntil([&bench, &text] { return bench.shows(text); });
        settleFirst(bench.settled());
        state.ResumeTiming();
        QElapsedTimer since;
        since.start();
        sendChord(bench.editor(), Qt::Key_Z, Qt::ControlModifier);
        undoMs = since.nsecsElapsed() / 1e6;
        longest = std::max(undoMs, longestTurnUntil(bench.settled()));
    }
    if (!bench.studio.viewModel->hashInput().isEmpty())
        state.SkipWithError("the undo left text");
    state.counters["undo_turn_ms"] = undoMs;
    state.counters["longest_turn_ms"] = longest;
    state.SetLabel(std::string("undo <= 50 ms: ") + (undoMs <= 50 ? "met" : "MISSED"));
}
BENCHMARK(BM_TextEditor_UndoPaste20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Format In-Place of 20 MB of JSON (about 1.5 million lines out), until the editor shows every row.
void BM_TextEditor_FormatInPlace20MB(benchmark::State& state) {
    BenchStudio studio;
    application();
    QString json = QStringLiteral("[");
    while (json.size() < twentyMB)
        json += QStringLiteral(R"({"id":1,"name":"Deep","ok":true,"tags":["a","b"]},)");
    json += QStringLiteral("{}]");
    studio.viewModel->setJsonInput(json);
    JSONStudioView view(*studio.viewModel);
    view.resize(940, 640);
    view.show();
    settleFirst([&view] { return view.isSettled(); });
    auto* button = view.findChild<QAbstractButton*>(QStringLiteral("formatInPlaceButton"));
    GlassTextEditor* editor = view.editor()->editor();
    double longest = 0;
    double doneMs = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        button->click();
        longest = longestTurnUntil(
            [&] { return studio.viewModel->jsonInput().size() != json.size() && !editor->isIndexing(); },
            &doneMs);
        lines = studio.viewModel->jsonInput().count(u'\n');
    }
    // The view still reads the formatted text on its worker: that is this case's work, not the next case's.
    settleFirst([&view] { return view.isSettled(); });
    state.counters["longest_turn_ms"] = longest;
    state.counters["until_shown_ms"] = doneMs;
    state.SetLabel(std::string("longest turn <= 50 ms: ") + (longest <= 50 ? "met" : "MISSED"));
    state.counters["lines_out"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextEditor_FormatInPlace20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The resident memory of 20 MB pasted into the Hash & HMAC message, as a multiple of its UTF-16 size, and
// what stays after the text is replaced by a short one and the history starts afresh.
void BM_TextEditor_PasteMemory20MB(benchmark::State& state) {
    const QString text = shortLines();
    HashBench bench{QString()};
    double grown = 0;
    double left = 0;
    for (auto _ : state) {
        bench.studio.desktop->text = text;
        // Where it was: nothing left running from before.
        QThreadPool::globalInstance()->waitForDone();
        QApplication::processEvents();
        const double before = residentBytes("VmRSS");
        bench.editor()->paste();
        longestTurnUntil([&bench, &text] { return bench.shows(text); });
        settleFirst(bench.settled());
        grown = (residentBytes("VmRSS") - before) / (static_cast<double>(text.size()) * 2);
        bench.studio.desktop->text = QStringLiteral("short");
        bench.editor()->selectAll();
        bench.editor()->paste();
        bench.editor()->setText(QStringLiteral("a new sample"));
        bench.studio.viewModel->setHashInput(QStringLiteral("a new sample"));
        settleFirst(bench.settled());
        // The studio hands the freed memory back on a worker: where it returns to once that is done.
        QThreadPool::globalInstance()->waitForDone();
        left = (residentBytes("VmRSS") - before) / before;
    }
    state.counters["growth_x_utf16"] = grown;
    state.counters["left_after_fraction"] = left;
    state.SetLabel(std::string("growth <= 3x: ") + (grown <= 3 ? "met" : "MISSED") +
                   ", left within 10 %: " + (left <= 0.10 ? "met" : "MISSED"));
}
BENCHMARK(BM_TextEditor_PasteMemory20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
