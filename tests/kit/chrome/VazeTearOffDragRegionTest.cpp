/*
 * Tests the tear-off drag region, a control inside a floating panel that tracks its own drags. It
 * reports when the pointer leaves or comes back into the host window, and where a release outside
 * it lands. TearOffScene puts the region in the lower half of a draggable panel with a known
 * frame. It routes the region's callbacks and the haptic observer into one log, so their order can
 * be checked. Events go to the host's window at points converted from screen coordinates.
 */
#include "chrome/VazeTearOffDragRegion.h"

#include "chrome/VazeDraggableFloatingPanel.h"
#include "platform/VazeHapticFeedback.h"

#include "ChromeTestSupport.h"
#include "FloatingPanelTestSupport.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using namespace VevoZov;
using VevoZovTest::noOverrideCursor;

namespace {

using Log = std::vector<std::string>;

// A floating panel at (200, 150), 300 × 200, whose lower half is a tear-off region; callbacks and haptics
// go to one log.
struct TearOffScene {
    // The stretch above it and the fixed 100 px height keep the region in the panel's lower half,
    // away from its top.
    TearOffScene() : host(std::make_unique<VazeDraggableFloatingPanel>()) {
        host->setGeometry(200, 150, 300, 200);
        auto* layout = new QVBoxLayout(host.get());
        layout->addStretch(1);
        region = new VazeTearOffDragRegion([this](bool outside) { log.push_back(outside ? "out" : "in"); },
                                           [this](const QPointF& p) {
                                               log.push_back("drop " + std::to_string(int(p.x())) + "," +
                                                             std::to_string(int(p.y())));
                                           });
        region->setFixedHeight(100);
        layout->addWidget(region);
        // The observer lambda captures this scene, which is why the destructor clears it: later
        // haptics must not write to a destroyed log.
        VazeHapticFeedback::setObserver([this](VazeHapticPattern pattern) {
            log.push_back(pattern == VazeHapticPattern::alignment ? "haptic alignment"
                                                                  : "haptic levelChange");
        });
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // The frame must equal the requested geometry, because kRight and kBottom are derived from
        // it.
        EXPECT_EQ(host->frameGeometry(), QRect(200, 150, 300, 200));
    }
    ~TearOffScene() { VazeHapticFeedback::setObserver({}); }

    QWindow* window() const { return host->windowHandle(); }
    // Subtracts the window's top-left from a screen point to get the point the window's events
    // use.
    QPoint local(QPoint global) const { return global - host->geometry().topLeft(); }
    QPoint pressPoint() const { return region->mapToGlobal(region->rect().center()); }
    void press() { QTest::mousePress(window(), Qt::LeftButton, {}, local(pressPoint())); }
    void moveTo(QPoint global) { QTest::mouseMove(window(), local(global)); }
    void release(QPoint global) { QTest::mouseRelease(window(), Qt::LeftButton, {}, local(global)); }

    std::unique_ptr<VazeDraggableFloatingPanel> host;
    VazeTearOffDragRegion* region;
    Log log;
};

// The frame's last pixel column is x = 499 and its last row y = 349.
constexpr int kRight = 499;
constexpr int kBottom = 349;

// tracksDragsItself being true is what keeps the draggable host from moving when the region is
// pressed.
TEST(VazeTearOffDragRegion, ShowsTheOpenHandAndNeverDragsItsPanel) {
    TearOffScene s;
    EXPECT_EQ(s.region->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(VazeDraggableFloatingPanel::tracksDragsItself(s.region));
}

// The trace shows the region's rules. Nothing happens below 8 px of travel, and a closed hand
// appears once past it. The pointer still counts as inside at 3 px beyond the right edge and as
// outside at 5 px. Each exit logs an alignment haptic and out, and each return logs in with no
// haptic.
TEST(VazeTearOffDragRegion, LeavingComingBackAndDroppingOutside) {
    TearOffScene s;
    const QPoint start = s.pressPoint();
    const QPoint origin = s.host->pos();
    s.press();
    EXPECT_TRUE(s.region->isTracking());

    s.moveTo(start + QPoint(7, 0));
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "under 8 pixels nothing happens";

    s.moveTo({kRight + 3, start.y()});
    EXPECT_TRUE(s.log.empty()) << "3 pixels beyond the frame is still inside";
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);

    s.moveTo({kRight + 5, start.y()});
    EXPECT_EQ(s.log, (Log{"haptic alignment", "out"}));
    s.moveTo({kRight + 80, start.y() + 40});
    EXPECT_EQ(s.log.size(), 2u) << "one change, told once";
    EXPECT_TRUE(s.region->isOutsideHost());

    s.moveTo({kRight - 40, start.y()});
    EXPECT_EQ(s.log, (Log{"haptic alignment", "out", "in"})) << "coming back has no haptic";

    // The drop is 30 px below the frame, so moving there leaves the host again; the release then
    // reports in first, then a levelChange haptic, then the drop at those screen coordinates.
    const QPoint drop(start.x(), kBottom + 30);
    s.moveTo(drop);
    s.release(drop);
    EXPECT_EQ(s.log,
              (Log{"haptic alignment", "out", "in", "haptic alignment", "out", "in", "haptic levelChange",
                   "drop " + std::to_string(drop.x()) + "," + std::to_string(drop.y())}));
    EXPECT_FALSE(s.region->isTracking());
    EXPECT_FALSE(s.region->isOutsideHost());
    EXPECT_EQ(s.host->pos(), origin) << "the panel never moved";
    EXPECT_TRUE(noOverrideCursor());
}

// Releases inside the frame, after either a short or a long move, log nothing and leave no
// override cursor.
TEST(VazeTearOffDragRegion, AReleaseInsideDropsNothing) {
    struct Case {
        const char* name;
        QPoint offset;
        Log expected;
    };
    const Case cases[] = {
        {"a short move", {7, 0}, {}},
        {"a long move inside", {120, -60}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearOffScene s;
        s.press();
        s.moveTo(s.pressPoint() + c.offset);
        s.release(s.pressPoint() + c.offset);
        EXPECT_EQ(s.log, c.expected);
        EXPECT_TRUE(noOverrideCursor());
    }
}

// Once the pointer is outside, each interruption reports in with no drop and no haptic, and the
// rest of the press logs nothing. The interruptions are hiding the region or the window, deleting
// the region, deactivation, and a buttonless move that means the release went elsewhere.
TEST(VazeTearOffDragRegion, InterruptedOutsideItReturnsInsideWithoutADrop) {
    struct Case {
        const char* name;
        void (*interrupt)(TearOffScene&);
    };
    const Case cases[] = {
        {"region hidden", [](TearOffScene& s) { s.region->hide(); }},
        {"window hidden", [](TearOffScene& s) { s.host->hide(); }},
        {"region destroyed", [](TearOffScene& s) { delete s.region; }},
        {"window deactivated",
         [](TearOffScene& s) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(s.host.get(), &deactivate);
         }},
        {"release lost elsewhere",
         [](TearOffScene& s) {
             // A move with no buttons held, sent straight to the region at an arbitrary outside
             // point.
             QMouseEvent move(QEvent::MouseMove, QPointF(-40, 10), QPointF(160, 160), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(s.region, &move);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearOffScene s;
        const QPoint outside(kRight + 30, s.pressPoint().y());
        s.press();
        s.moveTo(outside);
        ASSERT_EQ(s.log, (Log{"haptic alignment", "out"}));
        c.interrupt(s);
        EXPECT_EQ(s.log, (Log{"haptic alignment", "out", "in"}));
        EXPECT_TRUE(noOverrideCursor());
        // The rest of the press does nothing.
        s.release(outside);
        EXPECT_EQ(s.log.size(), 3u);
    }
}

} // namespace
