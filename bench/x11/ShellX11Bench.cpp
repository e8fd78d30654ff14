// The studio's shell on a real X server (./dev.sh bench runs this executable under its own Xvfb): the tray
// popover and window activation with 1 kB, 1 MB and 20 MB on the clipboard, owned by another X client
// (xclip), and the editors' 20 MB paste as it comes through the clipboard reader, alone and into an editor.
// The figures are the time until the popover is on the screen and the longest single GUI-thread turn on the
// way.

#include "X11BenchSupport.h"
#include "desktop/StudioDesktopServices.h"
#include "platform/VazeClipboardReader.h"
#include "platform/VazeNotificationCenter.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioWindow.h"
#include "shell/StudioWorkspace.h"
#include "studio/ToolsStorageService.h"
#include "tools/ColorAndWCAGView.h"
#include "tools/CronParserView.h"
#include "tools/HashAndHMACView.h"
#include "tools/NumberBaseView.h"
#include "tools/RegexTesterView.h"
#include "tools/StudioCronPresets.h"
#include "tools/TimestampConverterView.h"
#include "tools/ToolWorkspaceHeader.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioMenuBarExtra.h"
#include "tray/StudioTrayPopup.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassTextEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWindow>

#include <xcb/xcb.h>

#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using X11Bench::application;
using X11Bench::ClipboardOwner;
using X11Bench::desktopViewModel;
using X11Bench::LockHolder;
using X11Bench::reportTurns;
using X11Bench::runTurnsUntil;
using X11Bench::textOfSize;
using X11Bench::timeTurn;
using X11Bench::Turns;

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

constexpr qsizetype sizes[] = {1 << 10, 1 << 20, 20 << 20};

bool prepare(benchmark::State& state, ClipboardOwner& owner) {
    if (!application()) {
        state.SkipWithError("no X display: ./dev.sh bench runs these under Xvfb");
        return false;
    }
    if (!owner.ready()) {
        state.SkipWithError("xclip could not own the clipboard");
        return false;
    }
    return true;
}

// The tray popover opening with the clipboard's text at the size: from the click on the icon until the
// popover has painted on the screen; the suggestion follows later and is not waited for.
void BM_ShellX11_PopoverShown(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[state.range(0)]));
    if (!prepare(state, owner))
        return;
    VevoZov::VazeNotificationCenter center;
    const auto viewModel = desktopViewModel(center);
    StudioMenuBarExtra extra(
        *viewModel, [] {}, [] {});
    PaintCounter counter(extra.popover());
    double worstShown = 0;
    Turns worst;
    for (auto _ : state) {
        extra.hidePopup();
        runTurnsUntil([] { return false; }, 150);
        const int before = counter.paints;
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([&] { extra.showPopup(); }));
        worst.add(runTurnsUntil([&] {
            return counter.paints > before && extra.popup()->windowHandle() &&
                   extra.popup()->windowHandle()->isExposed();
        }));
        const double shown = since.nsecsElapsed() / 1e6;
        state.SetIterationTime(shown / 1e3);
        worstShown = std::max(worstShown, shown);
    }
    extra.hidePopup();
    state.counters["worst_shown_ms"] = worstShown;
    state.counters["worst_turn_ms"] = worst.longestMs;
    state.counters["its_cpu_ms"] = worst.longestCpuMs;
    state.SetLabel(QStringLiteral("shown within %1 ms, target <= 100 ms: %2")
                       .arg(worstShown, 0, 'f', 1)
                       .arg(worstShown <= 100 ? QStringLiteral("met") : QStringLiteral("NOT met"))
                       .toStdString());
}
BENCHMARK(BM_ShellX11_PopoverShown)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The clipboard of the desktop, counting the reads it has answered.
class CountingClipboard final : public StudioClipboard {
public:
    explicit CountingClipboard(std::shared_ptr<StudioClipboard> inner) : inner_(std::move(inner)) {}
    void readText(std::size_t maximumBytes, QObject* context, TextCompletion done) override {
        inner_->readText(maximumBytes, context,
                         [this, done = std::move(done)](VevoZov::VazeClipboardText text) {
                             ++answered;
                             done(std::move(text));
                         });
    }
    void writeText(const QString& text) override { inner_->writeText(text); }
    void writeSecretText(const QString& text) override { inner_->writeSecretText(text); }
    void writePNG(const QByteArray& png) override { inner_->writePNG(png); }
    int answered = 0;

private:
    std::shared_ptr<StudioClipboard> inner_;
};

// Window activation with 20 MB on the clipboard: the studio window, shown, loses the X input focus and
// is given it back; from its activation until the clipboard suggestion it starts has been answered and
// handled, the longest GUI-thread turn (the window's own repaint included).
void BM_ShellX11_ActivationWith20MB(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[2]));
    if (!prepare(state, owner))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        state.SkipWithError("not on the xcb platform");
        return;
    }
    VevoZov::VazeNotificationCenter center;
    std::shared_ptr<CountingClipboard> clipboard;
    const auto viewModel = desktopViewModel(center, [&clipboard](StudioServices& services) {
        clipboard = std::make_shared<CountingClipboard>(services.clipboard);
        services.clipboard = clipboard;
    });
    StudioWindow window(*viewModel, [] {});
    window.show();
    window.activateWindow();
    runTurnsUntil([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
    // The start-up suggestion's read out of the way first.
    runTurnsUntil([&] { return clipboard->answered > 0; }, 10000);
    Turns worst;
    for (auto _ : state) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
        runTurnsUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5000);
        if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
            state.SkipWithError("the window did not lose the focus");
            return;
        }
        runTurnsUntil([] { return false; }, 100);
        const int before = clipboard->answered;
        QElapsedTimer since;
        since.start();
        // Given the focus from outside, as a window manager does (Qt's own request would carry a time older
        // than the last focus change, which the server ignores).
        worst.add(timeTurn([&] {
            xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                                static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
            xcb_flush(x11->connection());
        }));
        worst.add(runTurnsUntil([&] { return clipboard->answered > before; }));
        // The answer's own handling is the turn after it arrives.
        worst.add(runTurnsUntil([] { return false; }, 50));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (clipboard->answered == before)
            state.SkipWithError("activation did not ask for the clipboard");
    }
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_ShellX11_ActivationWith20MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The editors' paste of 20 MB through the clipboard reader: the whole text fetched off the GUI thread and
// handed over; the longest GUI-thread turn until the text is in hand.
void BM_ShellX11_Paste20MBThroughTheReader(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[2]));
    if (!prepare(state, owner))
        return;
    VevoZov::VazeClipboardReader reader;
    Turns worst;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        VevoZov::VazeClipboardText pasted;
        bool answered = false;
        worst.add(timeTurn([&] {
            reader.readText(VevoZov::VazeClipboardReader::unlimited, nullptr,
                            [&](VevoZov::VazeClipboardText text) {
                                pasted = std::move(text);
                                answered = true;
                            });
        }));
        worst.add(runTurnsUntil([&] { return answered; }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (pasted.text.size() != sizes[2])
            state.SkipWithError("the text did not arrive whole");
    }
    reportTurns(state, worst, 50);
    state.SetBytesProcessed(state.iterations() * sizes[2]);
}
BENCHMARK(BM_ShellX11_Paste20MBThroughTheReader)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Ctrl+V of 20 MB into the Hash & HMAC message, the clipboard owned by another X client: from the key until
// the editor holds the whole text with every row indexed; the longest GUI-thread turn on the way (target
// 50 ms).
void BM_ShellX11_Paste20MBIntoAnEditor(benchmark::State& state) {
    const QByteArray bytes = textOfSize(sizes[2]);
    ClipboardOwner owner(bytes);
    if (!prepare(state, owner))
        return;
    VevoZov::VazeNotificationCenter center;
    const auto viewModel = desktopViewModel(center);
    viewModel->setHashInput(QString());
    HashAndHMACView view(*viewModel);
    view.resize(940, 640);
    view.show();
    GlassTextEditor* editor = view.editor()->editor();
    runTurnsUntil([&view] { return view.isSettled(); });
    Turns worst;
    for (auto _ : state) {
        editor->setText(QString());
        runTurnsUntil([&view] { return view.isSettled(); });
        QElapsedTimer since;
        since.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        worst.add(timeTurn([&] { QApplication::sendEvent(editor, &press); }));
        worst.add(
            runTurnsUntil([&] { return editor->text().size() == bytes.size() && !editor->isIndexing(); }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (editor->text().size() != bytes.size())
            state.SkipWithError("the text did not arrive whole");
    }
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_ShellX11_Paste20MBIntoAnEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The studio's single-line fields, each on its page (the sidebar's search on the sidebar).
struct FieldPage {
    std::unique_ptr<QWidget> page;
    QLineEdit* field = nullptr;
    bool settled() const {
        const auto* tool = qobject_cast<const ToolWorkspaceView*>(page.get());
        return !tool || tool->isSettled();
    }
};

template <typename View, typename... Arguments>
FieldPage toolField(ToolsStudioViewModel& model, QLineEdit* (*field)(const View&), Arguments... arguments) {
    auto view = std::make_unique<View>(model, arguments...);
    QLineEdit* edit = field(*view);
    return {std::move(view), edit};
}

FieldPage fieldPage(int which, ToolsStudioViewModel& model) {
    switch (which) {
    case 0:
        return toolField<CronParserView>(
            model, [](const CronParserView& v) { return v.expressionField(); }, studioCronPresets());
    case 1:
        return toolField<ColorAndWCAGView>(model,
                                           [](const ColorAndWCAGView& v) { return v.foregroundField(); });
    case 2:
        return toolField<TimestampConverterView>(
            model, [](const TimestampConverterView& v) { return v.inputField(); });
    case 3:
        return toolField<NumberBaseView>(model, [](const NumberBaseView& v) { return v.numberField(); });
    case 4:
        return toolField<RegexTesterView>(model, [](const RegexTesterView& v) { return v.patternField(); });
    case 5:
        return toolField<HashAndHMACView>(model,
                                          [](const HashAndHMACView& v) { return v.secretField()->field(); });
    default: {
        auto sidebar = std::make_unique<StudioSidebar>(model);
        QLineEdit* search = sidebar->searchField();
        return {std::move(sidebar), search};
    }
    }
}

const char* const fieldNames[] = {"cron",          "colour",      "timestamp",     "number base",
                                  "regex pattern", "HMAC secret", "sidebar search"};

// Ctrl+V of 20 MB into each single-line field (cut at its 32,767 characters), the clipboard owned by
// another X client: from the key until the field holds its text and the page shows its outputs; the longest
// GUI-thread turn on the way (target 50 ms).
void BM_ShellX11_Paste20MBIntoAField(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[2]));
    if (!prepare(state, owner))
        return;
    VevoZov::VazeNotificationCenter center;
    const auto viewModel = desktopViewModel(center);
    FieldPage page = fieldPage(static_cast<int>(state.range(0)), *viewModel);
    page.page->resize(940, 640);
    page.page->show();
    QLineEdit* field = page.field;
    field->setFocus();
    runTurnsUntil([&page] { return page.settled(); });
    const qsizetype expected = std::min<qsizetype>(sizes[2], field->maxLength());
    Turns worst;
    for (auto _ : state) {
        field->selectAll();
        field->del();
        runTurnsUntil([&page] { return page.settled(); });
        QElapsedTimer since;
        since.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        worst.add(timeTurn([&] { QApplication::sendEvent(field, &press); }));
        worst.add(runTurnsUntil([&] { return field->text().size() == expected && page.settled(); }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (field->text().size() != expected)
            state.SkipWithError("the field did not take the text");
    }
    reportTurns(state, worst, 50, QString::fromLatin1(fieldNames[state.range(0)]));
}
BENCHMARK(BM_ShellX11_Paste20MBIntoAField)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

const char* const heldLockNames[] = {"settings lock", "log lock", "settings and log locks"};

// A click on the workspace's pin star while another process holds the settings lock, the log lock or both
// for longer than a save waits (3 s): from the click until the pin's outcome is settled (saved, or the error
// toast shown, which takes the save's 2 s wait), the longest GUI-thread turn (target 100 ms).
void BM_ShellX11_PinClickWithALockHeld(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no X display: ./dev.sh bench runs these under Xvfb");
        return;
    }
    const auto scratch = std::filesystem::temp_directory_path() / "vederirur-bench-shell";
    // The default pins, whatever earlier runs saved.
    std::filesystem::remove(scratch / "config" / "config.json");
    VevoZov::VazeNotificationCenter center;
    const auto viewModel = desktopViewModel(center);
    StudioWindow window(*viewModel, [] {});
    window.show();
    runTurnsUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    auto* pin =
        window.studio()->workspace()->header()->findChild<QAbstractButton*>(QStringLiteral("pinButton"));
    if (!pin) {
        state.SkipWithError("no pin star in the workspace header");
        return;
    }
    using VedeRirurCore::ToolIdentifier;
    const bool settingsLock = state.range(0) != 1;
    const bool logLock = state.range(0) != 0;
    const auto settingsLockFile = scratch / "config" / ".config.json.lock";
    const auto logLockFile = scratch / "data" / "ZivurerOr" / "VedeRirur" / "logs" / ".vederirur.log.lock";
    // Each round pins a tool that is pinned neither on screen nor on disk.
    const ToolIdentifier tools[] = {ToolIdentifier::textDiff, ToolIdentifier::svgOptimizer,
                                    ToolIdentifier::cronParser, ToolIdentifier::hashAndHMAC};
    const VedeRirurCore::ToolsStorageService stored(scratch / "config" / "config.json");
    Turns worst;
    bool failureShown = true;
    int round = 0;
    for (auto _ : state) {
        const ToolIdentifier tool = tools[round++ % std::size(tools)];
        const auto storedPinned = [&] {
            return std::ranges::count(stored.loadConfig().favoriteTools, tool) > 0;
        };
        if (viewModel->isFavorite(tool) || storedPinned()) {
            state.SkipWithError("the tool was pinned already");
            return;
        }
        viewModel->setSelectedTool(tool);
        runTurnsUntil([] { return false; }, 100);
        const std::optional<LockHolder> settingsHolder =
            settingsLock ? std::optional<LockHolder>(std::in_place, settingsLockFile, 3) : std::nullopt;
        const std::optional<LockHolder> logHolder =
            logLock ? std::optional<LockHolder>(std::in_place, logLockFile, 3) : std::nullopt;
        if ((settingsHolder && !settingsHolder->held()) || (logHolder && !logHolder->held())) {
            state.SkipWithError("flock(1) could not hold the lock");
            return;
        }
        viewModel->setToastMessage(std::nullopt);
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([&] { pin->click(); }));
        // Settled: the pin saved, or the error toast shown.
        worst.add(
            runTurnsUntil([&] { return viewModel->toastMessage().has_value() || storedPinned(); }, 10000));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (settingsLock)
            failureShown = failureShown && viewModel->toastIsError();
        if (!viewModel->isFavorite(tool))
            state.SkipWithError("the click did not pin the tool on screen");
    }
    reportTurns(state, worst, 100,
                QString::fromLatin1(heldLockNames[state.range(0)]) +
                    (settingsLock ? (failureShown ? QStringLiteral(", failure shown")
                                                  : QStringLiteral(", failure NOT shown"))
                                  : QString()));
}
BENCHMARK(BM_ShellX11_PinClickWithALockHeld)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// What reading the clipboard through Qt's own clipboard costs the GUI thread, as every popover and
// activation did before the reader: one call, all of it on the GUI thread.
void BM_ShellX11_QtClipboardTextOnTheGUIThread(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[state.range(0)]));
    if (!prepare(state, owner))
        return;
    for (auto _ : state) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        benchmark::DoNotOptimize(data && data->hasText() ? data->text().size() : 0);
    }
}
BENCHMARK(BM_ShellX11_QtClipboardTextOnTheGUIThread)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
