/*
 * Tests the text side of the engine: mode and base names, word splitting, line-by-line case
 * conversion, line sorting, deduplication, blank-line trimming and text statistics. Sorting uses
 * ICU collation in the process-wide default locale. The sort tests therefore set that locale
 * through the scoped DefaultLocale guard, which restores the previous default when it goes out of
 * scope. One sort test builds lines from a fixed random seed and checks sortLines against
 * std::stable_sort with an ICU collator at secondary strength.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::TextCaseAndBaseEngine;

namespace {

// Sets ICU's default locale for one test and restores the one taken from the environment.
class DefaultLocale {
public:
    // The previous default is copied into saved_ in the initializer list, before set changes it,
    // so the destructor can put it back.
    explicit DefaultLocale(const char* name) : saved_(icu::Locale::getDefault()) { set(icu::Locale(name)); }
    ~DefaultLocale() { set(saved_); }
    // Copying is disabled because a copy would restore the saved locale again when it was
    // destroyed.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    // A failing ASSERT_TRUE inside a void helper only returns from set. The failure is recorded,
    // and the test continues under whatever locale ICU kept.
    static void set(const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale, status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    icu::Locale saved_;
};

// Every mode's raw value round-trips through fromRawValue, and display names can differ from raw
// names. An unknown or wrongly cased raw name yields an empty result. The count pins
// allTextCaseModes at nine. numberBaseFromRawValue maps radices to bases and rejects 3 and 0.
TEST(TextCaseAndBaseEngine, ModesAndBasesNames) {
    EXPECT_EQ(allTextCaseModes.size(), 9u);
    for (TextCaseMode mode : allTextCaseModes)
        EXPECT_EQ(fromRawValue<TextCaseMode>(rawValue(mode)), mode);
    EXPECT_EQ(rawValue(TextCaseMode::slugify), "slugify");
    EXPECT_EQ(displayName(TextCaseMode::slugify), "slug-url");
    EXPECT_EQ(displayName(TextCaseMode::constantCase), "CONSTANT_CASE");
    EXPECT_EQ(displayName(TextCaseMode::titleCase), "Title Case");
    EXPECT_FALSE(fromRawValue<TextCaseMode>("SnakeCase"));

    EXPECT_EQ(numberBaseFromRawValue(16), NumberBase::hexadecimal);
    EXPECT_EQ(numberBaseFromRawValue(8), NumberBase::octal);
    EXPECT_FALSE(numberBaseFromRawValue(3));
    EXPECT_FALSE(numberBaseFromRawValue(0));
    EXPECT_EQ(label(NumberBase::binary), "BIN (2)");
    EXPECT_EQ(label(NumberBase::decimal), "DEC (10)");
    EXPECT_EQ(label(NumberBase::hexadecimal), "HEX (16)");
}

// Per these rows, words break at separators, at a lower-to-upper change, between letters and
// digits, and before the last capital of an upper-case run followed by lower case. That is how
// SQLServer gives SQL and Server, while ABC stays one word. Text made only of separators gives no
// words.
TEST(TextCaseAndBaseEngine, SplitIntoWords) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"XMLParserDelegate", {"XML", "Parser", "Delegate"}},
        {"SQLServer", {"SQL", "Server"}},
        {"iPhone15Pro", {"i", "Phone", "15", "Pro"}},
        {"user_id-2", {"user", "id", "2"}},
        {"\xC3\x87\x61l\xC4\xB1\xC5\x9Fma"
         "Saati",
         {"\xC3\x87\x61l\xC4\xB1\xC5\x9Fma", "Saati"}}, // ÇalışmaSaati
        {"HTTPServer2Go", {"HTTP", "Server", "2", "Go"}},
        {"ABC", {"ABC"}},
        {"abcDEF", {"abc", "DEF"}},
        {"", {}},
        {" -_- ", {}},
        // A capital written as E plus a combining acute is one upper-case character.
        {"abcE\xCC\x81t", {"abc", "E\xCC\x81t"}},
        // Letters of other scripts are letters; emoji are separators.
        {"\xCE\xB1\xCE\xB2\xCE\xB3\xF0\x9F\x9A\x80\xD0\x94\xD0\xB0",
         {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xD0\x94\xD0\xB0"}},
        {"a\r\nb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Engine::splitIntoWords(c.line), c.words);
    }
}

// Multi-line text converts line by line. The case mappings are full and locale-independent, so one
// character may become two. Slugs fold accents and the mapped letters to ASCII and join words with
// hyphens. Per the two rows about capitals, a capital from the fold map does not start a new slug
// word, while another accented capital does.
TEST(TextCaseAndBaseEngine, ConvertCase) {
    const struct {
        const char* name;
        std::string text;
        TextCaseMode mode;
        std::string expected;
    } cases[] = {
        {"two lines", "hello world\nfoo_bar", TextCaseMode::pascalCase, "HelloWorld\nFooBar"},
        {"acronym", "XMLParserDelegate", TextCaseMode::camelCase, "xmlParserDelegate"},
        {"digits", "iPhone15Pro", TextCaseMode::snakeCase, "i_phone_15_pro"},
        {"kebab acronym", "SQLServer", TextCaseMode::kebabCase, "sql-server"},
        {"constant", "user_id-2", TextCaseMode::constantCase, "USER_ID_2"},
        {"title", "hello_WORLD", TextCaseMode::titleCase, "Hello World"},
        {"title of separators only", "  - -  ", TextCaseMode::titleCase, ""},
        {"empty lines stay", "a\n\nb", TextCaseMode::titleCase, "A\n\nB"},
        {"empty text", "", TextCaseMode::snakeCase, ""},
        {"Turkish slug", "\xC3\x87\x61l\xC4\xB1\xC5\x9Fma Saatleri \xC4\xB0\xC3\xA7in \xC3\x96neri",
         TextCaseMode::slugify, "calisma-saatleri-icin-oneri"},
        {"French slug", "Caf\xC3\xA9 D\xC3\xA9j\xC3\xA0 Vu", TextCaseMode::slugify, "cafe-deja-vu"},
        {"folded capital does not split a slug", "yeni\xC3\x87\x61\xC4\x9F", TextCaseMode::slugify,
         "yenicag"},
        {"but splits kebab", "yeni\xC3\x87\x61\xC4\x9F", TextCaseMode::kebabCase,
         "yeni-\xC3\xA7\x61\xC4\x9F"},
        {"a capital I with a mark is no map letter",
         "aI\xCC\x81"
         "b",
         TextCaseMode::slugify, "a-ib"},
        {"no Turkish letter, other accents", "Stra\xC3\x9F\x65 J\xC3\xBCrgen Ren\xC3\xA9",
         TextCaseMode::slugify, "stra\xC3\x9F\x65-jurgen-rene"},
        {"acronym slug", "API Key", TextCaseMode::slugify, "api-key"},
        {"acronym ending in I", "IP Address", TextCaseMode::slugify, "ip-address"},
        {"acronym with I inside", "User GUID", TextCaseMode::slugify, "user-guid"},
        {"acronym ISO", "ISO Date", TextCaseMode::slugify, "iso-date"},
        {"trailing ID", "Customer ID", TextCaseMode::slugify, "customer-id"},
        {"camel ID", "customerID", TextCaseMode::slugify, "customer-id"},
        {"Turkish capitals in one word", "A\xC3\x87IK", TextCaseMode::slugify, "acik"},
        {"Turkish acronym before a word", "\xC4\xB0\xC5\x9E\x42\x61nk Hesab\xC4\xB1", TextCaseMode::slugify,
         "is-bank-hesabi"},
        {"decomposed \xC3\x87 folds too", "C\xCC\xA7\x61l", TextCaseMode::slugify, "cal"},
        {"capital \xC3\x89 keeps case before splitting", "caf\xC3\x89Noir", TextCaseMode::slugify,
         "caf-e-noir"},
        {"Turkish title",
         "\xC3\x87\x61l\xC4\xB1\xC5\x9Fma"
         "Saati",
         TextCaseMode::titleCase, "\xC3\x87\x61l\xC4\xB1\xC5\x9Fma Saati"},
        // Full, locale-independent mappings: sharp s, dotless i, dotted capital I.
        {"sharp s", "stra\xC3\x9F\x65", TextCaseMode::uppercase, "STRASSE"},
        {"dotless i", "\xC4\xB1i", TextCaseMode::uppercase, "II"},
        {"dotted capital I", "\xC4\xB0I", TextCaseMode::lowercase, "i\xCC\x87i"},
        {"sharp s capitalised", "\xC3\x9F\x61", TextCaseMode::pascalCase, "SSa"},
        {"final sigma", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 x", TextCaseMode::lowercase,
         "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 x"},
        {"whole text with line breaks", "a\r\nb\nc", TextCaseMode::uppercase, "A\r\nB\nC"},
        {"camel of Turkish",
         "\xC4\xB0stanbul \xC5\x9F"
         "ehri",
         TextCaseMode::camelCase, "i\xCC\x87stanbul\xC5\x9E\x65hri"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::convertCase(c.text, c.mode), c.expected);
    }
}

// Windows (CR LF) and old Mac (CR) lines convert line by line and count as LF lines do; the converted
// lines are joined with LF, and uppercase and lowercase keep the breaks as they are.
TEST(TextCaseAndBaseEngine, EveryLineEndingEndsALine) {
    const struct {
        TextCaseMode mode;
        std::string expected; // of "Hello World", a break, "Foo Bar", a break
    } conversions[] = {
        {TextCaseMode::kebabCase, "hello-world\nfoo-bar\n"},
        {TextCaseMode::camelCase, "helloWorld\nfooBar\n"},
        {TextCaseMode::pascalCase, "HelloWorld\nFooBar\n"},
        {TextCaseMode::snakeCase, "hello_world\nfoo_bar\n"},
        {TextCaseMode::constantCase, "HELLO_WORLD\nFOO_BAR\n"},
        {TextCaseMode::titleCase, "Hello World\nFoo Bar\n"},
        {TextCaseMode::slugify, "hello-world\nfoo-bar\n"},
    };
    // Here | stands for a break. A trailing break opens one more, empty, line, so "a|" and "|"
    // both count 2, and text with no break counts 1.
    const struct {
        std::string text; // with "|" for the break
        long long lines;
    } counts[] = {
        {"a|b", 2}, {"a|", 2}, {"|", 2}, {"||", 3}, {"a||b|", 4}, {"a", 1},
    };
    // Replaces each | with lineBreak and resumes the search just past the inserted break, so a
    // two-byte CR LF is never rescanned.
    const auto withBreak = [](std::string text, std::string_view lineBreak) {
        for (std::size_t at = text.find('|'); at != std::string::npos;
             at = text.find('|', at + lineBreak.size()))
            text.replace(at, 1, lineBreak);
        return text;
    };
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        // The trace label is LF when the break starts with LF, CR LF when there is a second byte,
        // and CR otherwise.
        SCOPED_TRACE(lineBreak[0] == '\n' ? "LF" : lineBreak[1] ? "CR LF" : "CR");
        const std::string text = withBreak("Hello World|Foo Bar|", lineBreak);
        for (const auto& c : conversions) {
            SCOPED_TRACE(std::string(rawValue(c.mode)));
            EXPECT_EQ(Engine::convertCase(text, c.mode), c.expected);
        }
        EXPECT_EQ(Engine::convertCase(text, TextCaseMode::uppercase),
                  withBreak("HELLO WORLD|FOO BAR|", lineBreak));
        EXPECT_EQ(Engine::convertCase(text, TextCaseMode::lowercase),
                  withBreak("hello world|foo bar|", lineBreak));
        for (const auto& c : counts) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(Engine::textStats(withBreak(c.text, lineBreak)).lines, c.lines);
        }
    }
    // Mixed endings: a CR before CR LF is a break of its own, and an LF after a lone CR another.
    EXPECT_EQ(Engine::convertCase("one two\r\r\nthree\n\rfour", TextCaseMode::kebabCase),
              "one-two\n\nthree\n\nfour");
    // The mixed text counts 5 lines, matching the five lines of the kebab result above: one-two,
    // blank, three, blank, four.
    EXPECT_EQ(Engine::textStats("one two\r\r\nthree\n\rfour").lines, 5);
    // The other breaks of the line tools still count one each.
    EXPECT_EQ(Engine::textStats("a\vb\fc\xC2\x85"
                                "d\xE2\x80\xA8"
                                "e")
                  .lines,
              5);
}

// With en_US as the default, the comparison ignores case but not accents. Lines equal under it
// keep their input order in both directions, so A stays before a even when descending. Output is
// joined with LF whatever breaks the input used, and a trailing break adds one empty line, which
// sorts first.
TEST(TextCaseAndBaseEngine, SortFollowsTheDefaultLocaleWithoutCase) {
    DefaultLocale english("en_US");
    const struct {
        const char* name;
        std::string text;
        bool descending;
        std::string expected;
    } cases[] = {
        {"ascending keeps A before a", "b\nA\na\nC", false, "A\na\nb\nC"},
        {"descending keeps A before a", "b\nA\na\nC", true, "C\nb\nA\na"},
        {"equal lines keep input order", "a\nA\nb\nB\na", false, "a\nA\na\nb\nB"},
        {"accents still count", "\xC3\xA9\ne\nf", false, "e\n\xC3\xA9\nf"},
        {"empty lines sort too", "b\n\na", false, "\na\nb"},
        {"CR LF is one break", "b\r\nc\r\na", false, "a\nb\nc"},
        {"trailing break gives one empty line", "b\r\na\r\n", false, "\na\nb"},
        {"every newline character splits",
         "c\xE2\x80\xA8"
         "b\xC2\x85"
         "a\x0B"
         "d",
         false, "a\nb\nc\nd"},
        {"lone CR splits", "b\ra", false, "a\nb"},
        {"empty text", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::sortLines(c.text, c.descending), c.expected);
    }
}

// The same three lines sort differently under the German and Swedish locales, so the order follows
// the default locale in force at the time of the call.
TEST(TextCaseAndBaseEngine, SortUsesTheCurrentLocale) {
    const std::string text = "z\n\xC3\xA4\na";
    {
        DefaultLocale german("de_DE");
        EXPECT_EQ(Engine::sortLines(text, false), "a\n\xC3\xA4\nz");
    }
    {
        DefaultLocale swedish("sv_SE");
        EXPECT_EQ(Engine::sortLines(text, false), "a\nz\n\xC3\xA4");
    }
    {
        // Turkish orders dotless ı before i, and compares I with ı without case.
        DefaultLocale turkish("tr_TR");
        EXPECT_EQ(Engine::sortLines("i\n\xC4\xB1\nI", false), "\xC4\xB1\nI\ni");
    }
}

// Lines that share long starts (so the sort keys tie far in) must come out exactly as a plain stable
// sort with the collator puts them.
TEST(TextCaseAndBaseEngine, SortAgreesWithTheCollatorOnLongSharedStarts) {
    DefaultLocale english("en_US");
    // A fixed seed makes the 400 lines the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"2026-07-23T19:05:46Z INFO ",
                                             "2026-07-23T19:05:46Z info ",
                                             "a",
                                             "A",
                                             "\xC3\xA9",
                                             "e",
                                             "E\xCC\x81",
                                             " ",
                                             "-",
                                             "\xE2\x98\x85",
                                             "Z",
                                             "0"};
    std::vector<std::string> lines;
    for (int k = 0; k < 400; ++k) {
        std::string line;
        // Each line joins 1 to 12 random pieces. The pieces include two long prefixes that differ
        // only in case, plus case variants and multi-byte pieces, so many lines tie far into their
        // sort keys.
        const int count = 1 + static_cast<int>(random() % 12);
        for (int p = 0; p < count; ++p)
            line += pieces[random() % pieces.size()];
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("en_US"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    // Secondary strength ignores case but keeps accents, which is the rule the rows of the earlier
    // sort test show.
    collator->setStrength(icu::Collator::SECONDARY);
    for (bool descending : {false, true}) {
        std::vector<std::string> expected = lines;
        // std::stable_sort keeps input order among lines the collator calls equal. For descending,
        // the comparator asks for UCOL_GREATER, so ties still keep input order rather than being
        // reversed.
        std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
            UErrorCode s = U_ZERO_ERROR;
            const UCollationResult r = collator->compareUTF8(a, b, s);
            return descending ? r == UCOL_GREATER : r == UCOL_LESS;
        });
        std::string joined;
        for (const std::string& line : expected)
            joined += (joined.empty() ? "" : "\n") + line;
        EXPECT_EQ(Engine::sortLines(text, descending), joined);
    }
}

// deduplicateLines keeps the first of each repeated line, comparing case and blanks exactly but
// treating canonically equivalent lines as equal. Given "a\r\nb\r\na\r\n", the lines a, b, a and
// an empty one reduce to "a\nb\n". trimEmptyLines trims each line, including non-ASCII spaces, and
// drops lines left empty.
TEST(TextCaseAndBaseEngine, DeduplicateAndTrimLines) {
    const struct {
        const char* name;
        std::string text;
        std::string deduplicated;
        std::string trimmed;
    } cases[] = {
        {"exact and case-sensitive", "x\nX\nx", "x\nX", "x\nX\nx"},
        {"blanks count", "a\na \na", "a\na ", "a\na\na"},
        {"canonical equivalents are equal", "\xC3\xA9\ne\xCC\x81\n\xC3\xA9", "\xC3\xA9",
         "\xC3\xA9\ne\xCC\x81\n\xC3\xA9"},
        {"empty lines once", "\n\na\n\n", "\na", "a"},
        {"trim example", "  a \n\n \t\nb", "  a \n\n \t\nb", "a\nb"},
        {"CR LF is one break", "a\r\nb\r\na\r\n", "a\nb\n", "a\nb\na"},
        {"other spaces trim", "\xE3\x80\x80x\xC2\xA0\n\xE2\x80\x83", "\xE3\x80\x80x\xC2\xA0\n\xE2\x80\x83",
         "x"},
        {"empty text", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::deduplicateLines(c.text), c.deduplicated);
        EXPECT_EQ(Engine::trimEmptyLines(c.text), c.trimmed);
    }
}

// Initializer order follows the fields of TextStats. In every row the first count is characters,
// with CR LF and each emoji cluster counted once, and the last is the byte length: 4+3+4+3+4+1+8 =
// 27 for the emoji row. Empty text has zero lines, while blanks alone count as one line.
TEST(TextCaseAndBaseEngine, TextStats) {
    const struct {
        const char* name;
        std::string text;
        TextStats expected;
    } cases[] = {
        {"empty", "", {0, 0, 0, 0, 0}},
        {"precomposed letters", "h\xC3\xA9llo w\xC3\xB6rld\n", {12, 10, 2, 2, 14}},
        {"CR LF is one character and one line break", "a\r\nb", {3, 2, 2, 2, 4}},
        {"emoji clusters",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
         "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8",
         {3, 2, 2, 1, 27}},
        // Without the line break the mark joins the e: one character left.
        {"mark after a line break", "e\n\xCC\x81", {3, 1, 2, 2, 4}},
        {"only blanks", " \t\xE3\x80\x80", {3, 0, 0, 1, 5}},
        {"paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         {3, 2, 2, 2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::textStats(c.text), c.expected);
    }
}

} // namespace
