/*
 * Keeps the one animation switch in a process-wide atomic flag and builds the two cubic Bézier
 * easing curves. duration() reads that flag, so a request for 300 ms gives 300 while animations
 * are on and 0 while they are off.
 */
#include "design/VazeMotion.h"

#include <QPointF>

#include <atomic>

namespace VevoZov::VazeMotion {

namespace {
std::atomic<bool> motionEnabled{true};
} // namespace

bool enabled() {
    return motionEnabled.load(std::memory_order_relaxed);
}

void setEnabled(bool enabled) {
    motionEnabled.store(enabled, std::memory_order_relaxed);
}

int duration(int milliseconds) {
    return enabled() ? milliseconds : 0;
}

QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // One segment from (0, 0) to (1, 1); the first two points are the curve's control points.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace VevoZov::VazeMotion
