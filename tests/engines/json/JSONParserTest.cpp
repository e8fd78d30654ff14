/*
 * Tests JSONParser. It covers the messages it raises with their line and column, how it sorts
 * numbers into integers and doubles, string escapes, duplicate keys kept in order, the 512-level
 * nesting limit, and summarizeRoot's kind and count. The JSONTestSuite files are also read.
 * parseRoot tries a fast path first and falls back to the exact reader. expectFastPathAgrees
 * compares it with parseRootExactly on verdict, tree, written numbers and message. That helper
 * also checks that JSONCodec::rewrite of the bytes equals serializing the exact tree on each
 * compact path, and that summarizeRoot accepts the same texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "base/VedeRirurError.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;
using SV = StructuredValue;

namespace {

// Reads through parseRoot, the reader that tries the fast path first.
SV parse(std::string_view text) {
    return JSONParser(text).parseRoot();
}

// The reader's message for a text, or "" when it is accepted.
std::string errorOf(std::string_view text) {
    // Besides the message, each rejection must carry the invalidJSON error case.
    try {
        JSONParser(text).parseRoot();
    } catch (const VedeRirurError& error) {
        EXPECT_EQ(error.errorCase(), VedeRirurError::Case::invalidJSON);
        return error.message();
    }
    return "";
}

} // namespace

// Each message ends with a one-based line and column. For "[1,\r2 3]" the CR is a column of its
// own: '[' is 1, '1' 2, ',' 3, CR 4, '2' 5, space 6 and '3' 7. For 513 '[' the error lands on the
// 513th bracket, one past the 512 allowed.
TEST(JSONParser, ErrorHeadsAndPositions) {
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty", "", "Unexpected end of input at line 1, column 1."},
        {"only white space", " \t\n\n\n", "Unexpected end of input at line 4, column 1."},
        {"unclosed array", "[1", "Expected ',' or ']' at line 1, column 3."},
        {"comma before brace", "{\"a\":1,}", "Expected string key at line 1, column 8."},
        {"comma before bracket", "[1,]", "Unexpected character ']' at line 1, column 4."},
        {"leading zero", "01", "Unexpected trailing character '1' at line 1, column 2."},
        {"lone minus", "-", "Invalid number at line 1, column 2."},
        {"minus letter", "-a", "Invalid number at line 1, column 2."},
        {"point without digit", "1.", "Expected digit after decimal point at line 1, column 3."},
        {"exponent without digit", "1e+", "Expected exponent digit at line 1, column 4."},
        {"plus sign", "+1", "Unexpected character '+' at line 1, column 1."},
        {"leading point", ".5", "Unexpected character '.' at line 1, column 1."},
        {"NaN", "NaN", "Unexpected character 'N' at line 1, column 1."},
        {"single quotes", "'a'", "Unexpected character ''' at line 1, column 1."},
        {"non-ASCII value", "[\xC3\xA9]", "Unexpected character '\xC3\xA9' at line 1, column 2."},
        {"literal mismatch", "[tru]", "Expected 'true' at line 1, column 5."},
        {"literal cut off", "nul", "Expected 'null' at line 1, column 4."},
        {"null then x", "nullx", "Unexpected trailing character 'x' at line 1, column 5."},
        {"key without quotes", "{a:1}", "Expected string key at line 1, column 2."},
        {"missing colon", "{\"k\\u00e9y\" 1}", "Expected ':' after key 'k\xC3\xA9y' at line 1, column 13."},
        {"object cut off", "{\"a\":1", "Expected ',' or '}' at line 1, column 7."},
        {"object bad separator", "{\"a\":1;", "Expected ',' or '}' at line 1, column 7."},
        {"array bad separator", "[1 2]", "Expected ',' or ']' at line 1, column 4."},
        {"value missing after comma", "[1,", "Expected value at line 1, column 4."},
        {"unterminated string", "\"abc", "Unterminated string literal at line 1, column 5."},
        {"raw line feed", "[\"a\nb\"]", "Unescaped control character in string at line 2, column 1."},
        {"raw tab", "\"a\tb\"", "Unescaped control character in string at line 1, column 4."},
        {"raw NUL", std::string("\"\0\"", 3), "Unescaped control character in string at line 1, column 3."},
        {"escape at end", "\"\\", "Unterminated escape sequence at line 1, column 3."},
        {"invalid escape", "\"\\x\"", "Invalid escape '\\x' at line 1, column 4."},
        {"escaped line feed", "\"\\\n\"", "Invalid escape '\\\n' at line 2, column 1."},
        {"lone high surrogate", "\"\\uD83D\"", "Invalid UTF-16 surrogate pair at line 1, column 8."},
        {"high then A", "\"\\uD83D\\u0041\"", "Invalid low surrogate at line 1, column 14."},
        {"lone low surrogate", "\"\\uDE00\"", "Invalid unicode scalar at line 1, column 8."},
        {"two hex digits at end", "\"\\u12", "Incomplete unicode escape at line 1, column 4."},
        {"two hex digits then quote", "\"\\u12\"", "Incomplete unicode escape at line 1, column 4."},
        {"bad hex digit", "\"\\u12G4\"", "Invalid hex escape '\\u12G4' at line 1, column 8."},
        {"number beyond double", "[1e400]", "Invalid numeric value '1e400' at line 1, column 7."},
        {"integer beyond double", "-" + std::string(400, '9'),
         "Invalid numeric value '-" + std::string(400, '9') + "' at line 1, column 402."},
        {"byte-order mark", "\xEF\xBB\xBF{}", "Unexpected character '\xEF\xBB\xBF' at line 1, column 1."},
        {"invalid UTF-8 in string", "[\"a\xFF\"]", "Invalid UTF-8 sequence at line 1, column 4."},
        {"invalid UTF-8 outside", "\xC0", "Invalid UTF-8 sequence at line 1, column 1."},
        {"trailing comma in text", "{} ,", "Unexpected trailing character ',' at line 1, column 4."},
        // Columns count scalars: an emoji is one column, a flag two; CR is a column, CR LF one line.
        {"emoji column", "[\"\xF0\x9F\x98\x80\" x", "Expected ',' or ']' at line 1, column 6."},
        {"flag columns", "[\"\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7\" x",
         "Expected ',' or ']' at line 1, column 7."},
        {"carriage return", "[1,\r2 3]", "Expected ',' or ']' at line 1, column 7."},
        {"CR LF", "[1,\r\n2 3]", "Expected ',' or ']' at line 2, column 3."},
        {"too deep", std::string(513, '['), "Nesting deeper than 512 levels at line 1, column 513."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.text), c.message);
    }
}

// Integers that fit int64 stay integers, so INT64_MAX and INT64_MIN are exact, and one past either
// end becomes a double. A point or an exponent always makes a double, and "-0" is integer 0.
TEST(JSONParser, ScalarsAndNumberKinds) {
    const struct {
        const char* text;
        SV expected;
    } cases[] = {
        {"42", SV::integer(42)},
        {" \"s\" ", SV::string("s")},
        {"true", SV::boolean(true)},
        {"false", SV::boolean(false)},
        {"null", SV::null()},
        {"-0", SV::integer(0)},
        {"1.0", SV::number(1.0)},
        {"1e2", SV::number(100.0)},
        {"1E-2", SV::number(0.01)},
        {"9223372036854775807", SV::integer(INT64_MAX)},
        {"-9223372036854775808", SV::integer(INT64_MIN)},
        {"9223372036854775808", SV::number(9223372036854775808.0)},
        {"-9223372036854775809", SV::number(-9223372036854775809.0)},
        {"123456789012345678", SV::integer(123456789012345678)},
        {"1e-400", SV::number(0.0)},
        {"0.1", SV::number(0.1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SV value = parse(c.text);
        EXPECT_EQ(value.kind(), c.expected.kind());
        EXPECT_EQ(value, c.expected);
    }
    // Signs are checked directly because equality does not tell -0.0 from 0.0. "-1e-400"
    // underflows to a negative zero.
    const SV negativeZero = parse("-0.0");
    ASSERT_TRUE(negativeZero.isNumber());
    EXPECT_TRUE(std::signbit(negativeZero.asNumber()));
    EXPECT_TRUE(std::signbit(parse("-1e-400").asNumber()));
}

TEST(JSONParser, StringsDecodeEscapesAndKeepText) {
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\u0000")", std::string(1, '\0')},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u00e9\u00C9")", "\xC3\xA9\xC3\x89"},
        {"\"\xE2\x80\xA8\x7F caf\xC3\xA9\"", "\xE2\x80\xA8\x7F caf\xC3\xA9"},
        {R"("a long plain run of text without any escape at all, longer than eight")",
         "a long plain run of text without any escape at all, longer than eight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text).asString(), c.expected);
    }
}

// Members keep text order, and both "b" entries and the empty key survive.
TEST(JSONParser, ObjectsKeepOrderAndDuplicates) {
    const SV value = parse(R"({"b": 1, "a": 2, "b": [true, null, {}], "": "x"})");
    const SV expected = SV::object({
        {"b", SV::integer(1)},
        {"a", SV::integer(2)},
        {"b", SV::array({SV::boolean(true), SV::null(), SV::object()})},
        {"", SV::string("x")},
    });
    EXPECT_EQ(value, expected);
    // The first "b" holds an integer, so find returns the later duplicate.
    EXPECT_EQ(value.find("b")->kind(), SV::Kind::array);
    // A missing key gives nullptr, not an exception.
    EXPECT_EQ(value.find("zz"), nullptr);
}

// Exactly maximumDepth levels of arrays or objects are read.
TEST(JSONParser, NestingUpToTheLimitIsRead) {
    const int depth = JSONParser::maximumDepth;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    const SV value = parse(text);
    EXPECT_TRUE(value.isArray());
    const std::string objects = [&] {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "{\"a\":";
        s += "1";
        s += std::string(depth, '}');
        return s;
    }();
    EXPECT_TRUE(parse(objects).isObject());
    // The outer object makes 513 levels. Its '{' is at column 1 and the inner text starts at
    // column 6, five characters per level. The 512th inner '{' is therefore at 6 + 5 * 511 = 2561.
    EXPECT_EQ(errorOf("{\"a\":" + objects + "}"), "Nesting deeper than 512 levels at line 1, column 2561.");
}

// The count is the root's members or items, duplicates included, and 0 for scalars.
TEST(JSONParser, SummaryMatchesTheTree) {
    const struct {
        const char* text;
        SV::Kind kind;
        std::size_t count;
    } cases[] = {
        {"{\"a\":1,\"a\":[1,2,3]}", SV::Kind::object, 2},
        {"[[1,2],[3]]", SV::Kind::array, 2},
        {"[]", SV::Kind::array, 0},
        {"\"x\"", SV::Kind::string, 0},
        {"-1.5", SV::Kind::number, 0},
        {"7", SV::Kind::integer, 0},
        {"false", SV::Kind::boolean, 0},
        {"null", SV::Kind::null, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto summary = JSONParser(c.text).summarizeRoot();
        EXPECT_EQ(summary.kind, c.kind);
        EXPECT_EQ(summary.count, c.count);
    }
    try {
        // summarizeRoot must reject with the same message parseRoot gives.
        JSONParser("{\"k\" 1}").summarizeRoot();
        ADD_FAILURE() << "accepted";
    } catch (const VedeRirurError& error) {
        EXPECT_EQ(error.message(), "Expected ':' after key 'k' at line 1, column 6.");
    }
}

// y_ files are accepted, n_ files rejected, i_ files either; none may crash or hang.
TEST(JSONParser, JSONTestSuiteConformance) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "conformance" / "JSONTestSuite" / "test_parsing";
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << dir << " not found";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(name);
        const std::string text = VedeRirurTest::readFile(entry.path());
        bool accepted = true;
        std::string message;
        try {
            JSONParser(text).parseRoot();
        } catch (const VedeRirurError& error) {
            accepted = false;
            message = error.message();
        }
        // The summary reader must accept exactly what parseRoot accepts, and reject with the same
        // message.
        bool summaryAccepted = true;
        try {
            JSONParser(text).summarizeRoot();
        } catch (const VedeRirurError& error) {
            summaryAccepted = false;
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_EQ(summaryAccepted, accepted);
        // Files starting with i_ are held only to the agreement above.
        if (name.starts_with("y_")) {
            EXPECT_TRUE(accepted) << message;
        } else if (name.starts_with("n_")) {
            EXPECT_FALSE(accepted);
        }
        ++files;
    }
    // Guards against a directory that exists but holds few or none of the files.
    EXPECT_GT(files, 300u);
}

namespace {

// What the exact reader alone makes of a text: its tree, or its message.
struct ExactOutcome {
    bool accepted = true;
    SV value;
    std::string message;
};

// Runs only the exact reader, giving the reference that parseRoot is held to.
ExactOutcome exactly(std::string_view text) {
    ExactOutcome outcome;
    try {
        outcome.value = JSONParser(text).parseRootExactly();
    } catch (const VedeRirurError& error) {
        outcome.accepted = false;
        outcome.message = error.message();
    }
    return outcome;
}

// The reader (simdjson first, the exact reader on whatever it refuses) against the exact reader alone:
// the same verdict, the same tree (numbers bit for bit) and the same message. Texts are padded with JSON
// white space past the fast path's minimum size, so both ways are taken.
void expectFastPathAgrees(std::string text) {
    // Pads with spaces to 300 bytes, which changes neither the value nor any error position.
    if (text.size() < 300)
        text.append(300 - text.size(), ' ');
    const ExactOutcome exact = exactly(text);
    // A view is copied into the fast path's padded buffer; a string with spare capacity is read in place,
    // and what lies past its end (here an unclosed string and containers) must not change the reading.
    std::string inPlace = text;
    // Forty three-byte rounds, 120 bytes, are appended and then cut off again, so the in-place
    // string holds the same text.
    for (int i = 0; i < 40; ++i)
        inPlace += "\"[{";
    inPlace.resize(text.size());
    // The same text is read twice: once through a string_view and once from the string itself.
    for (const bool viewed : {true, false}) {
        SCOPED_TRACE(viewed ? "read through a view" : "read in place");
        ExactOutcome read;
        try {
            read.value =
                viewed ? JSONParser(std::string_view(text)).parseRoot() : JSONParser(inPlace).parseRoot();
        } catch (const VedeRirurError& error) {
            read.accepted = false;
            read.message = error.message();
        }
        // A verdict mismatch stops this text, because comparing messages or trees after it would
        // be meaningless.
        ASSERT_EQ(read.accepted, exact.accepted) << exact.message;
        EXPECT_EQ(read.message, exact.message);
        if (exact.accepted) {
            EXPECT_EQ(read.value, exact.value);
            // Equality treats 0.0 and -0.0 alike; the written text tells them apart.
            EXPECT_EQ(JSONCodec::serialize(read.value, 0, false, 0, false),
                      JSONCodec::serialize(exact.value, 0, false, 0, false));
        }
    }
    // Paths that useCompactPath reports as unavailable on this processor are skipped.
    if (exact.accepted) {
        const std::string compact = JSONCodec::serialize(exact.value, 0, false, 0, false);
        // Minified straight from the bytes, as the writer writes the tree, on each processor path there is.
        for (const auto path : {JSONCodec::CompactPath::gather, JSONCodec::CompactPath::wide,
                                JSONCodec::CompactPath::portable}) {
            if (JSONCodec::useCompactPath(path)) {
                EXPECT_EQ(JSONCodec::rewrite(text, 0, false, false), compact) << "compact path " << int(path);
            }
        }
        // Restores the best path so later tests run with the default.
        JSONCodec::useCompactPath(JSONCodec::CompactPath::best);
    }
    bool summaryAccepted = true;
    try {
        JSONParser(text).summarizeRoot();
    } catch (const VedeRirurError&) {
        summaryAccepted = false;
    }
    // summarizeRoot must share the exact reader's verdict.
    EXPECT_EQ(summaryAccepted, exact.accepted);
}

// Builds empty arrays nested to the given depth, e.g. nested(2) is "[[]]".
std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

} // namespace

// Texts at the readers' edges: integers around the int64 and uint64 limits, underflow and
// overflow, lone and broken surrogate escapes, and invalid UTF-8 inside strings. Also trailing
// commas, leading zeros, bare points and signs, a raw tab, trailing text, a byte-order mark, form
// feed and no-break space. Depths around 512 are included, where an enclosing object adds one
// level, so nested(512) is refused inside it.
TEST(JSONParser, FastPathAgreesWithTheExactReader) {
    const std::vector<std::string> cases = {
        R"({"a": [1, -0, -0.0, 1e-400, -1e-400, 1e400, 0.1, 1E+2, 123456789012345678901234567890]})",
        "[9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809]",
        "[18446744073709551615, 18446744073709551616, 4.9e-324, 2.2250738585072011e-308]",
        R"(["\uD83D\uDE00", "\uDC00", "\uD800", "\uD800\u0041", "\u0000", "a\/b", "\u00e9"])",
        "[\"a\x01\", \"\xC3\xA9\", \"\xED\xA0\x80\", \"\xC0\x80\", \"\xF4\x90\x80\x80\"]",
        R"({"k": 1, "k": 2, "": null, "z": true, "a": false})",
        "[1,]",
        "{\"a\" 1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[\"\t\"]",
        "[1] x",
        "\xEF\xBB\xBF[1]",
        "[1]\x0c",
        "\u00a0[1]",
        "[nul]",
        "[truex]",
        nested(511),
        nested(512),
        nested(513),
        nested(1025),
        "{\"a\":" + nested(511) + "}",
        "{\"a\":" + nested(512) + "}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        expectFastPathAgrees(text);
    }
}

// Every .json file under the shared fixtures and the engine test sources goes through the same
// comparison.
TEST(JSONParser, FastPathAgreesOnTheJSONFixtures) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    for (const auto& dir : {shared / "fixtures", VedeRirurTest::sourceDir() / "tests/engines"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json")
                continue;
            SCOPED_TRACE(entry.path().string());
            expectFastPathAgrees(VedeRirurTest::readFile(entry.path()));
        }
    }
}

// The conformance files again, here held to agreement between the two readers rather than to their
// y_ and n_ verdicts.
TEST(JSONParser, FastPathAgreesOnJSONTestSuite) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "conformance" / "JSONTestSuite" / "test_parsing";
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << dir << " not found";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        expectFastPathAgrees(VedeRirurTest::readFile(entry.path()));
    }
}
