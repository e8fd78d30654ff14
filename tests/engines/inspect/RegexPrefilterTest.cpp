/*
 * Checks two things about the regex prefilter. First, that RegexPrefilter::analyze picks one
 * UTF-16 unit that every match must contain, or declines. Second, that a compiled regex carrying
 * that prefilter finds the same matches and replaced text as a copy without it. The copy clones
 * the ICU pattern, keeps the group count and passes std::nullopt as the prefilter, so both go
 * through InspectAndTestEngine::evaluateCompiled. The copies are run over hand-picked edge cases
 * and over 20000 seeded random patterns, built with randomPattern and tested against texts from
 * randomText.
 */
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "inspect/RegexCompilationCache.h"
#include "inspect/RegexPrefilter.h"

using namespace VedeRirurCore;

namespace {

// Each pattern either yields a prefilter whose required unit matches the table, or none. Optional
// parts such as "x*y?" and "(?:@)?" are passed over, so "x*y?:" gives ':' and "(?:@)?x" gives 'x'.
// Alternations with no shared unit give none, as do a dot, case-insensitive matching, lookahead,
// inline flags, backreferences, property escapes, set operations, "[:L:]", "x*" and \G.
TEST(RegexPrefilterTest, WhatIsAnalysed) {
    struct Case {
        const char* pattern;
        std::uint32_t options;
        // Zero means analyze must return an empty optional for this pattern.
        char16_t required; // 0: no prefilter
    };
    const Case cases[] = {
        {R"(([A-Za-z0-9._%+-]+)@([A-Za-z0-9.-]+\.[A-Za-z]{2,}))", 0, u'@'},
        {R"((https?)://([A-Za-z0-9.-]+)(?::(\d+))?(/[^\s?#]*)?)", 0, 0}, // negated set
        {R"(\b(\d{4})-(0[1-9]|1[0-2])\b)", 0, u'-'},
        {"abc", 0, u'a'},
        {"x*y?:", 0, u':'},
        {"(?:@)?x", 0, u'x'},
        {"a|b", 0, 0},
        {"(a@|b@)c", 0, u'@'},
        {"a{0,3}@", 0, u'@'},
        {"a.b", 0, 0},
        {"a@b", RegexOptions::caseInsensitive, 0},
        {"(?=x)@", 0, 0},
        {"(?i)@", 0, 0},
        {R"(\1@)", 0, 0},
        {R"(\p{L}@)", 0, 0},
        {"[[a-z]&&[aeiou]]@", 0, 0},
        {"[:L:]@", 0, 0}, // a property name, not the set of ':' and 'L'
        {"x*", 0, 0},
        {R"(\G@)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Patterns go to UTF-16 first because the required unit is a char16_t.
        const auto prefilter = RegexPrefilter::analyze(UnicodeText::toUTF16(c.pattern), c.options);
        if (c.required == 0) {
            EXPECT_FALSE(prefilter.has_value());
        } else {
            ASSERT_TRUE(prefilter.has_value());
            EXPECT_EQ(prefilter->required, c.required);
            // The required unit must also be one of the allowed ones, so a text that holds it is
            // never skipped as a whole.
            EXPECT_TRUE(prefilter->allowed.contains(c.required));
        }
    }
}

// Builds one to five pieces. A roll under 15, allowed only below depth 2, opens a group: capturing
// or non-capturing with equal odds, holding a recursive pattern, with a 40% chance of an
// alternative. This limits nesting to three levels. Every other piece is an atom, and quantifiers
// that are not assertions get one; three of the eleven quantifier entries are empty.
std::string randomPattern(std::mt19937& random, int depth = 0) {
    static const char* const atoms[] = {
        "a",      "b",       "@",     ":",   "\\.",      "-",   "[a-z]",
        "[ab@]",  "[a\\-z]", "[-@a]", "\\d", "\\w",      "\\s", "^",
        "$",      "\\b",     "\\B",   "x",   "\xC3\xA9", " ",   "\xF0\x9F\x98\x80",
        "[\\w@]", "\\n",     "[0-9]"};
    static const char* const quantifiers[] = {"", "", "", "*", "+", "?", "{2}", "{1,3}", "+?", "*+", "{0,}"};
    std::uniform_int_distribution<int> pieces(1, 5);
    std::uniform_int_distribution<std::size_t> atom(0, std::size(atoms) - 1);
    std::uniform_int_distribution<std::size_t> quantifier(0, std::size(quantifiers) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string pattern;
    for (int n = pieces(random); n > 0; --n) {
        const int kind = percent(random);
        if (kind < 15 && depth < 2) {
            pattern += percent(random) < 50 ? "(" : "(?:";
            pattern += randomPattern(random, depth + 1);
            if (percent(random) < 40)
                pattern += "|" + randomPattern(random, depth + 1);
            // Bounded repetition only: nested unbounded repetition backtracks for ages.
            static const char* const groupQuantifiers[] = {"", "?", "{2}", "{0,1}"};
            pattern += ")";
            // The quantifier draw over 0..10 is reused modulo 4. So "", "?" and "{2}" each come up
            // 3 times in 11, and "{0,1}" 2 times in 11.
            pattern += groupQuantifiers[quantifier(random) % std::size(groupQuantifiers)];
        } else {
            const std::string piece = atoms[atom(random)];
            pattern += piece;
            // Repeated assertions only make ICU spin; they say nothing about the prefilter.
            const bool assertion = piece == "^" || piece == "$" || piece == "\\b" || piece == "\\B";
            // Anchors and word boundaries are left unquantified.
            if (!assertion)
                pattern += quantifiers[quantifier(random)];
        }
    }
    return pattern;
}

// Joins 0 to 24 tokens, so the empty text is possible. Tokens mix CR LF, tab, multi-byte UTF-8 and
// runs of '@'.
std::string randomText(std::mt19937& random) {
    static const char* const tokens[] = {"a",  "b",  "@",   ":",    ".",      "-",        "x",
                                         "1",  " ",  "\n",  "\r\n", "ab@x.y", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                         "zz", "@@", "a:b", "\t",   ","};
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::string text;
    for (int n = length(random); n > 0; --n)
        text += tokens[pick(random)];
    return text;
}

// Hand-picked cases at the edges of what the reader models: the same matches with and without it.
TEST(RegexPrefilterTest, SameMatchesAtTheEdges) {
    struct Case {
        const char* pattern;
        std::uint32_t options;
        const char* text;
    };
    // Short name for the line-anchor option used by several cases below.
    constexpr std::uint32_t lines = RegexOptions::anchorsMatchLines;
    // Cases aimed at line terminators beyond \n, Unicode word and digit classes, combining marks,
    // characters outside the BMP, escaped '-' and '\', and \A, \Z and \z.
    const Case cases[] = {
        {"=[:L:]", 0, "=x =: =L =\xC3\xA9"},
        {"[:alpha:]@", 0, "a@ :@ p@ x@"},
        {"[a:L:]@", 0, "x@ a@ :@ L@"},
        {"[a$]@", 0, "$@ a@ x@"},
        {"[:^L:]@", 0, "x@ :@ 1@"},
        {"\\w+@\\w+", 0, "e\xCC\x81@x a\xE2\x80\x8D@b \xD9\xA3@\xE0\xA4\x95\xE0\xA5\x8D"},
        {"a\\sb", 0,
         "a\x0B"
         "b a\xC2\x85"
         "b a\xE2\x80\xA8"
         "b a\xE2\x80\x8B"
         "b"},
        {"a[\\s]b", 0,
         "a\x0B"
         "b a\xC2\x85"
         "b a\xE3\x80\x80"
         "b"},
        {"^@\\w+$", lines, "x\n@ab\r\n@cd\r\n@e\xE2\x80\xA8@f\xC2\x85@g\r@h\n"},
        {"^@", lines, "\r\n@ \r@ \n@ x@\n"},
        {"^\\n@", lines, "a\r\n@ \n\n@"},
        {"@$", 0, "a@\n"},
        {"@$", 0, "@\r\n"},
        {"@$", lines, "@\r\n@\r@\xC2\x85@"},
        {"\\b@x\\b", 0, "a@x @x @xy @x\xCC\x81 \xC3\xA9@x"},
        {"x\\b", 0, "@x\xCC\x81 x\xE2\x80\x8D"},
        {"\\B@", 0, "a@ @ -@"},
        {"\\A@", 0, "@a @b"},
        {"[x-z]@", 0, "y@"},
        {"@\\Z", 0, "x@\n"},
        {"@\\z", 0, "x@\n x@"},
        {"\xF0\x9F\x98\x80@", 0, "\xF0\x9F\x98\x80@ \xF0\x9F\x98\x81@ \xF0\x9F\x98\x80\xF0\x9F\x98\x80@"},
        {"[\xF0\x9F\x98\x80-\xF0\x9F\x98\x8E]+@", 0, "\xF0\x9F\x98\x80\xF0\x9F\x98\x8E@ x\xF0\x9F\x98\x8F@"},
        {"\\d+\\.\\d+", 0, "\xD9\xA3.\xD9\xA1\xD9\xA4 3.14 \xEF\xBC\x91.\xEF\xBC\x92"},
        {"\xC3\xA9@", 0, "e\xCC\x81@ \xC3\xA9@"},
        {"a{0}@b?", 0, "a@ @b"},
        {"\\\\@", 0, "\\@ @"},
        {"[a\\-c]@", 0, "-@ b@ c@"},
        {"[-a]+@", 0, "-a@"},
        {"(?:x|y)+@[a-c]{2,}", 0, "xy@ab x@a yx@abc@abc"},
        {"@+", 0, "@@@ @"},
        {"\\.{3}", 0, "a...b.....c"},
        {"\\t\\n@", 0, "\t\n@"},
        {"@", lines, "\xF0\x9F\x98\x80@\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " over " + c.text);
        const auto compiled = CompiledRegex::compile(c.pattern, c.options);
        // Reference regex: a clone of the same ICU pattern with no prefilter, so its search runs
        // over the whole text.
        const CompiledRegex plain{std::unique_ptr<const icu::RegexPattern>(compiled->pattern->clone()),
                                  compiled->groupCount, std::nullopt};
        // The "<$0>" template wraps each match, so replacedText also compares where the matches
        // fall.
        const auto expected = InspectAndTestEngine::evaluateCompiled(plain, c.text, "<$0>");
        const auto actual = InspectAndTestEngine::evaluateCompiled(*compiled, c.text, "<$0>");
        EXPECT_EQ(actual.matches, expected.matches);
        EXPECT_EQ(actual.replacedText, expected.replacedText);
        EXPECT_EQ(actual.errorMessage, std::nullopt);
    }
}

// Searching only the stretches the prefilter leaves must find exactly what a search of the whole text finds.
TEST(RegexPrefilterTest, SameMatchesAsTheWholeText) {
    // A fixed seed keeps failures reproducible.
    std::mt19937 random(4242);
    int filtered = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string pattern = randomPattern(random);
        // Option mixes by round. For example, round 7 gives 7 % 3 == 1 and 7 % 5 == 2, so both
        // options are set; round 0 gets neither.
        const std::uint32_t options = (round % 3 == 1 ? RegexOptions::anchorsMatchLines : 0) |
                                      (round % 5 == 2 ? RegexOptions::dotMatchesLineSeparators : 0);
        std::shared_ptr<const CompiledRegex> compiled;
        try {
            // Random patterns that fail to compile are skipped.
            compiled = CompiledRegex::compile(pattern, options);
        } catch (const VedeRirurError&) {
            continue;
        }
        // Only patterns that received a prefilter are compared.
        if (!compiled->prefilter)
            continue;
        ++filtered;
        const CompiledRegex plain{std::unique_ptr<const icu::RegexPattern>(compiled->pattern->clone()),
                                  compiled->groupCount, std::nullopt};
        // Four random texts per pattern.
        for (int t = 0; t < 4; ++t) {
            const std::string text = randomText(random);
            SCOPED_TRACE("pattern " + pattern + " over " + text);
            const auto expected = InspectAndTestEngine::evaluateCompiled(plain, text, "<$0|$1>");

            if (expected.errorMessage)
                continue; // a runaway search of the whole text; the stretches may well finish
            const auto actual = InspectAndTestEngine::evaluateCompiled(*compiled, text, "<$0|$1>");
            ASSERT_EQ(actual.matches, expected.matches);
            ASSERT_EQ(actual.replacedText, expected.replacedText);
            ASSERT_EQ(actual.errorMessage, std::nullopt);
        }
    }
    // More than 2500 of the 20000 rounds must have been compared, so the test cannot pass on too
    // few filtered patterns.
    EXPECT_GT(filtered, 2500);
}

} // namespace
