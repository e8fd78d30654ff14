/*
 * Turns JSON text into a StructuredValue tree, or into a summary of its root, by trying simdjson
 * first and falling back to an exact recursive-descent reader. When JSONFastPath::read accepts the
 * text, buildTree copies simdjson's document into the tree through a StructuredTreeBuilder. When
 * it refuses the text (too short, invalid, or out of memory), Reader<true> parses it again, and
 * its errors carry a line and column. summarizeRoot falls back to Reader<false>, which checks the
 * same grammar and records only the root container's child count.
 */
#include "json/JSONParser.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "json/JSONFastPath.h"
#include "json/JSONTextScan.h"

namespace VedeRirurCore {
namespace {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for any non-hex byte, so parseHex4 can OR four results and test the sign once.
inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Recursive descent over UTF-8 bytes. Positions are byte offsets while reading; a failure converts its
// offset to the line and column of Unicode scalars once. With Build unset nothing is allocated: the same
// grammar and the same errors, for validation.
template <bool Build>
class Reader {
public:
    explicit Reader(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // Leading and trailing JSON white space are allowed around exactly one value, which is parsed
    // at depth 0. For example, "  [1] x" fails at the x with "Unexpected trailing character 'x'".
    StructuredValue root() {
        skipWhitespace();
        if (p_ == end_)
            fail("Unexpected end of input", p_);
        StructuredValue value = parseValue(0);
        skipWhitespace();
        if (p_ != end_)
            fail("Unexpected trailing character '" + scalarAt(p_) + "'", p_);
        return value;
    }

    std::size_t rootCount() const { return rootCount_; }

private:
    // Lines are counted only at '\n', so a lone '\r' does not start a line. The column counts
    // bytes that are not UTF-8 continuation bytes (10xxxxxx), so it is in scalars. For "aé!" with
    // the error at '!', the bytes a, C3 and A9 give column 3, because A9 is a continuation byte.
    [[noreturn]] void fail(const std::string& head, const char* at) const {
        std::size_t line = 1;
        const char* lineStart = begin_;
        for (const char* q = begin_; q < at; ++q) {
            // memchr jumps from one newline to the next, and the length at - q keeps it from
            // counting a newline at or after the failure point.
            q = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(at - q)));
            if (!q)
                break;
            ++line;
            lineStart = q + 1;
        }
        std::size_t column = 1;
        for (const char* q = lineStart; q < at; ++q)
            if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80)
                ++column;
        throw VedeRirurError::invalidJSON(head + " at line " + std::to_string(line) + ", column " +
                                          std::to_string(column) + ".");
    }

    // The scalar at `at` as UTF-8 text, for messages; bytes that are not UTF-8 fail here.
    std::string scalarAt(const char* at) const {
        std::size_t pos = static_cast<std::size_t>(at - begin_);
        const std::size_t start = pos;
        if (!UnicodeText::decodeScalarChecked(whole(), pos))
            fail("Invalid UTF-8 sequence", at);
        return std::string(at, pos - start);
    }

    // Consumes one scalar and returns its end; bytes that are not UTF-8 fail.
    const char* scalarEnd(const char* at) const {
        std::size_t pos = static_cast<std::size_t>(at - begin_);
        if (!UnicodeText::decodeScalarChecked(whole(), pos))
            fail("Invalid UTF-8 sequence", at);
        return begin_ + pos;
    }

    std::string_view whole() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

    // Only the four JSON white-space bytes are skipped; a form feed or other control byte stops
    // here and then fails as an unexpected character.
    void skipWhitespace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Dispatches on the first byte. Containers are entered at depth + 1, so the root container is
    // level 1, as simdjson counts it. In validation mode strings and numbers come back as
    // placeholders, because only the kind of the root is used.
    StructuredValue parseValue(int depth) {
        skipWhitespace();
        if (p_ == end_)
            fail("Expected value", p_);
        switch (*p_) {
        case '"':
            if constexpr (Build) {
                std::string text;
                parseString(text);
                return StructuredValue::string(std::move(text));
            } else {
                // In validation mode parseString decodes nothing into scratch_; the call only
                // checks the literal and moves p_ past it.
                parseString(scratch_);
                return StructuredValue::string({});
            }
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return parseNumber();
        case '[':
            return parseArray(depth + 1);
        case '{':
            return parseObject(depth + 1);
        case 't':
            expectLiteral("true");
            return StructuredValue::boolean(true);
        case 'f':
            expectLiteral("false");
            return StructuredValue::boolean(false);
        case 'n':
            expectLiteral("null");
            // The default-constructed value serves as null; buildTree likewise leaves a null slot
            // untouched.
            return {};
        default:
            fail("Unexpected character '" + scalarAt(p_) + "'", p_);
        }
    }

    // Matches byte by byte and fails at the first mismatch, so "tru" at the end fails with
    // "Expected 'true'". Text right after a whole literal, as in "trueX", is left to the caller,
    // which fails on it.
    void expectLiteral(std::string_view literal) {
        for (char c : literal) {
            if (p_ == end_ || *p_ != c)
                fail("Expected '" + std::string(literal) + "'", p_);
            ++p_;
        }
    }

    // With the root container at level 1, a limit of N allows exactly N nested containers; the
    // (N+1)th fails at its opening bracket.
    void enter(int depth) const {
        if (depth > JSONParser::maximumDepth)
            fail("Nesting deeper than " + std::to_string(JSONParser::maximumDepth) + " levels", p_);
    }

    // base is the element stack's height on entry, so the children of nested arrays pushed above
    // it are taken by those arrays first. A trailing comma, as in "[1,]", fails in parseValue with
    // "Unexpected character ']'".
    StructuredValue parseArray(int depth) {
        enter(depth);
        ++p_;
        skipWhitespace();
        const std::size_t base = elementStack_.size();
        std::size_t count = 0;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                if constexpr (Build)
                    elementStack_.push_back(parseValue(depth));
                else
                    parseValue(depth);
                ++count;
                skipWhitespace();
                if (p_ == end_)
                    fail("Expected ',' or ']'", p_);
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == ']') {
                    ++p_;
                    break;
                }
                fail("Expected ',' or ']'", p_);
            }
        }
        // Only the root container has depth 1, so rootCount_ holds its child count, which
        // summarizeRoot reports.
        if (depth == 1)
            rootCount_ = count;
        if constexpr (Build)
            return StructuredValue::array(takeFrom(elementStack_, base));
        else
            return StructuredValue::array();
    }

    // Every pair, including a repeated key, is pushed onto memberStack_ in text order.
    StructuredValue parseObject(int depth) {
        enter(depth);
        ++p_;
        skipWhitespace();
        const std::size_t base = memberStack_.size();
        std::size_t count = 0;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                skipWhitespace();
                if (p_ == end_ || *p_ != '"')
                    fail("Expected string key", p_);
                // keyStart is kept for the error message: in validation mode the key is not
                // decoded, so a building reader decodes it again from here.
                const char* keyStart = p_;
                std::string key;
                parseString(Build ? key : scratch_);
                skipWhitespace();
                if (p_ == end_ || *p_ != ':') {
                    if constexpr (!Build)
                        Reader<true>(whole()).rereadString(keyStart, key);
                    fail("Expected ':' after key '" + key + "'", p_);
                }
                ++p_;
                if constexpr (Build)
                    memberStack_.emplace_back(std::move(key), parseValue(depth));
                else
                    parseValue(depth);
                ++count;
                skipWhitespace();
                if (p_ == end_)
                    fail("Expected ',' or '}'", p_);
                if (*p_ == ',') {
                    ++p_;
                    skipWhitespace();
                    continue;
                }
                if (*p_ == '}') {
                    ++p_;
                    break;
                }
                fail("Expected ',' or '}'", p_);
            }
        }
        if (depth == 1)
            rootCount_ = count;
        if constexpr (Build)
            return StructuredValue::object(takeFrom(memberStack_, base));
        else
            return StructuredValue::object();
    }

public:
    // Decodes the string literal at `at` (already known to be well formed) into `out`.
    void rereadString(const char* at, std::string& out) {
        // Public because Reader<false> calls it on a Reader<true>, which is a different class.
        p_ = at;
        parseString(out);
    }

private:
    // Reads a string literal at p_ (on its opening quote). With Build set, its text goes into `out`.
    void parseString(std::string& out) {
        // Plain bytes between escapes are appended in one piece from run to p_, and run restarts
        // after each escape. findSpecial also reports, through highBits, whether the skipped run
        // held bytes above ASCII, and only then is the run checked as UTF-8.
        ++p_;
        if constexpr (Build)
            out.clear();
        const char* run = p_;
        for (;;) {
            std::uint64_t highBits = 0;
            p_ = JSONTextScan::findSpecial(p_, end_, highBits);
            if (highBits)
                checkUTF8(run, p_);
            if (p_ == end_)
                fail("Unterminated string literal", p_);
            const char c = *p_;
            if (c == '"') {
                if constexpr (Build)
                    out.append(run, p_);
                ++p_;
                return;
            }
            // Anything findSpecial stops on that is neither a quote nor a backslash is treated as
            // an unescaped control character.
            if (c != '\\')
                fail("Unescaped control character in string", p_ + 1);
            // A backslash: flush the plain run, then the escape.
            if constexpr (Build)
                out.append(run, p_);
            ++p_;
            parseEscape(out);
            run = p_;
        }
    }

    // A plain run of a string must be UTF-8; the failure names the first byte that is not.
    void checkUTF8(const char* from, const char* to) const {
        // The whole run is checked in one pass first; only when that fails does the loop decode
        // scalar by scalar to find the offset of the first bad one.
        const std::string_view run(from, static_cast<std::size_t>(to - from));
        if (UnicodeText::isValidUTF8(run))
            return;
        std::size_t pos = 0;
        while (UnicodeText::decodeScalarChecked(run, pos))
            ;
        fail("Invalid UTF-8 sequence", from + pos);
    }

    void parseEscape(std::string& out) {
        if (p_ == end_)
            fail("Unterminated escape sequence", p_);
        char decoded;
        switch (*p_) {
        case '"':
            decoded = '"';
            break;
        case '\\':
            decoded = '\\';
            break;
        case '/':
            decoded = '/';
            break;
        case 'b':
            decoded = '\b';
            break;
        case 'f':
            decoded = '\f';
            break;
        case 'n':
            decoded = '\n';
            break;
        case 'r':
            decoded = '\r';
            break;
        case 't':
            decoded = '\t';
            break;
        case 'u': {
            ++p_;
            parseUnicodeEscape(out);
            return;
        }
        // The whole scalar after the backslash is consumed, so the message shows it intact even
        // when it is multibyte, and the reported position is just past it. For example, "\x" gives
        // "Invalid escape '\x'".
        default: {
            const std::string escape = scalarAt(p_);
            p_ = scalarEnd(p_);
            fail("Invalid escape '\\" + escape + "'", p_);
        }
        }
        ++p_;
        if constexpr (Build)
            out.push_back(decoded);
    }

    void parseUnicodeEscape(std::string& out) {
        const char32_t first = parseHex4();
        char32_t scalar = first;
        if (first >= 0xD800 && first <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                fail("Invalid UTF-16 surrogate pair", p_);
            p_ += 2;
            const char32_t second = parseHex4();
            if (second < 0xDC00 || second > 0xDFFF)
                fail("Invalid low surrogate", p_);
            scalar = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        } else if (first >= 0xDC00 && first <= 0xDFFF) {
            fail("Invalid unicode scalar", p_);
        }
        if constexpr (Build)
            UnicodeText::appendUTF8(out, scalar);
    }

    // Four scalars that must be hexadecimal digits; fewer than four left fails without consuming any.
    char32_t parseHex4() {
        // The fast path needs four bytes that are all hex. Otherwise the four following scalars,
        // which may be multibyte, are gathered only to quote them in the message.
        if (end_ - p_ >= 4) {
            const int a = hexValue(p_[0]), b = hexValue(p_[1]), c = hexValue(p_[2]), d = hexValue(p_[3]);
            if ((a | b | c | d) >= 0) {
                p_ += 4;
                return static_cast<char32_t>((a << 12) | (b << 8) | (c << 4) | d);
            }
        }
        const char* q = p_;
        for (int k = 0; k < 4; ++k) {
            if (q == end_)
                fail("Incomplete unicode escape", p_);
            q = scalarEnd(q);
        }
        const std::string scalars(p_, q);
        p_ = q;
        fail("Invalid hex escape '\\u" + scalars + "'", p_);
    }

    // A single leading 0 cannot be followed by more digits here, so in "01" the 1 is left for the
    // caller to reject. Texts with no fraction and no exponent become integers when they fit
    // int64, and everything else becomes a double.
    StructuredValue parseNumber() {
        const char* start = p_;
        if (*p_ == '-')
            ++p_;
        if (p_ == end_ || !isDigit(*p_))
            fail("Invalid number", p_);
        const char* digitsStart = p_;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && isDigit(*p_))
                ++p_;
        }
        const char* digitsEnd = p_;
        bool fractional = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_))
                fail("Expected digit after decimal point", p_);
            while (p_ != end_ && isDigit(*p_))
                ++p_;
            fractional = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ == end_ || !isDigit(*p_))
                fail("Expected exponent digit", p_);
            while (p_ != end_ && isDigit(*p_))
                ++p_;
            fractional = true;
        }
        if (!fractional) {
            // Up to 18 digits always fit; longer texts are checked for overflow by from_chars.
            if (digitsEnd - digitsStart <= 18) {
                if constexpr (!Build)
                    return StructuredValue::integer(0);
                std::int64_t value = 0;
                for (const char* q = digitsStart; q != digitsEnd; ++q)
                    value = value * 10 + (*q - '0');
                return StructuredValue::integer(start != digitsStart ? -value : value);
            }
            // A longer integer that int64 cannot hold, such as 9223372036854775808, falls through
            // to the double conversion.
            std::int64_t value = 0;
            const auto result = std::from_chars(start, p_, value);
            if (result.ec == std::errc() && result.ptr == p_)
                return StructuredValue::integer(value);
        }
        double value = 0;
        const auto result = std::from_chars(start, p_, value);
        // Out of range means either too large or too close to zero; overflows tells them apart. An
        // underflow such as 1e-400 becomes 0 with its sign kept, while an overflow such as 1e400
        // fails.
        if (result.ec == std::errc::result_out_of_range && !overflows(start, p_))
            value = *start == '-' ? -0.0 : 0.0;
        else if (result.ec != std::errc() || result.ptr != p_)
            fail("Invalid numeric value '" + std::string(start, p_) + "'", p_);
        return StructuredValue::number(value);
    }

    // For a well-formed number text that the conversion found out of range: whether it is too large (as
    // opposed to too close to zero), from the decimal exponent of its first significant digit.
    static bool overflows(const char* start, const char* end) {
        // Leading zeros of the integer part are not counted. For "12.5e400" the first digit's
        // exponent is 1, and 1 + 400 > 0, so it overflows. For "0.001e-400" it is -3, and -3 - 400
        // <= 0, so it is an underflow.
        const char* q = start;
        if (*q == '-')
            ++q;
        std::int64_t position = -1; // exponent of the first significant digit, before the written exponent
        bool seenPoint = false;
        bool found = false;
        std::int64_t integerDigits = 0;
        std::int64_t leadingFractionZeros = 0;
        for (; q != end && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.') {
                seenPoint = true;
                continue;
            }
            if (!seenPoint) {
                if (found || *q != '0') {
                    found = true;
                    ++integerDigits;
                }
            } else if (!found) {
                if (*q != '0')
                    found = true;
                else
                    ++leadingFractionZeros;
            }
        }
        if (integerDigits > 0)
            position = integerDigits - 1;
        else
            position = -(leadingFractionZeros + 1);
        std::int64_t exponent = 0;
        if (q != end) {
            ++q;
            bool negative = false;
            if (*q == '+' || *q == '-')
                negative = *q++ == '-';
            // Accumulation stops once the exponent reaches 1e9, so a very long exponent cannot
            // overflow int64; the result is still far beyond any double's range.
            for (; q != end; ++q)
                if (exponent < 1000000000)
                    exponent = exponent * 10 + (*q - '0');
            if (negative)
                exponent = -exponent;
        }
        return position + exponent > 0;
    }

    // Children are gathered on one stack per kind and moved into an exactly sized list when their
    // container closes: one allocation per container instead of a growing vector each.
    template <typename Sequence>
    static Sequence takeFrom(Sequence& stack, std::size_t base) {
        // Moves the children at or above base into a list reserved to their exact count, then pops
        // them, leaving the stack as the parent container had it.
        Sequence taken;
        taken.reserve(stack.size() - base);
        for (std::size_t i = base; i < stack.size(); ++i)
            taken.push_back(std::move(stack[i]));
        while (stack.size() > base)
            stack.pop_back();
        return taken;
    }

    // begin_ anchors the byte offsets that fail and scalarAt turn into positions; p_ is the cursor
    // shared by every parse step.
    const char* begin_;
    const char* p_;
    const char* end_;
    std::size_t rootCount_ = 0;
    // Both stacks are shared by all nesting levels; each container uses only the part above its
    // own base.
    StructuredValue::Array elementStack_;
    StructuredValue::Object memberStack_;
    std::string scratch_;
};

// simdjson's child count saturates; a list that long is counted through, since its block is sized from it.
template <typename List>
std::size_t childCount(const List& list) {
    // A count below the mask is exact. At or above it, the value may be saturated, so the children
    // are counted by walking the list.
    std::size_t count = list.size();
    if (count < simdjson::internal::JSON_COUNT_MASK)
        return count;
    count = 0;
    for (auto it = list.begin(); it != list.end(); ++it)
        ++count;
    return count;
}

// The tree of a document simdjson has read, built in place: every list is sized once from the container's
// count and its elements are written where they stay.
void buildTree(StructuredTreeBuilder& builder, simdjson::dom::element element, StructuredValue& slot) {
    // Recursion follows the document's nesting, which the parser allocation in JSONFastPath::read
    // bounds at JSONParser::maximumDepth. Each member or element slot comes from the builder
    // inside its container's list, and the value is written there directly.
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        const simdjson::dom::object object = element.get_object().value_unsafe();
        StructuredValue::Object& members = builder.object(slot, childCount(object));
        for (const simdjson::dom::key_value_pair member : object)
            buildTree(builder, member.value, builder.member(members, member.key));
        return;
    }
    case simdjson::dom::element_type::ARRAY: {
        const simdjson::dom::array array = element.get_array().value_unsafe();
        StructuredValue::Array& elements = builder.array(slot, childCount(array));
        for (const simdjson::dom::element item : array)
            buildTree(builder, item, builder.element(elements));
        return;
    }
    case simdjson::dom::element_type::STRING:
        builder.string(slot, element.get_string().value_unsafe());
        return;
    case simdjson::dom::element_type::INT64:
        StructuredTreeBuilder::integer(slot, element.get_int64().value_unsafe());
        return;
    case simdjson::dom::element_type::UINT64:
        // Beyond int64, the exact reader reads the digits as a double; the conversion rounds the same way.
        StructuredTreeBuilder::number(slot, static_cast<double>(element.get_uint64().value_unsafe()));
        return;
    case simdjson::dom::element_type::DOUBLE:
        StructuredTreeBuilder::number(slot, element.get_double().value_unsafe());
        return;
    case simdjson::dom::element_type::BOOL:
        StructuredTreeBuilder::boolean(slot, element.get_bool().value_unsafe());
        return;
    case simdjson::dom::element_type::NULL_VALUE:
        return;
    }
}

} // namespace

StructuredValue JSONParser::parseRoot() {
    // The fast path gives nothing for texts under minimumSize, for invalid text and on allocation
    // failure. The exact reader then runs, either producing the tree or throwing with a line and
    // column.
    if (const auto root = JSONFastPath::read(text_, readable_)) {
        StructuredValue tree;
        // The builder is given the text length plus half, for example 1500 for a 1000-byte text.
        StructuredTreeBuilder builder(text_.size() + text_.size() / 2);
        buildTree(builder, *root, tree);
        return tree;
    }
    return parseRootExactly();
}

StructuredValue JSONParser::parseRootExactly() {
    return Reader<true>(text_).root();
}

// For a primitive root the count is 0. For a container, rootCount_ was set when the root container
// closed.
JSONParser::RootSummary JSONParser::summarizeRoot() {
    if (const auto root = JSONFastPath::read(text_, readable_))
        return summaryOf(*root);
    Reader<false> reader(text_);
    const StructuredValue root = reader.root();
    const StructuredValue::Kind kind = root.kind();
    const bool container = kind == StructuredValue::Kind::object || kind == StructuredValue::Kind::array;
    return {kind, container ? reader.rootCount() : 0};
}

} // namespace VedeRirurCore

namespace VedeRirurCore {

// UINT64 maps to number, like DOUBLE, because buildTree stores values beyond int64 as doubles;
// only INT64 is reported as an integer.
JSONParser::RootSummary JSONParser::summaryOf(simdjson::dom::element root) {
    switch (root.type()) {
    case simdjson::dom::element_type::OBJECT:
        return {StructuredValue::Kind::object, root.get_object().value_unsafe().size()};
    case simdjson::dom::element_type::ARRAY:
        return {StructuredValue::Kind::array, root.get_array().value_unsafe().size()};
    case simdjson::dom::element_type::STRING:
        return {StructuredValue::Kind::string, 0};
    case simdjson::dom::element_type::INT64:
        return {StructuredValue::Kind::integer, 0};
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return {StructuredValue::Kind::number, 0};
    case simdjson::dom::element_type::BOOL:
        return {StructuredValue::Kind::boolean, 0};
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return {StructuredValue::Kind::null, 0};
}

} // namespace VedeRirurCore
