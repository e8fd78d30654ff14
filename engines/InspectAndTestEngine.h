#pragma once

#include <cstdint>
#include <string_view>

#include "Date.h"
#include "EngineRecords.h"

// The inspect-and-test tools: cron expressions and line diff (each in its own source file).
namespace VedeRirurCore::InspectAndTestEngine {

// Validates a five-field cron expression, describes it in English and Turkish and finds up to `count`
// runs strictly after `from` (negative counts as 0), matching the fields in `timeZone`: an IANA zone
// identifier, or the current local zone (read at each call, TZ honoured) when empty. Never throws:
// invalid input is reported in the summary.
CronSummary parseCron(std::string_view expression, Date from, std::int64_t count,
                      std::string_view timeZone = {});

// Compares two texts line by line (CR LF read as LF): common leading and trailing lines are unchanged,
// the middle goes through a longest-common-subsequence walk up to 2,000,000 line pairs and is reported
// as removed-then-added above that.
DiffResult diffLines(std::string_view left, std::string_view right);

} // namespace VedeRirurCore::InspectAndTestEngine
