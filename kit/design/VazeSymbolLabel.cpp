/*
 * A fixed-size widget that paints one named symbol through VazeSymbols::paint and lets mouse
 * events pass to the widgets beneath it; each setter returns early when the value is unchanged.
 */
#include "design/VazeSymbolLabel.h"

#include "design/VazeSymbols.h"

#include <QPainter>

namespace VevoZov {

VazeSymbolLabel::VazeSymbolLabel(const QString& symbol, int pixelSize, const QColor& color, QWidget* parent)
    : QWidget(parent), symbol_(symbol), pixelSize_(pixelSize), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VazeSymbolLabel::setSymbol(const QString& symbol) {
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    update();
}

void VazeSymbolLabel::setColor(const QColor& color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void VazeSymbolLabel::setPixelSize(int pixelSize) {
    if (pixelSize_ == pixelSize)
        return;
    pixelSize_ = pixelSize;
    // The size hint follows the pixel size, so the layout has to be told before the repaint.
    updateGeometry();
    update();
}

QSize VazeSymbolLabel::sizeHint() const {
    return {pixelSize_, pixelSize_};
}

void VazeSymbolLabel::paintEvent(QPaintEvent*) {
    // An empty name never opens a painter.
    if (symbol_.isEmpty())
        return;
    QPainter painter(this);
    VazeSymbols::paint(painter, symbol_, QRectF(rect()), color_);
}

} // namespace VevoZov
