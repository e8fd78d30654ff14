// Start-up of the studio against a bare Qt program (a QMainWindow around a QPlainTextEdit), each started
// in turn as a fresh process of this executable on the same X server, with a 10-byte and a 20 MB text on
// the clipboard of another X client. The figure is the time from the process's start until the first
// screen is on the display whole: every widget of the window that shows on it (for the studio the header,
// the sidebar and the selected tool's page with its texts) has painted and the paint has been flushed.

#include "MainToolsStudioView.h"
#include "StudioLaunch.h"
#include "StudioWindow.h"
#include "StudioWorkspace.h"
#include "X11BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QSet>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace X11Bench {

namespace {

constexpr char startedVariable[] = "VEDERIRUR_BENCH_STARTED_NS";
// The studio may take this much longer than the bare program.
constexpr double allowedRatio = 1.3;
constexpr int rounds = 7;
constexpr int childTimeoutMs = 60000;

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Every widget of the window that shows on the screen: visible, with some of it not covered or clipped.
void collectShown(QWidget* widget, std::vector<QWidget*>& shown) {
    if (!widget->isVisible() || widget->visibleRegion().isEmpty())
        return;
    shown.push_back(widget);
    for (QObject* child : widget->children())
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            collectShown(childWidget, shown);
}

// The child's application: notes each widget's paints and, once the outermost event that painted has been
// handled (the backing store is flushed there), checks whether the whole first screen has painted.
class FirstScreenApplication final : public QApplication {
public:
    // window answers the program's window once it is ready to be checked, else null.
    FirstScreenApplication(int& argc, char** argv, std::function<QWidget*()> window)
        : QApplication(argc, argv), window_(std::move(window)) {}

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
            painted_.insert(receiver);
            paintedSinceCheck_ = true;
        }
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        if (depth_ == 0 && paintedSinceCheck_) {
            paintedSinceCheck_ = false;
            checkFirstScreen();
        }
        return handled;
    }

private:
    void checkFirstScreen() {
        QWidget* window = window_();
        if (!window || !window->isVisible())
            return;
        std::vector<QWidget*> shown;
        collectShown(window, shown);
        for (QWidget* widget : shown)
            if (!painted_.contains(widget))
                return;
        const double ms = (monotonicNanoseconds() - qEnvironmentVariable(startedVariable).toLongLong()) / 1e6;
        std::printf("first-screen-ms %.3f widgets %zu\n", ms, shown.size());
        std::fflush(stdout);
        // Nothing after the first screen is measured; the X server reclaims the window.
        std::_Exit(0);
    }

    std::function<QWidget*()> window_;
    QSet<QObject*> painted_;
    bool paintedSinceCheck_ = false;
    int depth_ = 0;
};

// The studio's window once its selected tool's page is there.
QWidget* studioWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<StudioWindow*>(widget);
            window && window->studio()->workspace()->currentPage())
            return window;
    return nullptr;
}

QWidget* bareWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

// One start of a child in a fresh process: the milliseconds to its first full screen, or nothing.
std::optional<double> startChild(const char* which, const QString& home) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(startUpChildVariable), QString::fromLatin1(which));
    // Its settings, logs and caches in a scratch home of the benchmark's, kept between starts as a
    // user's are.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder),
                           home + QLatin1Char('/') + QString::fromLatin1(folder));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    environment.insert(QString::fromLatin1(startedVariable), QString::number(monotonicNanoseconds()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(childTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-screen-ms ");
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const double ms = out.mid(at + 16).split(' ').value(0).toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The studio's start and the bare program's, in turn, with the clipboard holding the text of the size.
void BM_ShellX11_StartUpVsBareWindow(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no X display: ./dev.sh bench runs these under Xvfb");
        return;
    }
    const QByteArray text = state.range(0) == 0 ? QByteArray("{\"a\": 1}\n\n") : textOfSize(20 << 20);
    const QString home = QDir::tempPath() + QStringLiteral("/vederirur-bench-startup");
    std::vector<double> studio;
    std::vector<double> bare;
    for (auto _ : state) {
        // A fresh owner each round: an owner left mid-transfer by a child that ended would serve nobody else.
        ClipboardOwner owner(text);
        if (!owner.ready()) {
            state.SkipWithError("xclip could not own the clipboard");
            return;
        }
        const auto bareMs = startChild("bare", home);
        const auto studioMs = startChild("studio", home);
        if (!bareMs || !studioMs) {
            state.SkipWithError("a child did not report its first screen");
            return;
        }
        bare.push_back(*bareMs);
        studio.push_back(*studioMs);
        state.SetIterationTime(*studioMs / 1e3);
    }
    const double ratio = median(studio) / median(bare);
    state.counters["studio_ms"] = median(studio);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = ratio;
    state.SetLabel(QStringLiteral("%1 clipboard: studio/bare %2, target <= %3: %4")
                       .arg(state.range(0) == 0 ? QStringLiteral("10-byte") : QStringLiteral("20 MB"))
                       .arg(ratio, 0, 'f', 2)
                       .arg(allowedRatio)
                       .arg(ratio <= allowedRatio ? QStringLiteral("met") : QStringLiteral("NOT met"))
                       .toStdString());
}
BENCHMARK(BM_ShellX11_StartUpVsBareWindow)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(rounds);

} // namespace

int runStartUpChild(int argc, char** argv, const QByteArray& which) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (which == "studio") {
        FirstScreenApplication app(argc, argv, studioWindow);
        QTimer::singleShot(childTimeoutMs, [] { std::_Exit(2); });
        return runStudio();
    }
    FirstScreenApplication app(argc, argv, bareWindow);
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit);
    window.resize(MainToolsStudioView::kDefaultWidth, MainToolsStudioView::kDefaultHeight);
    window.show();
    QTimer::singleShot(childTimeoutMs, [] { std::_Exit(2); });
    return QApplication::exec();
}

} // namespace X11Bench
