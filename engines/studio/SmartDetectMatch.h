#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "studio/ToolCatalog.h"

namespace VedeRirurCore {

// One detection of what a pasted text is. `id` is derived: the kind's raw value, "-", and the first 32
// user-perceived characters of the raw input. Compares and hashes over all its fields.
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
struct std::hash<VedeRirurCore::SmartDetectMatch> {
    std::size_t operator()(const VedeRirurCore::SmartDetectMatch& match) const noexcept;
};
