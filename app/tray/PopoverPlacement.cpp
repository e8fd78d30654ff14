#include "tray/PopoverPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Squared distance from the point to the rectangle (0 inside it).
std::int64_t distanceSquared(const QRect& rect, const QPoint& point) {
    const std::int64_t dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const std::int64_t dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

const PopoverScreen* screenFor(const QPoint& point, const std::vector<PopoverScreen>& screens) {
    const PopoverScreen* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const PopoverScreen& screen : screens) {
        const std::int64_t distance = distanceSquared(screen.geometry, point);
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    return nearest;
}

// The start of a span of `length` kept inside [low, high): at low when it cannot fit.
int clampSpan(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint popoverPlacement(const QRect& iconGeometry, const QPoint& pointer, const QSize& size,
                        const std::vector<PopoverScreen>& screens) {
    const QRect anchor = iconGeometry.isEmpty() ? QRect(pointer, QSize(1, 1)) : iconGeometry;
    // The centre in whole pixels, rounding toward the left for even widths of the popup.
    const int centreX = anchor.left() + anchor.width() / 2;
    const int x = centreX - size.width() / 2;
    const int below = anchor.top() + anchor.height() + popoverAnchorGap;
    const PopoverScreen* screen = screenFor(anchor.center(), screens);
    if (!screen)
        return {x, below};
    const QRect area = screen->availableGeometry.isEmpty() ? screen->geometry : screen->availableGeometry;
    const int areaBottom = area.top() + area.height();
    const int y =
        below + size.height() <= areaBottom ? below : anchor.top() - popoverAnchorGap - size.height();
    return {clampSpan(x, size.width(), area.left(), area.left() + area.width()),
            clampSpan(y, size.height(), area.top(), areaBottom)};
}
