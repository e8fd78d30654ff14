#pragma once

#include <QColor>

class QWidget;

namespace VevoZov {

// The colour with its alpha replaced by alpha (0...1). A colour that cannot take a new alpha (an invalid
// colour, an alpha outside 0...1 or not a number) is returned as it is.
QColor withAlpha(QColor color, qreal alpha);
// The colour with its alpha multiplied by factor: a translucent token made fainter still.
QColor withAlphaScaled(QColor color, qreal factor);
// Sets the text colour of a widget's palette: WindowText (what labels read) and Text (what editors read).
void setTextColor(QWidget* widget, const QColor& color);

} // namespace VevoZov
