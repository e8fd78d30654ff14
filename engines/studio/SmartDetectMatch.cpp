#include "studio/SmartDetectMatch.h"

#include <utility>

#include "base/Hashing.h"
#include "base/UnicodeText.h"

namespace VedeRirurCore {

SmartDetectMatch::SmartDetectMatch(SmartDetectKind kind, ToolIdentifier tool, double confidence,
                                   std::string badgeEN, std::string badgeTR, std::string summaryEN,
                                   std::string summaryTR, std::string rawInput)
    : kind(kind), tool(tool), confidence(confidence), badgeEN(std::move(badgeEN)),
      badgeTR(std::move(badgeTR)), summaryEN(std::move(summaryEN)), summaryTR(std::move(summaryTR)),
      rawInput(std::move(rawInput)) {
    // Whole characters, so an emoji or a letter with combining marks is never cut in half.
    const std::string_view head = UnicodeText::graphemePrefix(this->rawInput, 32);
    const std::string_view kindText = rawValue(kind);
    id.reserve(kindText.size() + 1 + head.size());
    id.append(kindText).append("-").append(head);
}

} // namespace VedeRirurCore

std::size_t std::hash<VedeRirurCore::SmartDetectMatch>::operator()(
    const VedeRirurCore::SmartDetectMatch& m) const noexcept {
    // Enumerations by their raw value, the tool by its id.
    return VedeRirurCore::Hashing::hashFields(m.id, VedeRirurCore::rawValue(m.kind),
                                              VedeRirurCore::id(m.tool), m.confidence, m.badgeEN, m.badgeTR,
                                              m.summaryEN, m.summaryTR, m.rawInput);
}
