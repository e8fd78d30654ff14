#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/RawValue.h"

// The records the inspect-and-test tools hand to the studio. Each compares over all its fields; the
// records shown in lists also hash over all their fields and carry an `id`.
namespace VedeRirurCore {

// The one record whose fields the caller sets.
struct RegexFlags {
    bool caseInsensitive = false;
    bool anchorsMatchLines = false;
    bool dotMatchesLineSeparators = false;

    bool operator==(const RegexFlags&) const = default;
};

// One match; ranges count UTF-16 code units. `captureGroups` holds groups 1 to n, a group that took no
// part giving an empty text.
struct RegexMatchItem {
    std::int64_t id = 0;
    std::string fullMatch;
    std::int64_t rangeLocation = 0;
    std::int64_t rangeLength = 0;
    std::vector<std::string> captureGroups;

    bool operator==(const RegexMatchItem&) const = default;
};

struct RegexEvaluationResult {
    std::vector<RegexMatchItem> matches;
    std::string replacedText;
    // The failure's description when the pattern does not compile.
    std::optional<std::string> errorMessage;

    bool operator==(const RegexEvaluationResult&) const = default;
};

struct RegexPreset {
    std::string id;
    std::string nameEN;
    std::string nameTR;
    std::string pattern;
    std::string sampleText;

    bool operator==(const RegexPreset&) const = default;
};

struct CronSummary {
    std::string expression;
    bool isValid = false;
    std::optional<std::string> errorMessage;
    std::string descriptionEN;
    std::string descriptionTR;
    // The description's phrases, which the two texts above join with ", ".
    std::vector<std::string> descriptionPartsEN;
    std::vector<std::string> descriptionPartsTR;
    std::vector<Date> nextRuns;

    bool operator==(const CronSummary&) const = default;
};

struct TimestampReport {
    Date date;
    // Truncated toward zero.
    std::int64_t unixSeconds = 0;
    // Rounded half away from zero.
    std::int64_t unixMilliseconds = 0;
    std::string iso8601UTC;
    std::string iso8601Local;
    std::string rfc2822;
    std::string utcReadable;
    std::string localReadable;
    std::string relativeEN;
    std::string relativeTR;

    bool operator==(const TimestampReport&) const = default;
};

enum class DiffLineKind {
    unchanged,
    added,
    removed,
};

inline constexpr std::array allDiffLineKinds{DiffLineKind::unchanged, DiffLineKind::added,
                                             DiffLineKind::removed};

std::string_view rawValue(DiffLineKind kind);
template <>
std::optional<DiffLineKind> fromRawValue<DiffLineKind>(std::string_view raw);

// One line of a diff; `id` is its position in the result, line numbers count from 1.
struct DiffLine {
    std::int64_t id = 0;
    DiffLineKind kind = DiffLineKind::unchanged;
    // Absent for an added line.
    std::optional<std::int64_t> leftLineNumber;
    // Absent for a removed line.
    std::optional<std::int64_t> rightLineNumber;
    std::string text;

    bool operator==(const DiffLine&) const = default;
};

struct DiffResult {
    std::vector<DiffLine> lines;
    std::int64_t addedCount = 0;
    std::int64_t removedCount = 0;
    std::int64_t unchangedCount = 0;
    // The texts differ too much to align within the search's budget: the lines between the common start and
    // end are all shown as removed, then all as added.
    bool tooManyDifferences = false;

    bool operator==(const DiffResult&) const = default;
};

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::DiffLineKind> {
    std::size_t operator()(VedeRirurCore::DiffLineKind kind) const noexcept {
        return std::hash<std::string_view>()(VedeRirurCore::rawValue(kind));
    }
};
template <>
struct std::hash<VedeRirurCore::RegexMatchItem> {
    std::size_t operator()(const VedeRirurCore::RegexMatchItem& item) const noexcept;
};
template <>
struct std::hash<VedeRirurCore::RegexPreset> {
    std::size_t operator()(const VedeRirurCore::RegexPreset& preset) const noexcept;
};
template <>
struct std::hash<VedeRirurCore::DiffLine> {
    std::size_t operator()(const VedeRirurCore::DiffLine& line) const noexcept;
};
