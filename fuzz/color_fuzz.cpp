// Colour text: anything is either rejected with a colour error or gives a colour whose hex form with
// alpha reads back to the same hex form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/VedeRirurError.h"
#include "design/DesignAndColorEngine.h"

using namespace VedeRirurCore;

namespace {

bool inUnitRange(double x) {
    return x >= 0 && x <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ColorValue color;
    try {
        color = DesignAndColorEngine::parseColor(text);
    } catch (const VedeRirurError& error) {
        if (error.errorCase() != VedeRirurError::Case::invalidColor || error.message().empty())
            std::abort();
        return 0;
    }
    if (!inUnitRange(color.red) || !inUnitRange(color.green) || !inUnitRange(color.blue) ||
        !inUnitRange(color.alpha))
        std::abort();
    const std::string hex = color.hexWithOptionalAlpha();
    if (DesignAndColorEngine::parseColor(hex).hexWithOptionalAlpha() != hex)
        std::abort();
    // The other forms and the report must hold for every accepted colour.
    (void)DesignAndColorEngine::hslString(color);
    (void)DesignAndColorEngine::hsbString(color);
    (void)DesignAndColorEngine::cmykString(color);
    const WCAGContrastReport report = DesignAndColorEngine::wcagReport(color, ColorValue(1, 1, 1, 1));
    if (!(report.ratio >= 1 && report.ratio <= 21.0000001) || report.suggestedRatio < 4.5)
        std::abort();
    return 0;
}
