/*
 * Checks GlassCopyRow's layout and copying. The label keeps a fixed column labelWidth wide. A
 * value too wide for the row is cut in the middle with an ellipsis, keeping its head and tail.
 * Widening the row shows more of the value, and the copy button passes the whole value to the
 * callback.
 */
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"

#include "WidgetTestSupport.h"

#include "design/VazeButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

TEST(GlassCopyRow, ElidesTheMiddleKeepsTheLabelInItsColumnAndCopiesWhole) {
    QString value;
    // 500 digits cycling through 0 to 9, so the head is "01234" and the tail, from indexes 495 to
    // 499, is "56789".
    for (int i = 0; i < 500; ++i)
        value += QChar(u'0' + i % 10);
    QString copied;
    GlassCopyRow row(QStringLiteral("A rather long label that cannot fit"), value,
                     [&copied, value] { copied = value; });
    // At a width of 400 the 500 digits cannot fit, which forces the elision.
    row.resize(400, row.sizeHint().height());
    row.show();
    QApplication::processEvents();
    auto* shown = findControl<GlassElidedLabel>(&row, QStringLiteral("copyRowValue"));
    auto* label = findControl<QLabel>(&row, QStringLiteral("copyRowLabel"));
    EXPECT_EQ(label->width(), GlassCopyRow::labelWidth);
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), GlassCopyRow::labelWidth);
    EXPECT_GE(shown->x(), label->geometry().right());
    // 0x2026 is the horizontal ellipsis character.
    EXPECT_TRUE(shown->text().contains(QChar(0x2026)));
    EXPECT_TRUE(shown->text().startsWith(value.first(5)));
    EXPECT_TRUE(shown->text().endsWith(value.last(5)));
    // The elided text's measured width fits inside the value label.
    EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(shown->text()), shown->width());

    // Wider: more of the value shows.
    const qsizetype narrow = shown->text().size();
    row.resize(700, row.height());
    QApplication::processEvents();
    EXPECT_GT(shown->text().size(), narrow);

    // copied is set only inside the callback, so equality shows that the click reached it with the
    // full, uncut value.
    VedeRirurTest::click(findControl<VazeButton>(&row, QStringLiteral("copyRowButton")));
    EXPECT_EQ(copied, value);
}

} // namespace
