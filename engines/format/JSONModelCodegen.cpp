/*
 * Generates Swift Codable structs or TypeScript interfaces from a JSON sample. The root is parsed
 * into a StructuredValue and walked by a Generator, whose emitStruct and emitInterface recurse
 * into nested objects and arrays. Each block is appended only after the blocks of its children,
 * and result() prints them in reverse, so the root's type comes first. Objects in one array, or
 * under one key across several samples, are merged by mergeKeys, so a key that some samples lack
 * becomes optional. Names go through sanitizeTypeName and singularize, and UsedTypeNames adds
 * numbered suffixes so that no name is declared twice.
 */
#include "format/JSONModelCodegen.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include <unicode/uchar.h>

#include "base/StructuredValue.h"
#include "base/UnicodeText.h"
#include "format/TextCaseAndBaseEngine.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

namespace VedeRirurCore::JSONModelCodegen {
namespace {

using Kind = StructuredValue::Kind;
using Samples = std::vector<const StructuredValue*>;

// A character (extended grapheme cluster) is a letter or a number by its first scalar.
bool isLetter(char32_t c) {
    // Setting bit 0x20 folds ASCII capitals onto lower case: 'A' (0x41) becomes 'a' (0x61). Other
    // code points use ICU's Alphabetic property.
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool isNumber(char32_t c) {
    if (c < 0x80)
        return c >= '0' && c <= '9';
    // Any ICU numeric type counts, so fractions such as U+00BD count as numbers as well as decimal
    // digits.
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

char32_t firstScalar(std::string_view text) {
    std::size_t pos = 0;
    // Empty text gives 0, which neither isLetter nor isNumber accepts.
    return text.empty() ? 0 : UnicodeText::decodeScalar(text, pos);
}

// visit(first scalar, the character's bytes) for each character of the text.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit) {
    // begin and end are byte offsets into the text.
    UnicodeText::forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        const std::string_view character = text.substr(begin, end - begin);
        visit(firstScalar(character), character);
    });
}

// The words of the text tool's splitter, each capitalised (first character upper-cased, the rest
// lower-cased); the first one all lower-cased when `lowerFirst` is set.
std::string joinedWords(std::string_view text, bool lowerFirst) {
    std::string out;
    bool first = true;
    // Words are joined with no separator. For words "user" and "ID" with lowerFirst set, the
    // result is "user" + "Id" = "userId".
    for (const std::string& word : TextCaseAndBaseEngine::splitIntoWords(text)) {
        out += TextCaseAndBaseEngine::convertCase(word, first && lowerFirst ? TextCaseMode::lowercase
                                                                            : TextCaseMode::pascalCase);
        first = false;
    }
    return out;
}

// Concatenation without temporaries (and without a false -Wrestrict alarm of g++ 12 on literal + string).
std::string concat(std::initializer_list<std::string_view> parts) {
    // The first pass sizes the result so that the string allocates only once.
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

std::size_t characterCount(std::string_view text) {
    // In ASCII each byte is one character, which spares grapheme segmentation.
    return UnicodeText::isASCII(text) ? text.size() : UnicodeText::graphemeCount(text);
}

const std::unordered_set<std::string_view>& swiftReservedIdentifiers() {
    // The lookup is case-sensitive, which is why "self" and "Self" are both listed. A match makes
    // makeSwiftIdentifier wrap the name in backticks.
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
    // The size check keeps a lone "`" from counting as a pair. Only one outer pair is removed.
    if (identifier.size() >= 2 && identifier.front() == '`' && identifier.back() == '`')
        return identifier.substr(1, identifier.size() - 2);
    return identifier;
}

unsigned kindBit(Kind kind) {
    // One bit per Kind, so OR-ing the bits of several values gives the set of kinds seen.
    return 1u << static_cast<unsigned>(kind);
}

// The mask exactly equal to this means the values mix integers and doubles and nothing else, which
// both generators widen to one number type.
constexpr unsigned intAndDouble =
    (1u << static_cast<unsigned>(Kind::integer)) | (1u << static_cast<unsigned>(Kind::number));

// The keys of several object samples: each distinct key (canonically equal keys are one) in order of
// first appearance, every value seen for it in scan order, and how many samples hold it.
struct MergedKey {
    // Points at the first spelling seen, inside a sample, so the samples must outlive the merged
    // keys.
    const StructuredValue::Text* key;
    Samples values;
    std::size_t presence = 0;
    // The sentinel never equals a sample index, so the first sample that holds the key always
    // counts.
    std::size_t lastSample = static_cast<std::size_t>(-1);
};

std::vector<MergedKey> mergeKeys(const Samples& samples) {
    std::vector<MergedKey> keys;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        for (const auto& member : samples[s]->asObject()) {
            // Keys are indexed by canonical form, so spellings that are canonically equal merge.
            // The key recorded is the one met first.
            const auto [it, inserted] = index.try_emplace(canonicalForm(member.first), keys.size());
            if (inserted)
                keys.push_back(MergedKey{&member.first, {}, 0, static_cast<std::size_t>(-1)});
            MergedKey& merged = keys[it->second];
            merged.values.push_back(&member.second);
            // A key repeated within one object adds each of its values but raises presence only
            // once.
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
    // An empty list is not all objects, and neither is any mix that holds another kind.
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
    void insert(std::string text) {
        // The set and the vector each hold a copy of the text. Only the first occurrence is kept
        // in the list.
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

// A type name as a TypeScript identifier: the letter and number properties take in a few code points that
// identifiers do not allow (subscript digits, circled letters), which are dropped; "Model" goes first
// when the first one goes.
std::string typeScriptTypeName(std::string name) {
    // Every name passed here comes from sanitizeTypeName, directly or through singularize, so
    // ASCII names already hold only letters, digits and underscores, and never start with a digit.
    if (UnicodeText::isASCII(name))
        return name;
    std::string kept;
    bool firstDropped = false;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const char32_t c = UnicodeText::decodeScalar(name, pos);
        // The first scalar must be ID_Start and the later ones ID_Continue. Underscore is accepted
        // anywhere.
        const bool first = start == 0;
        if (c == '_' ||
            u_hasBinaryProperty(static_cast<UChar32>(c), first ? UCHAR_ID_START : UCHAR_ID_CONTINUE))
            kept.append(name, start, pos - start);
        else if (first)
            firstDropped = true;
    }
    // Only a dropped first scalar triggers the prefix. A name whose scalars are all dropped
    // becomes just "Model".
    return firstDropped || kept.empty() ? concat({"Model", kept}) : kept;
}

// The state of one generator call: the used names and the finished blocks, in the order appended.
class Generator {
public:
    explicit Generator(bool typeScript) : typeScript_(typeScript) {}

    // Returns the Swift type text for the value. Objects, and arrays of objects, also emit their
    // structs as a side effect, named after `suggested`.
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
            // A lone null gives no type to go by, so it becomes an optional String.
            return "String?";
        case Kind::object: {
            const std::string name = used_.unique(sanitized(suggested));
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
        // All the elements feed one merged struct, named in the singular: a key "users" gives a
        // struct named User, or User2 when that name is taken.
        if (allObjects(all)) {
            const std::string name = used_.unique(singular(suggested));
            emitStruct(name, all);
            return concat({"[", name, "]"});
        }
        const Samples present = nonNull(all);
        if (present.empty())
            return "[String?]";
        const unsigned kinds = kindsOf(present);
        std::string element;
        // `kinds & (kinds - 1)` is zero only when one bit is set, that is, when there is a single
        // kind, and then the first element's type stands for all. For example, [1, 2] gives [Int],
        // [1, 2.5] gives [Double], [1, "a"] gives [String] and [1, null] gives [Int?].
        if ((kinds & (kinds - 1)) == 0)
            element = swiftType(*present.front(), singular(suggested));
        else if (kinds == intAndDouble)
            element = "Double";
        else
            element = "String";
        return concat({"[", element, present.size() < all.size() ? "?]" : "]"});
    }

    void emitStruct(const std::string& name, const Samples& samples) {
        struct Property {
            std::string identifier;
            std::string type;
            const StructuredValue::Text* key;
        };
        std::vector<Property> properties;
        // Two keys may map to one identifier (user_id, userId): the later ones are numbered, or the
        // structure would declare one property twice.
        UsedTypeNames identifiers;
        bool needsCodingKeys = false;
        for (const MergedKey& merged : mergeKeys(samples)) {
            const Samples present = nonNull(merged.values);
            // With samples {a:1} and {b:2}, "a" has presence 1 of 2 and becomes Int?. A null value
            // for a key makes it optional as well.
            const bool optional = merged.presence < samples.size() || present.size() < merged.values.size();
            std::string type;
            if (present.empty()) {
                type = "String";
            } else if (allObjects(present)) {
                // The nested objects under this key, across all samples, feed one struct.
                type = used_.unique(sanitized(*merged.key));
                emitStruct(type, present);
            } else if (kindsOf(present) == intAndDouble) {
                type = "Double";
            } else {
                // Otherwise the first non-null value decides. A key holding 1 in one sample and
                // "x" in another takes Int, the type of 1.
                type = swiftType(*present.front(), *merged.key);
            }
            // The check keeps the type from ending in a doubled question mark.
            if (optional && type.back() != '?')
                type += '?';
            std::string identifier = makeSwiftIdentifier(*merged.key);
            // Numbering works on the name without backticks. The first use keeps its backticked
            // form, and a numbered one such as class2 is no longer reserved and needs no
            // backticks.
            if (std::string plain = withoutBackticks(identifier), unique = identifiers.unique(plain);
                unique != plain)
                identifier = std::move(unique);
            // A single identifier that differs from its key makes the whole enum necessary,
            // because Swift then expects a case for every property.
            needsCodingKeys = needsCodingKeys || !canonicallyEqual(withoutBackticks(identifier), *merged.key);
            properties.push_back({std::move(identifier), std::move(type), merged.key});
        }
        std::string block = concat({"struct ", name, ": Codable, Sendable {"});
        for (const Property& property : properties)
            block += concat({"\n    let ", property.identifier, ": ", property.type});
        if (needsCodingKeys) {
            block += "\n\n    enum CodingKeys: String, CodingKey {";
            for (const Property& property : properties) {
                block += concat({"\n        case ", property.identifier});
                // Cases whose name equals the key take no raw value; the others carry the original
                // key.
                if (!canonicallyEqual(withoutBackticks(property.identifier), *property.key)) {
                    block += " = \"";
                    // The key is escaped with JSON's rules between the quotes.
                    JSONCodec::appendEscaped(block, *property.key);
                    block += '"';
                }
            }
            block += "\n    }";
        }
        block += "\n}";
        blocks_.push_back(std::move(block));
    }

    // Integers and doubles are both number. A null value gives the literal type null.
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
            const std::string name = used_.unique(sanitized(suggested));
            emitInterface(name, {&value});
            return name;
        }
        case Kind::array:
            break;
        }
        const StructuredValue::Array& elements = value.asArray();
        // An empty array shows no element type, so it becomes unknown[].
        if (elements.empty())
            return "unknown[]";
        const Samples all = pointersTo(elements);
        const std::string& elementName = singular(suggested);
        if (allObjects(all)) {
            const std::string name = used_.unique(elementName);
            emitInterface(name, all);
            return concat({name, "[]"});
        }
        // Each distinct element type appears once, in first-seen order: [1, "a", 1] gives (number
        // | string)[]. Object elements in a mixed array each emit their own interface under a
        // unique name.
        OrderedSet types;
        for (const StructuredValue* element : all)
            types.insert(typeScriptType(*element, elementName));
        if (types.items().size() == 1)
            return types.items().front() + "[]";
        return concat({"(", types.joined(" | "), ")[]"});
    }

    void emitInterface(const std::string& name, const Samples& samples) {
        std::string block = concat({"export interface ", name, " {"});
        for (const MergedKey& merged : mergeKeys(samples)) {
            const Samples present = nonNull(merged.values);
            // Two separate rules apply: a key missing from some samples is marked with "?" after
            // the name, and a null value adds "| null" to the type.
            const bool someNull = present.size() < merged.values.size();
            std::string type;
            if (present.empty()) {
                type = "null";
            } else if (allObjects(present)) {
                type = used_.unique(sanitized(*merged.key));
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
            // A key that is not a valid identifier is written as a quoted, JSON-escaped property
            // name.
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

    UsedTypeNames& used() { return used_; }
    void append(std::string block) { blocks_.push_back(std::move(block)); }

    // The blocks, last appended first, separated by empty lines.
    std::string result(std::string_view header) const {
        // Two bytes per block are reserved for the blank-line separators, one more than needed.
        std::size_t size = header.size();
        for (const std::string& block : blocks_)
            size += block.size() + 2;
        std::string out;
        out.reserve(size);
        out += header;
        // Children are appended before their parent, so walking the blocks backwards prints each
        // parent above its children, and the root first.
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
            if (it != blocks_.rbegin())
                out += "\n\n";
            out += *it;
        }
        return out;
    }

private:
    // The naming operations are pure; large samples ask for the same few names many times over.
    const std::string& sanitized(std::string_view text) {
        // Caches are keyed by the raw text and filled on first request. The TypeScript mode adds
        // the identifier filtering.
        auto [it, inserted] = sanitizedNames_.try_emplace(std::string(text));
        if (inserted)
            it->second = typeScript_ ? typeScriptTypeName(sanitizeTypeName(text)) : sanitizeTypeName(text);
        return it->second;
    }
    const std::string& singular(std::string_view text) {
        auto [it, inserted] = singularNames_.try_emplace(std::string(text));
        if (inserted)
            it->second = typeScript_ ? typeScriptTypeName(singularize(text)) : singularize(text);
        return it->second;
    }

    bool typeScript_;
    UsedTypeNames used_;
    std::vector<std::string> blocks_;
    std::unordered_map<std::string, std::string> sanitizedNames_;
    std::unordered_map<std::string, std::string> singularNames_;
};

std::string rootTypeName(std::string_view rootName) {
    // An empty root name gives "RootModel".
    return sanitizeTypeName(rootName.empty() ? std::string_view("RootModel") : rootName);
}

// The object elements of a root array, when it has any.
Samples rootObjects(const StructuredValue& root) {
    Samples objects;
    // Elements of a root array that are not objects are left out of the merged type.
    if (const StructuredValue::Array* elements = root.ifArray())
        for (const StructuredValue& element : *elements)
            if (element.isObject())
                objects.push_back(&element);
    return objects;
}

} // namespace

std::string sanitizeTypeName(std::string_view text) {
    // Words are capitalised and joined, and then any character whose first scalar is not a letter,
    // number or underscore is dropped. Nothing left gives "Model", and a leading digit gets the
    // "Model" prefix, since a type name may not start with one.
    const std::string joined = joinedWords(text, false);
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

std::string makeSwiftIdentifier(std::string_view key) {
    // An empty result becomes "field". A leading digit gets "_", and a reserved word is wrapped in
    // backticks.
    std::string identifier = joinedWords(key, true);
    if (identifier.empty())
        return "field";
    if (isNumber(firstScalar(identifier)))
        identifier = concat({"_", identifier});
    if (swiftReservedIdentifiers().count(identifier))
        return concat({"`", identifier, "`"});
    return identifier;
}

std::string singularize(std::string_view name) {
    std::string type = sanitizeTypeName(name);
    // "Categories" becomes "Category", "Users" becomes "User" and "Address" becomes "AddressItem".
    // The length limits keep short names whole: "Bus" (3 characters) becomes "BusItem" and "Data"
    // becomes "DataItem".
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

bool isValidJSIdentifier(std::string_view key) {
    if (key.empty())
        return false;
    bool first = true;
    bool valid = true;
    forEachCharacter(key, [&](char32_t c, std::string_view) {
        // This first pass checks each grapheme by its first scalar; digits are allowed anywhere
        // but first.
        const bool allowed = isLetter(c) || c == '_' || c == '$' || (!first && isNumber(c));
        valid = valid && allowed;
        first = false;
    });
    if (!valid || UnicodeText::isASCII(key))
        return valid;
    // The letter and number properties also take in code points that no identifier may hold (subscript
    // and superscript digits, circled letters): such a key stays quoted, or the interface does not compile.
    first = true;
    for (std::size_t pos = 0; pos < key.size();) {
        const char32_t c = UnicodeText::decodeScalar(key, pos);
        // ZWNJ (U+200C) and ZWJ (U+200D) are allowed after the first scalar, as ECMAScript allows
        // them in identifier parts.
        const bool joiner = !first && (c == 0x200C || c == 0x200D);
        if (c != '_' && c != '$' && !joiner &&
            !u_hasBinaryProperty(static_cast<UChar32>(c), first ? UCHAR_ID_START : UCHAR_ID_CONTINUE))
            return false;
        first = false;
    }
    return true;
}

bool UsedTypeNames::insert(const std::string& name) {
    // Names are compared by canonical form, so canonically equal spellings collide.
    return names_.insert(canonicalForm(name)).second;
}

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
    const StructuredValue root = JSONParser(json).parseRoot();
    const std::string name = rootTypeName(rootName);
    Generator generator(false);
    // The types the generated text names itself: a nested struct String would shadow the one every String
    // property means, and a struct Codable the protocol every struct adopts. Self and Any are keywords.
    for (const char* taken :
         {"String", "Int", "Double", "Bool", "Codable", "Sendable", "CodingKey", "Self", "Any"})
        generator.used().insert(taken);
    // The root's name is taken whatever the root is: a nested type of that name would clash with the alias.
    generator.used().insert(name);
    if (root.isObject()) {
        generator.emitStruct(name, {&root});
    } else if (const Samples objects = rootObjects(root); !objects.empty()) {
        // A root array of objects gets an element struct named by singularize, so "RootModel"
        // gives "RootModelItem", plus an alias for the array.
        const std::string element = generator.used().unique(singularize(name));
        generator.emitStruct(element, objects);
        generator.append(concat({"typealias ", name, " = [", element, "]"}));
    } else {
        // A scalar root, or an array without objects, becomes an alias: [1, 2] gives "typealias
        // RootModel = [Int]".
        generator.append(concat({"typealias ", name, " = ", generator.swiftType(root, name)}));
    }
    // The import line precedes the blocks, which are listed with the root's type first.
    return generator.result("import Foundation\n\n");
}

std::string jsonToTypeScriptInterface(std::string_view json, std::string_view rootName) {
    const StructuredValue root = JSONParser(json).parseRoot();
    // Names derive from the root's name as the Swift generator has it; each is made an identifier at the end.
    const std::string swiftName = rootTypeName(rootName);
    // The Swift-style name is filtered into a TypeScript identifier. singularize below also starts
    // from the Swift-style name.
    const std::string name = typeScriptTypeName(swiftName);
    Generator generator(true);
    generator.used().insert(name);
    if (root.isObject()) {
        generator.emitInterface(name, {&root});
    } else if (const Samples objects = rootObjects(root); !objects.empty()) {
        const std::string element = generator.used().unique(typeScriptTypeName(singularize(swiftName)));
        generator.emitInterface(element, objects);
        generator.append(concat({"export type ", name, " = ", element, "[];"}));
    } else {
        generator.append(
            concat({"export type ", name, " = ", generator.typeScriptType(root, swiftName), ";"}));
    }
    // TypeScript output needs no header.
    return generator.result("");
}

} // namespace VedeRirurCore::JSONModelCodegen
