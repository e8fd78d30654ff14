#pragma once

// What the X11 benchmarks share: the run's X11 application, another X client owning the clipboard, another
// process holding a lock of the studio's, a view model over the desktop's services, and the GUI thread's
// turns timed one by one.

#include "desktop/StudioDesktopServices.h"
#include "platform/VazeNotificationCenter.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace X11Bench {

// The X11 application of the whole run; null without a display.
inline QApplication* application() {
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
inline QByteArray textOfSize(qsizetype bytes) {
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
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    bool ready() const { return ready_; }

private:
    QTemporaryFile file_;
    QProcess xclip_;
    bool ready_ = false;
};

// Another process holding a lock of the studio's through flock(1) for a few seconds, as another studio
// stopped mid-save would: held once the lock can no longer be taken, and let go with the object.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& lockFile, int seconds) {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            return;
        std::filesystem::create_directories(lockFile.parent_path());
        // -o: the lock is flock(1)'s own, not its command's, so it ends with the process killed.
        holder_.start(QStringLiteral("flock"),
                      {QStringLiteral("-o"), QString::fromStdString(lockFile.string()),
                       QStringLiteral("sleep"), QString::number(seconds)});
        if (!holder_.waitForStarted(5000))
            return;
        QElapsedTimer since;
        since.start();
        while (!held_ && since.elapsed() < 5000) {
            const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
            held_ = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (fd >= 0)
                ::close(fd);
            if (!held_)
                holder_.waitForFinished(1);
        }
    }
    ~LockHolder() {
        holder_.kill();
        holder_.waitForFinished();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return held_; }

private:
    QProcess holder_;
    bool held_ = false;
};

// Refuses every hotkey: the benchmark grabs no keys on the display.
struct NoHotkeys final : StudioHotkeyRegistrar {
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor&,
                                                std::function<void()>) override {
        return std::nullopt;
    }
};

// A view model over the real desktop services, its files in a scratch folder.
inline std::unique_ptr<ToolsStudioViewModel>
desktopViewModel(VevoZov::VazeNotificationCenter& center,
                 const std::function<void(StudioServices&)>& adjust = {}) {
    const auto scratch = std::filesystem::temp_directory_path() / "vederirur-bench-shell";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((scratch / "data").string()));
    StudioServices services = makeStudioDesktopServices();
    services.makeHotkeyRegistrar = [] { return std::make_shared<NoHotkeys>(); };
    services.configFile = scratch / "config" / "config.json";
    services.notificationCenter = &center;
    if (adjust)
        adjust(services);
    return std::make_unique<ToolsStudioViewModel>(std::move(services));
}

// The GUI thread's turns: the longest in wall time, and the processor time of the thread in it, which
// tells work on the thread (the two alike) from a thread waiting for a processor (wall far above it); and
// the most processor time any turn took, the figure a busy machine does not inflate.
struct Turns {
    double longestMs = 0;
    double longestCpuMs = 0;
    double mostCpuMs = 0;

    void add(double wallMs, double cpuMs) {
        if (wallMs > longestMs) {
            longestMs = wallMs;
            longestCpuMs = cpuMs;
        }
        mostCpuMs = std::max(mostCpuMs, cpuMs);
    }
    void add(const Turns& other) {
        add(other.longestMs, other.longestCpuMs);
        mostCpuMs = std::max(mostCpuMs, other.mostCpuMs);
    }
};

inline double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times one call on the GUI thread as a turn.
template <typename Call>
Turns timeTurn(Call&& call) {
    QElapsedTimer wall;
    const double cpu = threadCpuMs();
    wall.start();
    std::forward<Call>(call)();
    Turns turn;
    turn.add(wall.nsecsElapsed() / 1e6, threadCpuMs() - cpu);
    return turn;
}

// Runs the event loop a turn at a time until done() or the timeout.
inline Turns runTurnsUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer since;
    since.start();
    Turns turns;
    while (!done() && since.elapsed() < timeoutMs)
        turns.add(timeTurn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); }));
    return turns;
}

inline void reportTurns(benchmark::State& state, const Turns& worst, double allowedMs,
                        const QString& what = {}) {
    state.counters["worst_turn_ms"] = worst.longestMs;
    state.counters["its_cpu_ms"] = worst.longestCpuMs;
    state.counters["most_cpu_turn_ms"] = worst.mostCpuMs;
    const QString label =
        QStringLiteral(
            "longest GUI turn %1 ms (its CPU %2 ms, most CPU in a turn %5 ms), target <= %3 ms: %4")
            .arg(worst.longestMs, 0, 'f', 1)
            .arg(worst.longestCpuMs, 0, 'f', 1)
            .arg(allowedMs)
            .arg(worst.longestMs <= allowedMs ? QStringLiteral("met") : QStringLiteral("NOT met"))
            .arg(worst.mostCpuMs, 0, 'f', 1);
    state.SetLabel((what.isEmpty() ? label : what + QStringLiteral(": ") + label).toStdString());
}

// The start-up benchmark's child processes: this executable, started with the variable naming which
// program to start ("studio" or "bare"), reports its first full paint and ends.
inline constexpr char startUpChildVariable[] = "VEDERIRUR_BENCH_STARTUP_CHILD";
int runStartUpChild(int argc, char** argv, const QByteArray& which);

} // namespace X11Bench
