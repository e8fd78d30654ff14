#include "GlassPageScrollArea.h"

#include "SharedToolComponents.h"

#include <QScrollBar>

GlassPageScrollArea::GlassPageScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setStyleSheet(glassScrollBarStyleSheet());
}

void GlassPageScrollArea::setContent(QWidget* content) {
    setWidget(content);
    content->setMinimumWidth(1);
    // setWidget gives the content an opaque background; the studio's glass shows through instead.
    content->setAutoFillBackground(false);
}
