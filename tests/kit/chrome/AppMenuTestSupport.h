#pragma once

#include "chrome/VazeAppMenuController.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace VevoZovTest {

// A window of a host: the header's menu button, a line edit and a button to hold the focus.
struct MenuHostWindow : QWidget {
    explicit MenuHostWindow(const QString& title = QStringLiteral("Host")) {
        setWindowTitle(title);
        resize(420, 260);
        auto* layout = new QVBoxLayout(this);
        menuButton = new QPushButton(QStringLiteral("≡"), this);
        layout->addWidget(menuButton, 0, Qt::AlignRight);
        field = new QLineEdit(this);
        layout->addWidget(field);
        elsewhere = new QPushButton(QStringLiteral("Elsewhere"), this);
        layout->addWidget(elsewhere);
        layout->addStretch(1);
    }

    bool showActive() {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    QPushButton* menuButton;
    QLineEdit* field;
    QPushButton* elsewhere;
};

// The label a menu shows for an item: "&&" is one "&".
inline QString shownText(const QAction* action) {
    QString text = action->isSeparator() ? QStringLiteral("—") : action->text().section(u'\t', 0, 0);
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Opens the menu for real (aboutToShow and all) and closes it again.
inline void openAndClose(QMenu* menu) {
    menu->popup(QPoint(40, 40));
    QTest::qWait(0);
    menu->hide();
}

// The visible entries of a menu as it shows them, opened first.
inline QStringList openedEntries(QMenu* menu) {
    openAndClose(menu);
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isVisible())
            entries << shownText(action);
    }
    return entries;
}

inline QAction* entry(QMenu* menu, const QString& shown) {
    for (QAction* action : menu->actions()) {
        if (shownText(action) == shown)
            return action;
    }
    return nullptr;
}

// The bar's menus, in order.
inline QList<QMenu*> barMenus(const VevoZov::VazeAppMenuController& controller) {
    QList<QMenu*> menus;
    for (QAction* action : controller.mainMenu()->actions()) {
        if (auto* menu = action->menu<QMenu*>())
            menus << menu;
    }
    return menus;
}

inline QMenu* barMenu(const VevoZov::VazeAppMenuController& controller, const QString& title) {
    for (QMenu* menu : barMenus(controller)) {
        if (shownText(menu->menuAction()) == title)
            return menu;
    }
    return nullptr;
}

} // namespace VevoZovTest
