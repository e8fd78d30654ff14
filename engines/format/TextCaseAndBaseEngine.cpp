#include "format/TextCaseAndBaseEngine.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include "base/UnicodeText.h"

namespace VedeRirurCore {
namespace TextCaseAndBaseEngine {
namespace {

using UnicodeText::decodeScalar;
using UnicodeText::forEachGrapheme;
using UnicodeText::isASCII;

// ---- Case mapping: Unicode full mappings in the root locale (never the Turkish or Lithuanian rules).

// `ascii` says the caller already knows the text is ASCII.
template <bool toUpper>
void appendCaseMapped(std::string& out, std::string_view s, bool ascii) {
    if (ascii || isASCII(s)) {
        const std::size_t at = out.size();
        out.append(s);
        constexpr char first = toUpper ? 'a' : 'A';
        constexpr int shift = toUpper ? -32 : 32;
        for (auto it = out.begin() + static_cast<std::ptrdiff_t>(at); it != out.end(); ++it)
            *it = static_cast<char>(*it + (static_cast<unsigned char>(*it - first) < 26 ? shift : 0));
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    const icu::StringPiece piece(s.data(), static_cast<int32_t>(s.size()));
    if constexpr (toUpper)
        icu::CaseMap::utf8ToUpper("", 0, piece, sink, nullptr, status);
    else
        icu::CaseMap::utf8ToLower("", 0, piece, sink, nullptr, status);
}

void appendUpper(std::string& out, std::string_view s, bool ascii = false) {
    appendCaseMapped<true>(out, s, ascii);
}

void appendLower(std::string& out, std::string_view s, bool ascii = false) {
    appendCaseMapped<false>(out, s, ascii);
}

std::string upper(std::string_view s) {
    std::string out;
    appendUpper(out, s);
    return out;
}

std::string lower(std::string_view s) {
    std::string out;
    appendLower(out, s);
    return out;
}

// Upper-cases the first character (the first `firstLength` bytes), lower-cases the rest.
void appendCapitalised(std::string& out, std::string_view word, std::size_t firstLength, bool ascii) {
    appendUpper(out, word.substr(0, firstLength), ascii);
    appendLower(out, word.substr(firstLength), ascii);
}

// ---- Character classes, per extended grapheme cluster.

enum : std::uint8_t {
    kLetter = 1,
    kNumber = 2,
    kUpper = 4,
    kLower = 8,
    kSpace = 16,
    // A capital of the Turkish folding map (not plain I): in a slug it does not start a word after a
    // lower-case letter, since the slug folds it into the word it sits in ("yeniÇağ" is one word).
    kMapCapital = 32,
};

constexpr std::array<std::uint8_t, 128> kASCIIClasses = [] {
    std::array<std::uint8_t, 128> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = kLetter | kUpper;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = kLetter | kLower;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = kNumber;
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[c] = kSpace;
    return table;
}();

std::uint8_t scalarClasses(char32_t c, bool withCase) {
    const auto cp = static_cast<UChar32>(c);
    std::uint8_t flags = 0;
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        flags |= kLetter;
    if (u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        flags |= kNumber;
    if (u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE))
        flags |= kSpace;
    if (withCase && u_hasBinaryProperty(cp, UCHAR_UPPERCASE))
        flags |= kUpper;
    if (withCase && u_hasBinaryProperty(cp, UCHAR_LOWERCASE))
        flags |= kLower;
    return flags;
}

// Letter, number and white space are the first scalar's properties; a character of several scalars is
// upper-case when upper-casing keeps it and lower-casing changes it, and the reverse for lower-case.
std::uint8_t characterClasses(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && first < 0x80)
        return kASCIIClasses[first];
    if (character == "\r\n")
        return kSpace;
    std::size_t pos = 0;
    const char32_t c = decodeScalar(character, pos);
    if (pos == character.size())
        return scalarClasses(c, true);
    std::uint8_t flags = scalarClasses(c, false);
    const bool upperKeeps = upper(character) == character;
    const bool lowerKeeps = lower(character) == character;
    if (upperKeeps && !lowerKeeps)
        flags |= kUpper;
    if (lowerKeeps && !upperKeeps)
        flags |= kLower;
    return flags;
}

bool isWhitespaceCharacter(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (first < 0x80)
        return kASCIIClasses[first] == kSpace;
    std::size_t pos = 0;
    return UnicodeText::isWhitespaceOrNewline(decodeScalar(character, pos));
}

struct Character {
    std::uint32_t begin;
    std::uint8_t flags;
};

struct Word {
    std::size_t begin;
    std::size_t firstEnd; // the end of the word's first character
    std::size_t end;
};

inline bool isWordBoundary(std::uint8_t previous, std::uint8_t current, std::uint8_t next) {
    return ((previous & kLetter) && (current & kNumber)) || ((previous & kNumber) && (current & kLetter)) ||
           ((previous & kLower) && (current & kUpper) && !(current & kMapCapital)) ||
           ((previous & kUpper) && (current & kUpper) && (next & kLower));
}

// The word rule over a sequence of characters: flagsAt(k) and beginAt(k) for k < n, beginAt(n) the end.
template <typename FlagsAt, typename BeginAt>
void collectWords(std::size_t n, FlagsAt flagsAt, BeginAt beginAt, std::vector<Word>& words) {
    bool inWord = false;
    std::size_t wordBegin = 0;
    std::size_t firstEnd = 0;
    std::uint8_t previous = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t f = flagsAt(k);
        if (!(f & (kLetter | kNumber))) {
            if (inWord)
                words.push_back({wordBegin, firstEnd, beginAt(k)});
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            wordBegin = beginAt(k);
            firstEnd = beginAt(k + 1);
        } else if (isWordBoundary(previous, f, k + 1 < n ? flagsAt(k + 1) : 0)) {
            words.push_back({wordBegin, firstEnd, beginAt(k)});
            wordBegin = beginAt(k);
            firstEnd = beginAt(k + 1);
        }
        previous = f;
    }
    if (inWord)
        words.push_back({wordBegin, firstEnd, beginAt(n)});
}

// Whether a character is one of the capitals Ç, Ğ, İ, Ö, Ş, Ü, precomposed or not.
bool isMapCapital(std::string_view character);

// The words of one line as byte ranges into it. `characters` is scratch space reused across lines.
// `slug` marks the folding map's capitals (see kMapCapital).
void splitWords(std::string_view line, bool ascii, std::vector<Character>& characters,
                std::vector<Word>& words, bool slug = false) {
    words.clear();
    if (ascii) {
        // Every byte is a character: CR LF is one, but CR and LF are both separators anyway.
        collectWords(
            line.size(), [&](std::size_t k) { return kASCIIClasses[static_cast<unsigned char>(line[k])]; },
            [](std::size_t k) { return k; }, words);
        return;
    }
    characters.clear();
    forEachGrapheme(line, [&](std::size_t begin, std::size_t end) {
        const std::string_view character = line.substr(begin, end - begin);
        std::uint8_t flags = characterClasses(character);
        if (slug && (flags & kUpper) && isMapCapital(character))
            flags |= kMapCapital;
        characters.push_back({static_cast<std::uint32_t>(begin), flags});
    });
    const std::size_t n = characters.size();
    collectWords(
        n, [&](std::size_t k) { return characters[k].flags; },
        [&](std::size_t k) { return k < n ? std::size_t{characters[k].begin} : line.size(); }, words);
}

// ---- Slug folding: the Turkish letters to plain ASCII, then every diacritic removed (case kept).

std::optional<char> turkishFold(char32_t c) {
    switch (c) {
    case 0x00E7:
    case 0x00C7:
        return 'c';
    case 0x011F:
    case 0x011E:
        return 'g';
    case 0x0131:
    case 0x0130:
    case 0x0049:
        return 'i';
    case 0x00F6:
    case 0x00D6:
        return 'o';
    case 0x015F:
    case 0x015E:
        return 's';
    case 0x00FC:
    case 0x00DC:
        return 'u';
    default:
        return std::nullopt;
    }
}

// The one scalar a character is canonically equivalent to (a decomposed Ç is U+00C7), or 0 when it is
// several.
char32_t composedScalar(std::string_view character) {
    std::size_t pos = 0;
    const char32_t c = decodeScalar(character, pos);
    if (pos == character.size())
        return c;
    const std::string composed = UnicodeText::toNFC(character);
    pos = 0;
    const char32_t first = decodeScalar(composed, pos);
    return pos == composed.size() ? first : 0;
}

bool isMapCapital(std::string_view character) {
    const char32_t c = composedScalar(character);
    return c == 0x00C7 || c == 0x011E || c == 0x0130 || c == 0x00D6 || c == 0x015E || c == 0x00DC;
}

// Whether removing diacritics could change the text: true where a scalar decomposes, composes or is a
// mark. Most non-Latin text (CJK, emoji, symbols) is left as it is without normalising it twice.
bool hasDiacriticsOrDecompositions(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = decodeScalar(s, pos);
        if (!UnicodeText::isNormalizationInert(c) ||
            u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK)
            return true;
    }
    return false;
}

std::string withoutDiacritics(std::string_view folded);

// Whether a character of the line could be one of the folding map: a Turkish letter's two bytes, a
// combining mark of the kind those letters decompose into, or a capital I that may carry a mark.
bool mayHoldTurkishLetters(std::string_view line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const auto next = static_cast<unsigned char>(line[i + 1]);
        if (b < 0xC3 || b > 0xCC) {
            if (b == 'I' && next >= 0x80)
                return true;
            continue;
        }
        switch (b) {
        case 0xC3:
            if (next == 0x87 || next == 0xA7 || next == 0x96 || next == 0xB6 || next == 0x9C || next == 0xBC)
                return true;
            break;
        case 0xC4:
            if (next == 0x9E || next == 0x9F || next == 0xB0 || next == 0xB1)
                return true;
            break;
        case 0xC5:
            if (next == 0x9E || next == 0x9F)
                return true;
            break;
        case 0xCC:
            if (next == 0x86 || next == 0x87 || next == 0x88 || next == 0xA7)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

std::string foldedForSlug(std::string_view line) {
    std::string folded;
    if (!mayHoldTurkishLetters(line)) {
        folded.assign(line);
        std::replace(folded.begin(), folded.end(), 'I', 'i');
        if (!hasDiacriticsOrDecompositions(folded))
            return folded;
        return withoutDiacritics(folded);
    }
    // Characters are compared by canonical equivalence, so a decomposed Ç folds like the precomposed one.
    folded.reserve(line.size());
    forEachGrapheme(line, [&](std::size_t begin, std::size_t end) {
        const std::string_view character = line.substr(begin, end - begin);
        if (character.size() == 1) {
            folded.push_back(character[0] == 'I' ? 'i' : character[0]);
            return;
        }
        if (auto letter = turkishFold(composedScalar(character)))
            folded.push_back(*letter);
        else
            folded.append(character);
    });
    if (!hasDiacriticsOrDecompositions(folded))
        return folded;
    return withoutDiacritics(folded);
}

// NFD, every non-spacing mark dropped, NFC again: É becomes E, case kept.
std::string withoutDiacritics(std::string_view folded) {
    const std::string decomposed = UnicodeText::toNFD(folded);
    std::string stripped;
    stripped.reserve(decomposed.size());
    for (std::size_t pos = 0; pos < decomposed.size();) {
        if (static_cast<unsigned char>(decomposed[pos]) < 0x80) {
            stripped.push_back(decomposed[pos++]);
            continue;
        }
        const std::size_t start = pos;
        const char32_t c = decodeScalar(decomposed, pos);
        if (u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK)
            stripped.append(decomposed, start, pos - start);
    }
    return UnicodeText::toNFC(stripped);
}

enum class WordCase {
    lower,
    upper,
    capitalised
};

struct WordShape {
    char separator; // 0: none
    WordCase first;
    WordCase others;
};

WordShape wordShape(TextCaseMode mode) {
    switch (mode) {
    case TextCaseMode::camelCase:
        return {0, WordCase::lower, WordCase::capitalised};
    case TextCaseMode::pascalCase:
        return {0, WordCase::capitalised, WordCase::capitalised};
    case TextCaseMode::snakeCase:
        return {'_', WordCase::lower, WordCase::lower};
    case TextCaseMode::kebabCase:
    case TextCaseMode::slugify:
        return {'-', WordCase::lower, WordCase::lower};
    case TextCaseMode::constantCase:
        return {'_', WordCase::upper, WordCase::upper};
    case TextCaseMode::titleCase:
    case TextCaseMode::uppercase:
    case TextCaseMode::lowercase:
        break;
    }
    return {' ', WordCase::capitalised, WordCase::capitalised};
}

void convertLine(std::string& out, std::string_view line, TextCaseMode mode, std::vector<Character>& scratch,
                 std::vector<Word>& words) {
    const bool ascii = isASCII(line);
    const bool slug = mode == TextCaseMode::slugify;
    splitWords(line, ascii, scratch, words, slug);
    const WordShape shape = wordShape(mode);
    bool first = true;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        std::string_view word = line.substr(w.begin, w.end - w.begin);
        // A slug folds each word to plain letters after splitting, so the words are the other modes'.
        std::string folded;
        bool wordASCII = ascii;
        if (slug && !ascii) {
            folded = foldedForSlug(word);
            word = folded;
            wordASCII = isASCII(word);
            if (word.empty())
                continue;
        }
        if (!first && shape.separator)
            out.push_back(shape.separator);
        switch (first ? shape.first : shape.others) {
        case WordCase::lower:
            appendLower(out, word, wordASCII);
            break;
        case WordCase::upper:
            appendUpper(out, word, wordASCII);
            break;
        case WordCase::capitalised:
            appendCapitalised(out, word, w.firstEnd - w.begin, wordASCII);
            break;
        }
        first = false;
    }
}

// Maps the whole text line by line: a line feed ends every case-mapping context (Greek final sigma),
// so ASCII lines can take the fast path without changing any result.
std::string mapWholeText(std::string_view text, bool toUpper) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (toUpper)
            appendUpper(out, text.substr(start, end - start));
        else
            appendLower(out, text.substr(start, end - start));
        if (lf == std::string_view::npos)
            break;
        out.push_back('\n');
        start = lf + 1;
    }
    return out;
}

std::string joinLines(const std::vector<std::string_view>& lines, std::size_t totalBytes) {
    std::string out;
    out.reserve(totalBytes + lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            out.push_back('\n');
        out.append(lines[k]);
    }
    return out;
}

// LF, CR LF and a lone CR each end a line, so Windows and old Mac text convert line by line as LF text does.
struct CaseLine {
    std::size_t end;
    std::size_t next; // npos after the last line
};

CaseLine caseLineAt(std::string_view text, std::size_t from) {
    const std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos)
        return {text.size(), std::string_view::npos};
    return {end, end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1)};
}

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPointer = std::unique_ptr<UCollator, CollatorCloser>;

// The collator of ICU's default locale (taken from the environment), comparing without case. The POSIX
// locale tailors ASCII into code-point order, which would put every capital first: it gets the root order.
CollatorPointer caseInsensitiveCollator() {
    std::string_view locale = icu::Locale::getDefault().getName();
    if (locale == "en_US_POSIX")
        locale = "";
    UErrorCode status = U_ZERO_ERROR;
    CollatorPointer collator(ucol_open(std::string(locale).c_str(), &status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
    }
    if (U_FAILURE(status) || !collator)
        throw std::runtime_error("ICU collator unavailable");
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    return collator;
}

bool isHorizontalSpace(char32_t c) {
    return c == '\t' || (u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR);
}

} // namespace

std::vector<std::string> splitIntoWords(std::string_view line) {
    std::vector<Character> scratch;
    std::vector<Word> words;
    splitWords(line, isASCII(line), scratch, words);
    std::vector<std::string> result;
    result.reserve(words.size());
    for (const Word& word : words)
        result.emplace_back(line.substr(word.begin, word.end - word.begin));
    return result;
}

std::string convertCase(std::string_view text, TextCaseMode mode) {
    if (text.empty())
        return {};
    if (mode == TextCaseMode::uppercase || mode == TextCaseMode::lowercase)
        return mapWholeText(text, mode == TextCaseMode::uppercase);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::vector<Character> scratch;
    std::vector<Word> words;
    for (std::size_t start = 0; start != std::string_view::npos;) {
        const CaseLine line = caseLineAt(text, start);
        convertLine(out, text.substr(start, line.end - start), mode, scratch, words);
        if (line.next != std::string_view::npos)
            out.push_back('\n');
        start = line.next;
    }
    return out;
}

std::string sortLines(std::string_view text, bool descending) {
    const std::vector<std::string_view> lines = UnicodeText::splitLines(text);
    const CollatorPointer collator = caseInsensitiveCollator();

    // The first bytes of each line's sort key decide most comparisons; where they tie and a key goes on,
    // the collator compares the two lines in full. Same order as whole keys, at a fraction of the work.
    constexpr std::size_t kPrefix = 32;
    struct KeyPrefix {
        std::array<std::uint8_t, kPrefix> bytes;
        bool complete;
    };
    std::vector<KeyPrefix> prefixes(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        UCharIterator iterator;
        uiter_setUTF8(&iterator, lines[k].data(), static_cast<int32_t>(lines[k].size()));
        std::uint32_t state[2] = {0, 0};
        UErrorCode status = U_ZERO_ERROR;
        KeyPrefix& prefix = prefixes[k];
        prefix.bytes.fill(0);
        const int32_t written =
            ucol_nextSortKeyPart(collator.get(), &iterator, state, prefix.bytes.data(), kPrefix, &status);
        prefix.complete = U_SUCCESS(status) && written < static_cast<int32_t>(kPrefix);
    }
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        const int c = std::memcmp(prefixes[a].bytes.data(), prefixes[b].bytes.data(), kPrefix);
        if (c != 0 || (prefixes[a].complete && prefixes[b].complete))
            return c;
        UErrorCode status = U_ZERO_ERROR;
        return static_cast<int>(ucol_strcollUTF8(collator.get(), lines[a].data(),
                                                 static_cast<int32_t>(lines[a].size()), lines[b].data(),
                                                 static_cast<int32_t>(lines[b].size()), &status));
    };

    std::vector<std::uint32_t> order(lines.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = static_cast<std::uint32_t>(k);
    if (descending)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) > 0; });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });

    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0)
            out.push_back('\n');
        out.append(lines[order[k]]);
    }
    return out;
}

std::string deduplicateLines(std::string_view text) {
    const std::vector<std::string_view> lines = UnicodeText::splitLines(text);
    std::unordered_set<std::string_view> seen;
    seen.reserve(lines.size());
    std::deque<std::string> composedKeys; // NFC forms of the lines that are not NFC already
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    std::size_t keptBytes = 0;
    for (std::string_view line : lines) {
        std::string_view key = line;
        if (!UnicodeText::isNFC(line)) {
            composedKeys.push_back(UnicodeText::toNFC(line));
            key = composedKeys.back();
        }
        if (seen.insert(key).second) {
            kept.push_back(line);
            keptBytes += line.size();
        }
    }
    return joinLines(kept, keptBytes);
}

std::string trimEmptyLines(std::string_view text) {
    const std::vector<std::string_view> lines = UnicodeText::splitLines(text);
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    std::size_t keptBytes = 0;
    for (std::string_view line : lines) {
        const std::string_view trimmedLine = UnicodeText::trimmedWhere(line, isHorizontalSpace);
        if (!trimmedLine.empty()) {
            kept.push_back(trimmedLine);
            keptBytes += trimmedLine.size();
        }
    }
    return joinLines(kept, keptBytes);
}

TextStats textStats(std::string_view text) {
    TextStats stats;
    stats.utf8Bytes = static_cast<long long>(text.size());
    if (text.empty())
        return stats;

    const bool ascii = isASCII(text);
    // Removing white space can join its neighbours into one character (a letter and a combining mark
    // that followed a line break), so outside ASCII the remaining text is counted again as a whole.
    std::string remaining;
    if (!ascii)
        remaining.reserve(text.size());
    long long nonSpace = 0;
    bool inWord = false;
    forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        ++stats.characters;
        const std::string_view character = text.substr(begin, end - begin);
        if (isWhitespaceCharacter(character)) {
            inWord = false;
            return;
        }
        ++nonSpace;
        if (!ascii)
            remaining.append(character);
        if (!inWord) {
            ++stats.words;
            inWord = true;
        }
    });
    stats.charactersWithoutSpaces =
        ascii ? nonSpace : static_cast<long long>(UnicodeText::graphemeCount(remaining));

    // Every newline scalar separates; the LF of CR LF ends the same line as its CR.
    long long separators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x0A && c <= 0x0D)
            separators += c == '\n' && i > 0 && text[i - 1] == '\r' ? 0 : 1;
        else if (c >= 0xC2 && UnicodeText::lineBreakLength(text, i) > 0)
            ++separators;
    }
    stats.lines = separators + 1;
    return stats;
}

} // namespace TextCaseAndBaseEngine
} // namespace VedeRirurCore
