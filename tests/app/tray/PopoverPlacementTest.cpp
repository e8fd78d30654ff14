#include "tray/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

// A 1280×800 screen with a 24-pixel panel along one edge (or none), and a second one to its right.
PopoverScreen screenWithPanel(QRect geometry, Qt::Edge edge) {
    QRect available = geometry;
    switch (edge) {
    case Qt::TopEdge:
        available.setTop(geometry.top() + 24);
        break;
    case Qt::BottomEdge:
        available.setBottom(geometry.bottom() - 24);
        break;
    case Qt::LeftEdge:
        available.setLeft(geometry.left() + 24);
        break;
    case Qt::RightEdge:
        available.setRight(geometry.right() - 24);
        break;
    }
    return {geometry, available};
}

TEST(PopoverPlacement, BelowOrAboveTheAnchorCentredAndKeptOnItsScreen) {
    const QRect first(0, 0, 1280, 800);
    const QRect second(1280, 0, 1920, 1080);
    const QSize popup(298, 420);
    const QPoint pointer(700, 500);
    const struct {
        const char* name;
        std::vector<PopoverScreen> screens;
        QRect icon;
        QPoint pointer;
        QPoint expected;
    } cases[] = {
        // In a top panel: below the icon, centred on it.
        {"top edge", {screenWithPanel(first, Qt::TopEdge)}, QRect(600, 0, 24, 24), pointer, QPoint(463, 28)},
        // In the top-right corner: clamped to the right edge of the screen.
        {"top right corner",
         {screenWithPanel(first, Qt::TopEdge)},
         QRect(1250, 0, 24, 24),
         pointer,
         QPoint(982, 28)},
        // In a bottom panel: no room below, so above, its bottom 4 pixels over the icon.
        {"bottom edge",
         {screenWithPanel(first, Qt::BottomEdge)},
         QRect(600, 776, 24, 24),
         pointer,
         QPoint(463, 352)},
        // In a left panel halfway down: below fits, and the popup is pushed right of the panel.
        {"left edge",
         {screenWithPanel(first, Qt::LeftEdge)},
         QRect(0, 300, 24, 24),
         pointer,
         QPoint(24, 328)},
        // In a right panel near the bottom: above, clamped left of the panel.
        {"right edge",
         {screenWithPanel(first, Qt::RightEdge)},
         QRect(1256, 700, 24, 24),
         pointer,
         QPoint(958, 276)},
        // A host that reports no geometry: the pointer is the anchor, never the screen's corner.
        {"empty geometry",
         {screenWithPanel(first, Qt::TopEdge)},
         QRect(),
         QPoint(700, 200),
         QPoint(551, 205)},
        {"empty geometry near the bottom",
         {screenWithPanel(first, Qt::TopEdge)},
         QRect(),
         QPoint(40, 790),
         QPoint(0, 366)},
        // The icon on the second screen: placed and clamped on that screen, not the first.
        {"second screen",
         {screenWithPanel(first, Qt::TopEdge), screenWithPanel(second, Qt::TopEdge)},
         QRect(1290, 0, 24, 24),
         pointer,
         QPoint(1280, 28)},
        {"pointer on the second screen",
         {screenWithPanel(first, Qt::TopEdge), screenWithPanel(second, Qt::BottomEdge)},
         QRect(),
         QPoint(3190, 1050),
         QPoint(2902, 626)},
        // The anchor off every screen: the nearest screen holds the popup.
        {"anchor between screens",
         {screenWithPanel(first, Qt::TopEdge), screenWithPanel(second, Qt::TopEdge)},
         QRect(),
         QPoint(1000, 1000),
         QPoint(851, 380)},
        {"no screens", {}, QRect(600, 0, 24, 24), pointer, QPoint(463, 28)},
    };
    for (const auto& c : cases) {
        const QPoint placed = popoverPlacement(c.icon, c.pointer, popup, c.screens);
        EXPECT_EQ(placed, c.expected) << c.name << ": got " << placed.x() << "," << placed.y();
    }
}

TEST(PopoverPlacement, APopupTallerThanTheScreenStartsAtItsTop) {
    const std::vector<PopoverScreen> screens{screenWithPanel(QRect(0, 0, 1280, 300), Qt::TopEdge)};
    EXPECT_EQ(popoverPlacement(QRect(600, 0, 24, 24), {}, QSize(298, 420), screens), QPoint(463, 24));
}

} // namespace
