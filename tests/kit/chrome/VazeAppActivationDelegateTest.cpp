/*
 * Tests VazeAppActivationDelegate: the launch line it writes once, the studio window it fronts
 * after a delay, the application name and bundle version it reads with fallbacks, which shown
 * window counts as the studio, and how reopen either restores that window or posts
 * vazeReopenStudioWindow. shownWindow makes parentless top-level widgets of a chosen window type,
 * and ReopenCounter counts posts for as long as it lives. The plain tests run on any platform; the
 * X11 fixture repeats launch and reopen under a real window manager, where activation, exposure
 * and the lifecycle log entry can be observed.
 */
#include "chrome/VazeAppActivationDelegate.h"

#include "foundation/VazeAppLogger.h"
#include "foundation/VazeAppVersion.h"
#include "platform/VazeNotificationCenter.h"

#include "../KitTestSupport.h"
#include "ChromeTestSupport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>

#include <memory>

using namespace VevoZov;

namespace {

// Counts reopen notifications while it lives.
struct ReopenCounter {
    // The observer captures this, so the counter must stay where it was built; the destructor
    // removes it by its token, so a post after the test reaches no dead counter.
    ReopenCounter() {
        token = VazeNotificationCenter::defaultCenter().addObserver(
            vazeReopenStudioWindow, [this](const VazeNotification&) { ++count; });
    }
    ~ReopenCounter() { VazeNotificationCenter::defaultCenter().removeObserver(token); }
    int count = 0;
    VazeNotificationCenter::Token token;
};

// Gives each window an object name and a size before showing it; the unique_ptr destroys the
// window at the end of the test, so it cannot count as a studio in a later one.
std::unique_ptr<QWidget> shownWindow(Qt::WindowType type, const char* name) {
    auto window = std::make_unique<QWidget>(nullptr, type);
    window->setObjectName(QString::fromLatin1(name));
    window->resize(300, 200);
    window->show();
    return window;
}

} // namespace

TEST(VazeAppActivationDelegate, LaunchMessageNamesLinuxAndTheDistribution) {
    EXPECT_EQ(VazeAppActivationDelegate::launchMessage(QStringLiteral("Tools"), QStringLiteral("2.1.0"),
                                                       QStringLiteral("57"),
                                                       QStringLiteral("Debian GNU/Linux 12 (bookworm)")),
              QStringLiteral("Tools v2.1.0 (57) launched (Linux, Debian GNU/Linux 12 (bookworm))"));
}

// The display name wins over the application name, which wins over the executable name; the last
// two lines put both back, since later tests build expected lines from applicationName().
TEST(VazeAppActivationDelegate, ApplicationNameFallsBackToTheProcessName) {
    // The test main names nothing, so Qt answers the executable's name.
    ASSERT_EQ(QCoreApplication::applicationName(), QStringLiteral("kit_tests"));
    EXPECT_EQ(VazeAppActivationDelegate::applicationName(), QStringLiteral("kit_tests"));
    QCoreApplication::setApplicationName(QStringLiteral("Tools"));
    EXPECT_EQ(VazeAppActivationDelegate::applicationName(), QStringLiteral("Tools"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tools Display"));
    EXPECT_EQ(VazeAppActivationDelegate::applicationName(), QStringLiteral("Tools Display"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("kit_tests"));
    QCoreApplication::setApplicationName(QStringLiteral("kit_tests"));
}

// The writer runs synchronously inside applicationDidFinishLaunching, while the studio is still
// minimised right afterwards and restored only later, while the test waits; the count staying at
// one shows the delayed fronting writes nothing more.
TEST(VazeAppActivationDelegate, LaunchWritesOneLineAndFrontsTheStudioAfterTheDelay) {
    auto panel = shownWindow(Qt::Tool, "panel");
    auto studio = shownWindow(Qt::Window, "studio");
    studio->showMinimized();
    VazeAppActivationDelegate delegate;
    QStringList lines;
    delegate.setLaunchLineWriter([&](const QString& appName, const QString& message) {
        EXPECT_EQ(appName, VazeAppActivationDelegate::applicationName());
        lines << message;
    });
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(VazeAppActivationDelegate::applicationName() + QStringLiteral(" v")))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" launched (Linux, "))) << qPrintable(lines[0]);
    EXPECT_TRUE(studio->isMinimized()) << "nothing is fronted before the delay";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !studio->isMinimized(); }));
    EXPECT_EQ(lines.size(), 1);
}

TEST(VazeAppActivationDelegate, LaunchLineVersionComesFromTheBundleWithFallbacks) {
    struct Case {
        const char* name;
        QVariantMap bundle;
        const char* expected;
    };
    // A missing key falls back to 1.0.0 and build 100, and a build that is a number rather than a
    // string falls back alone, keeping the short version 2.1.0.
    const Case cases[] = {
        {"both keys",
         {{vazeBundleShortVersionKey, "2.1.0"}, {vazeBundleVersionKey, "57"}},
         " v2.1.0 (57) launched"},
        {"no version keys", {}, " v1.0.0 (100) launched"},
        {"a build that is no text",
         {{vazeBundleShortVersionKey, "2.1.0"}, {vazeBundleVersionKey, QVariant(57)}},
         " v2.1.0 (100) launched"},
    };
    for (const Case& c : cases) {
        VazeAppActivationDelegate delegate;
        QString line;
        delegate.setLaunchLineWriter([&](const QString&, const QString& message) { line = message; });
        delegate.setBundleInfo(c.bundle);
        delegate.applicationDidFinishLaunching();
        EXPECT_TRUE(line.contains(QLatin1String(c.expected))) << c.name << ": " << qPrintable(line);
    }
}

// Tool, dialog and popup windows and a never-shown widget all leave studioWindow null; of two
// normal windows the first shown wins, minimising keeps it, and hiding it passes the role to the
// second.
TEST(VazeAppActivationDelegate, StudioWindowIsTheFirstNormalShownWindow) {
    EXPECT_EQ(VazeAppActivationDelegate::studioWindow(), nullptr);
    auto panel = shownWindow(Qt::Tool, "panel");
    auto dialog = shownWindow(Qt::Dialog, "dialog");
    auto popup = shownWindow(Qt::Popup, "popup");
    auto hidden = std::make_unique<QWidget>();
    // winId gives the widget a native window without showing it, so a created but hidden window is
    // covered too.
    hidden->winId(); // created, but never shown
    EXPECT_EQ(VazeAppActivationDelegate::studioWindow(), nullptr);
    auto studio = shownWindow(Qt::Window, "studio");
    auto second = shownWindow(Qt::Window, "second");
    EXPECT_EQ(VazeAppActivationDelegate::studioWindow(), studio.get());
    studio->showMinimized();
    EXPECT_EQ(VazeAppActivationDelegate::studioWindow(), studio.get()) << "a minimised studio still counts";
    studio->hide();
    EXPECT_EQ(VazeAppActivationDelegate::studioWindow(), second.get());
}

// Maximised and then minimised, so the check that reopen restores it maximised shows it brings
// back the earlier state; applicationShouldHandleReopen returns true and posts nothing while a
// studio exists.
TEST(VazeAppActivationDelegate, ReopenFrontsAShownStudioAndPostsNothing) {
    ReopenCounter counter;
    auto studio = shownWindow(Qt::Window, "studio");
    studio->showMaximized();
    studio->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio->isMinimized(); }));
    VazeAppActivationDelegate delegate;
    delegate.reopen();
    EXPECT_FALSE(studio->isMinimized());
    EXPECT_TRUE(studio->isMaximized()) << "restored to the state it was minimised from";
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_EQ(counter.count, 0);
}

// A tool panel is not a studio, so reopen posts exactly once and leaves the panel visible;
// applicationShouldHandleReopen posts a second time, and bringStudioWindowToFront reports false.
TEST(VazeAppActivationDelegate, ReopenWithoutStudioPostsOnce) {
    ReopenCounter counter;
    auto panel = shownWindow(Qt::Tool, "panel");
    VazeAppActivationDelegate delegate;
    delegate.reopen();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(counter.count, 2);
    EXPECT_FALSE(VazeAppActivationDelegate::bringStudioWindowToFront())
        << "nothing qualifies, nothing changes";
}

class VazeAppActivationDelegateX11Test : public VevoZovTest::KitEnvironment {};

// The panel is made active first, so when the studio becomes active the test knows the launch
// fronted it rather than leaving focus where it was; at least 100 ms must pass between the launch
// and that.
TEST_F(VazeAppActivationDelegateX11Test, LaunchLogsOnceAndFrontsTheStudioNotThePanelOpenedFirst) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    auto panel = shownWindow(Qt::Tool, "panel");
    auto studio = shownWindow(Qt::Window, "studio");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio.get()));
    studio->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio->isMinimized(); }));
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));

    // A name of its own, so the shared logger is created under this test's data folder.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Launch Check"));
    VazeAppActivationDelegate delegate;
    QElapsedTimer clock;
    clock.start();
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio->isActiveWindow(); }));
    EXPECT_GE(clock.elapsed(), 100) << "fronted after the launch delay, not at once";
    EXPECT_FALSE(studio->isMinimized());
    EXPECT_FALSE(panel->isActiveWindow());

    // The logger shared under the display name must log under the fixture's dataHome() and hold
    // exactly one entry, the info-level lifecycle line, even when asked at debug level; the
    // display name is then reset to the application name.
    const auto logger = VazeAppLogger::shared(QStringLiteral("Launch Check"));
    EXPECT_TRUE(logger->currentLogFilePath().startsWith(QString::fromStdString(dataHome())));
    const auto entries = logger->recentEntries(10, VazeLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].category, QStringLiteral("lifecycle"));
    EXPECT_EQ(entries[0].level, VazeLogLevel::info);
    EXPECT_TRUE(entries[0].message.startsWith(QStringLiteral("Launch Check v")));
    EXPECT_TRUE(entries[0].message.contains(QStringLiteral(") launched (Linux, ")));
    QGuiApplication::setApplicationDisplayName(QCoreApplication::applicationName());
}

TEST_F(VazeAppActivationDelegateX11Test, ReopenRestoresAMinimisedStudio) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    ReopenCounter counter;
    auto studio = shownWindow(Qt::Window, "studio");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio.get()));
    studio->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio->isMinimized(); }));
    // Waiting until the window is no longer exposed makes sure the window manager has really
    // iconified it before reopen is called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !studio->windowHandle()->isExposed(); }));
    VazeAppActivationDelegate delegate;
    delegate.reopen();
    // Exposed and active together show the window manager mapped the window again and gave it
    // focus, and the zero count shows no notification was posted besides.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return studio->windowHandle()->isExposed() && studio->isActiveWindow(); }));
    EXPECT_FALSE(studio->isMinimized());
    EXPECT_EQ(counter.count, 0);
}

TEST_F(VazeAppActivationDelegateX11Test, ReopenWithOnlyAPanelPostsOneNotification) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    ReopenCounter counter;
    auto panel = shownWindow(Qt::Tool, "panel");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    VazeAppActivationDelegate delegate;
    delegate.reopen();
    EXPECT_EQ(counter.count, 1);
}
