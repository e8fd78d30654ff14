/*
 * Tests for the paints a VazeEmblemTone derives, comparing each one by kind (colour or cut-out)
 * and by alpha. White glass is a single shared tone whose cut-outs stay cut-outs. A flat tone
 * turns cut-outs into the light colour. Derived alphas replace a colour's own alpha.
 */
#include "design/VazeEmblemTone.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VevoZov;

namespace {

// The accent's alpha is 128, so the test of accentAlpha can tell replacing the alpha from
// multiplying it.
const VazeEmblemTone flat = VazeEmblemTone::flatLight(QColor(40, 80, 160), QColor(200, 60, 20, 128));

bool isCutout(const VazeFlatPaint& paint, double alpha) {
    // A cut-out's alpha must match almost exactly, within 1e-9.
    return paint.kind == VazeFlatPaint::Kind::cutout && std::abs(paint.cutoutAlpha - alpha) < 1e-9;
}

bool isColor(const VazeFlatPaint& paint, QColor rgbOf, double alpha) {
    // RGB must match exactly and alpha within 1e-3, which leaves room for QColor's rounding of
    // alpha.
    return paint.kind == VazeFlatPaint::Kind::color && paint.colorValue.rgb() == rgbOf.rgb() &&
           std::abs(paint.colorValue.alphaF() - alpha) < 1e-3;
}

TEST(VazeEmblemTone, WhiteGlassColours) {
    const VazeEmblemTone& glass = VazeEmblemTone::whiteGlass();
    EXPECT_TRUE(glass.isWhiteGlass);
    EXPECT_TRUE(isColor(glass.primary(), Qt::white, 0.98));
    EXPECT_TRUE(isColor(glass.accent(), Qt::white, 0.72));
    // The same address shows whiteGlass() returns one shared instance.
    EXPECT_EQ(&glass, &VazeEmblemTone::whiteGlass());
    EXPECT_FALSE(flat.isWhiteGlass);
    EXPECT_EQ(VazeEmblemTone::lightCutoutColor(), QColor(0xEE, 0xF1, 0xF7));
}

TEST(VazeEmblemTone, DerivedPaintsReplaceTheAlpha) {
    const VazeEmblemTone& glass = VazeEmblemTone::whiteGlass();
    const QColor blue(40, 80, 160);
    const QColor red(200, 60, 20);
    struct Case {
        const char* what;
        VazeFlatPaint paint;
        bool expectedColor;
        QColor rgb;
        double alpha;
    };
    // Glass cut-outs are raised to 0.55, grown by 15 % and capped at 1: 0.6 gives 0.69, and 0.9
    // gives 1.035, capped to 1. Glass onPrimaryAccent is a cut-out at 0.86, while the flat tone
    // gives its accent at its own alpha, 128 / 255.
    const Case cases[] = {
        {"glass mid", glass.mid(), true, Qt::white, 0.46},
        {"glass soft", glass.soft(), true, Qt::white, 0.16},
        {"glass stroke", glass.stroke(), true, Qt::white, 0.42},
        {"glass primaryAlpha", glass.primaryAlpha(0.3), true, Qt::white, 0.3},
        {"glass accentAlpha", glass.accentAlpha(0.9), true, Qt::white, 0.9},
        {"glass onPrimaryAccent", glass.onPrimaryAccent(), false, {}, 0.86},
        {"glass cutout(0.2) is raised to the floor", glass.cutout(0.2), false, {}, 0.55},
        {"glass cutout(0.6) grows by 15 %", glass.cutout(0.6), false, {}, 0.69},
        {"glass cutout(0.9) is capped", glass.cutout(0.9), false, {}, 1},
        {"flat primary", flat.primary(), true, blue, 1},
        {"flat mid", flat.mid(), true, blue, 0.46},
        {"flat soft", flat.soft(), true, blue, 0.11},
        {"flat stroke", flat.stroke(), true, blue, 0.28},
        {"flat accentAlpha replaces, not multiplies", flat.accentAlpha(0.8), true, red, 0.8},
        {"flat onPrimaryAccent", flat.onPrimaryAccent(), true, red, 128 / 255.0},
        {"flat cutout paints the light colour", flat.cutout(0.2), true, QColor(0xEE, 0xF1, 0xF7), 0.2},
        {"flat cutout(1)", flat.cutout(1), true, QColor(0xEE, 0xF1, 0xF7), 1},
    };
    for (const Case& c : cases) {
        if (c.expectedColor)
            EXPECT_TRUE(isColor(c.paint, c.rgb, c.alpha)) << c.what;
        else
            EXPECT_TRUE(isCutout(c.paint, c.alpha)) << c.what;
    }
}

TEST(VazeEmblemTone, ColourWithoutAValidCopyIsUsedAsItIs) {
    const VazeEmblemTone broken = VazeEmblemTone::flatLight(QColor(), QColor());
    // Without a valid colour to copy, mid keeps the invalid colour, and a NaN alpha leaves primary
    // as it is.
    EXPECT_EQ(broken.mid(), VazeFlatPaint::color(QColor()));
    EXPECT_EQ(flat.primaryAlpha(std::nan("")), flat.primary());
}

} // namespace
