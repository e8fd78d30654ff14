/*
 * Supplies the paints the emblem artwork uses, derived from a tone's two colours and whether it is
 * white glass.
 */
#include "design/VazeEmblemTone.h"

#include "design/VazeColors.h"

#include <algorithm>

namespace VevoZov {

// Built once on the first call and returned by reference, so every renderer call shares one tone.
const VazeEmblemTone& VazeEmblemTone::whiteGlass() {
    static const VazeEmblemTone tone{QColor::fromRgbF(1, 1, 1, 0.98f), QColor::fromRgbF(1, 1, 1, 0.72f),
                                     true};
    return tone;
}

VazeEmblemTone VazeEmblemTone::flatLight(const QColor& primary, const QColor& accent) {
    return {primary, accent, false};
}

QColor VazeEmblemTone::lightCutoutColor() {
    return QColor(238, 241, 247);
}

VazeFlatPaint VazeEmblemTone::primary() const {
    return VazeFlatPaint::color(primaryColor);
}

VazeFlatPaint VazeEmblemTone::accent() const {
    return VazeFlatPaint::color(accentColor);
}

VazeFlatPaint VazeEmblemTone::mid() const {
    return primaryAlpha(0.46);
}

VazeFlatPaint VazeEmblemTone::soft() const {
    // White glass gives these translucent fills more alpha than a flat tone: 0.16 against 0.11
    // here, and 0.42 against 0.28 for the stroke.
    return primaryAlpha(isWhiteGlass ? 0.16 : 0.11);
}

VazeFlatPaint VazeEmblemTone::stroke() const {
    return primaryAlpha(isWhiteGlass ? 0.42 : 0.28);
}

VazeFlatPaint VazeEmblemTone::primaryAlpha(qreal alpha) const {
    return VazeFlatPaint::color(withAlpha(primaryColor, alpha));
}

VazeFlatPaint VazeEmblemTone::accentAlpha(qreal alpha) const {
    return VazeFlatPaint::color(withAlpha(accentColor, alpha));
}

VazeFlatPaint VazeEmblemTone::onPrimaryAccent() const {
    // In white glass a detail lying on a primary shape erases 0.86 of it; in a flat tone it is
    // painted in the accent colour.
    return isWhiteGlass ? VazeFlatPaint::cutout(0.86) : accent();
}

VazeFlatPaint VazeEmblemTone::cutout(qreal alpha) const {
    // Example: 0.4 becomes 0.46. 0.2 becomes 0.23 and is raised to 0.55. 0.9 becomes 1.035 and is
    // cut to 1.
    if (isWhiteGlass)
        return VazeFlatPaint::cutout(std::clamp(alpha * 1.15, 0.55, 1.0));
    return VazeFlatPaint::color(withAlpha(lightCutoutColor(), alpha));
}

} // namespace VevoZov
