/*
 * Hangs a menu on a button of a window. The constructor mirrors every action onto the window, and
 * the button's clicked signal opens the menu through popUp. A filter on the menu and each submenu
 * keeps the mirror in step as actions are added or removed.
 */
#include "chrome/VazeMenuAttachment.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QWidget>

namespace VevoZov {

VazeMenuAttachment::VazeMenuAttachment(QMenu* menu, QWidget* window, QAbstractButton* button)
    : QObject(window), menu_(menu), window_(window), button_(button) {
    for (QAction* action : menu->actions())
        attach(action);
    menu->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, &VazeMenuAttachment::popUp);
}

void VazeMenuAttachment::popUp() {
    if (!menu_ || !button_)
        return;
    const QSize size = menu_->sizeHint();
    const bool rightToLeft = button_->layoutDirection() == Qt::RightToLeft;
    // For example, a left-to-right button 100 wide has its bottom-right at x 99; adding 1 gives
    // its right edge. Subtracting the menu's width lines up the two right edges. Right-to-left
    // starts the menu at the button's left edge.
    const QPoint below = rightToLeft ? button_->rect().bottomLeft() : button_->rect().bottomRight();
    QPoint origin = button_->mapToGlobal(below + QPoint(rightToLeft ? 0 : 1, 1));
    if (!rightToLeft)
        origin.rx() -= size.width();
    menu_->popup(origin);
}

void VazeMenuAttachment::attach(QAction* action) {
    // Separators carry no shortcut; with the window gone there is nothing to attach to.
    if (!window_ || action->isSeparator())
        return;
    // A submenu's own action is not added; its actions are, recursively, and its filter follows
    // later additions.
    if (QMenu* submenu = action->menu<QMenu*>()) {
        for (QAction* inner : submenu->actions())
            attach(inner);
        submenu->installEventFilter(this);
        return;
    }
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
}

void VazeMenuAttachment::detach(QAction* action) {
    if (!window_)
        return;
    if (QMenu* submenu = action->menu<QMenu*>()) {
        submenu->removeEventFilter(this);
        for (QAction* inner : submenu->actions())
            detach(inner);
        return;
    }
    window_->removeAction(action);
}

bool VazeMenuAttachment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ActionAdded)
        attach(static_cast<QActionEvent*>(event)->action());
    else if (event->type() == QEvent::ActionRemoved)
        detach(static_cast<QActionEvent*>(event)->action());
    return QObject::eventFilter(watched, event);
}

} // namespace VevoZov
