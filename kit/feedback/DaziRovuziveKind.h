#pragma once

#include "localization/VazeLanguage.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

// The kind of a feedback note. The raw value is the wire value of form fields and query strings ("new_app"
// for newApp, not the case name); `id` equals it.
class DaziRovuziveKind {
public:
    enum Case : std::uint8_t {
        bug,
        feature,
        newApp,
        general
    };
    static constexpr std::size_t caseCount = 4;

    constexpr DaziRovuziveKind(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // A name of the kit's symbol table.
    QString symbolName() const;
    QString title(VazeLanguage language) const;

    // bug, feature, newApp, general.
    static const std::array<DaziRovuziveKind, caseCount>& allCases();
    // The case whose raw value equals the text exactly (case-sensitive), else nothing.
    static std::optional<DaziRovuziveKind> fromRawValue(QStringView raw);

private:
    Case value_;
};

inline std::size_t qHash(DaziRovuziveKind kind, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<unsigned>(DaziRovuziveKind::Case(kind)), seed);
}

} // namespace VevoZov

template <>
struct std::hash<VevoZov::DaziRovuziveKind> {
    std::size_t operator()(VevoZov::DaziRovuziveKind kind) const noexcept {
        return static_cast<std::size_t>(VevoZov::DaziRovuziveKind::Case(kind));
    }
};
