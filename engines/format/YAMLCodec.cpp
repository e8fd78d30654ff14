#include "format/YAMLCodec.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/UnicodeText.h"
#include "format/YAMLParser.h"
#include "json/JSONCodec.h"

namespace VedeRirurCore::YAMLCodec {
namespace {

constexpr std::string_view yamlForbiddenKeyChars = ":#{}[],&*?|>'\"%@`\n\t";
constexpr std::string_view yamlLeadingQuoteChars = "-?[]{},&*!|>%@`";
constexpr std::array<std::string_view, 10> yamlScalarKeywords{"true", "false", "null", "~", "yes",
                                                              "no",   "on",    "off",  "y", "n"};

bool isScalarKeyword(std::string_view text) {
    if (text.size() > 5)
        return false;
    char lower[5];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view folded(lower, text.size());
    for (std::string_view keyword : yamlScalarKeywords)
        if (folded == keyword)
            return true;
    return false;
}

bool startsOrEndsWithWhitespace(std::string_view text) {
    std::size_t pos = 0;
    if (UnicodeText::isWhitespaceOrNewline(UnicodeText::decodeScalar(text, pos)))
        return true;
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return UnicodeText::isWhitespaceOrNewline(UnicodeText::decodeScalar(text, start));
}

bool needsScalarQuoting(std::string_view text) {
    if (text.front() == '#' || text.back() == ':')
        return true;
    if (yamlLeadingQuoteChars.find(text.front()) != std::string_view::npos)
        return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '\n':
        case '"':
        case '\'':
        // A tab may start a comment (" \t#") or end a key (":\t") when read back.
        case '\t':
            return true;
        case ':':
            if (i + 1 < text.size() && text[i + 1] == ' ')
                return true;
            break;
        case ' ':
            if (i + 1 < text.size() && text[i + 1] == '#')
                return true;
            break;
        default:
            break;
        }
    }
    // A line holding only "..." is a document marker and would be skipped.
    if (text == "...")
        return true;
    return startsOrEndsWithWhitespace(text) || isScalarKeyword(text) || YAMLParser::parseInteger(text) ||
           YAMLParser::parseCLocaleNumber(text);
}

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    JSONCodec::appendEscaped(out, text);
    out.push_back('"');
}

void appendScalarString(std::string& out, std::string_view text) {
    if (text.empty() || needsScalarQuoting(text))
        appendQuoted(out, text);
    else
        out.append(text);
}

void appendNumber(std::string& out, double value) {
    if (std::isnan(value))
        out.append("nan");
    else if (std::isinf(value))
        out.append(value < 0 ? "-inf" : "inf");
    else
        JSONCodec::appendNumber(out, value);
}

inline bool isNonEmptyContainer(const StructuredValue& value) {
    if (const auto* object = value.ifObject())
        return !object->empty();
    if (const auto* array = value.ifArray())
        return !array->empty();
    return false;
}

// Appends straight into one buffer. A sequence item holding an object puts the object's first key after
// "- " and lines its other keys up under it.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void value(const StructuredValue& v, std::size_t indent) {
        switch (v.kind()) {
        case StructuredValue::Kind::object:
            if (v.asObject().empty())
                out_.append("{}");
            else
                object(v.asObject(), indent, false);
            break;
        case StructuredValue::Kind::array:
            if (v.asArray().empty())
                out_.append("[]");
            else
                array(v.asArray(), indent);
            break;
        case StructuredValue::Kind::string:
            appendScalarString(out_, v.asString());
            break;
        case StructuredValue::Kind::integer: {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v.asInteger());
            out_.append(buffer, result.ptr);
            break;
        }
        case StructuredValue::Kind::number:
            appendNumber(out_, v.asNumber());
            break;
        case StructuredValue::Kind::boolean:
            out_.append(v.asBool() ? "true" : "false");
            break;
        case StructuredValue::Kind::null:
            out_.append("null");
            break;
        }
    }

private:
    void array(const StructuredValue::Array& elements, std::size_t indent) {
        bool first = true;
        for (const StructuredValue& element : elements) {
            if (!first)
                out_.push_back('\n');
            first = false;
            out_.append(indent, ' ');
            if (element.isArray() && !element.asArray().empty()) {
                out_.append("-\n");
                array(element.asArray(), indent + 2);
            } else if (element.isObject() && !element.asObject().empty()) {
                out_.append("- ");
                object(element.asObject(), indent + 2, true);
            } else {
                out_.append("- ");
                value(element, indent + 2);
            }
        }
    }

    void object(const StructuredValue::Object& members, std::size_t indent, bool firstKeyPlaced) {
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first)
                out_.push_back('\n');
            if (!(first && firstKeyPlaced))
                out_.append(indent, ' ');
            first = false;
            if (needsYAMLKeyQuoting(key))
                appendQuoted(out_, key);
            else
                out_.append(key);
            if (isNonEmptyContainer(member)) {
                out_.append(":\n");
                if (member.isArray())
                    array(member.asArray(), indent + 2);
                else
                    object(member.asObject(), indent + 2, false);
            } else {
                out_.append(": ");
                value(member, indent + 2);
            }
        }
    }

    std::string& out_;
};

} // namespace

std::string serializeYAML(const StructuredValue& value, int indent) {
    std::string out;
    Writer(out).value(value, indent > 0 ? static_cast<std::size_t>(indent) : 0);
    return out;
}

std::string formatYAMLScalarString(std::string_view text) {
    std::string out;
    appendScalarString(out, text);
    return out;
}

bool needsYAMLKeyQuoting(std::string_view key) {
    if (key.empty() || startsOrEndsWithWhitespace(key))
        return true;
    if (key.find_first_of(yamlForbiddenKeyChars) != std::string_view::npos)
        return true;
    // A bare "- a" key would read back as a sequence item.
    return key.size() >= 2 && key[0] == '-' && key[1] == ' ';
}

} // namespace VedeRirurCore::YAMLCodec
