#pragma once

#include <string>
#include <string_view>

#include "base/ColorValue.h"
#include "design/DesignAndColorEngineSVG.h" // optimizeSVG
#include "design/DesignAndColorRecords.h"

// The colour and SVG tools' operations. Pure and stateless; callable from any thread.
namespace VedeRirurCore::DesignAndColorEngine {

// Hue in degrees (0 to 360; 360 itself only through floating-point rounding), the rest 0...1.
struct HSL {
    double h = 0;
    double s = 0;
    double l = 0;
    bool operator==(const HSL&) const = default;
};
struct HSB {
    double h = 0;
    double s = 0;
    double b = 0;
    bool operator==(const HSB&) const = default;
};
struct CMYK {
    double c = 0;
    double m = 0;
    double y = 0;
    double k = 0;
    bool operator==(const CMYK&) const = default;
};

// ---- Colour parsing and conversions ----

// Reads #RGB, #RGBA, #RRGGBB, #RRGGBBAA (also the six and eight digit forms without "#"), rgb()/rgba()
// and hsl()/hsla(), after trimming white space. Throws VedeRirurError::invalidColor saying what is wrong.
ColorValue parseColor(std::string_view text);

// Alpha is ignored by these conversions.
HSL toHSL(const ColorValue& color);
// The hue wraps into 0..<360; saturation, lightness and alpha are clamped into 0...1.
ColorValue fromHSL(double h, double s, double l, double alpha);
HSB toHSB(const ColorValue& color);
CMYK toCMYK(const ColorValue& color);

// "hsl(28, 100%, 68%)", or "hsla(…, 0.50)" when translucent.
std::string hslString(const ColorValue& color);
// "hsb(28°, 64%, 100%)"; alpha never shown.
std::string hsbString(const ColorValue& color);
// "cmyk(0%, 34%, 64%, 0%)"; alpha never shown.
std::string cmykString(const ColorValue& color);

// ---- Contrast and harmonies ----

// WCAG 2.1 relative luminance, 0...1; alpha ignored.
double relativeLuminance(const ColorValue& color);
// The foreground as it looks over the background (treated as opaque); a foreground with alpha 0.999 or
// more is returned unchanged.
ColorValue compositeOver(const ColorValue& foreground, const ColorValue& background);
// The WCAG contrast ratio (1 to 21) of the composited foreground against the background.
double contrastRatio(const ColorValue& foreground, const ColorValue& background);
// Ratio, the four pass flags and, when normal text fails AA, a foreground of the same hue and saturation
// whose lightness was moved until it passes.
WCAGContrastReport wcagReport(const ColorValue& foreground, const ColorValue& background);
// Complement, analogous, triadic colours, five tints and five shades; all opaque.
ColorHarmonies harmonies(const ColorValue& color);

} // namespace VedeRirurCore::DesignAndColorEngine
