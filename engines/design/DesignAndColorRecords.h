#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ColorValue.h"

// The records the design-and-colour tools hand to the studio; each compares over all its fields.
namespace VedeRirurCore {

struct WCAGContrastReport {
    ColorValue foreground;
    ColorValue background;
    // Of the foreground composited over the background.
    double foregroundLuminance = 0;
    double backgroundLuminance = 0;
    double ratio = 1;
    bool passesAANormal = false;
    bool passesAALarge = false;
    bool passesAAANormal = false;
    bool passesAAALarge = false;
    ColorValue suggestedForeground;
    double suggestedRatio = 1;

    bool operator==(const WCAGContrastReport&) const = default;
};

// Colours derived from one base colour, each opaque.
struct ColorHarmonies {
    ColorValue complementary;
    std::vector<ColorValue> analogous;
    std::vector<ColorValue> triadic;
    std::vector<ColorValue> tints;
    std::vector<ColorValue> shades;

    bool operator==(const ColorHarmonies&) const = default;
};

struct SVGOptimizeResult {
    std::string optimizedSVG;
    std::int64_t originalBytes = 0;
    std::int64_t optimizedBytes = 0;
    double savingsPercent = 0;
    std::vector<std::string> removedNotes;

    bool operator==(const SVGOptimizeResult&) const = default;
};

} // namespace VedeRirurCore
