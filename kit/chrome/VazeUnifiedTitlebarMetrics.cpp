/*
 * Turns the frames of the visible window buttons into the room views must leave for them. measure
 * reduces the frames to a rightmost edge, a bottom and a centre. calculate adds the gaps and puts
 * fallbacks in place of any value that is not above zero. In full screen the frames are ignored
 * and the full-screen margin is used.
 */
#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include <algorithm>
#include <cmath>

namespace VevoZov {

namespace {
// calculate uses these when a measured centre or bottom is not above zero.
constexpr double kFallbackCenterY = 26;
constexpr double kFallbackBottomY = 23;
} // namespace

VazeUnifiedTitlebarMetrics VazeUnifiedTitlebarMetrics::calculate(double trafficLightMaxX,
                                                                 double trafficLightCenterY,
                                                                 double trafficLightBottomY,
                                                                 bool isFullScreen, double fullscreenLeading,
                                                                 double gap, double sidebarVerticalGap) {
    // Full screen puts the margin in both the leading and the sidebar clearance, with a bottom of
    // zero.
    if (isFullScreen)
        return {fullscreenLeading, kFallbackCenterY, 0, fullscreenLeading, true};
    // Example: rightmost edge 66 and gap 14 give a leading clearance of ceil(80) = 80. Bottom 33
    // and vertical gap 14 give a sidebar clearance of 47.
    const double bottom = trafficLightBottomY > 0 ? trafficLightBottomY : kFallbackBottomY;
    return {
        trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance,
        trafficLightCenterY > 0 ? trafficLightCenterY : kFallbackCenterY,
        bottom,
        std::ceil(bottom + sidebarVerticalGap),
        false,
    };
}

VazeUnifiedTitlebarMetrics VazeUnifiedTitlebarMetrics::measure(const std::vector<QRectF>& buttonFrames,
                                                               bool isFullScreen, double fullscreenLeading,
                                                               double gap) {
    if (isFullScreen)
        return calculate(0, 0, 0, true, fullscreenLeading, gap);
    double maxX = 0;
    double bottom = 0;
    double center = 0;
    // Only the last counted frame sets the centre. The buttons are all placed at the same y in
    // their row, so any frame gives the same value.
    for (const QRectF& frame : buttonFrames) {
        // The negated comparisons also skip frames whose size is NaN.
        if (!(frame.width() > 0) || !(frame.height() > 0))
            continue;
        maxX = std::max(maxX, frame.right());
        bottom = std::max(bottom, frame.bottom());
        center = frame.center().y();
    }
    // With no counted frames, all three values stay at zero, so calculate returns the fallbacks.
    return calculate(maxX, center, bottom, false, fullscreenLeading, gap);
}

} // namespace VevoZov
