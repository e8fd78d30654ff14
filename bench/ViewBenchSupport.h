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

#include "ToolsStudioViewModel.h"
#include "platform/VazeNotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace VedeRirurBench {

// The offscreen application of the whole run, made on first use.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "vederirur_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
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
    std::optional<QString> readText() override { return text; }
    void writeText(const QString& value) override { text = value; }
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

    BenchStudio() {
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
        services.configFile = scratch / "config" / "config.json";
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

// One keystroke at the editor's cursor: a letter, or (with erase) a backspace.
inline ViewTiming keystroke(QPlainTextEdit* editor, bool erase, const std::function<bool()>& settled) {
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

// The text pasted into the editor from the clipboard (as Ctrl+V does), then the turns until settled.
inline ViewTiming paste(QPlainTextEdit* editor, const QString& text, const std::function<bool()>& settled) {
    QApplication::clipboard()->setText(text);
    ViewTiming timing;
    QElapsedTimer since;
    since.start();
    editor->paste();
    timing.pasteMs = since.nsecsElapsed() / 1e6;
    runUntilSettled(timing, since, settled, timing.stallAfterPasteMs);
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
        }
    }

private:
    int count_ = 0;
    double untilSettled_ = 0;
    double worstUntilSettled_ = 0;
    double worstStall_ = 0;
    double paste_ = 0;
    double worstStallAfterPaste_ = 0;
    bool allSettled_ = true;
};

// A tool view in a window of the studio's workspace size, over a bench view model that `fill` prepared,
// settled before any measurement.
template <typename View>
struct ViewBench {
    BenchStudio studio;
    std::unique_ptr<View> view;

    explicit ViewBench(const std::function<void(ToolsStudioViewModel&)>& fill) {
        application();
        fill(*studio.viewModel);
        view = std::make_unique<View>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
};

// One keystroke an iteration at the editor's cursor, a letter and a backspace in turn, each measured until
// settled.
inline void measureKeystrokes(benchmark::State& state, QPlainTextEdit* editor,
                              const std::function<bool()>& settled) {
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(keystroke(editor, erase, settled));
        erase = !erase;
    }
    timings.report(state, false);
}

// One paste of the text an iteration into the editor, measured until settled; `empty` clears the input
// again outside the timing.
inline void measurePastes(benchmark::State& state, QPlainTextEdit* editor, const QString& text,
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
