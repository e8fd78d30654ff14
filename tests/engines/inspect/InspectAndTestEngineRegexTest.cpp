/*
 * Drives evaluateRegex, which compiles a pattern through the process-wide regexCache, lists
 * matches with their locations, lengths and capture groups, and expands a replacement template
 * into replacedText. Locations and lengths count UTF-16 units, while match and group texts stay
 * UTF-8. Invalid patterns, runaway backtracking and a caller asking to stop all come back as
 * errorMessage, with no matches and the text unchanged. Tests that read cache statistics either
 * clear the cache first or compare before with after, because other tests fill the same cache.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UnicodeText.h"
#include "inspect/CompiledRegex.h"
#include "inspect/InspectAndTestEngineRegex.h"

using namespace VedeRirurCore;
using InspectAndTestEngine::evaluateRegex;

namespace {

// Arguments follow record order: index, full match, location, length, groups, with no groups by
// default.
RegexMatchItem item(std::int64_t id, std::string full, std::int64_t location, std::int64_t length,
                    std::vector<std::string> groups = {}) {
    return {id, std::move(full), location, length, std::move(groups)};
}

TEST(RegexEngineTest, WorkedExample) {
    // "a=1" spans 0 to 3 and the space sits at 3, so "b=22" starts at 4 with length 4; text
    // between matches passes through unchanged.
    const auto result = evaluateRegex(R"((\w+)=(\d+))", "a=1 b=22", "[$1 at $2]", {});
    const std::vector<RegexMatchItem> expected = {item(0, "a=1", 0, 3, {"a", "1"}),
                                                  item(1, "b=22", 4, 4, {"b", "22"})};
    EXPECT_EQ(result.matches, expected);
    EXPECT_EQ(result.replacedText, "[a at 1] [b at 22]");
    EXPECT_EQ(result.errorMessage, std::nullopt);
}

// An emoji counts two UTF-16 units and a two-byte character counts one. In the skipping-ahead
// case, an emoji and a space fill units 0 to 2, putting "ab@cd" at 3; the second emoji fills 9 and
// 10, so "e@f" lands at 12.
TEST(RegexEngineTest, MatchesRangesAndGroups) {
    struct Case {
        const char* name;
        std::string pattern;
        std::string text;
        RegexFlags flags;
        std::vector<RegexMatchItem> matches;
    };
    // RegexFlags' three fields switch on, in order, case-insensitivity, anchors at each line and a
    // dot that crosses line breaks, and each is paired with a case showing it is off by default.
    // After an empty match the search steps one unit, so "x*" matches at all four positions of
    // "abc", the end included.
    const Case cases[] = {
        {"emoji before the match counts two units",
         "b",
         "\xF0\x9F\x98\x80"
         "ab",
         {},
         {item(0, "b", 3, 1)}},
        {"emoji inside the match",
         "a.b",
         "\xF0\x9F\x98\x80"
         "a\xF0\x9F\x98\x80"
         "b",
         {},
         {item(0,
               "a\xF0\x9F\x98\x80"
               "b",
               2, 4)}},
        {"group text across BMP and astral",
         "(\xC3\xA9+)(.)",
         "x\xC3\xA9\xC3\xA9\xF0\x9F\x9A\x80",
         {},
         {item(0, "\xC3\xA9\xC3\xA9\xF0\x9F\x9A\x80", 1, 4, {"\xC3\xA9\xC3\xA9", "\xF0\x9F\x9A\x80"})}},
        {"emoji before a match found by skipping ahead",
         "\\w+@\\w+",
         "\xF0\x9F\x98\x80 ab@cd \xF0\x9F\x98\x80 e@f",
         {},
         {item(0, "ab@cd", 3, 5), item(1, "e@f", 12, 3)}},
        {"empty matches at every position",
         "x*",
         "abc",
         {},
         {item(0, "", 0, 0), item(1, "", 1, 0), item(2, "", 2, 0), item(3, "", 3, 0)}},
        {"a group that takes no part is empty", "(a)|(b)", "b", {}, {item(0, "b", 0, 1, {"", "b"})}},
        {"case-insensitive", "abc", "xABCx", {true, false, false}, {item(0, "ABC", 1, 3)}},
        {"case-sensitive by default", "abc", "xABCx", {}, {}},
        {"anchors at line boundaries",
         "^\\w+$",
         "one\ntwo",
         {false, true, false},
         {item(0, "one", 0, 3), item(1, "two", 4, 3)}},
        {"anchors at text boundaries by default", "^\\w+$", "one\ntwo", {}, {}},
        {"dot matches line separators", "a.b", "a\nb", {false, false, true}, {item(0, "a\nb", 0, 3)}},
        {"dot stops at line separators by default", "a.b", "a\nb", {}, {}},
        {"no match", "z", "abc", {}, {}},
    };
    // Each case runs with an empty replacement, so only the matches and the absence of an error
    // are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = evaluateRegex(c.pattern, c.text, "", c.flags);
        EXPECT_EQ(result.errorMessage, std::nullopt);
        EXPECT_EQ(result.matches, c.matches);
    }
}

// After "$" the template reads at most as many digits as the group count has. With twelve groups,
// "$120" is group 12 followed by a literal "0", and "$13" names a group above the count and
// inserts nothing. An escaped multi-byte character is kept whole.
TEST(RegexEngineTest, ReplacementTemplates) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* replaced;
    };
    const Case cases[] = {
        {"(\\w)(\\d)", "a1 b2", "$2$1", "1a 2b"},
        {"(\\w)(\\d)", "a1", "$0|$0", "a1|a1"},
        {"(\\w)(\\d)", "a1", "$12", "a2"},     // one digit read: two groups
        {"(\\w)(\\d)", "a1", "$3", ""},        // beyond the count
        {"(\\w)(\\d)", "a1", "\\$1", "$1"},    // escaped dollar
        {"(\\w)(\\d)", "a1", "\\\\$1", "\\a"}, // escaped backslash
        {"(\\w)(\\d)", "a1", "x\\", "x\\"},    // a trailing lone backslash stays
        {"(\\w)(\\d)", "a1", "\\n", "n"},      // no escapes beyond the literal character
        {"(\\w)(\\d)", "a1", "$x$", "$x$"},    // "$" without a digit is literal
        {"(a)|(b)", "ab", "[$1$2]", "[a][b]"}, // a group that takes no part inserts nothing
        {"\\d", "a1b2", "", "ab"},             // an empty replacement removes matches
        {"x", "axb", "$0$1", "axb"},           // no groups: $1 is beyond the count
        {"((((((((((((a))))))))))))", "a", "$12|$13|$1x", "a||ax"},
        {"((((((((((((a))))))))))))", "a", "$120", "a0"},
        {"\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\\\xC3\xA9!", "\xC3\xA9!t\xC3\xA9!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " with " + c.replacement);
        EXPECT_EQ(evaluateRegex(c.pattern, c.text, c.replacement, {}).replacedText, c.replaced);
    }
}

// Unlike "x*", an empty pattern produces no empty matches, so the template is never applied, under
// any flags.
TEST(RegexEngineTest, EmptyPatternLeavesTextAlone) {
    for (const RegexFlags flags : {RegexFlags{}, RegexFlags{true, true, true}}) {
        const auto result = evaluateRegex("", "some text", "X", flags);
        EXPECT_TRUE(result.matches.empty());
        EXPECT_EQ(result.replacedText, "some text");
        EXPECT_EQ(result.errorMessage, std::nullopt);
    }
}

// The statistics must be equal before and after, so a failed compile is neither stored nor counted
// as a hit or a miss.
TEST(RegexEngineTest, InvalidPatternIsReportedNotCached) {
    auto& cache = InspectAndTestEngine::regexCache();
    const auto before = cache.stats();
    for (const char* pattern : {"(", "[z-a]", "a{2,1}", "*"}) {
        SCOPED_TRACE(pattern);
        const auto result = evaluateRegex(pattern, "text (", "X", {});
        EXPECT_TRUE(result.matches.empty());
        EXPECT_EQ(result.replacedText, "text (");
        ASSERT_TRUE(result.errorMessage.has_value());
        EXPECT_NE(result.errorMessage->find("not a valid regular expression"), std::string::npos);
    }
    EXPECT_EQ(cache.stats(), before);
}

// Stats read as count, hits, misses. The first "q+" misses and the repeat hits; case-insensitivity
// makes a separate key and another miss, giving {2, 1, 2}.
TEST(RegexEngineTest, SharedCacheCountsRepeatsAsHits) {
    auto& cache = InspectAndTestEngine::regexCache();
    cache.clear();
    evaluateRegex("q+", "qq", "", {});
    evaluateRegex("q+", "q", "", {});
    evaluateRegex("q+", "q", "", {true, false, false});
    EXPECT_EQ(cache.stats(), (RegexCompilationCache::Stats{2, 1, 2}));
    // An empty pattern never reaches the cache.
    evaluateRegex("", "q", "", {});
    EXPECT_EQ(cache.stats(), (RegexCompilationCache::Stats{2, 1, 2}));
}

// Nested repetition over a long run that finally fails would backtrack for ages: it is stopped and
// reported instead of freezing the caller.
TEST(RegexEngineTest, RunawayBacktrackingIsStopped) {
    // Forty letters followed by "b" leave "$" failing at every split of the run among the nested
    // repetitions.
    const std::string text = std::string(40, 'a') + "b";
    const auto result = evaluateRegex("(a+)+$", text, "X", {});
    EXPECT_TRUE(result.matches.empty());
    EXPECT_EQ(result.replacedText, text);
    ASSERT_TRUE(result.errorMessage.has_value());
    EXPECT_NE(result.errorMessage->find("too long"), std::string::npos) << *result.errorMessage;

    // A long text scanned once is not mistaken for a runaway pattern, nor does a long run exhaust the
    // backtracking memory.
    const std::string longText = std::string(3'000'000, 'a') + "b";
    // "\\w+b" covers all 3,000,001 units in one pass, staying within both the step budget and the
    // backtracking memory.
    const auto linear = evaluateRegex("\\w+b", longText, "", {});
    EXPECT_EQ(linear.errorMessage, std::nullopt);
    ASSERT_EQ(linear.matches.size(), 1u);
    EXPECT_EQ(linear.matches[0].rangeLength, 3'000'001);

    // One pass over a long text that tries twenty alternatives at each unit is not a runaway either.
    const std::string alternatives = "(?:b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|a)+z";
    // Twenty alternatives per unit over two million units is still one linear pass, yielding one
    // match of 2,000,001 units.
    const auto alternating = evaluateRegex(alternatives, std::string(2'000'000, 'a') + "z", "", {});
    EXPECT_EQ(alternating.errorMessage, std::nullopt);
    ASSERT_EQ(alternating.matches.size(), 1u);
    EXPECT_EQ(alternating.matches[0].rangeLength, 2'000'001);
}

// The whole evaluation has one budget: attempts that each stay under their own limit (one per line, or each
// costing the text left after it) are stopped together, while honest work over big texts spends little of it.
TEST(RegexEngineTest, OneBudgetForTheWholeEvaluation) {
    // The texts are built once: three thousand short lines that each fail "(a+)+$", about 5 MB of
    // order lines with one hyphen each, about 20 MB of a single 44-byte, nine-word sentence, and
    // 100,000 numbered rows.
    std::string lines;
    for (int i = 0; i < 3'000; ++i)
        lines += std::string(21, 'a') + "!\n";
    std::string ordinary;
    for (int i = 0; ordinary.size() < 5'000'000; ++i)
        ordinary += "Order " + std::to_string(i) + "-" + std::to_string(i * 7) + " shipped, see ticket #" +
                    std::to_string(i % 97) + ".\n";
    std::string words;
    while (words.size() < 20'000'000)
        words += "the quick brown fox jumps over the lazy dog ";
    std::string rows;
    for (int i = 0; i < 100'000; ++i)
        rows += "row " + std::to_string(i) + "\n";

    struct Case {
        const char* name;
        const char* pattern;
        std::uint32_t options;
        const std::string& text;
        bool stopped;
        std::size_t matches;
    };
    // Each start inside the 200,000 digits scans to the hyphen and fails for want of digits after
    // it, so the attempts together cost roughly the square of the run.
    const std::string digits = std::string(200'000, '1') + "-";
    // The expected counts are exact: words holds whole sentences only, ordinary has one number
    // pair per hyphen, and rows gives one match per line with none after the last newline.
    const Case cases[] = {
        {"nested repetition on many lines", "(a+)+$", RegexOptions::anchorsMatchLines, lines, true, 0},
        {"each attempt costs the digits left", R"((\d+)-(\d+))", 0, digits, true, 0},
        {"words over 20 MB", R"(\w+)", 0, words, false, 9 * (words.size() / 44)},
        {"every line", "^.*$", RegexOptions::anchorsMatchLines, rows, false, 100'000},
        {"number pairs in ordinary text", R"((\d+)-(\d+))", 0, ordinary, false,
         static_cast<std::size_t>(std::count(ordinary.begin(), ordinary.end(), '-'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compiling directly allows calling evaluateCompiled with a RegexWork record whose steps
        // and budget are read afterwards.
        const auto compiled = InspectAndTestEngine::regexCache().regex(c.pattern, c.options);
        InspectAndTestEngine::RegexWork work;
        const auto result = InspectAndTestEngine::evaluateCompiled(*compiled, c.text, "", {}, &work);
        ASSERT_GT(work.budget, 0);
        if (c.stopped) {
            ASSERT_TRUE(result.errorMessage.has_value());
            EXPECT_NE(result.errorMessage->find("takes too long"), std::string::npos) << *result.errorMessage;
            EXPECT_TRUE(result.matches.empty());
            EXPECT_EQ(result.replacedText, c.text);
        } else {
            EXPECT_EQ(result.errorMessage, std::nullopt);
            EXPECT_EQ(result.matches.size(), c.matches);
            // Ordinary work must stay within a quarter of the budget.
            EXPECT_LE(work.steps, work.budget / 4) << work.steps << " of " << work.budget;
        }
    }
}

// A caller that no longer wants the result ends the evaluation at its next question, inside a runaway
// attempt or between matches, and gets no partial result.
TEST(RegexEngineTest, StopsWhenTheCallerAsks) {
    const std::string runaway = std::string(40, 'a') + "b";
    const std::string many = std::string(1'000'000, 'a');
    struct Case {
        const char* name;
        const char* pattern;
        const std::string& text;
    };
    const Case cases[] = {{"inside a runaway attempt", "(a+)+$", runaway}, {"between matches", "a", many}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The callback answers no twice and then yes. A count of asks above two shows the
        // evaluation kept asking until told to stop. The second case, a million one-letter
        // matches, is stopped between them.
        const auto result = evaluateRegex(c.pattern, c.text, "", {}, [&asked] { return ++asked > 2; });
        EXPECT_GT(asked, 2);
        EXPECT_TRUE(result.matches.empty());
        EXPECT_EQ(result.replacedText, c.text);
        EXPECT_TRUE(result.errorMessage.has_value());
    }
}

// Presets are compared by position, so their order and count are fixed. Each pattern, run over its
// own sample, must find exactly the listed texts in order.
TEST(RegexEngineTest, PresetsMatchTheirSamples) {
    struct Case {
        const char* id;
        const char* nameEN;
        const char* nameTR;
        std::vector<std::string> matches;
    };
    const Case cases[] = {
        {"email", "Email", "E-posta", {"info@example.com", "sales+eu@example.co.uk"}},
        {"url",
         "URL",
         "URL",
         {"https://example.com:443/tools/json?indent=2&sort=true", "http://localhost:8080/api"}},
        {"ipv4", "IPv4", "IPv4 Adresi", {"192.168.1.42", "10.0.0.1", "172.16.254.1"}},
        {"isodate", "ISO Date", "ISO Tarih", {"2026-11-22", "2025-02-28"}},
        {"trphone", "TR Phone", "TR Telefon", {"+90 532 456 78 90", "0555-123-45-67"}},
        {"tckn", "TCKN (11-digit)", "TC Kimlik No", {"10000000146", "29876543210"}},
        {"iban", "IBAN", "IBAN", {"TR33 0006 1005 1978 6457 8413 26", "DE89 3704 0044 0532 0130 00"}},
        {"semver",
         "SemVer",
         "SemVer S\xC3\xBCr\xC3\xBCm",
         {"v1.0.0", "2.14.3-beta.1+build.42", "0.9.8-rc.2"}},
    };
    const auto& presets = InspectAndTestEngine::regexPresets();
    ASSERT_EQ(presets.size(), std::size(cases));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const Case& c = cases[i];
        const RegexPreset& preset = presets[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(preset.id, c.id);
        EXPECT_EQ(preset.nameEN, c.nameEN);
        EXPECT_EQ(preset.nameTR, c.nameTR);
        const auto result = evaluateRegex(preset.pattern, preset.sampleText, "", {});
        EXPECT_EQ(result.errorMessage, std::nullopt);
        std::vector<std::string> found;
        for (const auto& match : result.matches)
            found.push_back(match.fullMatch);
        EXPECT_EQ(found, c.matches);
    }
    // The first two samples are pinned by grapheme count.
    EXPECT_EQ(UnicodeText::graphemeCount(presets[0].sampleText), 66u);
    EXPECT_EQ(UnicodeText::graphemeCount(presets[1].sampleText), 90u);

    // The groups the tester shows for the two composed presets.
    const auto email = evaluateRegex(presets[0].pattern, presets[0].sampleText, "", {});
    // The email preset splits a match into the part before the at sign and the domain.
    EXPECT_EQ(email.matches[1].captureGroups, (std::vector<std::string>{"sales+eu", "example.co.uk"}));
    const auto url = evaluateRegex(presets[1].pattern, presets[1].sampleText, "", {});
    EXPECT_EQ(url.matches[0].captureGroups,
              (std::vector<std::string>{"https", "example.com", "443", "/tools/json", "indent=2&sort=true"}));
    // A URL without a query still reports its fifth group, as an empty string.
    EXPECT_EQ(url.matches[1].captureGroups,
              (std::vector<std::string>{"http", "localhost", "8080", "/api", ""}));
}

} // namespace
