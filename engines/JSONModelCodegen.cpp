/*
 * Turns a JSON sample into Swift Codable structs or TypeScript interfaces. The text is parsed with
 * JSONParser, then a Generator walks the value. Each object, or each set of objects met in one
 * place, becomes one block, and several samples are merged key by key to decide optionality and
 * types. A nested type's block is appended before its parent's, and result prints the blocks in
 * reverse, so the root type comes first. Type names stay unique through UsedTypeNames, compared by
 * canonical form. Names are built by a small word splitter that uses ICU character properties per
 * user-perceived character.
 */
#include "JSONModelCodegen.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "JSONCodec.h"
#include "JSONParser.h"
#include "StructuredValue.h"
#include "UnicodeText.h"

namespace VedeRirurCore::JSONModelCodegen {
namespace {

using Kind = StructuredValue::Kind;
using Samples = std::vector<const StructuredValue*>;

// Character classes as a user-perceived character has them: decided by its first scalar, with combining
// marks and joiners belonging to the character before them.
bool isLetter(char32_t c) {
    // ASCII letters are tested by folding to lower case with 0x20. Other scalars pass when their
    // ICU general category is one of the five letter categories, which are contiguous in ICU's
    // enumeration.
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    const int8_t category = u_charType(static_cast<UChar32>(c));
    return category >= U_UPPERCASE_LETTER && category <= U_OTHER_LETTER;
}

bool isNumber(char32_t c) {
    if (c < 0x80)
        return c >= '0' && c <= '9';
    // Any numeric type counts, so fractions and other non-decimal numerals count as numbers as
    // well as digits.
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool extendsCharacter(char32_t c) {
    if (c < 0x300)
        return false;
    // Zero width joiner, grapheme extenders and spacing combining marks attach to the preceding
    // character.
    return c == 0x200D || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND) ||
           u_charType(static_cast<UChar32>(c)) == U_COMBINING_SPACING_MARK;
}

// Walks the characters of a text: visit(first scalar, the character's bytes).
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit) {
    // decodeScalar advances pos. The inner loop decodes into a copy, next, so a scalar that does
    // not extend the character is left for the next round. Example: "e" + U+0301 + "x" yields two
    // characters, the three-byte "é" and "x".
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t first = UnicodeText::decodeScalar(text, pos);
        while (pos < text.size()) {
            std::size_t next = pos;
            if (!extendsCharacter(UnicodeText::decodeScalar(text, next)))
                break;
            pos = next;
        }
        visit(first, text.substr(start, pos - start));
    }
}

bool isUppercase(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

bool isLowercase(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}

// The text tool's word splitter, kept minimal here until that engine is shared: runs of letters and
// numbers, broken between a letter and a number, at a lower-to-upper change, and before the last capital
// of an acronym followed by a lower-case letter.
std::vector<std::string> splitIntoWords(std::string_view text) {
    struct Character {
        char32_t first;
        std::string_view bytes;
    };
    std::vector<Character> characters;
    forEachCharacter(text, [&](char32_t first, std::string_view bytes) {
        characters.push_back({first, bytes});
    });
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i].first;
        // Spaces, underscores, hyphens and other non-alphanumerics end the current word and are
        // dropped.
        if (!isLetter(c) && !isNumber(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            continue;
        }
        if (!word.empty()) {
            const char32_t previous = characters[i - 1].first;
            // Examples: "userID2Name" splits into user, ID, 2, Name. "HTTPServer" splits into
            // HTTP, Server, because S is upper case with a lower-case letter after it.
            const bool boundary = (isLetter(previous) && isNumber(c)) ||
                                  (isNumber(previous) && isLetter(c)) ||
                                  (isLowercase(previous) && isUppercase(c)) ||
                                  (isUppercase(previous) && isUppercase(c) && i + 1 < characters.size() &&
                                   isLowercase(characters[i + 1].first));
            if (boundary) {
                words.push_back(std::move(word));
                word.clear();
            }
        }
        // The whole character is appended, so combining marks stay with their base letter.
        word += characters[i].bytes;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

char32_t firstScalar(std::string_view text) {
    std::size_t pos = 0;
    // Returns 0 for empty text, which counts as neither letter nor number.
    return text.empty() ? 0 : UnicodeText::decodeScalar(text, pos);
}

// Unicode's full case mapping, scalar by scalar and locale-independent (no Turkish dotted I).
void appendCaseMapped(std::string& out, std::string_view text, bool upper) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // ASCII bytes are mapped without ICU by adding or subtracting 32.
        if (byte < 0x80) {
            const bool isLower = byte >= 'a' && byte <= 'z';
            const bool isUpper = byte >= 'A' && byte <= 'Z';
            out.push_back(
                static_cast<char>(upper && isLower ? byte - 32 : (!upper && isUpper ? byte + 32 : byte)));
            ++pos;
            continue;
        }
        const char32_t c = UnicodeText::decodeScalar(text, pos);
        UChar source[2];
        int32_t length = 0;
        // Writes the scalar as one or two UTF-16 units. The empty locale string selects ICU's root
        // rules.
        U16_APPEND_UNSAFE(source, length, c);
        UChar mapped[16];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = upper ? u_strToUpper(mapped, 16, source, length, "", &status)
                                : u_strToLower(mapped, 16, source, length, "", &status);
        // If ICU fails, the scalar is copied unchanged.
        if (U_FAILURE(status)) {
            UnicodeText::appendUTF8(out, c);
            continue;
        }
        // Full mapping can change length: upper-casing "ß" gives "SS".
        out += UnicodeText::fromUTF16(std::u16string_view(reinterpret_cast<const char16_t*>(mapped), n));
    }
}

// First character upper-cased, the rest lower-cased.
void appendCapitalized(std::string& out, std::string_view word) {
    // Precondition: word is non-empty. When its first two bytes are ASCII the first character is
    // one byte. Otherwise the first grapheme is taken, so a combining mark after the first letter
    // is upper-cased with it.
    const std::size_t firstLength = static_cast<unsigned char>(word[0]) < 0x80 &&
                                            (word.size() == 1 || static_cast<unsigned char>(word[1]) < 0x80)
                                        ? 1
                                        : UnicodeText::graphemePrefix(word, 1).size();
    appendCaseMapped(out, word.substr(0, firstLength), true);
    appendCaseMapped(out, word.substr(firstLength), false);
}

// Concatenation without temporaries (and without a false -Wrestrict alarm of g++ 12 on literal + string).
std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts)
        out += part;
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Counts bytes for pure ASCII text and graphemes otherwise, so non-ASCII names are measured in
// characters.
std::size_t characterCount(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return UnicodeText::graphemeCount(text);
    return text.size();
}

const std::unordered_set<std::string_view>& swiftReservedIdentifiers() {
    // Identifiers equal to one of these words are wrapped in backticks by makeSwiftIdentifier.
    static const std::unordered_set<std::string_view> words{
        "associatedtype",
        "class",
        "deinit",
        "enum",
        "extension",
        "fileprivate",
        "func",
        "import",
        "init",
        "inout",
        "internal",
        "let",
        "open",
        "operator",
        "private",
        "precedencegroup",
        "protocol",
        "public",
        "rethrows",
        "static",
        "struct",
        "subscript",
        "typealias",
        "var",
        "break",
        "case",
        "catch",
        "continue",
        "default",
        "defer",
        "do",
        "else",
        "fallthrough",
        "for",
        "guard",
        "if",
        "in",
        "repeat",
        "return",
        "throw",
        "switch",
        "where",
        "while",
        "as",
        "false",
        "is",
        "nil",
        "self",
        "Self",
        "super",
        "throws",
        "true",
        "try",
        "description",
    };
    return words;
}

std::string withoutBackticks(const std::string& identifier) {
    // Strips a backtick pair only when both ends carry one.
    if (identifier.size() >= 2 && identifier.front() == '`' && identifier.back() == '`')
        return identifier.substr(1, identifier.size() - 2);
    return identifier;
}

// One bit per Kind enumerator, so a mask records which kinds a set of values holds.
unsigned kindBit(Kind kind) {
    return 1u << static_cast<unsigned>(kind);
}

// The mask of a set that mixes integers and numbers and nothing else; such fields become Double.
constexpr unsigned intAndDouble =
    (1u << static_cast<unsigned>(Kind::integer)) | (1u << static_cast<unsigned>(Kind::number));

// The keys of several object samples: each distinct key (canonically equal keys are one) in order of
// first appearance, every value seen for it in scan order, and how many samples hold it.
struct MergedKey {
    // Points at the key text in the first sample that has it; it lives as long as the parsed tree.
    const std::string* key;
    Samples values;
    std::size_t presence = 0;
    // The last sample counted in presence, so a sample holding the key twice counts once.
    std::size_t lastSample = static_cast<std::size_t>(-1);
};

// Keys are matched by canonicalForm. Example: with samples {"a":1,"b":2} and {"a":null}, a gets
// values 1 and null with presence 2, and b gets value 2 with presence 1.
std::vector<MergedKey> mergeKeys(const Samples& samples) {
    std::vector<MergedKey> keys;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        for (const auto& member : samples[s]->asObject()) {
            const auto [it, inserted] = index.try_emplace(canonicalForm(member.first), keys.size());
            if (inserted)
                keys.push_back(MergedKey{&member.first, {}, 0, static_cast<std::size_t>(-1)});
            MergedKey& merged = keys[it->second];
            merged.values.push_back(&member.second);
            if (merged.lastSample != s) {
                merged.lastSample = s;
                ++merged.presence;
            }
        }
    }
    return keys;
}

Samples nonNull(const Samples& values) {
    Samples kept;
    kept.reserve(values.size());
    for (const StructuredValue* value : values)
        if (!value->isNull())
            kept.push_back(value);
    return kept;
}

unsigned kindsOf(const Samples& values) {
    unsigned mask = 0;
    for (const StructuredValue* value : values)
        mask |= kindBit(value->kind());
    return mask;
}

bool allObjects(const Samples& values) {
    // False for an empty set, so callers handle empty and all-null sets apart.
    return !values.empty() && kindsOf(values) == kindBit(Kind::object);
}

Samples pointersTo(const StructuredValue::Array& elements) {
    Samples pointers;
    pointers.reserve(elements.size());
    for (const StructuredValue& element : elements)
        pointers.push_back(&element);
    return pointers;
}

// Distinct texts in order of first appearance.
class OrderedSet {
public:
    // The text is copied into the set and then moved into the list, so a duplicate is dropped
    // without changing the order.
    void insert(std::string text) {
        if (seen_.insert(text).second)
            items_.push_back(std::move(text));
    }
    const std::vector<std::string>& items() const { return items_; }

    std::string joined(std::string_view separator) const {
        std::string out;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i)
                out += separator;
            out += items_[i];
        }
        return out;
    }

private:
    std::unordered_set<std::string> seen_;
    std::vector<std::string> items_;
};

// The state of one generator call: the used names and the finished blocks, in the order appended.
class Generator {
public:
    // Scalars map directly, and a lone null becomes "String?". An object gets its own struct named
    // from suggested. Arrays: empty gives [String]. All objects are merged into one struct with a
    // singular name. All nulls give [String?]. A single kind recurses on the first non-null
    // element only. Integer and number mixed give Double, and any other mix gives String. Nulls
    // among the elements make the element optional, so [1,null,2] gives [Int?].
    std::string swiftType(const StructuredValue& value, std::string_view suggested) {
        switch (value.kind()) {
        case Kind::integer:
            return "Int";
        case Kind::number:
            return "Double";
        case Kind::boolean:
            return "Bool";
        case Kind::string:
            return "String";
        case Kind::null:
            return "String?";
        case Kind::object: {
            const std::string name = used_.unique(sanitizeTypeName(suggested));
            emitStruct(name, {&value});
            return name;
        }
        case Kind::array:
            break;
        }
        const StructuredValue::Array& elements = value.asArray();
        if (elements.empty())
            return "[String]";
        const Samples all = pointersTo(elements);
        if (allObjects(all)) {
            const std::string name = used_.unique(singularize(suggested));
            emitStruct(name, all);
            return concat({"[", name, "]"});
        }
        const Samples present = nonNull(all);
        if (present.empty())
            return "[String?]";
        const unsigned kinds = kindsOf(present);
        std::string element;
        // True when exactly one bit is set, that is one kind.
        if ((kinds & (kinds - 1)) == 0)
            element = swiftType(*present.front(), singularize(suggested));
        else if (kinds == intAndDouble)
            element = "Double";
        else
            element = "String";
        return concat({"[", element, present.size() < all.size() ? "?]" : "]"});
    }

    // A field is optional when some sample lacks it or some value of it is null. Example: samples
    // {"id":1} and {"id":2.5,"tag":null} give "id: Double" and "tag: String?". Nested structs are
    // appended before this block.
    void emitStruct(const std::string& name, const Samples& samples) {
        struct Property {
            std::string identifier;
            std::string type;
            const std::string* key;
        };
        std::vector<Property> properties;
        bool needsCodingKeys = false;
        for (const MergedKey& merged : mergeKeys(samples)) {
            const Samples present = nonNull(merged.values);
            const bool optional = merged.presence < samples.size() || present.size() < merged.values.size();
            std::string type;
            if (present.empty()) {
                type = "String";
            } else if (allObjects(present)) {
                type = used_.unique(sanitizeTypeName(*merged.key));
                emitStruct(type, present);
            } else if (kindsOf(present) == intAndDouble) {
                type = "Double";
            } else {
                type = swiftType(*present.front(), *merged.key);
            }
            if (optional && type.back() != '?')
                type += '?';
            std::string identifier = makeSwiftIdentifier(*merged.key);
            // A CodingKeys enum is needed as soon as one identifier, without backticks, differs
            // canonically from its key: "user_id" becomes userId.
            needsCodingKeys = needsCodingKeys || !canonicallyEqual(withoutBackticks(identifier), *merged.key);
            properties.push_back({std::move(identifier), std::move(type), merged.key});
        }
        std::string block = concat({"struct ", name, ": Codable, Sendable {"});
        for (const Property& property : properties)
            block += concat({"\n    let ", property.identifier, ": ", property.type});
        if (needsCodingKeys) {
            block += "\n\n    enum CodingKeys: String, CodingKey {";
            // Once the enum exists it lists every property, because it replaces the synthesized
            // keys for all of them. Only differing names get a raw value.
            for (const Property& property : properties) {
                block += concat({"\n        case ", property.identifier});
                if (!canonicallyEqual(withoutBackticks(property.identifier), *property.key)) {
                    block += " = \"";
                    JSONCodec::appendEscaped(block, *property.key);
                    block += '"';
                }
            }
            block += "\n    }";
        }
        block += "\n}";
        blocks_.push_back(std::move(block));
    }

    // A null value maps to "null". Array elements are typed one by one and their distinct types
    // joined in order of first appearance, so [1,"a",null] gives (number | string | null)[]. Each
    // object in a mixed array gets an interface of its own.
    std::string typeScriptType(const StructuredValue& value, std::string_view suggested) {
        switch (value.kind()) {
        case Kind::integer:
        case Kind::number:
            return "number";
        case Kind::boolean:
            return "boolean";
        case Kind::string:
            return "string";
        case Kind::null:
            return "null";
        case Kind::object: {
            const std::string name = used_.unique(sanitizeTypeName(suggested));
            emitInterface(name, {&value});
            return name;
        }
        case Kind::array:
            break;
        }
        const StructuredValue::Array& elements = value.asArray();
        if (elements.empty())
            return "unknown[]";
        const Samples all = pointersTo(elements);
        const std::string singular = singularize(suggested);
        if (allObjects(all)) {
            const std::string name = used_.unique(singular);
            emitInterface(name, all);
            return concat({name, "[]"});
        }
        OrderedSet types;
        for (const StructuredValue* element : all)
            types.insert(typeScriptType(*element, singular));
        if (types.items().size() == 1)
            return types.items().front() + "[]";
        return concat({"(", types.joined(" | "), ")[]"});
    }

    // A key missing from some samples is marked with '?', and null values add "null" to the union.
    // Example: {"a":1} and {"a":null,"b":"x"} give "a: number | null;" and "b?: string;".
    void emitInterface(const std::string& name, const Samples& samples) {
        std::string block = concat({"export interface ", name, " {"});
        for (const MergedKey& merged : mergeKeys(samples)) {
            const Samples present = nonNull(merged.values);
            const bool someNull = present.size() < merged.values.size();
            std::string type;
            if (present.empty()) {
                type = "null";
            } else if (allObjects(present)) {
                type = used_.unique(sanitizeTypeName(*merged.key));
                emitInterface(type, present);
                if (someNull)
                    type += " | null";
            } else {
                OrderedSet types;
                for (const StructuredValue* value : present)
                    types.insert(typeScriptType(*value, *merged.key));
                if (someNull)
                    types.insert("null");
                type = types.joined(" | ");
            }
            block += "\n  ";
            // Keys that are not valid identifiers are written as quoted strings with JSON escapes.
            if (isValidJSIdentifier(*merged.key)) {
                block += *merged.key;
            } else {
                block += '"';
                JSONCodec::appendEscaped(block, *merged.key);
                block += '"';
            }
            if (merged.presence < samples.size())
                block += '?';
            block += concat({": ", type, ";"});
        }
        block += "\n}";
        blocks_.push_back(std::move(block));
    }

    // Lets the entry points reserve the root name before any nested type claims it.
    UsedTypeNames& used() { return used_; }
    void append(std::string block) { blocks_.push_back(std::move(block)); }

    // The blocks, last appended first, separated by empty lines.
    std::string result(std::string_view header) const {
        std::size_t size = header.size();
        for (const std::string& block : blocks_)
            size += block.size() + 2;
        std::string out;
        out.reserve(size);
        out += header;
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
            if (it != blocks_.rbegin())
                out += "\n\n";
            out += *it;
        }
        return out;
    }

private:
    UsedTypeNames used_;
    std::vector<std::string> blocks_;
};

std::string rootTypeName(std::string_view rootName) {
    // An empty root name falls back to "RootModel", which is then sanitized like any name.
    return sanitizeTypeName(rootName.empty() ? std::string_view("RootModel") : rootName);
}

// The object elements of a root array, when it has any.
Samples rootObjects(const StructuredValue& root) {
    // Non-object elements are skipped; an empty result means the root is neither an object nor
    // holds objects.
    Samples objects;
    if (const StructuredValue::Array* elements = root.ifArray())
        for (const StructuredValue& element : *elements)
            if (element.isObject())
                objects.push_back(&element);
    return objects;
}

} // namespace

// Words are capitalized and joined, then only characters whose first scalar is a letter, number or
// underscore are kept. "user profile" gives UserProfile. "2fa" gives 2Fa and then Model2Fa. Text
// with no such characters gives "Model".
std::string sanitizeTypeName(std::string_view text) {
    std::string joined;
    for (const std::string& word : splitIntoWords(text))
        appendCapitalized(joined, word);
    std::string kept;
    kept.reserve(joined.size());
    forEachCharacter(joined, [&](char32_t first, std::string_view character) {
        if (isLetter(first) || isNumber(first) || first == '_')
            kept += character;
    });
    if (kept.empty())
        return "Model";
    if (isNumber(firstScalar(kept)))
        return concat({"Model", kept});
    return kept;
}

// The first word is lower-cased and the rest capitalized. "user_id" gives userId and "ID" gives
// id. "3d" gives 3D, prefixed to _3D. "class" gives `class`. A key with no words gives "field".
std::string makeSwiftIdentifier(std::string_view key) {
    const std::vector<std::string> words = splitIntoWords(key);
    if (words.empty())
        return "field";
    std::string identifier;
    appendCaseMapped(identifier, words.front(), false);
    for (std::size_t i = 1; i < words.size(); ++i)
        appendCapitalized(identifier, words[i]);
    if (isNumber(firstScalar(identifier)))
        identifier = concat({"_", identifier});
    if (swiftReservedIdentifiers().count(identifier))
        return concat({"`", identifier, "`"});
    return identifier;
}

std::string singularize(std::string_view name) {
    std::string type = sanitizeTypeName(name);
    // Length is measured in characters, so non-ASCII names are not judged by their byte count.
    if (endsWith(type, "ies") && characterCount(type) >= 5) {
        type.resize(type.size() - 3);
        type += 'y';
    } else if (endsWith(type, "s") && !endsWith(type, "ss") && characterCount(type) >= 4) {
        type.pop_back();
    } else {
        type += "Item";
    }
    return type;
}

// Each user-perceived character is judged by its first scalar; digits are allowed after the first.
// "$el" passes, while "2x" and "a-b" fail.
bool isValidJSIdentifier(std::string_view key) {
    if (key.empty())
        return false;
    bool first = true;
    bool valid = true;
    forEachCharacter(key, [&](char32_t c, std::string_view) {
        const bool allowed = isLetter(c) || c == '_' || c == '$' || (!first && isNumber(c));
        valid = valid && allowed;
        first = false;
    });
    return valid;
}

bool UsedTypeNames::insert(const std::string& name) {
    // Names are compared by canonical form, so canonically equal spellings collide.
    return names_.insert(canonicalForm(name)).second;
}

// Returns the name itself when free, else the name with the next free number from 2 upward. With
// Item taken, calls give Item2, then Item3. The counter is kept per canonical name, so later calls
// do not scan from 2 again.
std::string UsedTypeNames::unique(const std::string& name) {
    if (insert(name))
        return name;
    // Names only ever enter the set, so the suffixes tried for this name before stay taken.
    long long& suffix = nextSuffix_.try_emplace(canonicalForm(name), 2).first->second;
    for (;; ++suffix) {
        std::string candidate = concat({name, std::to_string(suffix)});
        if (insert(candidate)) {
            ++suffix;
            return candidate;
        }
    }
}

std::string jsonToSwiftCodable(std::string_view json, std::string_view rootName) {
    // Parser errors propagate to the caller.
    const StructuredValue root = JSONParser(json).parseRoot();
    const std::string name = rootTypeName(rootName);
    Generator generator;
    // A root object keeps the exact root name, reserved first. A root array with objects gets a
    // merged element struct plus a typealias. Anything else becomes a typealias of its Swift type.
    // The reversed output puts the root struct or typealias first after the import.
    if (root.isObject()) {
        generator.used().insert(name);
        generator.emitStruct(name, {&root});
    } else if (const Samples objects = rootObjects(root); !objects.empty()) {
        const std::string element = generator.used().unique(singularize(name));
        generator.emitStruct(element, objects);
        generator.append(concat({"typealias ", name, " = [", element, "]"}));
    } else {
        generator.append(concat({"typealias ", name, " = ", generator.swiftType(root, name)}));
    }
    return generator.result("import Foundation\n\n");
}

std::string jsonToTypeScriptInterface(std::string_view json, std::string_view rootName) {
    const StructuredValue root = JSONParser(json).parseRoot();
    const std::string name = rootTypeName(rootName);
    Generator generator;
    // Mirrors the Swift entry point with interfaces and type aliases, and adds no header.
    if (root.isObject()) {
        generator.used().insert(name);
        generator.emitInterface(name, {&root});
    } else if (const Samples objects = rootObjects(root); !objects.empty()) {
        const std::string element = generator.used().unique(singularize(name));
        generator.emitInterface(element, objects);
        generator.append(concat({"export type ", name, " = ", element, "[];"}));
    } else {
        generator.append(concat({"export type ", name, " = ", generator.typeScriptType(root, name), ";"}));
    }
    return generator.result("");
}

} // namespace VedeRirurCore::JSONModelCodegen
