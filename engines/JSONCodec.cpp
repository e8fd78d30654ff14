#include "JSONCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "JSONParser.h"
#include "JSONTextScan.h"
#include "UnicodeText.h"
#include "VedeRirurError.h"

namespace VedeRirurCore::JSONCodec {
namespace {

constexpr std::int64_t maximumIndent = 64;

class Writer {
public:
    Writer(std::string& out, std::int64_t indent, bool sortKeys, bool pretty)
        : out_(out), indent_(static_cast<std::size_t>(std::clamp<std::int64_t>(indent, 0, maximumIndent))),
          sortKeys_(sortKeys), pretty_(pretty) {}

    // An upper bound of the output size for all but escape-heavy strings, so the text is written into one
    // buffer: growing it by doubling would copy it and touch fresh pages several times over. Reserving
    // more than is written costs nothing, as untouched pages are never mapped in.
    std::size_t estimate(const StructuredValue& value, std::size_t level, int nesting) const {
        switch (value.kind()) {
        case StructuredValue::Kind::object: {
            checkNesting(nesting + 1);
            std::size_t size = 2 + (pretty_ ? 1 + indent_ * level : 0);
            for (const auto& member : value.asObject())
                size += member.first.size() + 5 + (pretty_ ? 1 + indent_ * (level + 1) : 0) +
                        estimate(member.second, level + 1, nesting + 1);
            return size;
        }
        case StructuredValue::Kind::array: {
            checkNesting(nesting + 1);
            std::size_t size = 2 + (pretty_ ? 1 + indent_ * level : 0);
            for (const StructuredValue& element : value.asArray())
                size +=
                    1 + (pretty_ ? 1 + indent_ * (level + 1) : 0) + estimate(element, level + 1, nesting + 1);
            return size;
        }
        case StructuredValue::Kind::string:
            return value.asString().size() + 2;
        default:
            return 24;
        }
    }

    void write(const StructuredValue& value, std::size_t level, int nesting) {
        switch (value.kind()) {
        case StructuredValue::Kind::object:
            writeObject(value.asObject(), level, nesting + 1);
            break;
        case StructuredValue::Kind::array:
            writeArray(value.asArray(), level, nesting + 1);
            break;
        case StructuredValue::Kind::string:
            out_.push_back('"');
            appendEscaped(out_, value.asString());
            out_.push_back('"');
            break;
        case StructuredValue::Kind::integer: {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.asInteger());
            out_.append(buffer, result.ptr);
            break;
        }
        case StructuredValue::Kind::number:
            appendNumber(out_, value.asNumber());
            break;
        case StructuredValue::Kind::boolean:
            out_.append(value.asBool() ? "true" : "false");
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

    void writeArray(const StructuredValue::Array& elements, std::size_t level, int nesting) {
        checkNesting(nesting);
        if (elements.empty()) {
            out_.append("[]");
            return;
        }
        out_.push_back('[');
        bool first = true;
        for (const StructuredValue& element : elements) {
            if (!first)
                out_.push_back(',');
            first = false;
            if (pretty_)
                newline(level + 1);
            write(element, level + 1, nesting);
        }
        if (pretty_)
            newline(level);
        out_.push_back(']');
    }

    void writeMember(const StructuredValue::Member& member, std::size_t level, int nesting, bool first) {
        if (!first)
            out_.push_back(',');
        if (pretty_)
            newline(level + 1);
        out_.push_back('"');
        appendEscaped(out_, member.first);
        out_.append(pretty_ ? "\": " : "\":");
        write(member.second, level + 1, nesting);
    }

    void writeObject(const StructuredValue::Object& members, std::size_t level, int nesting) {
        checkNesting(nesting);
        if (members.empty()) {
            out_.append("{}");
            return;
        }
        out_.push_back('{');
        if (sortKeys_ && members.size() > 1) {
            // One reusable order buffer per nesting level; deeper levels may grow the deque meanwhile.
            if (orders_.size() < static_cast<std::size_t>(nesting))
                orders_.resize(static_cast<std::size_t>(nesting));
            std::vector<SortEntry>& order = orders_[static_cast<std::size_t>(nesting) - 1];
            order.clear();
            // Each key is brought to NFC once, not at every comparison; NFC bytes compare in scalar order.
            // The sort ends before any member is written, so one store serves every level.
            normalizedKeys_.clear();
            for (const auto& member : members) {
                std::string_view key = member.first;
                if (!UnicodeText::isASCII(key) && !UnicodeText::isNFC(key))
                    key = normalizedKeys_.emplace_back(UnicodeText::toNFC(key));
                order.push_back({key, &member});
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
            bool first = true;
            for (const SortEntry& entry : order) {
                writeMember(*entry.member, level, nesting, first);
                first = false;
            }
        } else {
            bool first = true;
            for (const auto& member : members) {
                writeMember(member, level, nesting, first);
                first = false;
            }
        }
        if (pretty_)
            newline(level);
        out_.push_back('}');
    }

    std::string& out_;
    std::string lineStart_ = "\n";
    struct SortEntry {
        std::string_view key; // the key's NFC form
        const StructuredValue::Member* member;
    };
    std::deque<std::vector<SortEntry>> orders_; // a deque: growing keeps references
    std::deque<std::string> normalizedKeys_;    // a deque: views into it stay valid as it grows
    std::size_t indent_;
    bool sortKeys_;
    bool pretty_;
};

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

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[64];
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
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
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
    std::string out;
    Writer writer(out, indentSpaces, sortKeys, pretty);
    const auto level = static_cast<std::size_t>(std::clamp<std::int64_t>(depth, 0, 1 << 20));
    if (value.isObject() || value.isArray())
        out.reserve(writer.estimate(value, level, 0));
    writer.write(value, level, 0);
    return out;
}

ValidationResult validate(std::string_view text) {
    const std::string_view trimmedText = UnicodeText::trimmed(text);
    if (trimmedText.empty())
        return {false, "Input is empty."};
    try {
        const JSONParser::RootSummary summary = JSONParser(trimmedText).summarizeRoot();
        switch (summary.kind) {
        case StructuredValue::Kind::object:
            return {true, "Valid JSON object (" + std::to_string(summary.count) + " keys)"};
        case StructuredValue::Kind::array:
            return {true, "Valid JSON array (" + std::to_string(summary.count) + " items)"};
        default:
            return {true, "Valid JSON primitive"};
        }
    } catch (const VedeRirurError& error) {
        return {false, error.errorDescription()};
    }
}

} // namespace VedeRirurCore::JSONCodec
