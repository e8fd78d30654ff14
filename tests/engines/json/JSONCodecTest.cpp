#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "base/VedeRirurError.h"
#include "format/FormatAndConvertEngine.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;
using SV = StructuredValue;

namespace {

std::string pretty(const SV& value, int indent = 2, bool sort = false) {
    return JSONCodec::serialize(value, indent, sort, 0, true);
}

std::string compact(const SV& value, bool sort = false) {
    return JSONCodec::serialize(value, 0, sort, 0, false);
}

SV parse(std::string_view text) {
    return JSONParser(text).parseRoot();
}

} // namespace

TEST(JSONCodec, PrettyAndCompactLayout) {
    const SV sample = SV::object({
        {"a", SV::integer(1)},
        {"b", SV::array({SV::boolean(true), SV::null()})},
    });
    EXPECT_EQ(pretty(sample), "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}");
    EXPECT_EQ(compact(sample), "{\"a\":1,\"b\":[true,null]}");

    const struct {
        const char* name;
        SV value;
        std::string pretty4;
        std::string compact;
    } cases[] = {
        {"empty object", SV::object(), "{}", "{}"},
        {"empty array", SV::array(), "[]", "[]"},
        {"nested empties", SV::object({{"k", SV::object()}, {"l", SV::array()}}),
         "{\n    \"k\": {},\n    \"l\": []\n}", "{\"k\":{},\"l\":[]}"},
        {"scalars", SV::array({SV::string("x"), SV::integer(INT64_MIN), SV::number(3), SV::boolean(false)}),
         "[\n    \"x\",\n    -9223372036854775808,\n    3.0,\n    false\n]",
         "[\"x\",-9223372036854775808,3.0,false]"},
        {"string root", SV::string("a\"b"), "\"a\\\"b\"", "\"a\\\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pretty(c.value, 4), c.pretty4);
        EXPECT_EQ(compact(c.value), c.compact);
    }
    // The depth argument indents the closing bracket of the value written.
    EXPECT_EQ(JSONCodec::serialize(SV::array({SV::integer(1)}), 2, false, 1, true), "[\n    1\n  ]");
}

TEST(JSONCodec, SortIsStableByScalarOrder) {
    const SV value = parse(R"({"b":1,"a":2,"B":3,"ab":4,"a":5,"é":6,"z":{"y":1,"x":2}})");
    EXPECT_EQ(compact(value, true), R"({"B":3,"a":2,"a":5,"ab":4,"b":1,"z":{"x":2,"y":1},"é":6})");
    EXPECT_EQ(compact(value, false), R"({"b":1,"a":2,"B":3,"ab":4,"a":5,"é":6,"z":{"y":1,"x":2}})");
    // Canonically equivalent keys (precomposed e-acute and e + combining acute) are equal keys: stored order.
    const SV equivalent =
        SV::object({{"e\xCC\x81", SV::integer(1)}, {"\xC3\xA9", SV::integer(2)}, {"f", SV::null()}});
    EXPECT_EQ(compact(equivalent, true), "{\"f\":null,\"e\xCC\x81\":1,\"\xC3\xA9\":2}");
}

TEST(JSONCodec, NumberTextExamples) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.0, "2.0"},
        {2.5, "2.5"},
        {-12.0, "-12.0"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {100000000000000.0, "100000000000000.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {3.14, "3.14"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {0.1 + 0.2, "0.30000000000000004"},
        // Either side of where the plain layout starts and stops.
        {std::nextafter(0.0001, 0.0), "9.999999999999999e-05"},
        {-std::nextafter(0.0001, 1.0), "-0.00010000000000000002"},
        {std::nextafter(1e16, 0.0), "9999999999999998.0"},
        {-std::nextafter(1e16, 2e16), "-1.0000000000000002e+16"},
        {4503599627370495.5, "4503599627370495.5"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JSONCodec::numberText(c.value), c.text);
    }
}

// Python's repr uses the same layout; the fixture holds its text for a few thousand doubles.
TEST(JSONCodec, NumberTextMatchesReferenceForRandomDoubles) {
    std::istringstream lines(VedeRirurTest::readFile(
        VedeRirurTest::sourceDir() / "tests/engines/json/fixtures/JSONCodec/number-text.txt"));
    std::string hex;
    std::string expected;
    int count = 0;
    std::string array = "[0";
    while (lines >> hex >> expected) {
        const double value = std::bit_cast<double>(std::stoull(hex, nullptr, 16));
        ASSERT_EQ(JSONCodec::numberText(value), expected) << hex;
        // And it reads back as the same double.
        ASSERT_EQ(parse(expected).asNumber(), value) << hex;
        char longer[40];
        const auto written =
            std::to_chars(longer, longer + sizeof longer, value, std::chars_format::general, 17);
        array += ", " + expected + ", " + std::string(longer, written.ptr);
        ++count;
    }
    EXPECT_GT(count, 3000);
    // Minified straight from the bytes, these spellings and their 17-digit ones read as the tree writes them.
    array += "]";
    EXPECT_EQ(JSONCodec::rewrite(array, 0, false, false),
              JSONCodec::serialize(JSONParser(array).parseRootExactly(), 0, false, 0, false));
}

TEST(JSONCodec, EscapeString) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"\t\"\\\x1B", "\\t\\\"\\\\\\u001b"},
        {"/ \xF0\x9F\x98\x80 \x7F \xE2\x80\xA8", "/ \xF0\x9F\x98\x80 \x7F \xE2\x80\xA8"},
        {"\b\f\n\r", "\\b\\f\\n\\r"},
        {std::string("\0\x1F", 2), "\\u0000\\u001f"},
        {"a plain text longer than eight bytes with \"one\" quote",
         "a plain text longer than eight bytes with "
         "\\\"one\\\" quote"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JSONCodec::escapeString(c.text), c.escaped);
    }
}

TEST(JSONCodec, Validate) {
    const struct {
        std::string text;
        bool valid;
        std::string message;
    } cases[] = {
        {" \n\t\n ", false, "Input is empty."},
        {"", false, "Input is empty."},
        {"\n\n[1,]", false, "JSON Error: Unexpected character ']' at line 1, column 4."},
        {"\xC2\xA0\x0C{}\xE2\x80\xA8", true, "Valid JSON object (0 keys)"},
        {"\xEF\xBB\xBF{}", false, "JSON Error: Unexpected character '\xEF\xBB\xBF' at line 1, column 1."},
        {"42", true, "Valid JSON primitive"},
        {"null", true, "Valid JSON primitive"},
        {"[]", true, "Valid JSON array (0 items)"},
        {"[[1,2],{}]", true, "Valid JSON array (2 items)"},
        {R"({"a":1})", true, "Valid JSON object (1 keys)"},
        {R"({"a":1,"a":{"b":2,"c":3}})", true, "Valid JSON object (2 keys)"},
        {R"({"a" 1})", false, "JSON Error: Expected ':' after key 'a' at line 1, column 6."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JSONCodec::validate(c.text), (JSONCodec::ValidationResult{c.valid, c.message}));
    }
}

TEST(JSONCodec, WriteThenReadGivesTheSameValue) {
    const char* texts[] = {
        R"({"a":[1,-2.5,1e300,-0.0,"x\u0000y\n",true,null,{}],"b":{"c":[[]]},"a":9223372036854775807})",
        R"(["\ud83d\ude00","\u2028",0.1,5e-324,-9223372036854775808])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const SV value = parse(text);
        for (bool sorted : {false, true}) {
            EXPECT_EQ(parse(compact(value, sorted)), parse(compact(parse(pretty(value, 3, sorted)), sorted)));
        }
        EXPECT_EQ(parse(compact(value)), value);
        EXPECT_EQ(parse(pretty(value, 8)), value);
    }
}

TEST(JSONCodec, WriterRefusesTreesDeeperThanTheReaderAllows) {
    SV deep = SV::array();
    for (int i = 0; i < JSONParser::maximumDepth; ++i)
        deep = SV::array({std::move(deep)});
    EXPECT_THROW(compact(deep), VedeRirurError);
    EXPECT_NO_THROW(compact(deep.asArray()[0]));
}

namespace {

// The value after a string of every length up to a block, each read both from a copy and in place.
void expectCompactRewriteAtEveryOffset(const std::string& value) {
    for (std::size_t offset = 0; offset < 64; ++offset) {
        const std::string text =
            "[\"" + std::string(offset, 'x') + "\", " + value + "]" + std::string(256, ' ');
        SCOPED_TRACE(text);
        const std::string expected =
            JSONCodec::serialize(JSONParser(text).parseRootExactly(), 0, false, 0, false);
        EXPECT_EQ(JSONCodec::rewrite(text, 0, false, false), expected);
        // Read in place from a string whose spare capacity holds an unclosed document.
        std::string inPlace;
        inPlace.reserve(text.size() + 128);
        inPlace.assign(text.size() + 128, '[');
        inPlace.replace(0, text.size(), text);
        inPlace.resize(text.size());
        EXPECT_EQ(FormatAndConvertEngine::minifyJSON(inPlace, false), expected);
    }
}

} // namespace

// The compact text is written from the bytes where it can be: every number spelling and escape the writer
// spells otherwise, at every offset of the 64-byte blocks the bytes are read in, gives what writing the
// exact reader's tree gives.
TEST(JSONCodec, CompactRewriteOfNumbersAndEscapesAtEveryOffset) {
    const std::vector<std::string> values = {
        "[1, -0, -0.0, 0.0, 0.00, 1.0, 1.50, 1e2, 1E+2, 1e-5, 0.0001, 0.00001, 0.5e1, 50e-1, 5e0, 0e0, "
        "-0e-0]",
        "[123456789012345678, 1234567890123456789, 12345678901234567890, -9223372036854775808, "
        "-9223372036854775809, 999999999999999.0, 9999999999999999.0, 1e15, 1e16, 123456789012345.6, "
        "1234567890123456.7, 0.000123456789012345, 0.41513686292334984, 3.690382747843137e-11]",
        "[1e-400, -1e-400, 4.9e-324, 2.2250738585072011e-308, 1.7976931348623157e308]",
        R"(["a\/b", "\u0041", "\u00e9\u00E9", "\u001F\u001f\u0000", "\uD83D\uDE00", "\\", "\\u0041", "\"", "x\\\\\/"])",
        R"(["\b\f\n\r\t", "\u0022\u005c\u002F", "digits 1,2 :3 [4 -5", {"a,b": -2, "c:": [3, "[4"], "d\"": 5, "e\\": 6}])",
        // Numbers measured 32 bytes at a time (a string after them keeps those bytes within the text),
        // around the lengths and digit counts where the spelling changes, and past the 32 bytes.
        "[12345678901234.5, 123456789012345.60, 0.0000000000000001, 0.000000000000000100, "
        "-0.000123456789012, "
        "0.00001234, 0.0001234, 0.00012340, 10.0, -0.50, 7, -7, 0, 1e5, -1.5E-5, 123456789012345678, "
        "-123456789012345678, 1234567890123456789, 9999999999999999999, "
        "100000000000000000000000000000.5, "
        "1.00000000000000000000000000001, \"" +
            std::string(40, 'y') + "\"]",
        // Integers of 15 to 19 characters and decimals of 15 to 17, where reading them one by one starts.
        "[123456789012345, 1234567890123456, -1234567890123456, 12345678901234567, -12345678901234567, "
        "-123456789012345678, 1234567890123456789, 12345678901234.5, -12345678901234.5, 123456789012345.6, "
        "-123456789012345.6, 1234567890123456.5, 1234567890123.450, 0.1234567890123, \"" +
            std::string(40, 'y') + "\"]",
        // White space of every kind between values, in runs longer than a block, and kept inside strings.
        "[ 1 ,\n\t\r 2.50 ,\r\n \"a  b \" , {\t\"k\" :\n [ ] ,\"l\":" + std::string(70, ' ') + "-0 }," +
            std::string(130, '\n') + "\"\\u0041 \\/\"\t]",
    };
    // Every processor path this machine has: most desktops take the portable one.
    for (const auto path :
         {JSONCodec::CompactPath::gather, JSONCodec::CompactPath::wide, JSONCodec::CompactPath::portable}) {
        if (!JSONCodec::useCompactPath(path))
            continue;
        SCOPED_TRACE("compact path " + std::to_string(static_cast<int>(path)));
        for (const std::string& value : values)
            expectCompactRewriteAtEveryOffset(value);
    }
    JSONCodec::useCompactPath(JSONCodec::CompactPath::best);
}

// Writing straight from the text (simdjson's read when it accepts it) gives what writing the exact
// reader's tree gives, and the studio's one read gives validate()'s line and the same output or error.
TEST(JSONCodec, RewriteMatchesWritingTheTree) {
    const std::string filler(300, ' ');
    const std::vector<std::string> texts = {
        R"({"b": [1, 2.50, -0.0, 1e21, 18446744073709551615, "x\u0041\n"], "a": {"é": 1, "e\u0301": 2, "d": {}}})",
        R"([{"k": 1, "k": 0}, [], {}, "\u001f", true, null, 12345678901234567890123])",
        "\n  [1, 2,\n 3]  \n",
        "\xC2\xA0[1, 2]\n",
        "[1, 2",
        "\n\n{\"a\" 1}\n",
        "",
    };
    for (const std::string& base : texts) {
        for (const std::string& text : {base, base + filler, filler + base}) {
            SCOPED_TRACE(text);
            for (const bool pretty : {true, false}) {
                for (const bool sortKeys : {false, true}) {
                    const std::int64_t indent = pretty ? 4 : 0;
                    std::string expected;
                    bool ok = true;
                    try {
                        expected = JSONCodec::serialize(JSONParser(text).parseRootExactly(), indent, sortKeys,
                                                        0, pretty);
                    } catch (const VedeRirurError& error) {
                        ok = false;
                        expected = error.errorDescription();
                        EXPECT_THROW(JSONCodec::rewrite(text, indent, sortKeys, pretty), VedeRirurError);
                    }
                    if (ok) {
                        EXPECT_EQ(JSONCodec::rewrite(text, indent, sortKeys, pretty), expected);
                    }
                    const JSONCodec::Rewritten both =
                        JSONCodec::validateAndRewrite(text, indent, sortKeys, pretty);
                    EXPECT_EQ(both.validation, JSONCodec::validate(text));
                    EXPECT_EQ(both.written, ok);
                    EXPECT_EQ(both.output, expected);
                }
            }
        }
    }
}
