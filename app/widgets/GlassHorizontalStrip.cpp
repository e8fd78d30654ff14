/*
 * A scroll area with hidden scroll bars that shows a row of widgets in row_ and scrolls sideways
 * with the wheel. Its height is the content's size-hint height. On each resize, every widget in
 * the row is capped at the strip's width.
 */
#include "widgets/GlassHorizontalStrip.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

GlassHorizontalStrip::GlassHorizontalStrip(int spacing, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("horizontalStrip"));
    setFrameShape(QFrame::NoFrame);
    // Tab goes through what it holds, not to the area itself.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("horizontalStripContent"));
    row_ = new QHBoxLayout(content);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(spacing);
    // The content's minimum size follows its items, so a resizable content widget is never
    // squeezed below them. Overflow scrolls instead.
    row_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setWidget(content);
    // setWidget gives the content an opaque background; the card's glass shows through instead.
    content->setAutoFillBackground(false);
}

void keepStripItemsWithin(QLayout* row, int width) {
    // Layout items without a widget, such as spacers, are skipped. maximumWidth is set only when
    // it differs, to avoid needless relayouts.
    for (int index = 0; index < row->count(); ++index)
        if (QWidget* item = row->itemAt(index)->widget(); item && item->maximumWidth() != width)
            item->setMaximumWidth(width);
}

void GlassHorizontalStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    keepStripItemsWithin(row_, contentsRect().width());
}

QSize GlassHorizontalStrip::sizeHint() const {
    // The height comes from the content, so the strip is exactly one row tall.
    return {QScrollArea::sizeHint().width(), widget()->sizeHint().height()};
}

QSize GlassHorizontalStrip::minimumSizeHint() const {
    return {0, widget()->sizeHint().height()};
}

void GlassHorizontalStrip::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    // A pixel delta, such as from a touchpad, is preferred. Otherwise the angle delta is used.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
    // A vertical wheel moves the strip sideways; a wheel step of 120 moves it 40 pixels.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    const int before = bar->value();
    // Example: an angle step of 120 gives 120 / 3 = 40 pixels, while a pixel delta moves one to
    // one. A positive delta scrolls toward the start.
    bar->setValue(before - (event->pixelDelta().isNull() ? steps / 3 : steps));
    // At either end the value does not change, so the event is ignored and reaches the parent.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}
