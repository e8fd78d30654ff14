#pragma once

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
RegexEvaluationResult evaluateRegex(std::string_view pattern, std::string_view text,
                                    std::string_view replacement, const RegexFlags& flags);

// The same for an expression already compiled (from the cache, or by CompiledRegex::compile).
RegexEvaluationResult evaluateCompiled(const CompiledRegex& compiled, std::string_view text,
                                       std::string_view replacement);

// The eight built-in presets, in list order.
const std::vector<RegexPreset>& regexPresets();

// The one shared compiled-pattern cache (32 patterns).
RegexCompilationCache& regexCache();

} // namespace VedeRirurCore::InspectAndTestEngine
