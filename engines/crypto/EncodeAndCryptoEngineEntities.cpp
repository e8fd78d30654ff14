// HTML character references: the five-character escaper and the single-pass decoder.
#include <array>
#include <optional>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "crypto/EncodeAndCryptoEngine.h"

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

const char* replacementFor(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

constexpr std::array<bool, 256> makeSpecials() {
    std::array<bool, 256> table{};
    for (const char c : {'&', '<', '>', '"', '\''})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

constexpr std::array<bool, 256> kSpecial = makeSpecials();

struct NamedEntity {
    std::string_view name;
    std::string_view text;
};

// namedHTMLEntities: names in lower case.
constexpr NamedEntity kNamedEntities[] = {
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", "\xC2\xA0"},
    {"copy", "\xC2\xA9"},
    {"reg", "\xC2\xAE"},
    {"trade", "\xE2\x84\xA2"},
    {"euro", "\xE2\x82\xAC"},
    {"mdash", "\xE2\x80\x94"},
    {"ndash", "\xE2\x80\x93"},
    {"hellip", "\xE2\x80\xA6"},
};

std::optional<std::string_view> namedEntity(std::string_view name) {
    if (name.size() > 6)
        return std::nullopt;
    char lower[6];
    for (std::size_t i = 0; i < name.size(); ++i)
        lower[i] = static_cast<char>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] + ('a' - 'A') : name[i]);
    const std::string_view key(lower, name.size());
    for (const NamedEntity& entity : kNamedEntities)
        if (entity.name == key)
            return entity.text;
    return std::nullopt;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline int hexDigit(char c) {
    return DecimalText::hexDigitValue(c);
}

// One reference starting at s[pos] == '&', matched as the expression
// "&#x([0-9A-Fa-f]+);|&#([0-9]+);|&([A-Za-z]+);" would: its length, or 0 for no match. `out` gets the
// text to write, which is the match itself where the reference cannot be decoded.
std::size_t matchReference(std::string_view s, std::size_t pos, std::string& out) {
    const std::size_t n = s.size();
    std::size_t i = pos + 1;
    if (i < n && s[i] == '#') {
        ++i;
        const bool hex = i < n && s[i] == 'x';
        const std::size_t digitsStart = hex ? i + 1 : i;
        std::size_t j = digitsStart;
        std::uint64_t value = 0;
        bool overflow = false;
        while (j < n && (hex ? hexDigit(s[j]) >= 0 : isDigit(s[j]))) {
            value = hex ? value * 16 + static_cast<unsigned>(hexDigit(s[j]))
                        : value * 10 + static_cast<unsigned>(s[j] - '0');
            overflow |= value > 0xFFFFFFFFull;
            if (overflow)
                value = 0x100000000ull; // keeps the sum from wrapping; the reference is undecodable anyway
            ++j;
        }
        if (j == digitsStart || j >= n || s[j] != ';')
            return 0;
        const std::size_t length = j + 1 - pos;
        if (overflow || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            out.append(s.substr(pos, length));
        else
            UnicodeText::appendUTF8(out, static_cast<char32_t>(value));
        return length;
    }
    std::size_t j = i;
    while (j < n && isAlpha(s[j]))
        ++j;
    if (j == i || j >= n || s[j] != ';')
        return 0;
    const std::size_t length = j + 1 - pos;
    if (const auto text = namedEntity(s.substr(i, j - i)))
        out.append(*text);
    else
        out.append(s.substr(pos, length));
    return length;
}

} // namespace

std::string htmlEntitiesEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    const std::size_t n = text.size();
    std::size_t copied = 0;
    // Each of the five is escaped wherever it occurs, also where a combining mark follows it and it is
    // not a user-perceived character of its own: a quotation mark left raw there would end an attribute
    // value, and decoding would no longer give back the input.
    for (std::size_t i = 0; i < n; ++i) {
        if (!kSpecial[static_cast<unsigned char>(text[i])])
            continue;
        out.append(text.substr(copied, i - copied));
        out.append(replacementFor(text[i]));
        copied = i + 1;
    }
    out.append(text.substr(copied));
    return out;
}

std::string htmlEntitiesDecode(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::string replacement;
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        replacement.clear();
        const std::size_t length = matchReference(text, amp, replacement);
        if (length == 0) {
            amp = text.find('&', amp + 1);
            continue;
        }
        // Text between matches is copied as it stands; a replacement is never scanned again.
        out.append(text.substr(copied, amp - copied));
        out.append(replacement);
        copied = amp + length;
        amp = text.find('&', copied);
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine
