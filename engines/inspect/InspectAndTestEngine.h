#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/Date.h"
#include "inspect/InspectAndTestRecords.h"

// The inspect-and-test tools: cron expressions, timestamps and line diff (each in its own source file).
namespace VedeRirurCore::InspectAndTestEngine {

// Validates a five-field cron expression, describes it in English and Turkish and finds up to `count`
// runs strictly after `from` (negative counts as 0), matching the fields in `timeZone`: an IANA zone
// identifier, or the current local zone (read at each call, TZ honoured) when empty. Never throws:
// invalid input is reported in the summary.
CronSummary parseCron(std::string_view expression, Date from, std::int64_t count,
                      std::string_view timeZone = {});

// The line diff's search budget in steps (diagonals visited plus lines compared), the same on every machine.
inline constexpr std::uint64_t diffSearchSteps = 200'000'000;

// Compares two texts line by line (CR LF read as LF): common leading and trailing lines are unchanged;
// the middle is aligned by a longest-common-subsequence table up to 2,000,000 line pairs, above that by a
// search of at most diffSearchSteps steps, and reported as removed-then-added (tooManyDifferences) when
// the search needs more.
DiffResult diffLines(std::string_view left, std::string_view right);

// diffLines when its search needs at most maxSearchSteps steps, else nothing (a budget from
// diffSearchSteps on gives diffLines' result): a caller that must answer at once tries this first.
// Nothing too once `shouldStop` (asked now and then during the search, from the calling thread) says yes.
std::optional<DiffResult> diffLinesWithin(std::string_view left, std::string_view right,
                                          std::uint64_t maxSearchSteps,
                                          const std::function<bool()>& shouldStop = {});

// Reads an instant from trimmed text: a Unix epoch number (seconds; milliseconds from 1e11, microseconds
// from 1e15; no "-" or ":"), ISO-8601 internet date-time with or without fractional seconds, RFC 2822 or
// "yyyy-MM-dd[( |T)HH:mm:ss[ Z]]" (zoneless forms in UTC), strictly by the en_US_POSIX rules. Throws
// invalidTimestamp for empty, unrecognised or out-of-range input (inf, nan, beyond 64-bit milliseconds).
TimestampReport parseTimestamp(std::string_view text, Date referenceDate);

// The instant in every form, the local ones in the zone current at this call (TZ honoured), with relative
// phrases against `referenceDate`. Throws invalidTimestamp for an instant whose millisecond count does not
// fit in 64 bits (or is not finite).
TimestampReport formatTimestamp(Date date, Date referenceDate);

} // namespace VedeRirurCore::InspectAndTestEngine
