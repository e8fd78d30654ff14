/*
 * Checks the language packs shipped in the source tree's resources/Localizations folder against
 * the language table and the source text catalog. SetUp loads the catalog before each test and
 * stops the test if the catalog is empty. The first test compares the folder's file list with the
 * table and checks each decoded pack's names and direction. The second test decodes each pack and
 * checks that every catalog text has a translation. It also checks that the store returns that
 * translation for plain texts, and returns filled sentences for templates with the same
 * placeholders.
 */
#include "../KitTestSupport.h"

#include "SourceCatalog.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationPack.h"
#include "localization/VazeLocalizationStore.h"

#include <QDir>
#include <QRegularExpression>

#include <vector>

using namespace VevoZov;

namespace {

// Builds the folder path from the test source directory, so the tests read the packs in the tree
// rather than a build copy.
QString packFolder() {
    return QString::fromStdString((VedeRirurTest::sourceDir() / "resources" / "Localizations").string());
}

// Collects every "{n}" marker in the text and sorts them, so two texts compare equal when they use
// the same markers the same number of times, in any order. For example, "{1} to {0}" and "{0} to
// {1}" both give {0},{1}.
QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("\\{\\d+\\}"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// A concrete English sentence for a template: each placeholder filled with a value no pattern contains.
QString filled(QString pattern, int count) {
    // Replaces "{0}" up to "{count-1}" in turn. For example, "Moved {0} to {1}" with count 2
    // becomes "Moved «v0» to «v1»", which the store must match as a template.
    for (int i = 0; i < count; ++i)
        pattern.replace(QStringLiteral("{%1}").arg(i), QStringLiteral("«v%1»").arg(i));
    return pattern;
}

// The packs in the source tree are the ones installed and the ones a development build reads.
class ShippedLanguagePacksTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        // Each test iterates this catalog, so an empty catalog stops the test here instead of
        // letting it pass with nothing checked.
        catalog = VedeRirurTest::loadSourceCatalog();
        ASSERT_FALSE(catalog.empty()) << "no source catalog at " << VEDERIRUR_SOURCE_CATALOG;
    }

    std::vector<VedeRirurTest::SourceCatalogEntry> catalog;
};

// English and Turkish are left out of the expected list, so neither may have a pack file here.
TEST_F(ShippedLanguagePacksTest, EveryLanguageButEnglishAndTurkishHasAValidPackNamedForItsCode) {
    QStringList expected;
    for (const VazeLanguage language : VazeLanguage::allCases())
        if (language != VazeLanguage::en && language != VazeLanguage::tr)
            expected << language.rawValue() + QStringLiteral(".json");
    expected.sort();
    // The "*.json*" filter also lists names that continue after ".json", so a stray backup file
    // makes the list differ from the expected names.
    QStringList shipped = QDir(packFolder()).entryList({QStringLiteral("*.json*")}, QDir::Files);
    shipped.sort();
    EXPECT_EQ(shipped, expected);

    for (const QString& file : shipped) {
        SCOPED_TRACE(file.toStdString());
        // The pack is read and decoded from its file. A file that fails to decode stops the checks
        // for that file only, because SCOPED_TRACE names the file.
        const auto pack = VazeLocalizationPack::decode(vazeReadPackObject(QDir(packFolder()).filePath(file)));
        ASSERT_TRUE(pack.has_value());
        const auto language = VazeLanguage::fromRawValue(pack->code);
        ASSERT_TRUE(language.has_value());
        EXPECT_EQ(pack->code + QStringLiteral(".json"), file);
        EXPECT_EQ(pack->nativeName, language->nativeName());
        EXPECT_EQ(pack->englishName, language->englishName());
        // Exactly three codes are right-to-left. The pack flag and the language table must both
        // agree with this list.
        const bool rightToLeft = pack->code == QStringLiteral("ar") || pack->code == QStringLiteral("fa") ||
                                 pack->code == QStringLiteral("he");
        EXPECT_EQ(pack->isRTL, rightToLeft);
        EXPECT_EQ(language->isRTL(), rightToLeft);
    }
}

TEST_F(ShippedLanguagePacksTest, EveryCatalogTextResolvesThroughTheStoreInEveryLanguage) {
    // One store over the pack folder serves all languages; each resolve call names its language
    // explicitly.
    VazeLocalizationStore store({packFolder()});
    for (const VazeLanguage language : VazeLanguage::allCases()) {
        if (language == VazeLanguage::en || language == VazeLanguage::tr)
            continue;
        const QString path = QDir(packFolder()).filePath(language.rawValue() + QStringLiteral(".json"));
        const auto pack = VazeLocalizationPack::decode(vazeReadPackObject(path));
        ASSERT_TRUE(pack.has_value()) << path.toStdString();
        int sameAsEnglish = 0;
        for (const auto& entry : catalog) {
            // Failure label in the form: code, the English text in quotes, and the first site
            // where the catalog saw it.
            const QString where = language.rawValue() + QStringLiteral(": \"") + entry.en +
                                  QStringLiteral("\" (") + entry.sites.value(0) + u')';
            // Templates and plain strings live in separate tables of the pack. The English text is
            // the key, and a missing key yields an empty string.
            const QString translation = (entry.isTemplate ? pack->templates : pack->strings).value(entry.en);
            // A blank or whitespace-only translation counts as missing; the entry is then skipped
            // so the store checks below don't report it again.
            if (translation.trimmed().isEmpty()) {
                ADD_FAILURE() << "no translation for " << where.toStdString();
                continue;
            }
            // Counts translations identical to English. Such a translation is allowed, but the
            // count is limited after the loop.
            sameAsEnglish += translation == entry.en;
            if (!entry.isTemplate) {
                // No key is passed, so the store must find the translation by its English text
                // alone.
                EXPECT_EQ(store.resolve(std::nullopt, entry.en, QString(), language), translation)
                    << where.toStdString();
                continue;
            }
            // The placeholders of the pattern, each exactly once, and the sentence the code builds from the
            // pattern comes back translated with its values in place.
            const QStringList marks = placeholders(entry.en);
            EXPECT_EQ(placeholders(translation), marks)
                << where.toStdString() << " → " << translation.toStdString();
            // For example, "Copied {0} items" with the German "{0} Elemente kopiert" sends "Copied
            // «v0» items" and expects back "«v0» Elemente kopiert".
            EXPECT_EQ(store.resolve(std::nullopt, filled(entry.en, marks.size()), QString(), language),
                      filled(translation, marks.size()))
                << where.toStdString();
        }
        // Technical terms stay as they are in every language, but a pack that is mostly English is no pack.
        EXPECT_LT(sameAsEnglish * 4, int(catalog.size())) << language.rawValue().toStdString();
    }
}

} // namespace
