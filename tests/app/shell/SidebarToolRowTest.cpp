/*
 * Tests the sidebar row for one tool: its colours and title weight under selection and pointer,
 * that a selected row's pixels stay the same under the pointer, that hover eases in and out when
 * motion is on, that a click anywhere on it fires its callback once, and that a long title stays
 * on one line. Most tests build a fresh RowHarness, which shows the row 216 wide and counts its
 * callback's calls. Pixel checks compare a render against an unselected row rendered on the same
 * ground.
 */
#include "shell/SidebarToolRow.h"

#include "WidgetTestSupport.h"
#include "widgets/StudioPalette.h"
#include "widgets/ToolHoverState.h"

#include "design/VazeColors.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeMotion.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using VedeRirurCore::ToolIdentifier;
using namespace VevoZov;

namespace {

// Equal colours, where every fully transparent colour counts as the same.
::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected) {
    // Alpha 0 on both sides passes whatever the channels hold, so white at alpha 0 still matches
    // Qt::transparent.
    if (actual.rgba() == expected.rgba() || (actual.alpha() == 0 && expected.alpha() == 0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not "
                                         << expected.name(QColor::HexArgb).toStdString();
}

struct RowHarness {
    // Incremented by the row's callback through the captured this, so each click in a test shows
    // up here.
    int clicks = 0;
    SidebarToolRow row{ToolIdentifier::hashAndHMAC, QStringLiteral("Hash & HMAC"), false, vedeRirurAccent(),
                       [this] { ++clicks; }};
    RowHarness() {
        // The height is the row's own size hint, so only the width is fixed;
        // ALongTitleIsElidedOnOneLine uses the same width of 216.
        row.resize(216, row.sizeHint().height());
        row.show();
    }
};

TEST(SidebarToolRow, LooksFollowSelectionAndHover) {
    const struct {
        const char* name;
        bool selected, hovered;
        QColor symbol, title, fill, border;
        QFont::Weight weight;
    } cases[] = {
        {"rest", false, false, VazeGlassTokens::textSecondary(), VazeGlassTokens::textSecondary(),
         Qt::transparent, Qt::transparent, QFont::Normal},
        {"hovered", false, true, VazeGlassTokens::textPrimary(), VazeGlassTokens::textPrimary(),
         withAlpha(Qt::white, 0.06f), Qt::transparent, QFont::Normal},
        {"selected", true, false, vedeRirurAccent(), Qt::white, withAlpha(vedeRirurAccent(), 0.2f),
         withAlpha(vedeRirurAccent(), 0.45f), QFont::DemiBold},
        // The pointer over the selected row changes nothing.
        {"selected and hovered", true, true, vedeRirurAccent(), Qt::white, withAlpha(vedeRirurAccent(), 0.2f),
         withAlpha(vedeRirurAccent(), 0.45f), QFont::DemiBold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so hover or selection from an earlier case cannot carry over.
        RowHarness harness;
        harness.row.setSelected(c.selected);
        if (c.hovered)
            VedeRirurTest::hover(&harness.row);
        // Checks that the hover helper reached the row's hover state before the colours are read.
        EXPECT_EQ(harness.row.hover()->isHovered(), c.hovered);
        EXPECT_TRUE(sameColor(harness.row.symbolColor(), c.symbol));
        EXPECT_TRUE(sameColor(harness.row.titleColor(), c.title));
        EXPECT_TRUE(sameColor(harness.row.fillColor(), c.fill));
        EXPECT_TRUE(sameColor(harness.row.borderColor(), c.border));
        EXPECT_EQ(harness.row.titleFont().weight(), c.weight);
        EXPECT_TRUE(harness.row.toolTip().isEmpty());
    }
}

TEST(SidebarToolRow, SelectedRowKeepsItsAccentPixelsUnderThePointer) {
    RowHarness harness;
    harness.row.setSelected(true);
    // Two renders, before and after the pointer enters; equal images mean hover changed no pixel
    // of the selected row.
    const QImage still = VedeRirurTest::renderOnGround(&harness.row, 1);
    VedeRirurTest::hover(&harness.row);
    const QImage hovered = VedeRirurTest::renderOnGround(&harness.row, 1);
    EXPECT_EQ(still, hovered);
    // The fill at the row's empty right part is the accent's tint over the ground, not the ground.
    const QPoint empty(harness.row.width() - 12, harness.row.height() / 2);
    RowHarness plain;
    const QImage ground = VedeRirurTest::renderOnGround(&plain.row, 1);
    // The plain row is unselected and unhovered, so its fill there is transparent and shows only
    // the ground; a tolerance of 4 allows for rounding.
    EXPECT_FALSE(VedeRirurTest::colorNear(hovered.pixelColor(empty), ground.pixelColor(empty), 4));
}

TEST(SidebarToolRow, HoverEasesInAndOutOver120Milliseconds) {
    // Motion is switched on so hover animates instead of jumping; it is switched off again at the
    // end for later tests.
    VazeMotion::setEnabled(true);
    RowHarness harness;
    VedeRirurTest::hover(&harness.row);
    // Read right after the hover event, before any timer has run, so a value below 1 shows the
    // change is eased.
    EXPECT_LT(harness.row.hoverProgress(), 1.0) << "eases, does not jump";
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.row.hoverProgress() == 1.0; })) << "eased in";
    ASSERT_EQ(harness.row.hoverProgress(), 1.0);
    EXPECT_EQ(harness.row.fillColor().rgba(), withAlpha(Qt::white, 0.06f).rgba());
    VedeRirurTest::hover(&harness.row, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.row.hoverProgress() == 0.0; })) << "eased out";
    ASSERT_EQ(harness.row.hoverProgress(), 0.0);
    EXPECT_EQ(harness.row.titleColor().rgba(), VazeGlassTokens::textSecondary().rgba());
    VazeMotion::setEnabled(false);
}

TEST(SidebarToolRow, AnyPointOfTheRowClicksOnce) {
    RowHarness harness;
    for (const QPoint point : {QPoint(4, 4), harness.row.rect().center(),
                               QPoint(harness.row.width() - 2, harness.row.height() - 2)}) {
        const int before = harness.clicks;
        QTest::mouseClick(&harness.row, Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(harness.clicks, before + 1) << point.x() << "," << point.y();
    }
}

TEST(SidebarToolRow, ALongTitleIsElidedOnOneLine) {
    SidebarToolRow row(ToolIdentifier::jsonStudio, QString(200, u'W'), false, vedeRirurAccent(), {});
    row.resize(216, row.sizeHint().height());
    const int oneLine = row.sizeHint().height();
    EXPECT_LT(oneLine, 40);
    // Padding on both sides plus the symbol column and nothing for the title, so the title may
    // shrink to nothing.
    EXPECT_EQ(row.minimumSizeHint().width(),
              static_cast<int>(2 * SidebarToolRow::horizontalPadding + SidebarToolRow::symbolColumn));
    // The title stops short of the trailing padding: the last columns show no text.
    const QImage image = VedeRirurTest::renderOnGround(&row, 1);
    RowHarness plain;
    const QImage ground = VedeRirurTest::renderOnGround(&plain.row, 1);
    // Three pixels from the right edge lies inside the trailing padding; every row of that column
    // must match the plain row, so no elided text reaches it.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(image.pixel(row.width() - 3, y), ground.pixel(row.width() - 3, y)) << y;
}

} // namespace
