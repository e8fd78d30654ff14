/*
 * Tests the draggable floating panel by scripting the pointer. PanelScene fills a panel with one
 * control of each kind and replaces the panel's screen-pointer source with a point the test holds,
 * so drag distances are exact. It also logs each drag callback in the order it fires. Presses,
 * moves and releases are sent to the panel's window, as real input would arrive, and each move
 * sets the scripted pointer before the event goes out. The checks cover the 4-pixel drag
 * threshold, controls that keep their own drags, the ways a drag is cancelled, the closed-hand
 * override cursor, and real X11 input through xdotool.
 */
#include "chrome/VazeDraggableFloatingPanel.h"

#include "chrome/VazeCustomDragTrackingView.h"
#include "chrome/VazeTearOffDragRegion.h"

#include "ChromeTestSupport.h"
#include "FloatingPanelTestSupport.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace VevoZov;
using VevoZovTest::MouseEventCounter;
using VevoZovTest::noOverrideCursor;

namespace {

// A widget that tracks its own drags, as a canvas would.
class Canvas : public QWidget, public VazeCustomDragTrackingView {
public:
    // The minimum height gives the canvas room of its own in the layout, and the label child lets
    // a press land on a widget inside a drag-tracking view rather than on the view itself.
    Canvas() {
        setMinimumHeight(30);
        new QLabel(QStringLiteral("inside"), this);
    }
};

// A draggable panel at (200, 150) with one of each kind of control, the pointer scripted by the test, and
// every callback written to a log.
struct PanelScene {
    // A unique_ptr holds the panel so a test can destroy it mid-drag with reset(); the layout
    // reparents every control into the panel, so they go with it.
    PanelScene() : panel(new VazeDraggableFloatingPanel) {
        panel->resize(360, 420);
        auto* layout = new QVBoxLayout(panel.get());
        button = new QPushButton(QStringLiteral("Run"));
        button->setMinimumHeight(60);
        lineEdit = new QLineEdit(QStringLiteral("text"));
        slider = new QSlider(Qt::Horizontal);
        scrollBar = new QScrollBar(Qt::Horizontal);
        plainText = new QPlainTextEdit(QStringLiteral("notes"));
        plainText->setFixedHeight(60);
        // Both callbacks do nothing, because the region is here only as a control the panel must
        // leave alone.
        tearOff = new VazeTearOffDragRegion([](bool) {}, [](const QPointF&) {});
        tearOff->setMinimumHeight(40);
        canvas = new Canvas;
        for (QWidget* w :
             std::initializer_list<QWidget*>{button, lineEdit, slider, scrollBar, plainText, tearOff, canvas})
            layout->addWidget(w);
        panel->move(200, 150);
        // The panel asks this provider where the pointer is on screen, so drags follow the
        // scripted point and not the real cursor; pointer must therefore be updated before each
        // event is sent.
        panel->screenMouseLocationProvider = [this] { return pointer; };
        // Began and moved both record a frame, so frames[0] and frames[1] line up with the first
        // two drag entries in the log.
        panel->onDragBegan = [this](const QRect& frame) {
            log.push_back("began");
            frames.push_back(frame);
        };
        panel->onDragMoved = [this](const QRect& frame) {
            log.push_back("moved");
            frames.push_back(frame);
        };
        panel->onDragEnded = [this](const QPoint& origin) {
            log.push_back("ended");
            endOrigin = origin;
        };
        panel->onDragCancelled = [this] { log.push_back("cancelled"); };
        panel->onEscapePressed = [this] { log.push_back("escape"); };
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    QWindow* window() const { return panel->windowHandle(); }

    // A press in the middle of the widget, with the pointer there.
    void pressOn(QWidget* widget) {
        // local is the press point in panel coordinates and start is its screen form; every later
        // move is measured from start, so a delta is always the pointer's total travel since the
        // press.
        local = widget->mapTo(panel.get(), widget->rect().center());
        start = QPointF(panel->mapToGlobal(local));
        pointer = start;
        QTest::mousePress(window(), Qt::LeftButton, {}, local);
    }
    // The pointer at the press point plus delta; the window sees a move there.
    void moveBy(QPointF delta) {
        pointer = start + delta;
        // The window point is mapped from the screen after the panel may have moved. On the second
        // move of a 4 px drag the panel already sits 4 px right, so a pointer at start + (14, 20)
        // maps to the press point + (10, 20).
        QTest::mouseMove(window(), QPoint(panel->mapFromGlobal(pointer.toPoint())));
    }
    void release() {
        QTest::mouseRelease(window(), Qt::LeftButton, {}, panel->mapFromGlobal(pointer.toPoint()));
    }

    std::unique_ptr<VazeDraggableFloatingPanel> panel;
    QPushButton* button;
    QLineEdit* lineEdit;
    QSlider* slider;
    QScrollBar* scrollBar;
    QPlainTextEdit* plainText;
    VazeTearOffDragRegion* tearOff;
    Canvas* canvas;
    // The screen point the provider reports, set by pressOn and moveBy or directly by a test.
    QPointF pointer;
    QPointF start;
    QPoint local;
    std::vector<std::string> log;
    std::vector<QRect> frames;
    QPoint endOrigin;
};

using Log = std::vector<std::string>;

// The cases put the threshold at a straight-line distance of 4 px. Moves of 3.9 px and of 2.8 by
// 2.8 (about 3.96 px) stay clicks, while 4 px along one axis and 3 by 3 (about 4.24 px) start a
// drag.
TEST(VazeDraggableFloatingPanel, FourPixelsStartTheDragAndTheReleaseDoesNotClick) {
    struct Case {
        const char* name;
        QPointF delta;
        bool drags;
    };
    const Case cases[] = {
        {"3.9 px right", {3.9, 0}, false},     {"2.8 px diagonally (3.96 px)", {2.8, 2.8}, false},
        {"4 px right", {4, 0}, true},          {"4 px up", {0, -4}, true},
        {"3 by 3 px (4.24 px)", {3, 3}, true}, {"far", {130, 75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelScene s;
        QSignalSpy clicks(s.button, &QPushButton::clicked);
        MouseEventCounter content(s.button);
        const QPoint origin = s.panel->pos();
        s.pressOn(s.button);
        EXPECT_EQ(content.presses, 1) << "the press reaches the content";
        s.moveBy(c.delta);
        // Below the threshold the panel stays put, logs nothing and sets no override cursor, and
        // the move and the release both reach the button, so it clicks once.
        if (!c.drags) {
            EXPECT_EQ(s.panel->pos(), origin);
            EXPECT_EQ(content.moves, 1) << "the movement reaches the content";
            EXPECT_TRUE(s.log.empty());
            EXPECT_FALSE(QGuiApplication::overrideCursor());
            s.release();
            EXPECT_EQ(clicks.count(), 1) << "without a drag the button clicks";
            EXPECT_TRUE(s.log.empty());
            EXPECT_TRUE(noOverrideCursor());
            continue;
        }
        // The panel moves by the pointer's delta rounded to whole pixels. The move that crosses
        // the threshold is itself reported as one began and one moved, both carrying the new
        // frame.
        const QPoint moved = origin + c.delta.toPoint();
        EXPECT_EQ(s.panel->pos(), moved);
        EXPECT_EQ(content.moves, 0) << "a drag's movement is the panel's";
        EXPECT_EQ(s.log, (Log{"began", "moved"}));
        ASSERT_EQ(s.frames.size(), 2u);
        EXPECT_EQ(s.frames[0], QRect(moved, s.panel->size()));
        EXPECT_EQ(s.frames[1], QRect(moved, s.panel->size()));
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        EXPECT_TRUE(s.panel->isDragging());

        // Further motion follows the distance from the press point, so the panel lands at origin +
        // delta + (10, 20) and not at an offset added to the first move.
        s.moveBy(c.delta + QPointF(10, 20));
        EXPECT_EQ(s.panel->pos(), origin + (c.delta + QPointF(10, 20)).toPoint());
        EXPECT_EQ(s.log, (Log{"began", "moved", "moved"}));

        // The drop reports the panel's final position as its origin. The button still receives its
        // release, so it is not left held down, yet no click follows.
        s.release();
        EXPECT_EQ(s.log, (Log{"began", "moved", "moved", "ended"}));
        EXPECT_EQ(s.endOrigin, s.panel->pos());
        EXPECT_EQ(clicks.count(), 0) << "the release came far outside the button";
        EXPECT_EQ(content.releases, 1);
        EXPECT_FALSE(s.button->isDown());
        EXPECT_FALSE(s.panel->isDragging());
        EXPECT_TRUE(noOverrideCursor());

        // The next press starts afresh and, without a drag, clicks.
        s.pressOn(s.button);
        s.release();
        EXPECT_EQ(clicks.count(), 1);
        // Four entries mean the second press and release added no callbacks.
        EXPECT_EQ(s.log.size(), 4u);
    }
}

// A press on a line edit, slider, scroll bar, text viewport, tear-off region or drag-tracking
// canvas is left to that control: even 90 px of travel neither moves the panel nor starts a drag
// or an override cursor.
TEST(VazeDraggableFloatingPanel, APressOnAControlThatTracksDragsNeverMovesThePanel) {
    struct Case {
        const char* name;
        QWidget* (*target)(PanelScene&);
    };
    const Case cases[] = {
        {"line edit", [](PanelScene& s) -> QWidget* { return s.lineEdit; }},
        {"slider", [](PanelScene& s) -> QWidget* { return s.slider; }},
        {"scroll bar", [](PanelScene& s) -> QWidget* { return s.scrollBar; }},
        {"plain text editor (its viewport)",
         [](PanelScene& s) -> QWidget* { return s.plainText->viewport(); }},
        {"tear-off region", [](PanelScene& s) -> QWidget* { return s.tearOff; }},
        {"a label inside a drag-tracking view", [](PanelScene& s) -> QWidget* { return s.canvas; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelScene s;
        // The target is looked up through a function pointer on the fresh scene, since its widgets
        // exist only once the scene is built.
        QWidget* target = c.target(s);
        const QPoint origin = s.panel->pos();
        s.pressOn(target);
        for (const QPointF delta : {QPointF(6, 0), QPointF(40, 10), QPointF(90, 30)})
            s.moveBy(delta);
        EXPECT_EQ(s.panel->pos(), origin);
        EXPECT_FALSE(s.panel->isDragging());
        s.release();
        EXPECT_TRUE(s.log.empty());
        EXPECT_TRUE(noOverrideCursor());
    }
}

// The press lands 4 px into the slider's left end, near value 0 of 0..100, so following the
// pointer 200 px right takes the value past 50; the panel must pass every press, move and release
// through to the slider, none dropped or doubled.
TEST(VazeDraggableFloatingPanel, TheControlGetsEveryEventOfItsOwnDrag) {
    PanelScene s;
    s.slider->setRange(0, 100);
    s.slider->setValue(0);
    MouseEventCounter events(s.slider);
    s.local = s.slider->mapTo(s.panel.get(), QPoint(4, s.slider->height() / 2));
    s.start = QPointF(s.panel->mapToGlobal(s.local));
    s.pointer = s.start;
    QTest::mousePress(s.window(), Qt::LeftButton, {}, s.local);
    s.moveBy({60, 0});
    s.moveBy({200, 0});
    s.release();
    EXPECT_EQ(events.presses, 1);
    EXPECT_EQ(events.moves, 2);
    EXPECT_EQ(events.releases, 1);
    EXPECT_GT(s.slider->value(), 50) << "the slider followed the pointer";
}

// Each interruption comes after a drag has begun, with the panel active first so that Escape and
// deactivation can act on it. The expected logs show that Escape reports cancelled before escape.
TEST(VazeDraggableFloatingPanel, EscapeDeactivationAndHidingCancelADrag) {
    struct Case {
        const char* name;
        void (*interrupt)(PanelScene&);
        Log expected;
    };
    const Case cases[] = {
        {"Escape",
         [](PanelScene& s) { QTest::keyClick(s.window(), Qt::Key_Escape); },
         {"began", "moved", "cancelled", "escape"}},
        {"deactivation",
         [](PanelScene& s) {
             // A deactivation event sent straight to the panel, with no other window taking focus.
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(s.panel.get(), &deactivate);
         },
         {"began", "moved", "cancelled"}},
        {"another window activated",
         [](PanelScene& s) {
             // A real second window takes the activation; WA_DeleteOnClose makes close() delete
             // it, so nothing outlives the lambda.
             auto* other = new QWidget;
             other->setAttribute(Qt::WA_DeleteOnClose);
             other->show();
             other->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(other));
             other->close();
             EXPECT_FALSE(s.panel->isActiveWindow());
         },
         {"began", "moved", "cancelled"}},
        {"hide", [](PanelScene& s) { s.panel->hide(); }, {"began", "moved", "cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelScene s;
        s.panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.panel.get()));
        s.pressOn(s.button);
        s.moveBy({20, 0});
        ASSERT_TRUE(s.panel->isDragging());
        c.interrupt(s);
        EXPECT_EQ(s.log, c.expected);
        EXPECT_FALSE(s.panel->isDragging());
        EXPECT_TRUE(noOverrideCursor());
        // The press's remaining events do nothing more.
        s.moveBy({60, 0});
        s.release();
        EXPECT_EQ(s.log, c.expected);
        EXPECT_TRUE(noOverrideCursor());
    }
}

// With focus in the line edit and no drag in progress, Escape still reaches the panel's escape
// callback, and no cancelled entry comes before it.
TEST(VazeDraggableFloatingPanel, EscapeWithoutADragOnlyReportsEscape) {
    PanelScene s;
    s.panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.panel.get()));
    s.lineEdit->setFocus();
    QTest::keyClick(s.window(), Qt::Key_Escape);
    EXPECT_EQ(s.log, (Log{"escape"}));
}

// Destroying the panel mid-drag must report the cancel during teardown and remove the override
// cursor that the drag set.
TEST(VazeDraggableFloatingPanel, APanelDestroyedMidDragCancelsAndLeavesNoCursor) {
    PanelScene s;
    s.pressOn(s.button);
    s.moveBy({25, 5});
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    s.panel.reset();
    EXPECT_EQ(s.log, (Log{"began", "moved", "cancelled"}));
    EXPECT_TRUE(noOverrideCursor());
}

// A buttonless move during a drag is read as a lost release: the drag is cancelled rather than
// ended, so no drop origin is reported, and the later real release adds nothing.
TEST(VazeDraggableFloatingPanel, AReleaseLostElsewhereEndsThePressWithoutADrop) {
    PanelScene s;
    s.pressOn(s.button);
    s.moveBy({25, 5});
    // A move with no button held: the release went to someone else.
    s.pointer += QPointF(5, 0);
    // The window point is the old press point, while the screen point is the scripted pointer that
    // the provider also reports.
    QMouseEvent move(QEvent::MouseMove, QPointF(s.local), s.pointer, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(s.window(), &move);
    EXPECT_EQ(s.log, (Log{"began", "moved", "cancelled"}));
    EXPECT_TRUE(noOverrideCursor());
    s.release();
    EXPECT_EQ(s.log.size(), 3u);
}

// With no provider set by a test, the panel reads the real cursor position.
TEST(VazeDraggableFloatingPanel, TheDefaultPointerIsTheCursor) {
    VazeDraggableFloatingPanel panel;
    ASSERT_TRUE(panel.screenMouseLocationProvider);
    EXPECT_EQ(panel.screenMouseLocationProvider(), QPointF(QCursor::pos()));
}

} // namespace

namespace {

// A shown panel holding one button.
struct ButtonPanel {
    // The geometry is set before show, so the X11 tests know where the panel and its button sit on
    // screen.
    explicit ButtonPanel(const QRect& geometry) : button(new QPushButton(QStringLiteral("Run"))) {
        auto* layout = new QVBoxLayout(&panel);
        button->setMinimumHeight(60);
        layout->addWidget(button);
        panel.setGeometry(geometry);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    QPoint buttonCentre() const { return button->mapToGlobal(button->rect().center()); }

    VazeDraggableFloatingPanel panel;
    QPushButton* button;
};

// Real clicks through xdotool: first on another window so the panel is inactive, then one click on
// the panel's button, which must fire exactly once and leave the panel where it was.
TEST(VazeDraggableFloatingPanelX11Test, OneClickOnAnInactivePanelsButtonFiresItOnce) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    ButtonPanel p(QRect(560, 300, 300, 160));
    QWidget other;
    other.setGeometry(40, 40, 300, 180);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ASSERT_TRUE(VevoZovTest::xdotoolClick(other.mapToGlobal(other.rect().center())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(p.panel.isActiveWindow());

    QSignalSpy clicks(p.button, &QPushButton::clicked);
    ASSERT_TRUE(VevoZovTest::xdotoolClick(p.buttonCentre()));
    // Once the first click arrives, processEvents gives any late duplicate a chance to be counted
    // before the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(p.panel.pos(), QPoint(560, 300));
}

// A real drag from the button's centre by (140, 90) must move the frame by exactly that much,
// report the same origin at the end, begin once and click nothing.
TEST(VazeDraggableFloatingPanelX11Test, AnXdotoolDragMovesThePanelByThePointersDistance) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    ButtonPanel p(QRect(300, 200, 320, 200));
    VazeDraggableFloatingPanel& panel = p.panel;
    std::optional<QPoint> ended;
    int began = 0;
    panel.onDragBegan = [&](const QRect&) { ++began; };
    panel.onDragEnded = [&](const QPoint& origin) { ended = origin; };
    // The frame's top-left is the reference, since the expected end origin is compared with it.
    const QPoint before = panel.frameGeometry().topLeft();
    QSignalSpy clicks(p.button, &QPushButton::clicked);
    const QPoint delta(140, 90);
    ASSERT_TRUE(VevoZovTest::xdotoolDrag(panel.windowHandle(), p.buttonCentre(), delta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.frameGeometry().topLeft() == before + delta; }))
        << "moved by " << (panel.frameGeometry().topLeft() - before).x() << ","
        << (panel.frameGeometry().topLeft() - before).y();
    EXPECT_EQ(*ended, before + delta);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(noOverrideCursor());
}

} // namespace
