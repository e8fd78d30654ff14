// The studio's shell on a real X server (./dev.sh bench runs this executable under its own Xvfb): the tray
// popover and window activation with 1 kB, 1 MB and 20 MB on the clipboard, owned by another X client
// (xclip), and the editors' 20 MB paste as it comes through the clipboard reader, alone and into an editor.
// The figures are the time until the popover is on the screen and the longest single GUI-thread turn on the
// way.

#include "GlassTextEditor.h"
#include "MenuBarToolsPopoverView.h"
#include "SharedToolComponents.h"
#include "StudioDesktopServices.h"
#include "StudioMenuBarExtra.h"
#include "StudioTrayPopup.h"
#include "ToolsStudioViewModel.h"
#include "platform/VazeClipboardReader.h"
#include "platform/VazeNotificationCenter.h"
#include "tools/HashAndHMACView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// The X11 application of the whole run; null without a display.
QApplication* application() {
    static int argc = 1;
    static char name[] = "vederirur_bench_x11";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []() -> QApplication* {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return nullptr;
        qputenv("QT_QPA_PLATFORM", "xcb");
        return new QApplication(argc, argv);
    }();
    return app;
}

// Text of the size: short JSON lines, as a log or an export would be.
QByteArray textOfSize(qsizetype bytes) {
    QByteArray text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "{\"id\": 12345, \"name\": \"Deep Sea Glass\", \"ok\": true},\n";
    text.truncate(bytes);
    return text;
}

// Another X client owning the CLIPBOARD selection with the bytes, for the life of the object.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QByteArray& bytes) {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            return;
        if (!file_.open())
            return;
        file_.write(bytes);
        file_.flush();
        xclip_.start(QStringLiteral("xclip"),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                      QStringLiteral("-i"), file_.fileName()});
        if (!xclip_.waitForStarted(5000))
            return;
        // Owned once another client can see the owner's targets.
        for (int i = 0; i < 100 && !ready_; ++i) {
            QProcess probe;
            probe.start(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-t"), QStringLiteral("TARGETS")});
            ready_ = probe.waitForFinished(5000) && probe.readAll().contains("UTF8_STRING");
        }
    }
    ~ClipboardOwner() {
        xclip_.kill();
        xclip_.waitForFinished();
    }
    bool ready() const { return ready_; }

private:
    QTemporaryFile file_;
    QProcess xclip_;
    bool ready_ = false;
};

// Refuses every hotkey: the benchmark grabs no keys on the display.
struct NoHotkeys final : StudioHotkeyRegistrar {
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor&,
                                                std::function<void()>) override {
        return std::nullopt;
    }
};

// A view model over the real desktop services, its files in a scratch folder.
std::unique_ptr<ToolsStudioViewModel> desktopViewModel(VevoZov::VazeNotificationCenter& center) {
    const auto scratch = std::filesystem::temp_directory_path() / "vederirur-bench-shell";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((scratch / "data").string()));
    StudioServices services = makeStudioDesktopServices();
    services.makeHotkeyRegistrar = [] { return std::make_shared<NoHotkeys>(); };
    services.configFile = scratch / "config" / "config.json";
    services.notificationCenter = &center;
    return std::make_unique<ToolsStudioViewModel>(std::move(services));
}

// Runs the event loop a turn at a time until done() or the timeout; answers the longest turn in ms.
double runTurnsUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer since;
    since.start();
    QElapsedTimer turn;
    double longest = 0;
    while (!done() && since.elapsed() < timeoutMs) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    return longest;
}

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
    double worstTurn = 0;
    for (auto _ : state) {
        extra.hidePopup();
        runTurnsUntil([] { return false; }, 150);
        const int before = counter.paints;
        QElapsedTimer since;
        since.start();
        extra.showPopup();
        const double turn = std::max(since.nsecsElapsed() / 1e6, runTurnsUntil([&] {
                                         return counter.paints > before && extra.popup()->windowHandle() &&
                                                extra.popup()->windowHandle()->isExposed();
                                     }));
        const double shown = since.nsecsElapsed() / 1e6;
        state.SetIterationTime(shown / 1e3);
        worstShown = std::max(worstShown, shown);
        worstTurn = std::max(worstTurn, turn);
    }
    extra.hidePopup();
    state.counters["worst_shown_ms"] = worstShown;
    state.counters["worst_turn_ms"] = worstTurn;
}
BENCHMARK(BM_ShellX11_PopoverShown)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Window activation with 20 MB on the clipboard: the suggestion refresh it starts, until the clipboard's
// answer has been handled; the longest GUI-thread turn in that time.
void BM_ShellX11_ActivationWith20MB(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[2]));
    if (!prepare(state, owner))
        return;
    VevoZov::VazeNotificationCenter center;
    const auto viewModel = desktopViewModel(center);
    double worstTurn = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        viewModel->refreshClipboardSuggestion();
        // Reads are answered in order: once this one is in, the refresh's has been handled.
        bool answered = false;
        viewModel->clipboard().readText(ToolsStudioViewModel::clipboardDetectByteLimit, nullptr,
                                        [&](VevoZov::VazeClipboardText) { answered = true; });
        const double turn = std::max(since.nsecsElapsed() / 1e6, runTurnsUntil([&] { return answered; }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        worstTurn = std::max(worstTurn, turn);
    }
    state.counters["worst_turn_ms"] = worstTurn;
}
BENCHMARK(BM_ShellX11_ActivationWith20MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The editors' paste of 20 MB through the clipboard reader: the whole text fetched off the GUI thread and
// handed over; the longest GUI-thread turn until the text is in hand.
void BM_ShellX11_Paste20MBThroughTheReader(benchmark::State& state) {
    ClipboardOwner owner(textOfSize(sizes[2]));
    if (!prepare(state, owner))
        return;
    VevoZov::VazeClipboardReader reader;
    double worstTurn = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        VevoZov::VazeClipboardText pasted;
        bool answered = false;
        reader.readText(VevoZov::VazeClipboardReader::unlimited, nullptr,
                        [&](VevoZov::VazeClipboardText text) {
                            pasted = std::move(text);
                            answered = true;
                        });
        const double turn = std::max(since.nsecsElapsed() / 1e6, runTurnsUntil([&] { return answered; }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        worstTurn = std::max(worstTurn, turn);
        if (pasted.text.size() != sizes[2])
            state.SkipWithError("the text did not arrive whole");
    }
    state.counters["worst_turn_ms"] = worstTurn;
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
    double worstTurn = 0;
    for (auto _ : state) {
        editor->setText(QString());
        runTurnsUntil([&view] { return view.isSettled(); });
        QElapsedTimer since;
        since.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(editor, &press);
        const double turn = std::max(
            since.nsecsElapsed() / 1e6,
            runTurnsUntil([&] { return editor->text().size() == bytes.size() && !editor->isIndexing(); }));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        worstTurn = std::max(worstTurn, turn);
        if (editor->text().size() != bytes.size())
            state.SkipWithError("the text did not arrive whole");
    }
    state.counters["worst_turn_ms"] = worstTurn;
    state.SetLabel(std::string("longest turn <= 50 ms: ") + (worstTurn <= 50 ? "met" : "MISSED"));
}
BENCHMARK(BM_ShellX11_Paste20MBIntoAnEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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

BENCHMARK_MAIN();
