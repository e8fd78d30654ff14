#include "WidgetTestSupport.h"

#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"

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
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() - 2, box.height() / 2));
    EXPECT_FALSE(box.isChecked());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toBool(), true);
    EXPECT_EQ(box.focusPolicy(), Qt::TabFocus) << "a click leaves no focus ring";
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
}

TEST(VazeGlassCheckBox, CheckedBoxIsTheAccentAndUncheckedTheGlass) {
    VazeGlassCheckBox box(QStringLiteral("X"));
    box.setAccent(QColor(0xFF, 0xA9, 0x5C));
    box.resize(box.sizeHint());
    const QPoint inside = (box.boxRect().topLeft() + QPointF(3, 3)).toPoint();
    const QImage off = VedeRirurTest::renderOnGround(&box, 1);
    box.setChecked(true);
    const QImage on = VedeRirurTest::renderOnGround(&box, 1);
    EXPECT_TRUE(VedeRirurTest::colorNear(on.pixelColor(inside), QColor(0xFF, 0xA9, 0x5C), 3));
    EXPECT_FALSE(VedeRirurTest::colorNear(off.pixelColor(inside), QColor(0xFF, 0xA9, 0x5C), 40));
    EXPECT_GE(box.sizeHint().height(), VazeGlassCheckBox::boxSide);
    EXPECT_GT(box.sizeHint().width(), VazeGlassCheckBox::boxSide + VazeGlassCheckBox::labelGap);
}

} // namespace
