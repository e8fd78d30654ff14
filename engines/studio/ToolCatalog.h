/*
 * Declares the studio's three enumerations, each with an array listing every case, and the lookups
 * that ToolCatalog.cpp answers from tables indexed by each case's position. rawValue turns a case
 * into its stored string, and fromRawValue goes back, giving nothing for an unknown string. Adding
 * a case means extending the enumeration, its all-cases array and every table in step. The
 * catalogue's static assertions reject an all-cases array that is out of declaration order and any
 * table row left unfilled.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/RawValue.h"

namespace VedeRirurCore {

// The fifteen tools of the studio, in catalogue order. Raw values equal the case names.
enum class ToolIdentifier {
    jsonStudio,
    yamlJsonConverter,
    sqlFormatter,
    textAndCase,
    numberBase,
    jwtInspector,
    encoders,
    hashAndHMAC,
    regexTester,
    cronParser,
    timestampConverter,
    textDiff,
    colorAndWCAG,
    svgOptimizer,
    generators,
};

enum class ToolGroup {
    formatAndConvert,
    encodeAndCrypto,
    inspectAndTest,
    designAndColor,
    generators,
};

// What the clipboard detector can recognise, in detector order.
enum class SmartDetectKind {
    jwt,
    json,
    unixTimestamp,
    color,
    cron,
    base64,
    urlWithQuery,
    svg,
    sql,
    uuid,
    ulid,
    htmlEntities,
};

// Sizes every table in the catalogue, so its length and order decide how many rows each table must
// hold and which row a case reads.
inline constexpr std::array allToolIdentifiers{
    ToolIdentifier::jsonStudio,   ToolIdentifier::yamlJsonConverter,  ToolIdentifier::sqlFormatter,
    ToolIdentifier::textAndCase,  ToolIdentifier::numberBase,         ToolIdentifier::jwtInspector,
    ToolIdentifier::encoders,     ToolIdentifier::hashAndHMAC,        ToolIdentifier::regexTester,
    ToolIdentifier::cronParser,   ToolIdentifier::timestampConverter, ToolIdentifier::textDiff,
    ToolIdentifier::colorAndWCAG, ToolIdentifier::svgOptimizer,       ToolIdentifier::generators,
};

inline constexpr std::array allToolGroups{
    ToolGroup::formatAndConvert, ToolGroup::encodeAndCrypto, ToolGroup::inspectAndTest,
    ToolGroup::designAndColor,   ToolGroup::generators,
};

inline constexpr std::array allSmartDetectKinds{
    SmartDetectKind::jwt,          SmartDetectKind::json, SmartDetectKind::unixTimestamp,
    SmartDetectKind::color,        SmartDetectKind::cron, SmartDetectKind::base64,
    SmartDetectKind::urlWithQuery, SmartDetectKind::svg,  SmartDetectKind::sql,
    SmartDetectKind::uuid,         SmartDetectKind::ulid, SmartDetectKind::htmlEntities,
};

// The case name; also the identifier used in lists and in the settings file.
std::string_view rawValue(ToolIdentifier tool);
std::string_view rawValue(ToolGroup group);
// Raw values equal the case names: unixTimestamp gives "unixTimestamp".
std::string_view rawValue(SmartDetectKind kind);
// id is the raw value under another name; std::hash<SmartDetectMatch> uses it for the tool.
inline std::string_view id(ToolIdentifier tool) {
    return rawValue(tool);
}
inline std::string_view id(ToolGroup group) {
    return rawValue(group);
}

// Matching is exact and case-sensitive against the raw values: "JSONStudio" or an empty string
// gives nullopt.
template <>
std::optional<ToolIdentifier> fromRawValue<ToolIdentifier>(std::string_view raw);
template <>
std::optional<ToolGroup> fromRawValue<ToolGroup>(std::string_view raw);
template <>
std::optional<SmartDetectKind> fromRawValue<SmartDetectKind>(std::string_view raw);

ToolGroup group(ToolIdentifier tool);
std::string_view titleEN(ToolIdentifier tool);
std::string_view titleTR(ToolIdentifier tool);
std::string_view subtitleEN(ToolIdentifier tool);
std::string_view subtitleTR(ToolIdentifier tool);
// A system symbol name; the application maps it to an icon.
std::string_view icon(ToolIdentifier tool);
// A word may appear under several tools: "hex" is listed for both numberBase and colorAndWCAG.
std::span<const std::string_view> searchKeywords(ToolIdentifier tool);

std::string_view titleEN(ToolGroup group);
std::string_view titleTR(ToolGroup group);
std::string_view icon(ToolGroup group);
// The group's tools in catalogue order, derived from each tool's group.
std::vector<ToolIdentifier> tools(ToolGroup group);

} // namespace VedeRirurCore

// Each hash is the int value, offset by 100 for groups and by 200 for detect kinds, so
// ToolGroup::encodeAndCrypto hashes as the int 101.
template <>
struct std::hash<VedeRirurCore::ToolIdentifier> {
    std::size_t operator()(VedeRirurCore::ToolIdentifier v) const noexcept {
        return std::hash<int>()(int(v));
    }
};
template <>
struct std::hash<VedeRirurCore::ToolGroup> {
    std::size_t operator()(VedeRirurCore::ToolGroup v) const noexcept {
        return std::hash<int>()(int(v) + 100);
    }
};
template <>
struct std::hash<VedeRirurCore::SmartDetectKind> {
    std::size_t operator()(VedeRirurCore::SmartDetectKind v) const noexcept {
        return std::hash<int>()(int(v) + 200);
    }
};
