#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace VedeRirurCore {

class StructuredValue;

// The engines' one colour: four channels from 0 to 1. Every text form scales a channel to a byte the same
// way (times 255, rounded half away from zero), so a colour reads the same in every form.
struct ColorValue {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Opaque black.
    ColorValue() = default;
    // Clamps each argument into 0...1; a negative or not-a-number argument becomes 0.
    ColorValue(double red, double green, double blue, double alpha);
    // The channels exactly as stored elsewhere (a settings file), without clamping.
    static ColorValue unclamped(double red, double green, double blue, double alpha);

    // The channel as a byte, 0 to 255. Channels outside 0...1 (only reachable through unclamped) give
    // the nearest byte, not-a-number gives 0.
    std::int64_t r255() const;
    std::int64_t g255() const;
    std::int64_t b255() const;
    std::int64_t a255() const;
    // 0xRRGGBB; alpha is not included.
    std::uint32_t hexUInt32() const;
    // Opaque when the alpha byte is 255 (alpha at least 254.5/255); every other alpha is translucent.
    bool isOpaque() const { return a255() > 254; }

    // "#RRGGBB", upper case; never shows alpha.
    std::string hexString() const;
    // "#RRGGBB" when opaque, else "#RRGGBBAA".
    std::string hexWithOptionalAlpha() const;
    // The list identifier: the rounded byte form, so distinct values may share it.
    std::string id() const { return hexWithOptionalAlpha(); }
    // "rgb(r, g, b)" when opaque, else "rgba(r, g, b, a)" with the stored alpha to two decimals.
    std::string rgbString() const;
    // "Color(hex: 0xRRGGBB)" when opaque, else with ", opacity: a" (stored alpha, two decimals).
    std::string swiftUICode() const;
    // "--" + name + ": " + hexWithOptionalAlpha + ";". The name is inserted as given.
    std::string cssCustomProperty(std::string_view name) const;

    // The JSON form: an object with the number members "red", "green", "blue" and "alpha", in that order.
    StructuredValue encoded() const;
    // The four members (all required, each a number; other members ignored) as stored, without clamping;
    // nothing when the value is not such an object.
    static std::optional<ColorValue> decoded(const StructuredValue& value);

    // Channel by channel as numbers: a not-a-number channel never compares equal, 0 equals -0.
    bool operator==(const ColorValue&) const = default;
};

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::ColorValue> {
    std::size_t operator()(const VedeRirurCore::ColorValue& color) const noexcept;
};
