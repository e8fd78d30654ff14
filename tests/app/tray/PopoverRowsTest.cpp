/*
 * Tests the tray popover's row widgets: an action row, a tool row, a swatch chip and a footer
 * button, each built with a callback. The tests drive hover and clicks through the shared test
 * helpers, then read back the colours, fonts, opacities, scale and hover progress each widget
 * exposes. They also render widgets over a plain ground and compare pixels, to show what is drawn
 * and what is not. Only one test turns motion on, and it turns it off again at its end.
 */
#include "tray/PopoverRows.h"

#include "WidgetTestSupport.h"
#include "widgets/StudioPalette.h"

#include "design/VazeColors.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeMotion.h"

#include <QTest>

#include <gtest/gtest.h>

using VedeRirurCore::ColorValue;
using namespace VevoZov;

namespace {

::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected) {
    // Each channel is compared as a fraction with a 1e-3 tolerance, so a one-step 8-bit difference
    // (1/255 ≈ 0.0039) already fails.
    if (qAbs(actual.redF() - expected.redF()) < 1e-3 && qAbs(actual.greenF() - expected.greenF()) < 1e-3 &&
        qAbs(actual.blueF() - expected.blueF()) < 1e-3 && qAbs(actual.alphaF() - expected.alphaF()) < 1e-3)
        return ::testing::AssertionSuccess();
    // Both colours are printed as #AARRGGBB, so a failure shows which channel is off, alpha
    // included.
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not "
                                         << expected.name(QColor::HexArgb).toStdString();
}

TEST(PopoverRows, RestAndHoverLooks) {
    int clicks = 0;
    // The same counter is the callback of all four widgets; hovering must never reach it.
    const auto count = [&clicks] { ++clicks; };
    PopoverActionRow action(QStringLiteral("eyedropper.halffull"), vedeRirurAccent(), QStringLiteral("Pick"),
                            QStringLiteral("Super+Alt+P"), count);
    PopoverToolRow tool(QStringLiteral("dice"), QStringLiteral("Generators & QR"), vedeRirurAccent(), count);
    PopoverSwatchChip chip(ColorValue(1, 0, 0, 1), count);
    PopoverFooterButton footer(QStringLiteral("Quit"), std::nullopt, VazeGlassTokens::textSecondary(), count);
    const QColor primary = VazeGlassTokens::textPrimary();

    // The rest pass runs first, then the same widgets are hovered, so a look that ignores hover
    // fails the second pass.
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "hovered" : "at rest");
        for (QWidget* widget : std::initializer_list<QWidget*>{&action, &tool, &chip, &footer})
            VedeRirurTest::hover(widget, hovered);
        EXPECT_TRUE(sameColor(action.fillColor(), withAlpha(Qt::white, hovered ? 0.10 : 0.04)));
        EXPECT_TRUE(sameColor(action.titleColor(), hovered ? QColor(Qt::white) : primary));
        EXPECT_TRUE(sameColor(tool.fillColor(), withAlpha(Qt::white, hovered ? 0.09 : 0)));
        EXPECT_TRUE(sameColor(tool.iconColor(), withAlpha(vedeRirurAccent(), hovered ? 1 : 0.82)));
        // At rest the title keeps nine tenths of the primary text's own alpha, not a fixed alpha.
        EXPECT_TRUE(sameColor(tool.titleColor(),
                              hovered ? QColor(Qt::white) : withAlpha(primary, primary.alphaF() * 0.9)));
        EXPECT_EQ(tool.titleFont().weight(), hovered ? QFont::Medium : QFont::Normal);
        EXPECT_DOUBLE_EQ(tool.chevronOpacity(), hovered ? 0.9 : 0);
        EXPECT_TRUE(sameColor(chip.borderColor(), withAlpha(Qt::white, hovered ? 0.55 : 0.18)));
        EXPECT_DOUBLE_EQ(chip.scale(), hovered ? 1.08 : 1);
        EXPECT_TRUE(sameColor(footer.fillColor(), withAlpha(Qt::white, hovered ? 0.09 : 0)));
        EXPECT_TRUE(
            sameColor(footer.contentColor(), hovered ? QColor(Qt::white) : VazeGlassTokens::textSecondary()));
    }
    // Hover alone never clicks, so no callback ran in either pass.
    EXPECT_EQ(clicks, 0);
}

TEST(PopoverRows, HoverEasesOver120Milliseconds) {
    // With motion on, hover eases instead of applying at once.
    VazeMotion::setEnabled(true);
    PopoverToolRow row(QStringLiteral("dice"), QStringLiteral("Generators"), vedeRirurAccent(), {});
    VedeRirurTest::hover(&row);
    // Read right after the hover event, the progress must not yet be 1.
    EXPECT_LT(row.hoverProgress(), 1.0) << "eases, does not jump";
    EXPECT_TRUE(QTest::qWaitFor([&] { return row.hoverProgress() == 1.0; })) << "eased in";
    // ASSERT stops the test here so the unhover below never starts from a half-eased state.
    ASSERT_EQ(row.hoverProgress(), 1.0);
    VedeRirurTest::hover(&row, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row.hoverProgress() == 0.0; })) << "eased out";
    ASSERT_EQ(row.hoverProgress(), 0.0);
    // Motion is off again at the end, which the other tests rely on to check their looks without
    // waiting.
    VazeMotion::setEnabled(false);
}

TEST(PopoverRows, AClickOnTheHitAreaCallsTheActionOnce) {
    int clicks = 0;
    PopoverActionRow action(QStringLiteral("eyedropper.halffull"), vedeRirurAccent(), QStringLiteral("Pick"),
                            QStringLiteral("Super+Alt+P"), [&clicks] { ++clicks; });
    // The row is resized to 272 pixels wide, so the three points below lie inside it.
    action.resize(272, action.sizeHint().height());
    // The whole rectangle counts, its empty middle too.
    for (const QPoint point : {QPoint(1, 1), QPoint(action.width() / 2 + 3, action.height() / 2),
                               QPoint(action.width() - 2, action.height() - 2)})
        QTest::mouseClick(&action, Qt::LeftButton, Qt::NoModifier, point);
    // The corner, the middle and the far corner each give one call.
    EXPECT_EQ(clicks, 3);

    int chipClicks = 0;
    PopoverSwatchChip chip(ColorValue(0, 0, 1, 1), [&chipClicks] { ++chipClicks; });
    chip.resize(chip.sizeHint());
    QTest::mouseClick(&chip, Qt::LeftButton, Qt::NoModifier, chip.rect().center());
    // The margin kept for the hover growth is not part of the chip.
    QTest::mouseClick(&chip, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // Only the click at the centre counted; the one at (1, 1) fell in the chip's margin.
    EXPECT_EQ(chipClicks, 1);
}

TEST(PopoverRows, AFooterButtonWithoutIconHasNoLeadingGap) {
    PopoverFooterButton plain(QStringLiteral("Quit"), std::nullopt, VazeGlassTokens::textSecondary(), {});
    PopoverFooterButton withIcon(QStringLiteral("Quit"), QStringLiteral("macwindow"),
                                 VazeGlassTokens::textPrimary(), {});
    // The icon only adds this much width, so a plain button keeps no space reserved for an absent
    // icon.
    EXPECT_EQ(withIcon.sizeHint().width() - plain.sizeHint().width(), 11 + 5);
    // The heights match, so the icon does not change the row height.
    EXPECT_EQ(plain.sizeHint().height(), withIcon.sizeHint().height());
}

TEST(PopoverRows, AClearChipShowsOnlyItsBorderAndAnEightDigitTooltip) {
    // Alpha 0 with colour channels 0.2, 0.4 and 0.6 gives 0x33, 0x66 and 0x99, and the tooltip
    // adds 00 for alpha.
    PopoverSwatchChip chip(ColorValue(0.2, 0.4, 0.6, 0), {});
    EXPECT_EQ(chip.toolTip(), QStringLiteral("#33669900"));
    EXPECT_EQ(chip.fillColor().alpha(), 0);
    chip.resize(chip.sizeHint());
    // Rendered at scale 2, so (width, height) in the image is the chip's middle.
    const QImage image = VedeRirurTest::renderOnGround(&chip, 2);
    QWidget nothing;
    nothing.resize(chip.size());
    const QImage ground = VedeRirurTest::renderOnGround(&nothing, 2);
    // The tile's middle is the ground; its edge is not.
    const QPoint middle(chip.width(), chip.height());
    EXPECT_EQ(image.pixel(middle), ground.pixel(middle));
    const QPoint edge(chip.width(),
                      2 * (chip.height() - static_cast<int>(PopoverSwatchChip::tileHeight)) / 2);
    EXPECT_NE(image.pixel(edge), ground.pixel(edge));
}

TEST(PopoverRows, LongTitlesStayOnOneLine) {
    // 200 wide glyphs, far more than 272 pixels can hold.
    const QString longTitle(200, u'W');
    PopoverActionRow action(QStringLiteral("eyedropper.halffull"), vedeRirurAccent(), longTitle,
                            QStringLiteral("Super+Alt+P"), {});
    PopoverToolRow tool(QStringLiteral("dice"), longTitle, vedeRirurAccent(), {});
    for (QAbstractButton* row : std::initializer_list<QAbstractButton*>{&action, &tool}) {
        row->resize(272, row->sizeHint().height());
        // A height under 36 means the title was not wrapped onto a second line.
        EXPECT_LT(row->sizeHint().height(), 36);
        // The long title must not push the minimum width past the popover's 272 pixels.
        EXPECT_LE(row->minimumSizeHint().width(), 272);
        // Nothing is drawn in the last padding columns: the text stopped short with an ellipsis.
        const QImage image = VedeRirurTest::renderOnGround(row, 1);
        QWidget nothing;
        nothing.resize(row->size());
        const QImage ground = VedeRirurTest::renderOnGround(&nothing, 1);
        // Column width − 3 lies inside the right padding; a tolerance of 24 allows for
        // anti-aliasing but not for glyphs.
        for (int y = 0; y < row->height(); ++y)
            EXPECT_TRUE(VedeRirurTest::colorNear(image.pixelColor(row->width() - 3, y),
                                                 ground.pixelColor(row->width() - 3, y), 24))
                << y;
    }
}

} // namespace
