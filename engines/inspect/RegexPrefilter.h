#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <unicode/uniset.h>

namespace VedeRirurCore {

// What a pattern's matches are made of, read from the pattern text: every match holds the code unit
// `required` and consists only of code points in `allowed`. A search can then skip every stretch of text
// that is cut off by code points outside `allowed` and lacks `required`, which is what makes long texts
// fast. Only patterns built from plain pieces (literals, simple sets, groups, quantifiers, alternation,
// anchors and word boundaries) are analysed; anything else gets no prefilter.
struct RegexPrefilter {
    char16_t required = 0;
    icu::UnicodeSet allowed;              // frozen
    std::array<bool, 128> asciiAllowed{}; // the ASCII part of `allowed`, for the common case

    static std::optional<RegexPrefilter> analyze(std::u16string_view pattern, std::uint32_t options);
};

} // namespace VedeRirurCore
