#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "inspect/InspectAndTestRecords.h"
#include "inspect/RegexCompilationCache.h"

// The regular-expression tester's part of InspectAndTestEngine: ICU syntax, ranges in UTF-16 code units.
namespace VedeRirurCore::InspectAndTestEngine {

// Every match of `pattern` in `text` with its groups, and the text with each match replaced through the
// `replacement` template. Never throws: a pattern that does not compile, or whose matching runs away
// (catastrophic backtracking), is reported in `errorMessage` with no matches and the text unchanged.
// Template: "\x" is x itself (a trailing lone backslash stays), "$" and digits name a group (as many digits
// as the group count has; 0 is the whole match; a group beyond the count or one that took no part inserts
// nothing), any other "$" is literal.
// The whole evaluation shares one budget of backtracking steps that grows with the text, so that many
// attempts that each stay short cannot add up to minutes. `shouldStop`, when given, is asked now and then
// (it must be cheap and safe to call from any thread); once it says yes the evaluation ends early with an
// error and no matches, for a caller that no longer wants the result.
RegexEvaluationResult evaluateRegex(std::string_view pattern, std::string_view text,
                                    std::string_view replacement, const RegexFlags& flags,
                                    const std::function<bool()>& shouldStop = {});

// What an evaluation spent of its budget, in ICU's backtracking steps (counted in ticks of 10,000).
struct RegexWork {
    std::int64_t steps = 0;
    std::int64_t budget = 0;
};

// The same for an expression already compiled (from the cache, or by CompiledRegex::compile); `work`, when
// given, receives what the evaluation spent.
RegexEvaluationResult evaluateCompiled(const CompiledRegex& compiled, std::string_view text,
                                       std::string_view replacement,
                                       const std::function<bool()>& shouldStop = {},
                                       RegexWork* work = nullptr);

// The eight built-in presets, in list order.
const std::vector<RegexPreset>& regexPresets();

// The one shared compiled-pattern cache (32 patterns).
RegexCompilationCache& regexCache();

} // namespace VedeRirurCore::InspectAndTestEngine
