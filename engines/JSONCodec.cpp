/*
 * Writes JSON text from two kinds of input: a parsed value tree, or a document the simdjson reader
 * produced. Both go through one templated Writer, so both give the same bytes for the same JSON.
 * For a root object or array, a first pass estimates the output size, and the string is reserved
 * once. A second pass then writes the value recursively, with optional indentation and optional
 * key sorting by NFC form. rewrite and validateAndRewrite try the fast reader first and fall back
 * to JSONParser. validateAndRewrite shares one fast read between the status line and the output
 * when it can.
 */
#include "JSONCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "JSONFastPath.h"
#include "JSONParser.h"
#include "JSONTextScan.h"
#include "UnicodeText.h"
#include "VedeRirurError.h"

namespace VedeRirurCore::JSONCodec {
namespace {

// Upper bound for spaces per level; the Writer clamps any requested indent into 0..64, so 100
// gives 64 and -3 gives 0.
constexpr std::int64_t maximumIndent = 64;

// What the writer reads values through: the value tree, or a document simdjson has read. Both give the
// same kinds, texts and numbers for the same JSON, so both write the same bytes.
struct TreeSource {
    using Node = const StructuredValue*;
    static StructuredValue::Kind kind(Node node) { return node->kind(); }
    // Only called for containers: anything that is not an object is read as an array.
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
    // Unsigned 64-bit values map to number, not integer, so values above the int64 range are
    // printed by appendNumber as doubles.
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
    // value_unsafe skips the error check; callers only reach this after kind reported an object or
    // array.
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
    // Only reached when kind reported INT64.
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

    // The indent is clamped here once, so newline and estimate can multiply by it without a range
    // check.
    Writer(std::string& out, std::int64_t indent, bool sortKeys, bool pretty)
        : out_(out), indent_(static_cast<std::size_t>(std::clamp<std::int64_t>(indent, 0, maximumIndent))),
          sortKeys_(sortKeys), pretty_(pretty) {}

    // An upper bound of the output size for all but escape-heavy strings, so the text is written into one
    // buffer: growing it by doubling would copy it and touch fresh pages several times over. Reserving
    // more than is written costs nothing, as untouched pages are never mapped in.
    std::size_t estimate(Node value, std::size_t level, int nesting) const {
        // Walks the tree once more than write does and calls checkNesting at the same depths, so a
        // root container nested too deeply throws before any output is written. Each member adds
        // its key plus 5, for two quotes, the colon, a space and a comma. Each scalar other than a
        // string counts 24 bytes. Example, compact {"a":1}: 2 + (1 + 5 + 24) = 32, against 7 bytes
        // written.
        switch (Source::kind(value)) {
        case StructuredValue::Kind::object: {
            checkNesting(nesting + 1);
            // Both brackets, plus in pretty mode the closing line's line feed and indentation.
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

    // nesting counts the containers around value; a container is entered at nesting + 1 and
    // checked there.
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
            // 24 bytes hold the longest int64 text, "-9223372036854775808", which is 20
            // characters.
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
    // Throws invalidJSON when a container would sit deeper than JSONParser::maximumDepth; the
    // check matches the parser's own depth limit.
    static void checkNesting(int nesting) {
        if (nesting > JSONParser::maximumDepth)
            throw VedeRirurError::invalidJSON("Nesting deeper than " +
                                              std::to_string(JSONParser::maximumDepth) + " levels");
    }

    // A line feed and the level's indentation, cut from one prepared run of spaces.
    void newline(std::size_t level) {
        // Example: indent 2 at level 3 takes 7 bytes, a line feed and 6 spaces. The buffer grows
        // with 8 extra levels of slack, so deeper lines rarely force another resize.
        const std::size_t length = 1 + indent_ * level;
        if (lineStart_.size() < length)
            lineStart_.resize(length + indent_ * 8, ' ');
        out_.append(lineStart_.data(), length);
    }

    void writeArray(Node array, std::size_t level, int nesting) {
        checkNesting(nesting);
        // Empty containers stay on one line even in pretty mode.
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

    // Every member but the first is preceded by a comma; pretty mode puts a space after the colon.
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
        // Sorting only matters for two or more members; otherwise members go out in source order.
        if (sortKeys_ && count > 1) {
            // One reusable order buffer per nesting level; deeper levels may grow the deque meanwhile.
            if (orders_.size() < static_cast<std::size_t>(nesting))
                orders_.resize(static_cast<std::size_t>(nesting));
            // Index nesting - 1, because the first container is entered at nesting 1.
            std::vector<SortEntry>& order = orders_[static_cast<std::size_t>(nesting) - 1];
            order.clear();
            // Each key is brought to NFC once, not at every comparison; NFC bytes compare in scalar order.
            // The sort ends before any member is written, so one store serves every level.
            normalizedKeys_.clear();
            Source::eachMember(object, [&](std::string_view key, Node value) {
                std::string_view sortKey = key;
                // ASCII keys and keys already in NFC are used as their own sort key, without a
                // copy.
                if (!UnicodeText::isASCII(key) && !UnicodeText::isNFC(key))
                    sortKey = normalizedKeys_.emplace_back(UnicodeText::toNFC(key));
                order.push_back({sortKey, key, value});
            });
            // A stable sort keeps duplicate or canonically equal keys in their document order.
            std::stable_sort(order.begin(), order.end(),
                             [](const SortEntry& a, const SortEntry& b) { return a.sortKey < b.sortKey; });
            bool first = true;
            for (const SortEntry& entry : order) {
                // The original key bytes are written; the NFC form only decides the order.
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
    // Holds a line feed followed by spaces; newline cuts prefixes of it.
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

// depth is the starting indentation level, clamped to 0..2^20. The size is reserved only for
// containers, since a scalar's text is short.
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

// count is the number of keys for an object and of items for an array.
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

// Reserves the unescaped size; escapes can still grow the string past it.
std::string escapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

// NaN and the infinities have no JSON form and are written as null.
void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[64];
    // Integral values below 1e15 print as an integer with ".0": 3.0 gives "3.0", and -0.0 gives
    // "-0.0" because the sign is taken from signbit.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        if (std::signbit(value))
            out.push_back('-');
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(std::fabs(value)));
        out.append(buffer, result.ptr);
        out.append(".0");
        return;
    }
    // Shortest round-trip digits and their exponent, laid out by hand: to_chars alone picks plain or
    // exponent notation by length, not by the exponent range this output uses.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const char* end = result.ptr;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    char digits[24];
    std::size_t count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    // p is at 'e'; the '+' is skipped by hand, while from_chars reads a '-' itself.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    const int pointPosition = exponent + 1; // digits before the decimal point
    // Exponents from -4 to 15 are written plainly. 0.00012 has exponent -4 and gives "0." + "000"
    // + "12". 123.25 splits its digits after 3 to give "123.25". 1e15 has a single digit padded
    // with 15 zeros and then ".0".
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
    // Outside that range: 1.5e20 gives "1.5e+20" and 1e-5 gives "1e-05".
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits + 1, count - 1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent's magnitude is padded to at least two digits.
    if (magnitude < 10)
        out.push_back('0');
    const auto exponentText = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, exponentText.ptr);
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

// When the fast reader yields no document, the exact parser reads the text, and any error it
// throws passes to the caller.
std::string rewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty) {
    if (const auto root = JSONFastPath::read(json))
        return writeValue<FastSource>(*root, indentSpaces, sortKeys, 0, pretty);
    return serialize(JSONParser(json).parseRoot(), indentSpaces, sortKeys, 0, pretty);
}

// Text that is empty after trimming is reported as empty input. Parser errors become an invalid
// result carrying the error's description instead of propagating.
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

// Only the four characters JSON allows between tokens count here; an empty text counts as white
// space.
bool isJSONWhitespace(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

} // namespace

Rewritten validateAndRewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty) {
    const std::string_view trimmedText = UnicodeText::trimmed(json);
    // trimmedText is a view into json, so the pointer difference is the length of the leading
    // trimmed part.
    const auto offset = static_cast<std::size_t>(trimmedText.data() - json.data());
    // The status line reads the trimmed text and the output the whole one. When the two differ only by
    // JSON's own white space one read serves both; otherwise (and for invalid text, whose positions differ
    // between the two) each is read on its own.
    if (!trimmedText.empty() && isJSONWhitespace(json.substr(0, offset)) &&
        isJSONWhitespace(json.substr(offset + trimmedText.size()))) {
        // When the fast read fails, control falls through to the two separate reads below.
        if (const auto root = JSONFastPath::read(trimmedText))
            return {validationOf(JSONParser::summaryOf(*root)),
                    writeValue<FastSource>(*root, indentSpaces, sortKeys, 0, pretty), true};
    }
    // The status comes from validate. The output comes from a full parse of the untrimmed text. On
    // a parse error the output holds the error description and written stays false.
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
