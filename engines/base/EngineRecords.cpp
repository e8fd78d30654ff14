/*
 * Maps DiffLineKind to and from its raw text and builds a SmartDetectMatch's derived id. It also
 * defines each list record's hash by feeding the record's fields, in declaration order, to
 * Hashing::hashFields.
 */
#include "base/EngineRecords.h"

#include <utility>

#include "base/Hashing.h"
#include "base/UnicodeText.h"

namespace VedeRirurCore {

// The switch covers all three cases; the empty view after it is reached only for a value outside
// the enumeration.
std::string_view rawValue(DiffLineKind kind) {
    switch (kind) {
    case DiffLineKind::unchanged:
        return "unchanged";
    case DiffLineKind::added:
        return "added";
    case DiffLineKind::removed:
        return "removed";
    }
    return {};
}

// Linear search comparing raw texts exactly: "added" gives added, while "Added" or an unknown text
// gives nothing.
template <>
std::optional<DiffLineKind> fromRawValue<DiffLineKind>(std::string_view raw) {
    for (DiffLineKind kind : allDiffLineKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

// The body must read this->rawInput, because by then the parameter of the same name has been moved
// into the member.
SmartDetectMatch::SmartDetectMatch(SmartDetectKind kind, ToolIdentifier tool, double confidence,
                                   std::string badgeEN, std::string badgeTR, std::string summaryEN,
                                   std::string summaryTR, std::string rawInput)
    : kind(kind), tool(tool), confidence(confidence), badgeEN(std::move(badgeEN)),
      badgeTR(std::move(badgeTR)), summaryEN(std::move(summaryEN)), summaryTR(std::move(summaryTR)),
      rawInput(std::move(rawInput)) {
    // Whole characters, so an emoji or a letter with combining marks is never cut in half.
    const std::string_view head = UnicodeText::graphemePrefix(this->rawInput, 32);
    // The id is the kind's raw text, "-", then up to 32 graphemes of input; the reserve sizes it
    // exactly, so the appends never reallocate.
    const std::string_view kindText = rawValue(kind);
    id.reserve(kindText.size() + 1 + head.size());
    id.append(kindText).append("-").append(head);
}

} // namespace VedeRirurCore

using VedeRirurCore::Hashing::hashFields;

std::size_t std::hash<VedeRirurCore::URLQueryParamItem>::operator()(
    const VedeRirurCore::URLQueryParamItem& item) const noexcept {
    return hashFields(item.id, item.key, item.value);
}

std::size_t std::hash<VedeRirurCore::RegexMatchItem>::operator()(
    const VedeRirurCore::RegexMatchItem& item) const noexcept {
    // The capture groups go in as their count and then each text, so ["a", "b"] and ["ab"] feed
    // different sequences.
    return hashFields(item.id, item.fullMatch, item.rangeLocation, item.rangeLength, item.captureGroups);
}

std::size_t
std::hash<VedeRirurCore::RegexPreset>::operator()(const VedeRirurCore::RegexPreset& p) const noexcept {
    return hashFields(p.id, p.nameEN, p.nameTR, p.pattern, p.sampleText);
}

std::size_t
std::hash<VedeRirurCore::DiffLine>::operator()(const VedeRirurCore::DiffLine& line) const noexcept {
    // The kind hashes through its raw text; each optional line number first feeds a presence
    // marker, so an absent number and 0 feed differently.
    return hashFields(line.id, line.kind, line.leftLineNumber, line.rightLineNumber, line.text);
}

std::size_t std::hash<VedeRirurCore::SmartDetectMatch>::operator()(
    const VedeRirurCore::SmartDetectMatch& m) const noexcept {
    // Enumerations by their raw value, the tool by its id.
    return hashFields(m.id, VedeRirurCore::rawValue(m.kind), VedeRirurCore::id(m.tool), m.confidence,
                      m.badgeEN, m.badgeTR, m.summaryEN, m.summaryTR, m.rawInput);
}
