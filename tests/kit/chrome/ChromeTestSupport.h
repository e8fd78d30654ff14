#pragma once

#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

namespace VevoZov {
inline void PrintTo(const VazeUnifiedTitlebarMetrics& m, std::ostream* os) {
    *os << "{leading " << m.leadingClearance << ", centre " << m.trafficLightCenterY << ", bottom "
        << m.trafficLightBottomY << ", sidebar " << m.sidebarTopClearance << ", fullScreen " << m.isFullScreen
        << "}";
}
} // namespace VevoZov

namespace VevoZovTest {

// Window-manager behaviour needs a real X server with a window manager (tests/run-under-x11.sh); a run that
// is meant to have one fails instead of skipping.
#define VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER()                                                               \
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {                                           \
        if (qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_X11"))                                              \
            FAIL() << "no X11 platform although this run is meant to have one";                              \
        GTEST_SKIP() << "needs X11 with a window manager; runs in the kit_tests_under_x11 entry";            \
    }

// Runs an X tool to its end while the event loop keeps going, so the application sees the input meanwhile.
inline bool runX11Tool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool xdotool(const QStringList& arguments) {
    return runX11Tool(QStringLiteral("xdotool"), arguments);
}

} // namespace VevoZovTest

namespace VevoZovTest {

// Sees the mouse presses of a window before anything else does (filters run newest first), so a test can
// wait until the application has taken a press that an X tool sent.
class PressObserver : public QObject {
public:
    explicit PressObserver(QWindow* window) { window->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

inline QStringList xy(QPoint global) {
    return {QString::number(global.x()), QString::number(global.y())};
}

// Presses at a point, nudges the pointer 15 pixels right, drags on to point + delta and releases, letting the
// application take the press (and start what it starts) before the pointer moves on. A window manager asked
// to move or resize takes the pointer in its own time and follows only motion after that: until the window's
// frame changes (at most 3 s), the pointer steps a pixel away and back, ending where it was. The button is
// released whatever failed on the way, so no later test meets it held.
inline bool xdotoolDrag(QWindow* window, QPoint from, QPoint delta) {
    PressObserver observer(window);
    const QRect start = window->frameGeometry();
    const auto moveTo = [](QPoint global) {
        return xdotool(QStringList{QStringLiteral("mousemove")} + xy(global));
    };
    if (!moveTo(from) || !xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    bool dragged = QTest::qWaitFor([&] { return observer.presses > 0; }, 5000) &&
                   moveTo(from + QPoint(15, 0)) && moveTo(from + delta);
    for (int nudge = 0; dragged && nudge < 12; ++nudge) {
        if (QTest::qWaitFor([&] { return window->frameGeometry() != start; }, 250))
            break;
        dragged = moveTo(from + delta + QPoint(0, 1)) && moveTo(from + delta);
    }
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}) && dragged;
}

inline bool xdotoolClick(QPoint global, int repeat = 1) {
    return xdotool(QStringList{QStringLiteral("mousemove")} + xy(global)) &&
           xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat),
                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

} // namespace VevoZovTest
