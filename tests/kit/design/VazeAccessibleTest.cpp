/*
 * Checks what an assistive reader gets from the kit's widgets through QAccessible. It covers the
 * name, description, role, checked state and press action of kit buttons; a plain QPushButton
 * keeping Qt's mnemonic handling; an open VazeGlassMenuList appearing as a popup menu of items
 * under the application and leaving when closed; and only a popup marked with
 * vazeShowPopupToReaders being listed. Each query goes through the local accessible helper, which
 * installs the kit's accessibility before asking Qt for an interface.
 */
#include "WidgetTestSupport.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassMenu.h"
#include "design/VazeGlassMenuList.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace VevoZov;

namespace {

// Installs before each query, so no test depends on another having run first.
QAccessibleInterface* accessible(QObject* object) {
    vazeInstallAccessibility();
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// What a reader hears of a button: the label as shown ("&" kept), else the tooltip; a toggle or a picker's
// segment reads its active look as checked.
TEST(VazeAccessible, ButtonsReadTheirLabelAsShownAndTheirActiveLookAsChecked) {
    // One table row per widget. make builds an unparented button, and the want fields and flags
    // are what the reader must report for it.
    struct Case {
        const char* name;
        std::function<QAbstractButton*()> make;
        QString wantName;
        QString wantDescription;
        QAccessible::Role role;
        bool checkable;
        bool checked;
    };
    const Case cases[] = {
        {"label with an ampersand",
         [] { return new VazeButton(QStringLiteral("Color & WCAG"), VazeGlassButtonStyle{}); },
         QStringLiteral("Color & WCAG"), QString(), QAccessible::Button, false, false},
        {"doubled ampersand stays doubled",
         [] { return new VazeButton(QStringLiteral("A && B"), VazePrimaryButtonStyle{}); },
         QStringLiteral("A && B"), QString(), QAccessible::Button, false, false},
        {"symbol only, named by its tooltip",
         [] {
             auto* button = new VazeButton(QString(), VazeGlassButtonStyle{});
             button->setSymbol(QStringLiteral("star"));
             button->setToolTip(QStringLiteral("Pin tool to favorites"));
             return button;
         },
         QStringLiteral("Pin tool to favorites"), QString(), QAccessible::Button, false, false},
        {"own name wins, tooltip describes",
         [] {
             auto* button = new VazeButton(QStringLiteral("Copy"), VazeGlassButtonStyle{});
             button->setAccessibleName(QStringLiteral("Copy: Formatted JSON"));
             button->setToolTip(QStringLiteral("Copies the output"));
             return button;
         },
         QStringLiteral("Copy: Formatted JSON"), QStringLiteral("Copies the output"), QAccessible::Button,
         false, false},
        {"active toggle",
         [] {
             auto* button = new VazeButton(QStringLiteral("Reveal"), VazeGlassButtonStyle{});
             vazeSetActiveMeaning(button, VazeActiveMeaning::toggle);
             button->setActive(true);
             return button;
         },
         QStringLiteral("Reveal"), QString(), QAccessible::Button, true, true},
        {"chosen segment",
         [] {
             auto* button = new VazeButton(QStringLiteral("2 Spaces"), VazeGlassButtonStyle{});
             vazeSetActiveMeaning(button, VazeActiveMeaning::choice);
             button->setActive(true);
             return button;
         },
         QStringLiteral("2 Spaces"), QString(), QAccessible::RadioButton, true, true},
        {"segment not chosen",
         [] {
             auto* button = new VazeButton(QStringLiteral("4 Spaces"), VazeGlassButtonStyle{});
             vazeSetActiveMeaning(button, VazeActiveMeaning::choice);
             return button;
         },
         QStringLiteral("4 Spaces"), QString(), QAccessible::RadioButton, true, false},
        {"active look of a plain button means nothing",
         [] { return new VazeButton(QStringLiteral("Tab"), VazeGlassButtonStyle{true}); },
         QStringLiteral("Tab"), QString(), QAccessible::Button, false, false},
        {"glass check box",
         [] {
             auto* box = new VazeGlassCheckBox(QStringLiteral("Sort & Keys"));
             box->setChecked(true);
             return box;
         },
         QStringLiteral("Sort & Keys"), QString(), QAccessible::CheckBox, true, true},
    };
    // SCOPED_TRACE tags each failure with the case name. The unique_ptr deletes each button
    // because none has a parent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QAbstractButton> button(c.make());
        QAccessibleInterface* read = accessible(button.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), c.wantName);
        EXPECT_EQ(read->text(QAccessible::Description), c.wantDescription);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_EQ(bool(read->state().checkable), c.checkable);
        EXPECT_EQ(bool(read->state().checked), c.checked);
        // The reader's press is a click.
        QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
        ASSERT_NE(read->actionInterface(), nullptr);
        const QStringList actions = read->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        read->actionInterface()->doAction(actions.first());
        EXPECT_EQ(clicked.count(), 1);
    }
}

// A plain Qt button keeps Qt's reading, where "&" marks a mnemonic.
TEST(VazeAccessible, QtsOwnButtonsKeepTheirMnemonics) {
    QPushButton button(QStringLiteral("&Open"));
    // Qt strips the mnemonic marker and reads "Open", while a VazeButton keeps "&" as shown.
    EXPECT_EQ(accessible(&button)->text(QAccessible::Name), QStringLiteral("Open"));
}

// An open glass menu list is a menu among the application's children, its entries items with their labels,
// checked and current states; closed, it leaves the tree.
TEST(VazeAccessible, AnOpenMenuListIsAMenuOfItemsInTheTree) {
    QWidget window;
    window.resize(400, 300);
    auto* anchor = new QPushButton(QStringLiteral("Language"), &window);
    anchor->setGeometry(40, 20, 120, 24);
    VazeGlassMenu menu;
    QAction* system = menu.addAction(QStringLiteral("System Language (English)"));
    menu.addSeparator();
    QAction* english = menu.addAction(QStringLiteral("English"));
    // The reader must get "T&ürkçe": the doubled ampersand becomes one and the tab-separated
    // shortcut is dropped.
    QAction* turkish = menu.addAction(QStringLiteral("T&&ürkçe\tCtrl+T"));
    for (QAction* action : {system, english, turkish})
        action->setCheckable(true);
    english->setChecked(true);
    QSignalSpy chosen(turkish, &QAction::triggered);
    auto* list = new VazeGlassMenuList(&menu, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* application = accessible(qApp);
    // Counts the application's accessible children whose role is PopupMenu.
    auto lists = [application] {
        int found = 0;
        for (int i = 0; i < application->childCount(); ++i)
            found += application->child(i)->role() == QAccessible::PopupMenu;
        return found;
    };
    EXPECT_EQ(lists(), 0);
    // English is passed as the current action, so the reader's focus starts on child 2. The
    // separator takes index 1, so child indices follow the menu's actions, separator included.
    list->popup(anchor, english);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(lists(), 1);

    QAccessibleInterface* read = accessible(list);
    EXPECT_EQ(read->role(), QAccessible::PopupMenu);
    ASSERT_EQ(read->childCount(), 4);
    const QStringList names{QStringLiteral("System Language (English)"), QString(), QStringLiteral("English"),
                            QStringLiteral("T&ürkçe")};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* item = read->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), names[i]) << i;
        EXPECT_EQ(item->role(), i == 1 ? QAccessible::Separator : QAccessible::MenuItem) << i;
        EXPECT_EQ(item->parent(), read);
        EXPECT_EQ(read->indexOfChild(item), i);
        EXPECT_EQ(bool(item->state().checked), i == 2) << i;
        // Each item's rectangle, in global coordinates, must lie inside the list's rectangle
        // mapped to global coordinates.
        EXPECT_TRUE(list->rect().translated(list->mapToGlobal(QPoint())).contains(item->rect())) << i;
    }
    EXPECT_EQ(read->focusChild(), read->child(2));
    // Down moves the current entry from English to Türkçe, which the reader sees as child 3,
    // focused and selected.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(read->focusChild(), read->child(3));
    EXPECT_TRUE(read->child(3)->state().selected);

    // Pressing through the reader triggers the Türkçe action once and closes the list, which then
    // drops out of the application's children.
    read->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(lists(), 0);
}

// A popup panel marked for readers is among the application's children while it shows; other popups are
// not.
TEST(VazeAccessible, AMarkedPopupIsInTheTreeWhileItShows) {
    // Only the first popup is marked, and it is marked before it is shown.
    QWidget marked(nullptr, Qt::Popup);
    vazeShowPopupToReaders(&marked);
    QWidget unmarked(nullptr, Qt::Popup);
    QAccessibleInterface* application = accessible(qApp);
    auto listed = [application](QWidget* popup) {
        for (int i = 0; i < application->childCount(); ++i)
            if (application->child(i)->object() == popup)
                return true;
        return false;
    };
    // Each popup is shown and must be listed only if marked. After hide, neither may be listed.
    for (QWidget* popup : {&marked, &unmarked}) {
        popup->resize(80, 40);
        popup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        EXPECT_EQ(listed(popup), popup == &marked);
        popup->hide();
        EXPECT_FALSE(listed(popup));
    }
}
