#include "format/YAMLCodec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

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

// Other YAML readers resolve plain scalars by patterns of their own: the YAML 1.1 and 1.2 schemas' (python's
// and npm's readers), Ruby's Psych's and Go's yaml.v3's. A text one of them would take for a timestamp, a
// number, a symbol or a merge or value marker must be quoted to stay a string there.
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

    // Takes `word` in any letter case.
    bool takeWordFolded(std::string_view word) {
        if (text_.size() - at_ < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((text_[at_ + i] | 0x20) != word[i])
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
constexpr std::string_view hexDigits = "0123456789abcdefABCDEF";

// A date with one- or two-digit month and day, alone or with a time of one- or two-digit places, a
// fraction (Go's also after a comma) and a zone (Ruby's also without a colon: +0530).
bool readsAsTimestamp(std::string_view text) {
    SchemaPattern p(text);
    if (p.takeRun(digits, 4) != 4 || !p.take('-') || p.takeRun(digits, 2) == 0 || !p.take('-') ||
        p.takeRun(digits, 2) == 0)
        return false;
    if (p.done())
        return true;
    if (!p.takeOneOf("Tt") && p.takeRun(" \t") == 0)
        return false;
    for (int place = 0; place < 3; ++place)
        if ((place > 0 && !p.take(':')) || p.takeRun(digits, 2) == 0)
            return false;
    if (p.takeOneOf(".,"))
        p.takeRun(digits);
    p.takeRun(" \t");
    if (p.take('Z'))
        return p.done();
    if (p.takeOneOf("+-")) {
        const std::size_t hours = p.takeRun(digits, 4);
        if (hours == 0 || (hours <= 2 && p.take(':') && p.takeRun(digits, 2) != 2))
            return false;
    }
    return p.done();
}

// The rest of a float after its mantissa: an optional exponent, then the end.
bool endsAsFloat(SchemaPattern p, bool exponentSigned = false) {
    if (p.takeOneOf("eE") && ((!p.takeOneOf("+-") && exponentSigned) || p.takeRun(digits) == 0))
        return false;
    return p.done();
}

// Sexagesimal (base 60) places after the first: ":5", ":59", each below 60; then the end of an integer or
// a fraction.
bool endsAsSexagesimal(SchemaPattern p) {
    while (p.take(':')) {
        SchemaPattern place = p;
        const std::size_t count = place.takeRun(digits, 2);
        if (count == 0 || (count == 2 && p.next() > '5'))
            return false;
        p = place;
    }
    if (p.done())
        return true;
    if (!p.take('.'))
        return false;
    p.takeRun(digitsOrUnderscore);
    return p.done();
}

// The integer and float forms of the YAML 1.1 and 1.2 schemas, with underscores, radix prefixes and
// sexagesimal places; npm's 1.1 floats may also lack digits ("." and "e3" are NaN there).
bool readsAsNumber(std::string_view text) {
    SchemaPattern p(text);
    const bool sign = p.takeOneOf("+-");
    if (p.take('.')) {
        SchemaPattern special = p;
        if ((special.takeWordFolded("inf") || special.takeWordFolded("nan")) && special.done())
            return true;
        p.takeRun(digitsOrUnderscore);
        return endsAsFloat(p);
    }
    const char first = p.next();
    if (first == 'e' || first == 'E')
        return endsAsFloat(p);
    if (first == '0') {
        // Ruby's binary and hexadecimal numbers may also hold commas.
        SchemaPattern radix = p;
        radix.take('0');
        const std::size_t count = radix.take('b')   ? radix.takeRun("01_,")
                                  : radix.take('o') ? radix.takeRun("01234567_")
                                  : radix.take('x') ? radix.takeRun("0123456789abcdefABCDEF_,")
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
        return endsAsSexagesimal(p);
    if (p.take('.')) {
        p.takeRun(digitsOrUnderscore);
        return endsAsFloat(p);
    }
    return (p.next() == 'e' || p.next() == 'E') && endsAsFloat(p);
}

// Ruby's Psych also takes commas in a number for digit group separators (1,000, 07,7 and 0x1,F, the
// radix prefixes' above), and refuses the whole file over one it cannot convert (0x,).
bool readsAsNumberInRuby(std::string_view text) {
    SchemaPattern p(text);
    p.takeOneOf("+-");
    SchemaPattern octal = p;
    if (octal.take('0') && octal.takeRun("01234567_,") > 0 && octal.done())
        return true;
    // A decimal integer: 0, or digits each alone or after one comma or underscore, the first not 0.
    SchemaPattern decimal = p;
    if (decimal.take('0') ? decimal.done() : decimal.takeOneOf("123456789")) {
        for (;;) {
            SchemaPattern group = decimal;
            group.takeOneOf(",_");
            if (!group.takeOneOf(digits))
                break;
            decimal = group;
        }
        if (decimal.done())
            return true;
    }
    // A float: digits, commas and underscores, then a full stop, digits and a signed exponent.
    if (p.takeOneOf(digits))
        p.takeRun("0123456789_,");
    if (!p.take('.'))
        return false;
    p.takeRun(digits);
    return endsAsFloat(p, true);
}

// Go's yaml.v3 drops every underscore of a text starting with a digit or a sign before reading it as a
// number, and reads radix prefixes in either case, a leading zero that is not octal as a decimal float, and
// "0b" or "0o" followed by a signed number.
bool readsAsNumberInGo(std::string_view text) {
    if (text.find_first_of("+-0123456789") != 0)
        return false;
    std::string plain(text);
    std::erase(plain, '_');
    SchemaPattern p(plain);
    const bool sign = p.takeOneOf("+-");
    SchemaPattern radix = p;
    if (radix.take('0')) {
        const char letter = radix.next();
        const std::string_view radixDigits = (letter | 0x20) == 'x'   ? hexDigits
                                             : (letter | 0x20) == 'b' ? "01"
                                             : (letter | 0x20) == 'o' ? "01234567"
                                                                      : "";
        if (!radixDigits.empty()) {
            radix.take(letter);
            if (!sign && (letter == 'b' || letter == 'o'))
                radix.takeOneOf("+-");
            if (radix.takeRun(radixDigits) > 0 && radix.done())
                return true;
        }
    }
    // Decimal: digits with an optional fraction, or a fraction alone; then an optional exponent.
    const bool fractionAlone = p.take('.');
    if (p.takeRun(digits) == 0)
        return false;
    if (!fractionAlone && p.take('.'))
        p.takeRun(digits);
    return endsAsFloat(p);
}

bool readsAsAnotherTypeElsewhere(std::string_view text) {
    // A leading colon makes a symbol to Ruby.
    return text == "=" || text == "<<" || text.front() == ':' || readsAsNumber(text) ||
           readsAsNumberInRuby(text) || readsAsNumberInGo(text) || readsAsTimestamp(text);
}

// Characters that YAML readers refuse raw or take for a line break, beyond the C0 controls the JSON escaper
// handles: DEL, the C1 controls (NEL among them), the line and paragraph separators, the byte-order mark and
// U+FFFE and U+FFFF. Written as \u escapes, which YAML's double-quoted style shares with JSON.
bool isEscapedInYAMLOnly(char32_t c) {
    return c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF ||
           c == 0xFFFE || c == 0xFFFF;
}

// The first byte of such a character from `from` on, or text.size(); `next` is set past it. Only DEL and
// the lead bytes C2, E2 and EF can start one.
std::size_t nextEscapedInYAMLOnly(std::string_view text, std::size_t from, std::size_t& next) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b != 0x7F && b != 0xC2 && b != 0xE2 && b != 0xEF)
            continue;
        next = i;
        if (isEscapedInYAMLOnly(UnicodeText::decodeScalar(text, next)))
            return i;
    }
    next = text.size();
    return text.size();
}

// "---" or "..." followed by a blank or the end: a document marker to a reader that meets it at a line's
// start.
bool startsWithDocumentMarker(std::string_view text) {
    return (text.starts_with("---") || text.starts_with("...")) &&
           (text.size() == 3 || text[3] == ' ' || text[3] == '\t');
}

bool needsScalarQuoting(std::string_view text) {
    if (text.front() == '#' || text.back() == ':')
        return true;
    if (yamlLeadingQuoteChars.find(text.front()) != std::string_view::npos)
        return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Control characters are escaped; a tab may start a comment (" \t#") or end a key (":\t") when read
        // back, and a carriage return is a line break to other readers.
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\'')
            return true;
        if ((c == ':' && i + 1 < text.size() && text[i + 1] == ' ') ||
            (c == ' ' && i + 1 < text.size() && text[i + 1] == '#'))
            return true;
    }
    std::size_t next = 0;
    return nextEscapedInYAMLOnly(text, 0, next) != text.size() || startsWithDocumentMarker(text) ||
           startsOrEndsWithWhitespace(text) || isScalarKeyword(text) || YAMLParser::parseInteger(text) ||
           YAMLParser::parseCLocaleNumber(text) || readsAsAnotherTypeElsewhere(text);
}

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t done = 0;
    std::size_t next = 0;
    for (std::size_t at; (at = nextEscapedInYAMLOnly(text, done, next)) < text.size(); done = next) {
        JSONCodec::appendEscaped(out, text.substr(done, at - done));
        std::size_t pos = at;
        const char32_t c = UnicodeText::decodeScalar(text, pos);
        static constexpr char hex[] = "0123456789abcdef";
        out.append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(hex[(c >> shift) & 0xF]);
    }
    JSONCodec::appendEscaped(out, text.substr(done));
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
    else {
        // A YAML 1.1 float needs a full stop in its mantissa: 1e-05 is written 1.0e-05.
        const std::size_t start = out.size();
        JSONCodec::appendNumber(out, value);
        const std::size_t exponent = out.find('e', start);
        if (exponent != std::string::npos && out.find('.', start) == std::string::npos)
            out.insert(exponent, ".0");
    }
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
            this->key(key, indent);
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

    // Other readers take an implicit key of at most 1024 characters, quotes included, npm's counting UTF-16
    // units (never fewer than code points, which the others count): a longer one is written as an explicit
    // key, "? " and the quoted key on its line, the ": " of its value starting the next.
    void key(std::string_view text, std::size_t indent) {
        const std::size_t start = out_.size();
        if (needsYAMLKeyQuoting(text))
            appendQuoted(out_, text);
        else
            out_.append(text);
        constexpr std::size_t longestImplicitKey = 1024;
        // Bytes are never fewer than UTF-16 units.
        if (out_.size() - start <= longestImplicitKey ||
            UnicodeText::utf16Length(std::string_view(out_).substr(start)) <= longestImplicitKey)
            return;
        out_.resize(start);
        out_.append("? ");
        appendQuoted(out_, text);
        out_.push_back('\n');
        out_.append(indent, ' ');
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
    // Whatever a value of the same text needs, so other readers take the key for the same string.
    if (key.empty() || needsScalarQuoting(key))
        return true;
    return key.find_first_of(yamlForbiddenKeyChars) != std::string_view::npos;
}

} // namespace VedeRirurCore::YAMLCodec
