#pragma once

// The start-up benchmark's measure, shared by the studio's child and the bare reference program (which
// links nothing but Qt Widgets): the time from the process's start until the first screen is on the
// display whole, every widget of the window that shows on it painted and the paint flushed.

#include <QApplication>
#include <QSet>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace FirstScreen {

// Set by the benchmark: the CLOCK_MONOTONIC nanoseconds at which it started the process.
inline constexpr char startedVariable[] = "VEDERIRUR_BENCH_STARTED_NS";
inline constexpr int timeoutMs = 60000;
// Set by the benchmark for a start that is not measured: the program then ends the ordinary way after its
// first screen, writing what it keeps for the next start (as a user's session does when it ends).
inline constexpr char quitVariable[] = "VEDERIRUR_BENCH_STARTUP_QUIT";

inline qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Every widget of the window that shows on the screen: visible, with some of it not covered or clipped.
inline void collectShown(QWidget* widget, std::vector<QWidget*>& shown) {
    if (!widget->isVisible() || widget->visibleRegion().isEmpty())
        return;
    shown.push_back(widget);
    for (QObject* child : widget->children())
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            collectShown(childWidget, shown);
}

// The application of a started program: notes each widget's paints and, once the outermost event that painted
// has been handled (the backing store is flushed there), checks whether the whole first screen has painted.
class Application final : public QApplication {
public:
    // window answers the program's window once it is ready to be checked, else null.
    Application(int& argc, char** argv, std::function<QWidget*()> window)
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
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("first-screen-ms %.3f cpu-ms %.3f widgets %zu\n", ms,
                    static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6,
                    shown.size());
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet(quitVariable)) {
            window_ = [] { return static_cast<QWidget*>(nullptr); };
            QCoreApplication::quit();
            return;
        }
        // Nothing after the first screen is measured; the X server reclaims the window.
        std::_Exit(0);
    }

    std::function<QWidget*()> window_;
    QSet<QObject*> painted_;
    bool paintedSinceCheck_ = false;
    int depth_ = 0;
};

} // namespace FirstScreen
