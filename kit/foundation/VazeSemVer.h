#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace VevoZov {

// How a release moves MAJOR.MINOR.PATCH; persisted as its raw value.
enum class VazeVersionBumpKind {
    build,
    patch,
    minor,
    major
};

inline constexpr std::array<VazeVersionBumpKind, 4> allVazeVersionBumpKinds = {
    VazeVersionBumpKind::build, VazeVersionBumpKind::patch, VazeVersionBumpKind::minor,
    VazeVersionBumpKind::major};

QString rawValue(VazeVersionBumpKind kind);
std::optional<VazeVersionBumpKind> vazeVersionBumpKindFromRawValue(QStringView raw);

// A strict three-number version. Ordering is lexicographic: major, then minor, then patch.
struct VazeSemVer {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // The clamping initializer: a negative component becomes 0. Aggregate initialization keeps values as
    // they are (that is what decoding does).
    static VazeSemVer make(std::int64_t major, std::int64_t minor, std::int64_t patch);

    // "MAJOR.MINOR.PATCH" after trimming white space, one leading "v"/"V" removed, each component an optional
    // sign and ASCII digits within 64 bits, not negative; nothing on any other text.
    static std::optional<VazeSemVer> fromText(QStringView text);
    // The same, throwing VazeSemVerError::invalidFormat carrying the text exactly as passed.
    static VazeSemVer parse(const QString& text);
    // Throws downgradeNotAllowed, multiStepJumpBlocked or unexpectedBumpKind unless `to` is `from` bumped by
    // `kind`.
    static void validateTransition(const VazeSemVer& from, const VazeSemVer& to, VazeVersionBumpKind kind);

    VazeSemVer bumped(VazeVersionBumpKind kind) const;
    // The three numbers in decimal joined by ".".
    QString description() const;

    // {"major": …, "minor": …, "patch": …}; decoding takes integers as they are and fails on anything else.
    QJsonObject toJson() const;
    static std::optional<VazeSemVer> fromJson(const QJsonObject& object);

    auto operator<=>(const VazeSemVer&) const = default;
};

// The version rules' error. Descriptions are English only.
class VazeSemVerError : public std::exception {
public:
    enum class Kind {
        invalidFormat,
        downgradeNotAllowed,
        multiStepJumpBlocked,
        unexpectedBumpKind
    };

    static VazeSemVerError invalidFormat(const QString& text);
    static VazeSemVerError downgradeNotAllowed(const QString& from, const QString& to);
    static VazeSemVerError multiStepJumpBlocked(const QString& from, const QString& to);
    static VazeSemVerError unexpectedBumpKind(VazeVersionBumpKind expected, const QString& from,
                                              const QString& to);

    Kind kind() const { return kind_; }
    // invalidFormat's text; empty for the other cases.
    const QString& text() const { return text_; }
    const QString& from() const { return from_; }
    const QString& to() const { return to_; }
    // unexpectedBumpKind's requested kind.
    std::optional<VazeVersionBumpKind> expected() const { return expected_; }

    QString errorDescription() const;
    const char* what() const noexcept override { return what_.c_str(); }

    bool operator==(const VazeSemVerError& other) const {
        return kind_ == other.kind_ && text_ == other.text_ && from_ == other.from_ && to_ == other.to_ &&
               expected_ == other.expected_;
    }

private:
    VazeSemVerError(Kind kind, QString text, QString from, QString to,
                    std::optional<VazeVersionBumpKind> expected);

    Kind kind_;
    QString text_;
    QString from_;
    QString to_;
    std::optional<VazeVersionBumpKind> expected_;
    std::string what_;
};

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeSemVer> {
    std::size_t operator()(const VevoZov::VazeSemVer& v) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(v.major);
        for (std::int64_t part : {v.minor, v.patch})
            seed ^= std::hash<std::int64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
