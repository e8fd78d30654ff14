/*
 * Tests the language table, the matching of locale tags, sorting, and the stored preference with
 * its change announcements. VazeLanguage::current() is derived from the preference under
 * defaultsKey. An absent, blank or "system" value follows the system, whose language is resolved
 * from LANGUAGE, LANG and LC_ALL. Setters store the preference before they post the change
 * notification, and the fixture records each posted language together with the stored code at that
 * moment. applyFollowSystem runs an action while keeping "system" stored, and the nested and
 * throwing cases below exercise it.
 */
#include "../KitTestSupport.h"

#include "localization/VazeLanguage.h"
#include "platform/VazeNotificationCenter.h"
#include "platform/VazeUserDefaults.h"

#include <QLocale>

#include <optional>
#include <vector>

using namespace VevoZov;

namespace VevoZov {
// Readable failures: the code, not the enumerator's number.
void PrintTo(VazeLanguage language, std::ostream* out) {
    *out << language.rawValue().toStdString();
}
} // namespace VevoZov

namespace {

// Fixture recording each announced language and the stored code read inside the observer, so tests
// can check what was stored at each post.
class VazeLanguageTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        token_ = VazeNotificationCenter::defaultCenter().addObserver(
            vazeLanguageDidChange, [this](const VazeNotification& note) {
                posted_.push_back(note.object.value<VazeLanguage>());
                storedAtPost_.push_back(VazeLanguage::storedPreferenceCode());
            });
    }
    void TearDown() override {
        VazeNotificationCenter::defaultCenter().removeObserver(token_);
        KitEnvironment::TearDown();
    }
    static void store(const QString& value) { VazeUserDefaults::setValue(VazeLanguage::defaultsKey, value); }

    VazeNotificationCenter::Token token_ = 0;
    std::vector<VazeLanguage> posted_;
    std::vector<QString> storedAtPost_;
};

TEST(VazeLanguageTable, CodesNamesAndFlags) {
    // The table holds 37 languages. Each one's index must equal its position, and its code must
    // round-trip through both fromRawValue and match.
    ASSERT_EQ(VazeLanguage::allCases().size(), 37u);
    for (std::size_t i = 0; i < VazeLanguage::allCases().size(); ++i) {
        const VazeLanguage language = VazeLanguage::allCases()[i];
        SCOPED_TRACE(language.rawValue().toStdString());
        EXPECT_EQ(language.index(), i);
        EXPECT_EQ(VazeLanguage::fromRawValue(language.rawValue()), language);
        EXPECT_EQ(VazeLanguage::match(language.rawValue()), language);
        EXPECT_EQ(language.isRTL(), language == VazeLanguage::ar || language == VazeLanguage::fa ||
                                        language == VazeLanguage::he);
    }
    EXPECT_EQ(VazeLanguage(VazeLanguage::ptBR).rawValue(), "pt-BR");
    EXPECT_EQ(VazeLanguage(VazeLanguage::zhHant).rawValue(), "zh-Hant");
    // fromRawValue wants the exact code, so lowercase "pt-br" fails, while match below accepts
    // tags in any case.
    EXPECT_EQ(VazeLanguage::fromRawValue(u"pt-br"), std::nullopt);
    EXPECT_EQ(VazeLanguage(VazeLanguage::en).displayName(), "English");
    EXPECT_EQ(VazeLanguage(VazeLanguage::tr).displayName(), QString::fromUtf8("Türkçe (Turkish)"));
    EXPECT_EQ(VazeLanguage(VazeLanguage::de).displayName(), "Deutsch (German)");
    EXPECT_EQ(VazeLanguage(VazeLanguage::de).shortCode(), "DE");
    EXPECT_EQ(VazeLanguage(VazeLanguage::ptBR).shortCode(), "PT");
    EXPECT_EQ(VazeLanguage(VazeLanguage::ptPT).shortCode(), "PT-PT");
    EXPECT_EQ(VazeLanguage(VazeLanguage::zhHans).shortCode(), "ZH");
    EXPECT_EQ(VazeLanguage(VazeLanguage::zhHant).shortCode(), "ZH-TW");
    EXPECT_EQ(VazeLanguage(VazeLanguage::ptPT).fallbackParent(), VazeLanguage::ptBR);
    EXPECT_EQ(VazeLanguage(VazeLanguage::zhHant).fallbackParent(), VazeLanguage::zhHans);
    EXPECT_EQ(VazeLanguage(VazeLanguage::nb).fallbackParent(), std::nullopt);
    EXPECT_EQ(VazeLanguage(VazeLanguage::ja).nativeName(), QString::fromUtf8("日本語"));
    EXPECT_EQ(VazeLanguage(VazeLanguage::nb).englishName(), QString::fromUtf8("Norwegian Bokmål"));
}

TEST(VazeLanguageMatch, LocaleTags) {
    struct Case {
        const char* tag;
        std::optional<VazeLanguage> expected;
    };
    // Tags are trimmed and may use "_" or "-"; a leading "-" is skipped, but a lone "-" fails. Old
    // codes map to current ones, and "nn" and "no" map to Bokmål. For Chinese, a Hant script or a
    // TW, HK or MO region gives Traditional, even with a Hans script. "pt" alone and any other
    // region give Brazilian Portuguese. "iwx" fails because the whole first subtag must match.
    const Case cases[] = {
        {"de_DE", VazeLanguage::de},
        {"zh_TW", VazeLanguage::zhHant},
        {"zh-Hans-HK", VazeLanguage::zhHant},
        {"zh-Hans-CN", VazeLanguage::zhHans},
        {"zh-Hant-CN", VazeLanguage::zhHant},
        {"zh-MO", VazeLanguage::zhHant},
        {"zh", VazeLanguage::zhHans},
        {"zh-SG", VazeLanguage::zhHans},
        {"ZH-hant", VazeLanguage::zhHant},
        {"pt_PT", VazeLanguage::ptPT},
        {"PT_pt", VazeLanguage::ptPT},
        {"pt-pt-x", VazeLanguage::ptPT},
        {"pt", VazeLanguage::ptBR},
        {"pt-AO", VazeLanguage::ptBR},
        {"nn-NO", VazeLanguage::nb},
        {"no", VazeLanguage::nb},
        {"nb_NO", VazeLanguage::nb},
        {"iw-IL", VazeLanguage::he},
        {"in", VazeLanguage::id},
        {"en-GB", VazeLanguage::en},
        {"sv-FI", VazeLanguage::sv},
        {"-en", VazeLanguage::en},
        {" \tde\n", VazeLanguage::de},
        {"tr_TR", VazeLanguage::tr},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"sr-Latn", std::nullopt},
        {"ka", std::nullopt},
        {"system", std::nullopt},
        {"iwx", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(VazeLanguage::match(QString::fromUtf8(c.tag)), c.expected);
    }
}

TEST(VazeLanguageMatch, ResolveTakesTheFirstSupportedTag) {
    // Serbian is skipped and French is taken from "fr-CA" before German is reached. With no tag,
    // or no supported tag, the result is English.
    EXPECT_EQ(VazeLanguage::resolve({"sr-Latn-RS", "fr-CA", "de"}), VazeLanguage::fr);
    EXPECT_EQ(VazeLanguage::resolve({}), VazeLanguage::en);
    EXPECT_EQ(VazeLanguage::resolve({"ka", "sr-Latn"}), VazeLanguage::en);
}

TEST(VazeLanguageSort, EnglishCollationOrder) {
    // The default locale is saved, set to US English for the sort, then restored, so the expected
    // order doesn't depend on the machine's locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    using L = VazeLanguage;
    // The expected order follows the languages' English names, so Chinese comes between Catalan
    // and Croatian, and Persian after Norwegian.
    const std::vector<VazeLanguage> expected{
        L::ar,   L::az,   L::bg, L::ca, L::zhHans, L::zhHant, L::hr, L::cs, L::da, L::nl, L::en, L::fi, L::fr,
        L::de,   L::el,   L::he, L::hi, L::hu,     L::id,     L::it, L::ja, L::ko, L::ms, L::nb, L::fa, L::pl,
        L::ptBR, L::ptPT, L::ro, L::ru, L::sk,     L::es,     L::sv, L::th, L::tr, L::uk, L::vi};
    EXPECT_EQ(VazeLanguage::sortedCases(), expected);
    QLocale::setDefault(saved);
}

TEST_F(VazeLanguageTest, StoredPreferenceAndCurrent) {
    struct Case {
        std::optional<const char*> stored;
        const char* environmentLanguage;
        VazeLanguage current;
        bool followingSystem;
    };
    // A stored value is trimmed and matched like a tag, so " tr\n" and "zh_TW" pick a language. An
    // unknown code such as "xx" resolves from the system but still does not count as following it.
    const Case cases[] = {
        {std::nullopt, "de_DE", VazeLanguage::de, true},
        {" tr\n", "de_DE", VazeLanguage::tr, false},
        {"", "fr", VazeLanguage::fr, true},
        {"SYSTEM", "ja_JP.UTF-8", VazeLanguage::ja, true},
        {"xx", "es", VazeLanguage::es, false},
        {"zh_TW", "de", VazeLanguage::zhHant, false},
        {"system", "sr-Latn:ka", VazeLanguage::en, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        setenv("LANGUAGE", c.environmentLanguage);
        if (c.stored)
            store(QString::fromUtf8(*c.stored));
        else
            VazeUserDefaults::removeValue(VazeLanguage::defaultsKey);
        EXPECT_EQ(VazeLanguage::current(), c.current);
        EXPECT_EQ(VazeLanguage::isFollowingSystem(), c.followingSystem);
        EXPECT_EQ(VazeLanguageSelection::current().isSystem(), c.followingSystem);
    }
    store(" tr\n");
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "tr");
    EXPECT_EQ(VazeLanguageSelection::current(), VazeLanguageSelection::chosen(VazeLanguage::tr));
}

TEST_F(VazeLanguageTest, SystemLanguageFollowsTheLocaleVariables) {
    // The first supported entry of the colon-separated LANGUAGE list wins; here it is French from
    // "fr_CA.UTF-8".
    setenv("LANGUAGE", "sr_RS@latin:fr_CA.UTF-8:de");
    EXPECT_EQ(VazeLanguage::systemResolved(), VazeLanguage::fr);
    setenv("LANGUAGE", "");
    // With LANGUAGE empty, LANG decides.
    setenv("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(VazeLanguage::systemResolved(), VazeLanguage::tr);
    // LC_ALL, once set, wins over LANG.
    setenv("LC_ALL", "en.UTF-8");
    EXPECT_EQ(VazeLanguage::systemResolved(), VazeLanguage::en);
    EXPECT_EQ(VazeLanguageSelection::system().resolvedLanguage(), VazeLanguage::en);
    EXPECT_EQ(VazeLanguageSelection::chosen(VazeLanguage::de).resolvedLanguage(), VazeLanguage::de);
}

TEST_F(VazeLanguageTest, SettersStoreAndPostEveryTime) {
    VazeLanguage::setCurrent(VazeLanguage::de);
    // Setting the same language twice stores and announces twice; nothing is skipped as unchanged.
    VazeLanguage::setCurrent(VazeLanguage::de);
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "de");
    EXPECT_EQ(VazeLanguage::current(), VazeLanguage::de);
    EXPECT_EQ(posted_, (std::vector<VazeLanguage>{VazeLanguage::de, VazeLanguage::de}));
    // The choice is stored before the announcement.
    EXPECT_EQ(storedAtPost_, (std::vector<QString>{"de", "de"}));

    // "ptPT" has no separator and matches nothing, so "pt_PT" decides and the system resolves to
    // European Portuguese.
    setenv("LANGUAGE", "ptPT:pt_PT");
    VazeLanguage::setFollowSystem();
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "system");
    EXPECT_TRUE(VazeLanguage::isFollowingSystem());
    // Following the system announces the language it resolves to, not the word "system".
    EXPECT_EQ(posted_.back(), VazeLanguage::ptPT);
    EXPECT_EQ(VazeUserDefaults::string(VazeLanguage::defaultsKey), "system");
}

TEST_F(VazeLanguageTest, ApplyFollowSystemSuppressesOnlyTheStoredWrite) {
    setenv("LANGUAGE", "fr");
    VazeLanguage::setCurrent(VazeLanguage::ja);
    posted_.clear();
    // The sequence is French from switching to system, then German, then French again from the
    // nested switch, then Italian and Spanish. Languages set inside the action are announced but
    // never stored, and "system" stays stored afterwards.
    VazeLanguage::applyFollowSystem([] {
        VazeLanguage::setCurrent(VazeLanguage::de);
        // Nested applications stack.
        VazeLanguage::applyFollowSystem([] { VazeLanguage::setCurrent(VazeLanguage::it); });
        VazeLanguage::setCurrent(VazeLanguage::es);
    });
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "system");
    EXPECT_EQ(posted_, (std::vector<VazeLanguage>{VazeLanguage::fr, VazeLanguage::de, VazeLanguage::fr,
                                                  VazeLanguage::it, VazeLanguage::es}));
    // Outside the action, setCurrent stores its language again.
    VazeLanguage::setCurrent(VazeLanguage::de);
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "de");
    EXPECT_EQ(posted_.back(), VazeLanguage::de);

    // An action that throws still ends the suppression.
    EXPECT_THROW(VazeLanguage::applyFollowSystem([] { throw std::runtime_error("owner failed"); }),
                 std::runtime_error);
    // Storing "ko" shows that the throwing action above no longer suppresses writes.
    VazeLanguage::setCurrent(VazeLanguage::ko);
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), "ko");
}

TEST_F(VazeLanguageTest, LenientDecoding) {
    setenv("LANGUAGE", "it");
    struct Case {
        QJsonValue value;
        VazeLanguage expected;
    };
    // Non-string values, blank strings, "system" and unknown codes all decode to the system
    // language, Italian here. Matched strings are trimmed, as " de " shows.
    const Case cases[] = {
        {QJsonValue("system"), VazeLanguage::it},    {QJsonValue(""), VazeLanguage::it},
        {QJsonValue("  \n"), VazeLanguage::it},      {QJsonValue(42), VazeLanguage::it},
        {QJsonValue("zh_TW"), VazeLanguage::zhHant}, {QJsonValue("pt-PT"), VazeLanguage::ptPT},
        {QJsonValue("xx"), VazeLanguage::it},        {QJsonValue(" de "), VazeLanguage::de},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toVariant().toString().toStdString());
        EXPECT_EQ(VazeLanguage::fromJson(c.value), c.expected);
    }
    // Encoding writes the exact code, such as "zh-Hans".
    EXPECT_EQ(VazeLanguage(VazeLanguage::zhHans).toJson(), QJsonValue("zh-Hans"));
}

} // namespace
