/*
 * Inline color helpers: setTextColor sets both the WindowText and Text palette roles, covering
 * labels and text widgets; withAlpha returns the color with its alpha replaced.
 */
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace VevoZov {

inline void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

inline QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace VevoZov
