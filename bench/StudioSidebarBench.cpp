#include "ViewBenchSupport.h"
#include "platform/VazeNotificationCenter.h"
#include "shell/StudioSidebar.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// The run's one offscreen application: a second QApplication in the same executable would abort.
QApplication& sidebarApplication() {
    return VedeRirurBench::application();
}

// Desktop services that refuse or ignore everything; the sidebar needs none of them.
struct IdleDesktop final : StudioClipboard, StudioLoginItem, StudioApplicationActiveSource, StudioWallClock {
    void readText(std::size_t, QObject*, TextCompletion done) override { done({}); }
    void writeText(const QString&) override {}
    void writeSecretText(const QString&) override {}
    void writePNG(const QByteArray&) override {}
    bool isEnabled() override { return false; }
    bool setEnabled(bool) override { return false; }
    Token addObserver(std::function<void()>) override { return 1; }
    void removeObserver(Token) override {}
    VedeRirurCore::Date now() override { return VedeRirurCore::Date::now(); }
};

struct NoSampler final : StudioColorSampler {
    void pickColor(Completion completion) override { completion(std::nullopt); }
};

struct NoHotkeys final : StudioHotkeyRegistrar {
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor&,
                                                std::function<void()>) override {
        return std::nullopt;
    }
};

void sendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One search keystroke in the shown sidebar: the filter, rows and sections shown and hidden, the pinned
// section toggled, the relayout and repaint that follow. Alternates typing "r" into an empty field (most
// rows hide, the pinned section goes) and deleting it (all come back).
void BM_SidebarSearchKeystroke(benchmark::State& state) {
    sidebarApplication();
    const auto scratch = std::filesystem::temp_directory_path() / "vederirur-bench-sidebar";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((scratch / "data").string()));
    auto desktop = std::make_shared<IdleDesktop>();
    VevoZov::VazeNotificationCenter notifications;
    StudioServices services;
    services.clipboard = desktop;
    services.makeColorSampler = [] { return std::make_shared<NoSampler>(); };
    services.makeHotkeyRegistrar = [] { return std::make_shared<NoHotkeys>(); };
    services.loginItem = desktop;
    services.applicationActiveSource = desktop;
    services.wallClock = desktop;
    services.configFile = scratch / "config" / "config.json";
    services.notificationCenter = &notifications;
    ToolsStudioViewModel viewModel(std::move(services));
    VedeRirurCore::ToolsConfig config = viewModel.config();
    config.favoriteTools = {VedeRirurCore::ToolIdentifier::jsonStudio,
                            VedeRirurCore::ToolIdentifier::regexTester,
                            VedeRirurCore::ToolIdentifier::colorAndWCAG};
    viewModel.setConfig(config);

    StudioSidebar sidebar(viewModel);
    sidebar.resize(StudioSidebar::sidebarWidth, 760);
    sidebar.show();
    QApplication::processEvents();
    bool typed = false;
    // Where the time goes, per keystroke: the key with the filter and the showing and hiding, the relayout,
    // the repaint.
    double keyMs = 0, layoutMs = 0, paintMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        if (typed)
            sendKey(sidebar.searchField(), Qt::Key_Backspace, QString());
        else
            sendKey(sidebar.searchField(), Qt::Key_R, QStringLiteral("r"));
        typed = !typed;
        keyMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        // Layout requests are posted: this turn runs them.
        QApplication::processEvents();
        layoutMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        sidebar.repaint();
        paintMs += clock.nsecsElapsed() / 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["key_filter_ms"] = keyMs / n;
    state.counters["relayout_ms"] = layoutMs / n;
    state.counters["repaint_ms"] = paintMs / n;
}
BENCHMARK(BM_SidebarSearchKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
