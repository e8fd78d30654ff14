/*
 * Opens a scrolling glass list built from a menu that holds a heading, a divider and 30 checkable
 * entries. Each list opens from a button inside a 300-px-high window. The tests check where the
 * list is placed relative to the anchor and the window, and which action keyboard navigation makes
 * active. They also check that only Return or a click triggers an action and closes the list. A
 * fixture records every triggered action in order, so each test can check what was chosen and how
 * many times.
 */
#include "WidgetTestSupport.h"

#include "design/VazeGlassMenu.h"
#include "design/VazeGlassMenuList.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace VevoZov;

namespace {

// A 300-px-high window with a button that opens a list of a heading, a divider and 30 entries.
class VazeGlassMenuListTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        anchor = new QPushButton(QStringLiteral("Open"), &window);
        anchor->setGeometry(40, 20, 120, 24);
        heading = menu.addAction(QStringLiteral("Heading"));
        menu.addSeparator();
        for (int i = 0; i < 30; ++i) {
            QAction* action = menu.addAction(QStringLiteral("Entry %1").arg(i));
            action->setCheckable(true);
            entries.push_back(action);
            // Each entry's triggered signal appends that entry, so a double trigger would show up
            // as a duplicate.
            QObject::connect(action, &QAction::triggered, [this, action] { triggered.push_back(action); });
        }
        // The list is built once in SetUp, and each case reopens it with popup.
        list = new VazeGlassMenuList(&menu, &window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void open(QAction* current) {
        list->popup(anchor, current);
        // Each open waits for the list to be exposed, so its geometry and scroll position are
        // final before any check.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }

    // An action counts as in view only when its whole geometry lies inside the list's rect, not
    // just part of it.
    bool inView(QAction* action) const { return list->rect().contains(list->actionGeometry(action)); }

    QWidget window;
    QPushButton* anchor = nullptr;
    VazeGlassMenu menu;
    QAction* heading = nullptr;
    std::vector<QAction*> entries;
    std::vector<QAction*> triggered;
    VazeGlassMenuList* list = nullptr;
};

// Below the anchor where it has the room, above it where the room above is larger, on the anchor's leading
// edge in both directions; always within the window, scrolled to the current entry.
TEST_F(VazeGlassMenuListTest, KeepsWithinTheWindowOnTheAnchorsSideWithTheCurrentEntryInView) {
    struct Case {
        const char* name;
        int anchorY;
        Qt::LayoutDirection direction;
        int current;
        bool below;
    };
    // In the 300-px window, an anchor at y 20 has more room below it, while one at y 250 has more
    // room above it.
    const Case cases[] = {
        {"near the top", 20, Qt::LeftToRight, 27, true},
        {"near the bottom", 250, Qt::LeftToRight, 2, false},
        {"right to left", 20, Qt::RightToLeft, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anchor->move(anchor->x(), c.anchorY);
        anchor->setLayoutDirection(c.direction);
        open(entries[c.current]);
        EXPECT_EQ(list->layoutDirection(), c.direction);
        const QRect inWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
        // The allowed area is the window clipped to the screen's available geometry.
        const QRect room = inWindow & window.screen()->availableGeometry();
        EXPECT_TRUE(room.contains(list->geometry())) << list->y() << " + " << list->height();
        // Thirty entries never fit, so the list is always shorter than its size hint and must
        // scroll to reach the current entry.
        EXPECT_LT(list->height(), list->sizeHint().height());
        const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        if (c.below)
            EXPECT_GT(list->geometry().top(), anchorRect.bottom());
        else
            EXPECT_LT(list->geometry().bottom(), anchorRect.top());
        if (c.direction == Qt::RightToLeft)
            EXPECT_EQ(list->geometry().right(), anchorRect.right());
        else
            EXPECT_EQ(list->geometry().left(), anchorRect.left());
        EXPECT_EQ(list->activeAction(), entries[c.current]);
        EXPECT_TRUE(inView(entries[c.current]));
        list->hide();
    }
}

// The keys move over the entries (never onto the divider), scrolling each into view.
TEST_F(VazeGlassMenuListTest, KeysMoveOverTheEntriesAndScrollThemIntoView) {
    struct Case {
        const char* name;
        QAction* start;
        std::vector<Qt::Key> keys;
        QAction* expected;
    };
    // The divider is never an active stop, and Up and Down stop at the ends rather than wrapping.
    // With nothing current, Down starts at the heading. PageDown followed by PageUp returns to the
    // same entry.
    const Case cases[] = {
        {"down past the divider", heading, {Qt::Key_Down}, entries[0]},
        {"up past the divider", entries[0], {Qt::Key_Up}, heading},
        {"up at the first stays", heading, {Qt::Key_Up}, heading},
        {"down at the last stays", entries[29], {Qt::Key_Down}, entries[29]},
        {"end", heading, {Qt::Key_End}, entries[29]},
        {"home", entries[20], {Qt::Key_Home}, heading},
        {"down from none", nullptr, {Qt::Key_Down}, heading},
        {"page down and back", entries[5], {Qt::Key_PageDown, Qt::Key_PageUp}, entries[5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.start);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(list, key);
        EXPECT_EQ(list->activeAction(), c.expected);
        EXPECT_TRUE(inView(c.expected));
        EXPECT_TRUE(list->isVisible());
        list->hide();
    }
    // No key used here chooses anything; only Return or a click triggers an action.
    EXPECT_TRUE(triggered.empty());
}

// Return and a click choose once and close the list; Escape closes it choosing nothing.
TEST_F(VazeGlassMenuListTest, ReturnOrAClickChoosesAndEscapeDoesNot) {
    open(entries[20]);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(triggered.empty());

    open(entries[20]);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    // Down moves from entry 20 to 21, and Return triggers entry 21 exactly once.
    EXPECT_EQ(triggered, std::vector<QAction*>{entries[21]});

    triggered.clear();
    open(entries[20]);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(entries[19]).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(triggered, std::vector<QAction*>{entries[19]});
}

} // namespace
