// Clipboard detection on any bytes: never throws, ranks best first, and the pasteboard outcome agrees
// with the ranked list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SmartClipboardDetector.h"
#include "UnicodeText.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string_view trimmed = UnicodeText::trimmed(text);
    const std::vector<SmartDetectMatch> matches = SmartClipboardDetector::detectAll(text);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const SmartDetectMatch& match = matches[i];
        if (!(match.confidence > 0 && match.confidence <= 1) || match.rawInput.empty())
            std::abort();
        if (i > 0 && matches[i - 1].confidence < match.confidence)
            std::abort();
        // Only a JWT drops something (its "Bearer " prefix) from the trimmed text.
        if (match.kind != SmartDetectKind::jwt && match.rawInput != trimmed)
            std::abort();
    }
    const PasteDetectOutcome outcome = SmartClipboardDetector::evaluatePasteboard(text);
    if (trimmed.empty()) {
        if (!outcome.isEmpty())
            std::abort();
    } else if (matches.empty()) {
        if (!outcome.trimmedInput() || *outcome.trimmedInput() != trimmed)
            std::abort();
    } else if (!outcome.match() || *outcome.match() != matches.front()) {
        std::abort();
    }
    return 0;
}
