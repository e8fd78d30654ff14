/*
 * Checks VazeFlowLayout's static sizing and placing passes against a table of flows, then drives
 * the same layout with real child widgets. The static cases give each pass the item sizes, the
 * spacing between items in a row and the spacing between rows. The widget cases check
 * heightForWidth first, then size the container to that height and check the positions after
 * activate. A last case covers an empty layout, a hidden child that takes no room, and contents
 * margins.
 */
#include "design/VazeFlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace VevoZov;

namespace {

// One flow checked both ways: sizeThatFits with proposedWidth must return expectedSize, and
// placements in a rectangle at (10, 20) of boundsWidth must return expectedPlaces, one point per
// size in the same order.
struct FlowCase {
    const char* name;
    std::vector<QSizeF> sizes;
    double spacing;
    double lineSpacing;
    std::optional<double> proposedWidth; // sizing pass
    QSizeF expectedSize;
    double boundsWidth; // placing pass, in bounds of this width at (10, 20)
    std::vector<QPointF> expectedPlaces;
};

// In the unbounded row, x steps 10, 10 + 30 + 8 = 48, 48 + 40 + 8 = 96, and the width 30 + 8 + 40
// + 8 + 50 = 136 has no spacing after the last item. At width 0 the heights stack as 10 + 6 + 20 +
// 6 + 5 = 47. A finite proposal comes back as the width even when nothing fills it, as in the
// empty and over-wide cases.
const std::vector<FlowCase> kCases{
    {"empty, finite proposal", {}, 8, 6, 120.0, {120, 0}, 120, {}},
    {"empty, unbounded", {}, 8, 6, std::nullopt, {0, 0}, 120, {}},
    {"unbounded: one row, trailing spacing not counted",
     {{30, 10}, {40, 20}, {50, 15}},
     8,
     6,
     std::nullopt,
     {136, 20},
     1000,
     {{10, 20}, {48, 20}, {96, 20}}},
    {"width 0: every item on its own row",
     {{30, 10}, {40, 20}, {20, 5}},
     8,
     6,
     0.0,
     {0, 47},
     0,
     {{10, 20}, {10, 36}, {10, 62}}},
    {"108 fits two items of 50 with spacing 8",
     {{50, 10}, {50, 12}},
     8,
     6,
     108.0,
     {108, 12},
     108,
     {{10, 20}, {68, 20}}},
    {"107.6 wraps when sizing, not when placing (half-pixel tolerance)",
     {{50, 10}, {50, 12}},
     8,
     6,
     107.6,
     {107.6, 28},
     107.6,
     {{10, 20}, {68, 20}}},
    {"107.4 wraps in both passes",
     {{50, 10}, {50, 12}},
     8,
     6,
     107.4,
     {107.4, 28},
     107.4,
     {{10, 20}, {10, 36}}},
    {"an over-wide first item sits alone and overflows",
     {{150, 10}, {20, 10}},
     8,
     6,
     100.0,
     {100, 26},
     100,
     {{10, 20}, {10, 36}}},
    {"an over-wide later item moves to its own row",
     {{20, 10}, {150, 14}, {30, 10}},
     8,
     6,
     100.0,
     {100, 46},
     100,
     {{10, 20}, {10, 36}, {10, 56}}},
    {"row heights 20 and 30, then 10, with line spacing 6",
     {{40, 20}, {40, 30}, {40, 10}},
     8,
     6,
     90.0,
     {90, 46},
     90,
     {{10, 20}, {58, 20}, {10, 56}}},
};

TEST(VazeFlowLayoutPasses, SizingAndPlacing) {
    for (const FlowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VazeFlowLayout::sizeThatFits(c.proposedWidth, c.sizes, c.spacing, c.lineSpacing),
                  c.expectedSize);
        // The bounds are 500 tall so that only the width decides wrapping, and the expected points
        // are absolute, offset by the rectangle's origin.
        const QRectF bounds(10, 20, c.boundsWidth, 500);
        EXPECT_EQ(VazeFlowLayout::placements(bounds, c.sizes, c.spacing, c.lineSpacing), c.expectedPlaces);
    }
}

// The same layout driving real widgets: whole-pixel widths, so 107.6 becomes 107 (which wraps in both).
struct WidgetCase {
    const char* name;
    std::vector<QSize> sizes;
    int width;
    int expectedHeight;
    std::vector<QPoint> expectedPlaces;
};

// Expected places start at (0, 0) inside the container; in the last case 40 + 8 + 40 + 8 + 40
// exceeds 90, so the third item wraps to y = 30 + 6 = 36.
const std::vector<WidgetCase> kWidgetCases{
    {"108 keeps two items of 50 on a row", {{50, 10}, {50, 12}}, 108, 12, {{0, 0}, {58, 0}}},
    {"107 wraps the second", {{50, 10}, {50, 12}}, 107, 28, {{0, 0}, {0, 16}}},
    {"an over-wide item overflows its row", {{150, 10}, {20, 10}}, 100, 26, {{0, 0}, {0, 16}}},
    {"row heights 20/30 then 10", {{40, 20}, {40, 30}, {40, 10}}, 90, 46, {{0, 0}, {48, 0}, {0, 36}}},
};

TEST(VazeFlowLayoutWidget, PlacesChildWidgets) {
    for (const WidgetCase& c : kWidgetCases) {
        SCOPED_TRACE(c.name);
        QWidget container;
        auto* layout = new VazeFlowLayout(8, 6, &container);
        std::vector<QWidget*> children;
        for (QSize size : c.sizes) {
            auto* child = new QWidget(&container);
            child->setFixedSize(size);
            layout->addWidget(child);
            children.push_back(child);
        }
        // The height is checked before the container is resized to it, so the placing below runs
        // at exactly the width and height the layout reported.
        EXPECT_EQ(layout->heightForWidth(c.width), c.expectedHeight);
        container.resize(c.width, c.expectedHeight);
        container.show();
        layout->activate();
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(children[i]->pos(), c.expectedPlaces[i]) << "item " << i;
            EXPECT_EQ(children[i]->size(), c.sizes[i]) << "item " << i;
        }
    }
}

TEST(VazeFlowLayoutWidget, EmptyHiddenAndMargins) {
    QWidget container;
    auto* layout = new VazeFlowLayout(8, 6, &container);
    // With no items the hint is zero in both directions, and so is the height for any width.
    EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
    EXPECT_EQ(layout->heightForWidth(200), 0);

    layout->setContentsMargins(5, 4, 5, 4);
    auto* first = new QWidget(&container);
    first->setFixedSize(60, 20);
    auto* hidden = new QWidget(&container);
    hidden->setFixedSize(60, 20);
    hidden->hide();
    auto* last = new QWidget(&container);
    last->setFixedSize(60, 20);
    layout->addWidget(first);
    layout->addWidget(hidden);
    layout->addWidget(last);
    // Unbounded: one row of the two visible items, plus the margins.
    EXPECT_EQ(layout->sizeHint(), QSize(5 + 60 + 8 + 60 + 5, 4 + 20 + 4));
    // At 100 wide the content box is 90, too narrow for 60 + 8 + 60 = 128, so the second visible
    // item wraps and the height becomes 4 + 20 + 6 + 20 + 4 = 54.
    container.resize(100, layout->heightForWidth(100));
    container.show();
    layout->activate();
    EXPECT_EQ(first->pos(), QPoint(5, 4));
    EXPECT_EQ(last->pos(), QPoint(5, 4 + 20 + 6));
    EXPECT_EQ(container.height(), 4 + 20 + 6 + 20 + 4);
}

} // namespace
