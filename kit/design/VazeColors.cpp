/*
 * Small colour helpers: each returns a changed copy of the colour with its alpha replaced or
 * scaled, or sets a widget's palette text roles to one colour.
 */
#include "design/VazeColors.h"

#include <QPalette>
#include <QWidget>

namespace VevoZov {

QColor withAlpha(QColor color, qreal alpha) {
    // The negated range test also rejects NaN, since every comparison with NaN is false.
    if (!color.isValid() || !(alpha >= 0 && alpha <= 1))
        return color;
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QColor withAlphaScaled(QColor color, qreal factor) {
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace VevoZov
