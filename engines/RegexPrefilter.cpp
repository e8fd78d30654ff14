/*
 * Pattern analysis that returns no prefilter for any pattern or flags.
 */
#include "RegexPrefilter.h"

namespace VedeRirurCore {

std::optional<RegexPrefilter> RegexPrefilter::analyze(std::u16string_view, std::uint32_t) {
    return std::nullopt;
}

} // namespace VedeRirurCore
