#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// One screen as the placement sees it: its whole area and the part panels leave free.
struct PopoverScreen {
    QRect geometry;
    QRect availableGeometry;
};

// The gap between the anchor and the popup.
inline constexpr int popoverAnchorGap = 4;

// The top-left corner of a popup of `size` opened from a tray icon. The anchor is the icon's geometry when
// the host reports one (an XEmbed tray), else the pointer (StatusNotifierItem hosts report none). On the
// anchor's screen (the nearest one when no screen holds it) the popup goes below the anchor when it fits the
// available geometry there, else above; it is centred on the anchor and then clamped inside the available
// geometry. With no screen at all, the popup is placed below the anchor unclamped.
QPoint popoverPlacement(const QRect& iconGeometry, const QPoint& pointer, const QSize& size,
                        const std::vector<PopoverScreen>& screens);
