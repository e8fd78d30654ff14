/*
 * Tests YAMLParser by feeding it YAML text and checking what it reads or which error it throws.
 * The read cases state their expected values as JSON text, read by JSONParser, and compare both
 * sides as JSONCodec output and with ==. The error cases match the error kind and the exact
 * message. Extra tests check the nesting bound from both sides and that padding a line with 4096
 * spaces does not change its reading. A seeded random test compares flow collections against a
 * simple reference reader, and the last test calls the number helpers directly.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "format/YAMLParser.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

// Builds expected values with the JSON reader, so each case can state its result as compact JSON
// text.
StructuredValue json(std::string_view text) {
    return JSONParser(text).parseRoot();
}

std::string show(const StructuredValue& value) {
    // Both sides of every comparison go through this same call, so whatever the serializer's flags
    // choose applies equally to each side, and a mismatch prints as readable text.
    return JSONCodec::serialize(value, 0, false, 0, false);
}

// One table row: name labels the case in SCOPED_TRACE output, yaml is the input, and expectedJSON
// is the value it must read as.
struct ReadCase {
    const char* name;
    std::string yaml;
    std::string expectedJSON;
};

TEST(YAMLParser, ReadsTheSubset) {
    // Expected readings that are floating numbers are written with a fraction, such as 26.0 for
    // 0x1A and 5.0 for "5.", while integer readings such as 012 → 12 have none. The serialized
    // comparison therefore also shows whether a scalar was typed as an integer or as a number.
    const ReadCase cases[] = {
        // Block structure.
        {"sequence under its key at the same indent", "items:\n- a\n- b", R"({"items":["a","b"]})"},
        {"sequence indented under its key", "items:\n  - a\n  - b", R"({"items":["a","b"]})"},
        {"nested mappings", "a:\n  b:\n    c: 1\n  d: 2\ne: 3", R"({"a":{"b":{"c":1},"d":2},"e":3})"},
        {"duplicate keys kept in order", "a: 1\nb: 2\na: 3", R"({"a":1,"b":2,"a":3})"},
        {"object items", "- name: x\n  age: 3\n- name: y", R"([{"name":"x","age":3},{"name":"y"}])"},
        {"object item with nested values", "- a:\n    - 1\n  b:\n    c: d", R"([{"a":[1],"b":{"c":"d"}}])"},
        {"nested sequences", "-\n  - a\n  - b\n-\n  - c", R"([["a","b"],["c"]])"},
        {"dash item whose text is a dash item", "- - a", R"(["- a"])"},
        {"empty item", "- \n- x", R"([null,"x"])"},
        {"key without value", "k:", R"({"k":null})"},
        {"key without value before a sibling", "k:\nj: 1", R"({"k":null,"j":1})"},
        {"top-level scalar", "hello world", R"("hello world")"},
        {"colon without space is text", "time: 12:30", R"({"time":"12:30"})"},
        {"a:b alone is a string", "a:b", R"("a:b")"},
        {"document markers and comments skipped", "# head\n---\na: 1 # one\n\n# tail\n...\n", R"({"a":1})"},
        {"CR LF line ends", "a: 1\r\nb:\r\n  - x\r\n", R"({"a":1,"b":["x"]})"},
        {"lone CR stays in the text", "a: x\ry", "{\"a\":\"x\\ry\"}"},
        {"non-ASCII keys and values", "ключ: значение\n名前: 鈴木", R"({"ключ":"значение","名前":"鈴木"})"},
        {"no-break space trimmed like a space", "a: \u00A0x\u00A0", R"({"a":"x"})"},
        // Comments and quotes.
        {"apostrophe opens a quoted stretch", "note: it's # here", R"({"note":"it's # here"})"},
        {"comment after a space", "note: its # here", R"({"note":"its"})"},
        {"comment after a tab", "note: its\t# here", R"({"note":"its"})"},
        {"hash inside a word", "tag: a#b", R"({"tag":"a#b"})"},
        {"hash in quotes", R"(a: "#x" # y)", R"({"a":"#x"})"},
        {"escaped quote does not close", R"(a: "x\" # y")", R"({"a":"x\" # y"})"},
        {"single quotes", "a: 'it''s'", R"({"a":"it's"})"},
        {"double quotes with escapes", R"(a: "a\tb\u00e9")", R"({"a":"a\tbé"})"},
        {"quoted empty", "a: ''\nb: \"\"", R"({"a":"","b":""})"},
        {"quoted key unescaped", R"("a\"b": 1)", R"({"a\"b":1})"},
        {"quoted key with colon", R"("a: b": 1)", R"({"a: b":1})"},
        {"single-quoted key", "'it''s': 1", R"({"it's":1})"},
        // Explicit keys: "? " and the key alone on a line, its value after ":" on the next.
        {"explicit key with a scalar", "? \"a: b\"\n: 1\nc: 2", R"({"a: b":1,"c":2})"},
        {"explicit plain key", "? a\n: x # note", R"({"a":"x"})"},
        {"explicit key with a block under its colon", "? \"a\"\n:\n  - 1\n? b\n:\n  c: d",
         R"({"a":[1],"b":{"c":"d"}})"},
        {"explicit key with its sequence at the same indent", "? a\n:\n- 1", R"({"a":[1]})"},
        {"explicit key without a value", "? a\nb: 1", R"({"a":null,"b":1})"},
        {"explicit key whose colon is indented differently has no value", "a:\n  ? b\n: 1",
         R"({"a":{"b":null},"":1})"},
        {"explicit keys in an object item", "- ? a\n  : 1\n  ? b\n  : 2\n  c: 3\n- x",
         R"([{"a":1,"b":2,"c":3},"x"])"},
        {"a question mark before a key-value pair stays in the key", "? a: 1", R"({"? a":1})"},
        {"a question mark without a blank is text", "?a", R"("?a")"},
        // Scalar typing.
        {"leading zeros", "v: 012", R"({"v":12})"},
        {"plus sign", "v: +5", R"({"v":5})"},
        {"int64 bounds", "- 9223372036854775807\n- -9223372036854775808",
         R"([9223372036854775807,-9223372036854775808])"},
        {"beyond int64 is a number", "v: 9223372036854775808", R"({"v":9223372036854775808.0})"},
        {"hexadecimal", "v: 0x1A", R"({"v":26.0})"},
        {"leading point", "v: .5", R"({"v":0.5})"},
        {"trailing point", "v: 5.", R"({"v":5.0})"},
        {"exponent", "v: 1e3", R"({"v":1000.0})"},
        {"underscore is text", "v: 1_000", R"({"v":"1_000"})"},
        {"yes is text", "v: Yes", R"({"v":"Yes"})"},
        {"on and off are text", "- on\n- off", R"(["on","off"])"},
        {"tilde", "v: ~", R"({"v":null})"},
        {"null in any case", "- NULL\n- Null", R"([null,null])"},
        {"booleans in any case", "- TRUE\n- False", R"([true,false])"},
        {".inf stays text", "v: .inf", R"({"v":".inf"})"},
        {"0x alone is text", "v: 0x", R"({"v":"0x"})"},
        {"two signs are text", "v: +-5", R"({"v":"+-5"})"},
        // Flow collections.
        {"flow sequence", "v: [1, two, 'three', \"four\"]", R"({"v":[1,"two","three","four"]})"},
        {"empty piece is null", "v: [1, , 2]", R"({"v":[1,null,2]})"},
        {"trailing comma adds nothing", "v: [1, 2,]", R"({"v":[1,2]})"},
        {"flow mapping", "v: {a: 1, b: [x, {c: d}]}", R"({"v":{"a":1,"b":["x",{"c":"d"}]}})"},
        {"empty flow collections", "- []\n- {}\n- [ ]", R"([[],{},[]])"},
        {"commas inside quotes", "v: ['a, b', \"c, d\"]", R"({"v":["a, b","c, d"]})"},
        {"flow mapping with quoted key", "v: {\"a b\": 1}", R"({"v":{"a b":1}})"},
        {"a closer too many splits as a walk of each piece's own text", "v: [[a, b]], c]",
         R"({"v":[["a","b]"],"c"]})"},
        // Block scalars.
        {"literal", "text: |\n  line one\n  line two\nnext: 1",
         R"({"text":"line one\nline two\n","next":1})"},
        {"literal strip", "text: |-\n  a\n  b", R"({"text":"a\nb"})"},
        {"folded", "text: >\n  a\n  b\n", R"({"text":"a b\n"})"},
        {"folded strip", "text: >-\n  a\n  b", R"({"text":"a b"})"},
        {"block keeps relative indentation, blank lines and comments", "t: |\n  a\n\n    b # c\n  # d\n  e",
         R"({"t":"a\n\n  b # c\n# d\ne"})"},
        {"empty block", "t: |\nu: 1", R"({"t":"","u":1})"},
        {"block in an object item", "- t: |\n    a\n    b\n  u: 1", R"([{"t":"a\nb\n","u":1}])"},
        {"block as a sequence item", "- |\n  a\n    b\n- c", R"(["a\n  b\n","c"])"},
        {"CR LF inside a block", "t: |\r\n  a\r\n  b\r\n", R"({"t":"a\nb\n"})"},
        {"not a block header", "t: |x", R"({"t":"|x"})"},
    };
    // Each case runs inside its own try, so a throwing case is reported under its name and the
    // rest of the table still runs.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The serialized comparison gives a readable diff, and the == check below compares the
            // values themselves, so both views must agree.
            EXPECT_EQ(show(YAMLParser::parse(c.yaml)), show(json(c.expectedJSON)));
            EXPECT_TRUE(YAMLParser::parse(c.yaml) == json(c.expectedJSON));
        } catch (const VedeRirurError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// Bare top-level words such as inf and -Infinity read as numbers in any letter case. An exponent
// too large for a double, like 1e400, becomes infinity rather than an error.
TEST(YAMLParser, ReadsInfinitiesAndNaN) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"inf", INFINITY}, {"-Infinity", -INFINITY}, {"+INF", INFINITY}, {"1e400", INFINITY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StructuredValue value = YAMLParser::parse(c.text);
        ASSERT_TRUE(value.isNumber());
        // Exact equality works here because each infinity compares equal to itself.
        EXPECT_EQ(value.asNumber(), c.expected);
    }
    for (const char* text : {"nan", "NaN", "-nan", "nan(123)"}) {
        SCOPED_TRACE(text);
        const StructuredValue value = YAMLParser::parse(text);
        ASSERT_TRUE(value.isNumber());
        // NaN never compares equal to anything, itself included, so only isnan can confirm the
        // reading; the sign and the payload in "nan(123)" are not checked.
        EXPECT_TRUE(std::isnan(value.asNumber()));
    }
    const StructuredValue tiny = YAMLParser::parse("1e-400");
    ASSERT_TRUE(tiny.isNumber());
    // 1e-400 is below the smallest double, so it rounds to zero instead of failing.
    EXPECT_EQ(tiny.asNumber(), 0.0);
}

// Like ReadCase, but holds the expected error kind and the full message text instead of a value.
struct ErrorCase {
    const char* name;
    std::string yaml;
    VedeRirurError::Case errorCase;
    std::string message;
};

// Opening characters followed by as many closing ones: nested(2, '[', ']') gives "[[]]".
std::string nested(int levels, char open, char close) {
    return std::string(static_cast<std::size_t>(levels), open) +
           std::string(static_cast<std::size_t>(levels), close);
}

// Each level one key deeper: "k:" lines indented by one more space each, a scalar at the bottom.
std::string nestedBlock(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += std::string(static_cast<std::size_t>(i), ' ') + "k:\n";
    return text + std::string(static_cast<std::size_t>(levels), ' ') + "k: 1\n";
}

TEST(YAMLParser, ReportsErrors) {
    using Case = VedeRirurError::Case;
    const ErrorCase cases[] = {
        {"empty text", "", Case::invalidYAML, "YAML input is empty."},
        {"only markers, comments and blank lines", "---\n# c\n\n  \n...\n", Case::invalidYAML,
         "YAML input is empty."},
        {"deeper sibling", "a: 1\n  b: 2", Case::invalidYAML, "Unexpected indentation at line 2."},
        {"plain scalar over two lines", "key:\n  hello\n  world", Case::invalidYAML,
         "Unexpected indentation at line 3."},
        {"object item key too deep", "- name: x\n    age: 3", Case::invalidYAML,
         "Unexpected indentation at line 2."},
        {"line numbers count blank lines", "a: 1\n\n# c\n   b: 2", Case::invalidYAML,
         "Unexpected indentation at line 4."},
        {"sequence after a mapping", "a: 1\n- b", Case::invalidYAML, "Unexpected content at line 2."},
        {"shallower line after the top node", "  a: 1\nb: 2", Case::invalidYAML,
         "Unexpected content at line 2."},
        {"second scalar line", "a\nb", Case::invalidYAML, "Unexpected content at line 2."},
        {"flow mapping entry without value", "v: {a: 1, b}", Case::invalidYAML,
         "Invalid flow mapping entry 'b'."},
        {"flow mapping entry without space", "v: {a:1}", Case::invalidYAML,
         "Invalid flow mapping entry 'a:1'."},
        {"empty flow mapping entry", "v: {a: 1,, b: 2}", Case::invalidYAML, "Invalid flow mapping entry ''."},
        {"two quoted words", R"(v: "a" "b")", Case::invalidJSON,
         "Unexpected trailing character '\"' at line 1, column 5."},
        {"bad escape", R"(v: "a\x")", Case::invalidJSON, "Invalid escape '\\x' at line 1, column 5."},
        {"bad escape in a key", R"("a\x": 1)", Case::invalidJSON,
         "Invalid escape '\\x' at line 1, column 5."},
        {"flow nesting too deep", "v: " + nested(513, '[', ']'), Case::invalidYAML,
         "Nesting deeper than 512 levels at line 1."},
        {"block nesting too deep", nestedBlock(512), Case::invalidYAML,
         "Nesting deeper than 512 levels at line 513."},
        {"invalid UTF-8", "a: 1\nb: \xff", Case::invalidYAML, "Invalid UTF-8 sequence at line 2."},
    };
    // Each input must throw. Parsing without a throw is reported as "no error", and a wrong
    // message fails even when the kind matches, so any change to the parser's wording must be
    // mirrored here.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            YAMLParser::parse(c.yaml);
            ADD_FAILURE() << "no error";
        } catch (const VedeRirurError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// These inputs sit just under the failing cases in ReportsErrors: 511 brackets where 513 fail, and
// nestedBlock(511), one key fewer than the failing nestedBlock(512).
TEST(YAMLParser, AcceptsNestingUpToTheBound) {
    EXPECT_TRUE(YAMLParser::parse("v: " + nested(511, '[', ']')).isObject());
    EXPECT_TRUE(YAMLParser::parse(nestedBlock(511)).isObject());
}

// A line this long has its flow collection read in the walk that scans it; it reads as the same line short.
TEST(YAMLParser, LongFlowLinesReadAsShortOnes) {
    // Turns an error into text with a fixed prefix, so a thrown outcome compares like a value
    // between the short and long forms of a line.
    const auto reading = [](const std::string& yaml) {
        try {
            return show(YAMLParser::parse(yaml));
        } catch (const VedeRirurError& error) {
            return std::string("error: ") + error.what();
        }
    };
    // "@" marks where the long line has 4096 spaces more; `expected` is the reading when given.
    const struct {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"top-level collection", "@[a, {b: 1}, \"c\"]", R"(["a",{"b":1},"c"])"},
        {"after a dash", "- @[1, [2]]", R"([[1,[2]]])"},
        {"comment after a blank", "v: @[a, b] # c", R"({"v":["a","b"]})"},
        {"hash after a blank inside starts a comment", "v: @[a, #b]", R"({"v":"[a,"})"},
        {"hash inside a word", "v: @[a#b, c]", R"({"v":["a#b","c"]})"},
        {"hash right after the collection", "v: @[a]#b", R"({"v":"[a]#b"})"},
        {"text after the collection", "v: @[a] b", R"({"v":"[a] b"})"},
        {"bad escape inside a plain piece", R"(v: @[["\x"] y])", R"({"v":["[\"\\x\"] y"]})"},
        {"bad escape in a key inside a plain piece", R"(v: @[{"\x": 1} y])", R"({"v":["{\"\\x\": 1} y"]})"},
        {"bad escape in an entry", R"(v: @["\x"])", nullptr},
        {"escapes and quoted keys", R"(v: @{"a\tb": "c\"d", 'e': 'f'})", R"({"v":{"a\tb":"c\"d","e":"f"}})"},
        {"no-break spaces", "v: @[\u00A0a\u00A0, b]", R"({"v":["a","b"]})"},
        {"entry without value", "v: @{a: 1, b}", nullptr},
        {"two long lines in a row", "a: @[1, 2]\nb: @[3]", R"({"a":[1,2],"b":[3]})"},
        {"long line in a sequence of mappings", "- k: @{x: [1]}\n  l: @[2]", R"([{"k":{"x":[1]},"l":[2]}])"},
        {"511 levels", "v: @" + nested(511, '[', ']'), nullptr},
        {"512 levels", "v: @" + nested(512, '[', ']'), nullptr},
        {"513 levels", "v: @" + nested(513, '[', ']'), nullptr},
        {"512 levels in an item", "- @" + nested(512, '[', ']'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each "@" is dropped from the short form and becomes 4096 spaces in the long one. Both
        // loops search again until no "@" is left, so texts with more markers, such as the
        // two-line case, are expanded at every place.
        std::string shortLine = c.text;
        std::string longLine = c.text;
        for (std::size_t at; (at = shortLine.find('@')) != std::string::npos;)
            shortLine.erase(at, 1);
        for (std::size_t at; (at = longLine.find('@')) != std::string::npos;)
            longLine.replace(at, 1, std::string(4096, ' '));
        // The short form's reading is the reference. A given expected value checks that reference,
        // while nullptr rows, such as the 511 to 513 level ones, only require both forms to read
        // or fail alike, down to the error text.
        const std::string expected = reading(shortLine);
        if (c.expected) {
            EXPECT_EQ(expected, show(json(c.expected)));
        }
        EXPECT_EQ(reading(longLine), expected);
    }
    // A block scalar's lines are scanned before the block is read: what does not read there is no error.
    const std::string block = "t: |\n  [\"\\x\"]" + std::string(4096, ' ') + "\nu: 1";
    EXPECT_EQ(reading(block), show(json(R"({"t":"[\"\\x\"])" + std::string(4096, ' ') + R"(\n","u":1})")));
}

// The flow reader splits nested collections with one index of the whole text instead of walking each
// nested text again. This is the plain walk-again reading; both must agree on any flow text.
class NaiveFlowReader {
public:
    // Returns the serialized value, or the bare error text without any prefix; the random test
    // formats errors from the real parser the same way.
    static std::string read(const std::string& text) {
        try {
            return show(value(text));
        } catch (const VedeRirurError& error) {
            return error.what();
        }
    }

private:
    // Trims only ASCII spaces, not tabs or no-break spaces, and an all-space or empty input gives
    // "".
    static std::string trim(std::string_view s) {
        const auto begin = s.find_first_not_of(' ');
        return begin == std::string_view::npos
                   ? ""
                   : std::string(s.substr(begin, s.find_last_not_of(' ') - begin + 1));
    }

    // Calls visit(index, depth) for each character outside quotes.
    template <typename Visit>
    static void walk(const std::string& s, Visit visit) {
        // A closer lowers depth before it is visited and an opener raises it after, so both
        // brackets of a pair are visited at the same outer depth. An unmatched closer leaves depth
        // at zero instead of wrapping the unsigned count.
        std::size_t depth = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Quoted stretches are skipped whole. Inside double quotes a backslash also skips the
            // next character, and an unclosed quote runs to the end of the text. A doubled single
            // quote ('') closes and reopens at once, so it is skipped as well.
            if (s[i] == '"' || s[i] == '\'') {
                const char open = s[i];
                for (++i; i < s.size() && s[i] != open; ++i)
                    if (s[i] == '\\' && open == '"')
                        ++i;
                continue;
            }
            if (s[i] == ']' || s[i] == '}')
                depth = depth ? depth - 1 : 0;
            visit(i, depth);
            if (s[i] == '[' || s[i] == '{')
                ++depth;
        }
    }

    // Text counts as a collection only when its first and last characters are a matching pair.
    // Anything else is typed by the parser itself as the value of a key, so scalars here read
    // exactly as they do after "v: ".
    static StructuredValue value(const std::string& raw) {
        const std::string text = trim(raw);
        const bool flow = !text.empty() && ((text.front() == '[' && text.back() == ']') ||
                                            (text.front() == '{' && text.back() == '}'));
        if (!flow) // a plain scalar reads as it does after a key
            return *YAMLParser::parse("v: " + text).find("v");
        const std::string inner = trim(text.substr(1, text.size() - 2));
        std::vector<std::string> pieces;
        std::size_t start = 0;
        // Splits at commas at depth zero. For "[[a, b]], c]" the inner text "[a, b]], c" splits
        // into "[a, b]]" and "c". The first piece is walked again on its own, giving "a" and "b]",
        // which is why the read case expects [["a","b]"],"c"].
        walk(inner, [&](std::size_t i, std::size_t depth) {
            if (inner[i] == ',' && depth == 0) {
                pieces.push_back(trim(inner.substr(start, i - start)));
                start = i + 1;
            }
        });
        // The last piece is added only when it is not blank, so a trailing comma adds nothing.
        // Blank pieces before a comma stay and read as null, as in "[1, , 2]".
        if (!inner.empty() && !trim(inner.substr(start)).empty())
            pieces.push_back(trim(inner.substr(start)));
        if (text.front() == '[') {
            StructuredValue::Array elements;
            for (const std::string& piece : pieces)
                elements.push_back(value(piece));
            return StructuredValue::array(std::move(elements));
        }
        StructuredValue::Object members;
        for (const std::string& piece : pieces) {
            std::size_t separator = std::string::npos;
            // The separator is the first colon at depth zero that is followed by a space or ends
            // the piece. So "a:1" has none and raises the same error message as the parser.
            walk(piece, [&](std::size_t i, std::size_t depth) {
                if (piece[i] == ':' && depth == 0 && separator == std::string::npos &&
                    (i + 1 == piece.size() || piece[i + 1] == ' '))
                    separator = i;
            });
            if (separator == std::string::npos)
                throw VedeRirurError::invalidYAML("Invalid flow mapping entry '" + piece + "'.");
            // The key is read by parsing "key: 1" and taking the first member's name, so quoted
            // keys are unescaped exactly as block keys are.
            const StructuredValue keyed = YAMLParser::parse(trim(piece.substr(0, separator)) + ": 1");
            members.emplace_back(keyed.asObject().front().first, value(piece.substr(separator + 1)));
        }
        return StructuredValue::object(std::move(members));
    }
};

TEST(YAMLParser, FlowCollectionsReadAsAPlainWalkReadsThem) {
    // Comma and space appear twice to make them more frequent. The fixed seed makes every run
    // produce the same 20000 texts, each with 0 to 23 random characters inside a matching outer
    // pair.
    static const char alphabet[] = {'[', ']', '{', '}', ',', ',', ':', ' ', ' ', '\'', '"', 'a', '1', '\\'};
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text(1, random() % 2 ? '[' : '{');
        for (int n = static_cast<int>(random() % 24); n > 0; --n)
            text += alphabet[random() % sizeof alphabet];
        text += text[0] == '[' ? ']' : '}';
        SCOPED_TRACE(text);
        const std::string naive = NaiveFlowReader::read(text);
        // A line this long has its collection read in the walk that scans it; a short one when it is read.
        for (const std::string& line : {"v: " + text, "v: " + text + std::string(4096, ' ')}) {
            std::string ours;
            try {
                ours = show(*YAMLParser::parse(line).find("v"));
            } catch (const VedeRirurError& error) {
                ours = error.what();
            }
            // Stops at the first mismatch. The streamed line size shows which of the two forms
            // failed.
            ASSERT_EQ(ours, naive) << line.size();
        }
    }
}

// The floating-point reader takes hexadecimal floats (0X1p-2 is 0.25, 0x.8 is 0.5) and rejects
// "1,5" as well as surrounding spaces, underscores and a bare exponent. The integer reader takes
// signs and leading zeros but rejects decimals and 9223372036854775808, one past the int64
// maximum.
TEST(YAMLParser, TypesNumbersWithoutTheProcessLocale) {
    const struct {
        const char* text;
        bool isNumber;
        double value;
    } numbers[] = {
        {"1.5", true, 1.5},     {".5", true, 0.5},   {"5.", true, 5.0},   {"-0x1A", true, -26.0},
        {"0X1p-2", true, 0.25}, {"0x.8", true, 0.5}, {"1e5", true, 1e5},  {"+1.5E-3", true, 1.5e-3},
        {"1,5", false, 0},      {" 1", false, 0},    {"1 ", false, 0},    {"1e", false, 0},
        {"0x", false, 0},       {"0xg", false, 0},   {"0xinf", false, 0}, {".", false, 0},
        {"infinit", false, 0},  {"--1", false, 0},   {"", false, 0},      {"1_0", false, 0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        const auto parsed = YAMLParser::parseCLocaleNumber(c.text);
        ASSERT_EQ(parsed.has_value(), c.isNumber);
        if (c.isNumber) {
            EXPECT_EQ(*parsed, c.value);
        }
    }
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } integers[] = {{"0", 0},
                    {"+7", 7},
                    {"-007", -7},
                    {"9223372036854775808", std::nullopt},
                    {"+", std::nullopt},
                    {"1.0", std::nullopt},
                    {"+-1", std::nullopt},
                    {"", std::nullopt}};
    for (const auto& c : integers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(YAMLParser::parseInteger(c.text), c.value);
    }
}

} // namespace
