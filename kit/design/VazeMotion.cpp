#include "design/VazeMotion.h"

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

} // namespace VevoZov::VazeMotion
