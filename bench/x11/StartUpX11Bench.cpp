// Start-up of the studio against a bare Qt program (a QMainWindow around a QPlainTextEdit), each started
// in turn as a fresh process of this executable on the same X server, with a 10-byte and a 20 MB text on
// the clipboard of another X client. The figure is the time from the process's start until the first
// screen is on the display whole: every widget of the window that shows on it (for the studio the header,
// the sidebar and the selected tool's page with its texts) has painted and the paint has been flushed.

#include "FirstScreen.h"
#include "StudioLaunch.h"
#include "X11BenchSupport.h"
#include "desktop/StudioDesktopServices.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioWindow.h"
#include "shell/StudioWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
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

// The studio may take this much longer than the bare program.
constexpr double allowedRatio = 1.3;
constexpr int rounds = 7;
constexpr int childTimeoutMs = FirstScreen::timeoutMs;

// The studio's window once its selected tool's page is there.
QWidget* studioWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<StudioWindow*>(widget);
            window && window->studio()->workspace()->currentPage())
            return window;
    return nullptr;
}

struct Start {
    double ms = 0;
    // The child's processor time until then, all its threads: steadier than the wall time on a busy
    // machine, and what the start costs when the machine is not waiting for anything else.
    double cpuMs = 0;
};

// One start of a child in a fresh process, or nothing when it did not report its first screen. A child that
// ends the ordinary way after its first screen (`quit`) writes what it keeps for the next start.
std::optional<Start> startChild(const char* which, const QString& home, const QString& sessionBus,
                                bool quit = false) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!sessionBus.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    // The studio is this executable in its child role; the bare program one of its own.
    const bool bare = QByteArray(which) == "bare";
    if (!bare)
        environment.insert(QString::fromLatin1(startUpChildVariable), QString::fromLatin1(which));
    // Its settings, logs and caches in a scratch home of the benchmark's, kept between starts as a
    // user's are.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder),
                           home + QLatin1Char('/') + QString::fromLatin1(folder));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    if (quit)
        environment.insert(QString::fromLatin1(FirstScreen::quitVariable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(FirstScreen::startedVariable),
                       QString::number(FirstScreen::monotonicNanoseconds()));
    child.setProcessEnvironment(environment);
    child.start(bare ? QCoreApplication::applicationDirPath() + QStringLiteral("/vederirur_bench_bare_window")
                     : QCoreApplication::applicationFilePath(),
                {});
    if (!child.waitForFinished(childTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-screen-ms ");
    if (at < 0)
        return std::nullopt;
    const QList<QByteArray> words = out.mid(at).split(' ');
    bool ok = false;
    bool cpuOk = false;
    const Start start{words.value(1).toDouble(&ok), words.value(3).toDouble(&cpuOk)};
    return ok && cpuOk ? std::optional<Start>(start) : std::nullopt;
}

// A session bus of the benchmark's own, as a desktop session has one: without it the studio's
// single-instance claim would wait for the bus library's attempt to start one.
class SessionBus {
public:
    SessionBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~SessionBus() {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    // Empty without dbus-daemon: the children then get the environment's own.
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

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
    const SessionBus bus;
    std::vector<double> studio;
    std::vector<double> bare;
    std::vector<double> studioCpu;
    std::vector<double> bareCpu;
    // A user's start follows earlier ones: one start first, not measured, that leaves the studio's caches
    // (the rendered symbols) as a session does when it ends.
    {
        ClipboardOwner owner(text);
        if (!owner.ready() || !startChild("studio", home, bus.address(), true)) {
            state.SkipWithError("the first, unmeasured start did not report its first screen");
            return;
        }
    }
    for (auto _ : state) {
        // A fresh owner each round: an owner left mid-transfer by a child that ended would serve nobody else.
        ClipboardOwner owner(text);
        if (!owner.ready()) {
            state.SkipWithError("xclip could not own the clipboard");
            return;
        }
        const auto bareStart = startChild("bare", home, bus.address());
        const auto studioStart = startChild("studio", home, bus.address());
        if (!bareStart || !studioStart) {
            state.SkipWithError("a child did not report its first screen");
            return;
        }
        bare.push_back(bareStart->ms);
        studio.push_back(studioStart->ms);
        bareCpu.push_back(bareStart->cpuMs);
        studioCpu.push_back(studioStart->cpuMs);
        state.SetIterationTime(studioStart->ms / 1e3);
    }
    const double ratio = median(studio) / median(bare);
    state.counters["studio_ms"] = median(studio);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = ratio;
    state.counters["studio_cpu_ms"] = median(studioCpu);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["cpu_ratio"] = median(studioCpu) / median(bareCpu);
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

// The studio's start with the log's lock held by another process for the whole start (and after), against
// starts without it, in turn, three of each: the first screen must not wait for the lock (target: the held
// starts' median within 500 ms of the free starts' median).
void BM_ShellX11_StartUpWithTheLogLockHeld(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no X display: ./dev.sh bench runs these under Xvfb");
        return;
    }
    const QString home = QDir::tempPath() + QStringLiteral("/vederirur-bench-startup");
    const SessionBus bus;
    {
        ClipboardOwner owner("{\"a\": 1}\n\n");
        if (!owner.ready() || !startChild("studio", home, bus.address(), true)) {
            state.SkipWithError("the first, unmeasured start did not report its first screen");
            return;
        }
    }
    std::vector<double> free;
    std::vector<double> held;
    for (auto _ : state) {
        ClipboardOwner owner("{\"a\": 1}\n\n");
        if (!owner.ready()) {
            state.SkipWithError("xclip could not own the clipboard");
            return;
        }
        const auto freeStart = startChild("studio", home, bus.address());
        std::optional<Start> heldStart;
        {
            const X11Bench::LockHolder holder(std::filesystem::path(home.toStdString()) / "XDG_DATA_HOME" /
                                                  "ZivurerOr" / "VedeRirur" / "logs" / ".vederirur.log.lock",
                                              10);
            if (!holder.held()) {
                state.SkipWithError("flock(1) could not hold the log's lock");
                return;
            }
            heldStart = startChild("studio", home, bus.address());
        }
        if (!freeStart || !heldStart) {
            state.SkipWithError("a child did not report its first screen");
            return;
        }
        free.push_back(freeStart->ms);
        held.push_back(heldStart->ms);
        state.SetIterationTime(heldStart->ms / 1e3);
    }
    const double difference = median(held) - median(free);
    state.counters["free_ms"] = median(free);
    state.counters["held_ms"] = median(held);
    state.counters["difference_ms"] = difference;
    state.SetLabel(QStringLiteral("log lock held: %1 ms against %2 ms free, %3 ms more, target <= 500 ms: %4")
                       .arg(median(held), 0, 'f', 0)
                       .arg(median(free), 0, 'f', 0)
                       .arg(difference, 0, 'f', 0)
                       .arg(difference <= 500 ? QStringLiteral("met") : QStringLiteral("NOT met"))
                       .toStdString());
}
BENCHMARK(BM_ShellX11_StartUpWithTheLogLockHeld)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int runStartUpChild(int argc, char** argv, const QByteArray& which) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (which == "studio") {
        FirstScreen::Application app(argc, argv, studioWindow);
        QTimer::singleShot(childTimeoutMs, [] { std::_Exit(2); });
        return runStudio(&makeStudioDesktopServices);
    }
    std::fprintf(stderr, "unknown start-up child: %s\n", which.constData());
    return 2;
}

} // namespace X11Bench
