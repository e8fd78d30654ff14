/*
 * A padded container widget that draws a glass card behind its children. The constructor gives its
 * vertical layout margins equal to the padding and 10 pixels of spacing between children. Each
 * paint fills the whole widget through VazeGlassPainter::paintShape with surface1 and a
 * borderSubtle edge, passing along the event's rectangle.
 */
#include "design/VazeGlassCard.h"

#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VevoZov {

VazeGlassCard::VazeGlassCard(qreal padding, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), padding_(padding), cornerRadius_(cornerRadius), layout_(new QVBoxLayout(this)) {
    // Layout margins are whole pixels, so a padding of 12.5 becomes 13, since lround rounds halves
    // away from zero.
    const int margin = static_cast<int>(std::lround(padding));
    layout_->setContentsMargins(margin, margin, margin, margin);
    layout_->setSpacing(10);
}

VazeGlassCard::VazeGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent)
    : VazeGlassCard(padding, cornerRadius, parent) {
    if (content)
        layout_->addWidget(content);
}

void VazeGlassCard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), cornerRadius_, VazeGlassTokens::surface1(),
                                 VazeGlassTokens::borderSubtle(), event->rect());
}

} // namespace VevoZov
