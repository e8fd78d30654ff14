#include "format/YAMLParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "json/JSONParser.h"

namespace VedeRirurCore::YAMLParser {
namespace {

constexpr std::size_t npos = std::string_view::npos;

inline bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Trims white space (spaces, tabs and other space separators, never line breaks) at both ends; ASCII first.
std::string_view trimWhitespace(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    s = s.substr(begin, end - begin);
    if (!s.empty() &&
        (static_cast<unsigned char>(s.front()) >= 0x80 || static_cast<unsigned char>(s.back()) >= 0x80))
        return UnicodeText::trimmedWhitespace(s);
    return s;
}

// The index just past the quoted stretch that opens at s[i] with a quotation mark or an apostrophe, or
// s.size() when it never closes. Inside quotation marks a backslash makes the next character ordinary;
// inside apostrophes it is an ordinary character.
std::size_t skipQuoted(std::string_view s, std::size_t i);

// Characters as a set, for walks that look at a few of them only.
using CharacterSet = std::array<bool, 256>;
constexpr CharacterSet characterSet(std::string_view characters) {
    CharacterSet set{};
    for (const char c : characters)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

// The index of the first character of `Set` from `i` on, or s.size(); for a set of a few characters sixteen
// bytes at a time where the processor has SSE2.
template <const CharacterSet& Set>
std::size_t nextOf(std::string_view s, std::size_t i) {
    const std::size_t n = s.size();
#if defined(__SSE2__)
    static constexpr std::size_t count = [] {
        std::size_t k = 0;
        for (bool in : Set)
            k += in;
        return k;
    }();
    static constexpr std::array<char, count> members = [] {
        std::array<char, count> list{};
        std::size_t k = 0;
        for (std::size_t c = 0; c < 256; ++c)
            if (Set[c])
                list[k++] = static_cast<char>(c);
        return list;
    }();
    const char* const data = s.data();
    // Past a few members comparing each byte against the table is quicker.
    while (count <= 8 && i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = _mm_setzero_si128();
        for (const char c : members)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(c)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < n && !Set[static_cast<unsigned char>(s[i])])
        ++i;
    return i;
}

std::size_t skipQuoted(std::string_view s, std::size_t i) {
    static constexpr CharacterSet endOfDouble = characterSet("\"\\\\");
    static constexpr CharacterSet endOfSingle = characterSet("'");
    const std::size_t n = s.size();
    if (s[i] == '\'') {
        i = nextOf<endOfSingle>(s, i + 1);
        return i == n ? n : i + 1;
    }
    for (++i; i < n; i += 2) {
        i = nextOf<endOfDouble>(s, i);
        if (i == n)
            return n;
        if (s[i] == '"')
            return i + 1;
    }
    return n;
}

// Walks the text with the quote rules and a bracket depth ("[" and "{" add one, "]" and "}" take one away,
// never below 0), calling visit(index, depth) for every character of `Visited` outside quotes until visit
// returns false. Other characters are skipped without a call.
template <const CharacterSet& Visited, typename Visit>
void walkOutsideQuotes(std::string_view s, Visit&& visit) {
    static constexpr CharacterSet stops = [] {
        CharacterSet set = Visited;
        for (const char c : {'"', '\'', '[', ']', '{', '}'})
            set[static_cast<unsigned char>(c)] = true;
        return set;
    }();
    std::size_t depth = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        i = nextOf<stops>(s, i);
        if (i == n)
            return;
        const char c = s[i];
        if (c == '"' || c == '\'') {
            i = skipQuoted(s, i);
            continue;
        }
        if (c == ']' || c == '}')
            depth = depth > 0 ? depth - 1 : 0;
        if (Visited[static_cast<unsigned char>(c)] && !visit(i, depth))
            return;
        if (c == '[' || c == '{')
            ++depth;
        ++i;
    }
}

// Where a comment starts (a "#" at the start or after a space or tab, outside quotes) and the colons outside
// quotes at depth 0 that can separate a key from its value.
struct Scan {
    std::size_t commentStart;
    std::size_t firstSpacedColon = npos; // followed by a space or a tab
    std::size_t lastColon = npos;
};

constexpr CharacterSet kScanned = characterSet("#:");

Scan scan(std::string_view s, bool stopAtComment) {
    Scan result{s.size()};
    walkOutsideQuotes<kScanned>(s, [&](std::size_t i, std::size_t depth) {
        const char c = s[i];
        if (c == '#') {
            if (stopAtComment && (i == 0 || isBlank(s[i - 1]))) {
                result.commentStart = i;
                return false;
            }
        } else if (c == ':') {
            if (depth == 0) {
                if (result.firstSpacedColon == npos && i + 1 < s.size() && isBlank(s[i + 1])) {
                    result.firstSpacedColon = i;
                    // Without comments nothing after the separator matters (a flow entry's value may be
                    // long).
                    if (!stopAtComment)
                        return false;
                }
                result.lastColon = i;
            }
        }
        return true;
    });
    return result;
}

// The key-value separator of `content` (trimmed, comment-free, starting at offset `contentStart` of the
// scanned text): the first colon outside quotes at depth 0 followed by a space or a tab, or one that ends
// the content.
std::size_t separatorOf(const Scan& s, std::size_t contentStart, std::size_t contentSize) {
    if (s.firstSpacedColon != npos)
        return s.firstSpacedColon - contentStart;
    if (s.lastColon != npos && s.lastColon + 1 == contentStart + contentSize)
        return contentSize - 1;
    return npos;
}

std::size_t separatorOf(std::string_view trimmedText) {
    return separatorOf(scan(trimmedText, false), 0, trimmedText.size());
}

inline bool isSequenceLine(std::string_view content) {
    return content == "-" || (content.size() >= 2 && content[0] == '-' && content[1] == ' ');
}

// Whether a text (a line's content or a sequence item's text) starts a mapping pair: it has a key-value
// separator, or it is an explicit key, "?" and a blank before a key alone on its line.
inline bool startsPair(std::string_view text, std::size_t separator) {
    return separator != npos || (text.size() >= 2 && text[0] == '?' && isBlank(text[1]));
}

// A block scalar's header: "|" (literal) or ">" (folded), then in either order an optional chomping
// indicator ("-" strips the final line breaks, "+" keeps them all, none keeps one) and an optional
// indentation indicator (1 to 9 spaces more than the parent's indentation).
struct BlockScalarHeader {
    bool folded = false;
    int chomping = 0;            // -1 strip, 0 clip, +1 keep
    std::size_t indentation = 0; // 0: detected from the first non-empty line
};

std::optional<BlockScalarHeader> blockScalarHeader(std::string_view s) {
    if (s.empty() || s.size() > 3 || (s[0] != '|' && s[0] != '>'))
        return std::nullopt;
    BlockScalarHeader header;
    header.folded = s[0] == '>';
    bool hasChomping = false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i] == '-' || s[i] == '+') && !hasChomping) {
            hasChomping = true;
            header.chomping = s[i] == '-' ? -1 : 1;
        } else if (s[i] >= '1' && s[i] <= '9' && header.indentation == 0) {
            header.indentation = static_cast<std::size_t>(s[i] - '0');
        } else {
            return std::nullopt;
        }
    }
    return header;
}

bool equalsASCIIIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The text between two apostrophes, each doubled apostrophe read as one.
std::string unquoteSingle(std::string_view inner) {
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out.push_back(inner[i]);
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'')
            ++i;
    }
    return out;
}

// The index of the first quotation mark, backslash or control character from `i` on, or s.size().
std::size_t nextQuoteEscapeOrControl(std::string_view s, std::size_t i) {
    static constexpr CharacterSet stops = [] {
        CharacterSet set = characterSet("\\\"");
        for (int c = 0; c < 0x20; ++c)
            set[static_cast<std::size_t>(c)] = true;
        return set;
    }();
    const std::size_t n = s.size();
#if defined(__SSE2__)
    const char* const data = s.data();
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // A byte up to 0x1F is its own minimum with 0x1F.
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                         _mm_cmpeq_epi8(_mm_min_epu8(block, lastControl), block));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < n && !stops[static_cast<unsigned char>(s[i])])
        ++i;
    return i;
}

// A double-quoted scalar is a JSON string: the JSON reader reads it, with its escapes and its errors. One
// without backslashes and control characters (the text is valid UTF-8 already) is its inner text as is.
std::string unquoteDouble(std::string_view quoted) {
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    if (nextQuoteEscapeOrControl(inner, 0) == inner.size())
        return std::string(inner);
    StructuredValue value = JSONParser(quoted).parseRoot();
    return std::string(value.asString());
}

inline bool isQuotedBy(std::string_view s, char quote) {
    return s.size() >= 2 && s.front() == quote && s.back() == quote;
}

// A mapping key: trimmed, and unquoted when written in quotation marks or apostrophes, so that every key the
// writer quotes reads back as it was.
std::string keyText(std::string_view raw) {
    const std::string_view key = trimWhitespace(raw);
    if (isQuotedBy(key, '"'))
        return unquoteDouble(key);
    if (isQuotedBy(key, '\''))
        return unquoteSingle(key.substr(1, key.size() - 2));
    return std::string(key);
}

// Out of the double range: strtod's infinity or zero, from the C locale whatever the process uses.
double convertOutOfRange(std::string_view text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

[[noreturn]] void fail(std::string message) {
    throw VedeRirurError::invalidYAML(std::move(message));
}

std::string atLine(std::size_t number) {
    return " at line " + std::to_string(number) + ".";
}

constexpr CharacterSet kFlowStructure = characterSet("[]{},");

// The commas of one flow collection's text, from one walk with the quote rules, each with the innermost
// bracket open around it (its owner). A nested collection whose inner text starts at `begin` splits at the
// commas inside it whose owner opened before `begin`: a fresh walk of that text counts exactly the brackets
// opened since `begin` that are still open (its depth stops at 0 where the whole text's walk closes an
// older one), and both walks agree on quotes. So nested text is never walked again, whatever the brackets.
// Where the whole text's walk closes the collection's own bracket at its last character, as in every
// well-formed text, those commas are exactly the ones that bracket owns, kept as a chain: reading costs
// linear time. Otherwise a tree of minimum owners, built on first need, finds them.
// Positions and indices are `Offset`s: 32 bits halve the index of any text shorter than 4 GiB, and the
// entries of a long line stay in cache; longer texts take a 64-bit index.
template <typename Offset>
class BasicFlowIndex {
public:
    // Whether a text of `size` bytes can be indexed: every position, count and the "none" mark fit.
    static constexpr bool fits(std::size_t size) { return size < std::numeric_limits<Offset>::max(); }

    // An index of `text` (fits(text.size())).
    explicit BasicFlowIndex(std::string_view text) : text_(text) {
        walkOutsideQuotes<kFlowStructure>(text, [&](std::size_t i, std::size_t) {
            add(i);
            return true;
        });
    }

    std::string_view text() const { return text_; }

    // Calls visit(position) in order for the commas that split the inner text [begin, end) of a collection
    // whose closing character is at `end`; returns how many there will be first through `reserve(count)`.
    template <typename Reserve, typename Visit>
    void forEachSplittingComma(std::size_t begin, std::size_t end, Reserve&& reserve, Visit&& visit) const {
        const Chain* chain = nullptr;
        if (begin == 0 && end == text_.size()) {
            chain = &outermost_;
        } else if (begin > 0) {
            const auto bracket = std::lower_bound(brackets_.begin(), brackets_.end(), begin - 1,
                                                  [](const Bracket& b, std::size_t at) { return b.at < at; });
            if (bracket != brackets_.end() && bracket->at == begin - 1 && bracket->close == end)
                chain = &bracket->commas;
        }
        if (chain) {
            reserve(chain->count);
            for (Offset k = chain->count ? chain->first : kNone; k != kNone; k = commas_[k].next)
                visit(std::size_t{commas_[k].at});
            return;
        }
        const Tree& tree = ownerTree();
        const auto limit = static_cast<std::ptrdiff_t>(begin);
        std::size_t k = static_cast<std::size_t>(
            std::lower_bound(commas_.begin(), commas_.end(), begin,
                             [](const Comma& comma, std::size_t at) { return comma.at < at; }) -
            commas_.begin());
        while ((k = tree.firstOwnedBefore(1, 0, tree.leaves, k, limit, commas_.size())) < commas_.size() &&
               commas_[k].at < end) {
            visit(std::size_t{commas_[k].at});
            ++k;
        }
    }

private:
    // The bracket or comma at text[i], outside quotes.
    void add(std::size_t i) {
        const char c = text_[i];
        if (c == ',') {
            const auto k = static_cast<Offset>(commas_.size());
            Chain& chain = open_.empty() ? outermost_ : brackets_[open_.back()].commas;
            if (chain.count++ == 0)
                chain.first = k;
            else
                commas_[chain.last].next = k;
            chain.last = k;
            commas_.push_back(Comma{static_cast<Offset>(i), kNone});
        } else if (c == '[' || c == '{') {
            open_.push_back(static_cast<Offset>(brackets_.size()));
            brackets_.push_back(Bracket{static_cast<Offset>(i), kNone, Chain{}});
        } else if (!open_.empty()) { // ']' or '}'
            brackets_[open_.back()].close = static_cast<Offset>(i);
            open_.pop_back();
        }
    }

    static constexpr Offset kNone = std::numeric_limits<Offset>::max();

    struct Chain {
        Offset first = kNone;
        Offset last = kNone;
        Offset count = 0;
    };
    struct Comma {
        Offset at;   // position
        Offset next; // the next comma of the same owner
    };
    struct Bracket {
        Offset at;            // position of the opening bracket
        Offset close = kNone; // position of the closer that the whole text's walk pairs with it
        Chain commas;         // the commas it owns
    };

    // Leaves: the position of the owner of each comma (-1 for none); inner nodes: the minimum of their
    // subtree.
    struct Tree {
        std::vector<std::ptrdiff_t> minOwner;
        std::size_t leaves = 1;

        // The first comma from index `from` on whose owner opened before `limit` (`none` when there is
        // none), searched in the subtree `node` covering comma indices [low, high).
        std::size_t firstOwnedBefore(std::size_t node, std::size_t low, std::size_t high, std::size_t from,
                                     std::ptrdiff_t limit, std::size_t none) const {
            if (high <= from || minOwner[node] >= limit)
                return none;
            if (high - low == 1)
                return low;
            const std::size_t middle = low + (high - low) / 2;
            const std::size_t left = firstOwnedBefore(2 * node, low, middle, from, limit, none);
            return left != none ? left : firstOwnedBefore(2 * node + 1, middle, high, from, limit, none);
        }
    };

    // The owners come from the chains: every comma is on the chain of its owner or on the outermost one.
    const Tree& ownerTree() const {
        if (!tree_) {
            tree_ = std::make_unique<Tree>();
            Tree& tree = *tree_;
            while (tree.leaves < commas_.size())
                tree.leaves *= 2;
            tree.minOwner.assign(2 * tree.leaves, std::numeric_limits<std::ptrdiff_t>::max());
            const auto own = [&](const Chain& chain, std::ptrdiff_t owner) {
                for (Offset k = chain.count ? chain.first : kNone; k != kNone; k = commas_[k].next)
                    tree.minOwner[tree.leaves + k] = owner;
            };
            own(outermost_, -1);
            for (const Bracket& bracket : brackets_)
                own(bracket.commas, static_cast<std::ptrdiff_t>(bracket.at));
            for (std::size_t k = tree.leaves; k-- > 1;)
                tree.minOwner[k] = std::min(tree.minOwner[2 * k], tree.minOwner[2 * k + 1]);
        }
        return *tree_;
    }

    std::string_view text_;
    std::vector<Comma> commas_;     // ascending positions
    std::vector<Bracket> brackets_; // in the order they open
    std::vector<Offset> open_;      // brackets open while adding
    Chain outermost_;               // the commas no bracket owns
    mutable std::unique_ptr<Tree> tree_;
};

using FlowIndex = BasicFlowIndex<std::uint32_t>;
using WideFlowIndex = BasicFlowIndex<std::size_t>;

struct Line {
    std::string_view content; // comment removed, trimmed, never empty
    std::size_t indent = 0;
    std::size_t number = 0;
    std::size_t separator = npos; // in content
    std::size_t end = 0;          // offset in the text just past the line and its line break
};

// Reads line by line: only the line at the cursor is ever looked at, so lines are scanned as the reading
// reaches them and no list of lines is built.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) { loadNext(); }

    StructuredValue document() {
        if (!has_)
            fail("YAML input is empty.");
        StructuredValue root = parseNode(0);
        if (has_)
            fail("Unexpected content" + atLine(line_.number));
        return root;
    }

private:
    void advance() {
        consumed_ = line_.number;
        consumedEnd_ = line_.end;
        if (lineRead_.start || consumedRead_.start)
            std::swap(consumedRead_, lineRead_);
        loadNext();
    }

    // The piece (line without its break) at pos_, moving pos_ past it; false when no piece is left.
    bool nextPiece(std::string_view& piece) {
        if (piecesDone_)
            return false;
        const std::size_t lf = text_.find('\n', pos_);
        const std::size_t end = lf == npos ? text_.size() : lf;
        piece = text_.substr(pos_, end - pos_);
        if (lf == npos) {
            piecesDone_ = true;
            pos_ = text_.size();
        } else {
            pos_ = lf + 1;
            // A CR LF pair is one line break.
            if (!piece.empty() && piece.back() == '\r')
                piece.remove_suffix(1);
        }
        ++pieceNumber_;
        return true;
    }

    void loadNext() {
        has_ = false;
        std::string_view piece;
        while (nextPiece(piece)) {
            if (scanLine(piece)) {
                line_.end = pos_;
                has_ = true;
                return;
            }
        }
    }

    // Moves the reading back to the line that starts at `offset` (line number `number`).
    void rewind(std::size_t offset, std::size_t number) {
        pos_ = offset;
        pieceNumber_ = number - 1;
        piecesDone_ = false;
        loadNext();
    }

    bool scanLine(std::string_view piece) {
        lineRead_.start = nullptr;
        Scan s;
        if (piece.size() < readWhileScanningSize || !readWhileScanning(piece, s))
            s = scan(piece, true);
        const std::string_view raw = piece.substr(0, s.commentStart);
        const std::string_view content = trimWhitespace(raw);
        if (content.empty() || content == "---" || content == "...")
            return false;
        std::size_t indent = 0;
        while (indent < raw.size() && raw[indent] == ' ')
            ++indent;
        line_.content = content;
        line_.indent = indent;
        line_.number = pieceNumber_;
        line_.separator =
            separatorOf(s, static_cast<std::size_t>(content.data() - piece.data()), content.size());
        return true;
    }

    // A long line whose first quote, bracket or "#" opens a flow collection that the direct reading takes,
    // followed by nothing but blanks and a comment: its scan is the scan of the text before the collection
    // (which holds no quote or bracket), as the walk finds no comment or depth-0 colon inside a collection
    // read directly. The collection's value is kept for when the line is read, so its text is walked once.
    bool readWhileScanning(std::string_view piece, Scan& s) {
        const std::size_t open = piece.find_first_of("\"'#[{");
        if (open == npos || (piece[open] != '[' && piece[open] != '{'))
            return false;
        std::size_t end = open;
        deepest_ = 0;
        lineRead_.start = piece.data() + open;
        lineRead_.size = 0;
        if (!readFlowDirectly(piece, end, 1, lineRead_.value))
            return false;
        const std::size_t next = skipBlanks(piece, end);
        if (next < piece.size() && (piece[next] != '#' || next == end))
            return false;
        s = scan(piece.substr(0, open), true);
        s.commentStart = next;
        lineRead_.size = end - open;
        lineRead_.deepest = deepest_;
        return true;
    }

    void enter(int depth, std::size_t lineNumber) const {
        if (depth > JSONParser::maximumDepth)
            fail("Nesting deeper than " + std::to_string(JSONParser::maximumDepth) + " levels" +
                 atLine(lineNumber));
    }

    [[noreturn]] void failIndentation() const { fail("Unexpected indentation" + atLine(line_.number)); }

    // `depth` counts the containers around the node, as in the JSON reader.
    StructuredValue parseNode(int depth) {
        if (!has_)
            return {};
        if (isSequenceLine(line_.content))
            return parseSequence(line_.indent, depth + 1);
        if (startsPair(line_.content, line_.separator))
            return parseMapping(line_.indent, depth + 1);
        const std::string_view content = line_.content;
        advance();
        return scalarOrFlow(content, depth);
    }

    StructuredValue parseMapping(std::size_t base, int depth) {
        enter(depth, line_.number);
        StructuredValue::Object members;
        while (has_) {
            if (line_.indent < base)
                break;
            if (line_.indent > base)
                failIndentation();
            if (!startsPair(line_.content, line_.separator))
                break;
            appendPair(members, line_.content, line_.separator, base, depth);
        }
        return StructuredValue::object(std::move(members));
    }

    // Consumes the line holding `text` (its separator at `separator`, or none for an explicit key) and
    // appends the pair. An explicit key's value follows on a line at the mapping's indentation that starts
    // with ":" (the separator at 0); without one the value is null.
    void appendPair(StructuredValue::Object& members, std::string_view text, std::size_t separator,
                    std::size_t parentIndent, int depth) {
        std::string key;
        if (separator == npos) {
            key = keyText(text.substr(2));
            advance();
            if (!has_ || line_.indent != parentIndent || line_.separator != 0) {
                members.emplace_back(std::move(key), StructuredValue());
                return;
            }
            text = line_.content;
            separator = 0;
        } else {
            key = keyText(text.substr(0, separator));
        }
        const std::string_view rawValue = trimWhitespace(text.substr(separator + 1));
        advance();
        StructuredValue value = resolveMappingValue(rawValue, parentIndent, depth);
        members.emplace_back(std::move(key), std::move(value));
    }

    StructuredValue parseSequence(std::size_t base, int depth) {
        enter(depth, line_.number);
        StructuredValue::Array items;
        while (has_) {
            if (line_.indent < base)
                break;
            if (line_.indent > base)
                failIndentation();
            if (!isSequenceLine(line_.content))
                break;
            const std::string_view itemText =
                line_.content == "-" ? std::string_view{} : trimWhitespace(line_.content.substr(2));
            // The dash prefix holds no quote, bracket or colon: the content's separator is the item's.
            const std::size_t separator =
                line_.separator == npos
                    ? npos
                    : line_.separator - static_cast<std::size_t>(itemText.data() - line_.content.data());
            if (!itemText.empty() && startsPair(itemText, separator)) {
                enter(depth + 1, line_.number);
                StructuredValue::Object members;
                appendPair(members, itemText, separator, base + 2, depth + 1);
                while (has_ && line_.indent == base + 2 && startsPair(line_.content, line_.separator))
                    appendPair(members, line_.content, line_.separator, base + 2, depth + 1);
                items.push_back(StructuredValue::object(std::move(members)));
            } else if (!itemText.empty()) {
                advance();
                if (const auto header = blockScalarHeader(itemText))
                    items.push_back(blockScalar(*header, base));
                else
                    items.push_back(scalarOrFlow(itemText, depth));
            } else {
                advance();
                if (has_ && line_.indent > base)
                    items.push_back(parseNode(depth));
                else
                    items.emplace_back();
            }
        }
        return StructuredValue::array(std::move(items));
    }

    StructuredValue resolveMappingValue(std::string_view raw, std::size_t parentIndent, int depth) {
        if (const auto header = blockScalarHeader(raw))
            return blockScalar(*header, parentIndent);
        if (!raw.empty())
            return scalarOrFlow(raw, depth);
        if (!has_)
            return {};
        if (line_.indent > parentIndent || (line_.indent == parentIndent && isSequenceLine(line_.content)))
            return parseNode(depth);
        return {};
    }

    // The block scalar whose header ended the line just consumed, read from the raw lines after it: its
    // lines are those indented more than the parent (at least as far as its first non-empty line, or the
    // header's indentation), kept as written past that indentation (comments included); empty lines among
    // them are kept. Literal lines end in a line feed; folded ones join with a space where both lines
    // start with a non-blank character and no empty line separates them. Chomping then strips all final
    // line breaks, keeps one (clip) or keeps them all.
    StructuredValue blockScalar(const BlockScalarHeader& header, std::size_t parentIndent) {
        pos_ = consumedEnd_;
        pieceNumber_ = consumed_;
        piecesDone_ = consumedEnd_ >= text_.size();
        const auto spacesOf = [](std::string_view piece) {
            std::size_t n = 0;
            while (n < piece.size() && piece[n] == ' ')
                ++n;
            return n;
        };
        std::size_t indent = header.indentation ? parentIndent + header.indentation : 0;
        std::string text;
        std::size_t breaks = 0;        // empty lines since the last content line
        bool afterContent = false;     // a content line was read
        bool endsInBreak = false;      // the last content line ends in a line break
        bool previousFoldable = false; // the last content line starts with a non-blank character
        std::size_t restart = pos_;    // where the line after the block starts
        std::size_t restartNumber = pieceNumber_ + 1;
        std::size_t maxLeading = 0;
        std::string_view piece;
        while (true) {
            const std::size_t begin = pos_;
            if (!nextPiece(piece))
                break;
            const std::size_t spaces = spacesOf(piece);
            const bool empty = spaces == piece.size();
            // Blank text after the last line break is no line: it has no break to keep.
            if (empty && piecesDone_)
                break;
            if (indent == 0) {
                if (empty) {
                    maxLeading = std::max(maxLeading, spaces);
                    ++breaks;
                    continue;
                }
                indent = std::max({parentIndent + 1, maxLeading, spaces});
            }
            if (empty && spaces <= indent) {
                ++breaks;
                continue;
            }
            if (spaces < indent) {
                restart = begin;
                restartNumber = pieceNumber_;
                break;
            }
            const std::string_view content = piece.substr(indent);
            const bool foldable = content[0] != ' ' && content[0] != '\t';
            if (afterContent) {
                if (header.folded && previousFoldable && foldable && breaks == 0)
                    text.push_back(' ');
                else if (!(header.folded && previousFoldable && foldable))
                    text.push_back('\n');
            }
            text.append(breaks, '\n');
            breaks = 0;
            text.append(content);
            // The last line of the text may have no line break to keep.
            endsInBreak = !piecesDone_;
            afterContent = true;
            previousFoldable = foldable;
            restart = pos_;
            restartNumber = pieceNumber_ + 1;
        }
        // The block's trailing empty lines: clip keeps the last content line's break, keep keeps them all.
        if (endsInBreak && header.chomping >= 0)
            text.push_back('\n');
        if (header.chomping > 0)
            text.append(breaks, '\n');
        rewind(restart, restartNumber);
        return StructuredValue::string(std::move(text));
    }

    // One scalar of the line just consumed; `depth` counts the containers around it.
    StructuredValue scalarOrFlow(std::string_view raw, int depth) {
        const std::string_view text = trimWhitespace(raw);
        if (!isFlowCollection(text))
            return plainScalar(text);
        enter(depth + 1, consumed_);
        if (text.data() == consumedRead_.start) {
            // A direct reading of `text` would end where that one did.
            consumedRead_.start = nullptr;
            if (text.size() == consumedRead_.size &&
                depth + consumedRead_.deepest <= JSONParser::maximumDepth)
                return std::move(consumedRead_.value);
        } else {
            std::size_t end = 0;
            StructuredValue direct;
            if (readFlowDirectly(text, end, depth + 1, direct) && end == text.size())
                return direct;
        }
        const std::string_view inner = text.substr(1, text.size() - 2);
        if (!FlowIndex::fits(inner.size()))
            return flowCollection(WideFlowIndex(inner), text, depth + 1);
        return flowCollection(FlowIndex(inner), text, depth + 1);
    }

    static bool isFlowCollection(std::string_view text) {
        return !text.empty() &&
               ((text.front() == '{' && text.back() == '}') || (text.front() == '[' && text.back() == ']'));
    }

    static StructuredValue plainScalar(std::string_view text) {
        if (text.empty())
            return {};
        if (isQuotedBy(text, '"'))
            return StructuredValue::string(unquoteDouble(text));
        if (isQuotedBy(text, '\''))
            return StructuredValue::string(unquoteSingle(text.substr(1, text.size() - 2)));
        if (equalsASCIIIgnoringCase(text, "null") || text == "~")
            return {};
        if (equalsASCIIIgnoringCase(text, "true"))
            return StructuredValue::boolean(true);
        if (equalsASCIIIgnoringCase(text, "false"))
            return StructuredValue::boolean(false);
        if (const auto integer = parseInteger(text))
            return StructuredValue::integer(*integer);
        if (const auto number = parseCLocaleNumber(text))
            return StructuredValue::number(*number);
        return StructuredValue::string(std::string(text));
    }

    // The index just past the quoted stretch opening at s[i], as skipQuoted gives it, and whether its text
    // between the quotes reads as it stands (no backslash or control character between quotation marks, no
    // apostrophe between apostrophes).
    static std::size_t closeOfQuoted(std::string_view s, std::size_t i, bool& plain) {
        plain = false;
        if (s[i] == '"') {
            const std::size_t stop = nextQuoteEscapeOrControl(s, i + 1);
            if (stop < s.size() && s[stop] == '"') {
                plain = true;
                return stop + 1;
            }
        }
        const std::size_t close = skipQuoted(s, i);
        plain = s[i] == '\'';
        return close;
    }

    // The first character of `Ends` from `i` on that ends a plain text, or s.size(): a "#" does only after a
    // blank, where it would start a comment.
    template <const CharacterSet& Ends>
    static std::size_t nextPlainEnd(std::string_view s, std::size_t i) {
        while ((i = nextOf<Ends>(s, i)) < s.size() && s[i] == '#' && !isBlank(s[i - 1]))
            ++i;
        return i;
    }

    static std::size_t skipBlanks(std::string_view s, std::size_t i) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        return i;
    }

    // The collection opening at s[i] read in one pass, for the common text where every comma and closer
    // ends an entry: entries are nested collections, quoted scalars followed by blanks only, or plain
    // scalars without quotes and brackets, mapping keys quoted or plain and followed by ": ". It then reads
    // as the split at the index's commas does. Anything else gives false, and so do nesting past the bound
    // and a quoted scalar that does not read: the reading with the index then says what it is.
    bool readFlowDirectly(std::string_view s, std::size_t& i, int depth, StructuredValue& out) {
        static constexpr CharacterSet plainEnds = characterSet("\"'[]{},#");
        if (depth > JSONParser::maximumDepth)
            return false;
        deepest_ = std::max(deepest_, depth);
        const std::size_t n = s.size();
        const bool isMapping = s[i] == '{';
        const char closer = isMapping ? '}' : ']';
        StructuredValue::Object members;
        StructuredValue::Array elements;
        // The entry's value from s[i] up to the comma or closer that ends it, left at s[i].
        const auto value = [&](StructuredValue& slot, bool dropEmpty, bool& dropped) {
            dropped = false;
            if (i == n)
                return false;
            const char c = s[i];
            if (c == '[' || c == '{') {
                if (!readFlowDirectly(s, i, depth + 1, slot))
                    return false;
            } else if (c == '"' || c == '\'') {
                bool plain = false;
                const std::size_t close = closeOfQuoted(s, i, plain);
                const std::size_t after = skipBlanks(s, close);
                if (after == n || (s[after] != ',' && s[after] != closer))
                    return false;
                const std::string_view quoted = s.substr(i, close - i);
                const std::string_view inner = quoted.substr(1, quoted.size() - 2);
                if (plain) {
                    slot = StructuredValue::string(inner);
                } else {
                    // An enclosing entry may turn out to be a plain scalar that holds this text.
                    try {
                        slot = StructuredValue::string(unquoteDouble(quoted));
                    } catch (const VedeRirurError&) {
                        return false;
                    }
                }
                i = after;
                return true;
            } else {
                const std::size_t stop = nextPlainEnd<plainEnds>(s, i);
                if (stop == n || (s[stop] != ',' && s[stop] != closer))
                    return false;
                const std::string_view text = trimWhitespace(s.substr(i, stop - i));
                i = stop;
                if (text.empty() && dropEmpty && s[stop] == closer) {
                    dropped = true;
                    return true;
                }
                slot = plainScalar(text);
                return true;
            }
            i = skipBlanks(s, i);
            return i < n && (s[i] == ',' || s[i] == closer);
        };
        i = skipBlanks(s, i + 1);
        while (i < n && s[i] != closer) {
            bool dropped = false;
            if (!isMapping) {
                if (!value(elements.emplace_back(), true, dropped))
                    return false;
                if (dropped)
                    elements.pop_back();
            } else {
                std::size_t keyEnd = i;
                std::size_t separator = npos;
                bool plainKey = false;
                if (s[i] == '"' || s[i] == '\'') {
                    keyEnd = closeOfQuoted(s, i, plainKey);
                    const std::size_t colon = skipBlanks(s, keyEnd);
                    if (keyEnd < n && colon + 1 < n && s[colon] == ':' && isBlank(s[colon + 1]))
                        separator = colon;
                } else {
                    static constexpr CharacterSet keyEnds = characterSet("\"'[]{},:#");
                    for (std::size_t at = i; (at = nextPlainEnd<keyEnds>(s, at)) < n && s[at] == ':'; ++at) {
                        if (at + 1 < n && isBlank(s[at + 1])) {
                            keyEnd = separator = at;
                            break;
                        }
                    }
                }
                if (separator == npos)
                    return false;
                std::string key;
                if (!plainKey) {
                    try {
                        key = keyText(s.substr(i, keyEnd - i));
                    } catch (const VedeRirurError&) {
                        return false;
                    }
                }
                const std::string_view keyView = plainKey ? s.substr(i + 1, keyEnd - i - 2) : key;
                StructuredValue* const slot = &members.emplace_back(keyView, StructuredValue()).second;
                i = skipBlanks(s, separator + 1);
                if (!value(*slot, false, dropped))
                    return false;
            }
            if (s[i] == ',')
                i = skipBlanks(s, i + 1);
        }
        if (i == n)
            return false;
        ++i;
        out = isMapping ? StructuredValue::object(std::move(members))
                        : StructuredValue::array(std::move(elements));
        return true;
    }

    // An element or value inside a flow collection, read with the collection's index.
    template <typename Index>
    StructuredValue flowScalar(const Index& index, std::string_view raw, int depth) {
        const std::string_view text = trimWhitespace(raw);
        if (!isFlowCollection(text))
            return plainScalar(text);
        enter(depth + 1, consumed_);
        return flowCollection(index, text, depth + 1);
    }

    // The collection `text` ("[…]" or "{…}", a view into the index's text or the text the index was built
    // from) split at its commas: every piece trimmed and kept even when empty, except the rest after the last
    // comma, which is kept only when non-empty (so a trailing comma adds nothing).
    template <typename Index>
    StructuredValue flowCollection(const Index& index, std::string_view text, int depth) {
        const bool isMapping = text.front() == '{';
        const std::string_view inner = trimWhitespace(text.substr(1, text.size() - 2));
        StructuredValue::Object members;
        StructuredValue::Array elements;
        auto visit = [&](std::string_view piece) {
            if (!isMapping) {
                elements.push_back(flowScalar(index, piece, depth));
                return;
            }
            const std::size_t separator = separatorOf(piece);
            if (separator == npos)
                fail("Invalid flow mapping entry '" + std::string(piece) + "'.");
            std::string key = keyText(piece.substr(0, separator));
            members.emplace_back(std::move(key), flowScalar(index, piece.substr(separator + 1), depth));
        };
        if (!inner.empty()) {
            const char* const base = index.text().data();
            const char* start = inner.data();
            const auto begin = static_cast<std::size_t>(text.data() + 1 - base);
            const auto reserve = [&](std::size_t commas) {
                if (isMapping)
                    members.reserve(commas + 1);
                else
                    elements.reserve(commas + 1);
            };
            index.forEachSplittingComma(begin, begin + text.size() - 2, reserve, [&](std::size_t comma) {
                visit(
                    trimWhitespace(std::string_view(start, static_cast<std::size_t>(base + comma - start))));
                start = base + comma + 1;
            });
            const std::string_view rest = trimWhitespace(
                std::string_view(start, static_cast<std::size_t>(inner.data() + inner.size() - start)));
            if (!rest.empty())
                visit(rest);
        }
        return isMapping ? StructuredValue::object(std::move(members))
                         : StructuredValue::array(std::move(elements));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t pieceNumber_ = 0;
    bool piecesDone_ = false;
    Line line_;
    bool has_ = false;
    std::size_t consumed_ = 0;    // number of the line read last
    std::size_t consumedEnd_ = 0; // offset just past that line
    // The direct reading tried while a line was scanned, of the line at the cursor and of the line read
    // last: where the collection starts, its size when it was read (0 otherwise) and its own levels.
    struct ReadCollection {
        const char* start = nullptr;
        std::size_t size = 0;
        StructuredValue value;
        int deepest = 0;
    };
    static constexpr std::size_t readWhileScanningSize = 4096;
    ReadCollection lineRead_;
    ReadCollection consumedRead_;
    int deepest_ = 0; // the deepest level the direct reading reached
};

[[noreturn]] void failInvalidUTF8(std::string_view text) {
    std::size_t pos = 0;
    std::size_t line = 1;
    while (pos < text.size()) {
        if (text[pos] == '\n')
            ++line;
        if (!UnicodeText::decodeScalarChecked(text, pos))
            break;
    }
    fail("Invalid UTF-8 sequence" + atLine(line));
}

} // namespace

StructuredValue parse(std::string_view yaml) {
    if (!UnicodeText::isValidUTF8(yaml))
        failInvalidUTF8(yaml);
    return Reader(yaml).document();
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    // from_chars takes the minus sign itself (so the minimum reads) but not a plus sign.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    std::int64_t value = 0;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseCLocaleNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::chars_format format = std::chars_format::general;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        format = std::chars_format::hex;
        i += 2;
        // strtod reads "0x" followed by anything else as the number 0 and stops.
        if (i == text.size() || !(isHexDigit(text[i]) || text[i] == '.'))
            return std::nullopt;
    }
    // from_chars would take a second sign; the first one is ours.
    if (i == text.size() || text[i] == '+' || text[i] == '-')
        return std::nullopt;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
        value = convertOutOfRange(text);
    else if (negative)
        value = -value;
    return value;
}

} // namespace VedeRirurCore::YAMLParser
