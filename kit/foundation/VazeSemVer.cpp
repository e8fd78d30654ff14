/*
 * Parses, bumps, compares and serialises three-number versions, and builds the errors that explain
 * why a release transition is refused. Text goes through fromText, which trims it, drops one
 * leading "v" and hands each of exactly three dot-separated pieces to parseComponent; parse is the
 * throwing form of fromText. validateTransition compares the target against bumped, whose plusOne
 * keeps a component at the 64-bit maximum where it is instead of overflowing. JSON decoding
 * accepts only exact integers, and each error computes its what() text once, when it is
 * constructed.
 */
#include "foundation/VazeSemVer.h"

#include <QJsonValue>
#include <QStringList>

#include <limits>

namespace VevoZov {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Components of decoded versions may sit anywhere in the 64-bit range: bump without overflowing.
std::int64_t plusOne(std::int64_t value) {
    // At the maximum the component stays put: bumping the patch of 1.2.9223372036854775807 gives
    // the same version, so validateTransition accepts to == from for that kind.
    return value == kMax ? kMax : value + 1;
}

bool atLeastTwoApart(std::int64_t from, std::int64_t to) {
    // to − from of two arbitrary 64-bit components can need 65 bits (from near the minimum, to
    // near the maximum), so the difference is taken in 128 bits, where it is exact.
    return static_cast<__int128>(to) - static_cast<__int128>(from) >= 2;
}

// An optional sign and one or more ASCII digits, within 64 bits.
std::optional<std::int64_t> parseComponent(QStringView piece) {
    qsizetype i = 0;
    bool negative = false;
    // At most one sign is taken; "+-1" fails on the second sign as a non-digit.
    if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-')) {
        negative = piece[i] == u'-';
        ++i;
    }
    // A lone sign or an empty piece has no digits and is rejected.
    if (i == piece.size())
        return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits too.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // value·10 − digit must not drop below kMin; the division truncates towards zero, so with
        // value −922337203685477580 and digit 8 the check passes and the result is exactly kMin,
        // while digit 9 is rejected.
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // Both "9223372036854775808" and "+9223372036854775808" accumulate to kMin, which has no
        // positive counterpart, so they are rejected; "-9223372036854775808" is kept.
        if (value == kMin)
            return std::nullopt;
        return -value;
    }
    return value;
}

} // namespace

QString rawValue(VazeVersionBumpKind kind) {
    switch (kind) {
    case VazeVersionBumpKind::build:
        return QStringLiteral("build");
    case VazeVersionBumpKind::patch:
        return QStringLiteral("patch");
    case VazeVersionBumpKind::minor:
        return QStringLiteral("minor");
    case VazeVersionBumpKind::major:
        return QStringLiteral("major");
    }
    // Reached only for a value outside the four enumerators; it gives an empty string, which
    // matches no kind when parsed back.
    return {};
}

std::optional<VazeVersionBumpKind> vazeVersionBumpKindFromRawValue(QStringView raw) {
    // The match is exact and case-sensitive, so "Patch" yields nothing.
    for (VazeVersionBumpKind kind : allVazeVersionBumpKinds)
        if (raw == rawValue(kind))
            return kind;
    return std::nullopt;
}

VazeSemVer VazeSemVer::make(std::int64_t major, std::int64_t minor, std::int64_t patch) {
    return {std::max<std::int64_t>(major, 0), std::max<std::int64_t>(minor, 0),
            std::max<std::int64_t>(patch, 0)};
}

std::optional<VazeSemVer> VazeSemVer::fromText(QStringView text) {
    QStringView rest = text.trimmed();
    if (!rest.isEmpty() && (rest.front() == u'v' || rest.front() == u'V'))
        rest = rest.mid(1);
    // Empty parts are kept so that "1..3" or "1.2.3." reach parseComponent as empty pieces and
    // fail instead of being silently skipped.
    const auto pieces = rest.split(u'.', Qt::KeepEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    std::int64_t values[3];
    for (int i = 0; i < 3; ++i) {
        const auto value = parseComponent(pieces[i]);
        // "-0" parses to 0 and passes; leading zeros as in "01.2.3" are accepted and read as 1.
        if (!value || *value < 0)
            return std::nullopt;
        values[i] = *value;
    }
    return VazeSemVer{values[0], values[1], values[2]};
}

VazeSemVer VazeSemVer::parse(const QString& text) {
    if (const auto version = fromText(text))
        return *version;
    throw VazeSemVerError::invalidFormat(text);
}

VazeSemVer VazeSemVer::bumped(VazeVersionBumpKind kind) const {
    switch (kind) {
    case VazeVersionBumpKind::build:
        return *this;
    case VazeVersionBumpKind::patch:
        return make(major, minor, plusOne(patch));
    case VazeVersionBumpKind::minor:
        // A minor bump resets the patch, and a major bump resets both lower components; make also
        // clamps any negative component left over from decoding to 0.
        return make(major, plusOne(minor), 0);
    case VazeVersionBumpKind::major:
        return make(plusOne(major), 0, 0);
    }
    return *this;
}

void VazeSemVer::validateTransition(const VazeSemVer& from, const VazeSemVer& to, VazeVersionBumpKind kind) {
    // A downgrade is reported first, before the bump kind is even checked.
    if (to < from)
        throw VazeSemVerError::downgradeNotAllowed(from.description(), to.description());
    if (to == from.bumped(kind))
        return;
    // Examples with from 1.2.3: 1.2.5 with patch is a multi-step jump; 1.3.0 with patch, 1.3.7
    // with minor, or 1.2.3 with patch is an unexpected kind; 1.2.3 with build passes. A major step
    // of one, as in 1.9.9 to 2.5.0, is never multi-step, only unexpected.
    if (atLeastTwoApart(from.major, to.major) ||
        (from.major == to.major && atLeastTwoApart(from.minor, to.minor)) ||
        (from.major == to.major && from.minor == to.minor && atLeastTwoApart(from.patch, to.patch)))
        throw VazeSemVerError::multiStepJumpBlocked(from.description(), to.description());
    throw VazeSemVerError::unexpectedBumpKind(kind, from.description(), to.description());
}

QString VazeSemVer::description() const {
    return QString::number(major) + u'.' + QString::number(minor) + u'.' + QString::number(patch);
}

QJsonObject VazeSemVer::toJson() const {
    return {{"major", QJsonValue(static_cast<qint64>(major))},
            {"minor", QJsonValue(static_cast<qint64>(minor))},
            {"patch", QJsonValue(static_cast<qint64>(patch))}};
}

std::optional<VazeSemVer> VazeSemVer::fromJson(const QJsonObject& object) {
    std::int64_t values[3];
    const char* keys[3] = {"major", "minor", "patch"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue value = object.value(QLatin1StringView(keys[i]));
        if (!value.isDouble())
            return std::nullopt;
        // An integer that fits, held exactly; 1.5 or 1e30 is no integer (toInteger answers the default).
        const qint64 integer = value.toInteger(0);
        if (integer == 0 && value.toDouble() != 0.0)
            return std::nullopt;
        values[i] = integer;
    }
    return VazeSemVer{values[0], values[1], values[2]};
}

VazeSemVerError::VazeSemVerError(Kind kind, QString text, QString from, QString to,
                                 std::optional<VazeVersionBumpKind> expected)
    : kind_(kind), text_(std::move(text)), from_(std::move(from)), to_(std::move(to)), expected_(expected),
      what_(errorDescription().toStdString()) {}

VazeSemVerError VazeSemVerError::invalidFormat(const QString& text) {
    return {Kind::invalidFormat, text, {}, {}, std::nullopt};
}

VazeSemVerError VazeSemVerError::downgradeNotAllowed(const QString& from, const QString& to) {
    return {Kind::downgradeNotAllowed, {}, from, to, std::nullopt};
}

VazeSemVerError VazeSemVerError::multiStepJumpBlocked(const QString& from, const QString& to) {
    return {Kind::multiStepJumpBlocked, {}, from, to, std::nullopt};
}

VazeSemVerError VazeSemVerError::unexpectedBumpKind(VazeVersionBumpKind expected, const QString& from,
                                                    const QString& to) {
    return {Kind::unexpectedBumpKind, {}, from, to, expected};
}

QString VazeSemVerError::errorDescription() const {
    switch (kind_) {
    case Kind::invalidFormat:
        return "Invalid SemVer 2.0.0 string: '" + text_ + "' (expected MAJOR.MINOR.PATCH).";
    case Kind::downgradeNotAllowed:
        return "Version downgrade blocked: " + from_ + " -> " + to_ + ".";
    case Kind::multiStepJumpBlocked:
        return "Multi-step version jump blocked by ZivurerOr policy: " + from_ + " -> " + to_ +
               ". Only +1 increments are permitted.";
    case Kind::unexpectedBumpKind:
        // The requested kind appears as its raw value, or as empty text if no kind was recorded.
        return "Transition " + from_ + " -> " + to_ + " does not match requested '" +
               (expected_ ? rawValue(*expected_) : QString()) + "' bump.";
    }
    return {};
}

} // namespace VevoZov
