// Clipboard detection on any bytes: never throws, ranks best first, the pasteboard outcome agrees with the
// ranked list, and each hand-written pattern matcher answers as ICU does with its pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "base/UnicodeText.h"
#include "studio/SmartClipboardDetector.h"

using namespace VedeRirurCore;

namespace {

// Pairs a compiled ICU pattern with the hand-written matcher that must give the same answer on
// every valid input.
struct PatternCheck {
    std::unique_ptr<icu::RegexPattern> pattern;
    bool (*matches)(std::string_view);
};

// Compiles each detector regex once with default flags. A pattern ICU cannot compile aborts the
// run, since no comparison against it would mean anything.
std::vector<PatternCheck> makeChecks() {
    namespace D = SmartClipboardDetector::detail;
    const std::pair<std::string_view, bool (*)(std::string_view)> pairs[] = {
        {D::uuidRegex, D::matchesUUIDPattern},
        {D::ulidRegex, D::matchesULIDPattern},
        {D::percentEncodedRegex, D::containsPercentEncoding},
        {D::iso8601Regex, D::matchesISO8601Pattern},
        {D::htmlEntityRegex, D::containsHTMLEntity},
        {D::base64CharsRegex, D::matchesBase64CharsPattern},
    };
    std::vector<PatternCheck> checks;
    for (const auto& [text, matches] : pairs) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), 0,
            parseError, status));
        if (U_FAILURE(status))
            std::abort();
        checks.push_back({std::move(pattern), matches});
    }
    return checks;
}

void checkPatterns(std::string_view trimmed) {
    // A function-local static, so the six patterns are compiled once per process rather than once
    // per input.
    static const std::vector<PatternCheck> checks = makeChecks();
    const icu::UnicodeString utf16 =
        icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), static_cast<int32_t>(trimmed.size())));
    for (const PatternCheck& check : checks) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(check.pattern->matcher(utf16, status));
        // find() looks for a match anywhere in the text, so each hand-written matcher must agree
        // with a search, not with a whole-string match. Its anchors alone decide whether the whole
        // text must fit.
        if (U_FAILURE(status) || matcher->find(status) != check.matches(trimmed))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An owned copy, because `trimmed` below is a view into it and must not outlive it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string_view trimmed = UnicodeText::trimmed(text);
    // Only valid UTF-8 is compared: fromUTF8 turns ill-formed bytes into replacement characters,
    // so ICU would then search different text than the matcher sees.
    if (UnicodeText::isValidUTF8(trimmed))
        checkPatterns(trimmed);
    const std::vector<SmartDetectMatch> matches = SmartClipboardDetector::detectAll(text);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const SmartDetectMatch& match = matches[i];
        if (!(match.confidence > 0 && match.confidence <= 1) || match.rawInput.empty())
            std::abort();
        // Confidence may tie between neighbours but never rise down the list, so the first match
        // is the best.
        if (i > 0 && matches[i - 1].confidence < match.confidence)
            std::abort();
        // Only a JWT drops something (its "Bearer " prefix) from the trimmed text.
        if (match.kind != SmartDetectKind::jwt && match.rawInput != trimmed)
            std::abort();
    }
    // The outcome must follow the ranked list in three cases: blank text gives an empty outcome,
    // unmatched text gives back the trimmed input, and otherwise it carries exactly the top-ranked
    // match.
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
