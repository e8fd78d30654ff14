#pragma once

#include <functional>

namespace VevoZov {

// The trackpad feedback patterns the kit plays.
enum class VazeHapticPattern {
    alignment,
    levelChange
};

// Linux desktops have no haptic trackpad to drive: performing a pattern only tells the observer, which lets
// tests see what a real trackpad would have felt. GUI thread only.
namespace VazeHapticFeedback {

void perform(VazeHapticPattern pattern);

using Observer = std::function<void(VazeHapticPattern)>;
// Replaces the observer (none by default); an empty one removes it.
void setObserver(Observer observer);

} // namespace VazeHapticFeedback

} // namespace VevoZov
