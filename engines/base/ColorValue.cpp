/*
 * Colour channels with clamping, byte scaling, and the text and JSON forms built on them. Every
 * text form takes its bytes through byteOf, so rounding is the same everywhere, and isOpaque
 * decides whether alpha appears. decoded keeps channels unclamped, and byteOf then bounds
 * out-of-range or NaN values only when bytes are taken.
 */
#include "base/ColorValue.h"

#include <cmath>

#include "base/DecimalText.h"
#include "base/Hashing.h"
#include "base/StructuredValue.h"

namespace VedeRirurCore {
namespace {

double clampUnit(double x) {
    // `x >= 0` is false for NaN as well as for negatives; adding 0.0 turns -0 into +0.
    if (!(x >= 0))
        return 0;
    return x > 1 ? 1 : x + 0.0;
}

std::int64_t byteOf(double channel) {
    // std::round rounds half away from zero: a channel of 0.663 gives 169.065, so 169; 0.5 gives
    // 127.5, so 128.
    const double scaled = std::round(channel * 255);
    // Negative and NaN results give 0, and anything above 255 gives 255 (a channel of 1.2 scales
    // to 306), so the cast only sees 0...255.
    if (!(scaled >= 0))
        return 0;
    return scaled > 255 ? 255 : static_cast<std::int64_t>(scaled);
}

void appendHexTriple(std::string& out, const ColorValue& c) {
    DecimalText::appendHexByte(out, static_cast<std::uint64_t>(c.r255()));
    DecimalText::appendHexByte(out, static_cast<std::uint64_t>(c.g255()));
    DecimalText::appendHexByte(out, static_cast<std::uint64_t>(c.b255()));
}

} // namespace

ColorValue::ColorValue(double r, double g, double b, double a)
    : red(clampUnit(r)), green(clampUnit(g)), blue(clampUnit(b)), alpha(clampUnit(a)) {}

ColorValue ColorValue::unclamped(double r, double g, double b, double a) {
    ColorValue color;
    color.red = r;
    color.green = g;
    color.blue = b;
    color.alpha = a;
    return color;
}

std::int64_t ColorValue::r255() const {
    return byteOf(red);
}
std::int64_t ColorValue::g255() const {
    return byteOf(green);
}
std::int64_t ColorValue::b255() const {
    return byteOf(blue);
}
std::int64_t ColorValue::a255() const {
    return byteOf(alpha);
}

std::uint32_t ColorValue::hexUInt32() const {
    // The channels (1.0, 0.663, 0.361) give bytes 255, 169 and 92: 255*65536 + 169*256 + 92 =
    // 0xFFA95C.
    return static_cast<std::uint32_t>(r255() * 65536 + g255() * 256 + b255());
}

std::string ColorValue::hexString() const {
    std::string out = "#";
    appendHexTriple(out, *this);
    return out;
}

std::string ColorValue::hexWithOptionalAlpha() const {
    std::string out = "#";
    appendHexTriple(out, *this);
    // Alpha 0.5 scales to 127.5, rounds to 128 and so adds the byte 0x80; alpha 0.999 rounds to
    // 255 and adds nothing.
    if (!isOpaque())
        DecimalText::appendHexByte(out, static_cast<std::uint64_t>(a255()));
    return out;
}

std::string ColorValue::rgbString() const {
    const bool opaque = isOpaque();
    std::string out = opaque ? "rgb(" : "rgba(";
    DecimalText::appendInteger(out, r255());
    out += ", ";
    DecimalText::appendInteger(out, g255());
    out += ", ";
    DecimalText::appendInteger(out, b255());
    if (!opaque) {
        out += ", ";
        // The stored alpha is printed, not its byte, while opacity is judged by the byte.
        DecimalText::appendFixed(out, alpha, 2);
    }
    out += ')';
    return out;
}

std::string ColorValue::swiftUICode() const {
    std::string out = "Color(hex: 0x";
    appendHexTriple(out, *this);
    if (!isOpaque()) {
        out += ", opacity: ";
        DecimalText::appendFixed(out, alpha, 2);
    }
    out += ')';
    return out;
}

std::string ColorValue::cssCustomProperty(std::string_view name) const {
    std::string out = "--";
    out += name;
    out += ": ";
    out += hexWithOptionalAlpha();
    out += ';';
    return out;
}

StructuredValue ColorValue::encoded() const {
    return StructuredValue::object({
        {"red", StructuredValue::number(red)},
        {"green", StructuredValue::number(green)},
        {"blue", StructuredValue::number(blue)},
        {"alpha", StructuredValue::number(alpha)},
    });
}

std::optional<ColorValue> ColorValue::decoded(const StructuredValue& value) {
    // Whole numbers in JSON read as integers; a channel takes either kind.
    const auto channel = [&](std::string_view key) -> std::optional<double> {
        const StructuredValue* member = value.find(key);
        if (!member)
            return std::nullopt;
        if (member->isNumber())
            return member->asNumber();
        if (member->isInteger())
            return static_cast<double>(member->asInteger());
        return std::nullopt;
    };
    // find yields null on a non-object, so these lookups are harmless before the isObject test.
    const auto r = channel("red"), g = channel("green"), b = channel("blue"), a = channel("alpha");
    if (!value.isObject() || !r || !g || !b || !a)
        return std::nullopt;
    // A stored 1.5 stays 1.5; only the byte forms bound it.
    return unclamped(*r, *g, *b, *a);
}

} // namespace VedeRirurCore

std::size_t
std::hash<VedeRirurCore::ColorValue>::operator()(const VedeRirurCore::ColorValue& c) const noexcept {
    // Hashes the four stored channels, the fields the defaulted operator== compares.
    return VedeRirurCore::Hashing::hashFields(c.red, c.green, c.blue, c.alpha);
}
