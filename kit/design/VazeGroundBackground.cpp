#include "design/VazeGroundBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace VevoZov {

VazeGroundBackground::VazeGroundBackground(VazeProductPalette palette, QWidget* parent)
    : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("groundBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void VazeGroundBackground::setPalette(VazeProductPalette palette) {
    if (palette_ == palette)
        return;
    palette_ = palette;
    update();
}

void VazeGroundBackground::paint(QPainter& painter, const QRectF& rect, VazeProductPalette palette) {
    const VazeGroundStops stops = palette.groundStops();
    QLinearGradient ground(rect.topLeft(), rect.bottomRight());
    ground.setColorAt(0, stops.topLeft);
    ground.setColorAt(0.5, stops.middle);
    ground.setColorAt(1, stops.bottomRight);
    painter.fillRect(rect, ground);

    // White at 0.09 inside 20 px of the corner, fading to clear at 520 px. The clear end is white at zero
    // opacity so the fade never passes through grey.
    constexpr qreal glowRadius = 520;
    QRadialGradient glow(rect.topLeft(), glowRadius, rect.topLeft(), 20);
    glow.setColorAt(0, QColor(255, 255, 255, qRound(0.09 * 255)));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // Clear beyond its radius: only the corner square it reaches is filled, a third of a studio window.
    painter.fillRect(rect.intersected(QRectF(rect.topLeft(), QSizeF(glowRadius, glowRadius))), glow);
}

void VazeGroundBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), palette_);
}

} // namespace VevoZov
