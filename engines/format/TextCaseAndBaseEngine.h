#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "studio/ToolCatalog.h"

namespace VedeRirurCore {

// The naming cases of the text tool. Raw values equal the case names.
enum class TextCaseMode {
    camelCase,
    pascalCase,
    snakeCase,
    kebabCase,
    constantCase,
    titleCase,
    slugify,
    uppercase,
    lowercase,
};

inline constexpr std::array allTextCaseModes{
    TextCaseMode::camelCase, TextCaseMode::pascalCase,   TextCaseMode::snakeCase,
    TextCaseMode::kebabCase, TextCaseMode::constantCase, TextCaseMode::titleCase,
    TextCaseMode::slugify,   TextCaseMode::uppercase,    TextCaseMode::lowercase,
};

std::string_view rawValue(TextCaseMode mode);
inline std::string_view id(TextCaseMode mode) {
    return rawValue(mode);
}
template <>
std::optional<TextCaseMode> fromRawValue<TextCaseMode>(std::string_view raw);
// The mode written in its own shape: "snake_case", "Title Case", "slug-url".
std::string_view displayName(TextCaseMode mode);

// The bases of the number tool; the raw value is the radix.
enum class NumberBase {
    binary = 2,
    octal = 8,
    decimal = 10,
    hexadecimal = 16,
};

inline constexpr std::array allNumberBases{NumberBase::binary, NumberBase::octal, NumberBase::decimal,
                                           NumberBase::hexadecimal};

inline int rawValue(NumberBase base) {
    return static_cast<int>(base);
}
inline int id(NumberBase base) {
    return rawValue(base);
}
// Exactly 2, 8, 10 and 16 name a base.
std::optional<NumberBase> numberBaseFromRawValue(long long raw);
// "BIN (2)", "OCT (8)", "DEC (10)", "HEX (16)".
std::string_view label(NumberBase base);

struct TextStats {
    long long characters = 0;              // extended grapheme clusters
    long long charactersWithoutSpaces = 0; // clusters left once every white-space character is removed
    long long words = 0;                   // runs of characters between white space
    long long lines = 0;                   // 0 for the empty text; CR LF counts as two breaks here
    long long utf8Bytes = 0;

    bool operator==(const TextStats&) const = default;
};

struct NumberBaseConversion {
    std::string binary;
    std::string octal;
    std::string decimal;
    std::string hexadecimal;  // upper-case digits
    std::string asciiHexDump; // the dump of the decimal text

    bool operator==(const NumberBaseConversion&) const = default;
};

// Naming cases, identifier words, line tools, statistics, hex dumps and number bases. Text is UTF-8;
// characters are extended grapheme clusters; case mapping is Unicode's full, locale-independent mapping.
namespace TextCaseAndBaseEngine {

// Word-based modes convert each line (split at LF; CR LF does not split) by itself; uppercase and
// lowercase map the whole text.
std::string convertCase(std::string_view text, TextCaseMode mode);

// The words of one line: runs of letters and numbers, split at letter/number changes, at a lower-case
// letter followed by a capital, and before the last capital of an acronym (XMLParser: XML, Parser).
std::vector<std::string> splitIntoWords(std::string_view line);

// The line tools split at LF, VT, FF, CR, U+0085, U+2028 and U+2029 (CR LF is one break) and join
// with LF. sortLines: stable, case-insensitive, by the collation of ICU's default locale.
std::string sortLines(std::string_view text, bool descending);
// Keeps the first of each set of equal lines (exact, canonically equivalent spellings equal).
std::string deduplicateLines(std::string_view text);
// Trims horizontal white space from every line and drops the lines left empty.
std::string trimEmptyLines(std::string_view text);

TextStats textStats(std::string_view text);

// Rows of 16 UTF-8 bytes: offset, two groups of eight hex cells, and the printable-ASCII column.
std::string asciiHexDump(std::string_view text);

// Reads an integer written in `base` (optional sign, optional 0b/0o/0x prefix for its base, "_" and
// spaces ignored) and writes it in all four bases. Throws VedeRirurError::invalidNumber.
NumberBaseConversion convertNumber(std::string_view text, NumberBase base);

} // namespace TextCaseAndBaseEngine
} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::TextCaseMode> {
    std::size_t operator()(VedeRirurCore::TextCaseMode v) const noexcept {
        return std::hash<int>()(int(v) + 300);
    }
};
template <>
struct std::hash<VedeRirurCore::NumberBase> {
    std::size_t operator()(VedeRirurCore::NumberBase v) const noexcept {
        return std::hash<int>()(int(v) + 400);
    }
};
