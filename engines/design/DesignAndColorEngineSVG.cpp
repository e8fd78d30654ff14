#include "design/DesignAndColorEngineSVG.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#include <unicode/uchar.h>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"

// Each rule is a hand-written scanner that finds exactly the matches of a regular expression run as a
// replace-all (leftmost matches, non-overlapping, each search resuming where the last match ended), so the
// whole document is edited in place in one buffer at memory speed. The expressions, in ICU syntax with
// \s = White_Space and \d = decimal digits, are given next to each scanner.
namespace VedeRirurCore::DesignAndColorEngine {
namespace {

constexpr std::size_t npos = std::string_view::npos;

struct Match {
    std::size_t begin;
    std::size_t end;
};

// Bytes that can start a White_Space character in UTF-8 (U+0085 and U+00A0 start with C2, U+1680 with E1,
// U+2000 to U+205F with E2, U+3000 with E3).
constexpr std::array<bool, 256> kMayStartWhitespace = [] {
    std::array<bool, 256> table{};
    for (unsigned char b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xC2, 0xE1, 0xE2, 0xE3})
        table[b] = true;
    return table;
}();

// The byte length of the whitespace character at `i`, or 0.
inline std::size_t whitespaceAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (!kMayStartWhitespace[b])
        return 0;
    if (b < 0x80)
        return 1;
    std::size_t next = i;
    const auto scalar = UnicodeText::decodeScalarChecked(s, next);
    return scalar && UnicodeText::isWhitespaceOrNewline(*scalar) ? next - i : 0;
}

inline std::size_t skipWhitespace(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        const std::size_t length = whitespaceAt(s, i);
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A lower-case literal matched case-insensitively at `i` the way ICU folds case: besides ASCII case,
// U+017F LONG S folds to "s" and U+212A KELVIN SIGN to "k". The end of the match, or npos.
std::size_t matchFolded(std::string_view s, std::size_t i, std::string_view lower) {
    for (const char c : lower) {
        if (i >= s.size())
            return npos;
        if (asciiLower(s[i]) == c) {
            ++i;
        } else if (c == 's' && s.substr(i, 2) == "\xC5\xBF") {
            i += 2;
        } else if (c == 'k' && s.substr(i, 3) == "\xE2\x84\xAA") {
            i += 3;
        } else {
            return npos;
        }
    }
    return i;
}

std::size_t matchExact(std::string_view s, std::size_t i, std::string_view literal) {
    return s.substr(i, literal.size()) == literal ? i + literal.size() : npos;
}

// The end of the first occurrence of a literal that starts with a non-letter, from `from` on, or npos.
std::size_t findLiteralEnd(std::string_view s, std::size_t from, std::string_view literal, bool folded) {
    if (!folded) {
        const std::size_t at = s.find(literal, from);
        return at == npos ? npos : at + literal.size();
    }
    for (std::size_t at = s.find(literal[0], from); at != npos; at = s.find(literal[0], at + 1)) {
        const std::size_t end = matchFolded(s, at, literal);
        if (end != npos)
            return end;
    }
    return npos;
}

// START[\s\S]*?TERMINATOR, START beginning with "<". Once no terminator follows a start, none follows any
// later start either, so the search ends there instead of rescanning the rest of the text.
struct LazyRule {
    std::string_view start;
    bool startFolded;
    std::string_view terminator;
    bool terminatorFolded;

    std::optional<Match> operator()(std::string_view s, std::size_t from) const {
        for (std::size_t i = s.find('<', from); i != npos; i = s.find('<', i + 1)) {
            const std::size_t afterStart = startFolded ? matchFolded(s, i, start) : matchExact(s, i, start);
            if (afterStart == npos)
                continue;
            const std::size_t end = findLiteralEnd(s, afterStart, terminator, terminatorFolded);
            if (end == npos)
                return std::nullopt;
            return Match{i, end};
        }
        return std::nullopt;
    }
};

// <!DOCTYPE[^\[>]*> (case-insensitive). A DOCTYPE with an internal subset ("[...]") is kept: cut at the
// first ">" inside the subset it would leave the rest of the subset behind as stray text, and the
// entities it declares may be used further on.
std::optional<Match> findDoctype(std::string_view s, std::size_t from) {
    for (std::size_t i = s.find('<', from); i != npos; i = s.find('<', i + 1)) {
        const std::size_t afterStart = matchFolded(s, i, "<!doctype");
        if (afterStart == npos)
            continue;
        const std::size_t end = s.find_first_of("[>", afterStart);
        if (end == npos)
            return std::nullopt;
        if (s[end] == '>')
            return Match{i, end + 1};
        // Any later start before the "[" meets it too.
        i = end;
    }
    return std::nullopt;
}

// A self-closing <sodipodi:namedview .../> (case-insensitive) whose own start tag ends in "/>". The start
// tag ends at the first ">" outside quoted attribute values: reaching on to the next "/>" anywhere after
// it would cut into a child or a following element and leave the paired element's end tag behind. As an
// expression: <sodipodi:namedview(?:[^>"']|"[^"]*"|'[^']*')*+(?:>|["']|\z), removed where it ends in "/>";
// an unclosed quote ends the tag there.
std::optional<Match> findSelfClosingNamedView(std::string_view s, std::size_t from) {
    for (std::size_t i = s.find('<', from); i != npos; i = s.find('<', i + 1)) {
        const std::size_t afterStart = matchFolded(s, i, "<sodipodi:namedview");
        if (afterStart == npos)
            continue;
        std::size_t j = afterStart;
        while (j < s.size() && s[j] != '>') {
            if (s[j] == '"' || s[j] == '\'') {
                const std::size_t close = s.find(s[j], j + 1);
                if (close == npos)
                    break;
                j = close;
            }
            ++j;
        }
        if (j >= s.size())
            return std::nullopt; // no start tag ends here, nor at any later start
        if (s[j] == '>' && j > afterStart && s[j - 1] == '/')
            return Match{i, j + 1};
        // Any later start before `j` lies inside this start tag.
        i = j;
    }
    return std::nullopt;
}

// \s+CONTINUATION: a match starts at the first character of a whitespace run (a later start inside the
// run sees the same continuation). `continuation` gives the end of the match from the run's end, or npos.
template <typename Continuation>
std::optional<Match> findAfterWhitespace(std::string_view s, std::size_t from, Continuation continuation) {
    std::size_t i = from;
    while (i < s.size()) {
        if (!kMayStartWhitespace[static_cast<unsigned char>(s[i])]) {
            ++i;
            continue;
        }
        const std::size_t length = whitespaceAt(s, i);
        if (length == 0) {
            ++i;
            continue;
        }
        const std::size_t runEnd = skipWhitespace(s, i + length);
        const std::size_t end = continuation(s, runEnd);
        if (end != npos)
            return Match{i, end};
        i = runEnd;
    }
    return std::nullopt;
}

// ="[^"]*" from `i`: the end after the closing quote, or npos.
std::size_t quotedValueEnd(std::string_view s, std::size_t i) {
    i = matchExact(s, i, "=\"");
    if (i == npos)
        return npos;
    const std::size_t close = s.find('"', i);
    return close == npos ? npos : close + 1;
}

// The prefixes of the editors' namespaces, in the order the expressions list them.
constexpr std::array<std::string_view, 7> kEditorPrefixes = {"inkscape", "sodipodi", "sketch", "dc",
                                                             "cc",       "rdf",      "serif"};
using PrefixSet = unsigned; // bit k: kEditorPrefixes[k]
constexpr PrefixSet kAllEditorPrefixes = (1u << kEditorPrefixes.size()) - 1;

// The editor prefix matched at `i` followed by a colon: the end after the colon, its index in `prefix`.
std::size_t matchEditorPrefix(std::string_view s, std::size_t i, PrefixSet among, std::size_t& prefix) {
    for (std::size_t k = 0; k < kEditorPrefixes.size(); ++k) {
        if (!(among & (1u << k)))
            continue;
        const std::size_t end = matchFolded(s, i, kEditorPrefixes[k]);
        if (end != npos && end < s.size() && s[end] == ':') {
            prefix = k;
            return end + 1;
        }
    }
    return npos;
}

// The editor prefixes still written as a name's prefix after the editor elements and attributes are gone:
// every (?:</?|\s)PREFIX: (case-insensitive) counts, also in text or values, so a declaration is dropped
// only where nothing can still refer to it.
PrefixSet usedEditorPrefixes(std::string_view s) {
    PrefixSet used = 0;
    for (std::size_t i = 0; i < s.size() && used != kAllEditorPrefixes;) {
        std::size_t next = i + 1;
        std::size_t at = npos;
        if (s[i] == '<') {
            at = i + 1 < s.size() && s[i + 1] == '/' ? i + 2 : i + 1;
        } else if (const std::size_t length = whitespaceAt(s, i)) {
            at = i + length;
            next = at;
        }
        std::size_t prefix = 0;
        if (at != npos && at < s.size() && matchEditorPrefix(s, at, kAllEditorPrefixes, prefix) != npos)
            used |= 1u << prefix;
        i = next;
    }
    return used;
}

// \s+xmlns:(?:PREFIXES)="[^"]*" (case-insensitive), PREFIXES the editor prefixes in `droppable`.
std::optional<Match> findEditorNamespace(std::string_view s, std::size_t from, PrefixSet droppable) {
    return findAfterWhitespace(s, from, [droppable](std::string_view text, std::size_t i) {
        i = matchFolded(text, i, "xmlns:");
        if (i == npos)
            return npos;
        for (std::size_t k = 0; k < kEditorPrefixes.size(); ++k) {
            if (!(droppable & (1u << k)))
                continue;
            const std::size_t afterName = matchFolded(text, i, kEditorPrefixes[k]);
            if (afterName == npos)
                continue;
            const std::size_t end = quotedValueEnd(text, afterName);
            if (end != npos)
                return end;
        }
        return npos;
    });
}

// [A-Za-z0-9_.-] under case-insensitive matching, which adds U+017F and U+212A: the byte length, or 0.
inline std::size_t nameCharAt(std::string_view s, std::size_t i) {
    const char c = s[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
        c == '.')
        return 1;
    if (s.substr(i, 2) == "\xC5\xBF")
        return 2;
    if (s.substr(i, 3) == "\xE2\x84\xAA")
        return 3;
    return 0;
}

inline std::size_t skipName(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        const std::size_t length = nameCharAt(s, i);
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

// (?:"[^"]*"|'[^']*') from `i`: the end after the closing quote, or npos.
std::size_t quotedEnd(std::string_view s, std::size_t i) {
    if (i >= s.size() || (s[i] != '"' && s[i] != '\''))
        return npos;
    const std::size_t close = s.find(s[i], i + 1);
    return close == npos ? npos : close + 1;
}

// \s+(?:PREFIXES):[A-Za-z0-9_.-]+=(?:"[^"]*"|'[^']*') (case-insensitive), every editor prefix
std::optional<Match> findEditorAttribute(std::string_view s, std::size_t from) {
    return findAfterWhitespace(s, from, [](std::string_view text, std::size_t i) {
        // A prefix is never the start of another, so at most one matches.
        std::size_t prefix = 0;
        const std::size_t nameStart = matchEditorPrefix(text, i, kAllEditorPrefixes, prefix);
        if (nameStart == npos)
            return npos;
        const std::size_t nameEnd = skipName(text, nameStart);
        if (nameEnd == nameStart || nameEnd >= text.size() || text[nameEnd] != '=')
            return npos;
        return quotedEnd(text, nameEnd + 1);
    });
}

// The end of the start tag whose attributes begin at `i`: just past its ">", or npos where a quote never
// closes or no ">" follows; `selfClosing` tells whether it ends in "/>". As an expression:
// (?:[^>"']|"[^"]*"|'[^']*')*+>
std::size_t startTagEnd(std::string_view s, std::size_t i, bool& selfClosing) {
    while (i < s.size() && s[i] != '>') {
        if (s[i] == '"' || s[i] == '\'') {
            i = quotedEnd(s, i);
            if (i == npos)
                return npos;
            continue;
        }
        ++i;
    }
    if (i >= s.size())
        return npos;
    selfClosing = s[i - 1] == '/';
    return i + 1;
}

// An element in an editor's namespace, whole: a self-closing one, or a start tag and the first end tag of
// the same name after it (case-insensitive):
// <(PREFIXES):([A-Za-z0-9_.-]++)(?=[\s/>])(?:(?:[^>"']|"[^"]*"|'[^']*')*+(?<=/)>|
//   (?:[^>"']|"[^"]*"|'[^']*')*+>[\s\S]*?</\1:\2\s*>)
// It remembers, per name, from where on no end tag follows, so unclosed elements cost one search each.
class EditorElementFinder {
public:
    std::optional<Match> operator()(std::string_view s, std::size_t from) {
        for (std::size_t i = s.find('<', from); i != npos; i = s.find('<', i + 1)) {
            std::size_t prefix = 0;
            const std::size_t nameStart = matchEditorPrefix(s, i + 1, kAllEditorPrefixes, prefix);
            if (nameStart == npos)
                continue;
            const std::size_t nameEnd = skipName(s, nameStart);
            if (nameEnd == nameStart || nameEnd >= s.size() ||
                (s[nameEnd] != '/' && s[nameEnd] != '>' && whitespaceAt(s, nameEnd) == 0))
                continue;
            bool selfClosing = false;
            const std::size_t tagEnd = startTagEnd(s, nameEnd, selfClosing);
            if (tagEnd == npos)
                continue;
            if (selfClosing)
                return Match{i, tagEnd};
            // The name as case folding compares it: ASCII lower case, long s and Kelvin sign folded.
            std::string name(kEditorPrefixes[prefix]);
            name.push_back(':');
            for (std::size_t j = nameStart; j < nameEnd;) {
                const std::size_t length = nameCharAt(s, j);
                name.push_back(length == 2 ? 's' : length == 3 ? 'k' : asciiLower(s[j]));
                j += length;
            }
            const auto unclosed = unclosedFrom_.find(name);
            if (unclosed != unclosedFrom_.end() && unclosed->second <= tagEnd)
                continue;
            if (const std::size_t end = endTagEnd(s, tagEnd, name); end != npos)
                return Match{i, end};
            unclosedFrom_[name] = tagEnd;
        }
        return std::nullopt;
    }

private:
    // The end of the first </NAME\s*> from `from` on, or npos.
    static std::size_t endTagEnd(std::string_view s, std::size_t from, std::string_view name) {
        for (std::size_t close = s.find("</", from); close != npos; close = s.find("</", close + 1)) {
            std::size_t j = matchFolded(s, close + 2, name);
            if (j == npos)
                continue;
            j = skipWhitespace(s, j);
            if (j < s.size() && s[j] == '>')
                return j + 1;
        }
        return npos;
    }

    std::unordered_map<std::string, std::size_t> unclosedFrom_;
};

// \s+data-name="[^"]*" (case-insensitive)
std::optional<Match> findDataName(std::string_view s, std::size_t from) {
    return findAfterWhitespace(s, from, [](std::string_view text, std::size_t i) {
        i = matchFolded(text, i, "data-name");
        return i == npos ? npos : quotedValueEnd(text, i);
    });
}

// <TAG>\s*</TAG> (case-insensitive)
struct EmptyElementRule {
    std::string_view open;
    std::string_view close;

    std::optional<Match> operator()(std::string_view s, std::size_t from) const {
        for (std::size_t i = s.find('<', from); i != npos; i = s.find('<', i + 1)) {
            const std::size_t afterOpen = matchFolded(s, i, open);
            if (afterOpen == npos)
                continue;
            const std::size_t end = matchFolded(s, skipWhitespace(s, afterOpen), close);
            if (end != npos)
                return Match{i, end};
        }
        return std::nullopt;
    }
};

// \d is any decimal digit (general category Nd), not only ASCII.
inline std::size_t digitAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return b >= '0' && b <= '9' ? 1 : 0;
    std::size_t next = i;
    const auto scalar = UnicodeText::decodeScalarChecked(s, next);
    return scalar && u_charType(static_cast<UChar32>(*scalar)) == U_DECIMAL_DIGIT_NUMBER ? next - i : 0;
}

// The end of the run of digits at `i`, and how many digits it holds.
inline std::size_t skipDigits(std::string_view s, std::size_t i, std::size_t& count) {
    count = 0;
    while (i < s.size()) {
        const std::size_t length = digitAt(s, i);
        if (length == 0)
            break;
        i += length;
        ++count;
    }
    return i;
}

// -?\d+\.\d{3,}. Digit runs are taken whole (a shorter run could not be followed by the point), so after
// a failed start the next possible one is the digit run after the point.
std::optional<Match> findLongDecimal(std::string_view s, std::size_t from) {
    std::size_t i = from;
    std::size_t count = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const bool minus = b == '-';
        if (!minus && (b < '0' || b > '9') && b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t digitsStart = minus ? i + 1 : i;
        if (digitsStart >= s.size() || digitAt(s, digitsStart) == 0) {
            ++i;
            continue;
        }
        const std::size_t integerEnd = skipDigits(s, digitsStart, count);
        if (integerEnd >= s.size() || s[integerEnd] != '.') {
            i = integerEnd;
            continue;
        }
        const std::size_t fractionEnd = skipDigits(s, integerEnd + 1, count);
        if (count >= 3)
            return Match{i, fractionEnd};
        i = integerEnd + 1;
    }
    return std::nullopt;
}

// Rewrites every match in place, left to right: scanners only read from their start position on, which
// the rewritten part never reaches because no replacement is longer than its match.
template <typename Finder, typename Replace>
std::size_t rewriteAll(std::string& text, Finder&& find, Replace&& replace) {
    std::size_t read = 0;
    std::size_t write = 0;
    std::size_t count = 0;
    char* data = text.data();
    const std::string_view view(data, text.size());
    while (const std::optional<Match> match = find(view, read)) {
        ++count;
        const std::size_t kept = match->begin - read;
        std::memmove(data + write, data + read, kept);
        write += kept;
        const std::string_view matched = view.substr(match->begin, match->end - match->begin);
        std::string_view replacement = replace(matched);
        if (replacement.size() > matched.size())
            replacement = matched; // cannot happen with these rules; never overwrite unread text
        if (!replacement.empty())
            std::memmove(data + write, replacement.data(), replacement.size());
        write += replacement.size();
        read = match->end;
    }
    if (count == 0)
        return 0;
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + (text.size() - read));
    return count;
}

template <typename Finder>
std::size_t deleteAll(std::string& text, Finder&& find) {
    return rewriteAll(text, find, [](std::string_view) { return std::string_view(); });
}

template <typename Finder>
std::size_t replaceAll(std::string& text, Finder&& find, std::string_view replacement) {
    return rewriteAll(text, find, [replacement](std::string_view) { return replacement; });
}

// A matched number rounded to `precision` places without trailing zeros; the match itself where it does
// not read as a number (digits beyond ASCII, or a magnitude beyond any double).
std::string_view roundedNumber(std::string_view match, int precision, std::string& scratch) {
    for (const char c : match)
        if (static_cast<unsigned char>(c) >= 0x80)
            return match;
    double value = 0;
    const auto [end, error] = std::from_chars(match.data(), match.data() + match.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small for a double still rounds to zero; too large is left as written.
        const std::size_t integerStart = match[0] == '-' ? 1 : 0;
        const std::size_t point = match.find('.');
        if (match.find_first_not_of('0', integerStart) == point)
            return "0";
        return match;
    }
    if (error != std::errc() || end != match.data() + match.size())
        return match;
    scratch.clear();
    DecimalText::appendFixed(scratch, value, precision);
    if (scratch.find('.') != std::string::npos) {
        while (scratch.back() == '0')
            scratch.pop_back();
        if (scratch.back() == '.')
            scratch.pop_back();
    }
    if (scratch == "-0")
        scratch = "0";
    return scratch;
}

// >\s+<
std::optional<Match> findWhitespaceBetweenTags(std::string_view s, std::size_t from) {
    for (std::size_t i = s.find('>', from); i != npos; i = s.find('>', i + 1)) {
        const std::size_t runEnd = skipWhitespace(s, i + 1);
        if (runEnd > i + 1 && runEnd < s.size() && s[runEnd] == '<')
            return Match{i, runEnd + 1};
    }
    return std::nullopt;
}

// [ \t\r\n]{2,}
std::optional<Match> findWhitespaceRun(std::string_view s, std::size_t from) {
    const auto collapsible = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = from;
    while (i < s.size()) {
        if (!collapsible(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < s.size() && collapsible(s[end]))
            ++end;
        if (end - i >= 2)
            return Match{i, end};
        i = end;
    }
    return std::nullopt;
}

void appendNote(std::vector<std::string>& notes, std::string_view label, std::size_t count) {
    std::string note(label);
    note += " (";
    DecimalText::appendInteger(note, static_cast<std::int64_t>(count));
    note += ")";
    notes.push_back(std::move(note));
}

} // namespace

SVGOptimizeResult optimizeSVG(std::string_view svg, std::int64_t decimalPrecision) {
    SVGOptimizeResult result;
    if (UnicodeText::trimmed(svg).empty())
        return result;
    result.originalBytes = static_cast<std::int64_t>(svg.size());
    std::string text(svg);

    struct StripRule {
        std::optional<Match> (*find)(std::string_view, std::size_t);
        std::string_view note;
    };
    static constexpr LazyRule prolog{"<?xml", false, "?>", false};
    static constexpr LazyRule comment{"<!--", false, "-->", false};
    static constexpr LazyRule metadata{"<metadata", true, "</metadata>", true};
    static constexpr LazyRule desc{"<desc", true, "</desc>", true};
    static constexpr LazyRule pairedNamedView{"<sodipodi:namedview", true, "</sodipodi:namedview>", true};
    static constexpr EmptyElementRule emptyDefs{"<defs>", "</defs>"};
    static constexpr EmptyElementRule emptyGroup{"<g>", "</g>"};
    static constexpr StripRule rules[] = {
        {[](std::string_view s, std::size_t from) { return prolog(s, from); }, "XML prolog"},
        {findDoctype, "DOCTYPE"},
        {[](std::string_view s, std::size_t from) { return comment(s, from); }, "XML comments"},
        {[](std::string_view s, std::size_t from) { return metadata(s, from); }, "<metadata>"},
        {[](std::string_view s, std::size_t from) { return desc(s, from); }, "<desc>"},
        {findSelfClosingNamedView, "sodipodi:namedview"},
        {[](std::string_view s, std::size_t from) { return pairedNamedView(s, from); }, "sodipodi:namedview"},
        {nullptr, "Editor elements"}, // EditorElementFinder, which keeps state
        {findEditorAttribute, "Editor attributes"},
        // Editor namespaces come next, and only where no name still uses them.
        {findDataName, "data-name attributes"},
        {[](std::string_view s, std::size_t from) { return emptyDefs(s, from); }, "Empty <defs>"},
        {[](std::string_view s, std::size_t from) { return emptyGroup(s, from); }, "Empty <g>"},
    };
    for (const StripRule& rule : rules) {
        EditorElementFinder editorElements;
        const std::size_t count = rule.find ? deleteAll(text, rule.find) : deleteAll(text, editorElements);
        if (count > 0)
            appendNote(result.removedNotes, rule.note, count);
        if (rule.find == findEditorAttribute) {
            // A declaration whose prefix some name still uses stays, so no prefix is ever left undeclared.
            const PrefixSet droppable = kAllEditorPrefixes & ~usedEditorPrefixes(text);
            if (droppable == 0)
                continue;
            if (const std::size_t count = deleteAll(text, [droppable](std::string_view s, std::size_t from) {
                    return findEditorNamespace(s, from, droppable);
                }))
                appendNote(result.removedNotes, "Editor namespaces", count);
        }
    }

    const int precision = static_cast<int>(std::clamp<std::int64_t>(decimalPrecision, 0, 5));
    bool rounded = false;
    std::string scratch;
    rewriteAll(text, findLongDecimal, [&](std::string_view match) {
        const std::string_view replacement = roundedNumber(match, precision, scratch);
        rounded = rounded || replacement != match;
        return replacement;
    });
    if (rounded) {
        std::string note = "Rounded decimals to ";
        DecimalText::appendInteger(note, precision);
        note += "dp";
        result.removedNotes.push_back(std::move(note));
    }

    // Every whitespace replacement is shorter than its match, so any match changes the text.
    std::size_t collapsed = replaceAll(text, findWhitespaceBetweenTags, "><");
    collapsed += replaceAll(text, findWhitespaceRun, " ");
    collapsed += replaceAll(
        text,
        [](std::string_view s, std::size_t from) {
            return findAfterWhitespace(
                s, from, [](std::string_view t, std::size_t i) { return matchExact(t, i, "/>"); });
        },
        "/>");
    collapsed += replaceAll(
        text,
        [](std::string_view s, std::size_t from) {
            return findAfterWhitespace(
                s, from, [](std::string_view t, std::size_t i) { return matchExact(t, i, ">"); });
        },
        ">");
    const std::string_view kept = UnicodeText::trimmed(text);
    if (kept.size() != text.size()) {
        ++collapsed;
        const std::size_t offset = static_cast<std::size_t>(kept.data() - text.data());
        const std::size_t length = kept.size();
        text.erase(0, offset);
        text.resize(length);
    }
    if (collapsed > 0)
        result.removedNotes.emplace_back("Collapsed whitespace");

    result.optimizedBytes = static_cast<std::int64_t>(text.size());
    const double saved = static_cast<double>(result.originalBytes - result.optimizedBytes);
    result.savingsPercent = std::max(0.0, saved / static_cast<double>(result.originalBytes) * 100.0);
    result.optimizedSVG = std::move(text);
    return result;
}

} // namespace VedeRirurCore::DesignAndColorEngine
