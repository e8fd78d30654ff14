#pragma once

#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace VevoZov {

// Posted on the default notification centre by every language setter, with the new VazeLanguage as the
// object, also when the language did not change.
inline const QString vazeLanguageDidChange = QStringLiteral("com.zivureror.languageDidChange");

// The 37 user-interface languages. A value type around the case, so that cases read `VazeLanguage::de`
// and the language's operations read `VazeLanguage::current()`.
class VazeLanguage {
public:
    enum Case : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant
    };
    static constexpr std::size_t caseCount = 37;

    // English, the default wherever no language can be determined.
    constexpr VazeLanguage() : value_(en) {}
    constexpr VazeLanguage(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }
    // Position in the table order.
    constexpr std::size_t index() const { return value_; }

    // The code: the case name, or "pt-BR", "pt-PT", "zh-Hans", "zh-Hant" for the regional variants.
    QString rawValue() const;
    QString nativeName() const;
    QString englishName() const;
    // The native name alone where it equals the English name ignoring case, else "Native (English)".
    QString displayName() const;
    QString shortCode() const;
    bool isRTL() const;
    // Right to left for ar, fa and he.
    Qt::LayoutDirection layoutDirection() const;
    // The locale named by the code ("pt-BR", "zh-Hant").
    QLocale locale() const;
    // ptPT falls back to ptBR, zhHant to zhHans.
    std::optional<VazeLanguage> fallbackParent() const;

    // The case whose code equals the text exactly.
    static std::optional<VazeLanguage> fromRawValue(QStringView code);
    static const std::array<VazeLanguage, caseCount>& allCases();
    // Ordered by English name under the user's locale collation, case-insensitively; stable.
    static std::vector<VazeLanguage> sortedCases();

    // The user-defaults key and the value stored while following the system.
    static inline const QString defaultsKey = QStringLiteral("com.zivureror.preferredLanguage");
    static inline const QString systemPreferenceCode = QStringLiteral("system");

    // The stored choice, trimmed; "system" when nothing (or only blanks) is stored.
    static QString storedPreferenceCode();
    static bool isFollowingSystem();
    // The stored language when it names one, else the system's language. Computed afresh on every call.
    static VazeLanguage current();
    // The first of the system's preferred languages that matches a supported language; English if none.
    static VazeLanguage systemResolved();
    static VazeLanguage resolve(const QStringList& tags);
    // The supported language a locale tag stands for ("de_DE" → de, "zh-HK" → zhHant), if any.
    static std::optional<VazeLanguage> match(QStringView tag);

    // Stores an explicit choice (unless an applyFollowSystem action is running), preloads the language's
    // texts and posts vazeLanguageDidChange.
    static void setCurrent(VazeLanguage language);
    // Stores "system", preloads the system language and posts vazeLanguageDidChange with it.
    static void setFollowSystem();
    // setFollowSystem(), then runs the action with explicit stores suppressed (setCurrent inside it still
    // preloads and announces, but "system" stays stored).
    static void applyFollowSystem(const std::function<void()>& action);

    // A language encodes as its code; decoding never fails: blanks, "system", non-texts and unsupported
    // codes give the system language.
    QJsonValue toJson() const;
    static VazeLanguage fromJson(const QJsonValue& value);

private:
    Case value_;
};

inline std::size_t qHash(VazeLanguage language, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<unsigned>(language.index()), seed);
}

// `system` (follow the system's languages) or an explicit language.
struct VazeLanguageSelection {
    std::optional<VazeLanguage> language;

    static VazeLanguageSelection system() { return {}; }
    static VazeLanguageSelection chosen(VazeLanguage language) { return {language}; }
    bool isSystem() const { return !language.has_value(); }
    // The explicit language, or the system's language for `system`.
    VazeLanguage resolvedLanguage() const;
    // `system` while following the system, else the current language.
    static VazeLanguageSelection current();

    bool operator==(const VazeLanguageSelection&) const = default;
};

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeLanguage> {
    std::size_t operator()(VevoZov::VazeLanguage language) const noexcept { return language.index(); }
};

template <>
struct std::hash<VevoZov::VazeLanguageSelection> {
    std::size_t operator()(const VevoZov::VazeLanguageSelection& selection) const noexcept {
        return selection.language ? selection.language->index() + 1 : 0;
    }
};
