/*
 * Checks the screenshot value type. It covers how a byte count is written for a given locale, that
 * formattedSize() uses the process default locale, and that each default-built screenshot gets a
 * fresh non-null id.
 */
#include "feedback/DaziRovuziveScreenshot.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cstdint>

using namespace VevoZov;

namespace {

TEST(DaziRovuziveScreenshot, SizesInThousandsWithTheLocalesSeparator) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Units step by 1000, not 1024, so 5,242,880 bytes is 5.2 MB. Below 1000 the count is in
    // bytes, with "1 byte" singular and "Zero KB" for 0. KB is rounded to a whole number (1499 →
    // 1, 1500 → 2), MB keeps one decimal (1,234,567 → 1.2) and GB two (1,234,567,890 → 1.23).
    // Trailing zeros drop (1.5 GB, 2 TB). Only the decimal separator follows the locale.
    const struct {
        std::int64_t bytes;
        const char* english;
        const char* german;
    } cases[] = {
        {0, "Zero KB", "Zero KB"},
        {1, "1 byte", "1 byte"},
        {999, "999 bytes", "999 bytes"},
        {1000, "1 KB", "1 KB"},
        {1499, "1 KB", "1 KB"},
        {1500, "2 KB", "2 KB"},
        // Rounds up to the next unit rather than showing "1000 KB".
        {999'999, "1 MB", "1 MB"},
        {1'000'000, "1 MB", "1 MB"},
        {1'234'567, "1.2 MB", "1,2 MB"},
        {5'242'880, "5.2 MB", "5,2 MB"},
        {1'234'567'890, "1.23 GB", "1,23 GB"},
        {1'500'000'000, "1.5 GB", "1,5 GB"},
        {2'000'000'000'000, "2 TB", "2 TB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DaziRovuziveScreenshot::formattedByteCount(c.bytes, english), QString::fromUtf8(c.english));
        EXPECT_EQ(DaziRovuziveScreenshot::formattedByteCount(c.bytes, german), QString::fromUtf8(c.german));
    }
    // Turkish uses a comma as its decimal separator, as German does.
    EXPECT_EQ(DaziRovuziveScreenshot::formattedByteCount(5'242'880, turkish), QStringLiteral("5,2 MB"));
}

TEST(DaziRovuziveScreenshot, FormattedSizeFollowsTheUsersLocale) {
    const QLocale saved;
    // The default locale is process-wide, so the guard restores it however the test ends and later
    // tests see the locale they started with.
    auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
    // 1,550,000 bytes rounds to 1.6 MB in both locales; only the separator changes.
    DaziRovuziveScreenshot screenshot{QUuid::createUuid(), QStringLiteral("a.png"),
                                      QStringLiteral("image/png"), QByteArray(1'550'000, 'x')};
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(screenshot.formattedSize(), QStringLiteral("1,6 MB"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(screenshot.formattedSize(), QStringLiteral("1.6 MB"));
}

// Even two screenshots built the same empty way get different ids, so the list code can tell them
// apart.
TEST(DaziRovuziveScreenshot, EachGetsItsOwnIdentity) {
    const DaziRovuziveScreenshot first{}, second{};
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
}

} // namespace
