#include "widgets/GlassPageScrollArea.h"

#include "design/VazeScrollBarStyle.h"

#include <QScrollBar>

GlassPageScrollArea::GlassPageScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes through what it holds, not to the area itself.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the page's width, and with it re-wrap every editor on the page
    // (seconds for 20 MB of text).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setStyleSheet(VevoZov::VazeScrollBarStyle::styleSheet());
}

void GlassPageScrollArea::setContent(QWidget* content) {
    setWidget(content);
    content->setMinimumWidth(1);
    // setWidget gives the content an opaque background; the studio's glass shows through instead.
    content->setAutoFillBackground(false);
}
