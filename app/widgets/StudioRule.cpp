#include "widgets/StudioRule.h"

#include "design/VazeGlassPainter.h"

#include <QPainter>

StudioRule::StudioRule(Qt::Orientation orientation, const QColor& color, QWidget* parent)
    : QWidget(parent), orientation_(orientation), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void StudioRule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal scale = VevoZov::VazeGlassPainter::deviceScale(painter);
    // Half a logical pixel: whole device pixels where there are two or more, else one pixel at half strength,
    // which is what an antialiased half pixel leaves.
    const qreal thickness = scale >= 2 ? 0.5 : 1;
    QColor color = color_;
    if (scale < 2)
        color.setAlphaF(color.alphaF() * 0.5f);
    const QRectF line =
        orientation_ == Qt::Horizontal ? QRectF(0, 0, width(), thickness) : QRectF(0, 0, thickness, height());
    painter.fillRect(line, color);
}
