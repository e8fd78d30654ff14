#include "json/JSONCodec.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "json/JSONFastPath.h"
#include "json/JSONParser.h"
#include "json/JSONTextScan.h"

namespace VedeRirurCore::JSONCodec {
namespace {

constexpr std::int64_t maximumIndent = 64;

// What the writer reads values through: the value tree, or a document simdjson has read. Both give the
// same kinds, texts and numbers for the same JSON, so both write the same bytes.
struct TreeSource {
    using Node = const StructuredValue*;
    static StructuredValue::Kind kind(Node node) { return node->kind(); }
    static std::size_t count(Node node) {
        return node->isObject() ? node->asObject().size() : node->asArray().size();
    }
    template <typename Visit>
    static void eachElement(Node node, Visit&& visit) {
        for (const StructuredValue& element : node->asArray())
            visit(&element);
    }
    template <typename Visit>
    static void eachMember(Node node, Visit&& visit) {
        for (const auto& member : node->asObject())
            visit(std::string_view(member.first), &member.second);
    }
    static std::string_view string(Node node) { return node->asString(); }
    static std::int64_t integer(Node node) { return node->asInteger(); }
    static double number(Node node) { return node->asNumber(); }
    static bool boolean(Node node) { return node->asBool(); }
};

struct FastSource {
    using Node = simdjson::dom::element;
    static StructuredValue::Kind kind(Node node) {
        switch (node.type()) {
        case simdjson::dom::element_type::OBJECT:
            return StructuredValue::Kind::object;
        case simdjson::dom::element_type::ARRAY:
            return StructuredValue::Kind::array;
        case simdjson::dom::element_type::STRING:
            return StructuredValue::Kind::string;
        case simdjson::dom::element_type::INT64:
            return StructuredValue::Kind::integer;
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE:
            return StructuredValue::Kind::number;
        case simdjson::dom::element_type::BOOL:
            return StructuredValue::Kind::boolean;
        case simdjson::dom::element_type::NULL_VALUE:
            break;
        }
        return StructuredValue::Kind::null;
    }
    static std::size_t count(Node node) {
        return node.is_object() ? node.get_object().value_unsafe().size()
                                : node.get_array().value_unsafe().size();
    }
    template <typename Visit>
    static void eachElement(Node node, Visit&& visit) {
        // A copy first: iterating the result's payload directly would outlive the result.
        const simdjson::dom::array array = node.get_array().value_unsafe();
        for (const simdjson::dom::element element : array)
            visit(element);
    }
    template <typename Visit>
    static void eachMember(Node node, Visit&& visit) {
        const simdjson::dom::object object = node.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : object)
            visit(member.key, member.value);
    }
    static std::string_view string(Node node) { return node.get_string().value_unsafe(); }
    static std::int64_t integer(Node node) { return node.get_int64().value_unsafe(); }
    // Beyond int64 the exact reader reads an integer's digits as a double; the conversion rounds alike.
    static double number(Node node) {
        return node.is_uint64() ? static_cast<double>(node.get_uint64().value_unsafe())
                                : node.get_double().value_unsafe();
    }
    static bool boolean(Node node) { return node.get_bool().value_unsafe(); }
};

template <typename Source>
class Writer {
public:
    using Node = typename Source::Node;

    Writer(std::string& out, std::int64_t indent, bool sortKeys, bool pretty)
        : out_(out), indent_(static_cast<std::size_t>(std::clamp<std::int64_t>(indent, 0, maximumIndent))),
          sortKeys_(sortKeys), pretty_(pretty) {}

    // An upper bound of the output size for all but escape-heavy strings, so the text is written into one
    // buffer: growing it by doubling would copy it and touch fresh pages several times over. Reserving
    // more than is written costs nothing, as untouched pages are never mapped in.
    std::size_t estimate(Node value, std::size_t level, int nesting) const {
        switch (Source::kind(value)) {
        case StructuredValue::Kind::object: {
            checkNesting(nesting + 1);
            std::size_t size = 2 + (pretty_ ? 1 + indent_ * level : 0);
            Source::eachMember(value, [&](std::string_view key, Node member) {
                size += key.size() + 5 + (pretty_ ? 1 + indent_ * (level + 1) : 0) +
                        estimate(member, level + 1, nesting + 1);
            });
            return size;
        }
        case StructuredValue::Kind::array: {
            checkNesting(nesting + 1);
            std::size_t size = 2 + (pretty_ ? 1 + indent_ * level : 0);
            Source::eachElement(value, [&](Node element) {
                size +=
                    1 + (pretty_ ? 1 + indent_ * (level + 1) : 0) + estimate(element, level + 1, nesting + 1);
            });
            return size;
        }
        case StructuredValue::Kind::string:
            return Source::string(value).size() + 2;
        default:
            return 24;
        }
    }

    void write(Node value, std::size_t level, int nesting) {
        switch (Source::kind(value)) {
        case StructuredValue::Kind::object:
            writeObject(value, level, nesting + 1);
            break;
        case StructuredValue::Kind::array:
            writeArray(value, level, nesting + 1);
            break;
        case StructuredValue::Kind::string:
            out_.push_back('"');
            appendEscaped(out_, Source::string(value));
            out_.push_back('"');
            break;
        case StructuredValue::Kind::integer: {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, Source::integer(value));
            out_.append(buffer, result.ptr);
            break;
        }
        case StructuredValue::Kind::number:
            appendNumber(out_, Source::number(value));
            break;
        case StructuredValue::Kind::boolean:
            out_.append(Source::boolean(value) ? "true" : "false");
            break;
        case StructuredValue::Kind::null:
            out_.append("null");
            break;
        }
    }

private:
    static void checkNesting(int nesting) {
        if (nesting > JSONParser::maximumDepth)
            throw VedeRirurError::invalidJSON("Nesting deeper than " +
                                              std::to_string(JSONParser::maximumDepth) + " levels");
    }

    // A line feed and the level's indentation, cut from one prepared run of spaces.
    void newline(std::size_t level) {
        const std::size_t length = 1 + indent_ * level;
        if (lineStart_.size() < length)
            lineStart_.resize(length + indent_ * 8, ' ');
        out_.append(lineStart_.data(), length);
    }

    void writeArray(Node array, std::size_t level, int nesting) {
        checkNesting(nesting);
        if (Source::count(array) == 0) {
            out_.append("[]");
            return;
        }
        out_.push_back('[');
        bool first = true;
        Source::eachElement(array, [&](Node element) {
            if (!first)
                out_.push_back(',');
            first = false;
            if (pretty_)
                newline(level + 1);
            write(element, level + 1, nesting);
        });
        if (pretty_)
            newline(level);
        out_.push_back(']');
    }

    void writeMember(std::string_view key, Node value, std::size_t level, int nesting, bool first) {
        if (!first)
            out_.push_back(',');
        if (pretty_)
            newline(level + 1);
        out_.push_back('"');
        appendEscaped(out_, key);
        out_.append(pretty_ ? "\": " : "\":");
        write(value, level + 1, nesting);
    }

    void writeObject(Node object, std::size_t level, int nesting) {
        checkNesting(nesting);
        const std::size_t count = Source::count(object);
        if (count == 0) {
            out_.append("{}");
            return;
        }
        out_.push_back('{');
        if (sortKeys_ && count > 1) {
            // One reusable order buffer per nesting level; deeper levels may grow the deque meanwhile.
            if (orders_.size() < static_cast<std::size_t>(nesting))
                orders_.resize(static_cast<std::size_t>(nesting));
            std::vector<SortEntry>& order = orders_[static_cast<std::size_t>(nesting) - 1];
            order.clear();
            // Each key is brought to NFC once, not at every comparison; NFC bytes compare in scalar order.
            // The sort ends before any member is written, so one store serves every level.
            normalizedKeys_.clear();
            Source::eachMember(object, [&](std::string_view key, Node value) {
                std::string_view sortKey = key;
                if (!UnicodeText::isASCII(key) && !UnicodeText::isNFC(key))
                    sortKey = normalizedKeys_.emplace_back(UnicodeText::toNFC(key));
                order.push_back({sortKey, key, value});
            });
            std::stable_sort(order.begin(), order.end(),
                             [](const SortEntry& a, const SortEntry& b) { return a.sortKey < b.sortKey; });
            bool first = true;
            for (const SortEntry& entry : order) {
                writeMember(entry.key, entry.value, level, nesting, first);
                first = false;
            }
        } else {
            bool first = true;
            Source::eachMember(object, [&](std::string_view key, Node value) {
                writeMember(key, value, level, nesting, first);
                first = false;
            });
        }
        if (pretty_)
            newline(level);
        out_.push_back('}');
    }

    std::string& out_;
    std::string lineStart_ = "\n";
    struct SortEntry {
        std::string_view sortKey; // the key's NFC form
        std::string_view key;
        Node value;
    };
    std::deque<std::vector<SortEntry>> orders_; // a deque: growing keeps references
    std::deque<std::string> normalizedKeys_;    // a deque: views into it stay valid as it grows
    std::size_t indent_;
    bool sortKeys_;
    bool pretty_;
};

template <typename Source>
std::string writeValue(typename Source::Node value, std::int64_t indentSpaces, bool sortKeys,
                       std::int64_t depth, bool pretty) {
    std::string out;
    Writer<Source> writer(out, indentSpaces, sortKeys, pretty);
    const auto level = static_cast<std::size_t>(std::clamp<std::int64_t>(depth, 0, 1 << 20));
    const StructuredValue::Kind kind = Source::kind(value);
    if (kind == StructuredValue::Kind::object || kind == StructuredValue::Kind::array)
        out.reserve(writer.estimate(value, level, 0));
    writer.write(value, level, 0);
    return out;
}

ValidationResult validationOf(const JSONParser::RootSummary& summary) {
    switch (summary.kind) {
    case StructuredValue::Kind::object:
        return {true, "Valid JSON object (" + std::to_string(summary.count) + " keys)"};
    case StructuredValue::Kind::array:
        return {true, "Valid JSON array (" + std::to_string(summary.count) + " items)"};
    default:
        return {true, "Valid JSON primitive"};
    }
}

} // namespace

void appendEscaped(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        const char* special = JSONTextScan::findSpecial(p, end);
        out.append(p, special);
        if (special == end)
            return;
        const char c = *special;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\r':
            out.append("\\r");
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escaped[6] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            out.append(escaped, 6);
            break;
        }
        }
        p = special + 1;
    }
}

std::string escapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

namespace {

// A number laid out from its shortest significant digits (no leading or trailing zeros) and the decimal
// exponent of the first: plain for exponents -4…15 (integral values end in ".0"), else like 1.5e+300.
void appendDigits(std::string& out, bool negative, const char* digits, std::size_t count, int exponent) {
    if (negative)
        out.push_back('-');
    const int pointPosition = exponent + 1; // digits before the decimal point
    if (exponent >= -4 && exponent < 16) {
        if (pointPosition <= 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-pointPosition), '0');
            out.append(digits, count);
        } else if (static_cast<std::size_t>(pointPosition) >= count) {
            out.append(digits, count);
            out.append(static_cast<std::size_t>(pointPosition) - count, '0');
            out.append(".0");
        } else {
            out.append(digits, static_cast<std::size_t>(pointPosition));
            out.push_back('.');
            out.append(digits + pointPosition, count - static_cast<std::size_t>(pointPosition));
        }
        return;
    }
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits + 1, count - 1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out.push_back('0');
    char buffer[16];
    const auto exponentText = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, exponentText.ptr);
}

} // namespace

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[64];
    const double magnitude = std::fabs(value);
    const bool integral = value == std::trunc(value);
    if (magnitude < 1e15 && integral) {
        if (std::signbit(value))
            out.push_back('-');
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(magnitude));
        out.append(buffer, result.ptr);
        out.append(".0");
        return;
    }
    // The shortest digits' exponent lies in -4…15 exactly when 1e-4 <= |value| < 1e16 (both bounds are
    // their own shortest form), where to_chars' plain layout of them is this one but for the ".0" of an
    // integral value; outside, its exponent layout is this one.
    if (!integral || magnitude >= 1e16) {
        const bool plain = magnitude >= 1e-4 && magnitude < 1e16;
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          plain ? std::chars_format::fixed : std::chars_format::scientific);
        out.append(buffer, result.ptr);
        return;
    }
    // Shortest round-trip digits and their exponent, laid out by hand: to_chars alone picks plain or
    // exponent notation by length, not by the exponent range this output uses.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const char* end = result.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    std::size_t count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    appendDigits(out, negative, digits, count, exponent);
}

std::string numberText(double value) {
    std::string out;
    appendNumber(out, value);
    return out;
}

std::string serialize(const StructuredValue& value, std::int64_t indentSpaces, bool sortKeys,
                      std::int64_t depth, bool pretty) {
    return writeValue<TreeSource>(&value, indentSpaces, sortKeys, depth, pretty);
}

namespace {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number text [start, end) of a valid document appended as the writer prints the reader's value of it.
// Integers that fit in int64 are their own text ("-0" aside). Decimals of at most 15 significant digits in
// the normal range are the digits of their shortest round-trip form already (no two such decimals share a
// double), so they are laid out without converting; others are converted. False when the value is out of
// the double range: the caller then writes from the tree.
bool appendNumberText(std::string& out, const char* start, const char* end) {
    const char* p = start;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* integerEnd = p;
    while (integerEnd != end && isDigit(*integerEnd))
        ++integerEnd;
    if (integerEnd == end) {
        const auto length = integerEnd - p;
        if (length == 1 && *p == '0') {
            out.push_back('0');
            return true;
        }
        std::int64_t integer = 0;
        if (length <= 18 || (std::from_chars(start, end, integer).ec == std::errc())) {
            out.append(start, end);
            return true;
        }
    } else if (end - start <= 17) {
        // Longer texts nearly always hold more than 15 significant digits: they are converted below, which
        // writes the same digits for any decimal, only slower.
        char digits[16];
        std::size_t count = 0;
        std::int64_t position = -1; // exponent of the first significant digit, before the written exponent
        bool significant = false;
        bool tooLong = false;
        std::int64_t zeros = 0; // zeros read after the last stored digit
        for (const char* q = p; q != end && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.')
                continue;
            const bool integerPart = q < integerEnd;
            if (!significant) {
                if (*q == '0') {
                    if (!integerPart)
                        --position;
                    continue;
                }
                significant = true;
                if (integerPart)
                    position = integerEnd - q - 1;
            }
            if (*q == '0') {
                ++zeros;
                continue;
            }
            if (count + static_cast<std::size_t>(zeros) >= sizeof digits) {
                tooLong = true;
                break;
            }
            for (; zeros > 0; --zeros)
                digits[count++] = '0';
            digits[count++] = *q;
        }
        if (!significant) {
            out.append(negative ? "-0.0" : "0.0");
            return true;
        }
        const char* exponentText = std::find_if(p, end, [](char c) { return c == 'e' || c == 'E'; });
        std::int64_t exponent = 0;
        if (exponentText != end) {
            const char* q = exponentText + 1;
            const bool negativeExponent = *q == '-';
            if (*q == '+' || *q == '-')
                ++q;
            for (; q != end; ++q)
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
            if (negativeExponent)
                exponent = -exponent;
        }
        exponent += position;
        if (!tooLong && count <= 15 && exponent >= -300 && exponent <= 300) {
            appendDigits(out, negative, digits, count, static_cast<int>(exponent));
            return true;
        }
    }
    double value = 0;
    const auto result = std::from_chars(start, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    appendNumber(out, value);
    return true;
}

// One escape of a string at `p` (its backslash) appended as the writer escapes the character it stands for;
// returns the position after it, or null when it is not one a valid document holds.
const char* appendEscapeText(std::string& out, const char* p, const char* end) {
    if (end - p < 2)
        return nullptr;
    switch (p[1]) {
    case '"':
    case '\\':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
        out.append(p, 2);
        return p + 2;
    case '/':
        out.push_back('/');
        return p + 2;
    case 'u':
        break;
    default:
        return nullptr;
    }
    const auto hex4 = [end](const char* q) -> int {
        if (end - q < 4)
            return -1;
        int value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = q[k];
            const int digit = isDigit(c)               ? c - '0'
                              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    const int first = hex4(p + 2);
    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF))
        return nullptr;
    char32_t scalar = static_cast<char32_t>(first);
    p += 6;
    if (first >= 0xD800 && first <= 0xDBFF) {
        if (end - p < 6 || p[0] != '\\' || p[1] != 'u')
            return nullptr;
        const int second = hex4(p + 2);
        if (second < 0xDC00 || second > 0xDFFF)
            return nullptr;
        scalar = 0x10000 + ((scalar - 0xD800) << 10) + static_cast<char32_t>(second - 0xDC00);
        p += 6;
    }
    std::string character;
    UnicodeText::appendUTF8(character, scalar);
    appendEscaped(out, character);
    return p;
}

// The end of the number text of a valid document that starts at `start`, and whether the writer prints it
// as it stands: an integer of up to 18 digits other than "-0", or a plain decimal of at most 15 significant
// digits without trailing zeros (one "0" after the point of an integral value) whose first significant digit
// is at most four places after the point.
const char* scanNumber(const char* start, const char* end, bool& asItStands) {
    const char* q = start + (*start == '-' ? 1 : 0);
    const char* const integer = q;
    while (q != end && isDigit(*q))
        ++q;
    const auto integerDigits = q - integer;
    asItStands = false;
    if (q == end || (*q != '.' && *q != 'e' && *q != 'E')) {
        asItStands = integerDigits > 0 && integerDigits <= 18 &&
                     !(integerDigits == 1 && *integer == '0' && integer != start);
        return q;
    }
    const char* fraction = nullptr;
    const char* fractionEnd = nullptr;
    if (*q == '.') {
        fraction = ++q;
        while (q != end && isDigit(*q))
            ++q;
        fractionEnd = q;
    }
    if (q != end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        while (q != end && isDigit(*q))
            ++q;
        return q;
    }
    const auto fractionDigits = fractionEnd - fraction;
    if (integerDigits == 0 || fractionDigits == 0)
        return q;
    if (fractionDigits == 1 && *fraction == '0') {
        asItStands = integerDigits <= 15;
    } else if (fractionEnd[-1] != '0') {
        if (integerDigits == 1 && *integer == '0') {
            const char* first = fraction;
            while (*first == '0')
                ++first;
            asItStands = first - fraction <= 3 && fractionEnd - first <= 15;
        } else {
            asItStands = integerDigits + fractionDigits <= 15;
        }
    }
    return q;
}

#if defined(__SSE2__)
// The bytes of 16 equal to `c`, bit i for byte i.
inline std::uint64_t bitsEqual16(__m128i bytes, char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
#endif

// scanNumber() for numbers of up to 30 characters without a branch on their digits, their parts measured
// on bit masks of the 32 bytes from `start` (which must be readable): the exit of a loop per digit and a
// branch between integers and decimals are mispredicted at nearly every one of a document's thousands of
// numbers.
const char* scanShortNumber(const char* start, const char* end, bool& asItStands) {
#if defined(__SSE2__)
    std::uint64_t digit = 0;
    std::uint64_t point = 0;
    std::uint64_t exponent = 0;
    std::uint64_t zero = 0;
    for (int k = 0; k < 2; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + 16 * k));
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
        digit |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(isDigit)))
                 << (16 * k);
        point |= bitsEqual16(bytes, '.') << (16 * k);
        zero |= bitsEqual16(bytes, '0') << (16 * k);
        exponent |= bitsEqual16(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'e') << (16 * k);
    }
    // The masks end at bit 31, so every count of set bits from a position stops by bit 32.
    const unsigned sign = *start == '-' ? 1 : 0;
    const unsigned integerDigits = static_cast<unsigned>(__builtin_ctzll(~(digit >> sign)));
    const unsigned pointAt = sign + integerDigits;
    const unsigned hasPoint = static_cast<unsigned>(point >> pointAt) & 1;
    const unsigned fraction = pointAt + 1;
    const unsigned fractionDigits =
        static_cast<unsigned>(__builtin_ctzll(~(digit >> fraction))) & (0u - hasPoint);
    const unsigned numberEnd = pointAt + hasPoint + fractionDigits;
    if (numberEnd >= 31 || ((exponent >> numberEnd) & 1))
        return scanNumber(start, end, asItStands);
    const bool integerAsItStands = integerDigits - 1 < 18 && !(integerDigits == 1 && sign && start[1] == '0');
    const bool lastIsZero = (zero >> ((numberEnd - 1) & 63)) & 1;
    const unsigned leadingZeros = static_cast<unsigned>(__builtin_ctzll(~(zero >> fraction)));
    const bool zeroInteger = integerDigits == 1 && ((zero >> sign) & 1);
    const bool oneZero = fractionDigits == 1 && lastIsZero;
    const bool significantFits = zeroInteger ? leadingZeros <= 3 && fractionDigits - leadingZeros <= 15
                                             : integerDigits + fractionDigits <= 15;
    const bool decimalAsItStands = integerDigits > 0 && fractionDigits > 0 &&
                                   ((oneZero && integerDigits <= 15) | (!lastIsZero && significantFits));
    asItStands = hasPoint ? decimalAsItStands : integerAsItStands;
    return start + numberEnd;
#else
    return scanNumber(start, end, asItStands);
#endif
}

// The bits of a 64-byte block equal to `c`, bit i for byte i.
#if defined(__SSE2__)
inline std::uint64_t bitsEqual(const __m128i (&block)[4], char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= static_cast<std::uint64_t>(
                    static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block[k], wanted))))
                << (16 * k);
    return bits;
}
#endif

// What the text holds in one 64-byte block, one bit per byte.
struct BlockBits {
    std::uint64_t quote = 0;
    std::uint64_t backslash = 0;
    std::uint64_t numeric = 0; // a digit, '-', '.' or '/'
    std::uint64_t space = 0;   // a byte up to ' ': outside strings of a valid document, its white space
};

// The bytes that tell a block's numbers apart, read only for blocks that hold one.
struct NumberBits {
    std::uint64_t point = 0;
    std::uint64_t zero = 0;
    std::uint64_t minus = 0;
    std::uint64_t exponent = 0; // 'e' or 'E'
};

#if !defined(__SSE2__)
// The bytes of a 64-byte block that pass `test`, bit i for byte i.
template <typename Test>
std::uint64_t bitsWhere(const char* p, Test test) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= test(p[i]) ? std::uint64_t(1) << i : 0;
    return bits;
}
#endif

BlockBits blockBitsPortable(const char* p) {
    BlockBits bits;
#if defined(__SSE2__)
    __m128i block[4];
    for (int k = 0; k < 4; ++k)
        block[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    bits.quote = bitsEqual(block, '"');
    bits.backslash = bitsEqual(block, '\\');
    // '-' to '9' (the digits, '-', '.' and '/') in one unsigned range test.
    for (int k = 0; k < 4; ++k) {
        const __m128i offset = _mm_sub_epi8(block[k], _mm_set1_epi8('-'));
        const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8('9' - '-')), offset);
        bits.numeric |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(inRange)))
                        << (16 * k);
        const __m128i space = _mm_cmpeq_epi8(_mm_min_epu8(block[k], _mm_set1_epi8(' ')), block[k]);
        bits.space |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(space)))
                      << (16 * k);
    }
#else
    bits.quote = bitsWhere(p, [](char c) { return c == '"'; });
    bits.backslash = bitsWhere(p, [](char c) { return c == '\\'; });
    bits.numeric = bitsWhere(p, [](char c) { return c >= '-' && c <= '9'; });
    bits.space = bitsWhere(p, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
#endif
    return bits;
}

NumberBits numberBitsPortable(const char* p) {
    NumberBits bits;
#if defined(__SSE2__)
    __m128i block[4];
    __m128i folded[4];
    for (int k = 0; k < 4; ++k) {
        block[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        folded[k] = _mm_or_si128(block[k], _mm_set1_epi8(0x20));
    }
    bits.point = bitsEqual(block, '.');
    bits.zero = bitsEqual(block, '0');
    bits.minus = bitsEqual(block, '-');
    bits.exponent = bitsEqual(folded, 'e');
#else
    bits.point = bitsWhere(p, [](char c) { return c == '.'; });
    bits.zero = bitsWhere(p, [](char c) { return c == '0'; });
    bits.minus = bitsWhere(p, [](char c) { return c == '-'; });
    bits.exponent = bitsWhere(p, [](char c) { return (c | 0x20) == 'e'; });
#endif
    return bits;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with one 64-byte compare per mask, where the processor and the system allow it.
__attribute__((target("avx512bw"))) BlockBits blockBitsAVX512(const char* p) {
    const __m512i block = _mm512_loadu_si512(p);
    BlockBits bits;
    bits.quote = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('"'));
    bits.backslash = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\\'));
    bits.numeric =
        _mm512_cmple_epu8_mask(_mm512_sub_epi8(block, _mm512_set1_epi8('-')), _mm512_set1_epi8('9' - '-'));
    bits.space = _mm512_cmple_epu8_mask(block, _mm512_set1_epi8(' '));
    return bits;
}

__attribute__((target("avx512bw"))) NumberBits numberBitsAVX512(const char* p) {
    const __m512i block = _mm512_loadu_si512(p);
    NumberBits bits;
    bits.point = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('.'));
    bits.zero = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('0'));
    bits.minus = _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('-'));
    bits.exponent =
        _mm512_cmpeq_epi8_mask(_mm512_or_si512(block, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('e'));
    return bits;
}
#endif

// Bytes of the block's numbers that scanNumber() must read, at least one in each such number; every other
// number is surely written as it stands, judged on the whole block's bits at once: it ends within the
// block, has no exponent, is a decimal shorter than 16 characters (so it has at most 15 digits) or an integer
// shorter than 19, and is not "-0", a fraction ending in a zero other than a lone ".0", or a fraction with
// four leading zeros. `numeric` is the block's numeric bytes outside strings. A number that began in the
// block before was read there.
inline __attribute__((always_inline)) std::uint64_t numberMarks(const NumberBits& bits,
                                                                std::uint64_t numeric) {
    const std::uint64_t point = bits.point & numeric;
    const std::uint64_t zero = bits.zero & numeric;
    const std::uint64_t minus = bits.minus & numeric;
    // Bit i when bytes i - 15 to i are all numeric, and when bytes i - 18 to i are.
    std::uint64_t long16 = numeric & (numeric << 1);
    long16 &= long16 << 2;
    long16 &= long16 << 4;
    long16 &= long16 << 8;
    const std::uint64_t long19 = long16 & (long16 << 3);
    // The bytes from each point to the end of its number: adding the point carries through the rest.
    const std::uint64_t fraction = numeric & ((numeric + point) ^ numeric);
    std::uint64_t marked = long19 | (long16 & fraction);
    marked |= numeric & (std::uint64_t(1) << 63);
    marked |= (bits.exponent & (numeric << 1)) >> 1;
    marked |= point & (zero >> 1) & (zero >> 2) & (zero >> 3) & (zero >> 4);
    marked |= minus & (zero >> 1) & ~(numeric >> 2);
    marked |= zero & ~(numeric >> 1) & fraction & ~(point << 1);
    return marked;
}

// The first of `marks` in each number that starts in the block (`starts`, its first bytes): the start
// carries through the number's unmarked bytes up to its first mark, or past its end when it has none.
inline std::uint64_t firstMarks(std::uint64_t numeric, std::uint64_t starts, std::uint64_t marks) {
    return ((numeric & ~marks) + starts) & marks;
}

// Bit i set when an odd number of bits at or below i are set.
inline std::uint64_t prefixParity(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The output of the compact writer: a string grown in steps ahead of the bytes written into it (its
// capacity reserved once), so blocks are stored whole and the unused end is cut at the finish.
class CompactOutput {
public:
    CompactOutput(std::string& out, std::size_t expected) : out_(out) {
        out_.clear();
        out_.reserve(expected);
        at_ = limit_ = out_.data();
    }
    // Room for `count` bytes at next().
    void reserve(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - at_) < count)
            grow(count);
    }
    char* next() const { return at_; }
    void advance(char* to) { at_ = to; }
    void append(std::string_view text) {
        reserve(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void finish() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }

private:
    void grow(std::size_t count) {
        // Steps of 64 kB: each is zeroed just before it is written, while it is still in the cache.
        const auto used = static_cast<std::size_t>(at_ - out_.data());
        out_.resize(used + std::max<std::size_t>(count, 65536));
        at_ = out_.data() + used;
        limit_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* at_;
    char* limit_;
};

// Bits `position` to 63 of a block; all when it lies before the block.
inline std::uint64_t bitsFrom(std::ptrdiff_t position) {
    return position >= 64 ? 0 : ~std::uint64_t(0) << std::max<std::ptrdiff_t>(position, 0);
}

// The kept bytes of a 64-byte block (bit i for byte i) stored in order at `to`, which has room for 64.
inline char* storeKeptRuns(char* to, const char* bytes, std::uint64_t keep) {
    if (keep == ~std::uint64_t(0)) {
        std::memcpy(to, bytes, 64);
        return to + 64;
    }
    while (keep != 0) {
        const int first = __builtin_ctzll(keep);
        const std::uint64_t dropped = ~(keep >> first);
        const int count = dropped == 0 ? 64 - first : __builtin_ctzll(dropped);
        std::memcpy(to, bytes + first, static_cast<std::size_t>(count));
        to += count;
        keep &= bitsFrom(first + count);
    }
    return to;
}

// Where the compact writer stands in its text, and what it has written.
struct CompactWriting {
    CompactWriting(std::string_view text, std::string& out)
        : end(text.data() + text.size()), resume(text.data()), scanned(text.data()),
          // Room for rewritten numbers a little longer than their text, so the output is not moved to grow.
          output(out, text.size() + text.size() / 16 + 128) {}
    const char* const end;
    const char* resume;  // bytes before this are written (a rewritten number or escape)
    const char* scanned; // numbers are read up to here
    CompactOutput output;
    std::string item; // a rewritten number or escape
};

// The numbers and escapes a block holds (`events`, bit i for byte i) read, and each one the writer spells
// otherwise written in place of its text after the kept bytes before it; `keep` is left with the kept bytes
// after the last. Out of the block loop: most blocks hold none, and the loop keeps its registers.
template <char* (*storeKept)(char*, const char*, std::uint64_t)>
__attribute__((noinline)) bool writeEvents(CompactWriting& writing, const char* block, const char* bytes,
                                           std::uint64_t events, std::uint64_t numberStarts,
                                           std::uint64_t& keep) {
    const char* const end = writing.end;
    for (; events != 0; events &= events - 1) {
        int i = __builtin_ctzll(events);
        // A number's event is a byte of it: the number starts at the last start up to it.
        if (bytes[i] != '\\')
            i = 63 - __builtin_clzll(numberStarts & (~std::uint64_t(0) >> (63 - i)));
        const char* at = block + i;
        if (at < std::max(writing.resume, writing.scanned) || at >= end)
            continue; // inside a surrogate pair already written, or a number already read
        writing.item.clear();
        if (*at == '\\') {
            writing.resume = appendEscapeText(writing.item, at, end);
            if (!writing.resume)
                return false;
        } else {
            bool asItStands = false;
            const char* numberEnd =
                end - at >= 32 ? scanShortNumber(at, end, asItStands) : scanNumber(at, end, asItStands);
            writing.scanned = numberEnd;
            if (asItStands)
                continue;
            if (!appendNumberText(writing.item, at, numberEnd))
                return false;
            writing.resume = numberEnd;
        }
        writing.output.reserve(64);
        writing.output.advance(storeKept(writing.output.next(), bytes, keep & ~bitsFrom(i)));
        writing.output.append(writing.item);
        keep &= bitsFrom(writing.resume - block);
    }
    return true;
}

// The compact text of a document simdjson has accepted, from its text. Only white space outside strings,
// and numbers and escapes that the writer spells otherwise, change; everything else is copied as it is.
// They are found 64 bytes at a time: quotation marks not escaped by a backslash open and close strings,
// white space outside them is a byte up to ' ', a number starts outside strings at a digit or "-" that
// follows no digit, "-" or "." ('/' never stands outside strings; the digits after an "e" are passed over
// once the number is read), and an escape starts at a backslash that no other backslash escapes. False
// where the text holds what only the tree can tell (a number beyond the double range).
template <BlockBits (*readBits)(const char*), NumberBits (*readNumberBits)(const char*),
          char* (*storeKept)(char*, const char*, std::uint64_t)>
inline __attribute__((always_inline)) bool writeCompactWith(std::string_view text, std::string& out) {
    CompactWriting writing(text, out);
    const char* const begin = text.data();
    const char* const end = writing.end;
    std::uint64_t inString = 0;     // all ones when a string is open at the block's start
    std::uint64_t escapedCarry = 0; // 1 when the block's first byte is escaped
    std::uint64_t numericCarry = 0; // 1 when the byte before the block is numeric
    char tail[64];
    for (const char* block = begin; block < end; block += 64) {
        const char* bytes = block;
        if (end - block < 64) {
            // Spaces past the end: white space, never kept.
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, block, static_cast<std::size_t>(end - block));
            bytes = tail;
        }
        const BlockBits bits = readBits(bytes);
        // Escaped bytes and the escapes to rewrite (\/ and \u), walked one by one: backslashes are rare.
        std::uint64_t escaped = escapedCarry;
        std::uint64_t rewrittenEscapes = 0;
        escapedCarry = 0;
        for (std::uint64_t rest = bits.backslash & ~escaped; rest != 0;) {
            const int i = __builtin_ctzll(rest);
            if (i == 63) {
                escapedCarry = 1;
            } else {
                escaped |= std::uint64_t(1) << (i + 1);
                const char next = bytes[i + 1];
                if (next == 'u' || next == '/')
                    rewrittenEscapes |= std::uint64_t(1) << i;
            }
            rest &= ~((std::uint64_t(2) << i) - 1) & ~escaped;
        }
        if (escapedCarry && block + 64 < end && (block[64] == 'u' || block[64] == '/'))
            rewrittenEscapes |= std::uint64_t(1) << 63;
        const std::uint64_t strings = prefixParity(bits.quote & ~escaped) ^ inString;
        inString = (strings >> 63) ? ~std::uint64_t(0) : 0;
        std::uint64_t keep = ~(bits.space & ~strings) & bitsFrom(writing.resume - block);
        const std::uint64_t numeric = bits.numeric & ~strings;
        const std::uint64_t numberStarts = numeric & ~((bits.numeric << 1) | numericCarry);
        std::uint64_t numbers = 0;
        if (numberStarts != 0)
            numbers = firstMarks(numeric, numberStarts, numberMarks(readNumberBits(bytes), numeric));
        numericCarry = bits.numeric >> 63;
        const std::uint64_t events = numbers | (rewrittenEscapes & strings);
        if (events != 0 && !writeEvents<storeKept>(writing, block, bytes, events, numberStarts, keep))
            return false;
        writing.output.reserve(64);
        writing.output.advance(storeKept(writing.output.next(), bytes, keep));
    }
    writing.output.finish();
    return true;
}

// White-space-free text (simdjson's minified copy): the kept bytes are one stretch, copied as it is.
bool writeCompactPortable(std::string_view minified, std::string& out) {
    return writeCompactWith<blockBitsPortable, numberBitsPortable, storeKeptRuns>(minified, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx512bw"))) bool writeCompactAVX512(std::string_view minified, std::string& out) {
    return writeCompactWith<blockBitsAVX512, numberBitsAVX512, storeKeptRuns>(minified, out);
}

// Where the processor can gather a block's kept bytes in one instruction, the text is read as it stands,
// its white space dropped in the same pass instead of a minified copy made first.
__attribute__((target("avx512bw,avx512vbmi2,popcnt"))) inline char*
storeKeptCompressed(char* to, const char* bytes, std::uint64_t keep) {
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(keep, _mm512_loadu_si512(bytes)));
    return to + __builtin_popcountll(keep);
}

__attribute__((target("avx512bw,avx512vbmi2,popcnt"))) bool writeCompactVBMI2(std::string_view text,
                                                                              std::string& out) {
    return writeCompactWith<blockBitsAVX512, numberBitsAVX512, storeKeptCompressed>(text, out);
}
#endif

std::atomic<CompactPath> chosenPath{CompactPath::best};

bool processorHas(CompactPath path) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx512bw");
    static const bool gather = wide && __builtin_cpu_supports("avx512vbmi2");
    switch (path) {
    case CompactPath::gather:
        return gather;
    case CompactPath::wide:
        return wide;
    case CompactPath::best:
    case CompactPath::portable:
        return true;
    }
    return false;
#else
    return path == CompactPath::best || path == CompactPath::portable;
#endif
}

CompactPath pathToTake() {
    const CompactPath chosen = chosenPath.load(std::memory_order_relaxed);
    if (chosen != CompactPath::best)
        return chosen;
    static const CompactPath best = processorHas(CompactPath::gather) ? CompactPath::gather
                                    : processorHas(CompactPath::wide) ? CompactPath::wide
                                                                      : CompactPath::portable;
    return best;
}

// The compact text of the last read of this thread.
bool writeCompact(std::string& out) {
    const CompactPath path = pathToTake();
#if defined(__x86_64__) && defined(__GNUC__)
    if (path == CompactPath::gather) {
        const std::string_view text = JSONFastPath::lastRead();
        return !text.empty() && writeCompactVBMI2(text, out);
    }
#endif
    const std::string_view minified = JSONFastPath::minifiedLastRead();
    if (minified.empty())
        return false;
#if defined(__x86_64__) && defined(__GNUC__)
    if (path == CompactPath::wide)
        return writeCompactAVX512(minified, out);
#endif
    return writeCompactPortable(minified, out);
}

// The text written from simdjson's read of `json`: the compact unsorted text straight from the bytes, any
// other layout (or what the bytes cannot tell) from the read tree.
std::string writeFast(simdjson::dom::element root, std::int64_t indentSpaces, bool sortKeys, bool pretty) {
    if (!pretty && !sortKeys) {
        std::string out;
        if (writeCompact(out))
            return out;
    }
    return writeValue<FastSource>(root, indentSpaces, sortKeys, 0, pretty);
}

} // namespace

bool useCompactPath(CompactPath path) {
    if (!processorHas(path))
        return false;
    chosenPath.store(path, std::memory_order_relaxed);
    return true;
}

std::string rewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty,
                    std::size_t readable) {
    if (const auto root = JSONFastPath::read(json, readable))
        return writeFast(*root, indentSpaces, sortKeys, pretty);
    return serialize(JSONParser(json).parseRoot(), indentSpaces, sortKeys, 0, pretty);
}

ValidationResult validate(std::string_view text) {
    const std::string_view trimmedText = UnicodeText::trimmed(text);
    if (trimmedText.empty())
        return {false, "Input is empty."};
    try {
        return validationOf(JSONParser(trimmedText).summarizeRoot());
    } catch (const VedeRirurError& error) {
        return {false, error.errorDescription()};
    }
}

namespace {

bool isJSONWhitespace(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

} // namespace

Rewritten validateAndRewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty) {
    const std::string_view trimmedText = UnicodeText::trimmed(json);
    const auto offset = static_cast<std::size_t>(trimmedText.data() - json.data());
    // The status line reads the trimmed text and the output the whole one. When the two differ only by
    // JSON's own white space one read serves both; otherwise (and for invalid text, whose positions differ
    // between the two) each is read on its own.
    if (!trimmedText.empty() && isJSONWhitespace(json.substr(0, offset)) &&
        isJSONWhitespace(json.substr(offset + trimmedText.size()))) {
        if (const auto root = JSONFastPath::read(trimmedText))
            return {validationOf(JSONParser::summaryOf(*root)),
                    writeFast(*root, indentSpaces, sortKeys, pretty), true};
    }
    Rewritten result{validate(json), {}, false};
    try {
        result.output = serialize(JSONParser(json).parseRoot(), indentSpaces, sortKeys, 0, pretty);
        result.written = true;
    } catch (const VedeRirurError& error) {
        result.output = error.errorDescription();
    }
    return result;
}

} // namespace VedeRirurCore::JSONCodec
