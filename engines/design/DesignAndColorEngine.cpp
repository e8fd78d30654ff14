/*
 * Parses CSS-style colour text (hex with or without "#", rgb()/rgba(), hsl()/hsla()) into a
 * ColorValue, converts colours to HSL, HSB and CMYK with their text forms, and measures relative
 * luminance, contrast and harmonies. parseColor trims the input and picks a reader from the first
 * character or the first five ASCII-lower-cased bytes, and each reader reports problems by
 * throwing invalidColor through fail. The HSL and HSB conversions share hueOf, which derives max,
 * min, chroma and hue from the stored channels. wcagReport composites a translucent foreground
 * over the background before measuring it. When the ratio stays under 4.5 it asks
 * suggestAccessibleForeground, which walks the HSL lightness until both the colour and its
 * byte-rounded form reach the target.
 */
#include "design/DesignAndColorEngine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unicode/ustring.h>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore::DesignAndColorEngine {
namespace {

// ---- Text helpers ----

bool isASCIIHexDigit(char32_t c) {
    // The range check comes first because narrowing a larger scalar to char could land on an ASCII
    // digit: U+0130 narrows to 0x30.
    return c < 0x80 && DecimalText::hexDigitValue(static_cast<char>(c)) >= 0;
}

// Hexadecimal digits as users may type them: ASCII and their full-width forms. A full-width digit passes
// this test but not the byte conversion, which reports the component.
bool isHexDigit(char32_t c) {
    // The three ranges are full-width 0-9, A-F and a-f.
    return isASCIIHexDigit(c) || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) ||
           (c >= 0xFF41 && c <= 0xFF46);
}

// The hexadecimal digits of a text: how many, and the first eight of them.
struct HexDigits {
    // Counts every digit, even past eight, so the length check sees the true count: ten digits
    // give count 10 and are rejected.
    std::size_t count = 0;
    // Views into the caller's text, one digit's bytes each (one byte for ASCII, three for
    // full-width), valid only while that text lives.
    std::array<std::string_view, 8> first;
};

// The digits when every scalar of `text` is a hexadecimal digit. Two digits never join into one
// user-perceived character, so the scalar count is the character count.
std::optional<HexDigits> hexDigits(std::string_view text) {
    HexDigits digits;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            // ASCII takes the one-byte path. Otherwise the loop relies on decodeScalarChecked
            // moving pos past the scalar, and an invalid sequence rejects the whole text.
            if (!isASCIIHexDigit(static_cast<unsigned char>(text[pos++])))
                return std::nullopt;
        } else if (const auto scalar = UnicodeText::decodeScalarChecked(text, pos);
                   !scalar || !isHexDigit(*scalar)) {
            return std::nullopt;
        }
        if (digits.count < digits.first.size())
            digits.first[digits.count] = text.substr(start, pos - start);
        ++digits.count;
    }
    return digits;
}

// Full Unicode lower case (root locale, never the process locale), so messages quote what users typed in
// any script; only ASCII letters take part in the syntax.
std::string lowercased(std::string_view text) {
    std::string out(text);
    auto lowerASCII = [&out] {
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    };
    // ASCII needs no ICU, and text that is not valid UTF-8 cannot be converted to UTF-16, so both
    // cases lower-case only A-Z.
    if (UnicodeText::isASCII(text) || !UnicodeText::isValidUTF8(text)) {
        lowerASCII();
        return out;
    }
    const std::u16string source = UnicodeText::toUTF16(text);
    // Lower-casing can lengthen the text (U+0130 becomes two UTF-16 units), hence the slack. On
    // overflow ICU reports the needed length, and the second attempt uses exactly that.
    std::u16string lower(source.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), source.data(),
                                            static_cast<int32_t>(source.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lower.assign(static_cast<std::size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status))
            break;
        lower.resize(static_cast<std::size_t>(length));
        return UnicodeText::fromUTF16(lower);
    }
    // Reached when ICU fails or still overflows, so the result falls back to ASCII-only
    // lower-casing.
    lowerASCII();
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Every occurrence of `what` removed in one left-to-right pass.
std::string removingAll(std::string_view text, std::string_view what) {
    // Matches do not overlap and the result is not rescanned: removing "deg" from "ddegeg" gives
    // "deg". `what` must not be empty, because find would match at pos every time and pos would
    // never advance.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(what, pos);
        if (found == std::string_view::npos)
            break;
        out.append(text.substr(pos, found - pos));
        pos = found + what.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole decimal literal: optional sign, digits with an optional point (one side may be empty), an
// optional exponent. Beyond the double range it saturates to infinity or zero, as strtod does.
std::optional<double> parseNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken here because from_chars accepts no "+", and parsing starts at
    // integerStart. "+-5" then finds no digits and is rejected.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 1'000'000'000LL);
        if (i == exponentStart)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    // The grammar above is the one from_chars reads (without the sign), so it consumes the whole rest.
    double value = 0;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(text.data() + integerStart, last, value);
    if (result.ec == std::errc() && result.ptr != last)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Decimal place of the first non-zero digit decides between overflow and underflow.
        const std::size_t firstInteger = integerDigits.find_first_not_of('0');
        long long place = 0;
        if (firstInteger != std::string_view::npos)
            place = static_cast<long long>(integerDigits.size() - firstInteger);
        else
            place = -static_cast<long long>(
                std::min<std::size_t>(fractionDigits.find_first_not_of('0'), 1u << 30));
        value = place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    // "-0" yields negative zero.
    return negative ? -value : value;
}

double clampUnit(double x) {
    // The negated test maps NaN to 0 as well.
    if (!(x >= 0))
        return 0;
    return x > 1 ? 1 : x;
}

// The pieces between the first "(" and the last ")", separated by commas, slashes or white space.
std::optional<std::vector<std::string_view>> functionArguments(std::string_view text) {
    // Text after the last ")" is ignored, so "rgb(1,2,3)x" still yields three pieces.
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open)
        return std::nullopt;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    std::vector<std::string_view> pieces;
    std::size_t pos = 0;
    std::size_t pieceStart = std::string_view::npos;
    while (pos < inside.size()) {
        const std::size_t start = pos;
        const unsigned char byte = static_cast<unsigned char>(inside[pos]);
        bool separator;
        if (byte < 0x80) {
            ++pos;
            // Runs of separators produce no empty pieces: "rgb(1,,2 3)" gives three pieces and
            // "rgb(1 2 3 / 50%)" gives four.
            separator = byte == ',' || byte == '/' || byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
        } else {
            const auto scalar = UnicodeText::decodeScalarChecked(inside, pos);
            // An invalid byte is stepped over one at a time and counts as part of a piece, not as
            // a separator.
            if (!scalar)
                ++pos;
            separator = scalar && UnicodeText::isWhitespaceOrNewline(*scalar);
        }
        if (separator) {
            if (pieceStart != std::string_view::npos)
                pieces.push_back(inside.substr(pieceStart, start - pieceStart));
            pieceStart = std::string_view::npos;
        } else if (pieceStart == std::string_view::npos) {
            pieceStart = start;
        }
    }
    if (pieceStart != std::string_view::npos)
        pieces.push_back(inside.substr(pieceStart));
    return pieces;
}

[[noreturn]] void fail(std::string message) {
    throw VedeRirurError::invalidColor(std::move(message));
}

// ---- Readers ----

std::uint8_t parseByte(const std::string& component) {
    // component holds one digit text written twice or two digit texts. A full-width digit has no
    // hexDigitValue and fails here, naming the component.
    unsigned value = 0;
    for (char c : component) {
        const int digit = DecimalText::hexDigitValue(c);
        if (digit < 0)
            fail("Invalid hex component '" + component + "'.");
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<std::uint8_t>(value);
}

ColorValue parseHexColor(std::string_view text) {
    // Skips the "#"; parseColor adds one to bare six- and eight-digit text so that this holds.
    const auto digits = hexDigits(text.substr(1));
    if (!digits)
        fail("Hex color '" + std::string(text) + "' contains non-hex characters.");
    const std::size_t count = digits->count;
    if (count != 3 && count != 4 && count != 6 && count != 8)
        fail("Hex color '" + std::string(text) + "' must have 3, 4, 6, or 8 digits.");
    // "#abc" has three digits, doubled into "aa", "bb" and "cc". "#11223380" has eight digits,
    // read as four pairs, so alpha is 0x80 / 255, about 0.502.
    const bool doubled = count <= 4;
    const std::size_t components = doubled ? count : count / 2;
    // Alpha stays 1 for the three- and six-digit forms, which supply only three components.
    double channels[4] = {0, 0, 0, 1};
    for (std::size_t k = 0; k < components; ++k) {
        std::string component;
        if (doubled) {
            component.append(digits->first[k]).append(digits->first[k]);
        } else {
            component.append(digits->first[2 * k]).append(digits->first[2 * k + 1]);
        }
        channels[k] = parseByte(component) / 255.0;
    }
    return ColorValue(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<double> percentage(std::string_view piece) {
    if (!endsWith(piece, "%"))
        return std::nullopt;
    // "150%" gives 1.5, clamped to 1, and "-20%" gives 0.
    const auto v = parseNumber(piece.substr(0, piece.size() - 1));
    if (!v)
        return std::nullopt;
    return clampUnit(*v / 100);
}

double parseRGBChannel(std::string_view piece) {
    if (const auto p = percentage(piece))
        return *p;
    // Percentages are clamped but plain numbers must lie in range: "300" fails while "300%" gives
    // 1.
    if (const auto v = parseNumber(piece); v && *v >= 0 && *v <= 255)
        return *v / 255;
    fail("RGB channel '" + std::string(piece) + "' must be 0...255.");
}

double parseAlphaChannel(std::string_view piece) {
    if (const auto p = percentage(piece))
        return *p;
    if (const auto v = parseNumber(piece); v && *v >= 0 && *v <= 1)
        return *v;
    fail("Alpha '" + std::string(piece) + "' must be 0...1 or percentage.");
}

ColorValue parseRGBColor(std::string_view text) {
    const auto pieces = functionArguments(text);
    if (!pieces)
        fail("Malformed rgb() syntax.");
    // rgb and rgba are not told apart, so either accepts three or four pieces.
    if (pieces->size() < 3 || pieces->size() > 4)
        fail("rgb() requires 3 or 4 numeric channels.");
    const double red = parseRGBChannel((*pieces)[0]);
    const double green = parseRGBChannel((*pieces)[1]);
    const double blue = parseRGBChannel((*pieces)[2]);
    const double alpha = pieces->size() == 4 ? parseAlphaChannel((*pieces)[3]) : 1;
    return ColorValue(red, green, blue, alpha);
}

ColorValue parseHSLColor(std::string_view text) {
    const auto pieces = functionArguments(text);
    if (!pieces)
        fail("Malformed hsl() syntax.");
    if (pieces->size() < 3 || pieces->size() > 4)
        fail("hsl() requires 3 or 4 values.");
    // The hue may carry "deg" or a degree sign. fromHSL wraps it, so 480 and 120 give the same
    // colour.
    const auto hue = parseNumber(removingAll(removingAll((*pieces)[0], "deg"), "\u00B0"));
    // A bare number is a percentage too: 0.5 means 0.5 %.
    const auto saturation = parseNumber(removingAll((*pieces)[1], "%"));
    const auto lightness = parseNumber(removingAll((*pieces)[2], "%"));
    if (!hue || !saturation || !lightness)
        fail("Invalid numeric values in hsl().");
    const double alpha = pieces->size() == 4 ? parseAlphaChannel((*pieces)[3]) : 1;
    // fromHSL clamps saturation and lightness, so "hsl(0, 150%, 50%)" uses a saturation of 1.
    return fromHSL(*hue, *saturation / 100, *lightness / 100, alpha);
}

// ---- Conversions ----

struct HueParts {
    // The largest channel.
    double max;
    double min;
    // Chroma, the gap between the largest and smallest channels.
    double delta;
    // Degrees, 0 for greys.
    double hue;
};

HueParts hueOf(const ColorValue& c) {
    const double r = c.red;
    const double g = c.green;
    const double b = c.blue;
    const double max = std::max(r, std::max(g, b));
    const double min = std::min(r, std::min(g, b));
    const double delta = max - min;
    // The negated test also sends NaN channels to hue 0, the grey case.
    if (!(delta > 1e-9))
        return {max, min, delta, 0};
    double sixths;
    // In red's sector the quotient may be negative: (1, 0, 0.5) gives (0 - 0.5) / 1 = -0.5 sixths,
    // -30 degrees, then 330.
    if (max == r)
        sixths = std::fmod((g - b) / delta, 6.0);
    else if (max == g)
        sixths = (b - r) / delta + 2;
    else
        sixths = (r - g) / delta + 4;
    double hue = sixths * 60;
    // Not wrapped after adding 360: a tiny negative hue may come out as 360 itself.
    if (hue < 0)
        hue += 360;
    return {max, min, delta, hue};
}

// Rounded to a whole number, halves away from zero, as every text form shows it.
void appendRounded(std::string& out, double value) {
    DecimalText::appendFixed(out, std::round(value), 0);
}

// ---- Contrast ----

double linearised(double channel) {
    const double c = clampUnit(channel);
    // The sRGB transfer function: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Channels
    // are clamped first, so out-of-range values count as 0 or 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ratioOf(double luminance1, double luminance2) {
    // From 1 for equal luminances up to 21, for white on black: (1 + 0.05) / (0 + 0.05).
    return (std::max(luminance1, luminance2) + 0.05) / (std::min(luminance1, luminance2) + 0.05);
}

// Moves the foreground's HSL lightness in steps of 0.015 (toward the side with more room first) until
// the contrast reaches the target; every candidate is opaque.
ColorValue suggestAccessibleForeground(const ColorValue& foreground, const ColorValue& background,
                                       double targetRatio) {
    const double backgroundLuminance = relativeLuminance(background);
    const HSL hsl = toHSL(foreground);
    const double saturation = clampUnit(hsl.s);
    const double lighterFirst[2] = {+1, -1};
    const double darkerFirst[2] = {-1, +1};
    // Dark backgrounds (luminance below 0.25) try lighter colours first and light backgrounds try
    // darker ones. Each direction restarts from the original lightness.
    const double* directions = backgroundLuminance < 0.25 ? lighterFirst : darkerFirst;
    for (int d = 0; d < 2; ++d) {
        double lightness = hsl.l;
        // 100 steps of 0.015 span 1.5, more than the whole 0...1 range, so each walk reaches an
        // end from any start.
        for (int step = 0; step < 100; ++step) {
            lightness = clampUnit(lightness + directions[d] * 0.015);
            const ColorValue candidate = fromHSL(hsl.h, saturation, lightness, 1);
            // The suggestion is used through its hex, so that rounding must pass too.
            const ColorValue asBytes(static_cast<double>(candidate.r255()) / 255,
                                     static_cast<double>(candidate.g255()) / 255,
                                     static_cast<double>(candidate.b255()) / 255, 1);
            if (ratioOf(relativeLuminance(candidate), backgroundLuminance) >= targetRatio &&
                ratioOf(relativeLuminance(asBytes), backgroundLuminance) >= targetRatio)
                return candidate;
            // Once clamped at 0 or 1, further steps would repeat the same candidate.
            if (lightness == 0 || lightness == 1)
                break;
        }
    }
    // When neither direction reaches the target, white or black is returned, whichever contrasts
    // more (white on a tie).
    const ColorValue white(1, 1, 1, 1);
    const ColorValue black(0, 0, 0, 1);
    const double whiteRatio = ratioOf(relativeLuminance(white), backgroundLuminance);
    const double blackRatio = ratioOf(relativeLuminance(black), backgroundLuminance);
    return whiteRatio >= blackRatio ? white : black;
}

} // namespace

ColorValue parseColor(std::string_view text) {
    const std::string_view trimmed = UnicodeText::trimmed(text);
    if (trimmed.empty())
        fail("Color input is empty.");
    if (trimmed.front() == '#')
        return parseHexColor(trimmed);
    // Only ASCII letters lower-case into the function names, so the head decides before the whole text
    // is lower-cased.
    std::string head(trimmed.substr(0, 5));
    for (char& c : head)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (startsWith(head, "rgb(") || startsWith(head, "rgba("))
        return parseRGBColor(lowercased(trimmed));
    if (startsWith(head, "hsl(") || startsWith(head, "hsla("))
        return parseHSLColor(lowercased(trimmed));
    // Without "#" only six or eight digits count as hex, so "fff" is rejected while "ffffff" is
    // read as "#ffffff".
    if (const auto digits = hexDigits(trimmed); digits && (digits->count == 6 || digits->count == 8)) {
        std::string withHash;
        withHash.reserve(trimmed.size() + 1);
        withHash.push_back('#');
        withHash.append(trimmed);
        return parseHexColor(withHash);
    }
    fail("Unsupported color syntax '" + std::string(trimmed) + "'. Use #HEX, rgb(), or hsl().");
}

HSL toHSL(const ColorValue& color) {
    const HueParts parts = hueOf(color);
    const double l = (parts.max + parts.min) / 2;
    double s = 0;
    if (parts.delta > 1e-9)
        s = parts.delta / (1 - std::fabs(2 * l - 1));
    return {parts.hue, clampUnit(s), clampUnit(l)};
}

ColorValue fromHSL(double h, double s, double l, double alpha) {
    // The double fmod maps any hue into 0...360: -30 becomes -30, then 330.
    const double hue = std::fmod(std::fmod(h, 360.0) + 360, 360.0);
    const double saturation = clampUnit(s);
    const double lightness = clampUnit(l);
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double sector = hue / 60;
    // sector mod 2 through trunc, so hue 150 gives sector 2.5, sectorMod2 0.5 and x = chroma *
    // 0.5.
    const double sectorMod2 = sector - 2 * std::trunc(sector / 2);
    const double x = chroma * (1 - std::fabs(sectorMod2 - 1));
    const double m = lightness - chroma / 2;
    double r, g, b;
    if (hue >= 0 && hue < 60) {
        r = chroma, g = x, b = 0;
    } else if (hue >= 60 && hue < 120) {
        r = x, g = chroma, b = 0;
    } else if (hue >= 120 && hue < 180) {
        r = 0, g = chroma, b = x;
    } else if (hue >= 180 && hue < 240) {
        r = 0, g = x, b = chroma;
    } else if (hue >= 240 && hue < 300) {
        r = x, g = 0, b = chroma;
    } else {
        r = chroma, g = 0, b = x;
    }
    return ColorValue(m + r, m + g, m + b, alpha);
}

HSB toHSB(const ColorValue& color) {
    const HueParts parts = hueOf(color);
    // Brightness is the largest channel, and black gets saturation 0 so there is no division by
    // zero.
    const double s = parts.max > 1e-9 ? parts.delta / parts.max : 0;
    return {parts.hue, s, parts.max};
}

CMYK toCMYK(const ColorValue& color) {
    const double k = 1 - std::max(color.red, std::max(color.green, color.blue));
    // Black returns early because 1 - k would be near zero. Pure red (1, 0, 0) gives k = 0 and (0,
    // 1, 1, 0).
    if (k >= 0.999999999)
        return {0, 0, 0, 1};
    return {(1 - color.red - k) / (1 - k), (1 - color.green - k) / (1 - k), (1 - color.blue - k) / (1 - k),
            k};
}

std::string hslString(const ColorValue& color) {
    const HSL hsl = toHSL(color);
    const bool opaque = color.isOpaque();
    std::string out = opaque ? "hsl(" : "hsla(";
    appendRounded(out, hsl.h);
    out += ", ";
    appendRounded(out, hsl.s * 100);
    out += "%, ";
    appendRounded(out, hsl.l * 100);
    out += '%';
    // Only a colour that is not opaque switches to "hsla(" and gets its alpha with two decimals.
    if (!opaque) {
        out += ", ";
        DecimalText::appendFixed(out, color.alpha, 2);
    }
    out += ')';
    return out;
}

std::string hsbString(const ColorValue& color) {
    const HSB hsb = toHSB(color);
    std::string out = "hsb(";
    appendRounded(out, hsb.h);
    // Only the HSB form marks its hue with a degree sign.
    out += "\u00B0, ";
    appendRounded(out, hsb.s * 100);
    out += "%, ";
    appendRounded(out, hsb.b * 100);
    out += "%)";
    return out;
}

std::string cmykString(const ColorValue& color) {
    const CMYK cmyk = toCMYK(color);
    std::string out = "cmyk(";
    appendRounded(out, cmyk.c * 100);
    out += "%, ";
    appendRounded(out, cmyk.m * 100);
    out += "%, ";
    appendRounded(out, cmyk.y * 100);
    out += "%, ";
    appendRounded(out, cmyk.k * 100);
    out += "%)";
    return out;
}

double relativeLuminance(const ColorValue& color) {
    // The WCAG weights for linear red, green and blue, which sum to 1, so white gives 1.
    return 0.2126 * linearised(color.red) + 0.7152 * linearised(color.green) +
           0.0722 * linearised(color.blue);
}

ColorValue compositeOver(const ColorValue& foreground, const ColorValue& background) {
    const double a = foreground.alpha;
    // At 0.999 or more the foreground is returned as it stands, alpha included. Otherwise the
    // blend is opaque and the background's own alpha is not used.
    if (a >= 0.999)
        return foreground;
    return ColorValue(foreground.red * a + background.red * (1 - a),
                      foreground.green * a + background.green * (1 - a),
                      foreground.blue * a + background.blue * (1 - a), 1);
}

double contrastRatio(const ColorValue& foreground, const ColorValue& background) {
    return ratioOf(relativeLuminance(compositeOver(foreground, background)), relativeLuminance(background));
}

WCAGContrastReport wcagReport(const ColorValue& foreground, const ColorValue& background) {
    constexpr double normalTextTarget = 4.5;
    const double foregroundLuminance = relativeLuminance(compositeOver(foreground, background));
    const double backgroundLuminance = relativeLuminance(background);
    const double ratio = ratioOf(foregroundLuminance, backgroundLuminance);
    // A foreground that already passes is returned unchanged. Suggestions are opaque, so
    // compositing leaves them as they are.
    const ColorValue suggested = ratio >= normalTextTarget
                                     ? foreground
                                     : suggestAccessibleForeground(foreground, background, normalTextTarget);
    const double suggestedRatio =
        ratioOf(relativeLuminance(compositeOver(suggested, background)), backgroundLuminance);
    // After the colours, the two luminances and the ratio, the four flags test the ratio against
    // 4.5, 3, 7 and 4.5 in the report's field order.
    return {foreground, background, foregroundLuminance, backgroundLuminance, ratio,         ratio >= 4.5,
            ratio >= 3, ratio >= 7, ratio >= 4.5,        suggested,           suggestedRatio};
}

ColorHarmonies harmonies(const ColorValue& color) {
    const HSL hsl = toHSL(color);
    // Rotations keep saturation and lightness and are always opaque, so the input's alpha is
    // dropped.
    auto rotated = [&hsl](double degrees) { return fromHSL(hsl.h + degrees, hsl.s, hsl.l, 1); };
    ColorHarmonies result;
    result.complementary = rotated(180);
    result.analogous = {rotated(-30), rotated(30)};
    result.triadic = {rotated(120), rotated(240)};
    result.tints.reserve(5);
    // Tints move each channel toward 1 by f: red (1, 0, 0) at 0.5 gives (1, 0.5, 0.5). Shades
    // below scale each channel toward 0.
    for (double f : {0.18, 0.34, 0.5, 0.66, 0.82})
        result.tints.emplace_back(color.red + (1 - color.red) * f, color.green + (1 - color.green) * f,
                                  color.blue + (1 - color.blue) * f, 1);
    result.shades.reserve(5);
    for (double f : {0.16, 0.32, 0.48, 0.64, 0.8})
        result.shades.emplace_back(color.red * (1 - f), color.green * (1 - f), color.blue * (1 - f), 1);
    return result;
}

} // namespace VedeRirurCore::DesignAndColorEngine
