/*
 * Tests the colour helpers. withAlpha sets an absolute alpha only for a valid colour and an alpha
 * within 0 to 1, withAlphaScaled multiplies the existing alpha, and setTextColor writes one colour
 * into the text roles of every palette group while leaving the other roles alone.
 */
#include "design/VazeColors.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VevoZov;

namespace {

// An alpha outside 0 to 1, NaN included, returns the colour unchanged instead of clamping. For
// example, 1.5 on the half-transparent red keeps alpha 128 rather than giving 255.
TEST(VazeColors, WithAlphaReplacesTheAlphaOrLeavesAColourThatCannotTakeOne) {
    const QColor translucentRed(200, 60, 20, 128);
    struct Case {
        const char* name;
        QColor color;
        qreal alpha;
        QColor expected;
    };
    const Case cases[] = {
        {"opaque", QColor(40, 80, 160), 0.25, QColor::fromRgbF(40 / 255.f, 80 / 255.f, 160 / 255.f, 0.25f)},
        {"translucent: replaced, not multiplied", translucentRed, 0.8,
         QColor::fromRgbF(200 / 255.f, 60 / 255.f, 20 / 255.f, 0.8f)},
        {"zero", translucentRed, 0, QColor(200, 60, 20, 0)},
        {"one", translucentRed, 1, QColor(200, 60, 20)},
        {"above one", translucentRed, 1.5, translucentRed},
        {"below zero", translucentRed, -0.1, translucentRed},
        {"not a number", translucentRed, std::numeric_limits<qreal>::quiet_NaN(), translucentRed},
        {"invalid colour", QColor(), 0.5, QColor()},
    };
    for (const Case& c : cases) {
        const QColor result = withAlpha(c.color, c.alpha);
        EXPECT_EQ(result, c.expected) << c.name << ": " << qPrintable(result.name(QColor::HexArgb));
        // Validity is checked on its own because an invalid input must stay invalid rather than
        // become black with the new alpha.
        EXPECT_EQ(result.isValid(), c.color.isValid()) << c.name;
    }
}

TEST(VazeColors, WithAlphaScaledMultipliesTheAlpha) {
    const QColor white = QColor::fromRgbF(1, 1, 1, 0.06f);
    const QColor faded = withAlphaScaled(white, 0.65);
    EXPECT_EQ(faded.rgb(), white.rgb());
    EXPECT_NEAR(faded.alphaF(), 0.06 * 0.65, 1e-4);
    EXPECT_EQ(withAlphaScaled(QColor(10, 20, 30), 0.5).alphaF(), withAlpha(QColor(10, 20, 30), 0.5).alphaF())
        << "on an opaque colour the two agree";
}

// Labels read WindowText and editors read Text, so both are set in the Active, Inactive and
// Disabled groups. Window, Base and ButtonText must keep their earlier values.
TEST(VazeColors, SetTextColorSetsWhatLabelsAndEditorsReadAndNothingElse) {
    QLabel label;
    const QPalette before = label.palette();
    const QColor ink(255, 169, 92, 200);
    setTextColor(&label, ink);
    const QPalette after = label.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(after.color(group, QPalette::WindowText), ink) << group;
        EXPECT_EQ(after.color(group, QPalette::Text), ink) << group;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::ButtonText})
            EXPECT_EQ(after.color(group, role), before.color(group, role)) << group << " " << role;
    }
}

} // namespace
