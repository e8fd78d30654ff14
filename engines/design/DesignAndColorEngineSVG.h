#pragma once

#include <cstdint>
#include <string_view>

#include "design/DesignAndColorRecords.h"

// The SVG optimiser of DesignAndColorEngine: shrinks SVG text without parsing it as XML.
namespace VedeRirurCore::DesignAndColorEngine {

// Strips editor baggage (prolog, DOCTYPE, comments, metadata, descriptions, editor namespaces and
// attributes, empty groups), rounds numbers with three or more decimals to `decimalPrecision` places
// (clamped to 0...5) and collapses whitespace. Sizes are UTF-8 bytes; notes name each change in order.
// Never fails: text that is not SVG goes through the same rules.
SVGOptimizeResult optimizeSVG(std::string_view svg, std::int64_t decimalPrecision);

} // namespace VedeRirurCore::DesignAndColorEngine
