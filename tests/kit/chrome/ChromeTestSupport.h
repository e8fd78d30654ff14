#pragma once

#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>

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

// Window-manager behaviour needs a real X server with a window manager (tests/run-under-openbox.sh).
#define VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER()                                                               \
    if (QGuiApplication::platformName() != QLatin1String("xcb"))                                             \
    GTEST_SKIP() << "needs X11 with a window manager: run through tests/run-under-openbox.sh"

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
