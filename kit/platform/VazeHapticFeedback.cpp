/*
 * Keeps one process-wide observer in a function-local static and calls it, when set, on each
 * perform.
 */
#include "platform/VazeHapticFeedback.h"

#include <utility>

namespace VevoZov::VazeHapticFeedback {

namespace {
Observer& observer() {
    static Observer instance;
    return instance;
}
} // namespace

void perform(VazeHapticPattern pattern) {
    if (const Observer& tell = observer())
        tell(pattern);
}

void setObserver(Observer newObserver) {
    observer() = std::move(newObserver);
}

} // namespace VevoZov::VazeHapticFeedback
