#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace VevoZov {

// An sRGB colour from a packed 0xRRGGBB value; bits 24 to 31 are ignored.
QColor vazeColorFromHex(std::uint32_t hex, double opacity = 1.0);

// The three stops of a palette's ground gradient, top-leading to bottom-trailing.
struct VazeGroundStops {
    QColor topLeft;
    QColor middle;
    QColor bottomRight;
};

// One ground stop as plain numbers from 0 to 1.
struct VazeRGBStop {
    double r = 0;
    double g = 0;
    double b = 0;
    bool operator==(const VazeRGBStop&) const = default;
};

// The nine dark colour themes. Every ground is dark; this application uses deepAmber, whose accent is
// the studio-wide accent colour. None of the colours follows the desktop's light or dark appearance.
class VazeProductPalette {
public:
    enum Case : std::uint8_t {
        deepViolet,
        deepCrimson,
        deepAmber,
        deepEmerald,
        deepCobalt,
        deepIndigo,
        deepAbyss,
        deepCoral,
        deepCyan
    };
    static constexpr std::size_t caseCount = 9;

    constexpr VazeProductPalette(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // The case name.
    QString rawValue() const;
    // The case whose name equals the text exactly (case-sensitive).
    static std::optional<VazeProductPalette> fromRawValue(QStringView text);
    // In declaration order.
    static const std::array<VazeProductPalette, caseCount>& allCases();

    VazeGroundStops groundStops() const;
    QColor accentColor() const;
    // The ground stops written to three decimals: fixed values, not derived from groundStops().
    std::array<VazeRGBStop, 3> rgbStops() const;

    // Encodes as the case name; decoding gives nothing for anything but an exact case name.
    QJsonValue toJson() const;
    static std::optional<VazeProductPalette> fromJson(const QJsonValue& value);

private:
    Case value_;
};

} // namespace VevoZov
