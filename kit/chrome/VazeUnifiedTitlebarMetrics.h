#pragma once

#include <QMetaType>
#include <QRectF>

#include <vector>

namespace VevoZov {

// unifiedHeader: the window buttons sit centred in a header strip of standardHeight under which the content
// runs; fullHeightSidebar: they sit in a plain title strip and a sidebar runs to the top of the window.
enum class VazeUnifiedTitlebarMode {
    unifiedHeader,
    fullHeightSidebar
};

// How much room views leave for the window buttons, in logical pixels measured down from the window's top
// and right from its leading edge.
struct VazeUnifiedTitlebarMetrics {
    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    // The defaults hold before any measurement.
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    bool operator==(const VazeUnifiedTitlebarMetrics&) const = default;

    // From raw measurements (y down): a rightmost edge, centre or bottom that is not above 0 gives the
    // fallback (93 leading, centre 26, bottom 23). Full screen gives the margin as leading and sidebar
    // clearance.
    static VazeUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen,
                                                double fullscreenLeading = fullscreenLeadingMargin,
                                                double gap = trafficLightGap,
                                                double sidebarVerticalGap = sidebarTrafficLightVerticalGap);

    // From the frames of the visible window buttons (close, minimise, maximise in that order) in window
    // coordinates: the largest right and bottom edges, and the centre of the last one. Frames without area
    // are not counted.
    static VazeUnifiedTitlebarMetrics measure(const std::vector<QRectF>& buttonFrames, bool isFullScreen,
                                              double fullscreenLeading = fullscreenLeadingMargin,
                                              double gap = trafficLightGap);
};

// The one place where a frame in y-up window coordinates (origin at the bottom-left, as the design measures
// it) becomes a Qt frame (origin at the top-left, y down) in a window of the given height. The design's
// "H - minY" (a button's bottom from the top) is the Qt frame's bottom(), and "H - maxY" its top().
inline QRectF vazeYDownFrame(double minX, double minY, double width, double height, double windowHeight) {
    return QRectF(minX, windowHeight - (minY + height), width, height);
}

} // namespace VevoZov

Q_DECLARE_METATYPE(VevoZov::VazeUnifiedTitlebarMetrics)
