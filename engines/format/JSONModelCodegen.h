#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace VedeRirurCore::JSONModelCodegen {

// Swift structures (Codable, Sendable) for one JSON sample: "import Foundation", then one block per type,
// the root first, separated by empty lines. An empty root name means "RootModel". Throws the JSON reader's
// VedeRirurError when the text does not parse.
std::string jsonToSwiftCodable(std::string_view json, std::string_view rootName);
// TypeScript interfaces (or a root type alias) for one JSON sample, in the same block order.
std::string jsonToTypeScriptInterface(std::string_view json, std::string_view rootName);

// The names both generators use.

// Words capitalised and joined, keeping letters, numbers and "_": user_profile → UserProfile; "Model"
// when nothing is left, "Model" + the name when it starts with a number.
std::string sanitizeTypeName(std::string_view text);
// user_id → userId, URLPath → urlPath, 2fa → _2Fa, class → `class`, no words → field.
std::string makeSwiftIdentifier(std::string_view key);
// Element type name of an array: Categories → Category, Items → Item, Data → DataItem.
std::string singularize(std::string_view name);
// Whether the key can stand unquoted as a TypeScript property name: Unicode letters, "_", "$" and, after
// the first, numbers; and only code points that identifiers allow.
bool isValidJSIdentifier(std::string_view key);

// The type names taken during one run. unique() returns the name, or the name followed by 2, 3, … if
// taken, and takes it. Names compare under canonical equivalence.
class UsedTypeNames {
public:
    bool insert(const std::string& name);
    std::string unique(const std::string& name);

private:
    std::unordered_set<std::string> names_;
    std::unordered_map<std::string, long long> nextSuffix_;
};

inline std::string uniqueTypeName(const std::string& name, UsedTypeNames& used) {
    return used.unique(name);
}

} // namespace VedeRirurCore::JSONModelCodegen
