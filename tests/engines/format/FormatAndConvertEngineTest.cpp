/*
 * Tests the format facade: JSON pretty printing with a clamped indent, minifying with optional key
 * sorting, and JSON and YAML conversion in both directions. It also checks that parser errors
 * reach the caller with their error case, JSON validation messages, and line reversal across every
 * line-break kind. Other calls must give exactly what the engines they forward to give. Each table
 * row runs under SCOPED_TRACE with its name.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "format/FormatAndConvertEngine.h"

using namespace VedeRirurCore;

namespace {

// Indents below 1 are raised to 1, so 0 and -5 both print one space, and 12 prints eight, capping
// the indent at 8. yamlToJSON goes through the same printer, so both calls must match each row.
TEST(FormatAndConvertEngine, ClampsTheJSONIndent) {
    const struct {
        std::int64_t indent;
        const char* expected;
    } cases[] = {
        {0, "{\n \"a\": [\n  1\n ]\n}"},
        {-5, "{\n \"a\": [\n  1\n ]\n}"},
        {2, "{\n  \"a\": [\n    1\n  ]\n}"},
        {12, "{\n        \"a\": [\n                1\n        ]\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indent);
        EXPECT_EQ(FormatAndConvertEngine::formatJSON(R"({"a":[1]})", c.indent, false), c.expected);
        EXPECT_EQ(FormatAndConvertEngine::yamlToJSON("a:\n  - 1", c.indent, false), c.expected);
    }
}

// Without sorting, keys keep their source order; with sorting, every object level is ordered, "c"
// before "d" inside "a" too. Spaces inside string values survive minifying.
TEST(FormatAndConvertEngine, MinifiesAndSorts) {
    const std::string pretty = "{\n  \"b\": [1, 2.5, \"x y\"],\n  \"a\": {\"d\": null, \"c\": true}\n}";
    EXPECT_EQ(FormatAndConvertEngine::minifyJSON(pretty, false),
              R"({"b":[1,2.5,"x y"],"a":{"d":null,"c":true}})");
    EXPECT_EQ(FormatAndConvertEngine::minifyJSON(pretty, true),
              R"({"a":{"c":true,"d":null},"b":[1,2.5,"x y"]})");
    EXPECT_EQ(FormatAndConvertEngine::yamlToJSON("b: 1\na: 2", 2, true), "{\n  \"a\": 2,\n  \"b\": 1\n}");
}

// Converting the YAML back and minifying must reproduce the original JSON byte for byte. That
// means 1.0 stays a decimal, the quoted "true" comes back as a string, and null stays null.
TEST(FormatAndConvertEngine, ConvertsBetweenJSONAndYAML) {
    const std::string json = R"({"name":"x","tags":["a","true"],"n":1.0,"nested":{"k":null}})";
    const std::string yaml = FormatAndConvertEngine::jsonToYAML(json);
    // "n" is a YAML 1.1 boolean, so as a key it is quoted like the value.
    EXPECT_EQ(yaml, "name: x\ntags:\n  - a\n  - \"true\"\n\"n\": 1.0\nnested:\n  k: null");
    EXPECT_EQ(FormatAndConvertEngine::minifyJSON(FormatAndConvertEngine::yamlToJSON(yaml, 2, false), false),
              json);
}

// std::function lets one loop drive calls with different signatures. Only the error case is
// compared, not the message, since these come from the underlying engines. "b: 2" indented under a
// scalar value is what makes the YAML invalid.
TEST(FormatAndConvertEngine, PassesEngineErrorsOn) {
    const struct {
        const char* name;
        std::function<void()> call;
        VedeRirurError::Case errorCase;
    } cases[] = {
        {"format", [] { FormatAndConvertEngine::formatJSON("[1,]", 2, false); },
         VedeRirurError::Case::invalidJSON},
        {"minify", [] { FormatAndConvertEngine::minifyJSON("", false); }, VedeRirurError::Case::invalidJSON},
        {"json to yaml", [] { FormatAndConvertEngine::jsonToYAML("{"); }, VedeRirurError::Case::invalidJSON},
        {"yaml to json", [] { FormatAndConvertEngine::yamlToJSON("a: 1\n  b: 2", 2, false); },
         VedeRirurError::Case::invalidYAML},
        {"number", [] { FormatAndConvertEngine::convertNumber("12z", NumberBase::decimal); },
         VedeRirurError::Case::invalidNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const VedeRirurError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
        }
    }
}

// Whitespace-only input gets its own message instead of a parse error. Arrays report items and
// objects report keys. Errors give 1-based positions, so "[1," fails at column 4, one past its
// last character.
TEST(FormatAndConvertEngine, ValidatesJSON) {
    const struct {
        const char* text;
        bool isValid;
        std::string message;
    } cases[] = {
        {"   \n ", false, "Input is empty."},
        {"[1, 2]", true, "Valid JSON array (2 items)"},
        {"{}", true, "Valid JSON object (0 keys)"},
        {"42", true, "Valid JSON primitive"},
        {"[1,", false, "JSON Error: Expected value at line 1, column 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = FormatAndConvertEngine::validateJSON(c.text);
        EXPECT_EQ(result.isValid, c.isValid);
        EXPECT_EQ(result.message, c.message);
    }
}

// Lines are rejoined with "\n" whatever break separated them, and the text inside each line,
// whitespace included, is left as is.
TEST(FormatAndConvertEngine, ReversesLines) {
    const struct {
        const char* name;
        std::string text;
        std::string reversed;
    } cases[] = {
        {"three lines", "a\nb\nc", "c\nb\na"},
        {"empty text", "", ""},
        {"trailing break becomes a leading empty line", "a\nb\n", "\nb\na"},
        {"empty lines kept", "a\n\nb", "b\n\na"},
        // Mended: CR LF is one break, not two.
        {"CR LF", "a\r\nb", "b\na"},
        {"every other break", "a\rb\vc\fd\u0085e\u2028f\u2029g", "g\nf\ne\nd\nc\nb\na"},
        {"lines unchanged", "  x \t\ny ", "y \n  x \t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatAndConvertEngine::reverseLines(c.text), c.reversed);
    }
}

// Plain forwarding calls are checked by one result each. textStats and asciiHexDump are compared
// directly with TextCaseAndBaseEngine, so any extra processing in the facade would show. The code
// generators are checked only for the declared type name.
TEST(FormatAndConvertEngine, DelegatesToTheEngines) {
    EXPECT_EQ(FormatAndConvertEngine::formatSQL("select a from t", true), "SELECT\n    a\nFROM t");
    EXPECT_EQ(FormatAndConvertEngine::formatSQL("select a from t", false), "select\n    a\nfrom t");
    EXPECT_EQ(FormatAndConvertEngine::convertCase("user id", TextCaseMode::snakeCase), "user_id");
    EXPECT_EQ(FormatAndConvertEngine::sortLines("b\na", false), "a\nb");
    EXPECT_EQ(FormatAndConvertEngine::deduplicateLines("a\na"), "a");
    EXPECT_EQ(FormatAndConvertEngine::trimEmptyLines("a\n \nb"), "a\nb");
    EXPECT_EQ(FormatAndConvertEngine::convertNumber("255", NumberBase::decimal).hexadecimal, "FF");
    EXPECT_EQ(FormatAndConvertEngine::textStats("ab"), TextCaseAndBaseEngine::textStats("ab"));
    EXPECT_EQ(FormatAndConvertEngine::asciiHexDump("A"), TextCaseAndBaseEngine::asciiHexDump("A"));
    EXPECT_TRUE(FormatAndConvertEngine::parseJSON("[1]").isArray());
    EXPECT_NE(FormatAndConvertEngine::jsonToSwiftCodable(R"({"a":1})", "Root").find("struct Root"),
              std::string::npos);
    EXPECT_NE(FormatAndConvertEngine::jsonToTypeScriptInterface(R"({"a":1})", "Root").find("interface Root"),
              std::string::npos);
}

} // namespace
