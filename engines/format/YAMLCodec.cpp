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

// Other YAML readers resolve plain scalars by the YAML 1.1 and 1.2 core schemas' patterns: a text one of them
// would take for a timestamp, a number or a merge or value marker must be quoted to stay a string there.
class SchemaPattern {
public:
    explicit SchemaPattern(std::string_view text) : text_(text) {}

    bool done() const { return at_ == text_.size(); }
    char next() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    bool take(char c) { return takeRun(std::string_view(&c, 1), 1) == 1; }
    bool takeOneOf(std::string_view set) { return takeRun(set, 1) == 1; }

    bool takeWord(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Takes at most `most` characters of `set`; how many it took.
    std::size_t takeRun(std::string_view set, std::size_t most = std::string_view::npos) {
        std::size_t taken = 0;
        while (taken < most && at_ < text_.size() && set.find(text_[at_]) != std::string_view::npos) {
            ++at_;
            ++taken;
        }
        return taken;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

constexpr std::string_view digits = "0123456789";
constexpr std::string_view digitsOrUnderscore = "0123456789_";

// yyyy-mm-dd, or a date with one- or two-digit month and day, a time, a fraction and a zone.
bool readsAsTimestamp(std::string_view text) {
    SchemaPattern p(text);
    if (p.takeRun(digits, 4) != 4 || !p.take('-'))
        return false;
    SchemaPattern date = p;
    if (date.takeRun(digits, 2) == 2 && date.take('-') && date.takeRun(digits, 2) == 2 && date.done())
        return true;
    if (p.takeRun(digits, 2) == 0 || !p.take('-') || p.takeRun(digits, 2) == 0)
        return false;
    if (!p.takeOneOf("Tt") && p.takeRun(" \t") == 0)
        return false;
    if (p.takeRun(digits, 2) == 0 || !p.take(':') || p.takeRun(digits, 2) != 2 || !p.take(':') ||
        p.takeRun(digits, 2) != 2)
        return false;
    if (p.take('.'))
        p.takeRun(digits);
    p.takeRun(" \t");
    if (p.take('Z'))
        return p.done();
    if (p.takeOneOf("+-") && (p.takeRun(digits, 2) == 0 || (p.take(':') && p.takeRun(digits, 2) != 2)))
        return false;
    return p.done();
}

// The rest of a float after its mantissa: an optional exponent, then the end.
bool endsAsFloat(SchemaPattern p, bool exponentSigned = false) {
    if (p.takeOneOf("eE") && ((!p.takeOneOf("+-") && exponentSigned) || p.takeRun(digits) == 0))
        return false;
    return p.done();
}

// Sexagesimal (base 60) places after the first: ":5", ":59", each below 60; then the end of an integer (one
// not starting with 0) or a fraction.
bool endsAsSexagesimal(SchemaPattern p, bool leadingZero) {
    while (p.take(':')) {
        SchemaPattern place = p;
        const std::size_t count = place.takeRun(digits, 2);
        if (count == 0 || (count == 2 && p.next() > '5'))
            return false;
        p = place;
    }
    if (p.done())
        return !leadingZero;
    if (!p.take('.'))
        return false;
    p.takeRun(digitsOrUnderscore);
    return p.done();
}

// The integer and float forms of both schemas, with underscores, radix prefixes and sexagesimal places.
bool readsAsNumber(std::string_view text) {
    SchemaPattern p(text);
    const bool sign = p.takeOneOf("+-");
    if (p.take('.')) {
        SchemaPattern special = p;
        for (std::string_view word : {"inf", "Inf", "INF", "nan", "NaN", "NAN"})
            if (special.takeWord(word))
                return special.done();
        return p.takeRun(digitsOrUnderscore) > 0 && endsAsFloat(p, true);
    }
    const char first = p.next();
    if (first == '0') {
        SchemaPattern radix = p;
        radix.take('0');
        const std::size_t count = radix.take('b')   ? radix.takeRun("01_")
                                  : radix.take('o') ? radix.takeRun("01234567_")
                                  : radix.take('x') ? radix.takeRun("0123456789abcdefABCDEF_")
                                                    : 0;
        if (count > 0 && radix.done())
            return true;
    }
    // An integer of digits and underscores; a sign lets it start with an underscore.
    if (!(first >= '0' && first <= '9') && !(sign && first == '_'))
        return false;
    p.takeRun(digitsOrUnderscore);
    if (p.done())
        return true;
    if (first == '_')
        return false;
    if (p.next() == ':')
        return endsAsSexagesimal(p, first == '0');
    if (p.take('.')) {
        p.takeRun(digitsOrUnderscore);
        return endsAsFloat(p);
    }
    return (p.next() == 'e' || p.next() == 'E') && endsAsFloat(p);
}

bool readsAsAnotherTypeElsewhere(std::string_view text) {
    return text == "=" || text == "<<" || readsAsNumber(text) || readsAsTimestamp(text);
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
           YAMLParser::parseCLocaleNumber(text) || readsAsAnotherTypeElsewhere(text);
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
    // Other readers take a bare "<<" for a merge and a bare "=" for the value marker, even as keys.
    if (key == "<<" || key == "=")
        return true;
    // A bare "- a" key would read back as a sequence item.
    return key.size() >= 2 && key[0] == '-' && key[1] == ' ';
}

} // namespace VedeRirurCore::YAMLCodec
