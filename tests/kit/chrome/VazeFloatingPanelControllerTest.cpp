/*
 * Tests the floating panel controller. It makes its panel on the first show, fills it from a
 * content builder, places it on screen, and reports each hide through a dismissal callback.
 * ControllerScene counts builds and dismissals and replaces the screen lookup with a rectangle the
 * test holds, so placement can be checked against fixed numbers. The free functions for the
 * centred origin and for the active screen's geometry are tested directly. The X11 tests check the
 * window-manager state and dismissal by a real click.
 */
#include "chrome/VazeFloatingPanelController.h"

#include "chrome/VazeDraggableFloatingPanel.h"
#include "chrome/VazeFloatingWindow.h"

#include "ChromeTestSupport.h"
#include "FloatingPanelTestSupport.h"
#include "WidgetTestSupport.h"
#include "design/VazeGlassCard.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace VevoZov;

namespace {

// The size every test expects the controller's panel to take.
constexpr QSize kPanelSize(400, 300);
// A fixed available area, so centred origins are exact: a 400 × 300 panel gets (520, 248).
const QRect kScreen(0, 0, 1440, 875);

// A controller whose content is a label numbered by show, and that counts its dismissals.
struct ControllerScene {
    // The dismissal callback captures this scene, so the scene must outlive the controller; the
    // unique_ptr lets a test destroy the controller first.
    explicit ControllerScene(bool dismissOnResignKey = false)
        : controller(std::make_unique<VazeFloatingPanelController>(kPanelSize, dismissOnResignKey,
                                                                   [this] { ++dismissals; })) {
        // The controller takes its screen from this provider, so setting screen to nullopt stands
        // for having no screen at all.
        controller->setScreenGeometryProvider([this] { return screen; });
    }

    // Each call of the returned builder makes a new label numbered by the build count, so "content
    // 2" marks the second build; lastContent is a QPointer and goes null once that label is
    // deleted.
    VazeFloatingPanelController::ContentBuilder builder() {
        return [this] {
            ++builds;
            auto* label = new QLabel(QStringLiteral("content %1").arg(builds));
            label->setObjectName(QStringLiteral("content"));
            lastContent = label;
            return label;
        };
    }

    void show(bool centred = true, std::optional<QRect> anchor = std::nullopt) {
        controller->show(centred, anchor, builder());
    }

    std::unique_ptr<VazeFloatingPanelController> controller;
    std::optional<QRect> screen = kScreen;
    int dismissals = 0;
    int builds = 0;
    QPointer<QWidget> lastContent;
};

// The expected origins fit two rules. x is left + (width − w) / 2, rounded. y is the lesser of two
// tops: one 40 px above the centred top, and one that leaves 24 px below the panel. For 400 × 1000
// on 875 px, the first gives −62.5 − 40 = −102.5 and the second gives 875 − 24 − 1000 = −149, so
// −149 wins. At height 907 both give −56.
TEST(VazeFloatingPanelController, CentredOriginOnTheAvailableGeometry) {
    struct Case {
        const char* name;
        QRect available;
        QSize size;
        QPoint expected;
    };
    // Offset screen, traced: x = 1440 + (1920 − 300) / 2 = 2250 and y = 32 + (1048 − 200) / 2 − 40
    // = 416. Odd width: (1001 − 200) / 2 = 400.5 rounds to 401.
    const Case cases[] = {
        {"40 above the centre (247.5 rounds to 248)", kScreen, {400, 300}, {520, 248}},
        {"too tall: the bottom edge keeps 24 clear", kScreen, {400, 1000}, {520, -149}},
        {"where the two rules meet", kScreen, {400, 907}, {520, -56}},
        {"offset screen below a top panel", {1440, 32, 1920, 1048}, {300, 200}, {2250, 416}},
        {"odd width", {0, 0, 1001, 600}, {200, 100}, {401, 210}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vazeCenteredPanelOrigin(c.available, c.size), c.expected) << c.name;
}

// Compares with the screen under the real cursor, falling back to the primary screen when none
// lies under it.
TEST(VazeFloatingPanelController, TheActiveScreenIsTheOneUnderThePointer) {
    const std::optional<QRect> geometry = vazeActiveScreenAvailableGeometry();
    ASSERT_TRUE(geometry);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(*geometry, screen->availableGeometry());
}

// One panel object serves every show. The anchor's top-left places it if given; otherwise it is
// centred when asked and a screen is known; otherwise it stays where it was.
TEST(VazeFloatingPanelController, ShowMakesOnePanelAndPlacesIt) {
    ControllerScene s;
    EXPECT_FALSE(s.controller->isVisible());
    EXPECT_EQ(s.controller->panel(), nullptr) << "no panel before the first show";

    s.show();
    VazeFloatingWindow* panel = s.controller->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(s.controller->isVisible());
    EXPECT_EQ(panel->size(), kPanelSize);
    EXPECT_EQ(panel->pos(), QPoint(520, 248));
    EXPECT_TRUE(panel->windowFlags() & Qt::Tool);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_TRUE(s.lastContent);
    // The built content is placed inside the panel window.
    EXPECT_EQ(s.lastContent->window(), panel);

    // The anchor wins over centring; its top-left is the origin.
    s.show(true, QRect(100, 200, 50, 20));
    EXPECT_EQ(s.controller->panel(), panel) << "the panel is kept";
    EXPECT_EQ(panel->pos(), QPoint(100, 200));

    // Neither centred nor anchored: where it was.
    s.controller->hide();
    s.show(false);
    EXPECT_EQ(panel->pos(), QPoint(100, 200));

    // No screen at all: not moved, shown all the same.
    s.controller->hide();
    s.screen = std::nullopt;
    s.show(true);
    EXPECT_EQ(panel->pos(), QPoint(100, 200));
    EXPECT_TRUE(s.controller->isVisible());
}

// A shown panel with glass content costs nothing while nothing on it changes.
TEST(VazeFloatingPanelController, AnOpenPanelPaintsNothingWhileIdle) {
    ControllerScene s;
    s.controller->show(true, std::nullopt, [] {
        auto* card = new VazeGlassCard(12, 14);
        auto* label = new QLabel(QStringLiteral("A note that wraps over more than one line of the panel"));
        label->setWordWrap(true);
        card->contentLayout()->addWidget(label);
        card->contentLayout()->addWidget(new QPushButton(QStringLiteral("Done")));
        return card;
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.controller->panel()));
    // paintsWhileIdle lists what painted while idle; joining that list and expecting an empty
    // string puts any names into the failure message.
    EXPECT_EQ(VedeRirurTest::paintsWhileIdle().join(QStringLiteral(", ")).toStdString(), "");
}

// The anchor is a zero-size rect at the dragged panel's position, so only its top-left matters;
// equal frame geometries show the controller puts a same-sized panel exactly where the drag left
// it.
TEST(VazeFloatingPanelController, ADragEndOriginPassedBackAsTheAnchorShowsThePanelInPlace) {
    ControllerScene s;
    VazeDraggableFloatingPanel dragged;
    dragged.resize(kPanelSize);
    dragged.move(300, 180);
    dragged.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dragged));
    s.show(true, QRect(dragged.pos(), QSize()));
    EXPECT_EQ(s.controller->panel()->frameGeometry(), dragged.frameGeometry());
}

// The first toggle shows the panel. The second hides it and reports one dismissal without
// building, and the third builds new content. The replaced label goes away, and only one label
// stays in the panel.
TEST(VazeFloatingPanelController, ToggleHidesOnceThenShowsFreshContent) {
    ControllerScene s;
    s.controller->toggle(true, std::nullopt, s.builder());
    ASSERT_TRUE(s.controller->isVisible());
    QPointer<QWidget> first = s.lastContent;
    EXPECT_EQ(s.dismissals, 0);

    s.controller->toggle(true, std::nullopt, s.builder());
    EXPECT_FALSE(s.controller->isVisible());
    EXPECT_EQ(s.dismissals, 1);
    EXPECT_EQ(s.builds, 1);

    s.controller->toggle(true, std::nullopt, s.builder());
    EXPECT_TRUE(s.controller->isVisible());
    EXPECT_EQ(s.builds, 2);
    EXPECT_EQ(s.dismissals, 1);
    ASSERT_TRUE(s.lastContent);
    EXPECT_NE(s.lastContent.data(), first.data());
    EXPECT_EQ(qobject_cast<QLabel*>(s.lastContent.data())->text(), QStringLiteral("content 2"));
    // Waited for rather than checked at once, so a deletion that happens later in the event loop
    // also passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); })) << "the old content is deleted";
    EXPECT_EQ(s.controller->panel()->findChildren<QLabel*>().size(), 1);
}

// The builder captures itself by reference so that a click can show the panel again with it; the
// handler runs inside the very button that this show replaces.
TEST(VazeFloatingPanelController, AContentButtonMayToggleAndReshowThePanel) {
    ControllerScene s;
    int presses = 0;
    std::function<QWidget*()> builder = [&]() -> QWidget* {
        auto* button = new QPushButton(QStringLiteral("again"));
        button->setObjectName(QStringLiteral("again"));
        QObject::connect(button, &QPushButton::clicked, button, [&] {
            ++presses;
            // Replaces the content that holds this very button.
            s.controller->show(false, std::nullopt, builder);
        });
        return button;
    };
    s.controller->show(true, std::nullopt, builder);
    for (int i = 0; i < 3; ++i) {
        auto* button = s.controller->panel()->findChild<QPushButton*>(QStringLiteral("again"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Deferred deletions are flushed each round, so the replaced button is gone and findChild
        // can find only the current one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(s.controller->panel()->findChildren<QPushButton*>().size(), 1);
    EXPECT_TRUE(s.controller->isVisible());
}

// Escape on the panel's window hides it and reports one dismissal.
TEST(VazeFloatingPanelController, EscapeHidesAndTellsOnce) {
    ControllerScene s;
    s.show();
    QWindow* window = s.controller->panel()->windowHandle();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(s.controller->isVisible());
    EXPECT_EQ(s.dismissals, 1);
    // A hide with the panel already hidden still tells.
    s.controller->hide();
    EXPECT_EQ(s.dismissals, 2);
}

// Even when no panel has ever been made, hide reports a dismissal and does not create one.
TEST(VazeFloatingPanelController, HideWithoutAPanelStillTells) {
    ControllerScene s;
    s.controller->hide();
    EXPECT_EQ(s.dismissals, 1);
    EXPECT_EQ(s.controller->panel(), nullptr);
}

// With dismissOnResignKey set, another window's activation hides the panel and reports once;
// without it, the panel stays and nothing is reported. A manual hide of the active panel then adds
// exactly one dismissal, so the loss of activation that follows it is not counted again.
TEST(VazeFloatingPanelController, DeactivationHidesOnlyWhenAsked) {
    for (const bool dismiss : {true, false}) {
        SCOPED_TRACE(dismiss ? "dismissOnResignKey" : "stays");
        ControllerScene s(dismiss);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.controller->panel()));
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QCoreApplication::processEvents();
        EXPECT_EQ(s.controller->isVisible(), !dismiss);
        EXPECT_EQ(s.dismissals, dismiss ? 1 : 0);
        // Hiding the active panel by hand tells once, though the panel also loses the activation.
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.controller->panel()));
        s.controller->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller->panel()->isActiveWindow(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(s.dismissals, dismiss ? 2 : 1);
    }
}

// Deleting the controller with its panel open destroys the panel and its content, and events
// processed afterwards must not reach the dismissal callback.
TEST(VazeFloatingPanelController, AControllerDeletedWithItsPanelOpenLeavesNothingToFire) {
    ControllerScene s(true);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.controller->panel()));
    QPointer<QWidget> panel = s.controller->panel();
    QPointer<QWidget> content = s.lastContent;
    s.controller.reset();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(content.isNull());
    QCoreApplication::processEvents();
    EXPECT_EQ(s.dismissals, 0);
}

} // namespace

namespace {

// Openbox keeps a window on every desktop through _NET_WM_DESKTOP alone: it drops the sticky state, which
// it does not support, from the state it writes back (the request itself is checked in the hints' test).
TEST(VazeFloatingPanelControllerX11Test, ThePanelStaysAboveOnEveryDesktopAtEachShow) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    QWidget other;
    other.setGeometry(40, 40, 300, 180);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ControllerScene s;
    // Two rounds check that the window-manager state is set again when the panel is shown after a
    // hide, and not only on the first show.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first show" : "shown again after a hide");
        s.show();
        QWidget* panel = s.controller->panel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QString state;
        // Polled until both the desktop value and the above state appear, because the window
        // manager writes them back only after the show.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            state = VevoZovTest::x11WindowProperties(panel, {"_NET_WM_STATE", "_NET_WM_DESKTOP"});
            return state.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")) &&
                   state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        })) << state.toStdString();
        for (const char* atom : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
            EXPECT_TRUE(state.contains(QLatin1String(atom)))
                << atom << " missing from " << state.toStdString();

        // On another desktop the panel is still there; an ordinary window is not.
        ASSERT_TRUE(VevoZovTest::xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !VevoZovTest::x11Viewable(&other); }));
        EXPECT_TRUE(VevoZovTest::x11Viewable(panel));
        // Desktop 0 is restored before the hide, so the next round and later tests start there.
        ASSERT_TRUE(VevoZovTest::xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return VevoZovTest::x11Viewable(&other); }));

        s.controller->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }));
    }
}

// Real clicks through xdotool land on another window. When dismissal is asked for, the test first
// waits for the hide; in both cases processEvents runs before the count, so a late dismissal would
// still be counted.
TEST(VazeFloatingPanelControllerX11Test, ClickingAnotherWindowDismissesOnlyWhenAsked) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    for (const bool dismiss : {true, false}) {
        SCOPED_TRACE(dismiss ? "dismissOnResignKey" : "stays");
        QWidget other;
        other.setGeometry(40, 40, 300, 180);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        ControllerScene s(dismiss);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.controller->panel()));
        ASSERT_TRUE(VevoZovTest::xdotoolClick(other.mapToGlobal(other.rect().center())));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        if (dismiss) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !s.controller->isVisible(); }));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(s.controller->isVisible(), !dismiss);
        EXPECT_EQ(s.dismissals, dismiss ? 1 : 0);
    }
}

} // namespace
