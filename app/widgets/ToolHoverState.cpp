/*
 * Tracks whether the pointer is over the owner by turning its enter, leave and hover events into
 * one boolean that signals only when it changes.
 */
#include "widgets/ToolHoverState.h"

#include <QEvent>
#include <QWidget>

ToolHoverState::ToolHoverState(QWidget* owner) : QObject(owner) {
    owner->setAttribute(Qt::WA_Hover);
    owner->installEventFilter(this);
}

void ToolHoverState::setIsHovered(bool hovered) {
    if (isHovered_ == hovered)
        return;
    isHovered_ = hovered;
    Q_EMIT isHoveredChanged();
}

bool ToolHoverState::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
        setIsHovered(true);
    else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
        setIsHovered(false);
    // The base filter lets every event through, so the owner still gets them.
    return QObject::eventFilter(watched, event);
}
