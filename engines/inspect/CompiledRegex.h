#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <unicode/regex.h>

#include "inspect/RegexPrefilter.h"

namespace VedeRirurCore {

// Raw values of the regular-expression options, combined bitwise into a cache key.
namespace RegexOptions {
inline constexpr std::uint32_t caseInsensitive = 1;
inline constexpr std::uint32_t dotMatchesLineSeparators = 8;
inline constexpr std::uint32_t anchorsMatchLines = 16;
} // namespace RegexOptions

// An ICU pattern compiled once and shared between threads: creating matchers from it is thread-safe.
struct CompiledRegex {
    std::unique_ptr<const icu::RegexPattern> pattern;
    std::int32_t groupCount = 0;
    // Where matches can possibly lie, when the pattern is simple enough to tell; absent otherwise.
    std::optional<RegexPrefilter> prefilter;

    // Throws VedeRirurError::invalidInput with ICU's reason and position when the pattern does not compile.
    static std::shared_ptr<const CompiledRegex> compile(std::string_view pattern, std::uint32_t options);
};

} // namespace VedeRirurCore
