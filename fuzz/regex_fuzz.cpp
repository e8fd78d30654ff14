// Regular-expression evaluation over any pattern, text and replacement: never crashes or hangs, and every
// reported range lies in the text and holds the reported match.
// Input: one flag byte, then pattern, text and replacement separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/UnicodeText.h"
#include "inspect/InspectAndTestEngineRegex.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // Bits 0, 1 and 2 of the first byte set the three flags in declaration order and higher bits
    // are ignored; 0x05, for one, sets the first and third.
    const RegexFlags flags{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        // Only pattern and text end at a NUL; the replacement takes everything left, NULs
        // included. For "a\0b" the pattern is "a", the text "b" and the replacement empty.
        const std::size_t cut = i < 2 ? rest.find('\0') : std::string_view::npos;
        parts[i] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    const std::string_view pattern = parts[0];
    const std::string_view text = parts[1];
    const RegexEvaluationResult result = InspectAndTestEngine::evaluateRegex(pattern, text, parts[2], flags);

    const bool valid = UnicodeText::isValidUTF8(text);
    // A rejected or empty pattern must report no match and leave valid UTF-8 text unreplaced; text
    // that is not valid UTF-8 is not held to the second rule.
    if (result.errorMessage || pattern.empty()) {
        if (!result.matches.empty() || (valid && result.replacedText != text))
            std::abort();
        return 0;
    }
    // Ranges count UTF-16 units, so bounds and slices are taken on the UTF-16 form.
    const std::u16string text16 = UnicodeText::toUTF16(text);
    std::int64_t previousEnd = 0;
    for (std::size_t i = 0; i < result.matches.size(); ++i) {
        const RegexMatchItem& match = result.matches[i];
        // Ids must run 0, 1, 2 in order, each match must start at or after the previous end, and
        // its range must fit the text.
        if (match.id != static_cast<std::int64_t>(i) || match.rangeLocation < previousEnd ||
            match.rangeLength < 0 ||
            match.rangeLocation + match.rangeLength > static_cast<std::int64_t>(text16.size()))
            std::abort();
        const auto slice = std::u16string_view(text16).substr(static_cast<std::size_t>(match.rangeLocation),
                                                              static_cast<std::size_t>(match.rangeLength));
        if (UnicodeText::fromUTF16(slice) != match.fullMatch)
            std::abort();
        previousEnd = match.rangeLocation + match.rangeLength;
    }

    // Where the pattern allows skipping text, the skipping search finds exactly what the whole search finds.
    std::uint32_t options = 0;
    options |= flags.caseInsensitive ? RegexOptions::caseInsensitive : 0;
    options |= flags.dotMatchesLineSeparators ? RegexOptions::dotMatchesLineSeparators : 0;
    options |= flags.anchorsMatchLines ? RegexOptions::anchorsMatchLines : 0;
    const auto compiled = CompiledRegex::compile(pattern, options);
    // Only a pattern compiled with a prefilter gets this check; the copy built with nullopt has
    // none, so it searches the whole text, and an error from it skips the comparison.
    if (compiled->prefilter) {
        const CompiledRegex plain{std::unique_ptr<const icu::RegexPattern>(compiled->pattern->clone()),
                                  compiled->groupCount, std::nullopt};
        const auto whole = InspectAndTestEngine::evaluateCompiled(plain, text, parts[2]);
        if (!whole.errorMessage &&
            (whole.matches != result.matches || whole.replacedText != result.replacedText))
            std::abort();
    }
    return 0;
}
