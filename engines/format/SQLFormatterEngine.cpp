#include "format/SQLFormatterEngine.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include <unicode/uchar.h>

#include "base/UnicodeText.h"
#include "format/TextCaseAndBaseEngine.h"

namespace VedeRirurCore::SQLFormatterEngine {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// ---- Characters -------------------------------------------------------------------------------------------
// The tokenizer reads user-perceived characters: a scalar with the combining marks and joiners that follow
// it, and CR LF as one. A character's class comes from its first scalar; only a single-scalar character can
// be one of the ASCII symbols the rules name.

enum class CharClass : std::uint8_t {
    whitespace,
    alphanumeric,
    wordSymbol,
    punctuation,
    quote,
    other
};

struct Char {
    std::size_t end;
    char32_t first;
    bool single;
};

bool extendsCharacter(char32_t scalar) {
    const auto breakKind = u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return breakKind == U_GCB_EXTEND || breakKind == U_GCB_ZWJ || breakKind == U_GCB_SPACING_MARK;
}

// Per byte, whether a scalar starting with it may extend the character before it. Two- and three-byte ranges
// are asked of ICU once; four-byte scalars always are. Latin, Greek, Cyrillic, CJK and Hangul letters are
// then told apart from marks without decoding them (bytes that start no scalar decode to U+FFFD, no mark).
const std::array<bool, 0x100>& leadMayExtend() {
    static const std::array<bool, 0x100> table = [] {
        std::array<bool, 0x100> leads{};
        auto anyExtends = [](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c) {
                if (extendsCharacter(c))
                    return true;
            }
            return false;
        };
        for (unsigned lead = 0xC2; lead <= 0xDF; ++lead)
            leads[lead] = anyExtends((lead & 0x1F) << 6, ((lead & 0x1F) << 6) | 0x3F);
        for (unsigned lead = 0xE0; lead <= 0xEF; ++lead)
            leads[lead] = anyExtends((lead & 0x0F) << 12, ((lead & 0x0F) << 12) | 0xFFF);
        for (unsigned lead = 0xF0; lead <= 0xF4; ++lead)
            leads[lead] = true;
        return leads;
    }();
    return table;
}

bool takesMarks(char32_t base) {
    return base >= 0x20 && base != 0x7F && !UnicodeText::isWhitespaceOrNewline(base);
}

Char charAt(std::string_view s, std::size_t pos) {
    Char c{pos + 1, static_cast<unsigned char>(s[pos]), true};
    if (c.first >= 0x80) {
        c.end = pos;
        c.first = UnicodeText::decodeScalar(s, c.end); // bytes that are not UTF-8 go one by one
    }
    if (c.first == '\r' && c.end < s.size() && s[c.end] == '\n') {
        ++c.end;
        c.single = false;
        return c;
    }
    // Marks after a control or white space stand alone: a space must never swallow the mark after it (as a
    // whitespace character it would be skipped, and the mark lost from the output).
    if (!takesMarks(c.first))
        return c;
    const std::array<bool, 0x100>& mayExtend = leadMayExtend();
    while (c.end < s.size() && mayExtend[static_cast<unsigned char>(s[c.end])]) {
        std::size_t after = c.end;
        if (!extendsCharacter(UnicodeText::decodeScalar(s, after)))
            break;
        c.end = after;
        c.single = false;
    }
    return c;
}

// A word that starts with a combining mark (after a control character in the input) would join the
// character written before it, unless that is white space or a line break.
bool startsWithMark(std::string_view word) {
    if (!leadMayExtend()[static_cast<unsigned char>(word[0])])
        return false;
    std::size_t pos = 0;
    return extendsCharacter(UnicodeText::decodeScalar(word, pos));
}

bool isLetterOrNumber(char32_t scalar) {
    return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

constexpr CharClass classify(const Char& c) {
    const char32_t f = c.first;
    if (f < 0x80) {
        if (f == ' ' || (f >= '\t' && f <= '\r'))
            return CharClass::whitespace;
        if ((f >= 'a' && f <= 'z') || (f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9'))
            return CharClass::alphanumeric;
        if (!c.single)
            return CharClass::other;
        switch (f) {
        case '_':
        case '$':
        case '*':
            return CharClass::wordSymbol;
        case '(':
        case ')':
        case ',':
        case ';':
        case '.':
            return CharClass::punctuation;
        case '\'':
        case '"':
        case '`':
            return CharClass::quote;
        default:
            return CharClass::other;
        }
    }
    if (UnicodeText::isWhitespaceOrNewline(f))
        return CharClass::whitespace;
    return isLetterOrNumber(f) ? CharClass::alphanumeric : CharClass::other;
}

// The class of each ASCII byte standing alone as a character.
constexpr std::array<CharClass, 0x80> asciiClasses = [] {
    std::array<CharClass, 0x80> classes{};
    for (char32_t b = 0; b < 0x80; ++b)
        classes[b] = classify(Char{0, b, true});
    return classes;
}();

struct ClassedChar {
    CharClass cls;
    std::size_t end;
};

// The class and end of the character at pos. An ASCII byte followed by nothing or by another ASCII byte is a
// character by itself (no mark can join it), so most of any script is read without decoding. A CR before an
// LF ends up one byte long here: white space either way, skipped byte by byte alike.
inline ClassedChar classedCharAt(std::string_view s, std::size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80 && (pos + 1 >= s.size() || static_cast<unsigned char>(s[pos + 1]) < 0x80))
        return {asciiClasses[b], pos + 1};
    const Char c = charAt(s, pos);
    return {classify(c), c.end};
}

// Whether the single-scalar characters at pos are `a` then `b` (both ASCII).
bool pairAt(std::string_view s, std::size_t pos, char a, char b) {
    if (pos + 1 >= s.size() || s[pos] != a || s[pos + 1] != b)
        return false;
    // `a` is followed by an ASCII byte, so it stands alone; `b` does unless a mark follows it.
    return pos + 2 >= s.size() || static_cast<unsigned char>(s[pos + 2]) < 0x80 || charAt(s, pos + 1).single;
}

// ---- Tokens -----------------------------------------------------------------------------------------------

struct Token {
    SQLToken::Kind kind;
    std::string_view text;
};

std::size_t lineCommentEnd(std::string_view s, std::size_t pos) {
    const std::size_t lf = s.find('\n', pos);
    if (lf == npos)
        return s.size();
    // CR LF ends the comment too. CRs just before the LF belong to the break: a comment ending in one would
    // turn the LF written after it into a CR LF, and lose the CR.
    std::size_t end = lf;
    while (end > pos && s[end - 1] == '\r')
        --end;
    return end;
}

std::size_t blockCommentEnd(std::string_view s, std::size_t pos) {
    std::size_t end = pos;
    for (int count = 0; count < 4; ++count) {
        if (end >= s.size())
            return s.size(); // fewer than four characters: the rest of the text
        end = charAt(s, end).end;
    }
    // The search starts at the third character, so the opening star never closes the comment. A slash with
    // a mark on it is another character and closes nothing.
    std::size_t close = s.find("*/", pos + 2);
    while (close != npos && !charAt(s, close + 1).single)
        close = s.find("*/", close + 2);
    return close == npos ? s.size() : close + 2;
}

std::size_t quotedEnd(std::string_view s, std::size_t pos) {
    const char quote = s[pos];
    std::size_t i = pos + 1;
    while (true) {
        const std::size_t found = s.find(quote, i);
        if (found == npos)
            return s.size();
        const Char c = charAt(s, found);
        if (!c.single) { // a quote with a mark on it is another character
            i = c.end;
            continue;
        }
        if (c.end < s.size() && s[c.end] == quote && charAt(s, c.end).single) {
            i = c.end + 1; // doubled: the quote itself
            continue;
        }
        return c.end;
    }
}

// Reads one token at a time, so formatting holds only the tokens it still looks at, not the whole list.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view s) : s_(s) {}

    // The next token, or false at the end of the text.
    bool next(Token& token) {
        const std::string_view s = s_;
        while (pos_ < s.size()) {
            const std::size_t pos = pos_;
            const auto [cls, charEnd] = classedCharAt(s, pos);
            std::size_t end;
            SQLToken::Kind kind = SQLToken::Kind::word;
            if (cls == CharClass::whitespace) {
                pos_ = charEnd;
                continue;
            }
            if (pairAt(s, pos, '-', '-')) {
                kind = SQLToken::Kind::comment;
                end = lineCommentEnd(s, pos);
            } else if (pairAt(s, pos, '/', '*')) {
                kind = SQLToken::Kind::comment;
                end = blockCommentEnd(s, pos);
            } else if (cls == CharClass::quote) {
                kind = SQLToken::Kind::quoted;
                end = quotedEnd(s, pos);
            } else if (cls == CharClass::punctuation) {
                kind = SQLToken::Kind::punctuation;
                end = charEnd;
            } else if (cls == CharClass::alphanumeric || cls == CharClass::wordSymbol) {
                end = charEnd;
                while (end < s.size()) {
                    const ClassedChar next = classedCharAt(s, end);
                    if (next.cls != CharClass::alphanumeric && next.cls != CharClass::wordSymbol)
                        break;
                    end = next.end;
                }
            } else {
                // An operator run; it stops before a comment so that "a=--note" keeps its comment.
                end = charEnd;
                while (end < s.size() && !pairAt(s, end, '-', '-') && !pairAt(s, end, '/', '*')) {
                    const ClassedChar next = classedCharAt(s, end);
                    if (next.cls != CharClass::other && next.cls != CharClass::wordSymbol)
                        break;
                    end = next.end;
                }
            }
            token = Token{kind, s.substr(pos, end - pos)};
            pos_ = end;
            return true;
        }
        return false;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

template <typename Emit>
void tokenize(std::string_view s, Emit&& emit) {
    Tokenizer tokenizer(s);
    Token token;
    while (tokenizer.next(token))
        emit(token);
}

// ---- Keywords ---------------------------------------------------------------------------------------------

enum KeywordFlag : std::uint8_t {
    newlineMajor = 1,
    joinStarter = 2,
    indentSub = 4,
    spacedBeforeParen = 8,
};

constexpr std::size_t longestKeyword = 10;

// A word of up to ten bytes packed into two integers, for compares without a string.
struct PackedWord {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::size_t size = 0;

    constexpr bool operator==(const PackedWord&) const = default;
};

// Packs a word of at most `longestKeyword` bytes, its ASCII letters upper-cased when asked.
constexpr PackedWord packed(std::string_view word, bool upperASCII) {
    PackedWord packed;
    packed.size = word.size();
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (upperASCII && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(c));
        if (i < 8)
            packed.low |= byte << (8 * i);
        else
            packed.high |= byte << (8 * (i - 8));
    }
    return packed;
}

constexpr std::size_t keywordSlots = 256; // a power of two, well over twice the keywords: short probes

constexpr std::size_t slotOf(const PackedWord& word) {
    const std::uint64_t mixed = (word.low ^ (word.high << 40) ^ word.size) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> 56) & (keywordSlots - 1);
}

struct KeywordSlot {
    PackedWord word;       // size 0: empty
    std::string_view name; // upper case
    std::uint8_t flags = 0;
};

using KeywordTable = std::array<KeywordSlot, keywordSlots>;

// An open-addressing table built at compile time: one multiply and, nearly always, one compare per look-up.
constexpr KeywordTable keywordTable = [] {
    KeywordTable table{};
    auto add = [&table](std::initializer_list<std::string_view> words, std::uint8_t flag) {
        for (std::string_view w : words) {
            const PackedWord word = packed(w, false);
            std::size_t slot = slotOf(word);
            while (table[slot].word.size != 0 && !(table[slot].word == word))
                slot = (slot + 1) & (keywordSlots - 1);
            table[slot].word = word;
            table[slot].name = w;
            table[slot].flags |= flag;
        }
    };
    add({"SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "OFFSET", "INSERT", "VALUES",
         "UPDATE", "SET", "DELETE", "CREATE", "ALTER", "DROP", "UNION", "WITH", "RETURNING"},
        newlineMajor);
    add({"INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "JOIN"}, joinStarter);
    add({"AND", "OR", "ON"}, indentSub);
    add({"IN", "VALUES", "FROM", "WHERE", "ON", "AND", "OR", "EXISTS", "AS", "TABLE"}, spacedBeforeParen);
    add({"DISTINCT",  "AS",        "BY",         "INTO",    "TABLE",      "INDEX",   "VIEW",     "ASC",
         "DESC",      "IN",        "NOT",        "IS",      "NULL",       "BETWEEN", "LIKE",     "ILIKE",
         "CASE",      "WHEN",      "THEN",       "ELSE",    "END",        "EXISTS",  "ALL",      "PRIMARY",
         "KEY",       "FOREIGN",   "REFERENCES", "DEFAULT", "CONSTRAINT", "UNIQUE",  "CHECK",    "IF",
         "ELSEIF",    "COUNT",     "SUM",        "AVG",     "MIN",        "MAX",     "COALESCE", "CAST",
         "OVER",      "PARTITION", "VARCHAR",    "INT",     "INTEGER",    "BIGINT",  "TEXT",     "BOOLEAN",
         "TIMESTAMP", "UUID"},
        0);
    return table;
}();

std::string caseMapped(std::string_view word, bool upper) {
    if (UnicodeText::isASCII(word)) {
        std::string out(word);
        for (char& c : out) {
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (!upper && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    return TextCaseAndBaseEngine::convertCase(word,
                                              upper ? TextCaseMode::uppercase : TextCaseMode::lowercase);
}

// Per length, the initials of the keywords that long (bit 0: A).
constexpr std::array<std::uint32_t, longestKeyword + 1> keywordInitials = [] {
    std::array<std::uint32_t, longestKeyword + 1> initials{};
    for (const KeywordSlot& slot : keywordTable) {
        if (slot.word.size != 0)
            initials[slot.word.size] |= 1u << (slot.name[0] - 'A');
    }
    return initials;
}();

struct Keyword {
    std::string_view name; // upper case
    std::uint8_t flags;
    bool ascii; // the word was ASCII: its upper case is `name`
};

// Whether every scalar of the word beyond ASCII is one of the few whose upper case is ASCII: ß (SS), ı (I),
// ſ (S) and the Latin ligatures ﬀ to ﬆ. Any other keeps the upper-cased word out of ASCII, so out of the
// keywords, and no case mapping is needed to say so.
bool mayUpperCaseToASCII(std::string_view word) {
    for (std::size_t pos = 0; pos < word.size();) {
        if (static_cast<unsigned char>(word[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = UnicodeText::decodeScalar(word, pos);
        if (c != 0xDF && c != 0x131 && c != 0x17F && !(c >= 0xFB00 && c <= 0xFB06))
            return false;
    }
    return true;
}

// The keyword a word is once upper-cased, if any. Non-ASCII words count too: "ſelect" upper-cases to SELECT.
std::optional<Keyword> keywordOf(std::string_view word) {
    if (word.empty() || word.size() > 4 * longestKeyword)
        return std::nullopt;
    // Every keyword starts with a letter, and upper-casing keeps any other ASCII first character: numbers and
    // operators are answered here.
    const auto first = static_cast<unsigned char>(word[0] & ~0x20); // ASCII letters in upper case
    if (first < 0x80 && !(first >= 'A' && first <= 'Z'))
        return std::nullopt;
    PackedWord upper;
    bool ascii = false;
    if (word.size() <= longestKeyword) {
        upper = packed(word, true);
        ascii = ((upper.low | upper.high) & 0x8080808080808080ULL) == 0;
        // Most identifiers have no keyword of their length and initial.
        if (ascii && !((keywordInitials[word.size()] >> (first - 'A')) & 1))
            return std::nullopt;
    } else if (UnicodeText::isASCII(word)) {
        return std::nullopt;
    }
    if (!ascii) {
        if (!mayUpperCaseToASCII(word))
            return std::nullopt;
        const std::string mapped = caseMapped(word, true);
        if (mapped.empty() || mapped.size() > longestKeyword)
            return std::nullopt;
        upper = packed(mapped, false);
    }
    for (std::size_t slot = slotOf(upper);; slot = (slot + 1) & (keywordSlots - 1)) {
        const KeywordSlot& entry = keywordTable[slot];
        if (entry.word.size == 0)
            return std::nullopt;
        if (entry.word == upper)
            return Keyword{entry.name, entry.flags, ascii};
    }
}

struct CharBefore {
    std::size_t start;
    bool delimiter; // white space, "(" or ","
};

// The character that ends at `end`, read backwards: its base scalar with any marks and joiners after it.
CharBefore charBefore(std::string_view s, std::size_t end) {
    const auto last = static_cast<unsigned char>(s[end - 1]);
    if (last < 0x80) { // no mark ends the text: the character is this byte, or CR LF
        std::size_t start = end - 1;
        if (last == '\n' && start > 0 && s[start - 1] == '\r')
            --start;
        return {start, last == ' ' || (last >= '\t' && last <= '\r') || last == '(' || last == ','};
    }
    std::size_t start = end;
    std::size_t markStart = npos; // where the run of marks before `end` starts
    while (true) {
        std::size_t scalarStart = start - 1;
        while (scalarStart > 0 && (static_cast<unsigned char>(s[scalarStart]) & 0xC0) == 0x80)
            --scalarStart;
        std::size_t after = scalarStart;
        const char32_t scalar = UnicodeText::decodeScalar(s, after);
        if (scalar >= 0x80 && extendsCharacter(scalar) && scalarStart > 0) {
            markStart = scalarStart;
            start = scalarStart;
            continue;
        }
        if (markStart != npos && !takesMarks(scalar))
            return {markStart, false}; // the last mark stands alone
        start = scalarStart;
        if (scalar == '\n' && start > 0 && s[start - 1] == '\r')
            --start;
        const bool delimiter = UnicodeText::isWhitespaceOrNewline(scalar) ||
                               (markStart == npos && (scalar == '(' || scalar == ','));
        return {start, delimiter};
    }
}

bool endsWithAny(std::string_view s, std::string_view chars) {
    return !s.empty() && chars.find(s.back()) != npos;
}

bool spaceBeforeWord(std::string_view output) {
    if (output.empty())
        return false;
    const char last = output.back();
    return last != ' ' && last != '\n' && last != '(' && last != '.';
}

// ---- Layout -----------------------------------------------------------------------------------------------

// Watches the output for a needle as it grows: each byte is looked at a bounded number of times, and once
// found the needle stays found (the output only ever loses trailing spaces, which no needle ends with).
class GrowingSearch {
public:
    // The needle is upper case when the case is ignored, and starts with a letter.
    GrowingSearch(std::string_view needle, bool ignoreASCIICase)
        : needle_(needle), ignoreCase_(ignoreASCIICase), fold_(ignoreASCIICase ? 0x20 : 0),
          foldedFirst_(static_cast<unsigned char>(needle[0] | fold_)) {}

    // The output lost its end: what follows will be new text.
    void truncated(std::size_t size) {
        if (scanned_ > size)
            scanned_ = size;
    }

    bool foundIn(std::string_view output) {
        if (found_)
            return true;
        std::size_t from = scanned_ < output.size() ? scanned_ : output.size();
        from = from >= needle_.size() ? from - (needle_.size() - 1) : 0;
        if (output.size() >= needle_.size()) {
            const std::size_t last = output.size() - needle_.size(); // the last place the needle can start
            for (std::size_t i = from; i <= last; ++i) {
                // Eight bytes at a time past those that cannot start the needle.
                while (i + 8 <= last + 1 && !mayStartInEight(output, i))
                    i += 8;
                if ((static_cast<unsigned char>(output[i]) | fold_) == foldedFirst_ && matchesAt(output, i)) {
                    found_ = true;
                    return true;
                }
            }
        }
        scanned_ = output.size();
        return false;
    }

private:
    // Whether any of the eight bytes at `at` is the needle's first (in either case when the case is ignored).
    bool mayStartInEight(std::string_view output, std::size_t at) const {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        std::uint64_t bytes;
        std::memcpy(&bytes, output.data() + at, 8);
        const std::uint64_t x = (bytes | (fold_ * ones)) ^ (foldedFirst_ * ones); // zero where it matches
        return ((x - ones) & ~x & (0x80 * ones)) != 0;
    }

    bool matchesAt(std::string_view output, std::size_t at) const {
        for (std::size_t k = 0; k < needle_.size(); ++k) {
            char c = output[at + k];
            if (ignoreCase_ && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (c != needle_[k])
                return false;
        }
        return true;
    }

    std::string_view needle_;
    bool ignoreCase_;
    std::uint64_t fold_; // 0x20 folds ASCII letters to lower case for the first-byte test
    std::uint64_t foldedFirst_;
    std::size_t scanned_ = 0;
    bool found_ = false;
};

// The tokens read ahead of the current one: a queue over one reused vector, emptied whenever it runs dry.
class TokenWindow {
public:
    std::size_t size() const { return tokens_.size() - head_; }
    const Token& front() const { return tokens_[head_]; }
    const Token& operator[](std::size_t i) const { return tokens_[head_ + i]; }
    void push_back(const Token& token) { tokens_.push_back(token); }
    void pop_front() {
        if (++head_ == tokens_.size()) {
            tokens_.clear();
            head_ = 0;
        } else if (head_ >= 64 && 2 * head_ >= tokens_.size()) { // a long look-ahead never empties it
            tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

private:
    std::vector<Token> tokens_;
    std::size_t head_ = 0;
};

class Formatter {
public:
    Formatter(std::string_view sql, bool uppercase) : tokenizer_(sql), uppercase_(uppercase) {
        // Room for the layout's line breaks and indents too: one buffer, never regrown for usual scripts.
        // Pages reserved but never written are never mapped in.
        out_.reserve(sql.size() + sql.size() / 2 + 64);
    }

    std::string run() {
        while (advance()) {
            token();
            previous_ = current_;
            hasPrevious_ = true;
        }
        trimEnd();
        trimStart();
        return std::move(out_);
    }

private:
    // Makes the next token current: one read ahead already, or the tokenizer's next.
    bool advance() {
        if (ahead_.size() == 0)
            return tokenizer_.next(current_);
        current_ = ahead_.front();
        ahead_.pop_front();
        return true;
    }

    // Whether there is a token `ahead` places after the current one (1: the next), reading more as needed.
    bool fill(std::size_t ahead) {
        Token token;
        while (ahead_.size() < ahead) {
            if (!tokenizer_.next(token))
                return false;
            ahead_.push_back(token);
        }
        return true;
    }

    void token() {
        const Token& t = current_;
        switch (t.kind) {
        case SQLToken::Kind::comment:
            lineBreakBefore();
            appendVerbatim(t.text);
            out_.push_back('\n');
            return;
        case SQLToken::Kind::quoted:
            if (spaceBeforeWord(out_))
                out_.push_back(' ');
            appendVerbatim(t.text);
            return;
        case SQLToken::Kind::punctuation:
            punctuation(t.text[0]);
            return;
        case SQLToken::Kind::word:
            word();
            return;
        }
    }

    void punctuation(char p) {
        switch (p) {
        case '(':
            if (needsSpaceBeforeOpenParen(out_))
                out_.push_back(' ');
            out_.push_back('(');
            ++depth_;
            if (createTable_.foundIn(out_) && !values_.foundIn(out_))
                indent();
            break;
        case ')': {
            if (out_.size() >= protected_ + 4 && out_.ends_with("    "))
                shrinkTo(out_.size() - 4);
            const std::int64_t newDepth = depth_ - 1;
            if (newDepth < 1 && createTable_.foundIn(out_)) {
                newline();
                out_.push_back(')');
                depth_ = 0;
            } else {
                depth_ = newDepth < 0 ? 0 : newDepth;
                out_.push_back(')');
            }
            break;
        }
        case ',':
            out_.push_back(',');
            if (depth_ == 1) {
                if (createTable_.foundIn(out_))
                    indent();
                else
                    out_.push_back(' ');
            } else if (depth_ == 0 && (selectList_ || setList_)) {
                indent();
            } else {
                out_.push_back(' ');
            }
            break;
        case ';':
            out_.append(";\n");
            selectList_ = false;
            setList_ = false;
            break;
        default: // '.'
            out_.push_back('.');
            break;
        }
    }

    void word() {
        const std::string_view text = current_.text;
        const std::optional<Keyword> keyword = keywordOf(text);
        if (depth_ > 0 || !keyword) {
            plainWord(text, keyword);
            return;
        }
        const std::string_view name = keyword->name;
        if (name == "JOIN") {
            bool afterModifier = false;
            if (hasPrevious_ && previous_.kind == SQLToken::Kind::word) {
                const auto previous = keywordOf(previous_.text);
                afterModifier = previous && (previous->flags & joinStarter) && previous->name != "JOIN";
            }
            if (afterModifier) {
                if (spaceBeforeWord(out_))
                    out_.push_back(' ');
            } else {
                lineBreakBefore();
            }
            appendKeyword(text, *keyword);
            selectList_ = false;
            setList_ = false;
            return;
        }
        if (keyword->flags & joinStarter) {
            const std::string_view following = nextWordName();
            if (following == "JOIN" || following == "OUTER") {
                lineBreakBefore();
                appendKeyword(text, *keyword);
                selectList_ = false;
                setList_ = false;
            } else {
                plainWord(text, keyword);
            }
            return;
        }
        if (keyword->flags & newlineMajor) {
            lineBreakBefore();
            selectList_ = name == "SELECT";
            setList_ = name == "SET";
            appendKeyword(text, *keyword);
            if ((name == "SELECT" && nextWordName() != "DISTINCT") || name == "SET")
                indent();
            return;
        }
        if (name == "DISTINCT" && selectList_) {
            out_.push_back(' ');
            appendKeyword(text, *keyword);
            indent();
            return;
        }
        if (keyword->flags & indentSub) {
            indent();
            appendKeyword(text, *keyword);
            return;
        }
        plainWord(text, keyword);
    }

    void plainWord(std::string_view text, const std::optional<Keyword>& keyword) {
        if (spaceBeforeWord(out_) || (!out_.empty() && startsWithMark(text) && !endsWithAny(out_, " \n")))
            out_.push_back(' ');
        if (keyword)
            appendKeyword(text, *keyword);
        else
            out_.append(text);
    }

    void appendKeyword(std::string_view text, const Keyword& keyword) {
        if (!keyword.ascii) {
            out_.append(caseMapped(text, uppercase_));
            return;
        }
        // An ASCII keyword in upper case is its name; the names are letters only.
        const std::size_t start = out_.size();
        out_.append(keyword.name);
        if (!uppercase_) {
            for (std::size_t k = start; k < out_.size(); ++k)
                out_[k] = static_cast<char>(out_[k] - 'A' + 'a');
        }
    }

    // The upper-cased keyword of the next word token, or nothing when that word is no keyword or there is
    // none.
    std::string_view nextWordName() {
        for (std::size_t ahead = 1; fill(ahead); ++ahead) {
            if (ahead_[ahead - 1].kind == SQLToken::Kind::word) {
                const auto keyword = keywordOf(ahead_[ahead - 1].text);
                return keyword ? keyword->name : std::string_view{};
            }
        }
        return {};
    }

    void appendVerbatim(std::string_view text) {
        out_.append(text);
        protected_ = out_.size();
    }

    // Every line break the layout writes drops the spaces the layout left at the end of the line; literals
    // and comments keep theirs.
    void newline() {
        std::size_t end = out_.size();
        while (end > protected_ && out_[end - 1] == ' ')
            --end;
        shrinkTo(end);
        out_.push_back('\n');
    }

    void lineBreakBefore() {
        if (!out_.empty() && out_.back() != '\n')
            newline();
    }

    void indent() {
        newline();
        out_.append("    ");
    }

    void shrinkTo(std::size_t size) {
        out_.resize(size);
        createTable_.truncated(size);
        values_.truncated(size);
    }

    void trimEnd() {
        std::size_t end = out_.size();
        while (end > protected_ && (out_[end - 1] == ' ' || out_[end - 1] == '\n'))
            --end;
        out_.resize(end);
    }

    // Only layout can lead the output (an AND, OR or ON first starts with an indent): no token starts with
    // white space.
    void trimStart() {
        std::size_t begin = 0;
        while (begin < out_.size() && (out_[begin] == ' ' || out_[begin] == '\n'))
            ++begin;
        out_.erase(0, begin);
    }

    Tokenizer tokenizer_;
    bool uppercase_;
    Token current_{};
    TokenWindow ahead_; // the tokens read ahead for nextWordName()
    Token previous_{};
    bool hasPrevious_ = false;
    std::string out_;
    std::size_t protected_ = 0; // the output up to here ends with a literal or comment and is never trimmed
    std::int64_t depth_ = 0;
    bool selectList_ = false;
    bool setList_ = false;
    GrowingSearch createTable_{"CREATE TABLE", true};
    GrowingSearch values_{"VALUES", false};
};

} // namespace

std::string formatSQL(std::string_view sql, bool uppercaseKeywords) {
    const std::string_view text = UnicodeText::trimmed(sql);
    if (text.empty())
        return {};
    return Formatter(text, uppercaseKeywords).run();
}

std::vector<SQLToken> tokenizeSQL(std::string_view sql) {
    std::vector<SQLToken> tokens;
    tokenize(sql, [&tokens](const Token& t) { tokens.push_back(SQLToken{t.kind, std::string(t.text)}); });
    return tokens;
}

bool needsLeadingSpace(std::string_view output) {
    return spaceBeforeWord(output);
}

bool needsSpaceBeforeOpenParen(std::string_view output) {
    if (output.empty() || endsWithAny(output, " \n("))
        return false;
    // The last piece after splitting at white space, "(" and "," (empty pieces dropped), read backwards; only
    // a keyword-sized piece can answer yes.
    std::size_t end = output.size();
    while (end > 0) {
        const CharBefore c = charBefore(output, end);
        if (!c.delimiter)
            break;
        end = c.start;
    }
    std::size_t begin = end;
    while (begin > 0) {
        const CharBefore c = charBefore(output, begin);
        if (c.delimiter)
            break;
        begin = c.start;
        if (end - begin > 4 * longestKeyword)
            return false;
    }
    if (begin == end)
        return false;
    const auto keyword = keywordOf(output.substr(begin, end - begin));
    return keyword && (keyword->flags & spacedBeforeParen);
}

bool isKeyword(std::string_view word) {
    return keywordOf(word).has_value();
}

} // namespace VedeRirurCore::SQLFormatterEngine
