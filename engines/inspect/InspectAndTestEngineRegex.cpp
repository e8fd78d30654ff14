#include "inspect/InspectAndTestEngineRegex.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <unicode/ustring.h>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore::InspectAndTestEngine {
namespace {

// ICU counts its work in ticks of 10000 backtracking steps, a fraction of a millisecond each. One match
// attempt (one start position) gets this many, plus a share that grows with the text, so that a pattern that
// scans a long text once is never cut short while nested repetition such as (a+)+ is stopped within
// moments. A single pass spends up to about one step per pattern character on each text unit (a failed
// alternative costs one), so the share per unit follows the pattern's length, within bounds that keep a
// runaway on megabytes of text to seconds.
constexpr std::int32_t kAttemptBaseTicks = 1000;
constexpr std::int64_t kStepsPerTick = 10000;
constexpr std::int64_t kMinStepsPerUnit = 10;
constexpr std::int64_t kMaxStepsPerUnit = 32;
// The whole evaluation, every attempt and every prefilter stretch together, gets a base and a few passes'
// worth per text unit: attempts that each stay under their own limit (one per line, or each costing the
// text left after it) would otherwise add up to minutes.
constexpr std::int64_t kEvaluationBaseSteps = 40'000'000;
constexpr std::int64_t kEvaluationPasses = 4;
constexpr std::int64_t kMaxEvaluationStepsPerUnit = 64;
// How many start positions or matches go by between two questions to the caller whether to go on.
constexpr std::int32_t kAskEvery = 256;
// The backtracking stack ICU may allocate on the heap for one match. ICU's default (8 MB) already fails
// \w+ over a word of three million characters; this bounds memory while allowing runs about ten times that.
constexpr std::int32_t kStackLimitBytes = 128 * 1024 * 1024;

struct MatchBudget {
    // ICU's own count, which restarts at each region.
    std::int32_t ticksSeen = 0;
    std::int32_t ticksAtAttempt = 0;
    // The sum over the whole evaluation.
    std::int64_t ticksSpent = 0;
    std::int32_t attemptLimit = 0;
    std::int64_t evaluationLimit = 0;
    bool exceeded = false;

    const std::function<bool()>* shouldStop = nullptr;
    std::int32_t untilAsked = 0;
    bool stopped = false;

    void startRegion() {
        ticksSeen = 0;
        ticksAtAttempt = 0;
    }
    // False once the attempt or the evaluation has spent its limit.
    bool spend(std::int32_t ticks) {
        // A count lower than the last one seen was restarted by ICU.
        ticksSpent += ticks >= ticksSeen ? ticks - ticksSeen : ticks;
        if (ticks < ticksAtAttempt)
            ticksAtAttempt = 0;
        ticksSeen = ticks;
        if (ticks - ticksAtAttempt > attemptLimit || ticksSpent > evaluationLimit)
            exceeded = true;
        return !exceeded;
    }
    // Whether the caller wants the evaluation to end; asked at once, or (often) only every so many calls.
    bool stopRequested(bool now = false) {
        if (stopped || !shouldStop)
            return stopped;
        if (!now && --untilAsked > 0)
            return false;
        untilAsked = kAskEvery;
        stopped = (*shouldStop)();
        return stopped;
    }
};

UBool U_CALLCONV onMatchTicks(const void* context, int32_t ticks) {
    auto* budget = static_cast<MatchBudget*>(const_cast<void*>(context));
    return budget->spend(ticks) && !budget->stopRequested(true);
}

// ICU reports each new start position of a search here.
UBool U_CALLCONV onFindProgress(const void* context, int64_t) {
    auto* budget = static_cast<MatchBudget*>(const_cast<void*>(context));
    budget->ticksAtAttempt = budget->ticksSeen;
    return !budget->stopRequested();
}

// One piece of a parsed replacement template: literal text, or the text of a group.
struct TemplatePiece {
    std::string literal;
    std::int32_t group = -1;
};

int decimalDigits(std::int32_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

inline bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

std::vector<TemplatePiece> parseTemplate(std::string_view text, std::int32_t groupCount) {
    std::vector<TemplatePiece> pieces;
    std::string literal;
    const int maxDigits = decimalDigits(groupCount);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            // The next byte is literal; the rest of a multi-byte character is copied literally anyway.
            literal += i + 1 < text.size() ? text[i + 1] : '\\';
            i += 2;
        } else if (c == '$' && i + 1 < text.size() && isASCIIDigit(text[i + 1])) {
            std::int64_t group = 0;
            ++i;
            for (int digits = 0; digits < maxDigits && i < text.size() && isASCIIDigit(text[i]);
                 ++digits, ++i)
                group = group * 10 + (text[i] - '0');
            if (group <= groupCount) {
                if (!literal.empty())
                    pieces.push_back({std::move(literal), -1});
                literal.clear();
                pieces.push_back({{}, static_cast<std::int32_t>(group)});
            }
        } else {
            literal += c;
            ++i;
        }
    }
    if (!literal.empty())
        pieces.push_back({std::move(literal), -1});
    return pieces;
}

// Byte offsets of UTF-16 offsets in valid UTF-8, for offsets that never go backwards.
class UTF16ByteCursor {
public:
    explicit UTF16ByteCursor(std::string_view utf8) : text_(utf8) {}

    std::size_t byteOffset(std::int64_t utf16Offset) {
        while (units_ < utf16Offset && byte_ < text_.size()) {
            // ASCII eight bytes at a time: one unit per byte.
            if (utf16Offset - units_ >= 8 && text_.size() - byte_ >= 8) {
                std::uint64_t chunk;
                std::memcpy(&chunk, text_.data() + byte_, 8);
                if ((chunk & 0x8080808080808080ULL) == 0) {
                    units_ += 8;
                    byte_ += 8;
                    continue;
                }
            }
            const auto lead = static_cast<unsigned char>(text_[byte_]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const std::int64_t units = length == 4 ? 2 : 1;
            if (units_ + units > utf16Offset)
                break; // inside a surrogate pair: ICU never reports one, stay before it
            units_ += units;
            byte_ += length;
        }
        return byte_;
    }

private:
    std::string_view text_;
    std::int64_t units_ = 0;
    std::size_t byte_ = 0;
};

std::string matchFailureMessage(UErrorCode status, bool budgetExceeded, bool stopped) {
    if (stopped)
        return "Matching was stopped: a newer request replaced it.";
    if (budgetExceeded || status == U_REGEX_TIME_OUT || status == U_REGEX_STOPPED_BY_CALLER)
        return "Matching was stopped because the pattern takes too long on this text; nested repetition "
               "such as (a+)+ can backtrack without end.";
    if (status == U_REGEX_STACK_OVERFLOW)
        return "Matching was stopped because the pattern needs too much backtracking memory on this text.";
    return std::string("Matching failed: ") + u_errorName(status) + ".";
}

RegexEvaluationResult failed(std::string_view text, std::string message) {
    return {{}, std::string(text), std::move(message)};
}

// Runs the search over the whole text, or only over the stretches the prefilter leaves, calling
// `onMatch(matcher)` for each match in order. Returns the failure status of the matcher; a stop the caller
// asked for ends the search with budget.stopped set.
template <typename OnMatch>
UErrorCode findAll(icu::RegexMatcher& matcher, const std::optional<RegexPrefilter>& prefilter,
                   std::u16string_view text, MatchBudget& budget, OnMatch&& onMatch) {
    UErrorCode status = U_ZERO_ERROR;
    auto searchRegion = [&]() {
        while (!budget.stopRequested()) {
            budget.ticksAtAttempt = budget.ticksSeen;
            if (!matcher.find(status) || U_FAILURE(status))
                return;
            onMatch(matcher);
        }
    };
    if (!prefilter) {
        searchRegion();
        return status;
    }
    // Lookaround, word boundaries and anchors still see the text outside each stretch.
    matcher.useTransparentBounds(true);
    matcher.useAnchoringBounds(false);
    const auto allowedAt = [&](std::size_t index) {
        const char16_t unit = text[index];
        return unit < 0x80 ? prefilter->asciiAllowed[unit] : prefilter->allowed.contains(unit);
    };
    std::size_t position = 0;
    while (U_SUCCESS(status) && !budget.stopRequested()) {
        const std::size_t found = text.find(prefilter->required, position);
        if (found == std::u16string_view::npos)
            break;
        // A stretch may be too wide but never too narrow: surrogates are let through whatever they encode.
        std::size_t begin = found;
        while (begin > position && (allowedAt(begin - 1) || U16_IS_SURROGATE(text[begin - 1])))
            --begin;
        std::size_t end = found + 1;
        while (end < text.size() && (allowedAt(end) || U16_IS_SURROGATE(text[end])))
            ++end;
        matcher.region(static_cast<int64_t>(begin), static_cast<int64_t>(end), status);
        if (U_FAILURE(status))
            break;
        budget.startRegion(); // a new region restarts ICU's tick count
        searchRegion();
        position = end;
    }
    return status;
}

} // namespace

RegexCompilationCache& regexCache() {
    static RegexCompilationCache cache(32);
    return cache;
}

RegexEvaluationResult evaluateRegex(std::string_view pattern, std::string_view text,
                                    std::string_view replacement, const RegexFlags& flags,
                                    const std::function<bool()>& shouldStop) {
    if (pattern.empty())
        return {{}, std::string(text), std::nullopt};

    std::uint32_t options = 0;
    if (flags.caseInsensitive)
        options |= RegexOptions::caseInsensitive;
    if (flags.dotMatchesLineSeparators)
        options |= RegexOptions::dotMatchesLineSeparators;
    if (flags.anchorsMatchLines)
        options |= RegexOptions::anchorsMatchLines;

    std::shared_ptr<const CompiledRegex> compiled;
    try {
        compiled = regexCache().regex(pattern, options);
    } catch (const VedeRirurError& error) {
        return failed(text, error.message());
    }

    return evaluateCompiled(*compiled, text, replacement, shouldStop);
}

RegexEvaluationResult evaluateCompiled(const CompiledRegex& compiled, std::string_view text,
                                       std::string_view replacement, const std::function<bool()>& shouldStop,
                                       RegexWork* work) {
    // Offsets are mapped back onto the UTF-8 text; text that is not UTF-8 is matched as ICU saw it.
    std::u16string text16;
    std::string repaired;
    std::string_view text8 = text;
    if (UnicodeText::isValidUTF8(text) && text.size() < static_cast<std::size_t>(INT32_MAX)) {
        // ICU's converter is several times faster on long texts than a scalar loop.
        text16.resize(text.size());
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(text16.data(), static_cast<int32_t>(text16.size()), &length, text.data(),
                      static_cast<int32_t>(text.size()), &status);
        text16.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
        if (U_FAILURE(status))
            text16 = UnicodeText::toUTF16(text);
    } else {
        text16 = UnicodeText::toUTF16(text);
        repaired = UnicodeText::fromUTF16(text16);
        text8 = repaired;
    }

    if (text16.size() > static_cast<std::size_t>(INT32_MAX))
        return failed(text, "The text is too long to search.");
    const icu::UnicodeString input(false, text16.data(), static_cast<int32_t>(text16.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled.pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return failed(text, matchFailureMessage(status, false, false));

    MatchBudget budget;
    if (shouldStop)
        budget.shouldStop = &shouldStop;
    const auto units = static_cast<std::int64_t>(text16.size());
    const std::int64_t patternSteps = 2 * static_cast<std::int64_t>(compiled.pattern->pattern().length());
    const std::int64_t stepsPerUnit = std::clamp(patternSteps, kMinStepsPerUnit, kMaxStepsPerUnit);
    budget.attemptLimit =
        kAttemptBaseTicks +
        static_cast<std::int32_t>(std::min<std::int64_t>(units * stepsPerUnit / kStepsPerTick, 1 << 30));
    budget.evaluationLimit =
        (kEvaluationBaseSteps +
         units * kEvaluationPasses * std::clamp(patternSteps, kMinStepsPerUnit, kMaxEvaluationStepsPerUnit)) /
        kStepsPerTick;
    matcher->setStackLimit(kStackLimitBytes, status);
    matcher->setMatchCallback(onMatchTicks, &budget, status);
    matcher->setFindProgressCallback(onFindProgress, &budget, status);
    if (U_FAILURE(status))
        return failed(text, matchFailureMessage(status, false, false));

    const std::int32_t groupCount = compiled.groupCount;
    const std::vector<TemplatePiece> pieces = parseTemplate(replacement, groupCount);
    RegexEvaluationResult result;
    result.replacedText.reserve(text8.size());
    UTF16ByteCursor cursor(text8);
    std::size_t copiedUpTo = 0;

    status = findAll(*matcher, compiled.prefilter, text16, budget, [&](icu::RegexMatcher& m) {
        UErrorCode groupStatus = U_ZERO_ERROR;
        const int64_t start = m.start64(groupStatus);
        const int64_t end = m.end64(groupStatus);
        RegexMatchItem item;
        item.id = static_cast<std::int64_t>(result.matches.size());
        item.rangeLocation = start;
        item.rangeLength = end - start;
        const std::size_t startByte = cursor.byteOffset(start);
        const std::size_t endByte = cursor.byteOffset(end);
        item.fullMatch.assign(text8.substr(startByte, endByte - startByte));
        item.captureGroups.reserve(static_cast<std::size_t>(groupCount));
        for (std::int32_t group = 1; group <= groupCount; ++group) {
            const int64_t groupStart = m.start64(group, groupStatus);
            const int64_t groupEnd = m.end64(group, groupStatus);
            if (U_FAILURE(groupStatus) || groupStart < 0 || groupEnd < groupStart) {
                item.captureGroups.emplace_back();
                groupStatus = U_ZERO_ERROR;
                continue;
            }
            item.captureGroups.push_back(UnicodeText::fromUTF16(std::u16string_view(text16).substr(
                static_cast<std::size_t>(groupStart), static_cast<std::size_t>(groupEnd - groupStart))));
        }

        result.replacedText.append(text8.substr(copiedUpTo, startByte - copiedUpTo));
        for (const TemplatePiece& piece : pieces) {
            if (piece.group < 0)
                result.replacedText += piece.literal;
            else if (piece.group == 0)
                result.replacedText += item.fullMatch;
            else
                result.replacedText += item.captureGroups[static_cast<std::size_t>(piece.group - 1)];
        }
        copiedUpTo = endByte;
        result.matches.push_back(std::move(item));
    });
    if (work)
        *work = {budget.ticksSpent * kStepsPerTick, budget.evaluationLimit * kStepsPerTick};
    if (U_FAILURE(status) || budget.exceeded || budget.stopped)
        return failed(text, matchFailureMessage(status, budget.exceeded, budget.stopped));

    result.replacedText.append(text8.substr(copiedUpTo));
    return result;
}

const std::vector<RegexPreset>& regexPresets() {
    static const std::vector<RegexPreset> presets = {
        {"email", "Email", "E-posta", R"(([A-Za-z0-9._%+-]+)@([A-Za-z0-9.-]+\.[A-Za-z]{2,}))",
         "Mail info@example.com or sales+eu@example.co.uk for a price quote."},
        {"url", "URL", "URL", R"((https?)://([A-Za-z0-9.-]+)(?::(\d+))?(/[^\s?#]*)?(?:\?([^\s#]*))?)",
         "Use https://example.com:443/tools/json?indent=2&sort=true or http://localhost:8080/api now"},
        {"ipv4", "IPv4", "IPv4 Adresi",
         R"(\b((?:25[0-5]|2[0-4]\d|1?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|1?\d?\d)\b)",
         "Nodes: 192.168.1.42, 10.0.0.1, invalid 999.1.2.3, gateway 172.16.254.1"},
        {"isodate", "ISO Date", "ISO Tarih", R"(\b(\d{4})-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])\b)",
         "Release dates: 2026-11-22, 2025-02-28, invalid 2026-13-45."},
        {"trphone", "TR Phone", "TR Telefon",
         R"((?:\+90|0)?\s?5(\d{2})[\s-]?(\d{3})[\s-]?(\d{2})[\s-]?(\d{2})\b)",
         "Call +90 532 456 78 90 or 0555-123-45-67 during office hours."},
        {"tckn", "TCKN (11-digit)", "TC Kimlik No", R"(\b[1-9]\d{10}\b)",
         "Sample IDs: 10000000146, invalid 01234567890, 29876543210."},
        {"iban", "IBAN", "IBAN",
         R"(\b([A-Z]{2})(\d{2})[\s]?([A-Z0-9]{4}(?:[\s]?[A-Z0-9]{4}){2,7}(?:[\s]?[A-Z0-9]{1,4})?)\b)",
         "TR33 0006 1005 1978 6457 8413 26 and DE89 3704 0044 0532 0130 00"},
        {"semver", "SemVer", "SemVer Sürüm",
         R"(\bv?(\d+)\.(\d+)\.(\d+)(?:-([0-9A-Za-z.-]+))?(?:\+([0-9A-Za-z.-]+))?\b)",
         "Releases: v1.0.0, 2.14.3-beta.1+build.42, 0.9.8-rc.2"},
    };
    return presets;
}

} // namespace VedeRirurCore::InspectAndTestEngine
