/*
 * Pins down the four feedback kinds: their order in allCases(), the raw wire value and symbol name
 * of each, and their English and Turkish titles. It also checks that fromRawValue() accepts only a
 * raw value spelled exactly.
 */
#include "feedback/DaziRovuziveKind.h"

#include <gtest/gtest.h>

#include <optional>

using namespace VevoZov;

namespace {

TEST(DaziRovuziveKind, WireValuesSymbolsAndTitles) {
    struct Case {
        DaziRovuziveKind kind;
        const char* raw;
        const char* symbol;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {DaziRovuziveKind::bug, "bug", "ladybug.fill", "Bug Report", "Hata Bildirimi"},
        {DaziRovuziveKind::feature, "feature", "sparkles", "Feature & Improvement", "Özellik & İyileştirme"},
        {DaziRovuziveKind::newApp, "new_app", "lightbulb.fill", "New App Idea", "Yeni Program Fikri"},
        {DaziRovuziveKind::general, "general", "bubble.left.and.bubble.right.fill", "General Feedback",
         "Genel Görüş"},
    };
    // The size check runs first so the indexed loop cannot read past allCases(). It also fails if
    // a kind is added without a row here.
    ASSERT_EQ(DaziRovuziveKind::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        // allCases() must list the kinds in the same order as the table.
        EXPECT_EQ(DaziRovuziveKind::allCases()[i], c.kind);
        EXPECT_EQ(c.kind.rawValue(), QString::fromUtf8(c.raw));
        // id() is the raw wire value itself.
        EXPECT_EQ(c.kind.id(), c.kind.rawValue());
        EXPECT_EQ(c.kind.symbolName(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(c.kind.title(VazeLanguage::en), QString::fromUtf8(c.en));
        EXPECT_EQ(c.kind.title(VazeLanguage::tr), QString::fromUtf8(c.tr));
    }
}

TEST(DaziRovuziveKind, FromRawValueIsExactAndCaseSensitive) {
    const struct {
        const char* raw;
        std::optional<DaziRovuziveKind> expected;
    } cases[] = {
        {"new_app", DaziRovuziveKind::newApp},
        {"bug", DaziRovuziveKind::bug},
        {"feature", DaziRovuziveKind::feature},
        {"general", DaziRovuziveKind::general},
        {"newApp", std::nullopt},
        {"Bug", std::nullopt},
        {"", std::nullopt},
        {" bug", std::nullopt},
        {"new-app", std::nullopt},
    };
    // The near misses (camel case, a capital letter, a leading space, a hyphen for the underscore,
    // the empty string) all give nullopt. Parsing therefore does no trimming, case folding or
    // separator matching.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(DaziRovuziveKind::fromRawValue(QString::fromUtf8(c.raw)), c.expected);
    }
}

} // namespace
