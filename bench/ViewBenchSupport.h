#pragma once

// What every benchmark of a view shares: one offscreen application, a studio view model over a desktop
// that answers at once, and the two measurements every tool view reports:
// - a keystroke: the time from the key press until every output shows (the view reports isSettled()), and
//   the longest GUI-thread stall on the way (the longest single event-loop turn, the key's own handling
//   included);
// - a paste: the paste's own duration (the editor taking the text and the binding writing the view model),
//   then the longest stall after it and the time until every output shows.
// A view bench calls keystroke() or paste() once per iteration and hands the results to a ViewTimings,
// which reports them as counters (milliseconds).

#include "BenchSupport.h"
#include "platform/VazeNotificationCenter.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace VedeRirurBench {

// The offscreen application of the whole run, made on first use. It is never destroyed: at exit, Qt's own
// globals are torn down before a static of ours would be, and deleting it then crashes.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "vederirur_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A desktop that answers every request at once and keeps nothing but the clipboard's text.
struct QuietDesktop final : StudioClipboard,
                            StudioColorSampler,
                            StudioHotkeyRegistrar,
                            StudioLoginItem,
                            StudioAppActivator,
                            StudioApplicationActiveSource,
                            StudioWallClock {
    std::optional<QString> text;
    // At once, inside the call: the benchmarks measure what the answer costs, not the wait for it.
    void readText(std::size_t maximumBytes, QObject*, TextCompletion done) override {
        using Kind = VevoZov::VazeClipboardText::Kind;
        if (!text || text->isEmpty())
            done({});
        else if (static_cast<std::size_t>(text->size()) > maximumBytes)
            done({Kind::tooLarge, {}});
        else
            done({Kind::text, *text});
    }
    void writeText(const QString& value) override { text = value; }
    void writeSecretText(const QString& value) override { text = value; }
    void writePNG(const QByteArray&) override { text.reset(); }
    void pickColor(Completion completion) override { completion(std::nullopt); }
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor&,
                                                std::function<void()>) override {
        return 1;
    }
    bool isEnabled() override { return false; }
    bool setEnabled(bool) override { return false; }
    void activateIgnoringOtherApps() override {}
    void bringStudioWindowToFront() override {}
    Token addObserver(std::function<void()>) override { return 1; }
    void removeObserver(Token) override {}
    VedeRirurCore::Date now() override { return VedeRirurCore::Date::now(); }
};

// A view model over the quiet desktop, its files (settings, log) in a scratch folder.
struct BenchStudio {
    std::shared_ptr<QuietDesktop> desktop = std::make_shared<QuietDesktop>();
    VevoZov::VazeNotificationCenter notificationCenter;
    std::unique_ptr<ToolsStudioViewModel> viewModel;

    // `configFile`: the settings file to start with, else one in the scratch folder.
    explicit BenchStudio(std::optional<std::filesystem::path> configFile = std::nullopt) {
        const auto scratch = std::filesystem::temp_directory_path() / "vederirur-bench-studio";
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((scratch / "data").string()));
        StudioServices services;
        services.clipboard = desktop;
        services.makeColorSampler = [this] { return std::shared_ptr<StudioColorSampler>(desktop); };
        services.makeHotkeyRegistrar = [this] { return std::shared_ptr<StudioHotkeyRegistrar>(desktop); };
        services.loginItem = desktop;
        services.appActivator = desktop;
        services.applicationActiveSource = desktop;
        services.wallClock = desktop;
        services.configFile = configFile ? *configFile : scratch / "config" / "config.json";
        services.notificationCenter = &notificationCenter;
        viewModel = std::make_unique<ToolsStudioViewModel>(std::move(services));
    }
};

// A JSON array of small objects, `characters` long.
inline QString jsonOfLength(qsizetype characters) {
    QString json = QStringLiteral("[");
    while (json.size() < characters - 80)
        json += QStringLiteral(R"({"id":%1,"name":"Deep Sea Glass","ok":true},)").arg(json.size());
    json += QStringLiteral(R"({"id":0})");
    while (json.size() < characters - 1)
        json += u' ';
    json += u']';
    return json;
}

// `line` repeated, each ending in a newline, until the text is at least `characters` long.
inline QString repeatedLines(const QString& line, qsizetype characters) {
    QString text;
    text.reserve(characters + line.size() + 1);
    while (text.size() < characters) {
        text += line;
        text += u'\n';
    }
    return text;
}

// A generated input as text.
inline QString fileText(const std::string& content) {
    return QString::fromUtf8(content.data(), static_cast<qsizetype>(content.size()));
}

// The generated input, or a skipped benchmark.
inline const std::string* inputOrSkip(benchmark::State& state, const char* path) {
    const std::string* input = VedeRirurBench::input(path);
    if (!input)
        state.SkipWithError((std::string("input not generated: ") + path).c_str());
    return input;
}

// The whole lines of the content that fit in `bytes`, as text.
inline QString wholeLines(const std::string& content, std::size_t bytes) {
    const std::size_t end = bytes >= content.size() ? content.size() : content.rfind('\n', bytes) + 1;
    return fileText(content.substr(0, end));
}

// A figure of /proc/self/status in bytes: "VmRSS" (resident now) or "VmHWM" (the peak since the last
// resetPeakResident()).
inline double residentBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ':', 0) == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024;
    return 0;
}

// Starts the peak resident figure afresh from the current one.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A key press and release as the window system delivers them.
inline void sendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

struct ViewTiming {
    // From the input event until every output shows.
    double untilSettledMs = 0;
    // The longest single event-loop turn (or the input event's own handling) in that time.
    double longestStallMs = 0;
    // A paste's own duration: the editor taking the text and the binding writing the view model.
    double pasteMs = 0;
    // The longest turn after the paste event.
    double stallAfterPasteMs = 0;
    bool settled = false;
};

// Runs the event loop, one turn at a time, until settled() holds or timeoutMs passes; adds the turns to
// timing. `since` started at the input event.
inline void runUntilSettled(ViewTiming& timing, const QElapsedTimer& since,
                            const std::function<bool()>& settled, double& longestTurnMs,
                            int timeoutMs = 30000) {
    QElapsedTimer turn;
    while (!(timing.settled = settled()) && since.elapsed() < timeoutMs) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestTurnMs = std::max(longestTurnMs, turn.nsecsElapsed() / 1e6);
    }
    // The outputs are shown once painted: the repaint they asked for runs on the next turn.
    turn.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    longestTurnMs = std::max(longestTurnMs, turn.nsecsElapsed() / 1e6);
    timing.untilSettledMs = since.nsecsElapsed() / 1e6;
}

// Lets every pending event and result settle before a measurement starts.
inline void settleFirst(const std::function<bool()>& settled) {
    QElapsedTimer since;
    since.start();
    ViewTiming ignored;
    double longest = 0;
    runUntilSettled(ignored, since, settled, longest);
    QCoreApplication::processEvents();
}

// The view over the view model in a window of the studio's workspace size, shown and settled.
template <typename View>
std::unique_ptr<View> shownView(ToolsStudioViewModel& viewModel) {
    application();
    auto view = std::make_unique<View>(viewModel);
    view->resize(940, 640);
    view->show();
    settleFirst([shown = view.get()] { return shown->isSettled(); });
    return view;
}

// One keystroke at the editor's (or field's) cursor: a letter, or (with erase) a backspace.
inline ViewTiming keystroke(QWidget* editor, bool erase, const std::function<bool()>& settled) {
    ViewTiming timing;
    QElapsedTimer since;
    since.start();
    if (erase)
        sendKey(editor, Qt::Key_Backspace, QString());
    else
        sendKey(editor, Qt::Key_X, QStringLiteral("x"));
    timing.longestStallMs = since.nsecsElapsed() / 1e6;
    runUntilSettled(timing, since, settled, timing.longestStallMs);
    return timing;
}

// The text pasted into the editor (a QPlainTextEdit or a QLineEdit) from the clipboard (as Ctrl+V does),
// then the turns until settled.
template <typename Editor>
ViewTiming paste(Editor* editor, const QString& text, const std::function<bool()>& settled,
                 int timeoutMs = 30000) {
    QApplication::clipboard()->setText(text);
    ViewTiming timing;
    QElapsedTimer since;
    since.start();
    editor->paste();
    timing.pasteMs = since.nsecsElapsed() / 1e6;
    runUntilSettled(timing, since, settled, timing.stallAfterPasteMs, timeoutMs);
    timing.longestStallMs = std::max(timing.pasteMs, timing.stallAfterPasteMs);
    return timing;
}

// Collects the iterations' timings and reports them: the mean time until settled, the worst stall, and for
// pastes the mean paste duration and the worst stall after it.
class ViewTimings {
public:
    void add(const ViewTiming& timing) {
        ++count_;
        untilSettled_ += timing.untilSettledMs;
        worstUntilSettled_ = std::max(worstUntilSettled_, timing.untilSettledMs);
        worstStall_ = std::max(worstStall_, timing.longestStallMs);
        stall_ += timing.longestStallMs;
        paste_ += timing.pasteMs;
        worstStallAfterPaste_ = std::max(worstStallAfterPaste_, timing.stallAfterPasteMs);
        allSettled_ = allSettled_ && timing.settled;
    }
    void report(benchmark::State& state, bool isPaste) const {
        if (!allSettled_)
            state.SkipWithError("the outputs did not settle");
        const double n = count_ ? static_cast<double>(count_) : 1.0;
        state.counters["until_outputs_ms"] = untilSettled_ / n;
        state.counters["worst_until_outputs_ms"] = worstUntilSettled_;
        if (isPaste) {
            state.counters["paste_ms"] = paste_ / n;
            state.counters["worst_stall_after_paste_ms"] = worstStallAfterPaste_;
        } else {
            state.counters["worst_stall_ms"] = worstStall_;
            state.counters["longest_turn_ms"] = stall_ / n;
            // A keystroke keeps the frame rate: its outputs show within a frame (mean), and no turn on the
            // way takes half a frame (mean of each keystroke's longest turn; the worst is reported beside).
            const bool shownInTime = untilSettled_ / n <= frameMs;
            const bool turnsShort = stall_ / n <= frameMs / 2;
            state.SetLabel(std::string(shownInTime && turnsShort ? "MEETS" : "MISSES") +
                           " key->shown<=16ms:" + (shownInTime ? "yes" : "no") +
                           " longest-turn<=8ms:" + (turnsShort ? "yes" : "no"));
        }
    }
    static constexpr double frameMs = 16;

private:
    int count_ = 0;
    double untilSettled_ = 0;
    double worstUntilSettled_ = 0;
    double worstStall_ = 0;
    double stall_ = 0;
    double paste_ = 0;
    double worstStallAfterPaste_ = 0;
    bool allSettled_ = true;
};

// One tool view in a window of the studio's workspace size, over a bench view model that seed() filled
// first; settled before the measurements start.
template <typename View>
struct ViewBench {
    BenchStudio studio;
    std::unique_ptr<View> view;

    explicit ViewBench(const std::function<void(ToolsStudioViewModel&)>& seed) {
        application();
        seed(*studio.viewModel);
        view = std::make_unique<View>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
};

// Puts the editor's cursor at an offset of its text.
inline void placeCursor(GlassTextEditor* editor, qsizetype offset) {
    editor->setCursorPosition(offset);
}

// Puts the editor's cursor on the first `mark` after the middle of its text.
inline void placeCursorAfterTheMiddle(GlassTextEditor* editor, QChar mark) {
    const QString& text = editor->text();
    editor->setCursorPosition(text.indexOf(mark, text.size() / 2));
}

// Puts the editor's cursor at the start of a line near the middle of its text.
inline void placeCursorAtMiddleLine(GlassTextEditor* editor) {
    const QString& text = editor->text();
    editor->setCursorPosition(text.indexOf(u'\n', text.size() / 2) + 1);
}

// The iterations of a keystroke benchmark: a letter typed, then erased, in turn, each measured until the
// view settles; reported as a keystroke. The first keystroke into a fresh document (buffers, threads and
// caches made on first use) is reported on its own, and the iterations measure the keys after it.
inline void typeAndErase(benchmark::State& state, QWidget* editor, const std::function<bool()>& settled) {
    const ViewTiming first = keystroke(editor, false, settled);
    keystroke(editor, true, settled);
    state.counters["first_key_ms"] = first.untilSettledMs;
    state.counters["first_key_longest_turn_ms"] = first.longestStallMs;
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(keystroke(editor, erase, settled));
        erase = !erase;
    }
    timings.report(state, false);
}

// The iterations of a paste benchmark: the text pasted into the editor, measured until the view settles,
// then (untimed) empty() clears the input again; reported as a paste.
template <typename Editor>
void pasteAndEmpty(benchmark::State& state, Editor* editor, const QString& text,
                   const std::function<bool()>& settled, const std::function<void()>& empty) {
    ViewTimings timings;
    for (auto _ : state) {
        timings.add(paste(editor, text, settled));
        state.PauseTiming();
        empty();
        settleFirst(settled);
        state.ResumeTiming();
    }
    timings.report(state, true);
}

} // namespace VedeRirurBench
