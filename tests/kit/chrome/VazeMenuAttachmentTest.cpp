/*
 * Tests the menu attachment, which hangs a menu on a button in a window. Every action of the menu
 * and its submenus becomes a shortcut that works anywhere in that window, and the set stays in
 * step as actions are added or removed. A click on the button opens the menu just below it.
 * AttachedWindow builds a menu with one shortcut at the top level, a separator, and a submenu with
 * another shortcut, plus a second button that takes focus away from the menu button.
 */
#include "chrome/VazeMenuAttachment.h"

#include "ChromeTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

using namespace VevoZov;

namespace {

// A window with a button at its top right, the menu hung on it, and a line edit to hold the focus.
struct AttachedWindow {
    // The attachment is parented to the window, as the first test asserts, so the window owns it
    // and deletes it.
    AttachedWindow() {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Menu"), &window);
        layout->addWidget(button, 0, Qt::AlignRight);
        focusHolder = new QPushButton(QStringLiteral("Elsewhere"), &window);
        layout->addWidget(focusHolder);
        layout->addStretch(1);
        first = menu.addAction(QStringLiteral("First"));
        first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
        menu.addSeparator();
        submenu = menu.addMenu(QStringLiteral("More"));
        inner = submenu->addAction(QStringLiteral("Inner"));
        inner->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
        attachment = new VazeMenuAttachment(&menu, &window, button);
    }

    // Focus goes to the other button, so the chord test shows that shortcuts work without focus on
    // the menu button.
    bool showActive() {
        window.show();
        window.activateWindow();
        focusHolder->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget window;
    QMenu menu;
    QPushButton* button;
    QPushButton* focusHolder;
    QAction* first;
    QMenu* submenu;
    QAction* inner;
    VazeMenuAttachment* attachment;
};

} // namespace

// Only the actions themselves are added: the separator and the submenu's own entry are left out,
// and each added action gets the window shortcut context.
TEST(VazeMenuAttachment, EveryActionOfTheMenuAndItsSubmenusBecomesAWindowShortcut) {
    AttachedWindow w;
    EXPECT_EQ(w.attachment->parent(), &w.window);
    EXPECT_EQ(w.window.actions(), (QList<QAction*>{w.first, w.inner})) << "no separator, no submenu entry";
    for (QAction* action : w.window.actions())
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);

    // Later additions follow, in the menu and in its submenus; removals too.
    QAction* late = w.menu.addAction(QStringLiteral("Late"));
    QAction* lateInner = w.submenu->addAction(QStringLiteral("Late inner"));
    EXPECT_TRUE(w.window.actions().contains(late));
    EXPECT_TRUE(w.window.actions().contains(lateInner));
    w.menu.removeAction(w.first);
    EXPECT_FALSE(w.window.actions().contains(w.first));
    // Removing the submenu's entry also drops its actions, including the one added late.
    w.menu.removeAction(w.submenu->menuAction());
    EXPECT_EQ(w.window.actions(), QList<QAction*>{late}) << "a detached submenu takes its actions along";
}

// Chords run their actions while the menu stays closed; the same chord in another active window
// triggers nothing, because the shortcuts belong to the first window.
TEST(VazeMenuAttachment, ChordsAnswerWithTheMenuClosedAndFocusElsewhere) {
    AttachedWindow w;
    ASSERT_TRUE(w.showActive());
    ASSERT_FALSE(w.menu.isVisible());
    QSignalSpy first(w.first, &QAction::triggered);
    QSignalSpy inner(w.inner, &QAction::triggered);
    QTest::keyClick(w.focusHolder, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(w.focusHolder, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(inner.count(), 1);
    EXPECT_FALSE(w.menu.isVisible());

    // Only in that window: another active window does not run them.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(first.count(), 1);
}

// Checked in both layout directions. The menu's top row sits right under the button's last row,
// since QRect::bottom is inclusive, and the menu lines up with the button's trailing edge.
TEST(VazeMenuAttachment, AClickOpensTheMenuBelowTheButtonAtItsTrailingEdge) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        AttachedWindow w;
        w.window.setLayoutDirection(direction);
        ASSERT_TRUE(w.showActive());
        QTest::mouseClick(w.button, Qt::LeftButton, {}, w.button->rect().center());
        // Waited for, with a limit of 2000 ms, since the menu may become visible only after events
        // are processed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.menu.isVisible(); }, 2000));
        const QRect button(w.button->mapToGlobal(QPoint(0, 0)), w.button->size());
        const QRect menu = w.menu.geometry();
        EXPECT_EQ(menu.top(), button.bottom() + 1) << direction;
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(menu.right(), button.right()) << "ends under the button's right edge";
        else
            EXPECT_EQ(menu.left(), button.left()) << "starts under the button's left edge";
        w.menu.hide();
    }
}
