/*
 * Checks that floatOnAllDesktops and compositingManagerRunning report false off X11. On X11 it
 * checks that the request shows up in the window's _NET_WM_STATE and _NET_WM_DESKTOP properties,
 * both before the window is mapped and, through the window manager, after it.
 */
#include "platform/VazeX11WindowHints.h"

#include "../chrome/FloatingPanelTestSupport.h"

#include <QWidget>
#include <QWindow>

using namespace VevoZov;

namespace {

TEST(VazeX11WindowHints, OffX11NothingIsAsked) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "runs off X11";
    QWidget window;
    // Creates the native window, so windowHandle() is not null and a false result below comes from
    // the platform, not from a missing handle.
    window.winId();
    EXPECT_FALSE(VazeX11WindowHints::floatOnAllDesktops(window.windowHandle()));
    EXPECT_FALSE(VazeX11WindowHints::floatOnAllDesktops(nullptr));
    EXPECT_FALSE(VazeX11WindowHints::compositingManagerRunning());
}

// What the window asks before it is mapped, as the window manager will read it.
TEST(VazeX11WindowHintsX11Test, AnUnmappedWindowCarriesTheRequest) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    QWidget window;
    window.winId();
    ASSERT_TRUE(VazeX11WindowHints::floatOnAllDesktops(window.windowHandle()));
    // Asked twice (a second show), the states are not repeated.
    ASSERT_TRUE(VazeX11WindowHints::floatOnAllDesktops(window.windowHandle()));
    const QString state = VevoZovTest::x11WindowProperties(&window, {"_NET_WM_STATE", "_NET_WM_DESKTOP"});
    EXPECT_TRUE(
        state.contains(QStringLiteral("_NET_WM_STATE(ATOM) = _NET_WM_STATE_STICKY, _NET_WM_STATE_ABOVE, "
                                      "_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER\n")))
        << state.toStdString();
    // 4294967295 is 0xFFFFFFFF, the _NET_WM_DESKTOP value that puts a window on every desktop.
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")))
        << state.toStdString();
    EXPECT_FALSE(VazeX11WindowHints::compositingManagerRunning()) << "Xvfb with openbox composites nothing";
}

TEST(VazeX11WindowHintsX11Test, AMappedWindowAsksTheWindowManager) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    QWidget window;
    window.setGeometry(60, 60, 200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Before the request a shown window sits on one desktop, so the later check proves that the
    // call moved it.
    EXPECT_FALSE(VevoZovTest::x11WindowProperties(&window, {"_NET_WM_DESKTOP"})
                     .contains(QStringLiteral("4294967295")));
    ASSERT_TRUE(VazeX11WindowHints::floatOnAllDesktops(window.windowHandle()));
    QString state;
    // Once the window is mapped, the change goes through the window manager, which applies it
    // later, so the properties are polled until all of them appear.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        state = VevoZovTest::x11WindowProperties(&window, {"_NET_WM_STATE", "_NET_WM_DESKTOP"});
        return state.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")) &&
               state.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) &&
               state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
               state.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
    })) << state.toStdString();
}

} // namespace
