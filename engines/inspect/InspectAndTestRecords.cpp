/*
 * Gives the diff line kinds their text names and defines the hashes declared in the header for the
 * records shown in lists. Each hash feeds every field of its record to `hashFields`, which is the
 * same set of fields the defaulted `==` compares, so equal records hash alike.
 */
#include "inspect/InspectAndTestRecords.h"

#include "base/Hashing.h"

namespace VedeRirurCore {

// This text is also what `std::hash<DiffLineKind>` hashes. A value outside the three cases gives
// an empty view.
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

template <>
std::optional<DiffLineKind> fromRawValue<DiffLineKind>(std::string_view raw) {
    return caseWithRawValue(allDiffLineKinds, raw);
}

} // namespace VedeRirurCore

using VedeRirurCore::Hashing::hashFields;

// All five fields go in, including `captureGroups`.
std::size_t std::hash<VedeRirurCore::RegexMatchItem>::operator()(
    const VedeRirurCore::RegexMatchItem& item) const noexcept {
    return hashFields(item.id, item.fullMatch, item.rangeLocation, item.rangeLength, item.captureGroups);
}

std::size_t
std::hash<VedeRirurCore::RegexPreset>::operator()(const VedeRirurCore::RegexPreset& p) const noexcept {
    return hashFields(p.id, p.nameEN, p.nameTR, p.pattern, p.sampleText);
}

std::size_t
std::hash<VedeRirurCore::DiffLine>::operator()(const VedeRirurCore::DiffLine& line) const noexcept {
    return hashFields(line.id, line.kind, line.leftLineNumber, line.rightLineNumber, line.text);
}
