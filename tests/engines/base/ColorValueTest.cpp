/*
 * Checks ColorValue's text forms, byte rounding, clamping, hashing and JSON coding through tables
 * of colours and expected outputs. Every text form is built from per-channel bytes (channel × 255,
 * rounded half away from zero and kept within 0 to 255). Whether alpha is printed depends on the
 * alpha byte being 255, not on the stored alpha being exactly 1. The clamping constructor maps NaN
 * and values below zero to 0 and values above one to 1, while unclamped keeps channels as given.
 * Equality and hashing use the stored doubles, but id() uses the byte form.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ColorValue.h"
#include "base/StructuredValue.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

// One colour with each text form expected of it. hex and hexWithAlpha differ only when the alpha
// byte is below 255.
struct FormCase {
    ColorValue color;
    const char* hex;
    const char* hexWithAlpha;
    const char* rgb;
    const char* swiftUI;
    const char* cssProperty;
};

TEST(ColorValueTest, TextFormsOfTheWorkedExamples) {
    const FormCase cases[] = {
        {{1, 0.663, 0.361, 1},
         "#FFA95C",
         "#FFA95C",
         "rgb(255, 169, 92)",
         "Color(hex: 0xFFA95C)",
         "--brand-accent: #FFA95C;"},
        {{0.2, 0.4, 0.6, 0.5},
         "#336699",
         "#33669980",
         "rgba(51, 102, 153, 0.50)",
         "Color(hex: 0x336699, opacity: 0.50)",
         "--brand-accent: #33669980;"},
        // The opaque test works on the alpha byte (FE), the printed alpha is the stored one (1.00).
        {{0.5, 0.5, 0.5, 0.998},
         "#808080",
         "#808080FE",
         "rgba(128, 128, 128, 1.00)",
         "Color(hex: 0x808080, opacity: 1.00)",
         "--brand-accent: #808080FE;"},
        {{0, 0, 0, 0},
         "#000000",
         "#00000000",
         "rgba(0, 0, 0, 0.00)",
         "Color(hex: 0x000000, opacity: 0.00)",
         "--brand-accent: #00000000;"},
        // 0.999 × 255 rounds to 255: opaque.
        {{0.5, 0.5, 0.5, 0.999},
         "#808080",
         "#808080",
         "rgb(128, 128, 128)",
         "Color(hex: 0x808080)",
         "--brand-accent: #808080;"},
        {{1, 1, 1, 1},
         "#FFFFFF",
         "#FFFFFF",
         "rgb(255, 255, 255)",
         "Color(hex: 0xFFFFFF)",
         "--brand-accent: #FFFFFF;"},
        // 0.05 × 255 = 12.75 → 13 and 0.002 × 255 = 0.51 → 1: single hex digits are zero-padded.
        {{0.05, 0.002, 0, 0.01},
         "#0D0100",
         "#0D010003",
         "rgba(13, 1, 0, 0.01)",
         "Color(hex: 0x0D0100, opacity: 0.01)",
         "--brand-accent: #0D010003;"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.hexWithAlpha);
        EXPECT_EQ(c.color.hexString(), c.hex);
        EXPECT_EQ(c.color.hexWithOptionalAlpha(), c.hexWithAlpha);
        // id() must equal hexWithOptionalAlpha, so colours with the same bytes share an id.
        EXPECT_EQ(c.color.id(), c.hexWithAlpha);
        EXPECT_EQ(c.color.rgbString(), c.rgb);
        EXPECT_EQ(c.color.swiftUICode(), c.swiftUI);
        EXPECT_EQ(c.color.cssCustomProperty("brand-accent"), c.cssProperty);
    }
}

TEST(ColorValueTest, ByteValuesRoundHalfAwayFromZero) {
    struct Case {
        double channel;
        std::int64_t byte;
    };
    const Case cases[] = {
        {0.5, 128},         // 127.5 → 128, where truncation would give 127
        {0.998, 254},       // 254.49 → 254 (FE)
        {0.999, 255},       // 254.745 → 255
        {254.5 / 255, 255}, // the exact half rounds up
        {0.663, 169},       // 169.065
        {0.361, 92},        // 92.055
        {1.5 / 255, 2},     // 1.5 → 2
        {0.0019, 0},        // 0.4845
        {0, 0},
        {1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // All four channels get the same value, so one case checks the rounding of r, g, b and a
        // alike.
        const ColorValue color(c.channel, c.channel, c.channel, c.channel);
        EXPECT_EQ(color.r255(), c.byte);
        EXPECT_EQ(color.g255(), c.byte);
        EXPECT_EQ(color.b255(), c.byte);
        EXPECT_EQ(color.a255(), c.byte);
    }
    EXPECT_EQ(ColorValue(0.5, 0.5, 0.5, 1).hexString(), "#808080");
}

TEST(ColorValueTest, InitializerClampsEveryChannel) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        double out;
    };
    // NaN and -infinity clamp to 0, +infinity clamps to 1, and -0.0 must come out as 0.
    const Case cases[] = {{-0.2, 0}, {1.4, 1},     {nan, 0}, {2, 1}, {-3, 0},  {inf, 1},
                          {-inf, 0}, {0.25, 0.25}, {0, 0},   {1, 1}, {-0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const ColorValue color(c.in, c.in, c.in, c.in);
        EXPECT_EQ(color.red, c.out);
        EXPECT_EQ(color.green, c.out);
        EXPECT_EQ(color.blue, c.out);
        EXPECT_EQ(color.alpha, c.out);
        // EXPECT_EQ cannot tell -0.0 from 0, so the sign bit is checked separately: the clamp must
        // not keep a negative zero.
        EXPECT_FALSE(std::signbit(color.red));
    }
    const ColorValue mixed(-0.2, 1.4, nan, 2);
    // Each channel is clamped on its own: -0.2 becomes 0, 1.4 becomes 1, NaN becomes 0 and 2
    // becomes 1.
    EXPECT_EQ(mixed, ColorValue::unclamped(0, 1, 0, 1));
}

TEST(ColorValueTest, HexIntegerLeavesAlphaOut) {
    // The three bytes are packed as 0xRRGGBB: 255, 169, 92 give 0xFFA95C, which is 16755036.
    // Alpha, even 0, is left out.
    EXPECT_EQ(ColorValue(1, 0.663, 0.361, 1).hexUInt32(), 0xFFA95Cu);
    EXPECT_EQ(ColorValue(1, 0.663, 0.361, 1).hexUInt32(), 16755036u);
    EXPECT_EQ(ColorValue(1, 1, 1, 0).hexUInt32(), 0xFFFFFFu);
    EXPECT_EQ(ColorValue(0, 0, 0, 1).hexUInt32(), 0u);
}

TEST(ColorValueTest, IdentityIsTheByteFormButEqualityIsExact) {
    const ColorValue a(0.5, 0.5, 0.5, 1);
    // 0.501 × 255 = 127.755 rounds to 128, like 0.5 × 255 = 127.5, so the byte forms agree while
    // the stored doubles differ.
    const ColorValue b(0.501, 0.5, 0.5, 1);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.rgbString(), b.rgbString());
    EXPECT_EQ(a.swiftUICode(), b.swiftUICode());
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<ColorValue>()(a), std::hash<ColorValue>()(b));

    const ColorValue copy(0.5, 0.5, 0.5, 1);
    EXPECT_EQ(a, copy);
    EXPECT_EQ(std::hash<ColorValue>()(a), std::hash<ColorValue>()(copy));
    // Zero and negative zero compare and hash alike; not-a-number never equals itself.
    const ColorValue zero = ColorValue::unclamped(0, 0, 0, 1);
    const ColorValue negativeZero = ColorValue::unclamped(-0.0, 0, 0, 1);
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<ColorValue>()(zero), std::hash<ColorValue>()(negativeZero));
    const ColorValue withNaN = ColorValue::unclamped(std::nan(""), 0, 0, 1);
    EXPECT_NE(withNaN, withNaN);
    // The order of the channels counts.
    EXPECT_NE(std::hash<ColorValue>()(ColorValue(1, 0, 0, 1)),
              std::hash<ColorValue>()(ColorValue(0, 1, 0, 1)));
}

TEST(ColorValueTest, CustomPropertyInsertsTheNameUnchanged) {
    const ColorValue color(1, 0.663, 0.361, 1);
    // An empty name still gets the leading "--". The name is inserted without escaping or case
    // changes, non-ASCII letters included.
    EXPECT_EQ(color.cssCustomProperty(""), "--: #FFA95C;");
    EXPECT_EQ(color.cssCustomProperty("çizgi rengi"), "--çizgi rengi: #FFA95C;");
}

TEST(ColorValueTest, StoredValuesOutsideTheUnitRangeGiveTheNearestByte) {
    // unclamped keeps 1.5, -0.5 and NaN as stored. The byte accessors then give 255, 0 and 0, and
    // alpha 2 rounds to byte 255, so the hex has no alpha part.
    const ColorValue wild = ColorValue::unclamped(1.5, -0.5, std::nan(""), 2);
    EXPECT_EQ(wild.red, 1.5);
    EXPECT_EQ(wild.r255(), 255);
    EXPECT_EQ(wild.g255(), 0);
    EXPECT_EQ(wild.b255(), 0);
    EXPECT_EQ(wild.hexWithOptionalAlpha(), "#FF0000");
    EXPECT_EQ(wild.hexUInt32(), 0xFF0000u);
    // Magnitudes like 1e300 must still land on bytes 255 and 0. The alpha byte is 00 here, so the
    // alpha part is printed.
    const ColorValue huge = ColorValue::unclamped(1e300, 0, 0, -1e300);
    EXPECT_EQ(huge.hexWithOptionalAlpha(), "#FF000000");
}

} // namespace

TEST(ColorValue, JSONCodingKeepsChannelsUnchanged) {
    const ColorValue color = ColorValue::unclamped(1, 0.663, 1.25, -0.5);
    // encoded() must list members in red, green, blue, alpha order and keep out-of-range values
    // such as 1.25 and -0.5. Decoding that object must give back an equal colour.
    const StructuredValue encoded = color.encoded();
    ASSERT_TRUE(encoded.isObject());
    std::vector<std::string> keys;
    for (const auto& member : encoded.asObject())
        keys.emplace_back(member.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"red", "green", "blue", "alpha"}));
    EXPECT_EQ(ColorValue::decoded(encoded), color);

    // Decoding must accept members in any order and ignore extra ones, but it needs all four
    // channels as numbers. A missing or null alpha, a boolean channel, or an array root gives
    // nullopt.
    const struct {
        const char* text;
        std::optional<ColorValue> expected;
    } cases[] = {
        {R"({"red": 1, "green": 0.663, "blue": 0.361, "alpha": 1})", ColorValue(1, 0.663, 0.361, 1)},
        {R"({"alpha": 0, "blue": 0, "green": 0, "red": 0, "name": "x"})", ColorValue(0, 0, 0, 0)},
        {R"({"red": 1, "green": 0, "blue": 0})", std::nullopt},
        {R"({"red": 1, "green": 0, "blue": 0, "alpha": null})", std::nullopt},
        {R"({"red": true, "green": 0, "blue": 0, "alpha": 1})", std::nullopt},
        {R"([1, 0, 0, 1])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorValue::decoded(JSONParser(c.text).parseRoot()), c.expected);
    }
}
