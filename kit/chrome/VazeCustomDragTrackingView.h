#pragma once

namespace VevoZov {

// Marks a widget that handles its own mouse drags: a draggable floating panel never starts a panel drag
// from a press on such a widget or on anything inside it.
class VazeCustomDragTrackingView {
public:
    virtual ~VazeCustomDragTrackingView() = default;
};

} // namespace VevoZov
