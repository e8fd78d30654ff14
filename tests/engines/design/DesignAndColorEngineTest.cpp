/*
 * Exercises the colour engine from text parsing to accessibility advice. parseColor is checked
 * against every accepted form and against the exact message of each rejection. The tests then
 * cover the hsl, hsb and cmyk text formatters, the raw conversions at their edges, alpha
 * compositing, the WCAG contrast report with its suggested foreground, and the harmony generator.
 * Most tests are case tables looped under SCOPED_TRACE, so a failing row names its input. The
 * contrast tests check the report's suggestion exactly by rebuilding it with the helper stepped,
 * which moves lightness in the same 0.015 clamped steps.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "design/DesignAndColorEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::DesignAndColorEngine;

namespace {

// Checks all four channels, alpha included, against one absolute tolerance, reporting each channel
// separately so a failure shows which channel drifted; exact equality would fail on values such as
// 170 / 255.0.
void expectChannelsNear(const ColorValue& actual, const ColorValue& expected, double tolerance) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// Channels come back as 0...1 doubles. A three- or four-digit hex doubles each digit: "#FA0"
// becomes FF AA 00, so green is 0xAA = 170 and red 170 / 255.0, and "#FA08" adds alpha 0x88 = 136.
TEST(DesignAndColorEngineTest, ParsesEveryForm) {
    struct Case {
        const char* input;
        ColorValue expected;
    };
    // Percent channels are clamped rather than rejected, so 150% gives 1 and -10% gives 0. Text
    // after the closing parenthesis and empty comma slots are skipped, and rgba with only three
    // values keeps alpha 1. hsl takes a bare number, "deg" or the degree sign, and -240 lands on
    // the same green as 120.
    const Case cases[] = {
        {"  #FA0 \n", {1, 170 / 255.0, 0, 1}},
        {"#FA08", {1, 170 / 255.0, 0, 136 / 255.0}},
        {"#ffaa00", {1, 170 / 255.0, 0, 1}},
        {"ffaa00", {1, 170 / 255.0, 0, 1}},
        {"FFAA0080", {1, 170 / 255.0, 0, 128 / 255.0}},
        {"RGB(255, 0, 0)", {1, 0, 0, 1}},
        {"rgba(255 0 0 / 50%)", {1, 0, 0, 0.5}},
        {"rgba(255,0,0,0.5)", {1, 0, 0, 0.5}},
        {"rgb(150%, -10%, 50%)", {1, 0, 0.5, 1}},
        {"rgb(255,,0,0,)", {1, 0, 0, 1}},
        {"rgb(1, 2, 3) followed by words", {1 / 255.0, 2 / 255.0, 3 / 255.0, 1}},
        {"rgba(1, 2, 3)", {1 / 255.0, 2 / 255.0, 3 / 255.0, 1}},
        {"rgb(1, 2, 3, 0.25)", {1 / 255.0, 2 / 255.0, 3 / 255.0, 0.25}},
        {"rgba(0, 0, 0, 40%)", {0, 0, 0, 0.4}},
        {"rgba(0, 0, 0, 250%)", {0, 0, 0, 1}},
        {"rgb(127.5, .5e2, 5.)", {127.5 / 255, 50 / 255.0, 5 / 255.0, 1}},
        {"rgb(+1, -0, 1E1)", {1 / 255.0, 0, 10 / 255.0, 1}},
        // No-break space and em space separate values too.
        {"rgb(255\u00A00\u20030)", {1, 0, 0, 1}},
        {"hsl(120deg, 100%, 50%)", {0, 1, 0, 1}},
        {"hsl(120\u00B0, 100, 50)", {0, 1, 0, 1}},
        {"hsl(-240, 100%, 50%)", {0, 1, 0, 1}},
        {"HSLA(0, 100%, 50%, 0.5)", {1, 0, 0, 0.5}},
        {"hsla(0 100% 50% / 25%)", {1, 0, 0, 0.25}},
        {"hsl(0, 250%, 50%)", {1, 0, 0, 1}}, // clamped, not rejected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A throw is caught per case and turned into a failure carrying the engine's description,
        // so one bad row does not stop the remaining rows; 1e-12 leaves room only for floating
        // rounding.
        try {
            expectChannelsNear(Engine::parseColor(c.input), c.expected, 1e-12);
        } catch (const VedeRirurError& error) {
            ADD_FAILURE() << error.errorDescription();
        }
    }
    // A bare 0.5 means 0.5 %: a nearly black grey.
    EXPECT_EQ(Engine::parseColor("hsl(120, 0.5, 0.5)"), Engine::fromHSL(120, 0.005, 0.005, 1));
    // With saturation and lightness both 0.005, every channel lies near 0.005, about 1.3 on the
    // 0...255 scale, so each byte prints as 01.
    EXPECT_EQ(Engine::parseColor("hsl(120, 0.5, 0.5)").hexString(), "#010101");
}

// Every rejection must throw VedeRirurError with Case::invalidColor; the message is compared
// verbatim, and errorDescription is that message behind the prefix "Color Error: ".
TEST(DesignAndColorEngineTest, EveryFailureHasItsMessage) {
    struct Case {
        const char* input;
        const char* message;
    };
    // The rows pin down the order of checks. Input is trimmed first, ideographic space included,
    // both for the empty test and for the quoted text. In hex forms, bad characters are reported
    // ahead of a bad length. Full-width digits pass the character test but fail when read as a
    // byte pair. Quoted rgb channels are lowercased per character without locale rules, so "ABC"
    // prints as "abc" and "ÄÖ" as "äö".
    const Case cases[] = {
        {"", "Color input is empty."},
        {" \t\r\n\u3000", "Color input is empty."},
        {"fa0", "Unsupported color syntax 'fa0'. Use #HEX, rgb(), or hsl()."},
        {"  blue  ", "Unsupported color syntax 'blue'. Use #HEX, rgb(), or hsl()."},
        {"ffaa0", "Unsupported color syntax 'ffaa0'. Use #HEX, rgb(), or hsl()."},
        {"rgb 1,2,3", "Unsupported color syntax 'rgb 1,2,3'. Use #HEX, rgb(), or hsl()."},
        {"rgb (1,2,3)", "Unsupported color syntax 'rgb (1,2,3)'. Use #HEX, rgb(), or hsl()."},
        {"#ffaa0", "Hex color '#ffaa0' must have 3, 4, 6, or 8 digits."},
        {"#", "Hex color '#' must have 3, 4, 6, or 8 digits."},
        {"#FFAA00112", "Hex color '#FFAA00112' must have 3, 4, 6, or 8 digits."},
        {"#ggg", "Hex color '#ggg' contains non-hex characters."},
        {"#ggggg", "Hex color '#ggggg' contains non-hex characters."}, // before the length test
        {"#FF AA 00", "Hex color '#FF AA 00' contains non-hex characters."},
        {"#FFF\xCC\x81", "Hex color '#FFF\xCC\x81' contains non-hex characters."}, // F + combining acute
        // Full-width digits count as hexadecimal digits but not as a byte.
        {"#\uFF26\uFF26\uFF26", "Invalid hex component '\uFF26\uFF26'."},
        {"#1\uFF10FFFF", "Invalid hex component '1\uFF10'."},
        {"\uFF41\uFF41\uFF41\uFF41\uFF41\uFF41", "Invalid hex component '\uFF41\uFF41'."},
        {"rgb(", "Malformed rgb() syntax."},
        {"rgb(1, 2, 3", "Malformed rgb() syntax."},
        {"rgba(", "Malformed rgb() syntax."},
        {"rgb(1, 2)", "rgb() requires 3 or 4 numeric channels."},
        {"rgb()", "rgb() requires 3 or 4 numeric channels."},
        {"rgb(1, 2, 3, 4, 5)", "rgb() requires 3 or 4 numeric channels."},
        {"rgb(300, 0, 0)", "RGB channel '300' must be 0...255."},
        {"rgb(0, -1, 0)", "RGB channel '-1' must be 0...255."},
        {"RGB(ABC, 0, 0)", "RGB channel 'abc' must be 0...255."},
        {"RGB(\u00C4\u00D6, 0, 0)", "RGB channel '\u00E4\u00F6' must be 0...255."},
        {"RGB(I, 0, 0)", "RGB channel 'i' must be 0...255."}, // never the Turkish dotless i
        {"rgb(50%%, 0, 0)", "RGB channel '50%%' must be 0...255."},
        {"rgb(%, 0, 0)", "RGB channel '%' must be 0...255."},
        {"rgb(., 0, 0)", "RGB channel '.' must be 0...255."},
        {"rgb(1e, 0, 0)", "RGB channel '1e' must be 0...255."},
        {"rgb(1e999, 0, 0)", "RGB channel '1e999' must be 0...255."},
        {"rgb(inf, 0, 0)", "RGB channel 'inf' must be 0...255."},
        {"rgb(nan, 0, 0)", "RGB channel 'nan' must be 0...255."},
        {"rgb(0x10, 0, 0)", "RGB channel '0x10' must be 0...255."},
        {"rgb(1, 2, x3)", "RGB channel 'x3' must be 0...255."},
        {"rgb(x1, 2, x3)", "RGB channel 'x1' must be 0...255."}, // the first bad piece decides
        {"rgba(0, 0, 0, 1.5)", "Alpha '1.5' must be 0...1 or percentage."},
        {"rgba(0, 0, 0, -0.1)", "Alpha '-0.1' must be 0...1 or percentage."},
        {"rgba(0, 0, 0, half)", "Alpha 'half' must be 0...1 or percentage."},
        {"hsl(", "Malformed hsl() syntax."},
        {"hsl(10, 20%, 30%", "Malformed hsl() syntax."},
        {"hsl(1, 2)", "hsl() requires 3 or 4 values."},
        {"hsla(1, 2, 3, 4, 5)", "hsl() requires 3 or 4 values."},
        {"hsl(1turn, 50%, 50%)", "Invalid numeric values in hsl()."},
        {"hsl(1rad, 50%, 50%)", "Invalid numeric values in hsl()."},
        {"HSL(10, X, 30)", "Invalid numeric values in hsl()."},
        {"hsl(10, 20%, 30%, 2)", "Alpha '2' must be 0...1 or percentage."},
        {"hsl(x, 20%, 30%, 2)", "Invalid numeric values in hsl()."}, // numbers are checked before alpha
    };
    // A successful parse is itself the failure here, and the colour it produced is printed with
    // its alpha to show what was wrongly accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            const ColorValue color = Engine::parseColor(c.input);
            ADD_FAILURE() << "parsed as " << color.hexWithOptionalAlpha();
        } catch (const VedeRirurError& error) {
            EXPECT_EQ(error.errorCase(), VedeRirurError::Case::invalidColor);
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.errorDescription(), std::string("Color Error: ") + c.message);
        }
    }
}

TEST(DesignAndColorEngineTest, TextFormsOfTheWorkedExamples) {
    struct Case {
        ColorValue color;
        const char* hsl;
        const char* hsb;
        const char* cmyk;
    };
    const Case cases[] = {
        {{1, 0.663, 0.361, 1}, "hsl(28, 100%, 68%)", "hsb(28\u00B0, 64%, 100%)", "cmyk(0%, 34%, 64%, 0%)"},
        {{0.2, 0.4, 0.6, 0.5},
         "hsla(210, 50%, 40%, 0.50)",
         "hsb(210\u00B0, 67%, 60%)",
         "cmyk(67%, 33%, 0%, 40%)"},
        {{0, 0, 0, 1}, "hsl(0, 0%, 0%)", "hsb(0\u00B0, 0%, 0%)", "cmyk(0%, 0%, 0%, 100%)"},
        {{1, 0, 0, 1}, "hsl(0, 100%, 50%)", "hsb(0\u00B0, 100%, 100%)", "cmyk(0%, 100%, 100%, 0%)"},
        {{1, 1, 1, 1}, "hsl(0, 0%, 100%)", "hsb(0\u00B0, 0%, 100%)", "cmyk(0%, 0%, 0%, 0%)"},
        {{0.5, 0.5, 0.5, 0.999}, "hsl(0, 0%, 50%)", "hsb(0\u00B0, 0%, 50%)", "cmyk(0%, 0%, 0%, 50%)"},
        {{0.5, 0.5, 0.5, 0.99}, "hsla(0, 0%, 50%, 0.99)", "hsb(0\u00B0, 0%, 50%)", "cmyk(0%, 0%, 0%, 50%)"},
        // Hue 359.7 rounds to 360 and stays 360: never wrapped after rounding.
        {{1, 0, 0.005, 1}, "hsl(360, 100%, 50%)", "hsb(360\u00B0, 100%, 100%)", "cmyk(0%, 100%, 100%, 0%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hsl);
        EXPECT_EQ(Engine::hslString(c.color), c.hsl);
        EXPECT_EQ(Engine::hsbString(c.color), c.hsb);
        EXPECT_EQ(Engine::cmykString(c.color), c.cmyk);
    }
}

// Greys must come out with hue and saturation exactly 0 and lightness exactly the channel value,
// with no rounding drift for any of the five sampled levels.
TEST(DesignAndColorEngineTest, ConversionsAtTheirBoundaries) {
    for (double grey : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        SCOPED_TRACE(grey);
        const auto hsl = Engine::toHSL(ColorValue(grey, grey, grey, 1));
        EXPECT_EQ(hsl.h, 0);
        EXPECT_EQ(hsl.s, 0);
        EXPECT_EQ(hsl.l, grey);
    }
    // Black gives key 1 with cyan, magenta and yellow all 0, so dividing by 1 - key = 0 never
    // reaches the result; white gives all four at 0.
    EXPECT_EQ(Engine::toCMYK(ColorValue(0, 0, 0, 1)), (Engine::CMYK{0, 0, 0, 1}));
    EXPECT_EQ(Engine::toCMYK(ColorValue(1, 1, 1, 1)), (Engine::CMYK{0, 0, 0, 0}));
    // Red is the maximum and blue barely above green, so the hue is 360 - 60 * 0.005 / 1 = 359.7,
    // just short of a full turn.
    EXPECT_NEAR(Engine::toHSL(ColorValue(1, 0, 0.005, 1)).h, 359.7, 1e-9);
    // For black both maximum and chroma are 0, and saturation must still be 0 rather than the
    // result of 0 / 0.
    EXPECT_EQ(Engine::toHSB(ColorValue(0, 0, 0, 1)), (Engine::HSB{0, 0, 0}));

    // Hue wraps with a truncating remainder; every sector gives its primary or secondary colour.
    struct HueCase {
        double hue;
        ColorValue expected;
    };
    // -30 must give the same colour as 330 (red 1, blue 0.5), and 720 and -360 must give pure red.
    // Values of ±1e-20 must also stay pure red on both sides of zero. The other rows land on one
    // primary or secondary at each 60-degree boundary.
    const HueCase hues[] = {{-30, {1, 0, 0.5, 1}}, {720, {1, 0, 0, 1}},   {60, {1, 1, 0, 1}},
                            {120, {0, 1, 0, 1}},   {180, {0, 1, 1, 1}},   {240, {0, 0, 1, 1}},
                            {300, {1, 0, 1, 1}},   {330, {1, 0, 0.5, 1}}, {-360, {1, 0, 0, 1}},
                            {1e-20, {1, 0, 0, 1}}, {-1e-20, {1, 0, 0, 1}}};
    for (const HueCase& c : hues) {
        SCOPED_TRACE(c.hue);
        expectChannelsNear(Engine::fromHSL(c.hue, 1, 0.5, 1), c.expected, 1e-12);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN saturation must still yield the grey at the given lightness, and the out-of-range
    // alpha 2 is clamped to 1.
    EXPECT_EQ(Engine::fromHSL(0, nan, 0.5, 2), ColorValue(0.5, 0.5, 0.5, 1));
    // For a NaN hue only a red channel inside 0...1 is required; no particular colour is pinned.
    const ColorValue fromNaNHue = Engine::fromHSL(nan, 1, 0.5, 1);
    EXPECT_TRUE(fromNaNHue.red >= 0 && fromNaNHue.red <= 1);
}

// The candidate the lightness search reaches after `steps` steps in `direction` from the colour's own
// lightness, added step by step as the search does.
ColorValue stepped(const ColorValue& color, double direction, int steps) {
    // Hue and saturation are held at the colour's own values, and only lightness moves.
    const auto hsl = Engine::toHSL(color);
    double lightness = hsl.l;
    for (int i = 0; i < steps; ++i)
        lightness = std::clamp(lightness + direction * 0.015, 0.0, 1.0);
    // Alpha is forced to 1, so a translucent start yields an opaque candidate; for half black, one
    // step down clamps lightness at 0 and gives opaque black.
    return Engine::fromHSL(hsl.h, hsl.s, lightness, 1);
}

// Each row fixes the ratio, the four WCAG pass flags (AA large 3, AA normal and AAA large 4.5, AAA
// normal 7) and the suggested foreground with its ratio. Example: grey 0.5 has luminance 0.214, so
// on white the ratio is 1.05 / 0.264 = 3.977, which passes only AA large.
TEST(DesignAndColorEngineTest, ReportsOfTheWorkedExamples) {
    // One bit per WCAG level, so a row's passing levels are OR-ed together, and all = 15 sets the
    // four bits.
    enum Flags {
        none = 0,
        aaLarge = 1,
        aaNormal = 2,
        aaaLarge = 4,
        aaaNormal = 8,
        all = 15
    };
    struct Case {
        const char* name;
        ColorValue foreground;
        ColorValue background;
        double ratio;
        int flags;
        double direction; // 0: the foreground itself is kept
        // Number of 0.015 lightness steps from the foreground's own lightness to the first
        // candidate reaching 4.5; -1 darkens and +1 lightens.
        int steps;
        ColorValue suggestedAbout;
        double suggestedRatio;
    };
    // "blue on dark" starts at lightness 0.4 and lightens 9 steps to 0.535, which at hue 210 is
    // exactly the green channel expected. "grey on grey" darkens 24 steps from 0.45 to 0.09. "half
    // black on white" composites to grey 0.5 first, so its ratio matches plain grey.
    const Case cases[] = {
        {"black on white", {0, 0, 0, 1}, {1, 1, 1, 1}, 21, all, 0, 0, {0, 0, 0, 1}, 21},
        {"grey on white",
         {0.5, 0.5, 0.5, 1},
         {1, 1, 1, 1},
         3.977,
         aaLarge,
         -1,
         3,
         {0.455, 0.455, 0.455, 1},
         4.672},
        {"orange on white",
         {1, 0.663, 0.361, 1},
         {1, 1, 1, 1},
         1.894,
         none,
         -1,
         21,
         {0.731, 0.345, 0, 1},
         4.670},
        {"blue on dark",
         {0.2, 0.4, 0.6, 1},
         {0.1, 0.1, 0.1, 1},
         2.917,
         none,
         +1,
         9,
         {0.3025, 0.535, 0.7675, 1},
         4.712},
        {"grey on grey",
         {0.45, 0.45, 0.45, 1},
         {0.5, 0.5, 0.5, 1},
         1.197,
         none,
         -1,
         24,
         {0.09, 0.09, 0.09, 1},
         4.510},
        {"half black on white", {0, 0, 0, 0.5}, {1, 1, 1, 1}, 3.977, aaLarge, -1, 1, {0, 0, 0, 1}, 21},
        // Background luminance 0.179: white (4.588) and black (4.577) both pass, so only the order of the
        // directions decides; below 0.25 lighter comes first, up to the clamped white.
        {"grey on a slightly lighter grey",
         {0.45, 0.45, 0.45, 1},
         {0.46, 0.46, 0.46, 1},
         1.037,
         none,
         +1,
         37,
         {1, 1, 1, 1},
         4.588},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WCAGContrastReport report = Engine::wcagReport(c.foreground, c.background);
        EXPECT_EQ(report.foreground, c.foreground);
        EXPECT_EQ(report.background, c.background);
        EXPECT_NEAR(report.ratio, c.ratio, 5e-4);
        EXPECT_EQ(report.passesAALarge, (c.flags & aaLarge) != 0);
        EXPECT_EQ(report.passesAANormal, (c.flags & aaNormal) != 0);
        EXPECT_EQ(report.passesAAALarge, (c.flags & aaaLarge) != 0);
        EXPECT_EQ(report.passesAAANormal, (c.flags & aaaNormal) != 0);
        EXPECT_NEAR(report.suggestedRatio, c.suggestedRatio, 5e-4);
        expectChannelsNear(report.suggestedForeground, c.suggestedAbout, 5e-4);
        // Direction 0 marks a foreground that already passes AA normal, and the report must hand
        // back that same colour and ratio unchanged.
        if (c.direction == 0) {
            EXPECT_EQ(report.suggestedForeground, c.foreground);
            EXPECT_EQ(report.suggestedRatio, report.ratio);
            continue;
        }
        // Exactly the step the search stops at, and the step before it falls short.
        EXPECT_EQ(report.suggestedForeground, stepped(c.foreground, c.direction, c.steps));
        const ColorValue before = stepped(c.foreground, c.direction, c.steps - 1);
        // With one step, the previous candidate is the foreground rebuilt opaque; for half black
        // that is opaque black at ratio 21, so the check is skipped.
        if (c.steps > 1) {
            EXPECT_LT(Engine::contrastRatio(before, c.background), 4.5);
        }
        EXPECT_GE(report.suggestedRatio, 4.5);
    }
    // Lightening the grey fails all the way to white before darkening starts.
    EXPECT_LT(Engine::contrastRatio(ColorValue(1, 1, 1, 1), ColorValue(0.5, 0.5, 0.5, 1)), 4.5);
}

// #767676 and #777777 sit on either side of the 4.5 AA normal threshold on white, one byte apart.
TEST(DesignAndColorEngineTest, AANormalBoundaryOnWhite) {
    const ColorValue white(1, 1, 1, 1);
    const WCAGContrastReport passing = Engine::wcagReport(Engine::parseColor("#767676"), white);
    EXPECT_NEAR(passing.ratio, 4.54, 0.005);
    EXPECT_TRUE(passing.passesAANormal);
    EXPECT_TRUE(passing.passesAAALarge);
    EXPECT_FALSE(passing.passesAAANormal);
    // A colour that already passes is returned as its own suggestion.
    EXPECT_EQ(passing.suggestedForeground, passing.foreground);

    const WCAGContrastReport failing = Engine::wcagReport(Engine::parseColor("#777777"), white);
    EXPECT_NEAR(failing.ratio, 4.48, 0.005);
    EXPECT_FALSE(failing.passesAANormal);
    EXPECT_FALSE(failing.passesAAALarge);
    EXPECT_TRUE(failing.passesAALarge);
    EXPECT_NE(failing.suggestedForeground, failing.foreground);
    EXPECT_GE(failing.suggestedRatio, 4.5);

    // A suggestion is copied and applied as its hex: the rounded colour passes as well. For #009933 the
    // first step that passes (4.509) rounds to #008A2E, which reads 4.492.
    for (const char* hex : {"#009933", "#777777", "#FFA95C", "#E91E63", "#00BCD4"}) {
        SCOPED_TRACE(hex);
        const WCAGContrastReport report = Engine::wcagReport(Engine::parseColor(hex), white);
        // ASSERT stops the test if a sample already passes, since a passing colour would make the
        // hex round trip below prove nothing.
        ASSERT_FALSE(report.passesAANormal);
        // The suggestion goes through hexString and back through parseColor, as a pasted hex
        // would. Rounding to bytes can lower the ratio, so the suggested colour must keep its pass
        // after rounding.
        const ColorValue applied = Engine::parseColor(report.suggestedForeground.hexString());
        EXPECT_GE(Engine::contrastRatio(applied, white), 4.5);
    }
}

TEST(DesignAndColorEngineTest, TranslucencyAndIdenticalColours) {
    const ColorValue white(1, 1, 1, 1);
    // 0.999 counts as opaque and is not composited; 0.998 is.
    const ColorValue nearlyOpaque(0.2, 0.4, 0.6, 0.999);
    EXPECT_EQ(Engine::compositeOver(nearlyOpaque, white), nearlyOpaque);
    const ColorValue composited = Engine::compositeOver(ColorValue(0.2, 0.4, 0.6, 0.998), white);
    EXPECT_EQ(composited.alpha, 1);
    // Standard over: 0.2 * 0.998 for the colour plus white 1 * (1 - 0.998) = 0.002, with the
    // result forced opaque.
    EXPECT_NEAR(composited.red, 0.2 * 0.998 + 0.002, 1e-12);

    const WCAGContrastReport halfBlack = Engine::wcagReport(ColorValue(0, 0, 0, 0.5), white);
    // Black at alpha 0.5 over white becomes grey 0.5, whose linearised luminance is 0.214; the
    // report therefore measures the composite, not the raw black.
    EXPECT_NEAR(halfBlack.foregroundLuminance, 0.214, 5e-4);
    EXPECT_NEAR(halfBlack.ratio, 3.98, 5e-3);
    EXPECT_EQ(halfBlack.suggestedForeground, ColorValue(0, 0, 0, 1));

    // The background's own alpha plays no part.
    const WCAGContrastReport translucentBackground =
        Engine::wcagReport(ColorValue(0, 0, 0, 1), ColorValue(1, 1, 1, 0.3));
    // Exactly 21 means white's luminance 1 is used as is, with nothing composited for the 0.3
    // alpha.
    EXPECT_EQ(translucentBackground.ratio, 21);
    EXPECT_EQ(translucentBackground.backgroundLuminance, 1);

    const ColorValue grey(0.4, 0.4, 0.4, 1);
    // Identical colours give a ratio of exactly 1 and fail every level, yet a suggestion of at
    // least 4.5 is still produced, and it is opaque.
    const WCAGContrastReport same = Engine::wcagReport(grey, grey);
    EXPECT_EQ(same.ratio, 1);
    EXPECT_FALSE(same.passesAALarge || same.passesAANormal || same.passesAAALarge || same.passesAAANormal);
    EXPECT_GE(same.suggestedRatio, 4.5);
    EXPECT_EQ(same.suggestedForeground.alpha, 1);
}

TEST(DesignAndColorEngineTest, HarmoniesTintsAndShades) {
    const ColorHarmonies h = Engine::harmonies(ColorValue(1, 0.663, 0.361, 1));
    const double tolerance = 5e-4;
    expectChannelsNear(h.complementary, {0.361, 0.698, 1, 1}, tolerance);
    ASSERT_EQ(h.analogous.size(), 2u);
    expectChannelsNear(h.analogous[0], {1, 0.361, 0.3785, 1}, tolerance);
    expectChannelsNear(h.analogous[1], {1, 0.9825, 0.361, 1}, tolerance);
    ASSERT_EQ(h.triadic.size(), 2u);
    expectChannelsNear(h.triadic[0], {0.361, 1, 0.663, 1}, tolerance);
    expectChannelsNear(h.triadic[1], {0.663, 0.361, 1, 1}, tolerance);
    ASSERT_EQ(h.tints.size(), 5u);
    ASSERT_EQ(h.shades.size(), 5u);
    expectChannelsNear(h.tints[0], {1, 0.7237, 0.476, 1}, tolerance);
    expectChannelsNear(h.tints[4], {1, 1 - 0.337 * 0.18, 1 - 0.639 * 0.18, 1}, tolerance);
    expectChannelsNear(h.shades[0], {0.84, 0.663 * 0.84, 0.361 * 0.84, 1}, tolerance);
    expectChannelsNear(h.shades[4], {0.2, 0.1326, 0.0722, 1}, tolerance);

    // Greys keep their colour through every hue rotation; alpha is dropped.
    const ColorHarmonies grey = Engine::harmonies(ColorValue(0.3, 0.3, 0.3, 0.4));
    const ColorValue opaqueGrey(0.3, 0.3, 0.3, 1);
    for (const ColorValue& c :
         {grey.complementary, grey.analogous[0], grey.analogous[1], grey.triadic[0], grey.triadic[1]})
        expectChannelsNear(c, opaqueGrey, 1e-12);
    for (const ColorValue& c : grey.tints)
        EXPECT_EQ(c.alpha, 1);
}

} // namespace
