#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace VevoZov {

// A menu hung on a button of a client-side-decorated window, which has no menu-bar row: a click on the
// button opens the menu below it, aligned to its trailing edge, and every action of the menu (and of its
// submenus, later additions included) is also an action of the window with a window-wide shortcut
// context, so its chords answer anywhere in the window while the menu is closed.
class VazeMenuAttachment : public QObject {
    Q_OBJECT

public:
    // Neither the menu, the window nor the button is owned; the attachment is a child of the window.
    VazeMenuAttachment(QMenu* menu, QWidget* window, QAbstractButton* button);

    QMenu* menu() const { return menu_; }
    QWidget* window() const { return window_; }
    QAbstractButton* button() const { return button_; }

    // Opens the menu below the button, as a click does.
    void popUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QAction* action);
    void detach(QAction* action);

    QPointer<QMenu> menu_;
    QPointer<QWidget> window_;
    QPointer<QAbstractButton> button_;
};

} // namespace VevoZov
