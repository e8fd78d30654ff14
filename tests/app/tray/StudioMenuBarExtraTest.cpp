#include "tray/StudioMenuBarExtra.h"

#include "../StudioViewTestSupport.h"
#include "../TrayHostTestSupport.h"
#include "WidgetTestSupport.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/PopoverPlacement.h"
#include "tray/PopoverRows.h"
#include "tray/StudioTrayPopup.h"

#include "chrome/VazeWindowActivation.h"

#include <QAccessible>
#include <QAction>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VedeRirurCore;
using VevoZov::VazeLanguage;

namespace {

// The last log entry of the view model's logger, as "level category message".
std::string lastLogLine(ToolsStudioViewModel& viewModel) {
    const auto entries = viewModel.logger().recentEntries(1, VevoZov::VazeLogLevel::debug);
    if (entries.empty())
        return {};
    const auto& entry = entries.front();
    return (VevoZov::rawValue(entry.level) + u' ' + entry.category + u' ' + entry.message).toStdString();
}

class StudioMenuBarExtraTest : public VedeRirurTest::StudioViewTest {
protected:
    std::function<void()> opener() {
        return [this] { events.push_back("open studio"); };
    }
    std::function<void()> quitter() {
        return [this] { events.push_back("quit"); };
    }
    std::vector<std::string> events;
};

// ---- Offscreen: no tray there, so the extra runs without an icon ----

TEST_F(StudioMenuBarExtraTest, WithoutATrayHostThereIsNoIconAndOneWarnLine) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    EXPECT_FALSE(extra.hasTrayIcon());
    EXPECT_EQ(extra.trayIcon(), nullptr);
    EXPECT_EQ(lastLogLine(*viewModel), "warn lifecycle No system tray host: running without a tray icon");
}

// A reader finds the popup as a window of its own, named as its header is.
TEST_F(StudioMenuBarExtraTest, ThePopupIsAWindowNamedByItsTitle) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    extra.showPopup();
    ASSERT_TRUE(extra.popup()->isVisible());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(extra.popup());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("VedeRirur"));
    extra.hidePopup();
}

TEST_F(StudioMenuBarExtraTest, TogglingShowsAndHidesThePopupAndEachShowingBindsTheOpener) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    extra.togglePopup();
    ASSERT_TRUE(extra.popup()->isVisible());
    EXPECT_EQ(extra.popup()->windowFlags() & Qt::WindowType_Mask, Qt::Popup);
    EXPECT_TRUE(extra.popup()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(extra.popup()->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(extra.popover()->width(), 296);
    EXPECT_EQ(extra.popup()->size(), extra.popover()->size() + QSize(2, 2));
    // The opener is bound: the reopen request reaches it.
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.empty(); })) << "the opener called";
    EXPECT_EQ(events, std::vector<std::string>{"open studio"});
    extra.togglePopup();
    EXPECT_FALSE(extra.popup()->isVisible());
}

TEST_F(StudioMenuBarExtraTest, ThePopupHidesBeforeOpeningTheStudioPickingOrQuitting) {
    StudioMenuBarExtra extra(
        *viewModel, [&] { events.push_back(extra.popup()->isVisible() ? "open, shown" : "open, hidden"); },
        [&] { events.push_back(extra.popup()->isVisible() ? "quit, shown" : "quit, hidden"); });
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { VedeRirurTest::click(extra.popover()->openStudioButton()); },
             [&] { VedeRirurTest::click(extra.popover()->quitButton()); },
             [&] { VedeRirurTest::click(extra.popover()->colorRow()); }}) {
        extra.showPopup();
        ASSERT_TRUE(extra.popup()->isVisible());
        run();
        EXPECT_FALSE(extra.popup()->isVisible());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"open, hidden", "quit, hidden"}));
    EXPECT_EQ(desktop.sampler->pending.size(), 1u);
    // A swatch copy keeps it open.
    viewModel->recordSwatch(ColorValue(1, 0, 0, 1));
    extra.showPopup();
    VedeRirurTest::click(extra.popover()->chips().front());
    EXPECT_TRUE(extra.popup()->isVisible());
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("#FF0000"));
}

TEST_F(StudioMenuBarExtraTest, TheContextMenuRunsThePopoverActionsInTheCurrentLanguage) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    const auto labels = [&extra] {
        std::vector<QString> texts;
        for (const QAction* action : extra.contextMenu()->actions())
            if (!action->isSeparator())
                texts.push_back(action->text());
        return texts;
    };
    EXPECT_EQ(labels(), (std::vector<QString>{QStringLiteral("Paste && Detect"),
                                              QStringLiteral("Pick Screen Pixel Color"),
                                              QStringLiteral("Open Studio"), QStringLiteral("Quit")}));
    viewModel->setLanguage(VazeLanguage::tr);
    EXPECT_EQ(labels(), (std::vector<QString>{QStringLiteral("Yapıştır ve Algıla"),
                                              QStringLiteral("Ekran Piksel Renk Damlatıcı"),
                                              QStringLiteral("Stüdyoyu Aç"), QStringLiteral("Çıkış")}));
    desktop.clipboard->text.reset();
    for (QAction* action : extra.contextMenu()->actions())
        action->trigger();
    EXPECT_EQ(events, (std::vector<std::string>{"open studio", "open studio", "quit"}));
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Pano boş"));
    EXPECT_EQ(desktop.sampler->pending.size(), 1u);
}

// ---- On X11, one tray host per process (run by the app_tests_tray_* entries) ----

class StudioMenuBarExtraTrayTest : public StudioMenuBarExtraTest {
protected:
    void SetUp() override {
        VEDERIRUR_SKIP_UNLESS_TRAY_HOST_RUN();
        StudioMenuBarExtraTest::SetUp();
    }

    void TearDown() override {
        for (QProcess* process : {&host_, &trayer_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
        if (viewModel)
            StudioMenuBarExtraTest::TearDown();
    }

    static std::vector<PopoverScreen> screens() {
        std::vector<PopoverScreen> list;
        for (const QScreen* screen : QGuiApplication::screens())
            list.push_back({screen->geometry(), screen->availableGeometry()});
        return list;
    }

    static bool xdotool(const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

    // A click at `point` that is never half of a double click: a press within the double-click time of the
    // last one is one, on the icon or on the popup alike (and the icon does not toggle on a double click).
    // Whether the last press was already the second of a pair depends on how fast the run went. The server
    // takes the motion before the click; --sync would wait for a motion that never comes when the pointer is
    // already there.
    bool clickAt(QPoint point) {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (sinceClick_.isValid() && sinceClick_.elapsed() <= interval)
            QTest::qWait(interval + 1 - static_cast<int>(sinceClick_.elapsed()));
        const bool clicked =
            xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        sinceClick_.start();
        return clicked;
    }

    // Runs posted events and X replies until nothing more is queued: a reopening that was coming has come.
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        xdotool({QStringLiteral("getmouselocation")});
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    static bool popupBecomes(StudioMenuBarExtra& extra, bool shown) {
        return QTest::qWaitFor([&] { return extra.popup()->isVisible() == shown; }, 10000);
    }

    // The fake host names each item registered with it.
    bool hostTellsOfAnItem() {
        return QTest::qWaitFor(
            [&] {
                return (hostOutput_ += QString::fromUtf8(host_.readAll())).contains(QStringLiteral("item "));
            },
            10000);
    }

    QProcess host_;
    QProcess trayer_;
    QString hostOutput_;
    QElapsedTimer sinceClick_;
};

TEST_F(StudioMenuBarExtraTrayTest, StatusNotifierHost) {
    host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host_.start(QStringLiteral(VEDERIRUR_FAKE_STATUS_NOTIFIER_WATCHER), {});
    ASSERT_TRUE(host_.waitForReadyRead(10000));
    ASSERT_EQ(host_.readLine().trimmed(), QByteArray("ready"));

    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    ASSERT_TRUE(extra.hasTrayIcon());
    ASSERT_TRUE(hostTellsOfAnItem()) << hostOutput_.toStdString();
    // A StatusNotifierItem host tells nothing of where the icon is: the pointer is the anchor.
    EXPECT_TRUE(extra.trayIcon()->geometry().isEmpty());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint pointer = available.topLeft() + QPoint(available.width() / 3, 40);
    QCursor::setPos(pointer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == pointer; })) << "the pointer moved";
    ASSERT_EQ(QCursor::pos(), pointer);

    const auto activate = [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/Control"),
            QStringLiteral("com.zivureror.test.FakeStatusNotifierWatcher"), QStringLiteral("ActivateItems"));
        call << pointer.x() << pointer.y();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toInt() == 1;
    };
    ASSERT_TRUE(activate());
    ASSERT_TRUE(popupBecomes(extra, true)) << "the popup opened";
    const QRect placed = extra.popup()->geometry();
    EXPECT_EQ(placed.topLeft(), popoverPlacement(QRect(), pointer, placed.size(), screens()));
    EXPECT_EQ(placed.top(), pointer.y() + 1 + popoverAnchorGap) << "just below the pointer";
    EXPECT_LE(std::abs(placed.center().x() - pointer.x()), 1) << "centred on it";

    // A second click on the icon closes it.
    ASSERT_TRUE(activate());
    ASSERT_TRUE(popupBecomes(extra, false)) << "the popup closed";
    settle();
    EXPECT_FALSE(extra.popup()->isVisible());
}

TEST_F(StudioMenuBarExtraTrayTest, XEmbedTray) {
    // A panel along the top edge, reserving its strip, with the tray at its right end.
    trayer_.start(QStringLiteral("trayer"),
                  {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                   QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                   QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                   QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true"),
                   QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--tint"),
                   QStringLiteral("0x202020")});
    ASSERT_TRUE(trayer_.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) << "a tray";

    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    ASSERT_TRUE(extra.hasTrayIcon());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Docked: a small icon in the panel's strip along the top edge.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect docked = extra.trayIcon()->geometry();
            return !docked.isEmpty() && docked.top() < 24 && docked.top() >= 0 &&
                   docked.right() > screen.width() / 2;
        },
        10000))
        << "docked at " << extra.trayIcon()->geometry().x() << "," << extra.trayIcon()->geometry().y();
    const QRect icon = extra.trayIcon()->geometry();
    QSignalSpy activations(extra.trayIcon(), &QSystemTrayIcon::activated);

    const auto clickOnIcon = [&] { return clickAt(icon.center()); };
    ASSERT_TRUE(clickOnIcon());
    ASSERT_TRUE(popupBecomes(extra, true)) << "the popup opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(extra.popup()));
    const QRect placed = extra.popup()->geometry();
    EXPECT_EQ(placed.topLeft(), popoverPlacement(icon, QPoint(), placed.size(), screens()));
    EXPECT_EQ(placed.top(), icon.bottom() + 1 + popoverAnchorGap) << "just below the icon";
    EXPECT_LE(placed.right(), screen.right()) << "kept on the screen";
    EXPECT_GE(placed.right(), icon.left()) << "beside the icon";
    EXPECT_EQ(activations.count(), 1);

    // A click on the icon while it is open only closes it: the click is not handed on to the icon.
    ASSERT_TRUE(clickOnIcon());
    ASSERT_TRUE(popupBecomes(extra, false)) << "the popup closed";
    settle();
    EXPECT_FALSE(extra.popup()->isVisible());
    EXPECT_EQ(activations.count(), 1);

    // Escape closes it.
    ASSERT_TRUE(clickOnIcon());
    ASSERT_TRUE(popupBecomes(extra, true)) << "the popup opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(extra.popup()));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(popupBecomes(extra, false)) << "the popup closed";

    // So does a click elsewhere.
    ASSERT_TRUE(clickOnIcon());
    ASSERT_TRUE(popupBecomes(extra, true)) << "the popup opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(extra.popup()));
    ASSERT_TRUE(clickAt(QPoint(40, screen.bottom() - 40)));
    ASSERT_TRUE(popupBecomes(extra, false)) << "the popup closed";
    settle();
    EXPECT_FALSE(extra.popup()->isVisible());
}

// A panel started after the studio (one launched at login before it) gets the icon, which then opens the
// popup as a tray there from the start does.
TEST_F(StudioMenuBarExtraTrayTest, LateXEmbedTray) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    ASSERT_FALSE(extra.hasTrayIcon());
    trayer_.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                             QStringLiteral("--SetDockType"), QStringLiteral("true")});
    ASSERT_TRUE(trayer_.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return extra.hasTrayIcon(); }, 10000)) << "the icon once a host came";
    EXPECT_EQ(lastLogLine(*viewModel), "info lifecycle A system tray host appeared: tray icon shown");
    EXPECT_TRUE(extra.isTrayIconShown());
    // Docked in the panel's strip along the top edge.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !extra.trayIcon()->geometry().isEmpty() && extra.trayIcon()->geometry().top() < 40; },
        10000))
        << "docked at " << extra.trayIcon()->geometry().x() << "," << extra.trayIcon()->geometry().y();
    const QRect icon = extra.trayIcon()->geometry();
    ASSERT_TRUE(clickAt(icon.center()));
    ASSERT_TRUE(popupBecomes(extra, true)) << "the popup opened";
    extra.hidePopup();
}

TEST_F(StudioMenuBarExtraTrayTest, LateStatusNotifierHost) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    ASSERT_FALSE(extra.hasTrayIcon());
    host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host_.start(QStringLiteral(VEDERIRUR_FAKE_STATUS_NOTIFIER_WATCHER), {});
    ASSERT_TRUE(host_.waitForReadyRead(10000));
    ASSERT_EQ(host_.readLine().trimmed(), QByteArray("ready"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return extra.hasTrayIcon(); }, 10000)) << "the icon once a host came";
    EXPECT_TRUE(extra.isTrayIconShown());
    // Registered with the host as a StatusNotifierItem, not docked in an XEmbed tray.
    EXPECT_TRUE(hostTellsOfAnItem()) << hostOutput_.toStdString();
}

TEST_F(StudioMenuBarExtraTrayTest, NoTrayHost) {
    StudioMenuBarExtra extra(*viewModel, opener(), quitter());
    EXPECT_FALSE(extra.hasTrayIcon());
    EXPECT_EQ(lastLogLine(*viewModel), "warn lifecycle No system tray host: running without a tray icon");
}

} // namespace
