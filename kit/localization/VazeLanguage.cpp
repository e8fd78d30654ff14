/*
 * Implements the language value type: a fixed table gives each case its code and names, and tag
 * matching maps locale tags such as "de_DE" or "zh-HK" to cases. The preference functions read and
 * write the stored choice in user defaults. current() recomputes the language on every call from
 * the stored preference, falling back to the system's preferred languages and finally to English.
 * Each setter preloads the localization store and posts vazeLanguageDidChange. applyFollowSystem
 * raises a process-wide suppression depth so that setCurrent calls inside its action announce
 * without storing.
 */
#include "localization/VazeLanguage.h"

#include "localization/VazeLocalizationStore.h"
#include "platform/VazeNotificationCenter.h"
#include "platform/VazeSystemLanguages.h"
#include "platform/VazeUserDefaults.h"

#include <QCollator>
#include <QVariant>

#include <algorithm>
#include <mutex>
#include <utility>

namespace VevoZov {

namespace {

// One row per case: the code used by rawValue, fromRawValue and match, the native and English
// names as UTF-8, and the short code.
struct LanguageRow {
    const char* code;
    const char* nativeName;
    const char* englishName;
    const char* shortCode;
};

// Table order is the case order.
constexpr std::array<LanguageRow, VazeLanguage::caseCount> rows{{
    {"ar", "العربية", "Arabic", "AR"},
    {"az", "Azərbaycanca", "Azerbaijani", "AZ"},
    {"bg", "Български", "Bulgarian", "BG"},
    {"ca", "Català", "Catalan", "CA"},
    {"cs", "Čeština", "Czech", "CS"},
    {"da", "Dansk", "Danish", "DA"},
    {"de", "Deutsch", "German", "DE"},
    {"el", "Ελληνικά", "Greek", "EL"},
    {"en", "English", "English", "EN"},
    {"es", "Español", "Spanish", "ES"},
    {"fa", "فارسی", "Persian", "FA"},
    {"fi", "Suomi", "Finnish", "FI"},
    {"fr", "Français", "French", "FR"},
    {"he", "עברית", "Hebrew", "HE"},
    {"hi", "हिन्दी", "Hindi", "HI"},
    {"hr", "Hrvatski", "Croatian", "HR"},
    {"hu", "Magyar", "Hungarian", "HU"},
    {"id", "Bahasa Indonesia", "Indonesian", "ID"},
    {"it", "Italiano", "Italian", "IT"},
    {"ja", "日本語", "Japanese", "JA"},
    {"ko", "한국어", "Korean", "KO"},
    {"ms", "Bahasa Melayu", "Malay", "MS"},
    {"nb", "Norsk Bokmål", "Norwegian Bokmål", "NB"},
    {"nl", "Nederlands", "Dutch", "NL"},
    {"pl", "Polski", "Polish", "PL"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)", "PT"},
    {"pt-PT", "Português (Portugal)", "Portuguese (Portugal)", "PT-PT"},
    {"ro", "Română", "Romanian", "RO"},
    {"ru", "Русский", "Russian", "RU"},
    {"sk", "Slovenčina", "Slovak", "SK"},
    {"sv", "Svenska", "Swedish", "SV"},
    {"th", "ไทย", "Thai", "TH"},
    {"tr", "Türkçe", "Turkish", "TR"},
    {"uk", "Українська", "Ukrainian", "UK"},
    {"vi", "Tiếng Việt", "Vietnamese", "VI"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)", "ZH"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)", "ZH-TW"},
}};

// Indexes the table by case value, so rows must stay in enum order: ptBR is case 25 and row 25 is
// "pt-BR".
const LanguageRow& row(VazeLanguage language) {
    return rows[language.index()];
}

// Only ever read or changed under its lock, and the lock is never held while anything else runs.
class VazeLanguagePersistenceGuard {
public:
    // A function-local static, so there is one guard per process, created thread-safely on first
    // use.
    static VazeLanguagePersistenceGuard& shared() {
        static VazeLanguagePersistenceGuard guard;
        return guard;
    }
    // Returns a snapshot; setCurrent stores only while this is below 1.
    std::int64_t depth() {
        std::lock_guard lock(mutex_);
        return suppressDepth_;
    }
    void enter() {
        std::lock_guard lock(mutex_);
        ++suppressDepth_;
    }
    void leave() {
        std::lock_guard lock(mutex_);
        // Clamped at zero, so a surplus leave cannot drive the depth negative and cancel a later
        // enter.
        suppressDepth_ = std::max<std::int64_t>(0, suppressDepth_ - 1);
    }

private:
    std::mutex mutex_;
    std::int64_t suppressDepth_ = 0;
};

// Posts whether or not the language actually changed, with the language wrapped in a QVariant.
void preloadAndAnnounce(VazeLanguage language) {
    VazeLocalizationStore::shared().preloadIfNeeded(language);
    VazeNotificationCenter::defaultCenter().post(vazeLanguageDidChange, QVariant::fromValue(language));
}

// Expands 0..N-1 into one VazeLanguage per case in enum order, at compile time.
template <std::size_t... I>
constexpr std::array<VazeLanguage, sizeof...(I)> makeAllCases(std::index_sequence<I...>) {
    return {VazeLanguage(static_cast<VazeLanguage::Case>(I))...};
}

// True when the text begins with any of the prefixes, such as "nb-NO" against "nb-".
bool startsWithAny(QStringView text, std::initializer_list<const char16_t*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [text](const char16_t* prefix) { return text.startsWith(QStringView(prefix)); });
}

} // namespace

QString VazeLanguage::rawValue() const {
    return QString::fromLatin1(row(*this).code);
}

QString VazeLanguage::nativeName() const {
    return QString::fromUtf8(row(*this).nativeName);
}

QString VazeLanguage::englishName() const {
    return QString::fromUtf8(row(*this).englishName);
}

// For example, de gives "Deutsch (German)" and en gives just "English".
QString VazeLanguage::displayName() const {
    const QString native = nativeName();
    const QString english = englishName();
    if (native.compare(english, Qt::CaseInsensitive) == 0)
        return native;
    return native + QStringLiteral(" (") + english + QLatin1Char(')');
}

QString VazeLanguage::shortCode() const {
    return QString::fromLatin1(row(*this).shortCode);
}

bool VazeLanguage::isRTL() const {
    return value_ == ar || value_ == fa || value_ == he;
}

Qt::LayoutDirection VazeLanguage::layoutDirection() const {
    return isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
}

QLocale VazeLanguage::locale() const {
    return QLocale(rawValue());
}

std::optional<VazeLanguage> VazeLanguage::fallbackParent() const {
    if (value_ == ptPT)
        return VazeLanguage(ptBR);
    if (value_ == zhHant)
        return VazeLanguage(zhHans);
    return std::nullopt;
}

// Case-sensitive, so "pt-br" yields nullopt here, while match accepts it.
std::optional<VazeLanguage> VazeLanguage::fromRawValue(QStringView code) {
    for (VazeLanguage language : allCases())
        if (code == QLatin1StringView(row(language).code))
            return language;
    return std::nullopt;
}

const std::array<VazeLanguage, VazeLanguage::caseCount>& VazeLanguage::allCases() {
    static constexpr auto cases = makeAllCases(std::make_index_sequence<caseCount>());
    return cases;
}

// The English names are built once into a vector indexed by case, so the comparator does not
// rebuild strings on every comparison; the stable sort keeps table order for names the collator
// ranks equal.
std::vector<VazeLanguage> VazeLanguage::sortedCases() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<VazeLanguage> sorted(allCases().begin(), allCases().end());
    std::vector<QString> names(caseCount);
    for (VazeLanguage language : sorted)
        names[language.index()] = language.englishName();
    std::stable_sort(sorted.begin(), sorted.end(), [&](VazeLanguage a, VazeLanguage b) {
        return collator.compare(names[a.index()], names[b.index()]) < 0;
    });
    return sorted;
}

QString VazeLanguage::storedPreferenceCode() {
    const QString stored = VazeUserDefaults::string(defaultsKey).value_or(QString()).trimmed();
    return stored.isEmpty() ? systemPreferenceCode : stored;
}

// Also true when nothing is stored, because storedPreferenceCode then returns "system".
bool VazeLanguage::isFollowingSystem() {
    return storedPreferenceCode().compare(systemPreferenceCode, Qt::CaseInsensitive) == 0;
}

// Uses match, not fromRawValue, so a stored "de_DE" gives de. A stored code that matches nothing,
// such as "xx", falls back to the system language just as "system" does.
VazeLanguage VazeLanguage::current() {
    const QString stored = storedPreferenceCode();
    if (stored.compare(systemPreferenceCode, Qt::CaseInsensitive) != 0)
        if (const auto language = match(stored))
            return *language;
    return systemResolved();
}

VazeLanguage VazeLanguage::systemResolved() {
    return resolve(vazeSystemPreferredLanguages());
}

// The first matching tag wins: ["xx", "fr-CA", "de"] gives fr.
VazeLanguage VazeLanguage::resolve(const QStringList& tags) {
    for (const QString& tag : tags)
        if (const auto language = match(tag))
            return *language;
    return en;
}

std::optional<VazeLanguage> VazeLanguage::match(QStringView tag) {
    // The order of these rules decides ambiguous tags ("zh-Hans-HK" is Traditional); keep it.
    QString text = tag.trimmed().toString();
    // Normalises POSIX-style tags: "de_DE" becomes "de-DE".
    text.replace(u'_', u'-');
    if (text.isEmpty())
        return std::nullopt;

    // The case-insensitive exact pass catches the regional codes first: "PT-br" gives ptBR and
    // "zh-hant" gives zhHant.
    for (VazeLanguage language : allCases())
        if (text.compare(QLatin1StringView(row(language).code), Qt::CaseInsensitive) == 0)
            return language;

    text = text.toLower();

    // "zh" and "zh-CN" give zhHans; any Hant script or TW, HK or MO region gives zhHant.
    if (text == u"zh" || text.startsWith(u"zh-")) {
        const bool traditional =
            text.contains(u"hant") || text.contains(u"-tw") || text.contains(u"-hk") || text.contains(u"-mo");
        return VazeLanguage(traditional ? zhHant : zhHans);
    }
    // "pt" and "pt-AO" both give ptBR; only tags starting with "pt-pt" give ptPT.
    if (text == u"pt" || text.startsWith(u"pt-"))
        return VazeLanguage(text.startsWith(u"pt-pt") ? ptPT : ptBR);
    // All Norwegian tags, including Nynorsk "nn", map to the single nb case.
    if (text == u"no" || text == u"nb" || text == u"nn" || startsWithAny(text, {u"no-", u"nb-", u"nn-"}))
        return VazeLanguage(nb);

    // Takes the first non-empty hyphen-separated piece, so "de-at" gives "de". A text made only of
    // hyphens keeps itself as the base and matches nothing.
    QString base = text;
    for (const QStringView piece : QStringView(text).split(u'-', Qt::SkipEmptyParts)) {
        base = piece.toString();
        break;
    }
    // Obsolete ISO codes still sent by some systems: "iw" for Hebrew and "in" for Indonesian.
    if (base == u"iw")
        return VazeLanguage(he);
    if (base == u"in")
        return VazeLanguage(id);
    // Compares against the lowercased table codes; a tag like "sr-latn" has no entry and gives
    // nullopt.
    for (VazeLanguage language : allCases())
        if (base == QString::fromLatin1(row(language).code).toLower())
            return language;
    return std::nullopt;
}

// While an applyFollowSystem action runs, the depth is at least 1, so only the preload and
// announcement happen and "system" stays stored.
void VazeLanguage::setCurrent(VazeLanguage language) {
    if (VazeLanguagePersistenceGuard::shared().depth() < 1)
        VazeUserDefaults::setValue(defaultsKey, language.rawValue());
    preloadAndAnnounce(language);
}

void VazeLanguage::setFollowSystem() {
    // Stores regardless of the guard depth.
    VazeUserDefaults::setValue(defaultsKey, systemPreferenceCode);
    preloadAndAnnounce(systemResolved());
}

void VazeLanguage::applyFollowSystem(const std::function<void()>& action) {
    setFollowSystem();
    auto& guard = VazeLanguagePersistenceGuard::shared();
    // Because the guard counts depth, a nested applyFollowSystem keeps suppression in force until
    // the outermost call leaves.
    guard.enter();
    // Leave even when the action throws, so later explicit choices are stored again.
    struct Leave {
        VazeLanguagePersistenceGuard& guard;
        ~Leave() { guard.leave(); }
    } leave{guard};
    // With an empty action the guard is still entered and left, so only setFollowSystem has an
    // effect.
    if (action)
        action();
}

QJsonValue VazeLanguage::toJson() const {
    return QJsonValue(rawValue());
}

VazeLanguage VazeLanguage::fromJson(const QJsonValue& value) {
    // Non-string JSON values such as 42 or null become an empty text and so decode to the system
    // language.
    const QString text = value.isString() ? value.toString().trimmed() : QString();
    if (text.isEmpty() || text.compare(systemPreferenceCode, Qt::CaseInsensitive) == 0)
        return systemResolved();
    // Tries the exact code before the looser match, so "de_DE" still decodes to de through match.
    if (const auto exact = fromRawValue(text))
        return *exact;
    if (const auto matched = match(text))
        return *matched;
    return systemResolved();
}

VazeLanguage VazeLanguageSelection::resolvedLanguage() const {
    // Re-resolved on every call for `system`, so it follows later changes to the system's
    // languages.
    return language ? *language : VazeLanguage::systemResolved();
}

VazeLanguageSelection VazeLanguageSelection::current() {
    if (VazeLanguage::storedPreferenceCode().compare(VazeLanguage::systemPreferenceCode,
                                                     Qt::CaseInsensitive) == 0)
        return system();
    // For an unmatched stored code such as "xx", this returns the system language wrapped as an
    // explicit choice, not system().
    return chosen(VazeLanguage::current());
}

} // namespace VevoZov
