/*
 * Tests optimizeSVG in several ways: against a worked example with exact byte counts, against a
 * table of single rules, and against ReferenceOptimizer. ReferenceOptimizer applies the same
 * removal rules as ICU regular-expression replace-alls, and it is compared on random token soups
 * and hand-picked edge inputs. The remaining tests run the optimizer on generated and fixture
 * drawings. They then call xmllint for well-formedness and rsvg-convert with Pillow for a rendered
 * pixel difference, and they skip when a tool is missing. Callers may pass any precision, but the
 * results always behave as if it were clamped to 0..5.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>

#include "TestSupport.h"
#include "design/DesignAndColorEngineSVG.h"

using namespace VedeRirurCore;
using DesignAndColorEngine::optimizeSVG;

namespace {

// Savings trace: 106 bytes shrink to 47, so (106 - 47) / 106 * 100 = 55.66 percent.
TEST(SVGOptimizerTest, WorkedExample) {
    const std::string input = "<?xml version='1.0'?>\n"
                              "<!-- a -->\n"
                              "<svg width='10.12345'>\n"
                              "  <g>  </g>\n"
                              "  <path d='M 1.23456 2.5'   />\n"
                              "</svg>\n";
    // The byte counts and the savings below rest on this length, so a change to the literal stops
    // the test here.
    ASSERT_EQ(input.size(), 106u);
    const SVGOptimizeResult result = optimizeSVG(input, 2);
    EXPECT_EQ(result.optimizedSVG, "<svg width='10.12'><path d='M 1.23 2.5'/></svg>");
    EXPECT_EQ(result.originalBytes, 106);
    EXPECT_EQ(result.optimizedBytes, 47);
    EXPECT_NEAR(result.savingsPercent, 55.66, 0.005);
    EXPECT_EQ(result.removedNotes,
              (std::vector<std::string>{"XML prolog (1)", "XML comments (1)", "Empty <g> (1)",
                                        "Rounded decimals to 2dp", "Collapsed whitespace"}));
}

TEST(SVGOptimizerTest, RulesAndNotes) {
    // One row per rule case: the input and precision, then the exact text and the notes in the
    // order they are expected.
    struct Case {
        const char* name;
        std::string input;
        std::int64_t precision;
        std::string output;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"empty", "", 2, "", {}},
        {"whitespace only counts nothing", " \n\t ", 2, "", {}},
        {"prolog and two comments",
         "<?xml v?><!--a--><svg/><!--b-->",
         2,
         "<svg/>",
         {"XML prolog (1)", "XML comments (2)"}},
        {"lower-case doctype and capital metadata",
         "<!doctype svg><svg><METADATA>x</METADATA></svg>",
         2,
         "<svg></svg>",
         {"DOCTYPE (1)", "<metadata> (1)"}},
        {"rules 1 and 3 are case-sensitive", "<?XML v?><svg/>", 2, "<?XML v?><svg/>", {}},
        {"desc", "<svg><desc id='d'>About</desc></svg>", 2, "<svg></svg>", {"<desc> (1)"}},
        {"self-closing namedview",
         "<svg><sodipodi:namedview id=\"base\" /><path/></svg>",
         2,
         "<svg><path/></svg>",
         {"sodipodi:namedview (1)"}},
        {"paired namedview without a later self-closing tag",
         "<svg><sodipodi:namedview id=\"b\"></sodipodi:namedview></svg>",
         2,
         "<svg></svg>",
         {"sodipodi:namedview (1)"}},
        {"paired namedview with a self-closing child is removed whole",
         "<svg><sodipodi:namedview id=\"b\"><inkscape:grid id=\"g\"/></sodipodi:namedview><path/></svg>",
         2,
         "<svg><path/></svg>",
         {"sodipodi:namedview (1)"}},
        {"paired namedview followed by a self-closing element",
         "<svg><sodipodi:namedview id=\"b\"></sodipodi:namedview><path d=\"M0\"/></svg>",
         2,
         "<svg><path d=\"M0\"/></svg>",
         {"sodipodi:namedview (1)"}},
        {"both namedview forms",
         "<sodipodi:namedview/><sodipodi:namedview></sodipodi:namedview>",
         2,
         "",
         {"sodipodi:namedview (1)", "sodipodi:namedview (1)"}},
        {"editor namespaces, attributes and data-name",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"i\" xmlns:dc=\"d\" "
         "inkscape:version=\"1\" sodipodi:docname=\"a.svg\" data-name=\"Layer 1\" id=\"s\"/>",
         2,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"s\"/>",
         {"Editor attributes (2)", "Editor namespaces (2)", "data-name attributes (1)"}},
        {"editor elements go with their namespace",
         "<svg xmlns:inkscape=\"i\" xmlns:rdf=\"r\"><defs><inkscape:perspective id=\"p\" z='1'/>"
         "<inkscape:path-effect effect=\"spiro\"><x/></inkscape:path-effect></defs>"
         "<rdf:RDF><cc:Work rdf:about=''/></rdf:RDF><path inkscape:label='a' d=\"M0\"/></svg>",
         2,
         "<svg><path d=\"M0\"/></svg>",
         {"Editor elements (3)", "Editor attributes (1)", "Editor namespaces (2)", "Empty <defs> (1)"}},
        {"a prefix still used keeps its declaration",
         "<svg xmlns:inkscape=\"i\" xmlns:sodipodi=\"s\"><g inkscape:label = \"x\" sodipodi:role=\"line\">"
         "<inkscape:box3d id=\"b\"></g></svg>",
         2,
         "<svg xmlns:inkscape=\"i\"><g inkscape:label = \"x\"><inkscape:box3d id=\"b\"></g></svg>",
         {"Editor attributes (1)", "Editor namespaces (1)"}},
        {"other prefixes are no editor's",
         "<svg xmlns:xlink=\"x\" xmlns:dcterms=\"d\"><use xlink:href=\"#a\"/><dcterms:t/></svg>",
         2,
         "<svg xmlns:xlink=\"x\" xmlns:dcterms=\"d\"><use xlink:href=\"#a\"/><dcterms:t/></svg>",
         {}},
        {"attributes need whitespace before them",
         "<svg\ninkscape:label=\"x\"/><a b=\"1\"inkscape:x=\"y\"/>",
         2,
         "<svg/><a b=\"1\"inkscape:x=\"y\"/>",
         {"Editor attributes (1)"}},
        {"empty defs and bare groups only",
         "<svg><defs>\n</defs><g> </g><g id=\"a\"></g><G></G></svg>",
         2,
         "<svg><g id=\"a\"></g></svg>",
         {"Empty <defs> (1)", "Empty <g> (2)"}},
        {"nested empty groups lose one level per run", "<g><g></g></g>", 2, "<g></g>", {"Empty <g> (1)"}},
        {"decimals",
         "<path d=\"M 10.123456 20.5 L 10.5000 3.00001 -0.0004 7.25\"/>",
         2,
         "<path d=\"M 10.12 20.5 L 10.5 3 0 7.25\"/>",
         {"Rounded decimals to 2dp"}},
        {"precision below 0 is 0", "<p x=\"7.6543\"/>", -3, "<p x=\"8\"/>", {"Rounded decimals to 0dp"}},
        {"precision above 5 is 5",
         "<p x=\"1.1234567\"/>",
         9,
         "<p x=\"1.12346\"/>",
         {"Rounded decimals to 5dp"}},
        {"rounding that changes nothing gives no note", "<p x=\"12.345\"/>", 3, "<p x=\"12.345\"/>", {}},
        {"decimals in text content too",
         "<text>pi is 3.14159</text>",
         1,
         "<text>pi is 3.1</text>",
         {"Rounded decimals to 1dp"}},
        {"non-ASCII digits stay",
         "<t>\xD9\xA3.\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4.5678</t>",
         2,
         "<t>\xD9\xA3.\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4.5678</t>",
         {}},
        {"whitespace collapsing",
         "<svg>\n  <text>a  b\tc\nd </text>\n  <rect x=\"1\"\t/>\n</svg>",
         2,
         "<svg><text>a b\tc\nd </text><rect x=\"1\"/></svg>",
         {"Collapsed whitespace"}},
        {"trimming alone is a change", "\n<svg/>\n", 2, "<svg/>", {"Collapsed whitespace"}},
        {"not SVG at all", "hello", 2, "hello", {}},
    };
    // SCOPED_TRACE puts the case name on every failure inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SVGOptimizeResult result = optimizeSVG(c.input, c.precision);
        EXPECT_EQ(result.optimizedSVG, c.output);
        EXPECT_EQ(result.removedNotes, c.notes);
        EXPECT_EQ(result.optimizedBytes, static_cast<std::int64_t>(c.output.size()));
        // Only the empty and whitespace-only rows reach this branch. Their result is a default one
        // with zero bytes, even though the whitespace-only input is 4 bytes long. The "both
        // namedview forms" row also has empty output, but it has notes, so it is measured like the
        // others.
        if (c.output.empty() && c.notes.empty()) {
            EXPECT_EQ(result.originalBytes, 0);
            EXPECT_EQ(result.savingsPercent, 0);
        } else {
            EXPECT_EQ(result.originalBytes, static_cast<std::int64_t>(c.input.size()));
            EXPECT_GE(result.savingsPercent, 0);
        }
    }
    // Trimming alone shortens 8 bytes to 6, which gives 25 percent.
    EXPECT_GT(optimizeSVG("  <svg/>", 2).savingsPercent, 0);
}

// The same rules written as ICU regular expressions, the way they read in their table, run as
// replace-alls one after another: the scanners must give exactly the same text and notes.
class ReferenceOptimizer {
public:
    // Applies the rules in three phases on one UTF-16 copy of the text: removals, decimal
    // rounding, then whitespace collapsing. Each phase works on what the previous one left. Notes
    // appear in that order, and the bytes are counted in UTF-8.
    static SVGOptimizeResult run(const std::string& svg, int precision) {
        SVGOptimizeResult result;
        // Blank input returns before originalBytes is set. This keeps the later division by
        // originalBytes away from zero.
        if (trimmedWhitespaceAndNewlines(svg).empty())
            return result;
        result.originalBytes = static_cast<std::int64_t>(svg.size());
        // Working in ICU strings makes \s, \d and case-insensitive matching apply to Unicode code
        // points, not bytes.
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(svg);
        struct Rule {
            const char* pattern;
            std::uint32_t flags;
            const char* note;
        };
        // Short names for the flags, so the rule table stays readable.
        constexpr std::uint32_t I = UREGEX_CASE_INSENSITIVE;
        constexpr std::uint32_t D = UREGEX_DOTALL;
        // The order matters. The self-closing namedview rule runs before the paired one, so a
        // self-closing tag is never taken as the start of a pair. The namespace rule runs after
        // editor elements and attributes are gone, so it sees only the remaining uses.
        const Rule rules[] = {
            {R"(<\?xml[\s\S]*?\?>)", D, "XML prolog"},
            {R"(<!DOCTYPE[^\[>]*>)", I | D, "DOCTYPE"}, // one with an internal subset stays
            {R"(<!--[\s\S]*?-->)", D, "XML comments"},
            {R"(<metadata[\s\S]*?</metadata>)", I | D, "<metadata>"},
            {R"(<desc[\s\S]*?</desc>)", I | D, "<desc>"},
            // Every start tag (quoted values may hold ">"); only self-closing ones are removed.
            {R"(<sodipodi:namedview(?:[^>"']|"[^"]*"|'[^']*')*+(?:>|["']|\z))", I | D, "sodipodi:namedview"},
            {R"(<sodipodi:namedview[\s\S]*?</sodipodi:namedview>)", I | D, "sodipodi:namedview"},
            {R"(<(inkscape|sodipodi|sketch|dc|cc|rdf|serif):([A-Za-z0-9_.-]++)(?=[\s/>])(?:)"
             R"((?:[^>"']|"[^"]*"|'[^']*')*+(?<=/)>|(?:[^>"']|"[^"]*"|'[^']*')*+>[\s\S]*?</\1:\2\s*>))",
             I | D, "Editor elements"},
            {R"(\s+(?:inkscape|sodipodi|sketch|dc|cc|rdf|serif):[A-Za-z0-9_.-]+=(?:"[^"]*"|'[^']*'))", I,
             "Editor attributes"},
            {nullptr, I, "Editor namespaces"}, // only those no name uses any more
            {R"(\s+data-name="[^"]*")", I, "data-name attributes"},
            {R"(<defs>\s*</defs>)", I | D, "Empty <defs>"},
            {R"(<g>\s*</g>)", I | D, "Empty <g>"},
        };
        // Each Rule is copied by value so that the null namespace pattern can be pointed at a
        // string built in this iteration without touching the table.
        for (Rule rule : rules) {
            // Declared inside the loop so that the pointer taken from it stays valid through this
            // iteration's replaceAll.
            std::string namespaces;
            if (!rule.pattern) {
                // The namespace pattern is built from the current text, after earlier rules have
                // removed elements and attributes. When every prefix is still in use, the rule is
                // skipped and adds no note.
                namespaces = droppableNamespaces(text);
                if (namespaces.empty())
                    continue;
                rule.pattern = namespaces.c_str();
            }
            // Only the first namedview pattern contains \z. Its matches that do not end in "/>"
            // are returned unchanged and not counted. Such matches are start tags of paired
            // elements, or a tag cut off at the end of the text, and they are left for the paired
            // rule.
            const bool selfClosingOnly = std::string_view(rule.pattern).find("\\z") != std::string_view::npos;
            std::size_t count = 0;
            replaceAll(text, rule.pattern, rule.flags, [&](const icu::UnicodeString& match) {
                if (selfClosingOnly && !match.endsWith(icu::UnicodeString(u"/>")))
                    return match;
                ++count;
                return icu::UnicodeString();
            });
            // A note is added only when a rule removed something. The two namedview rules each add
            // their own note, which is why the table can show "sodipodi:namedview (1)" twice.
            if (count > 0)
                result.removedNotes.push_back(std::string(rule.note) + " (" + std::to_string(count) + ")");
        }
        // The text before rounding is kept so that the note depends on a visible change, not on
        // how many numbers matched.
        const icu::UnicodeString beforeDecimals = text;
        // Only numbers with at least three decimals are touched, so "20.5" stays as written. \d
        // also matches non-ASCII digits; from_chars then fails on them, which keeps those numbers
        // unchanged.
        replaceAll(text, R"(-?\d+\.\d{3,})", 0, [precision](const icu::UnicodeString& match) {
            std::string number;
            match.toUTF8String(number);
            double value = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
            // A parse error, or a parse that stops early, returns the match as written.
            if (error != std::errc() || end != number.data() + number.size())
                return match;
            // The buffer fits the fixed form of any finite double: at most 309 integer digits, a
            // sign, a point and five decimals.
            char buffer[400];
            const auto written =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
            std::string formatted(buffer, written.ptr);
            // Trailing zeros are cut only when there is a point, so "10" at precision 0 keeps its
            // zero. Example: "3.00001" at 2 gives "3.00", then "3.", then "3".
            if (formatted.find('.') != std::string::npos) {
                while (formatted.back() == '0')
                    formatted.pop_back();
                if (formatted.back() == '.')
                    formatted.pop_back();
            }
            // "-0.0004" at 2 rounds to "-0.00", which trims to "-0", and this turns it into "0".
            if (formatted == "-0")
                formatted = "0";
            return icu::UnicodeString::fromUTF8(formatted);
        });
        // Rounding that gives back the same text, such as "12.345" at 3, adds no note.
        if (text != beforeDecimals)
            result.removedNotes.push_back("Rounded decimals to " + std::to_string(precision) + "dp");
        const icu::UnicodeString beforeWhitespace = text;
        const auto literal = [](const char* replacement) {
            return [replacement](const icu::UnicodeString&) { return icu::UnicodeString(replacement); };
        };
        // Whitespace between tags is removed first, so the later passes never see it.
        replaceAll(text, R"(>\s+<)", 0, literal("><"));
        // Only runs of two or more become a single space, so a lone tab or newline inside text
        // stays, as in "a b\tc\nd".
        replaceAll(text, R"([ \t\r\n]{2,})", 0, literal(" "));
        // The last two passes remove whitespace before a tag's closing, in the order "/>" then
        // ">".
        replaceAll(text, R"(\s+/>)", 0, literal("/>"));
        replaceAll(text, R"(\s+>)", 0, literal(">"));
        std::string out;
        text.toUTF8String(out);
        // The trimmed view points into out, so it is copied into a new string before out is
        // assigned.
        out = std::string(trimmedWhitespaceAndNewlines(out));
        // The comparison is against the text before collapsing, so trimming alone counts as a
        // change.
        if (icu::UnicodeString::fromUTF8(out) != beforeWhitespace)
            result.removedNotes.push_back("Collapsed whitespace");
        result.optimizedBytes = static_cast<std::int64_t>(out.size());
        // The result is clamped at zero so that savings are never negative.
        result.savingsPercent =
            std::max(0.0, static_cast<double>(result.originalBytes - result.optimizedBytes) /
                              result.originalBytes * 100.0);
        result.optimizedSVG = out;
        return result;
    }

private:
    // The declarations of the editor prefixes that no name uses: \s+xmlns:(?:…)="[^"]*", or "" for none.
    static std::string droppableNamespaces(const icu::UnicodeString& text) {
        // Lists the editor prefixes whose declarations may be dropped. A prefix counts as used
        // only when it follows "<", "</" or whitespace. The declaration "xmlns:inkscape=" has
        // "xmlns:" in front, so it does not count as a use of itself.
        const char* const prefixes[] = {"inkscape", "sodipodi", "sketch", "dc", "cc", "rdf", "serif"};
        std::vector<bool> used(std::size(prefixes));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(
            compiled(R"((?:</?|\s)(inkscape|sodipodi|sketch|dc|cc|rdf|serif):)", UREGEX_CASE_INSENSITIVE)
                .matcher(text, status));
        // Each found prefix is case-folded before comparison, so "INKSCAPE:" marks inkscape as
        // used.
        while (matcher->find(status)) {
            icu::UnicodeString prefix = matcher->group(1, status);
            std::string folded;
            prefix.foldCase().toUTF8String(folded);
            for (std::size_t k = 0; k < std::size(prefixes); ++k)
                used[k] = used[k] || folded == prefixes[k];
        }
        std::string alternatives;
        for (std::size_t k = 0; k < std::size(prefixes); ++k)
            if (!used[k])
                alternatives += (alternatives.empty() ? "" : "|") + std::string(prefixes[k]);
        // For example, when only inkscape is used this gives
        // \s+xmlns:(?:sodipodi|sketch|dc|cc|rdf|serif)="[^"]*".
        return alternatives.empty() ? "" : R"(\s+xmlns:(?:)" + alternatives + R"()="[^"]*")";
    }

    // Builds a new string from the unmatched stretches plus each replacement, and returns the
    // number of matches.
    template <typename Replace>
    static std::size_t replaceAll(icu::UnicodeString& text, const char* pattern, std::uint32_t flags,
                                  Replace replace) {
        UErrorCode status = U_ZERO_ERROR;
        // A pattern that fails to compile shows up as a test failure naming the pattern.
        std::unique_ptr<icu::RegexMatcher> matcher(compiled(pattern, flags).matcher(text, status));
        EXPECT_TRUE(U_SUCCESS(status)) << pattern;
        icu::UnicodeString out;
        int32_t copied = 0;
        std::size_t count = 0;
        // Matches are searched in the original text, so replacements are never scanned again. This
        // is why "<g><g></g></g>" loses only its inner pair in one run.
        while (matcher->find(status)) {
            const int32_t start = matcher->start(status);
            const int32_t end = matcher->end(status);
            out.append(text, copied, start - copied);
            out.append(replace(icu::UnicodeString(text, start, end - start)));
            copied = end;
            ++count;
        }
        // Copies the tail after the last match, or the whole text when nothing matched.
        out.append(text, copied, text.length() - copied);
        text = out;
        return count;
    }

    // Keeps compiled patterns keyed by pattern text and flags, so the 10,000 random rounds compile
    // each one once. The static map owns the patterns.
    static const icu::RegexPattern& compiled(const char* pattern, std::uint32_t flags) {
        static std::map<std::pair<std::string, std::uint32_t>, std::unique_ptr<icu::RegexPattern>> patterns;
        // operator[] inserts an empty slot on first use, and that slot is then filled just below.
        auto& slot = patterns[{pattern, flags}];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError where;
            slot.reset(
                icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), flags, where, status));
            EXPECT_TRUE(U_SUCCESS(status)) << pattern;
        }
        return *slot;
    }

    // White_Space and the newline set, at both ends.
    static std::string_view trimmedWhitespaceAndNewlines(std::string_view s) {
        // Scans by code point with the White_Space property from both ends. This includes
        // characters beyond ASCII that std::isspace would not trim.
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(s);
        int32_t begin = 0;
        int32_t end = text.length();
        while (begin < end && u_isUWhiteSpace(text.char32At(begin)))
            begin = text.moveIndex32(begin, 1);
        while (end > begin && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1))))
            end = text.moveIndex32(end, -1);
        std::string prefix;
        text.tempSubString(0, begin).toUTF8String(prefix);
        std::string kept;
        text.tempSubString(begin, end - begin).toUTF8String(kept);
        // The code-point offsets are turned into byte offsets by converting the skipped prefix and
        // the kept part back to UTF-8. The returned view points into the caller's string.
        return s.substr(prefix.size(), kept.size());
    }
};

std::string randomDocument(std::mt19937& random) {
    // The tokens are fragments of every rule, case variants, non-ASCII characters and white space,
    // quotes, and half-finished tags. Joining them at random makes rules overlap, cut off and nest
    // in ways the table does not cover.
    static const char* const tokens[] = {
        "<?xml",
        "?>",
        "<?XML",
        "<!DOCTYPE",
        "<!doctype",
        "[",
        "<!--",
        "-->",
        "<metadata>",
        "</metadata>",
        "</METADATA>",
        "<desc",
        "</desc>",
        "</deſc>",
        "<sodipodi:namedview",
        "<SODIPODI:namedview",
        "/>",
        ">",
        "</sodipodi:namedview>",
        " xmlns:dc=\"x\"",
        " xmlns:inKscape=\"y\"",
        "\txmlns:serif=\"",
        "xmlns:rdf",
        " inkscape:label=\"a\"",
        "\nsodipodi:nodetypes=\"cc\"",
        " ſketch:type=\"q\"",
        " inkscape:=\"a\"",
        " İnkscape:x=\"1\"",
        " serif:id-_K=\"z\"",
        " data-name=\"n\"",
        " DATA-NAME=\"",
        "<defs>",
        "</defs>",
        "<g>",
        "</g>",
        "<G>",
        "<g id=\"a\">",
        " ",
        "  ",
        "\n",
        "\t",
        "\r\n",
        "\xC2\xA0",
        "\xE2\x80\xA8",
        "\xE3\x80\x80",
        "\x0B",
        "\x0C",
        "1.23456",
        "-0.0004",
        "--2.5000",
        "12.345",
        "9.9999",
        "7.6543",
        "10.5",
        "3.",
        ".1234",
        "\xD9\xA3.\xD9\xA1\xD9\xA2\xD9\xA3",
        "1.\xD9\xA1\xD9\xA2\xD9\xA3",
        "\"",
        "=",
        "a",
        "<",
        "</",
        "<path d=\"M 1.234 5.6789\"",
        "<svg>",
        "</svg>",
        "\xF0\x9F\x98\x80",
        "\xC3\xA9",
        "'",
        " a=\"x>y\"",
        " b='/>'",
        "\xC2\x85",
        "<![CDATA[",
        "]]>",
        "<inkscape:perspective id=\"p\"/>",
        "<inkscape:path-effect",
        "</inkscape:path-effect>",
        "</INKSCAPE:path-effect >",
        "<rdf:RDF>",
        "</rdf:RDF>",
        "<cc:Work",
        "</cc:Work>",
        " rdf:about=''",
        " dc:a.b='x'",
        "<ſodipodi:guide",
        "</sodipodi:guide>",
        "<dc:",
        " inkscape:",
        "\xC3\x9F",
        "\xE2\x84\xAA",
    };
    // A length of zero produces an empty document, so the blank-input path is also drawn.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::string doc;
    for (int n = length(random); n > 0; --n)
        doc += tokens[pick(random)];
    return doc;
}

TEST(SVGOptimizerTest, SameAsTheRegularExpressions) {
    // The fixed seed makes every run draw the same 10,000 documents, and SCOPED_TRACE shows the
    // one that fails.
    std::mt19937 random(20261212);
    for (int round = 0; round < 10000; ++round) {
        const std::string doc = randomDocument(random);
        // The precision cycles through -1..5. The reference gets the clamped value, so precision
        // -1 checks that the optimizer clamps it to 0.
        const int precision = round % 7 - 1;
        SCOPED_TRACE(doc);
        const SVGOptimizeResult expected = ReferenceOptimizer::run(doc, std::clamp(precision, 0, 5));
        const SVGOptimizeResult actual = optimizeSVG(doc, precision);
        // ASSERT stops at the first mismatch, so only one document is reported. Savings are not
        // compared because they follow from the byte counts.
        ASSERT_EQ(actual.optimizedSVG, expected.optimizedSVG);
        ASSERT_EQ(actual.removedNotes, expected.removedNotes);
        ASSERT_EQ(actual.originalBytes, expected.originalBytes);
        ASSERT_EQ(actual.optimizedBytes, expected.optimizedBytes);
    }
}

// Inputs at the edges of the scanners, each checked against the expressions.
TEST(SVGOptimizerTest, SameAsTheRegularExpressionsAtTheEdges) {
    // 400 zeros after the point put this value below the smallest double.
    const std::string longZero = "0." + std::string(400, '0') + "1";
    // 400 nines put this value above the largest double.
    const std::string longNumber = std::string(400, '9') + ".12345";
    const char* const inputs[] = {
        "<!--<!-- a -->-->",
        "<!----><!---><!-->x-->",
        "<![CDATA[<!-- x --> a  b <g> </g>]]>",
        "<svg><sodipodi:namedview a=\"1>0\" b='x>y' /><path/></svg>",
        "<svg><sodipodi:namedview a=\"/>\"></sodipodi:namedview><path/></svg>",
        "<sodipodi:namedview a=\"<sodipodi:namedview/>\"><g/></sodipodi:namedview>",
        "<sodipodi:namedview a=\"x/><sodipodi:namedview/>",
        "<sodipodi:namedview a='x/>",
        "<sodipodi:namedview/ ><sodipodi:namedview\n/>",
        "<svg><DESC>\xC3\x9F</DESC><de\xC5\xBF"
        "c>x</desc><desc>y</de\xC5\xBF"
        "c></svg>",
        "<METADATA></metadat\xE1\xBA\x9A></metadata>",
        "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>",
        "<!DOCTYP\xC3\x89 x><!doctype\n>",
        "<defs>\xC2\x85</defs><g>\xC2\xA0</g><g>\xE2\x80\x8B</g><g>\x0B</g>",
        "<svg xmlns:dc=\"a\" xmlns:\xC5\xBF"
        "ketch=\"b\" xmlns:in\xE2\x84\xAA"
        "scape=\"c\" xmlns:ccc=\"d\"/>",
        "<p \xC5\xBF"
        "odipodi:doc\xE2\x84\xAA=\"x\" sketc\xE1\xBA\x96:a=\"y\" inkscape:a\xC3\xA9=\"z\"/>",
        "<p\xE3\x80\x80"
        "data-name=\"x\"\xE1\x9A\x80"
        "data-name=\"y\" data-name='z'/>",
        "1.2.3456 -.1234 1.000 0.0005 -0.005 1e-5.12345 2.5e3.14159",
        "\xD9\xA3.\xD9\xA1\xD9\xA4\xD9\xA1 1.\xD9\xA3\xD9\xA3\xD9\xA3 "
        "\xEF\xBC\x91.\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94",
        "99999999999999999999999.99999 0.125 0.375 2.675 -1.005",
        "a\xC2\x85/>b\xE1\x9A\x80>c\x0B> \xC2\xA0 <\xC2\xA0\xC2\xA0x \xE2\x80\xA8<y>",
        "<a>\r\n\t<b>  </b>\t\t</a>\r\n",
    };
    for (const std::string input : inputs) {
        SCOPED_TRACE(input);
        // Each edge input is checked at the lowest, a middle and the highest precision.
        for (int precision : {0, 2, 5}) {
            const SVGOptimizeResult expected = ReferenceOptimizer::run(input, precision);
            const SVGOptimizeResult actual = optimizeSVG(input, precision);
            EXPECT_EQ(actual.optimizedSVG, expected.optimizedSVG);
            EXPECT_EQ(actual.removedNotes, expected.removedNotes);
            EXPECT_EQ(actual.optimizedBytes, expected.optimizedBytes);
        }
    }
    // A self-closing namedview with ">" inside a quoted value is still removed whole.
    EXPECT_EQ(optimizeSVG(inputs[3], 2).optimizedSVG, "<svg><path/></svg>");

    // A DOCTYPE with an internal subset stays whole rather than leaving the subset's tail behind.
    const std::string subset = "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [\n"
                               "  <!ENTITY ns_a \"http://example.com/a\">\n]>\n<svg xmlns:a=\"&ns_a;\"/>";
    // Collapsing turns "[\n  <" into "[ <" because the run holds three characters. The lone "\n"
    // before "]>" stays, and ">\n<svg" loses its newline.
    const SVGOptimizeResult kept = optimizeSVG(subset, 2);
    EXPECT_EQ(kept.optimizedSVG,
              "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [ <!ENTITY ns_a "
              "\"http://example.com/a\">\n]><svg xmlns:a=\"&ns_a;\"/>");
    EXPECT_EQ(kept.removedNotes, std::vector<std::string>{"Collapsed whitespace"});

    // Beyond the range of a double: too small reads as zero, too large stays as written.
    const SVGOptimizeResult extremes =
        optimizeSVG("<p x=\"" + longZero + " -" + longZero + " " + longNumber + "\"/>", 2);
    EXPECT_EQ(extremes.optimizedSVG, "<p x=\"0 0 " + longNumber + "\"/>");
    EXPECT_EQ(extremes.removedNotes, std::vector<std::string>{"Rounded decimals to 2dp"});
}

// Tools the oracle tests use: skipped with a message where one is missing.
bool haveCommand(const std::string& probe) {
    // Only the exit status matters, and the probe's output is discarded.
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

std::string runAndRead(const std::string& command) {
    std::string output;
    // When popen fails, the output stays empty.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    // Written in binary mode, so the bytes on disk match the string exactly.
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// The generated benchmark drawings, written into `dir`.
bool generateDrawings(const std::filesystem::path& shared, const std::filesystem::path& dir) {
    const std::string command = "python3 '" + (shared / "bench/gen/generate.py").string() + "' --out '" +
                                dir.string() + "' --only svg >/dev/null 2>&1";
    // Returns true only when the generator script exits with status 0.
    return std::system(command.c_str()) == 0;
}

TEST(SVGOptimizerTest, GeneratedDrawingsStayWellFormed) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    if (!haveCommand("xmllint --version"))
        GTEST_SKIP() << "xmllint not installed (libxml2-utils); skipping";
    VedeRirurTest::TempDir dir;
    ASSERT_TRUE(generateDrawings(shared, dir.path()));
    // Both generated drawings go through the same checks.
    for (const char* name : {"drawing-100k.svg", "drawing-5m.svg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path input = dir.path() / "svg" / name;
        const std::string svg = VedeRirurTest::readFile(input);
        ASSERT_FALSE(svg.empty());
        const SVGOptimizeResult result = optimizeSVG(svg, 2);
        // Every drawing must shrink by more than 10 percent.
        EXPECT_GT(result.savingsPercent, 10);
        // The reference runs only on inputs under 1,000,000 bytes. Larger drawings are checked for
        // savings and well-formedness alone.
        if (svg.size() < 1'000'000) {
            const SVGOptimizeResult expected = ReferenceOptimizer::run(svg, 2);
            EXPECT_EQ(result.optimizedSVG, expected.optimizedSVG);
            EXPECT_EQ(result.removedNotes, expected.removedNotes);
        }
        const std::filesystem::path output = dir.path() / (std::string("optimized-") + name);
        writeFile(output, result.optimizedSVG);
        // The input and the output must both pass xmllint, so a failure shows whether the
        // optimizer or the generator broke the XML.
        EXPECT_EQ(std::system(("xmllint --noout '" + input.string() + "'").c_str()), 0);
        EXPECT_EQ(std::system(("xmllint --noout '" + output.string() + "'").c_str()), 0);
    }
}

// How far two SVG files' renderings (600 x 850 by rsvg-convert) differ: the mean of every channel's
// difference in percent of its range, or nullopt with the reason to skip in `skip`.
std::optional<double> renderedDifferencePercent(const std::filesystem::path& first,
                                                const std::filesystem::path& second,
                                                const std::filesystem::path& dir, std::string& skip) {
    // Missing tools set skip and return nullopt. The caller then skips the test instead of failing
    // it.
    if (!haveCommand("rsvg-convert --version")) {
        skip = "rsvg-convert not installed (librsvg2-bin); skipping";
        return std::nullopt;
    }
    // Debian's interpreter, where python3-pil lives (another python3 may come first on PATH).
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (!haveCommand(python + " -c 'import PIL'")) {
        skip = "python3-pil not installed; skipping";
        return std::nullopt;
    }
    // Both files are rendered at the same fixed size, so the script's size check holds and pixels
    // line up one to one.
    for (const auto& [svg, png] :
         {std::pair{first, dir / "first.png"}, std::pair{second, dir / "second.png"}})
        EXPECT_EQ(
            std::system(("rsvg-convert -w 600 -h 850 -f png -o '" + png.string() + "' '" + svg.string() + "'")
                            .c_str()),
            0);
    // The mean covers the four RGBA channels and is scaled by 255. For example, an average channel
    // difference of 2.55 prints 1.
    const std::string script = "import sys\n"
                               "from PIL import Image, ImageChops, ImageStat\n"
                               "a = Image.open(sys.argv[1]).convert('RGBA')\n"
                               "b = Image.open(sys.argv[2]).convert('RGBA')\n"
                               "assert a.size == b.size\n"
                               "m = ImageStat.Stat(ImageChops.difference(a, b)).mean\n"
                               "print(sum(m) / len(m) / 255 * 100)\n";
    writeFile(dir / "compare.py", script);
    const std::string measured =
        runAndRead(python + " '" + (dir / "compare.py").string() + "' '" + (dir / "first.png").string() +
                   "' '" + (dir / "second.png").string() + "'");
    // The starting value of 100 remains when the output cannot be read as a number, so the
    // caller's threshold check fails as well.
    double percent = 100;
    EXPECT_EQ(std::from_chars(measured.data(), measured.data() + measured.size(), percent).ec, std::errc())
        << measured;
    return percent;
}

TEST(SVGOptimizerTest, RendersLikeTheOriginal) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    VedeRirurTest::TempDir dir;
    ASSERT_TRUE(generateDrawings(shared, dir.path()));
    const std::filesystem::path input = dir.path() / "svg" / "drawing-100k.svg";
    const std::filesystem::path output = dir.path() / "optimized.svg";
    // At two places every fill opacity of this drawing moves by up to 0.005, which over its large
    // overlapping shapes adds up to about 1.4 % of the pixels' range: that is what two places mean. Three
    // places still round every long number and keep the picture.
    writeFile(output, optimizeSVG(VedeRirurTest::readFile(input), 3).optimizedSVG);
    std::string skip;
    const std::optional<double> percent = renderedDifferencePercent(input, output, dir.path(), skip);
    if (!percent)
        GTEST_SKIP() << skip;
    // The optimized drawing's pixels may differ from the original's by under 1 percent of the
    // range on average.
    EXPECT_LT(*percent, 1.0);
}

// Drawings saved by Inkscape and by Sodipodi: their editor namespaces go with every element and attribute
// in them, the result is XML with its namespaces in order, and it renders the same.
TEST(SVGOptimizerTest, EditorFilesStayNamespaceWellFormedAndLookTheSame) {
    if (!haveCommand("xmllint --version"))
        GTEST_SKIP() << "xmllint not installed (libxml2-utils); skipping";
    const std::filesystem::path fixtures = VedeRirurTest::sourceDir() / "tests/engines/design/fixtures/svg";
    VedeRirurTest::TempDir dir;
    for (const char* name : {"inkscape-badge.svg", "sodipodi-signpost.svg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path input = fixtures / name;
        const SVGOptimizeResult result = optimizeSVG(VedeRirurTest::readFile(input), 3);
        // Editor metadata makes up a large share of these files, so more than 30 percent must be
        // removed.
        EXPECT_GT(result.savingsPercent, 30);
        // None of the editor prefixes may remain anywhere in the output.
        for (const char* prefix : {"inkscape:", "sodipodi:", "rdf:", "cc:", "dc:"})
            EXPECT_EQ(result.optimizedSVG.find(prefix), std::string::npos) << prefix;
        const std::filesystem::path output = dir.path() / name;
        writeFile(output, result.optimizedSVG);
        // xmllint reports an undeclared prefix as a namespace error but still exits with 0.
        EXPECT_EQ(runAndRead("xmllint --noout '" + output.string() + "' 2>&1; echo $?"), "0\n");
        std::string skip;
        const std::optional<double> percent = renderedDifferencePercent(input, output, dir.path(), skip);
        if (!percent)
            GTEST_SKIP() << skip;
        // Fixture renders must agree more closely than the generated drawing's, within 0.5
        // percent.
        EXPECT_LT(*percent, 0.5);
    }
}

} // namespace
