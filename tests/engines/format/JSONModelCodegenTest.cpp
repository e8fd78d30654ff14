/*
 * Tests JSON-to-model generation for Swift Codable structs and TypeScript interfaces. Full
 * expected texts cover a worked example and a table of shapes, and the naming helpers
 * (sanitizeTypeName, makeSwiftIdentifier, singularize, isValidJSIdentifier, uniqueTypeName) are
 * checked on their own. Golden fixtures from the source tree are compared and, when tsc is on the
 * PATH, compiled in strict mode. The last test feeds nesting 512 levels deep. Expected output
 * prints the root first, then top-level child types in reverse key order, each followed by the
 * types nested in it; names are still numbered in key order, e.g. Work, Address2, Home, Address.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "base/VedeRirurError.h"
#include "format/JSONModelCodegen.h"

using namespace VedeRirurCore;
using namespace VedeRirurCore::JSONModelCodegen;
namespace fs = std::filesystem;

namespace {

// Shared by the Swift and TypeScript tests and the compile test. The two "items" objects differ,
// "note" appears only in the second one, and there its value is null.
const char* const workedExample =
    R"({"user_id": 1, "name": "Ada", "tags": ["x"], "address": {"city": "Oslo"},
        "items": [{"id": 1}, {"id": 2, "note": null}]})";

// Resolved from the source directory rather than the working directory, so the tests find the
// fixtures wherever they run.
fs::path fixtures() {
    return VedeRirurTest::sourceDir() / "tests/engines/format/fixtures/JSONModelCodegen";
}

} // namespace

// A snake_case key becomes a lower-camel property, and once one key differs, CodingKeys lists
// every key, unchanged ones bare. "items" is singularised to Item, and a field seen only as null
// and missing from one element becomes String?.
TEST(JSONModelCodegen, WorkedExampleInSwift) {
    EXPECT_EQ(jsonToSwiftCodable(workedExample, ""), R"(import Foundation

struct RootModel: Codable, Sendable {
    let userId: Int
    let name: String
    let tags: [String]
    let address: Address
    let items: [Item]

    enum CodingKeys: String, CodingKey {
        case userId = "user_id"
        case name
        case tags
        case address
        case items
    }
}

struct Item: Codable, Sendable {
    let id: Int
    let note: String?
}

struct Address: Codable, Sendable {
    let city: String
})");
}

// TypeScript keeps JSON keys as written. A key missing from some array elements gets "?", and
// "note", seen only as null, is typed null.
TEST(JSONModelCodegen, WorkedExampleInTypeScript) {
    EXPECT_EQ(jsonToTypeScriptInterface(workedExample, ""), R"(export interface RootModel {
  user_id: number;
  name: string;
  tags: string[];
  address: Address;
  items: Item[];
}

export interface Item {
  id: number;
  note?: null;
}

export interface Address {
  city: string;
})");
}

// Scalar roots become a typealias or export type. Null is String? in Swift, and an empty array is
// [String] in Swift but unknown[] in TypeScript. Int with Double widens to Double, and null makes
// it optional. Other scalar mixtures fall back to [String] in Swift but stay a union in
// TypeScript. Scalars among objects are left out of the element type. An array root's element type
// is the singular of its name, or RootModelItem by default.
TEST(JSONModelCodegen, Cases) {
    const struct {
        const char* name;
        const char* json;
        const char* rootName;
        const char* swift;
        const char* typeScript;
    } cases[] = {
        {"scalar root integer", "42", "", "import Foundation\n\ntypealias RootModel = Int",
         "export type RootModel = number;"},
        {"scalar root string", "\"s\"", "", "import Foundation\n\ntypealias RootModel = String",
         "export type RootModel = string;"},
        {"scalar root bool", "true", "", "import Foundation\n\ntypealias RootModel = Bool",
         "export type RootModel = boolean;"},
        {"scalar root null", "null", "", "import Foundation\n\ntypealias RootModel = String?",
         "export type RootModel = null;"},
        {"empty array root", "[]", "", "import Foundation\n\ntypealias RootModel = [String]",
         "export type RootModel = unknown[];"},
        {"mixed scalar array root", "[1, 2.5, null]", "",
         "import Foundation\n\ntypealias RootModel = [Double?]",
         "export type RootModel = (number | null)[];"},
        {"array of arrays", "[[1, 2], [3]]", "", "import Foundation\n\ntypealias RootModel = [[Int]]",
         "export type RootModel = number[][];"},
        {"other mixture", "[1, \"a\"]", "", "import Foundation\n\ntypealias RootModel = [String]",
         "export type RootModel = (number | string)[];"},
        {"array of objects, named root", R"([{"id": 1}, 5, {"id": 2.5, "x": true}])", "users",
         "import Foundation\n\ntypealias Users = [User]\n\nstruct User: Codable, Sendable {\n    let id: "
         "Double\n    let x: "
         "Bool?\n}",
         "export type Users = User[];\n\nexport interface User {\n  id: number;\n  x?: boolean;\n}"},
        {"array of objects, default root", R"([{}])", "",
         "import Foundation\n\ntypealias RootModel = [RootModelItem]\n\nstruct RootModelItem: Codable, "
         "Sendable {\n}",
         "export type RootModel = RootModelItem[];\n\nexport interface RootModelItem {\n}"},
        {"second Address type", R"({"home": {"address": {"a": 1}}, "work": {"address": {"b": 2}}})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let home: Home\n    let work: "
         "Work\n}\n\n"
         "struct Work: Codable, Sendable {\n    let address: Address2\n}\n\n"
         "struct Address2: Codable, Sendable {\n    let b: Int\n}\n\n"
         "struct Home: Codable, Sendable {\n    let address: Address\n}\n\n"
         "struct Address: Codable, Sendable {\n    let a: Int\n}",
         "export interface RootModel {\n  home: Home;\n  work: Work;\n}\n\n"
         "export interface Work {\n  address: Address2;\n}\n\n"
         "export interface Address2 {\n  b: number;\n}\n\n"
         "export interface Home {\n  address: Address;\n}\n\n"
         "export interface Address {\n  a: number;\n}"},
        {"merged optionality", R"([{"a": 1, "b": null, "c": 1}, {"a": 2, "b": "x", "c": 1.5, "d": [1]}])",
         "rows",
         "import Foundation\n\ntypealias Rows = [Row]\n\nstruct Row: Codable, Sendable {\n    let a: Int\n   "
         " let b: "
         "String?\n    let c: Double\n    let d: [Int]?\n}",
         "export type Rows = Row[];\n\nexport interface Row {\n  a: number;\n  b: string | null;\n  c: "
         "number;\n  d?: "
         "number[];\n}"},
        {"first value decides in Swift", R"([{"v": 1}, {"v": "s"}])", "list",
         "import Foundation\n\ntypealias List = [ListItem]\n\nstruct ListItem: Codable, Sendable {\n    let "
         "v: Int\n}",
         "export type List = ListItem[];\n\nexport interface ListItem {\n  v: number | string;\n}"},
        {"objects merged with nulls", R"([{"o": {"a": 1}}, {"o": null}, {"o": {"b": true}}])", "Categories",
         "import Foundation\n\ntypealias Categories = [Category]\n\nstruct Category: Codable, Sendable {\n   "
         " let o: "
         "O?\n}\n\nstruct O: Codable, Sendable {\n    let a: Int?\n    let b: Bool?\n}",
         "export type Categories = Category[];\n\nexport interface Category {\n  o: O | null;\n}\n\n"
         "export interface O {\n  a?: number;\n  b?: boolean;\n}"},
        {"reserved words and quoted keys",
         R"({"class": 1, "first-name": "a", "2fa": true, "": null, "$ok": 0})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let `class`: Int\n    let "
         "firstName: String\n"
         "    let _2Fa: Bool\n    let field: String?\n    let ok: Int\n\n    enum CodingKeys: String, "
         "CodingKey {\n"
         "        case `class`\n        case firstName = \"first-name\"\n        case _2Fa = \"2fa\"\n"
         "        case field = \"\"\n        case ok = \"$ok\"\n    }\n}",
         "export interface RootModel {\n  class: number;\n  \"first-name\": string;\n  \"2fa\": boolean;\n  "
         "\"\": null;\n"
         "  $ok: number;\n}"},
        {"mixed array in TypeScript types each object", R"({"m": [{"a": 1}, {"b": 2}, 3]})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let m: [String]\n}",
         "export interface RootModel {\n  m: (MItem | MItem2 | number)[];\n}\n\nexport interface MItem2 {\n  "
         "b: "
         "number;\n}\n\nexport interface MItem {\n  a: number;\n}"},
        {"objects mixed with nulls in an array", R"({"points": [null, {"a": 1}, {"b": 2}]})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let points: [Point?]\n}\n\n"
         "struct Point: Codable, Sendable {\n    let a: Int\n}",
         "export interface RootModel {\n  points: (null | Point | Point2)[];\n}\n\nexport interface Point2 "
         "{\n  b: "
         "number;\n}\n\nexport interface Point {\n  a: number;\n}"},
        {"escaped key text", "{\"a\\\"b\\u0001\": 1}", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let aB: Int\n\n"
         "    enum CodingKeys: String, CodingKey {\n        case aB = \"a\\\"b\\u0001\"\n    }\n}",
         "export interface RootModel {\n  \"a\\\"b\\u0001\": number;\n}"},
        {"keys named like the types the text uses",
         R"({"string": {"a": 1}, "name": "x", "sendable": {}, "self": {}})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let string: String2\n    let name: "
         "String\n    let sendable: Sendable2\n    let `self`: Self2\n}\n\n"
         "struct Self2: Codable, Sendable {\n}\n\nstruct Sendable2: Codable, Sendable {\n}\n\n"
         "struct String2: Codable, Sendable {\n    let a: Int\n}",
         "export interface RootModel {\n  string: String;\n  name: string;\n  sendable: Sendable;\n  self: "
         "Self;\n}\n\nexport interface Self {\n}\n\nexport interface Sendable {\n}\n\n"
         "export interface String {\n  a: number;\n}"},
        {"nested type named like the root alias", R"([{"users": {"a": 1}}])", "users",
         "import Foundation\n\ntypealias Users = [User]\n\nstruct User: Codable, Sendable {\n    let users: "
         "Users2\n}\n\nstruct Users2: Codable, Sendable {\n    let a: Int\n}",
         "export type Users = User[];\n\nexport interface User {\n  users: Users2;\n}\n\n"
         "export interface Users2 {\n  a: number;\n}"},
        {"keys that map to one identifier", R"({"user_id": 1, "userId": "x", "class": true, "Class": 2})", "",
         "import Foundation\n\nstruct RootModel: Codable, Sendable {\n    let userId: Int\n    let userId2: "
         "String\n    let `class`: Bool\n    let class2: Int\n\n    enum CodingKeys: String, CodingKey {\n"
         "        case userId = \"user_id\"\n        case userId2 = \"userId\"\n        case `class`\n"
         "        case class2 = \"Class\"\n    }\n}",
         "export interface RootModel {\n  user_id: number;\n  userId: string;\n  class: boolean;\n  Class: "
         "number;\n}"},
        {"root name sanitised", "{}", "2fa api",
         "import Foundation\n\nstruct Model2FaApi: Codable, Sendable {\n}",
         "export interface Model2FaApi {\n}"},
    };
    // Both generators run on every row, so each case documents how Swift and TypeScript diverge.
    // Merging makes a key missing from any element optional, while a key present but sometimes
    // null stays required and nullable ("b: string | null"). Swift types a field by its first
    // value, avoids names that collide with String, Sendable, Self or the root alias by adding 2,
    // and backticks reserved words. TypeScript quotes keys that are not identifiers and gives each
    // object in a mixed array its own interface.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonToSwiftCodable(c.json, c.rootName), c.swift);
        EXPECT_EQ(jsonToTypeScriptInterface(c.json, c.rootName), c.typeScript);
    }
}

// Type names split at underscores and case changes, fold capital runs into one word (XMLParser to
// XmlParser), put Model in front of a leading digit and fall back to Model when nothing is left.
// Swift identifiers are lower camel, with _ before a digit, "field" for nothing, and backticks for
// reserved names such as class, description and self. Casing handles non-ASCII letters without
// Turkish rules, so ı uppercases to I. singularize turns "categories" into Category and "pies"
// into Pie, and appends Item otherwise.
TEST(JSONModelCodegen, Naming) {
    const struct {
        const char* text;
        const char* typeName;
        const char* identifier;
        const char* singular;
        bool jsIdentifier;
    } cases[] = {
        {"user_profile", "UserProfile", "userProfile", "UserProfileItem", true},
        {"XMLParser", "XmlParser", "xmlParser", "XmlParserItem", true},
        {"2fa", "Model2Fa", "_2Fa", "Model2FaItem", false},
        {"?!", "Model", "field", "ModelItem", false},
        {"", "Model", "field", "ModelItem", false},
        {"ID", "Id", "id", "IdItem", true},
        {"URLPath", "UrlPath", "urlPath", "UrlPathItem", true},
        {"class", "Class", "`class`", "ClassItem", true},
        {"description", "Description", "`description`", "DescriptionItem", true},
        {"Self", "Self", "`self`", "SelfItem", true},
        {"categories", "Categories", "categories", "Category", true},
        {"ies", "Ies", "ies", "IesItem", true}, // too short for either plural rule
        {"items", "Items", "items", "Item", true},
        {"pies", "Pies", "pies", "Pie", true},
        {"data", "Data", "data", "DataItem", true},
        {"address", "Address", "address", "AddressItem", true},
        {"bus", "Bus", "bus", "BusItem", true},
        {"_private", "Private", "`private`", "PrivateItem", true},
        {"ÇalışmaSaati", "ÇalışmaSaati", "çalışmaSaati", "ÇalışmaSaatiItem", true},
        {"straße", "Straße", "straße", "StraßeItem", true},
        {"ınıf", "Inıf", "ınıf", "InıfItem", true}, // no Turkish-locale casing
        {"a1b", "A1B", "a1B", "A1BItem", true},
        {"$x", "X", "x", "XItem", true},
        {"x y", "XY", "xY", "XYItem", false},
    };
    // All four helpers read the same text in each row, so one table shows how type names,
    // identifiers, singulars and key quoting relate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sanitizeTypeName(c.text), c.typeName);
        EXPECT_EQ(makeSwiftIdentifier(c.text), c.identifier);
        EXPECT_EQ(singularize(c.text), c.singular);
        EXPECT_EQ(isValidJSIdentifier(c.text), c.jsIdentifier);
    }
}

// Unquoted only when the key is a TypeScript identifier: letters and numbers by the Unicode properties,
// and no code point the language rejects (subscript and superscript digits, circled letters).
TEST(JSONModelCodegen, TypeScriptPropertyNames) {
    const struct {
        const char* key;
        bool identifier;
    } cases[] = {
        {"de\u011Fer", true}, {"\u65E5\u672C", true},
        {"cafe\u0301", true}, {"a\u200Db", true}, // zero-width joiner inside
        {"co\u2082", false},                      // subscript two
        {"x\u00B2", false},                       // superscript two
        {"\u24B6b", false},                       // circled A
        {"\u0663x", false},                       // an Arabic-Indic digit first
        {"x\u0663", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(isValidJSIdentifier(c.key), c.identifier);
    }
    // A key that is not an identifier stays quoted, while the value's type is still inferred as
    // number.
    EXPECT_EQ(jsonToTypeScriptInterface("{\"co\u2082\": 412}", "Air"),
              "export interface Air {\n  \"co\u2082\": number;\n}");
    // Type names drop such code points too, with "Model" first when the first one goes.
    EXPECT_EQ(jsonToTypeScriptInterface("{\"co\u2082\": {\"ppm\": 412}, \"\u24B6string\": {}}", "air\u00B2s"),
              "export interface AirS {\n  \"co\u2082\": Co;\n  \"\u24B6string\": Modelstring;\n}\n\n"
              "export interface Modelstring {\n}\n\nexport interface Co {\n  ppm: number;\n}");
}

// The first request returns the name unchanged and records it. Later ones append the lowest free
// number from 2 upward, skipping names inserted directly (Item4, so Item3 then Item5). The number
// is appended to the whole name, so Item2 becomes Item22.
TEST(JSONModelCodegen, UniqueTypeNames) {
    UsedTypeNames used;
    EXPECT_EQ(uniqueTypeName("Item", used), "Item");
    EXPECT_EQ(uniqueTypeName("Item", used), "Item2");
    EXPECT_TRUE(used.insert("Item4"));
    EXPECT_EQ(uniqueTypeName("Item", used), "Item3");
    EXPECT_EQ(uniqueTypeName("Item", used), "Item5");
    EXPECT_EQ(uniqueTypeName("Item2", used), "Item22");
}

// Parse errors reach the caller unchanged with their position; column 7 is the '}' where a value
// was expected. Empty input throws as well.
TEST(JSONModelCodegen, ParseErrorsPassThrough) {
    try {
        jsonToSwiftCodable("{\"a\": }", "");
        ADD_FAILURE() << "accepted";
    } catch (const VedeRirurError& error) {
        EXPECT_EQ(error.errorDescription(), "JSON Error: Unexpected character '}' at line 1, column 7.");
    }
    EXPECT_THROW(jsonToTypeScriptInterface("", "X"), VedeRirurError);
}

// Golden files: each fixture <name>.json has the expected <name>.swift and <name>.ts beside it.
TEST(JSONModelCodegen, GoldenFiles) {
    // Counted so that an empty or misplaced fixture directory fails instead of passing with no
    // comparisons.
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(fixtures())) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string json = VedeRirurTest::readFile(entry.path());
        // The file's stem serves as the root name, so the fixture's file name decides the expected
        // root type.
        const std::string root = entry.path().stem().string();
        // Two copies are needed because replace_extension changes the path it is called on.
        fs::path swift = entry.path(), typeScript = entry.path();
        EXPECT_EQ(jsonToSwiftCodable(json, root), VedeRirurTest::readFile(swift.replace_extension(".swift")));
        EXPECT_EQ(jsonToTypeScriptInterface(json, root),
                  VedeRirurTest::readFile(typeScript.replace_extension(".ts")));
        ++count;
    }
    EXPECT_GE(count, 3u);
}

// The generated TypeScript compiles under the TypeScript compiler's strict checks.
TEST(JSONModelCodegen, TypeScriptCompiles) {
    // command -v reports through the shell's exit status, and the test is skipped rather than
    // failed when tsc is absent.
    if (std::system("command -v tsc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tsc (Debian node-typescript) not installed";
    VedeRirurTest::TempDir dir;
    std::vector<std::string> files;
    std::size_t index = 0;
    for (const auto& entry : fs::directory_iterator(fixtures())) {
        if (entry.path().extension() != ".json")
            continue;
        // Each file a module of its own, so equal type names in two files do not collide.
        const fs::path out = dir.path() / ("model" + std::to_string(index++) + ".ts");
        std::ofstream(out) << jsonToTypeScriptInterface(VedeRirurTest::readFile(entry.path()),
                                                        entry.path().stem().string())
                           << "\n";
        files.push_back(out.string());
    }
    // The worked example and a case with non-identifier keys and a superscript in the root name
    // are compiled too, beyond the fixtures.
    const fs::path example = dir.path() / ("model" + std::to_string(index++) + ".ts");
    std::ofstream(example) << jsonToTypeScriptInterface(workedExample, "") << "\n";
    files.push_back(example.string());
    const fs::path units = dir.path() / ("model" + std::to_string(index++) + ".ts");
    std::ofstream(units)
        << jsonToTypeScriptInterface(
               "[{\"co\u2082\": {\"ppm\": 412}, \"x\u00B2\": 1, \"de\u011Fer\": 2, \"\u24B6\": {}}]",
               "m\u00B2s")
        << "\n";
    files.push_back(units.string());
    // Every path sits in single quotes for the shell. --strict makes tsc reject loose typing, and
    // --isolatedModules makes it check each file as a module of its own.
    std::string command = "cd '" + dir.path().string() + "' && tsc --noEmit --strict --isolatedModules";
    for (const std::string& file : files)
        command += " '" + file + "'";
    // Compiler output goes to a file in the temporary directory, which is printed only when the
    // exit status is nonzero.
    command += " > tsc-output.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << VedeRirurTest::readFile(dir.path() / "tsc-output.txt");
}

// The deepest documents the reader accepts generate without exhausting the stack.
TEST(JSONModelCodegen, DeepestReadableNesting) {
    // 512 is the deepest nesting used: pure arrays, one object under 511 arrays, and 256 object
    // and array pairs alternating.
    const int depth = 512;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    const std::string objectInArrays = std::string(depth - 1, '[') + "{}" + std::string(depth - 1, ']');
    // Objects and arrays alternating: 256 objects, the first the root, the others AItem, AItem2, …
    std::string alternating;
    for (int i = 0; i < depth / 2; ++i)
        alternating += "{\"a\":[";
    alternating += "1";
    for (int i = 0; i < depth / 2; ++i)
        alternating += "]}";
    for (const std::string& json : {arrays, objectInArrays, alternating}) {
        EXPECT_FALSE(jsonToSwiftCodable(json, "").empty());
        EXPECT_FALSE(jsonToTypeScriptInterface(json, "").empty());
    }
    // Of the 256 alternating objects the root takes the first, leaving AItem, then AItem2 up to
    // AItem255 for the other 255. The innermost one holds the array around 1, hence [Int].
    EXPECT_NE(
        jsonToSwiftCodable(alternating, "").find("struct AItem255: Codable, Sendable {\n    let a: [Int]\n}"),
        std::string::npos);
}
