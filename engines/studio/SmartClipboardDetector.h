#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "studio/SmartDetectMatch.h"

namespace VedeRirurCore {

// What Paste & Detect makes of the clipboard: the best match, text that nothing recognised (trimmed), or
// nothing but white space.
struct PasteDetectOutcome {
    struct Matched {
        SmartDetectMatch match;
        bool operator==(const Matched&) const = default;
    };
    struct Unrecognized {
        std::string trimmedInput;
        bool operator==(const Unrecognized&) const = default;
    };
    struct Empty {
        bool operator==(const Empty&) const = default;
    };

    std::variant<Matched, Unrecognized, Empty> value;

    static PasteDetectOutcome matched(SmartDetectMatch match) { return {Matched{std::move(match)}}; }
    static PasteDetectOutcome unrecognized(std::string trimmedInput) {
        return {Unrecognized{std::move(trimmedInput)}};
    }
    static PasteDetectOutcome empty() { return {Empty{}}; }

    // The match of a matched outcome, else nullptr.
    const SmartDetectMatch* match() const {
        const auto* m = std::get_if<Matched>(&value);
        return m ? &m->match : nullptr;
    }
    // The text of an unrecognised outcome, else nullptr.
    const std::string* trimmedInput() const {
        const auto* u = std::get_if<Unrecognized>(&value);
        return u ? &u->trimmedInput : nullptr;
    }
    bool isEmpty() const { return std::holds_alternative<Empty>(value); }

    bool operator==(const PasteDetectOutcome&) const = default;
};

// Recognises what a pasted text is (JWT, SVG, UUID, ULID, colour, JSON, URL, cron, timestamp, SQL, HTML
// entities, Base64) by cheap shape tests confirmed with the target tool's own engine. Never throws; safe
// to call from any thread.
namespace SmartClipboardDetector {

// Longer texts (in characters, after trimming) are not examined at all.
inline constexpr std::size_t maximumCharacters = 200'000;

// Every match for the trimmed text, best first; equal confidences keep the detectors' fixed order.
std::vector<SmartDetectMatch> detectAll(std::string_view text);
// Orders matches by confidence, best first. Only a strictly higher confidence moves a match ahead, so equal
// ones keep their order (for detectAll: the detectors' order).
void rankByConfidence(std::vector<SmartDetectMatch>& matches);
// The best match, if any.
std::optional<SmartDetectMatch> detect(std::string_view text);
// Nothing or blank text is empty; otherwise the best match, or the trimmed text as unrecognised. Taking
// the text by value lets a caller move a large clipboard in without a copy.
PasteDetectOutcome evaluatePasteboard(std::optional<std::string> text);

// The six fixed patterns (ICU syntax) and the hand-written matchers that stand for them. On trimmed text
// each matcher answers exactly as the pattern would, searched over the whole text; exposed so that tests
// and the fuzz target can hold them to that.
namespace detail {
inline constexpr std::string_view uuidRegex =
    "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$";
inline constexpr std::string_view ulidRegex = "^[0-7][0-9A-HJKMNP-TV-Za-hjkmnp-tv-z]{25}$";
inline constexpr std::string_view percentEncodedRegex = "%[0-9A-Fa-f]{2}";
inline constexpr std::string_view iso8601Regex =
    "^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}:\\d{2}(?:\\.\\d{1,6})?(?:Z|[+-]\\d{2}:?\\d{2})?$";
inline constexpr std::string_view htmlEntityRegex =
    "&(?:amp|lt|gt|quot|apos|nbsp|copy|reg|euro|mdash|ndash);|&#(?:[0-9]{2,5}|x[0-9A-Fa-f]{2,4});";
inline constexpr std::string_view base64CharsRegex = "^[A-Za-z0-9+/=_-]+$";

bool matchesUUIDPattern(std::string_view text);
bool matchesULIDPattern(std::string_view text);
bool containsPercentEncoding(std::string_view text);
bool matchesISO8601Pattern(std::string_view text);
bool containsHTMLEntity(std::string_view text);
bool matchesBase64CharsPattern(std::string_view text);
} // namespace detail

} // namespace SmartClipboardDetector
} // namespace VedeRirurCore
