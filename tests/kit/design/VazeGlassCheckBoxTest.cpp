/*
 * Drives a single check box with the mouse and the keyboard, and reads its drawn pixels and
 * accessibility state. The tests cover the whole-widget hit area, the accent fill when checked,
 * the tab-only focus policy and the unavailable state. In the unavailable state the widget still
 * emits clicked but keeps its check state.
 */
#include "WidgetTestSupport.h"

#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeGlassCheckBox, AClickAnywhereTogglesOnceAndSpaceToo) {
    VazeGlassCheckBox box(QStringLiteral("Launch at login"));
    box.resize(box.sizeHint());
    box.show();
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    // On the box and on the label's last letters.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.boxRect().center().toPoint());
    EXPECT_TRUE(box.isChecked());
    // Two pixels in from the right edge falls on the label's last letters, so this click checks
    // that the label toggles the box as well as the square does.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() - 2, box.height() / 2));
    EXPECT_FALSE(box.isChecked());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toBool(), true);
    // Because a click never gives focus, the Space test below has to call setFocus first.
    EXPECT_EQ(box.focusPolicy(), Qt::TabFocus) << "a click leaves no focus ring";
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
}

TEST(VazeGlassCheckBox, CheckedBoxIsTheAccentAndUncheckedTheGlass) {
    VazeGlassCheckBox box(QStringLiteral("X"));
    box.setAccent(QColor(0xFF, 0xA9, 0x5C));
    box.resize(box.sizeHint());
    // A point 3 px inside the square's top-left corner lies within the fill but clear of the
    // border.
    const QPoint inside = (box.boxRect().topLeft() + QPointF(3, 3)).toPoint();
    const QImage off = VedeRirurTest::renderOnGround(&box, 1);
    box.setChecked(true);
    const QImage on = VedeRirurTest::renderOnGround(&box, 1);
    EXPECT_TRUE(VedeRirurTest::colorNear(on.pixelColor(inside), QColor(0xFF, 0xA9, 0x5C), 3));
    // The wide tolerance of 40 makes sure the unchecked glass is clearly unlike the accent, not
    // just a shade away from it.
    EXPECT_FALSE(VedeRirurTest::colorNear(off.pixelColor(inside), QColor(0xFF, 0xA9, 0x5C), 40));
    EXPECT_GE(box.sizeHint().height(), VazeGlassCheckBox::boxSide);
    EXPECT_GT(box.sizeHint().width(), VazeGlassCheckBox::boxSide + VazeGlassCheckBox::labelGap);
}

// An unavailable box keeps its state and its place in the Tab order: a click or Space only emits clicked. It
// is drawn faded and reads as unavailable yet focusable.
TEST(VazeGlassCheckBox, AnUnavailableBoxStaysAsItIsAndLooksIt) {
    VazeGlassCheckBox box(QStringLiteral("Launch at login"));
    box.setAccent(QColor(0xFF, 0xA9, 0x5C));
    box.setChecked(true);
    box.resize(box.sizeHint());
    const QPoint inside = (box.boxRect().topLeft() + QPointF(3, 3)).toPoint();
    const QColor available = VedeRirurTest::renderOnGround(&box, 1).pixelColor(inside);
    box.setUnavailable(true);
    const QColor faded = VedeRirurTest::renderOnGround(&box, 1).pixelColor(inside);
    EXPECT_FALSE(VedeRirurTest::colorNear(faded, available, 20)) << "drawn like an available box";

    box.show();
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    // The click and the Space press below each emit clicked, hence the count of 2. The box stays
    // checked after both, because an unavailable box never toggles.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.boxRect().center().toPoint());
    EXPECT_EQ(box.focusPolicy(), Qt::TabFocus);
    box.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicked.count(), 2);

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->state().disabled);
    EXPECT_TRUE(read->state().focusable);
    EXPECT_TRUE(read->state().checked);
    // The interface fetched earlier reports the change live. Once the box is available again,
    // Space toggles it off.
    box.setUnavailable(false);
    EXPECT_FALSE(read->state().disabled);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
}

} // namespace
