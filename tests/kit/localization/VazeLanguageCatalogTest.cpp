/*
 * Tests the matching engine behind a loaded language: template compilation, the bucket index, key
 * and text lookups, one-pass placeholder substitution, and counting by grapheme cluster.
 * CompiledTemplate turns an English pattern into its literal pieces, placeholder count and literal
 * weight. LoadedLanguageCatalog files templates under the first or last characters of their
 * literals, then answers lookup by key, exact text or template. VazeCharacterText supplies the
 * character boundaries used for the weights, the bucket keys and the match ends. One small German
 * catalog is shared by most of the cases.
 */
#include "localization/VazeLanguageCatalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VevoZov;

namespace {

// Reads test literals as UTF-8, so emoji, flags and combining marks reach QString intact.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

LoadedLanguageCatalog germanCatalog() {
    // "Blank" maps to an empty translation. The Lookups test uses it to show that an empty exact
    // entry gives way to templates.
    QHash<QString, QString> strings{{"Copy", "Kopieren"}, {"Blank", ""}, {"copy.key", "Kopie (Schlüssel)"}};
    QHash<QString, QString> templates{{"Copied {0} items", "{0} Elemente kopiert"},
                                      {"{0} files", "{0} Dateien"},
                                      {"Moved {0} to {1}", "{1}: {0} verschoben"},
                                      {"Blank {0} value", "{0} leer"},
                                      {"Copied {0} items to {1}", "{0} Elemente nach {1} kopiert"},
                                      {"Empty {0} target", ""}};
    return LoadedLanguageCatalog(strings, templates);
}

TEST(CompiledTemplate, CompilesPatterns) {
    struct Case {
        const char* source;
        bool compiles;
        std::vector<QString> literals;
        std::size_t placeholders;
        std::size_t weight;
    };
    // Weight is counted in characters, not UTF-16 units. For example, "Copied {0} items" gives
    // "Copied " (7) + " items" (6) = 13. Only "{0}" onward counts as a placeholder, so "{1} of
    // {0}" keeps "{1} of " as literal text. Every case with weight under 2, such as "x{0}" or the
    // one-cluster thumbs-up, fails to compile.
    const Case cases[] = {
        {"Copied {0} items", true, {"Copied ", " items"}, 1, 13},
        {"{0} files", true, {"", " files"}, 1, 6},
        {"Moved {0} to {1}", true, {"Moved ", " to ", ""}, 2, 10},
        {"{1} of {0}", true, {"{1} of ", ""}, 1, 7},
        {"ab{0}", true, {"ab", ""}, 1, 2},
        {"{0} and {2}", true, {"", " and {2}"}, 1, 8},
        {"{0}", false, {}, 0, 0},
        {"{0}{1}", false, {}, 0, 0},
        {"x{0}", false, {}, 0, 0},
        {"no placeholder", false, {}, 0, 0},
        {"{00} items", false, {}, 0, 0},
        // Characters are grapheme clusters: a thumbs-up with its skin tone is one, a flag is one.
        {"👍🏽{0}", false, {}, 0, 0},
        {"🇩🇪x{0}", true, {q("🇩🇪x"), ""}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto compiled = CompiledTemplate::compile(q(c.source), "target");
        ASSERT_EQ(compiled.has_value(), c.compiles);
        if (!compiled)
            continue;
        EXPECT_EQ(compiled->sourceLiterals, c.literals);
        EXPECT_EQ(compiled->placeholderCount, c.placeholders);
        EXPECT_EQ(compiled->literalWeight, c.weight);
        EXPECT_EQ(compiled->targetTemplate, "target");
    }
}

// Keys are at most three characters, taken from the first literal or, when that is empty, from the
// last one. For example, "{0} files" files under the suffix "les".
TEST(LoadedLanguageCatalog, BucketsByFirstOrLastCharacters) {
    const LoadedLanguageCatalog catalog = germanCatalog();
    ASSERT_TRUE(catalog.byPrefix.contains(u"Cop"));
    EXPECT_EQ(catalog.byPrefix.at(u"Cop").size(), 2u);
    // The more specific template comes first.
    EXPECT_EQ(catalog.byPrefix.at(u"Cop").front().targetTemplate, "{0} Elemente nach {1} kopiert");
    EXPECT_TRUE(catalog.byPrefix.contains(u"Mov"));
    EXPECT_TRUE(catalog.bySuffix.contains(u"les"));
    EXPECT_FALSE(catalog.byPrefix.contains(u"Emp")) << "a template with an empty translation is dropped";

    const LoadedLanguageCatalog small({}, {{"ab{0}", "AB{0}"}, {"{0}yz", "{0}YZ"}, {"🇩🇪x{0}", "DE{0}"}});
    EXPECT_TRUE(small.byPrefix.contains(u"ab"));
    EXPECT_TRUE(small.bySuffix.contains(u"yz"));
    // The flag counts as one character, so its key is the flag plus "x": two characters, all the
    // literal has.
    EXPECT_TRUE(small.byPrefix.contains(u"🇩🇪x"));
    EXPECT_EQ(small.lookup(std::nullopt, "abc"), "ABc");
    EXPECT_EQ(small.lookup(std::nullopt, "wxyz"), "wxYZ");
    EXPECT_EQ(small.lookup(std::nullopt, q("🇩🇪xy")), "DEy");
    // "ab{0}" would need an empty value for {0}, and the Lookups test shows that empty values
    // don't match.
    EXPECT_EQ(small.lookup(std::nullopt, "ab"), std::nullopt) << "two characters never reach the templates";
}

TEST(LoadedLanguageCatalog, Lookups) {
    const LoadedLanguageCatalog catalog = germanCatalog();
    struct Case {
        std::optional<QString> key;
        const char* en;
        std::optional<QString> expected;
    };
    // A known key wins over the English text. An unknown key falls back to the text, and the test
    // with key "Copied 5 items" shows that key text is never template-matched. "Moved a to b to c"
    // gives {0}="a" and {1}="b to c", so the first " to " after {0} splits them.
    const Case cases[] = {
        {std::nullopt, "Copy", "Kopieren"},
        {"copy.key", "Copy", q("Kopie (Schlüssel)")},
        {"missing.key", "Copy", "Kopieren"},
        {std::nullopt, "Copied 12 items", "12 Elemente kopiert"},
        {std::nullopt, "Copied  items", std::nullopt},
        {std::nullopt, "Copied 3 items to Desktop", "3 Elemente nach Desktop kopiert"},
        {std::nullopt, "3 files", "3 Dateien"},
        {std::nullopt, " files", std::nullopt},
        {std::nullopt, "Moved a to b to c", "b to c: a verschoben"},
        {std::nullopt, "Moved a to ", std::nullopt},
        {std::nullopt, "Moved  to b", std::nullopt},
        // An exact text with an empty translation lets a template answer.
        {std::nullopt, "Blank", std::nullopt},
        {std::nullopt, "Blank x value", "x leer"},
        // A key never takes part in template matching.
        {"Copied 5 items", "nothing here", std::nullopt},
        // Matches end on character boundaries: here the last "s" carries a combining mark.
        {std::nullopt, "Copied 5 items\u20DD", std::nullopt},
        {std::nullopt, "Copied \u20DD5 items", std::nullopt},
        {std::nullopt, "Copied 5\u20DD items", q("5\u20DD Elemente kopiert")},
        {std::nullopt, "Empty x target", std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    // Each case prints the text and its key, or "-" when there is none.
    for (const Case& c : cases) {
        SCOPED_TRACE(q(c.en).toStdString() + " / key " + c.key.value_or("-").toStdString());
        EXPECT_EQ(catalog.lookup(c.key, q(c.en)), c.expected);
    }
}

TEST(LoadedLanguageCatalog, PlaceholdersAreSubstitutedInOnePass) {
    const LoadedLanguageCatalog catalog = germanCatalog();
    // The first value holds the text "{1}"; it must reach the result as it stands.
    EXPECT_EQ(catalog.lookup(std::nullopt, "Moved {1} to X"), "X: {1} verschoben");

    struct Case {
        const char* pattern;
        std::vector<QStringView> values;
        const char* expected;
    };
    // Only a brace, plain decimal digits and a closing brace form a marker, and its index must be
    // below the number of values. Leading zeros, indexes out of range, an empty "{}", an unclosed
    // "{0" and a number too large for an index all stay as text. For example, "{10}" with eleven
    // values picks the eleventh, "k".
    const Case cases[] = {
        {"{1} and {0} and {1}", {u"a", u"b"}, "b and a and b"},
        {"{0}{0}", {u"{0}"}, "{0}{0}"},
        {"{{0}}", {u"x"}, "{x}"},
        {"{01} {2} {} {0", {u"a", u"b"}, "{01} {2} {} {0"},
        {"{10}", {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"}, "k"},
        {"{99999999999999999999}", {u"a"}, "{99999999999999999999}"},
        {"no placeholders", {u"a"}, "no placeholders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(vazeSubstitutePlaceholders(q(c.pattern), c.values), q(c.expected));
    }
}

TEST(VazeCharacterText, CountsGraphemeClusters) {
    struct Case {
        const char* text;
        std::size_t characters;
    };
    // "\r\n" is one character, as is "e" with a combining accent and a joined family emoji. Two
    // flags count as two.
    const Case cases[] = {
        {"", 0},     {"abc", 3},   {"a\r\nb", 3}, {"e\u0301", 1}, {"👨‍👩‍👧", 1},
        {"🇩🇪🇹🇷", 2}, {"Ärger", 5}, {"한국어", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = q(c.text);
        const VazeCharacterText characters(text);
        EXPECT_EQ(characters.characterCount(), c.characters);
        // Asking for more characters than exist returns the whole text's UTF-16 length from either
        // end.
        EXPECT_EQ(characters.prefixLength(100), text.size());
        EXPECT_EQ(characters.suffixLength(100), text.size());
    }
    const QString flags = q("🇩🇪🇹🇷");
    // The first flag is two regional indicators of two UTF-16 units each, so one character spans 4
    // units. Offset 2 falls inside it and is not a boundary.
    EXPECT_EQ(VazeCharacterText(flags).prefixLength(1), 4);
    EXPECT_FALSE(VazeCharacterText(flags).isBoundary(2));
}

} // namespace
