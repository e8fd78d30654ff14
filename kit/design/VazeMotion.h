#pragma once

#include <QEasingCurve>

// The one switch for every animation of the kit and the application. Widget tests and screenshots turn it
// off so each frame shows a settled state; an animation then takes no time.
namespace VevoZov::VazeMotion {

bool enabled();
void setEnabled(bool enabled);
// The duration to give an animation of `milliseconds`: 0 while animations are off.
int duration(int milliseconds);
// SwiftUI's ease-out: the cubic Bézier (0, 0) (0.58, 1).
QEasingCurve easeOut();
// SwiftUI's ease-in-out: the cubic Bézier (0.42, 0) (0.58, 1).
QEasingCurve easeInOut();

} // namespace VevoZov::VazeMotion
