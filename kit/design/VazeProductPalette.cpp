/*
 * Backs each palette case with one row of a constant table, so the name, the hex ground stops, the
 * accent and the fixed decimal stops all come from the same row. rawValue and fromRawValue turn a
 * case into its name and back, and the JSON pair wraps them. Hex colours become QColor through
 * vazeColorFromHex.
 */
#include "design/VazeProductPalette.h"

namespace VevoZov {

namespace {

// One palette's data: name is the case name used as text and in JSON, and the four colours are
// packed as 0xRRGGBB.
struct PaletteRow {
    const char16_t* name;
    std::uint32_t topLeft;
    std::uint32_t middle;
    std::uint32_t bottomRight;
    std::uint32_t accent;
    std::array<VazeRGBStop, 3> rgbStops;
};

// Case order. Colours as 0xRRGGBB of the 8-bit sRGB components.
constexpr std::array<PaletteRow, VazeProductPalette::caseCount> rows{{
    {u"deepViolet",
     0x462A7D,
     0x311F59,
     0x1D133B,
     0xA98BFF,
     {{{0.275, 0.165, 0.49}, {0.192, 0.122, 0.349}, {0.114, 0.075, 0.231}}}},
    {u"deepCrimson",
     0x7A2248,
     0x4A1634,
     0x240D1D,
     0xFF6B9D,
     {{{0.478, 0.133, 0.282}, {0.29, 0.086, 0.204}, {0.141, 0.051, 0.114}}}},
    {u"deepAmber",
     0x783C1E,
     0x4A2515,
     0x24130C,
     0xFFA95C,
     {{{0.471, 0.235, 0.118}, {0.29, 0.145, 0.082}, {0.141, 0.075, 0.047}}}},
    {u"deepEmerald",
     0x156256,
     0x103F3D,
     0x0B2124,
     0x47E6C1,
     {{{0.082, 0.384, 0.337}, {0.063, 0.247, 0.239}, {0.043, 0.129, 0.141}}}},
    {u"deepCobalt",
     0x1D4E89,
     0x16335E,
     0x0D1C38,
     0x5CC4FF,
     {{{0.114, 0.306, 0.537}, {0.086, 0.2, 0.369}, {0.051, 0.11, 0.22}}}},
    {u"deepIndigo",
     0x24347A,
     0x182356,
     0x0D1433,
     0x7CA4FF,
     {{{0.141, 0.204, 0.478}, {0.094, 0.137, 0.337}, {0.051, 0.078, 0.2}}}},
    {u"deepAbyss",
     0x1F4A5C,
     0x153445,
     0x0C1F2B,
     0x66D9EF,
     {{{0.122, 0.29, 0.361}, {0.082, 0.204, 0.271}, {0.047, 0.122, 0.169}}}},
    {u"deepCoral",
     0x6E1F63,
     0x471645,
     0x240B26,
     0xF472D0,
     {{{0.431, 0.122, 0.388}, {0.278, 0.086, 0.271}, {0.141, 0.043, 0.149}}}},
    {u"deepCyan",
     0x0D5668,
     0x0B3A4A,
     0x07202B,
     0x38E8FF,
     {{{0.051, 0.337, 0.408}, {0.043, 0.227, 0.29}, {0.027, 0.125, 0.169}}}},
}};

// The enum value is used as the index, which holds only because rows keeps the enum's declaration
// order and has caseCount entries. A new case needs a row at the same position.
const PaletteRow& row(VazeProductPalette palette) {
    return rows[static_cast<std::size_t>(static_cast<VazeProductPalette::Case>(palette))];
}

} // namespace

// Each byte is shifted out and masked: 0x783C1E gives red 0x78 = 120, green 0x3C = 60 and blue
// 0x1E = 30, and the top byte is dropped. Opacity goes to setAlphaF, so the default 1 gives an
// opaque colour.
QColor vazeColorFromHex(std::uint32_t hex, double opacity) {
    QColor color(static_cast<int>((hex >> 16) & 0xFF), static_cast<int>((hex >> 8) & 0xFF),
                 static_cast<int>(hex & 0xFF));
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QString VazeProductPalette::rawValue() const {
    return QString::fromUtf16(row(*this).name);
}

// A linear scan over the nine names with an exact comparison; when nothing matches, the result is
// nullopt.
std::optional<VazeProductPalette> VazeProductPalette::fromRawValue(QStringView text) {
    for (VazeProductPalette palette : allCases())
        if (text == QStringView(row(palette).name))
            return palette;
    return std::nullopt;
}

const std::array<VazeProductPalette, VazeProductPalette::caseCount>& VazeProductPalette::allCases() {
    // A function-local static built on the first call, so the returned reference stays valid for
    // the rest of the program.
    static const std::array<VazeProductPalette, caseCount> cases{deepViolet,  deepCrimson, deepAmber,
                                                                 deepEmerald, deepCobalt,  deepIndigo,
                                                                 deepAbyss,   deepCoral,   deepCyan};
    return cases;
}

VazeGroundStops VazeProductPalette::groundStops() const {
    const PaletteRow& r = row(*this);
    return {vazeColorFromHex(r.topLeft), vazeColorFromHex(r.middle), vazeColorFromHex(r.bottomRight)};
}

QColor VazeProductPalette::accentColor() const {
    return vazeColorFromHex(row(*this).accent);
}

std::array<VazeRGBStop, 3> VazeProductPalette::rgbStops() const {
    return row(*this).rgbStops;
}

QJsonValue VazeProductPalette::toJson() const {
    return QJsonValue(rawValue());
}

// Anything that is not a JSON string, such as a number or null, is refused before any name lookup.
std::optional<VazeProductPalette> VazeProductPalette::fromJson(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}

} // namespace VevoZov
