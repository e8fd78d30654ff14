#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ColorValue.h"
#include "base/Date.h"
#include "studio/ToolCatalog.h"

// The immutable value records the engines hand to the studio. Each compares over all its fields; the
// records shown in lists also hash over all their fields and carry an `id`.
namespace VedeRirurCore {

// One query parameter of a parsed URL; `id` is its position in the query, from 0.
struct URLQueryParamItem {
    std::int64_t id = 0;
    std::string key;
    std::string value;

    bool operator==(const URLQueryParamItem&) const = default;
};

// The parts of a parsed URL; a part the URL lacks is empty.
struct URLParsedBreakdown {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string fragment;
    std::vector<URLQueryParamItem> queryItems;

    bool operator==(const URLParsedBreakdown&) const = default;
};

// Lower-case hexadecimal digests of one text; the HMACs are absent without a (non-empty) secret.
struct HashBundle {
    std::string md5;
    std::string sha1;
    std::string sha256;
    std::string sha384;
    std::string sha512;
    std::optional<std::string> hmacSHA256;
    std::optional<std::string> hmacSHA512;

    bool operator==(const HashBundle&) const = default;
};

struct JWTDecoded {
    std::string headerJSON;
    std::string payloadJSON;
    std::string signature;
    std::optional<std::string> algorithm;
    std::optional<Date> issuedAt;
    std::optional<Date> notBefore;
    std::optional<Date> expiresAt;
    bool isExpired = false;
    std::string expirationSummaryEN;
    std::string expirationSummaryTR;
    // Absent when no signature check was made.
    std::optional<bool> signatureValid;

    bool operator==(const JWTDecoded&) const = default;
};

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

struct WCAGContrastReport {
    ColorValue foreground;
    ColorValue background;
    // Of the foreground composited over the background.
    double foregroundLuminance = 0;
    double backgroundLuminance = 0;
    double ratio = 1;
    bool passesAANormal = false;
    bool passesAALarge = false;
    bool passesAAANormal = false;
    bool passesAAALarge = false;
    ColorValue suggestedForeground;
    double suggestedRatio = 1;

    bool operator==(const WCAGContrastReport&) const = default;
};

// Colours derived from one base colour, each opaque.
struct ColorHarmonies {
    ColorValue complementary;
    std::vector<ColorValue> analogous;
    std::vector<ColorValue> triadic;
    std::vector<ColorValue> tints;
    std::vector<ColorValue> shades;

    bool operator==(const ColorHarmonies&) const = default;
};

struct SVGOptimizeResult {
    std::string optimizedSVG;
    std::int64_t originalBytes = 0;
    std::int64_t optimizedBytes = 0;
    double savingsPercent = 0;
    std::vector<std::string> removedNotes;

    bool operator==(const SVGOptimizeResult&) const = default;
};

struct PasswordGenerationResult {
    std::string password;
    double entropyBits = 0;
    std::string strengthEN;
    std::string strengthTR;

    bool operator==(const PasswordGenerationResult&) const = default;
};

// One detection of what a pasted text is. `id` is derived: the kind's raw value, "-", and the first 32
// user-perceived characters of the raw input.
struct SmartDetectMatch {
    std::string id;
    SmartDetectKind kind;
    ToolIdentifier tool;
    double confidence;
    std::string badgeEN;
    std::string badgeTR;
    std::string summaryEN;
    std::string summaryTR;
    std::string rawInput;

    SmartDetectMatch(SmartDetectKind kind, ToolIdentifier tool, double confidence, std::string badgeEN,
                     std::string badgeTR, std::string summaryEN, std::string summaryTR, std::string rawInput);

    bool operator==(const SmartDetectMatch&) const = default;
};

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::DiffLineKind> {
    std::size_t operator()(VedeRirurCore::DiffLineKind kind) const noexcept {
        return std::hash<std::string_view>()(VedeRirurCore::rawValue(kind));
    }
};
template <>
struct std::hash<VedeRirurCore::URLQueryParamItem> {
    std::size_t operator()(const VedeRirurCore::URLQueryParamItem& item) const noexcept;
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
template <>
struct std::hash<VedeRirurCore::SmartDetectMatch> {
    std::size_t operator()(const VedeRirurCore::SmartDetectMatch& match) const noexcept;
};
