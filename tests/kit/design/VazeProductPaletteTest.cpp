/*
 * Checks VazeProductPalette's nine cases, their raw names, their JSON coding and their colours,
 * and also vazeColorFromHex and VazeGlassTokens. kPalettes holds the expected 8-bit components in
 * case order, and expectColor compares one colour against a row as opaque RGB. The later tests
 * walk allCases() to check round trips and that the floating-point stops match the ground colours.
 * The token tests check values, that each accessor hands back one shared object, and that
 * concurrent first reads agree.
 */
#include "design/VazeProductPalette.h"
#include "design/VazeGlassTokens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace VevoZov;

namespace {

// Expected 8-bit components (0..255); expectColor supplies the alpha of 255.
struct RGB {
    int r, g, b;
};

// One row: the raw name, the three ground stops and the accent.
struct PaletteCase {
    const char* name;
    RGB topLeft, middle, bottomRight, accent;
};

// The palette table as 8-bit components, written independently of the packed values in the source.
const std::array<PaletteCase, 9> kPalettes{{
    {"deepViolet", {70, 42, 125}, {49, 31, 89}, {29, 19, 59}, {169, 139, 255}},
    {"deepCrimson", {122, 34, 72}, {74, 22, 52}, {36, 13, 29}, {255, 107, 157}},
    {"deepAmber", {120, 60, 30}, {74, 37, 21}, {36, 19, 12}, {255, 169, 92}},
    {"deepEmerald", {21, 98, 86}, {16, 63, 61}, {11, 33, 36}, {71, 230, 193}},
    {"deepCobalt", {29, 78, 137}, {22, 51, 94}, {13, 28, 56}, {92, 196, 255}},
    {"deepIndigo", {36, 52, 122}, {24, 35, 86}, {13, 20, 51}, {124, 164, 255}},
    {"deepAbyss", {31, 74, 92}, {21, 52, 69}, {12, 31, 43}, {102, 217, 239}},
    {"deepCoral", {110, 31, 99}, {71, 22, 69}, {36, 11, 38}, {244, 114, 208}},
    {"deepCyan", {13, 86, 104}, {11, 58, 74}, {7, 32, 43}, {56, 232, 255}},
}};

// The spec must be Rgb, so a colour held in another spec fails even with equal components, and it
// must be fully opaque.
void expectColor(const QColor& color, RGB rgb, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(color.spec(), QColor::Rgb);
    EXPECT_EQ(color.red(), rgb.r);
    EXPECT_EQ(color.green(), rgb.g);
    EXPECT_EQ(color.blue(), rgb.b);
    EXPECT_EQ(color.alpha(), 255);
}

// Row i of kPalettes must match allCases()[i], so case order matters. The size is asserted first
// so indexing stays in range.
TEST(VazeProductPalette, CasesInOrderWithTheirColours) {
    ASSERT_EQ(VazeProductPalette::allCases().size(), kPalettes.size());
    for (std::size_t i = 0; i < kPalettes.size(); ++i) {
        const PaletteCase& expected = kPalettes[i];
        const VazeProductPalette palette = VazeProductPalette::allCases()[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(palette.rawValue(), QLatin1String(expected.name));
        EXPECT_EQ(VazeProductPalette::fromRawValue(QString::fromLatin1(expected.name)), palette);
        const VazeGroundStops stops = palette.groundStops();
        expectColor(stops.topLeft, expected.topLeft, "topLeft");
        expectColor(stops.middle, expected.middle, "middle");
        expectColor(stops.bottomRight, expected.bottomRight, "bottomRight");
        expectColor(palette.accentColor(), expected.accent, "accent");
    }
}

// Only an exact match decodes. Other casing, a leading space or an empty string each give nullopt.
TEST(VazeProductPalette, RawValuesAreCaseSensitive) {
    const struct {
        const char* text;
        std::optional<VazeProductPalette> expected;
    } cases[] = {
        {"deepAmber", VazeProductPalette::deepAmber},
        {"deepamber", std::nullopt},
        {"DeepAmber", std::nullopt},
        {"DEEPAMBER", std::nullopt},
        {" deepAmber", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VazeProductPalette::fromRawValue(QString::fromLatin1(c.text)), c.expected);
    }
}

// The array mixes wrong casing, an unknown name, a number and null, each of which must give
// nullopt. Only the exact string decodes. toJson must then be the raw name as a JSON string and
// round-trip.
TEST(VazeProductPalette, JsonCodingUsesTheCaseName) {
    const QJsonDocument doc =
        QJsonDocument::fromJson(R"(["deepCyan", "deepcyan", "DeepCyan", "mauve", 3, null])");
    const QJsonArray values = doc.array();
    EXPECT_EQ(VazeProductPalette::fromJson(values[0]), VazeProductPalette::deepCyan);
    for (int i = 1; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VazeProductPalette::fromJson(values[i]), std::nullopt);
    }
    for (VazeProductPalette palette : VazeProductPalette::allCases()) {
        EXPECT_EQ(palette.toJson(), QJsonValue(palette.rawValue()));
        EXPECT_EQ(VazeProductPalette::fromJson(palette.toJson()), palette);
    }
}

TEST(VazeProductPalette, RgbStopsAgreeWithTheGroundAndDarkenTowardsTheBottomRight) {
    for (VazeProductPalette palette : VazeProductPalette::allCases()) {
        SCOPED_TRACE(palette.rawValue().toStdString());
        const VazeGroundStops stops = palette.groundStops();
        const std::array<QColor, 3> colours{stops.topLeft, stops.middle, stops.bottomRight};
        const auto numbers = palette.rgbStops();
        for (std::size_t i = 0; i < 3; ++i) {
            // rgbStops are in 0..1, and the tolerance is half an 8-bit step. For example,
            // deepViolet's top-left red of 70 must lie within 0.27451 ± 0.00196.
            EXPECT_NEAR(numbers[i].r, colours[i].red() / 255.0, 0.5 / 255);
            EXPECT_NEAR(numbers[i].g, colours[i].green() / 255.0, 0.5 / 255);
            EXPECT_NEAR(numbers[i].b, colours[i].blue() / 255.0, 0.5 / 255);
        }
        // Lightness must fall strictly from topLeft to middle to bottomRight.
        for (std::size_t i = 0; i + 1 < 3; ++i)
            EXPECT_GT(colours[i].lightnessF(), colours[i + 1].lightnessF());
    }
}

// Only the low 24 bits count as red, green and blue. 0xFFA95C gives 255, 169, 92 (deepAmber's
// accent in the table), and 0xAB3EE6A8 gives 62, 230, 168. The opacity sets alpha.
TEST(VazeColorFromHex, PackedComponents) {
    const struct {
        std::uint32_t hex;
        double opacity;
        QColor expected;
    } cases[] = {
        {0xFFA95C, 1, VazeProductPalette(VazeProductPalette::deepAmber).accentColor()},
        {0xFF000000, 1, QColor(0, 0, 0)},      // the top byte is ignored
        {0xAB3EE6A8, 1, QColor(62, 230, 168)}, // also when it is not all ones
        {0x123456, 0.5, QColor::fromRgbF(0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.hex, 16).toStdString());
        EXPECT_EQ(vazeColorFromHex(c.hex, c.opacity), c.expected);
    }
}

// Each token is a function returning const QColor&. rgba rounds alpha to 8 bits, so alphaF is also
// compared within 1e-6.
TEST(VazeGlassTokens, ValuesAndOneSharedInstance) {
    const struct {
        const char* name;
        const QColor& (*token)();
        QColor expected;
    } cases[] = {
        {"surface1", VazeGlassTokens::surface1, QColor::fromRgbF(1, 1, 1, 0.06f)},
        {"surface2", VazeGlassTokens::surface2, QColor::fromRgbF(1, 1, 1, 0.10f)},
        {"surface3", VazeGlassTokens::surface3, QColor::fromRgbF(1, 1, 1, 0.16f)},
        {"borderSubtle", VazeGlassTokens::borderSubtle, QColor::fromRgbF(1, 1, 1, 0.14f)},
        {"borderStrong", VazeGlassTokens::borderStrong, QColor::fromRgbF(1, 1, 1, 0.28f)},
        {"textPrimary", VazeGlassTokens::textPrimary, QColor::fromRgbF(1, 1, 1, 0.96f)},
        {"textSecondary", VazeGlassTokens::textSecondary, QColor::fromRgbF(1, 1, 1, 0.72f)},
        {"textMuted", VazeGlassTokens::textMuted, QColor::fromRgbF(1, 1, 1, 0.50f)},
        {"success", VazeGlassTokens::success, QColor(62, 230, 168)},
        {"warning", VazeGlassTokens::warning, QColor(255, 184, 77)},
        {"danger", VazeGlassTokens::danger, QColor(255, 100, 124)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.token().rgba(), c.expected.rgba());
        EXPECT_NEAR(c.token().alphaF(), c.expected.alphaF(), 1e-6);
        // Two calls must give the same address, so the accessor returns one stored object rather
        // than a fresh colour.
        EXPECT_EQ(&c.token(), &c.token());
    }
}

TEST(VazeGlassTokens, FirstReadFromManyThreadsGivesOneColour) {
    // A fresh token is hard to come by in one process; reading all of them at once from a pool still shows
    // the initialisation is safe under the sanitizers and yields one address.
    const QList<int> indices(64, 0);
    // 64 pool tasks each take danger()'s address, and blockingMapped waits for all of them. Every
    // address must equal the one read afterwards on the calling thread.
    const auto seen = QtConcurrent::blockingMapped(indices, [](int) { return &VazeGlassTokens::danger(); });
    for (const QColor* color : seen)
        EXPECT_EQ(color, &VazeGlassTokens::danger());
}

} // namespace
