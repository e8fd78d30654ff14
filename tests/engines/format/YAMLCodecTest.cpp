/*
 * Tests the YAML writer in two ways: by the exact text it produces, and by reading that text back
 * with the project's own YAML reader and, where installed, with external YAML readers run through
 * the shell. Expected values are mostly written as JSON and turned into StructuredValue by the
 * JSON reader, so both sides of a comparison come from the same reader. RandomTree draws random
 * trees for a round-trip property test. yamlReaderReads and expectOtherReadersReadBack write
 * documents into a temporary folder, run one external reader over all of them, and parse the JSON
 * file the reader leaves beside each input. A reader that is absent is passed by name to
 * VEDERIRUR_MISSING_ORACLE.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "format/YAMLCodec.h"
#include "format/YAMLParser.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

// Parses JSON text with the project's JSON reader. Expectations go through it so they share the
// reader's choices, such as which numbers become integers and which become doubles.
StructuredValue json(std::string_view text) {
    return JSONParser(text).parseRoot();
}

// Renders a value as compact JSON. Comparing these strings makes a failing EXPECT show both values
// as readable text instead of two opaque objects.
std::string show(const StructuredValue& value) {
    return JSONCodec::serialize(value, 0, false, 0, false);
}

// Appends piece count times. A count of zero or less gives an empty string. It builds the keys on
// either side of the 1024-character limit for implicit keys.
std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Each case pins the exact written form and then parses that form as a whole document. A case
// passes only if the text is as expected and also reads back as the same string, not as a number,
// boolean, null, date or marker.
TEST(YAMLCodec, QuotesScalarsThatWouldReadBackAsSomethingElse) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"hello world", "hello world"},
        {"x-1", "x-1"},
        {"a#b", "a#b"},
        {".inf", R"(".inf")"},
        {"1_000", R"("1_000")"},
        {"2026-01-02", R"("2026-01-02")"},
        {"1:20", R"("1:20")"},
        {"<<", R"("<<")"},
        {"2001-1-1", R"("2001-1-1")"},
        {"2001-12-14 21:59:43 -0500", R"("2001-12-14 21:59:43 -0500")"},
        {"09:30", R"("09:30")"},
        {"1,000", R"("1,000")"},
        {"0x,", R"("0x,")"},
        {":a", R"(":a")"},
        {"1e3_", R"("1e3_")"},
        {"0B101", R"("0B101")"},
        {".", R"(".")"},
        {".E3", R"(".E3")"},
        // Near the other readers' patterns but not in them.
        {"1:60", "1:60"},
        {"....", "...."},
        {"a:b", "a:b"},
        {"12:30 pm", "12:30 pm"},
        {"1.2.3", "1.2.3"},
        {"1,", "1,"},
        {"_1", "_1"},
        {"0x", "0x"},
        {"2026-01-02x", "2026-01-02x"},
        {".info", ".info"},
        {"é ü", "é ü"},
        {"", R"("")"},
        {"true", R"("true")"},
        {"Yes", R"("Yes")"},
        {"N", R"("N")"},
        {"~", R"("~")"},
        {"123", R"("123")"},
        {"-7", R"("-7")"},
        {"1.5", R"("1.5")"},
        {"0x1A", R"("0x1A")"},
        {".5", R"(".5")"},
        {"5.", R"("5.")"},
        {"1e5", R"("1e5")"},
        {"Infinity", R"("Infinity")"},
        {"nan", R"("nan")"},
        {"-x", R"("-x")"},
        {"|", R"("|")"},
        {">-", R"(">-")"},
        {"[a]", R"("[a]")"},
        {"a: b", R"("a: b")"},
        {"x:", R"("x:")"},
        {"# c", R"("# c")"},
        {"a #b", R"("a #b")"},
        {" lead", R"(" lead")"},
        {"trail ", R"("trail ")"},
        // Characters other readers refuse raw or take for a line break are escaped.
        {"a\u2028", R"("a\u2028")"},
        {"a\u0085b", R"("a\u0085b")"},
        {"a\u007fb", R"("a\u007fb")"},
        {"\u009f\ufeff\uffff", R"("\u009f\ufeff\uffff")"},
        {"a\rb", R"("a\rb")"},
        {"\x1b", R"("\u001b")"},
        {"\U0010FFFF\u00A0x", "\U0010FFFF\u00A0x"},
        {"a\nb", R"("a\nb")"},
        {"it's", R"("it's")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        // Read back otherwise: a comment after a tab, a key ending in a colon and a tab, a document marker.
        {"a\t#b", R"("a\t#b")"},
        {"a:\tb", R"("a:\tb")"},
        {"...", R"("...")"},
        {"... x", R"("... x")"},
        {"...\tx", R"("...\tx")"},
        {"...x", "...x"},
        {"a ... x", "a ... x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(YAMLCodec::formatYAMLScalarString(c.text), c.written);
        // The written scalar alone is the document. For example, "123" is written as "\"123\"" and
        // reads back as a string; written plain, it would read back as an integer.
        EXPECT_EQ(YAMLParser::parse(YAMLCodec::formatYAMLScalarString(c.text)),
                  StructuredValue::string(c.text));
    }
}

// A key is quoted wherever a value of its text is (keywords, numbers, dates, tags, document markers...),
// so other readers take it for the same string, and where its characters would end or bracket it.
TEST(YAMLCodec, QuotesKeysThatWouldReadBackAsSomethingElse) {
    // quoted is the result expected from needsYAMLKeyQuoting for that key.
    const struct {
        std::string key;
        bool quoted;
    } cases[] = {
        {"name", false}, {"x y", false},       {"a-b", false}, {"a\\b", false}, {"a!b", false},
        {"...x", false}, {"", true},           {" a", true},   {"a ", true},    {"a:b", true},
        {"a#", true},    {"[x]", true},        {"a\"b", true}, {"it's", true},  {"a\tb", true},
        {"a\nb", true},  {"@x", true},         {"- a", true},  {"<<", true},    {"=", true},
        {"true", true},  {"Null", true},       {"~", true},    {"1", true},     {"+12", true},
        {"0x1A", true},  {"2026-01-02", true}, {".inf", true}, {"1_000", true}, {"on", true},
        {"-a", true},    {"-", true},          {"!tag", true}, {"... x", true}, {"a\u007fb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(YAMLCodec::needsYAMLKeyQuoting(c.key), c.quoted);
        // The key is also wrapped in a one-member object and serialized, so every key, quoted or
        // plain, must read back as the same key with the value 1.
        StructuredValue object = StructuredValue::object({{c.key, StructuredValue::integer(1)}});
        EXPECT_EQ(YAMLParser::parse(YAMLCodec::serializeYAML(object, 0)), object);
    }
    // Exact text for a key holding a double quote: it is written inside double quotes, with the
    // inner quote escaped by a backslash.
    EXPECT_EQ(YAMLCodec::serializeYAML(json(R"({"a\"b": 1})"), 0), "\"a\\\"b\": 1");
}

// Each case checks the writer's exact output against the value parsed from the JSON. It also
// parses the expected YAML on its own, so the expected strings are themselves checked to mean that
// value.
TEST(YAMLCodec, WritesBlockStructure) {
    const struct {
        const char* name;
        std::string json;
        std::string yaml;
    } cases[] = {
        {"scalars", R"([1, -2, 3.0, 0.5, 1e-05, 1.5e300, -1e20, true, false, null, "s"])",
         "- 1\n- -2\n- 3.0\n- 0.5\n- 1.0e-05\n- 1.5e+300\n- -1.0e+20\n- true\n- false\n- null\n- s"},
        {"empty containers", R"([{}, [], {"a": {}, "b": []}])", "- {}\n- []\n- a: {}\n  b: []"},
        {"top-level empties", "{}", "{}"},
        {"nested", R"({"a": 1, "b": [true, null], "c": {"d": "x", "e": {}}})",
         "a: 1\nb:\n  - true\n  - null\nc:\n  d: x\n  e: {}"},
        {"array of arrays", R"([[1, 2], [[3]]])", "-\n  - 1\n  - 2\n-\n  -\n    - 3"},
        {"array of objects", R"([{"h": 1, "i": [2], "j": {"k": 3}}, {"l": 4}])",
         "- h: 1\n  i:\n    - 2\n  j:\n    k: 3\n- l: 4"},
        {"duplicate keys in stored order", R"({"b": 1, "a": 2, "b": 3})", "b: 1\na: 2\nb: 3"},
        // A key longer than 1024 characters as written is explicit.
        {"a key of 1024 characters", "{\"" + repeated("k", 1024) + "\": 1}", repeated("k", 1024) + ": 1"},
        {"a longer key with a scalar", "{\"" + repeated("k", 1025) + "\": 1, \"b\": 2}",
         "? \"" + repeated("k", 1025) + "\"\n: 1\nb: 2"},
        {"longer keys with containers",
         "{\"a\": {\"" + repeated("k", 1025) + "\": [1], \"" + repeated("k", 1026) + "\": {\"c\": 2}}}",
         "a:\n  ? \"" + repeated("k", 1025) + "\"\n  :\n    - 1\n  ? \"" + repeated("k", 1026) +
             "\"\n  :\n    c: 2"},
        {"a longer key first in a list item", "[{\"" + repeated("k", 1025) + "\": {}, \"b\": 2}]",
         "- ? \"" + repeated("k", 1025) + "\"\n  : {}\n  b: 2"},
        {"quotes and escapes count",
         "{\"" + repeated(" ", 1022) + "\": 1, \"" + repeated(" ", 1023) + "\": 2, \"" +
             repeated("\\t", 512) + "\": 3}",
         "\"" + repeated(" ", 1022) + "\": 1\n? \"" + repeated(" ", 1023) + "\"\n: 2\n? \"" +
             repeated("\\t", 512) + "\"\n: 3"},
        {"characters count, not bytes",
         "{\"" + repeated("é", 1024) + "\": 1, \"" + repeated("é", 1025) + "\": 2}",
         repeated("é", 1024) + ": 1\n? \"" + repeated("é", 1025) + "\"\n: 2"},
        // A character beyond U+FFFF is two UTF-16 units.
        {"UTF-16 units count",
         "{\"" + repeated("😀", 512) + "\": 1, \"" + repeated("😀", 513) + "\": 2, \" " + repeated("😀", 511) +
             "\": 3}",
         repeated("😀", 512) + ": 1\n? \"" + repeated("😀", 513) + "\"\n: 2\n? \" " + repeated("😀", 511) +
             "\"\n: 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(YAMLCodec::serializeYAML(json(c.json), 0), c.yaml);
        // This parses the expected text, not the writer's output, so it holds even when the
        // writer's output differs.
        EXPECT_EQ(YAMLParser::parse(c.yaml), json(c.json));
    }
    // A nonzero second argument indents every line by that base. Here "a:" gets four spaces and
    // its list item six, since each nesting level adds two spaces.
    EXPECT_EQ(YAMLCodec::serializeYAML(json(R"({"a": [1]})"), 4), "    a:\n      - 1");
}

TEST(YAMLCodec, WritesNonFiniteNumbersThatReadBack) {
    EXPECT_EQ(YAMLCodec::serializeYAML(StructuredValue::number(INFINITY), 0), "inf");
    EXPECT_EQ(YAMLCodec::serializeYAML(StructuredValue::number(-INFINITY), 0), "-inf");
    // NaN is never equal to itself, so its read-back is checked with isnan rather than with
    // EXPECT_EQ on values.
    const std::string nan = YAMLCodec::serializeYAML(StructuredValue::number(std::nan("")), 0);
    EXPECT_EQ(nan, "nan");
    const StructuredValue back = YAMLParser::parse(nan);
    ASSERT_TRUE(back.isNumber());
    EXPECT_TRUE(std::isnan(back.asNumber()));
    // The reader must also turn the plain words inf and -inf back into infinities when they are
    // sequence items.
    EXPECT_EQ(
        YAMLParser::parse("- inf\n- -inf"),
        StructuredValue::array({StructuredValue::number(INFINITY), StructuredValue::number(-INFINITY)}));
}

// Random trees whose strings are glued from pieces that matter to the reader: indicators, quotes, comment
// and key markers, keywords, numbers, white space and line breaks of every kind.
class RandomTree {
public:
    // Seeds a 64-bit Mersenne Twister. The standard fixes the engine's raw output for a given
    // seed, but uniform_int_distribution's mapping can differ between standard libraries.
    explicit RandomTree(unsigned seed) : random_(seed) {}

    // Below depth 4, kind is drawn from seven choices, and the last two build containers. At depth
    // 4 and deeper, only the five scalar kinds are drawn, so a tree has at most five levels.
    StructuredValue value(int depth) {
        const int kind = pick(depth >= 4 ? 5 : 7);
        switch (kind) {
        case 0:
            return StructuredValue::string(text());
        case 1:
            return integer();
        case 2:
            return number();
        case 3:
            return StructuredValue::boolean(pick(2) == 1);
        case 4:
            // A default-constructed StructuredValue, the fifth scalar kind.
            return {};
        case 5: {
            StructuredValue::Array elements;
            // Zero to three elements, so empty arrays occur as well as filled ones.
            for (int i = pick(4); i > 0; --i)
                elements.push_back(value(depth + 1));
            return StructuredValue::array(std::move(elements));
        }
        default: {
            StructuredValue::Object members;
            // When members already exist, one key in five repeats the first key. This makes
            // duplicate keys, which the writer must keep in their stored order; otherwise the key
            // is fresh random text.
            for (int i = pick(4); i > 0; --i)
                members.emplace_back(pick(5) == 0 && !members.empty() ? std::string(members.front().first)
                                                                      : text(),
                                     value(depth + 1));
            return StructuredValue::object(std::move(members));
        }
        }
    }

private:
    // Uniform integer from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Glues zero to four pieces drawn uniformly. The result can be empty, or a mix such as "true"
    // followed by ": ", which is a keyword that looks like a key.
    std::string text() {
        // Includes lone CR next to CRLF and LF, NEL and the line separator, a combining accent
        // after "e", a character outside the Basic Multilingual Plane, and raw control bytes. Each
        // of these is a break or character that a reader treats differently from plain text.
        static const char* const pieces[] = {
            "",     " ",      "  ",     "-",      "- ",   ":",    ": ",   ":\t",     "#",   " #",
            "\t",   "\n",     "\r",     "\r\n",   "'",    "''",   "\"",   "\\",      "[",   "]",
            "{",    "}",      ",",      "&",      "*",    "!",    "?",    "|",       ">",   "|-",
            "%",    "@",      "`",      "~",      "true", "No",   "null", "1",       "-0",  "+5",
            "0x1A", ".5",     "1e3",    "inf",    "nan",  "...",  "---",  "a",       "b c", "é",
            "鈴木", "\u00A0", "\u2028", "\u0085", "\x01", "\x7f", "😀",    "e\u0301",
        };
        std::string out;
        for (int i = pick(5); i > 0; --i)
            out += pieces[pick(static_cast<int>(std::size(pieces)))];
        return out;
    }

    // Three ways, equally likely: a small value in [-100, 100], one of the int64 extremes, or a
    // raw 64-bit draw. The conversion of a raw draw wraps values above the int64 maximum to
    // negatives, so the whole range is covered.
    StructuredValue integer() {
        switch (pick(3)) {
        case 0:
            return StructuredValue::integer(pick(201) - 100);
        case 1:
            return StructuredValue::integer(pick(2) ? std::numeric_limits<std::int64_t>::max()
                                                    : std::numeric_limits<std::int64_t>::min());
        default:
            return StructuredValue::integer(static_cast<std::int64_t>(random_()));
        }
    }

    // Half the draws come from fixed values: both signed zeros, 0.1, 1e-5, the smallest subnormal
    // and the largest finite double, among others. The other half are random bit patterns.
    StructuredValue number() {
        static const double specials[] = {
            0.0, -0.0, 1.0, 0.1, 1e15, 1e16, 1e-5, 5e-324, 1.7976931348623157e308};
        if (pick(2))
            return StructuredValue::number(specials[pick(static_cast<int>(std::size(specials)))]);
        double value;
        // Redraws until the value is finite. JSON text has no form for infinity or NaN, and every
        // random tree passes through JSON text before it is written as YAML.
        do {
            const std::uint64_t bits = random_();
            // memcpy reinterprets the 64 bits as a double with defined behaviour, where a pointer
            // cast would not.
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        return StructuredValue::number(value);
    }

    std::mt19937_64 random_;
};

// Runs 3000 random trees. Each is first rendered to JSON text and parsed again, so the value
// compared is in the shape the JSON reader gives it, and only then written as YAML.
TEST(YAMLCodec, ReadsBackWhatItWritesForAnyJSONValue) {
    RandomTree trees(20240517);
    for (int i = 0; i < 3000; ++i) {
        // The value as the JSON reader produces it.
        const StructuredValue value = json(JSONCodec::serialize(trees.value(0), 0, false, 0, false));
        const std::string yaml = YAMLCodec::serializeYAML(value, 0);
        SCOPED_TRACE(yaml);
        // The parser throws VedeRirurError on text it rejects. Catching it turns that into a
        // failure that carries the message and the traced YAML.
        try {
            const StructuredValue back = YAMLParser::parse(yaml);
            // The JSON renderings are compared first so a mismatch prints readable text; the
            // structural equality is then checked as well.
            ASSERT_EQ(show(back), show(value));
            ASSERT_TRUE(back == value);
        } catch (const VedeRirurError& error) {
            FAIL() << error.what();
        }
    }
}

// Builds 512 nested arrays, and 511 levels of "k" around an empty object, which is 512 objects.
// Each level adds two spaces of block indentation, so the reader must take very deep indentation.
TEST(YAMLCodec, ReadsBackDeepestJSONNesting) {
    const std::string arrays = std::string(512, '[') + std::string(512, ']');
    const std::string objects = [] {
        std::string text;
        for (int i = 0; i < 511; ++i)
            text += "{\"k\":";
        text += "{}";
        return text + std::string(511, '}');
    }();
    for (const std::string& text : {arrays, objects}) {
        const StructuredValue value = json(text);
        EXPECT_EQ(YAMLParser::parse(YAMLCodec::serializeYAML(value, 0)), value);
    }
}

// python3-yaml (a full YAML 1.1 reader) and this reader must agree on the benchmark documents, which are
// written so that YAML 1.1 and 1.2 readers agree on them.
TEST(YAMLCodec, AgreesWithPythonYAMLOnTheBenchmarkDocuments) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const VedeRirurTest::TempDir dir;
    // Runs the oracle script with the bench/gen folder under shared, the temporary output folder
    // and the sizes 1k and 1m. Each path is wrapped in single quotes so that spaces survive the
    // shell.
    const std::string command =
        "python3 '" +
        (VedeRirurTest::sourceDir() / "tests/engines/format/fixtures/yaml/python_yaml_oracle.py").string() +
        "' '" + (shared / "bench/gen").string() + "' '" + dir.path().string() + "' 1k 1m";
    // std::system returns a wait status. WIFEXITED and WEXITSTATUS decode it before it is compared
    // with the exit code 77, which the script uses when python3-yaml is missing.
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        VEDERIRUR_MISSING_ORACLE("python3-yaml");
    ASSERT_EQ(status, 0) << command;
    // For each size, the script leaves name.yaml and name.oracle.json. Our reading must equal the
    // oracle's, and writing our reading and reading it again must give it back unchanged.
    for (const char* name : {"doc-1k", "doc-1m"}) {
        SCOPED_TRACE(name);
        const std::string yaml = VedeRirurTest::readFile(dir.path() / (std::string(name) + ".yaml"));
        const std::string oracle = VedeRirurTest::readFile(dir.path() / (std::string(name) + ".oracle.json"));
        const StructuredValue ours = YAMLParser::parse(yaml);
        ASSERT_TRUE(ours == json(oracle));
        EXPECT_TRUE(YAMLParser::parse(YAMLCodec::serializeYAML(ours, 0)) == ours);
    }
}

// The other YAML readers the written text is checked against: python3-yaml (YAML 1.1), ruamel.yaml as YAML
// 1.2 and 1.1, Ruby's Psych (YAML.safe_load), npm's yaml package in its 1.1 and 1.2 modes and Go's
// gopkg.in/yaml.v3; yamlReaderReads runs each over many files at once.
const char* const otherYAMLReaders[] = {"pyyaml", "ruamel", "ruamel-1.1", "ruby", "npm-1.1", "npm-1.2", "go"};

// Wraps a path in single quotes for the shell command line.
std::string quotedPath(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::filesystem::path readerFixture(std::string_view name) {
    return VedeRirurTest::sourceDir() / "tests/engines/format/fixtures/yaml" / name;
}

// Go's reader, built once per test process (into a folder removed at its end, with a build cache of its
// own) from the Debian packages' sources in GOPATH mode, offline; empty when Go or yaml.v3 is missing.
const std::filesystem::path& goYAMLReader() {
    // Function-local statics. The folder and the build lambda run once, on the first call, and the
    // folder is destroyed after the path at process exit.
    static const VedeRirurTest::TempDir dir;
    static const std::filesystem::path reader = [] {
        const std::filesystem::path binary = dir.path() / "yaml_reader_values";
        const std::filesystem::path log = dir.path() / "go-build.txt";
        // The shell exits with 77 if go is not found or the yaml.v3 source folder is absent.
        // Otherwise it builds with module mode and the environment file off and a cache inside the
        // temporary folder, sending compiler output to a log.
        const std::string command =
            "{ command -v go && [ -d /usr/share/gocode/src/gopkg.in/yaml.v3 ]; } >/dev/null 2>&1 || exit 77; "
            "GO111MODULE=off GOPATH=/usr/share/gocode GOENV=off GOCACHE=" +
            quotedPath(dir.path() / "cache") + " go build -o " + quotedPath(binary) + " " +
            quotedPath(readerFixture("yaml_reader_values.go")) + " >" + quotedPath(log) + " 2>&1";
        const int status = std::system(command.c_str());
        // An empty path is the signal yamlReaderReads treats as "Go reader not installed".
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            return std::filesystem::path();
        // Any other build failure is reported with the log. The binary path is still returned, so
        // a later run of it fails at yamlReaderReads' own status check.
        EXPECT_EQ(status, 0) << VedeRirurTest::readFile(log);
        return binary;
    }();
    return reader;
}

// Runs one of otherYAMLReaders over the files and reads back what it made of each (the fixtures
// yaml_reader_values.* say how); false when that reader is not installed. Python's readers run in the
// system's interpreter, the one the distribution's reader packages install into; npm's package is
// Debian's, under /usr/share/nodejs, which a node from elsewhere does not search by itself.
bool yamlReaderReads(const std::vector<std::filesystem::path>& files, std::vector<StructuredValue>& values,
                     const std::string& reader = "pyyaml") {
    // Builds one shell command for the named reader. Ruby and Go take only files. Node gets
    // NODE_PATH and the mode name ("npm-1.1" or "npm-1.2"). Every other name, including both
    // ruamel modes and the default pyyaml, goes to the Python script as its first argument.
    std::string command;
    if (reader == "ruby") {
        command = "ruby " + quotedPath(readerFixture("yaml_reader_values.rb"));
    } else if (reader.starts_with("npm-")) {
        command = "NODE_PATH=/usr/share/nodejs node " + quotedPath(readerFixture("yaml_reader_values.js")) +
                  " " + reader;
    } else if (reader == "go") {
        if (goYAMLReader().empty())
            return false;
        command = quotedPath(goYAMLReader());
    } else {
        // Uses the system interpreter when it exists at /usr/bin/python3, and falls back to the
        // first python3 on PATH.
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        command = python + " " + quotedPath(readerFixture("yaml_reader_values.py")) + " " + reader;
    }
    // All files go on one command line, so each reader starts once per call, not once per file.
    for (const auto& file : files)
        command += " " + quotedPath(file);
    const int status = std::system(command.c_str());
    // 77: the reader's library is missing; 127: the shell found no interpreter.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127))
        return false;
    EXPECT_EQ(status, 0) << command;
    // The reader writes file.<reader>.json beside each input. Results are appended in file order,
    // so values[k] matches files[k] only when values starts empty, as it does for every caller
    // here.
    for (const auto& file : files)
        values.push_back(json(VedeRirurTest::readFile(file.string() + "." + reader + ".json")));
    return true;
}

// Writes each document and has every other reader read it back: each must read the same keys, strings and
// numbers, and so must the studio's own reader. Returns the readers that are not installed.
std::vector<std::string> expectOtherReadersReadBack(const std::vector<StructuredValue>& documents) {
    // Writes each document with the writer and first checks the project's reader on it. A thrown
    // error is recorded as a failure and the loop goes on, so the external readers still run.
    const VedeRirurTest::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const std::string yaml = YAMLCodec::serializeYAML(documents[k], 0);
        try {
            EXPECT_EQ(show(YAMLParser::parse(yaml)), show(documents[k])) << yaml;
        } catch (const VedeRirurError& error) {
            ADD_FAILURE() << error.what() << " reading " << yaml;
        }
        files.push_back(dir.path() / ("case-" + std::to_string(k) + ".yaml"));
        // Binary mode keeps the written line breaks byte for byte, and a final newline follows
        // each document.
        std::ofstream(files.back(), std::ios::binary) << yaml << '\n';
    }
    std::vector<std::string> missing;
    // Runs every reader over the whole batch. An absent reader is recorded and skipped; the others
    // are still compared.
    for (const char* reader : otherYAMLReaders) {
        std::vector<StructuredValue> read;
        if (!yamlReaderReads(files, read, reader)) {
            missing.push_back(reader);
            continue;
        }
        // Each reader's result for file k must render to the same JSON as document k. The message
        // shows the reader's name and the file's text.
        for (std::size_t k = 0; k < documents.size(); ++k)
            EXPECT_EQ(show(read[k]), show(documents[k]))
                << reader << " read " << VedeRirurTest::readFile(files[k]);
    }
    return missing;
}

// Joins names with ", " and puts no separator before the first; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Strings that other readers would take for another type, a marker, an indicator or a line break, or that
// hold characters they refuse raw: each reads back as the same string as a value, as a sequence item, as
// a key (first in a list item) and as the whole document.
TEST(YAMLCodec, StringsReadBackAsTheSameStringsInOtherReaders) {
    const struct {
        const char* kind;
        std::vector<std::string> texts;
    } cases[] = {
        {"timestamps and dates",
         {"2026-01-02", "2026-01-02T03:04:05Z", "2026-1-2t3:04:05", "2026-01-02 03:04:05",
          "2026-01-02 03:04:05.25 +05:30", "2026-01-02T03:04:05.123456-7", "2026-13-45"}},
        {"dates with one-digit months or days",
         {"2001-1-1", "2001-12-1", "0001-1-1", "2001-2-30", "2001-1-45"}},
        {"times with one-digit places, comma fractions, zones without a colon",
         {"2001-12-14 1:2:3", "2001-12-14 21:5:43", "2001-1-1T1:2:3Z", "2001-1-1 1:2:3,5", "2001-1-1 1:2:3.5",
          "2001-12-14 21:59:43 -0500", "2001-12-14 21:59:43 +0530", "2001-12-14 21:59:43 -050",
          "2001-12-14 21:59:43+5"}},
        {"infinities and not-a-number",
         {".inf", ".Inf", ".INF", "+.inf", "-.inf", "+.INF", "-.Inf", ".nan", ".NaN", ".NAN", ".iNf", "+.InF",
          "-.iNF", ".nAn", "+.nan", "-.NaN"}},
        {"radix prefixes", {"0o17", "0o7_7", "-0o1", "0b101", "0b_", "+0b1", "0x_1A", "0x_", "-0x1_f"}},
        {"upper-case and signed-number radix prefixes",
         {"0B101", "0O17", "0X_1", "+0B1", "0B1_0", "0XfF", "0b+1", "0o-7", "0_b+1"}},
        {"underscores",
         {"1_000", "+1_000", "0_7", "1_", "+_", "1_0.5", "1_0.", "._5", ".5_", "1_0e5", "1.0e+1_0"}},
        {"underscores anywhere in a number",
         {"1e3_", "1e_3", "1.5e3_", "+_.5", "1_._5", "1._e5", "0_8", "08", "9_9e-9_9"}},
        {"commas in numbers",
         {"1,000", "12,345", "0,7", "+1,000", "1,2,3", "0b1,0", "0x1,F", "07,7", "1,0_0", "1,000.5", "1,.5",
          "1,0.5e+3", "0x,", "0b,", "0,", "+.e+1"}},
        {"sexagesimal numbers", {"1:20", "12:30:00", "190:20:30.15", "1:2", "-1:20", "0:20.5", "1_0:05"}},
        {"sexagesimal numbers starting with a zero",
         {"09:30", "00:00", "07:05", "+09:30", "09:30:15", "0:0", "0_9:30", "00:00:00", "+0:30", "0:1:2:3"}},
        {"floats without digits", {".", "+.", "e3", ".e3", ".E3", "+e3", "E+3", "._e3", ".e-3"}},
        {"symbols", {":a", ":abc", ":1", "::", ":\"a\"", ":-"}},
        {"the merge and value markers", {"=", "<<"}},
        {"YAML 1.1 booleans", {"y", "N", "yes", "No", "ON", "off", "oFf"}},
        {"null, booleans and numbers",
         {"null", "Null", "NULL", "~",   "true", "True", "FALSE", "0x1A",    "26",  "+12",
          "012",  "-0",   "1e5",  "1.5", ".5",   "5.",   "1e-07", "1.0e+20", "inf", "nan"}},
        {"document markers", {"---", "--- x", "---\tx", "...", "... x", "...\tx", "...x", "----", "a ... x"}},
        {"indicators and tags", {"!tag", "!!str x", "! x",  "&a",    "*a", "? x", "?x",  "%YAML", "@x", "`x",
                                 "|",    ">-",      "- x",  "-x",    "[x", "]x",  "{x",  "}x",    ",x", "#x",
                                 "x #y", "x\t#y",   "x: y", "x:\ty", "x:", "x:y", "'x'", "\"x\""}},
        {"white space", {" x", "x ", "\tx", "x\t", "\u00A0x", "x\u3000", "a\u00A0b", "a\u3000b"}},
        {"line breaks", {"a\nb", "a\rb", "a\r\nb", "\n", "a\u0085b", "a\u2028b", "a\u2029b"}},
        {"plain text", {"hello world", "x-1", "a#b", "a\\b", "é ü", "鈴木", "😀", "e\u0301"}},
        {"near those patterns but in none",
         {"....", "a:b", "12:30 pm", "1.2.3", "1,", "1:60", "2001-1-1x", "2001-1-1 1:2", "0x1,G", "e", "0b"}},
    };
    // Flattens every case group into one list; the group names serve only as labels in the source.
    std::vector<std::string> texts;
    for (const auto& c : cases)
        texts.insert(texts.end(), c.texts.begin(), c.texts.end());
    // Every control character, and a character of every other class a reader tells apart, alone and
    // between letters.
    std::vector<char32_t> characters;
    // All 32 C0 controls, including tab, LF and CR.
    for (char32_t c = 0; c < 0x20; ++c)
        characters.push_back(c);
    // DEL and the 32 C1 controls, 33 characters, among them NEL at 0x85.
    for (char32_t c = 0x7F; c < 0xA0; ++c)
        characters.push_back(c);
    // No-break space, the line and paragraph separators, the ideographic space, the edges around
    // the surrogate range, noncharacters, the byte-order mark, the replacement character, and the
    // first and last supplementary code points: 15 in all, so 80 characters give 160 texts.
    for (char32_t c : {0xA0, 0xFF, 0x2028, 0x2029, 0x3000, 0xD7FF, 0xE000, 0xFDD0, 0xFEFF, 0xFFFD, 0xFFFE,
                       0xFFFF, 0x10000, 0x1FFFE, 0x10FFFF})
        characters.push_back(c);
    for (char32_t c : characters) {
        std::string alone;
        UnicodeText::appendUTF8(alone, c);
        texts.push_back(alone);
        texts.push_back("a" + alone + "b");
    }

    std::vector<StructuredValue> documents;
    for (const std::string& text : texts) {
        // Each text yields two documents: an object that uses it as a value, as a list item and as
        // the first key of an object inside a list item, and the bare string as the whole
        // document.
        const StructuredValue string = StructuredValue::string(text);
        documents.push_back(StructuredValue::object(
            {{"v", string},
             {"in a list", StructuredValue::array({string})},
             {"as a key", StructuredValue::array({StructuredValue::object({{text, string}})})}}));
        documents.push_back(string);
    }
    const std::vector<std::string> missing = expectOtherReadersReadBack(documents);
    if (!missing.empty())
        VEDERIRUR_MISSING_ORACLE(joined(missing));
}

// Whole documents: keys that other readers would take for equal values of another type, exponent numbers,
// and keys too long to be implicit, in every place a key can stand.
TEST(YAMLCodec, DocumentsReadBackAsTheSameJSONInOtherReaders) {
    // A 10000-character key, far past the 1024-character limit, placed below at the top, nested
    // inside objects and lists, and first in a list item.
    const std::string longKey = repeated("k", 10000);
    const std::string cases[] = {
        R"({"null": 1, "Null": 2, "~": 3, "NULL": 4, "true": 5, "True": 6, "0x1A": 7, "26": 8})",
        R"({"2026-01-02": 1, ".inf": 2, "0b101": 3, "1_000": 4, "+12": 5, "012": 6, "yes": 7, "on": 8})",
        R"({"!tag": 1, "... x": 2, "a\u007fb": 3, "a\u2028b": 4, "<<": 5, "=": 6})",
        R"([1e-7, 1e20, -2.5e-300, 5e-324, 1.7976931348623157e308, 1e15, 1e16, 0.1, -0.0, 12345678901234567890])",
        "{\"" + repeated("k", 1024) + "\": 1, \"" + repeated("k", 1025) + "\": 2}",
        "{\"" + repeated(" ", 1022) + "\": 1, \"" + repeated(" ", 1023) + "\": 2}",
        "{\"" + repeated("\\t", 600) + "\": 1, \"" + repeated("é", 1025) + "\": 2}",
        "{\"" + repeated("😀", 600) + "\": 1, \"" + repeated("😀", 512) + "\": 2, \"" + repeated("😀", 513) +
            "\": 3, \" " + repeated("😀", 511) + "\": 4, \"" + repeated("é", 1000) + "\": 5}",
        "{\"" + longKey + "\": 1, \"b\": {\"" + longKey + "\": [1, {\"" + longKey + "\": {}}], \"c\": [[]]}}",
        "[{\"" + longKey + "\": {\"" + longKey + "x\": \"v\"}, \"b\": 2}, {\"" + longKey + "\": []}]",
        "{\"a\\u2028" + longKey + "\": null}",
    };
    // The cases also hold keys that collide with keywords, numbers and dates, exponent floats, an
    // integer above the int64 maximum, and keys near the limit counted in characters, escapes and
    // UTF-16 units.
    std::vector<StructuredValue> documents;
    for (const std::string& text : cases)
        documents.push_back(json(text));
    const std::vector<std::string> missing = expectOtherReadersReadBack(documents);
    if (!missing.empty())
        VEDERIRUR_MISSING_ORACLE(joined(missing));
}

// Block scalars read as every YAML reader reads them: literal lines kept as written, folded lines joined,
// the final line breaks chomped by the indicator.
TEST(YAMLCodec, BlockScalarsReadAsPythonYAMLReadsThem) {
    // Hand-written block scalars, not the writer's output. They cover literal and folded styles,
    // the three chomping indicators, explicit indentation, a comment after the indicator, blank
    // and space-only lines, a missing final newline and an empty block.
    const char* const documents[] = {
        "s: |\n  def f():\n      return 1\n\n\n  x = f()  # a comment stays\n",
        "s: |-\n  a\n  b\n\n\nt: 1\n",
        "s: |+\n  a\n\n\nt: 1\n",
        "s: |+\n  a\n\n",
        "s: >\n  one\n  two\n\n  three\n    indented\n    more\n  four\n\n",
        "s: >-\n  one\n  two\n\n\n  three\n",
        "s: >+\n  one\n  two\n\n",
        "- |\n  a\n   b\n- >-\n  c\n  d\n- plain\n",
        "s: |\n\n  after a blank line\n",
        "s: |2\n    two more\n  b\n",
        "s: |-2\n    two more\n  b\n",
        "s: | # note\n  a # not a comment\n  # nor this\n",
        "s: |\n  a\n     \n  b\n",
        "s: |\n  a\n  b",
        "a:\n  b:\n    - |\n      x\n       y\n    - z\n  c: 1\n",
        "- name: a\n  run: |\n    echo 1\n\n    echo 2\n- name: b\n  run: >\n    folded\n    text\n",
        "s: |\nt: 1\n",
        "s: |+\n\n\nt: 1\n",
    };
    const VedeRirurTest::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (std::size_t k = 0; k < std::size(documents); ++k) {
        files.push_back(dir.path() / ("case-" + std::to_string(k) + ".yaml"));
        std::ofstream(files.back(), std::ios::binary) << documents[k];
    }
    std::vector<StructuredValue> oracle;
    // yamlReaderReads is called without a reader name, so python3-yaml is the oracle here.
    if (!yamlReaderReads(files, oracle))
        VEDERIRUR_MISSING_ORACLE("python3-yaml");
    for (std::size_t k = 0; k < std::size(documents); ++k) {
        SCOPED_TRACE(documents[k]);
        // Our reading must render to the same JSON as the oracle's, and must also survive a write
        // and a read unchanged.
        const StructuredValue ours = YAMLParser::parse(documents[k]);
        EXPECT_EQ(JSONCodec::serialize(ours, 0, false, 0, false),
                  JSONCodec::serialize(oracle[k], 0, false, 0, false));
        EXPECT_TRUE(YAMLParser::parse(YAMLCodec::serializeYAML(ours, 0)) == ours);
    }
}

// A Kubernetes list with `- |` scripts in nested lists, an indented Python file and folded text.
TEST(YAMLCodec, AKubernetesManifestWithScriptsReadsAsPythonYAMLReadsIt) {
    const auto manifest =
        VedeRirurTest::sourceDir() / "tests/engines/format/fixtures/yaml/job-with-scripts.yaml";
    const VedeRirurTest::TempDir dir;
    // The fixture is copied to the temporary folder because the reader leaves its .pyyaml.json
    // beside each input, which keeps the source tree unchanged.
    const auto copy = dir.path() / "job-with-scripts.yaml";
    std::filesystem::copy_file(manifest, copy);
    std::vector<StructuredValue> oracle;
    if (!yamlReaderReads({copy}, oracle))
        VEDERIRUR_MISSING_ORACLE("python3-yaml");
    const std::string yaml = VedeRirurTest::readFile(manifest);
    const StructuredValue ours = YAMLParser::parse(yaml);
    // Both readings are rendered with the same serializer arguments, so any difference in the text
    // comes from the values themselves.
    EXPECT_EQ(JSONCodec::serialize(ours, 2, false, 0, true),
              JSONCodec::serialize(oracle[0], 2, false, 0, true));
    EXPECT_TRUE(YAMLParser::parse(YAMLCodec::serializeYAML(ours, 0)) == ours);
}

} // namespace
