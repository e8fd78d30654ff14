#include "studio/SmartClipboardDetector.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "design/DesignAndColorEngine.h"
#include "format/TextCaseAndBaseEngine.h"
#include "inspect/InspectAndTestEngine.h"
#include "json/JSONParser.h"

namespace VedeRirurCore::SmartClipboardDetector {
namespace {

using Match = std::optional<SmartDetectMatch>;

// ---- Cheap text tests.

inline bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(char c) {
    return isASCIIDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool isASCIILower(char c) {
    return c >= 'a' && c <= 'z';
}

inline bool isASCIIUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

inline char asciiLower(char c) {
    return isASCIIUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char asciiUpper(char c) {
    return isASCIILower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline bool contains(std::string_view text, char c) {
    return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

inline bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

// The text's length in characters, counted no further than limit + 1.
inline std::size_t charactersUpTo(std::string_view text, std::size_t limit) {
    return UnicodeText::graphemeCountUpTo(text, limit);
}

// Whether a character boundary follows the first `n` bytes, which are ASCII other than CR: so "SELECT " is
// no prefix of "SELECT " followed by a combining mark, as characters compare.
bool characterBoundaryAfterASCII(std::string_view text, std::size_t n) {
    if (n == text.size() || static_cast<unsigned char>(text[n]) < 0x80)
        return true;
    return UnicodeText::graphemePrefix(text, n).size() == n;
}

// With `foldCase`, ASCII letters compare without case.
bool beginsWith(std::string_view text, std::string_view prefix, bool foldCase = false) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (foldCase ? asciiLower(text[i]) != asciiLower(prefix[i]) : text[i] != prefix[i])
            return false;
    return characterBoundaryAfterASCII(text, prefix.size());
}

bool contains(std::string_view text, std::string_view needle, bool foldCase) {
    if (!foldCase)
        return contains(text, needle);
    if (needle.empty())
        return true;
    const char first = asciiLower(needle[0]);
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        if (asciiLower(text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < needle.size() && asciiLower(text[i + k]) == asciiLower(needle[k]))
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

// Lower-casing turns no character but an ASCII capital into an ASCII letter other than k and i (from the
// Kelvin sign and the dotted capital I). No lower-case test below looks for k or i, so comparing ASCII
// letters without case gives the answers of searching a lower-cased copy, without making one.
bool lowercasedBeginsWith(std::string_view text, std::string_view lowerPrefix) {
    return beginsWith(text, lowerPrefix, true);
}

bool lowercasedContains(std::string_view text, std::string_view lowerNeedle) {
    return contains(text, lowerNeedle, true);
}

} // namespace

namespace detail {

// ---- The fixed patterns, matched by hand: no compile step and no UTF-16 copy of a large clipboard. On
// trimmed text "^" and "$" can only meet the ends of the text.

// ^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$
bool matchesUUIDPattern(std::string_view t) {
    if (t.size() != 36)
        return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !isHexDigit(t[i]))
            return false;
    }
    return true;
}

// ^[0-7][0-9A-HJKMNP-TV-Za-hjkmnp-tv-z]{25}$ (Crockford's alphabet in either case)
bool matchesULIDPattern(std::string_view t) {
    if (t.size() != 26 || t[0] < '0' || t[0] > '7')
        return false;
    return std::all_of(t.begin() + 1, t.end(), [](char c) {
        const char lower = asciiLower(c);
        return isASCIIDigit(c) ||
               (isASCIILower(lower) && lower != 'i' && lower != 'l' && lower != 'o' && lower != 'u');
    });
}

// %[0-9A-Fa-f]{2} anywhere
bool containsPercentEncoding(std::string_view t) {
    for (std::size_t i = t.find('%'); i != std::string_view::npos; i = t.find('%', i + 1))
        if (i + 2 < t.size() && isHexDigit(t[i + 1]) && isHexDigit(t[i + 2]))
            return true;
    return false;
}

// ^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}:\d{2}(?:\.\d{1,6})?(?:Z|[+-]\d{2}:?\d{2})?$
// \d is any decimal digit (general category Nd), as in ICU. Everything that may follow an optional part
// is a non-digit, so taking each optional part greedily is the only way the pattern can match.
bool matchesISO8601Pattern(std::string_view t) {
    std::size_t pos = 0;
    const auto take = [&](auto accepts) {
        std::size_t at = pos;
        const std::optional<char32_t> c =
            pos < t.size() ? UnicodeText::decodeScalarChecked(t, at) : std::nullopt;
        if (!c || !accepts(*c))
            return false;
        pos = at;
        return true;
    };
    const auto digit = [](char32_t c) { return u_isdigit(static_cast<UChar32>(c)) != 0; };
    const auto digits = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (!take(digit))
                return false;
        return true;
    };
    const auto literal = [&](char32_t expected) {
        return take([expected](char32_t c) { return c == expected; });
    };

    if (!(digits(4) && literal('-') && digits(2) && literal('-') && digits(2) &&
          take([](char32_t c) { return c == 'T' || c == ' '; }) && digits(2) && literal(':') && digits(2) &&
          literal(':') && digits(2)))
        return false;
    if (literal('.')) {
        int count = 0;
        while (take(digit))
            ++count;
        if (count < 1 || count > 6)
            return false;
    }
    if (pos == t.size())
        return true;
    if (literal('Z'))
        return pos == t.size();
    if (!take([](char32_t c) { return c == '+' || c == '-'; }) || !digits(2))
        return false;
    literal(':');
    return digits(2) && pos == t.size();
}

// &(?:amp|lt|gt|quot|apos|nbsp|copy|reg|euro|mdash|ndash);|&#(?:[0-9]{2,5}|x[0-9A-Fa-f]{2,4}); anywhere.
// A counted run followed by ";" matches only when the whole run of digits has an allowed length.
bool containsHTMLEntity(std::string_view t) {
    static constexpr std::array<std::string_view, 11> names{"amp",  "lt",  "gt",   "quot",  "apos", "nbsp",
                                                            "copy", "reg", "euro", "mdash", "ndash"};
    const auto runThenSemicolon = [&](std::size_t from, bool (*accepts)(char), std::size_t least,
                                      std::size_t most) {
        std::size_t end = from;
        while (end < t.size() && accepts(t[end]))
            ++end;
        const std::size_t length = end - from;
        return length >= least && length <= most && end < t.size() && t[end] == ';';
    };
    for (std::size_t i = t.find('&'); i != std::string_view::npos; i = t.find('&', i + 1)) {
        const std::string_view rest = t.substr(i + 1);
        for (std::string_view name : names)
            if (rest.size() > name.size() && rest.starts_with(name) && rest[name.size()] == ';')
                return true;
        if (rest.starts_with('#')) {
            if (runThenSemicolon(i + 2, isASCIIDigit, 2, 5))
                return true;
            if (rest.size() > 1 && rest[1] == 'x' && runThenSemicolon(i + 3, isHexDigit, 2, 4))
                return true;
        }
    }
    return false;
}

// ^[A-Za-z0-9+/=_-]+$
bool matchesBase64CharsPattern(std::string_view t) {
    static constexpr std::array<bool, 256> allowed = [] {
        std::array<bool, 256> table{};
        for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=_-"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return allowed[static_cast<unsigned char>(c)]; });
}

} // namespace detail

namespace {

using namespace detail;

// ---- The detectors, in their fixed order. Each runs its cheap tests first and only then its pattern or
// the confirming engine; every test must pass for a match.

Match detectJWT(std::string_view text) {
    // The prefix is ASCII and ends on a character boundary, so its 7 characters are 7 bytes.
    const std::string_view token =
        lowercasedBeginsWith(text, "bearer ") ? UnicodeText::trimmed(text.substr(7)) : text;
    if (contains(token, '\n') || contains(token, ' '))
        return std::nullopt;
    const std::size_t firstDot = token.find('.');
    const std::size_t secondDot =
        firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos)
        return std::nullopt;
    if (charactersUpTo(token.substr(0, firstDot), 8) < 8 ||
        charactersUpTo(token.substr(firstDot + 1, secondDot - firstDot - 1), 8) < 8)
        return std::nullopt;
    std::optional<std::string> algorithm;
    try {
        algorithm = EncodeAndCryptoEngine::inspectJWT(token, std::nullopt, Date::now()).algorithm;
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
    const std::string badge = "JWT (" + algorithm.value_or("JWT") + ")";
    return SmartDetectMatch(SmartDetectKind::jwt, ToolIdentifier::jwtInspector, 0.99, badge, badge,
                            "JWT detected — inspect claims & verify signature",
                            "JWT algılandı — alanları incele & imzayı doğrula", std::string(token));
}

Match detectSVG(std::string_view text) {
    if (!lowercasedContains(text, "<svg"))
        return std::nullopt;
    if (!lowercasedContains(text, "</svg>") &&
        !lowercasedContains(text, "xmlns=\"http://www.w3.org/2000/svg\""))
        return std::nullopt;
    return SmartDetectMatch(SmartDetectKind::svg, ToolIdentifier::svgOptimizer, 0.97, "SVG Vector",
                            "SVG Vektör", "SVG markup detected — optimize & shrink bytes",
                            "SVG kodu algılandı — optimize et & boyutu küçült", std::string(text));
}

Match detectUUIDOrULID(std::string_view text) {
    // Both patterns admit neither line feeds nor spaces, and only ASCII, so bytes are characters here.
    if (matchesUUIDPattern(text))
        return SmartDetectMatch(SmartDetectKind::uuid, ToolIdentifier::generators, 0.96, "UUID", "UUID",
                                "UUID detected — open Generators workspace",
                                "UUID algılandı — Üreticiler ekranını aç", std::string(text));
    if (matchesULIDPattern(text))
        return SmartDetectMatch(SmartDetectKind::ulid, ToolIdentifier::generators, 0.94, "ULID", "ULID",
                                "ULID identifier detected", "ULID kimliği algılandı", std::string(text));
    return std::nullopt;
}

Match detectColor(std::string_view text) {
    if (contains(text, '\n') || charactersUpTo(text, 64) > 64)
        return std::nullopt;
    static constexpr std::array<std::string_view, 5> prefixes{"#", "rgb(", "rgba(", "hsl(", "hsla("};
    if (std::none_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view p) { return lowercasedBeginsWith(text, p); }))
        return std::nullopt;
    std::string hex;
    try {
        hex = DesignAndColorEngine::parseColor(text).hexString();
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
    return SmartDetectMatch(SmartDetectKind::color, ToolIdentifier::colorAndWCAG, 0.96, "Color " + hex,
                            "Renk " + hex, "Color detected — check WCAG contrast & harmonies",
                            "Renk algılandı — WCAG kontrastı & uyumları incele", std::string(text));
}

Match detectJSON(std::string_view text) {
    const bool object = text.starts_with('{') && text.ends_with('}');
    const bool array = text.starts_with('[') && text.ends_with(']');
    if (!object && !array)
        return std::nullopt;
    try {
        // The reader without its tree: the same accepted texts, the same depth limit, no allocation.
        (void)JSONParser(text).summarizeRoot();
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
    return SmartDetectMatch(SmartDetectKind::json, ToolIdentifier::jsonStudio, 0.95, "JSON", "JSON",
                            "JSON payload detected — format, Swift/TS models & YAML",
                            "JSON verisi algılandı — biçimle, Swift/TS modeli & YAML", std::string(text));
}

Match detectURL(std::string_view text) {
    if (!lowercasedBeginsWith(text, "http://") && !lowercasedBeginsWith(text, "https://"))
        return std::nullopt;
    if (contains(text, '\n') || contains(text, ' '))
        return std::nullopt;
    if (contains(text, '?') && contains(text, '='))
        return SmartDetectMatch(SmartDetectKind::urlWithQuery, ToolIdentifier::encoders, 0.93, "URL + Query",
                                "URL + Sorgu", "URL with query parameters — inspect & decode table",
                                "Sorgu parametreli URL — tabloda incele & çöz", std::string(text));
    if (containsPercentEncoding(text))
        return SmartDetectMatch(SmartDetectKind::urlWithQuery, ToolIdentifier::encoders, 0.85, "Encoded URL",
                                "Kodlu URL", "Percent-encoded URL detected", "Yüzde kodlu URL algılandı",
                                std::string(text));
    return std::nullopt;
}

Match detectCron(std::string_view text) {
    if (contains(text, '\n') || charactersUpTo(text, 80) > 80)
        return std::nullopt;
    std::size_t fields = 0;
    bool inField = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> c = UnicodeText::decodeScalarChecked(text, pos);
        const bool space = c && UnicodeText::isWhitespaceOrNewline(*c);
        if (!c)
            ++pos;
        if (!space && !inField)
            ++fields;
        inField = !space;
    }
    if (fields != 5)
        return std::nullopt;
    const CronSummary summary = InspectAndTestEngine::parseCron(text, Date::now(), 1);
    if (!summary.isValid)
        return std::nullopt;
    // Five plain values are a weaker sign of a schedule than steps, ranges, lists or wildcards.
    const bool scheduleSigns =
        contains(text, '*') || contains(text, '/') || contains(text, '-') || contains(text, ',');
    return SmartDetectMatch(SmartDetectKind::cron, ToolIdentifier::cronParser, scheduleSigns ? 0.92 : 0.76,
                            "Cron", "Cron", "Cron schedule — " + summary.descriptionEN,
                            "Cron zamanı — " + summary.descriptionTR, std::string(text));
}

Match detectUnixTimestamp(std::string_view text) {
    // Numeric characters other than ASCII digits never read as an integer, so only ASCII digits pass, and
    // then bytes are characters.
    if ((text.size() != 10 && text.size() != 13) || !std::all_of(text.begin(), text.end(), isASCIIDigit))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::int64_t from = 946'684'800; // 2000-01-01T00:00:00Z
    constexpr std::int64_t to = 4'102'444'800; // 2100-01-01T00:00:00Z
    if (text.size() == 10 && value >= from && value <= to)
        return SmartDetectMatch(SmartDetectKind::unixTimestamp, ToolIdentifier::timestampConverter, 0.91,
                                "Unix Epoch (s)", "Unix Epoch (sn)", "10-digit Unix timestamp detected",
                                "10 haneli Unix zaman damgası algılandı", std::string(text));
    if (text.size() == 13 && value >= from * 1000 && value <= to * 1000)
        return SmartDetectMatch(SmartDetectKind::unixTimestamp, ToolIdentifier::timestampConverter, 0.91,
                                "Unix Epoch (ms)", "Unix Epoch (ms)",
                                "13-digit Unix millisecond timestamp detected",
                                "13 haneli milisaniye zaman damgası algılandı", std::string(text));
    return std::nullopt;
}

Match detectISO8601Timestamp(std::string_view text) {
    if (contains(text, '\n'))
        return std::nullopt;
    const std::size_t length = charactersUpTo(text, 40);
    if (length < 19 || length > 40 || !matchesISO8601Pattern(text))
        return std::nullopt;
    try {
        (void)InspectAndTestEngine::parseTimestamp(text, Date::now());
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
    return SmartDetectMatch(SmartDetectKind::unixTimestamp, ToolIdentifier::timestampConverter, 0.92,
                            "ISO-8601", "ISO-8601", "ISO-8601 timestamp detected — convert to Epoch & Local",
                            "ISO-8601 zaman damgası algılandı — Epoch & Yerel saate çevir",
                            std::string(text));
}

Match detectSQL(std::string_view text) {
    static constexpr std::array<std::string_view, 8> prefixes{"SELECT ",      "SELECT\n",     "INSERT INTO ",
                                                              "UPDATE ",      "DELETE FROM ", "CREATE TABLE ",
                                                              "ALTER TABLE ", "WITH "};
    static constexpr std::array<std::string_view, 4> keywords{" FROM ", "\nFROM ", " VALUES", " SET "};
    static constexpr std::string_view initials = "SIUDCAW"; // of the prefixes

    // Upper-casing turns some other characters into ASCII letters (the long s into S, the dotless i into I,
    // the sharp s into SS, ligatures into several letters), so only ASCII text compares without case; other
    // text is upper-cased.
    if (static_cast<unsigned char>(text[0]) < 0x80 &&
        initials.find(asciiUpper(text[0])) == std::string_view::npos)
        return std::nullopt;
    const bool ascii = UnicodeText::isASCII(text);
    std::string upperCopy;
    std::string_view upper = text;
    if (!ascii) {
        // Upper-casing maps each character by itself, so the upper-cased text begins with the upper-cased
        // first 16 characters; the whole text is mapped only when they already begin with a prefix.
        std::size_t headEnd = 0;
        for (int k = 0; k < 16 && headEnd < text.size(); ++k)
            if (!UnicodeText::decodeScalarChecked(text, headEnd))
                break;
        const std::string head =
            TextCaseAndBaseEngine::convertCase(text.substr(0, headEnd), TextCaseMode::uppercase);
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&](std::string_view prefix) { return head.starts_with(prefix); }))
            return std::nullopt;
        upperCopy = TextCaseAndBaseEngine::convertCase(text, TextCaseMode::uppercase);
        upper = upperCopy;
    }
    if (std::none_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view prefix) { return beginsWith(upper, prefix, ascii); }))
        return std::nullopt;
    if (std::none_of(keywords.begin(), keywords.end(),
                     [&](std::string_view keyword) { return contains(upper, keyword, ascii); }) &&
        !contains(upper, " TABLE ", ascii))
        return std::nullopt;
    // The formatter is not run: it accepts any text.
    return SmartDetectMatch(SmartDetectKind::sql, ToolIdentifier::sqlFormatter, 0.89, "SQL Query",
                            "SQL Sorgusu", "SQL statement detected — format & indent clauses",
                            "SQL sorgusu algılandı — biçimle & girintile", std::string(text));
}

Match detectHTMLEntities(std::string_view text) {
    if (!contains(text, '&') || !containsHTMLEntity(text))
        return std::nullopt;
    return SmartDetectMatch(SmartDetectKind::htmlEntities, ToolIdentifier::encoders, 0.86, "HTML Entities",
                            "HTML Varlıkları", "HTML-escaped text detected — decode entities",
                            "HTML kodlu metin algılandı — varlıkları çöz", std::string(text));
}

Match detectBase64(std::string_view text) {
    // The alphabet test rules out line feeds and spaces and admits only ASCII, so bytes are characters.
    if (text.size() < 16 || !matchesBase64CharsPattern(text))
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), isASCIIDigit) ||
        std::all_of(text.begin(), text.end(), isASCIILower) ||
        std::all_of(text.begin(), text.end(), isASCIIUpper))
        return std::nullopt;
    const bool urlSafe = contains(text, '-') || contains(text, '_');
    EncodeAndCryptoEngine::Bytes bytes;
    try {
        bytes = EncodeAndCryptoEngine::base64DecodeData(text, urlSafe);
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
    const std::string_view decoded(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (decoded.empty() || !UnicodeText::isValidUTF8(decoded))
        return std::nullopt;
    std::size_t all = 0;
    std::size_t printable = 0;
    for (std::size_t pos = 0; pos < decoded.size();) {
        const char32_t c = UnicodeText::decodeScalar(decoded, pos);
        ++all;
        if (c >= 32 || c == '\t' || c == '\n' || c == '\r')
            ++printable;
    }
    if (static_cast<double>(printable) / static_cast<double>(all) < 0.9)
        return std::nullopt;
    return SmartDetectMatch(SmartDetectKind::base64, ToolIdentifier::encoders,
                            text.ends_with('=') ? 0.87 : 0.80, "Base64", "Base64",
                            "Base64 text detected — decode to UTF-8",
                            "Base64 metin algılandı — UTF-8 olarak çöz", std::string(text));
}

} // namespace

std::vector<SmartDetectMatch> detectAll(std::string_view text) {
    const std::string_view trimmed = UnicodeText::trimmed(text);
    std::vector<SmartDetectMatch> matches;
    // Counting stops one past the limit, so a huge clipboard costs no more than a text at the limit.
    if (trimmed.empty() || charactersUpTo(trimmed, maximumCharacters) > maximumCharacters)
        return matches;
    const auto add = [&](Match match) {
        if (match)
            matches.push_back(std::move(*match));
    };
    add(detectJWT(trimmed));
    add(detectSVG(trimmed));
    add(detectUUIDOrULID(trimmed));
    add(detectColor(trimmed));
    add(detectJSON(trimmed));
    add(detectURL(trimmed));
    add(detectCron(trimmed));
    if (Match unix = detectUnixTimestamp(trimmed))
        add(std::move(unix));
    else
        add(detectISO8601Timestamp(trimmed));
    add(detectSQL(trimmed));
    add(detectHTMLEntities(trimmed));
    add(detectBase64(trimmed));
    rankByConfidence(matches);
    return matches;
}

void rankByConfidence(std::vector<SmartDetectMatch>& matches) {
    std::stable_sort(
        matches.begin(), matches.end(),
        [](const SmartDetectMatch& a, const SmartDetectMatch& b) { return a.confidence > b.confidence; });
}

std::optional<SmartDetectMatch> detect(std::string_view text) {
    std::vector<SmartDetectMatch> matches = detectAll(text);
    if (matches.empty())
        return std::nullopt;
    return std::move(matches.front());
}

PasteDetectOutcome evaluatePasteboard(std::optional<std::string> text) {
    if (!text)
        return PasteDetectOutcome::empty();
    const std::string_view trimmed = UnicodeText::trimmed(*text);
    if (trimmed.empty())
        return PasteDetectOutcome::empty();
    std::vector<SmartDetectMatch> matches = detectAll(trimmed);
    if (!matches.empty())
        return PasteDetectOutcome::matched(std::move(matches.front()));
    // Trimmed in place: the caller's buffer becomes the outcome's text without a copy.
    const auto begin = static_cast<std::size_t>(trimmed.data() - text->data());
    const std::size_t length = trimmed.size();
    text->resize(begin + length);
    text->erase(0, begin);
    return PasteDetectOutcome::unrecognized(std::move(*text));
}

} // namespace VedeRirurCore::SmartClipboardDetector
