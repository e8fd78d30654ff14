// The SVG optimiser over any text and precision: never crashes or hangs, sizes agree with the output, and
// the saving stays within 0 to 100 percent.
// Input: one precision byte (read as signed), then the SVG text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/DesignAndColorEngineSVG.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto precision = static_cast<std::int8_t>(data[0]);
    const std::string_view svg(reinterpret_cast<const char*>(data + 1), size - 1);
    const SVGOptimizeResult result = DesignAndColorEngine::optimizeSVG(svg, precision);
    if (result.optimizedBytes != static_cast<std::int64_t>(result.optimizedSVG.size()))
        std::abort();
    if (result.originalBytes != 0 && result.originalBytes != static_cast<std::int64_t>(svg.size()))
        std::abort();
    if (result.optimizedBytes > static_cast<std::int64_t>(svg.size()))
        std::abort();
    if (!(result.savingsPercent >= 0 && result.savingsPercent <= 100))
        std::abort();
    return 0;
}
