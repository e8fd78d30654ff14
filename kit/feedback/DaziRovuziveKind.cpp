/*
 * Maps each feedback kind to its wire value, its symbol name and its localized title through
 * switches over the four cases. It maps back from a wire value by scanning the fixed list of
 * cases.
 */
#include "feedback/DaziRovuziveKind.h"

#include "localization/VazeLocalizationStore.h"

namespace VevoZov {

QString DaziRovuziveKind::rawValue() const {
    switch (value_) {
    case bug:
        return QStringLiteral("bug");
    case feature:
        return QStringLiteral("feature");
    case newApp:
        return QStringLiteral("new_app");
    case general:
        return QStringLiteral("general");
    }
    // Only a value outside the four cases gets here, and it gives an empty string.
    return {};
}

QString DaziRovuziveKind::symbolName() const {
    switch (value_) {
    case bug:
        return QStringLiteral("ladybug.fill");
    case feature:
        return QStringLiteral("sparkles");
    case newApp:
        return QStringLiteral("lightbulb.fill");
    case general:
        return QStringLiteral("bubble.left.and.bubble.right.fill");
    }
    return {};
}

QString DaziRovuziveKind::title(VazeLanguage language) const {
    switch (value_) {
    case bug:
        return vazeText(QStringLiteral("Bug Report"), QStringLiteral("Hata Bildirimi"), std::nullopt,
                        language);
    case feature:
        return vazeText(QStringLiteral("Feature & Improvement"), QStringLiteral("Özellik & İyileştirme"),
                        std::nullopt, language);
    case newApp:
        return vazeText(QStringLiteral("New App Idea"), QStringLiteral("Yeni Program Fikri"), std::nullopt,
                        language);
    case general:
        return vazeText(QStringLiteral("General Feedback"), QStringLiteral("Genel Görüş"), std::nullopt,
                        language);
    }
    return {};
}

const std::array<DaziRovuziveKind, DaziRovuziveKind::caseCount>& DaziRovuziveKind::allCases() {
    // Built once. This is the order in which fromRawValue tests the cases and in which callers
    // iterate them.
    static constexpr std::array<DaziRovuziveKind, caseCount> cases{bug, feature, newApp, general};
    return cases;
}

std::optional<DaziRovuziveKind> DaziRovuziveKind::fromRawValue(QStringView raw) {
    for (const DaziRovuziveKind kind : allCases()) {
        // Exact, case-sensitive comparison: "new_app" matches newApp, while "newApp" and "Bug"
        // match nothing.
        if (raw == kind.rawValue())
            return kind;
    }
    // Empty text also ends here, because none of the four raw values is empty.
    return std::nullopt;
}

} // namespace VevoZov
