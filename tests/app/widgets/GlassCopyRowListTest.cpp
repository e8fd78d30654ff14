#include "widgets/GlassCopyRowList.h"

#include "widgets/GlassCopyRow.h"

#include "design/VazeButton.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>

namespace {

GlassCopyRowList::Rows numberedRows(int count) {
    GlassCopyRowList::Rows rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("key%1").arg(i), QStringLiteral("value%1").arg(i)});
    return rows;
}

TEST(GlassCopyRowList, RowsMeasureLikeACopyRowAndTheHintGrowsWithThem) {
    GlassCopyRowList list;
    const GlassCopyRow row(QStringLiteral("key"), QStringLiteral("value"), {});
    EXPECT_EQ(list.rowHeight(), row.sizeHint().height());
    EXPECT_EQ(list.sizeHint().height(), 0);
    const int pitch = list.rowHeight() + GlassCopyRowList::rowSpacing;
    for (const int count : {1, 3, 40}) {
        list.setRows(numberedRows(count));
        EXPECT_EQ(list.sizeHint().height(), count * pitch) << count;
    }
    list.setRows(numberedRows(200000));
    EXPECT_LE(list.sizeHint().height(), 1 << 20) << "bounded however many rows";
    EXPECT_EQ(list.minimumSizeHint().height(), list.rowHeight());
}

TEST(GlassCopyRowList, OnlyAClickOnARowsButtonAsksForItsCopy) {
    GlassCopyRowList list;
    list.resize(600, 400);
    list.setRows(numberedRows(5000));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy copied(&list, &GlassCopyRowList::copyRequested);
    QWidget* viewport = list.viewport();

    const QRect button = list.copyButtonRect(2);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_GT(button.left(), viewport->width() / 2) << "the button ends the row";
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, button.center());
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied.takeFirst().at(0).toInt(), 2);

    // The label, the value, the gap between rows and a press released on another row copy nothing.
    const QRect row = list.visualRect(list.model()->index(2, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 30, row.center().y()));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(row.center().x(), row.center().y()));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(button.center().x(), row.bottom()));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, button.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, list.copyButtonRect(3).center());
    EXPECT_EQ(copied.count(), 0);

    // The rows follow the list's width.
    for (const int width : {900, 420}) {
        list.resize(width, 400);
        QCoreApplication::processEvents();
        const QRect moved = list.copyButtonRect(2);
        EXPECT_GT(moved.left(), viewport->width() - 2 * moved.width()) << width;
        EXPECT_LE(moved.right(), viewport->width()) << width;
    }

    // Scrolled far down, the row under the pointer is the one asked for.
    list.scrollTo(list.model()->index(4321, 0), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, list.copyButtonRect(4321).center());
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied.takeFirst().at(0).toInt(), 4321);
}

TEST(GlassCopyRowList, PaintsOnlyTheVisibleRowsWithTheirTexts) {
    GlassCopyRowList list;
    list.resize(500, 120);
    GlassCopyRowList::Rows rows = numberedRows(3);
    // A megabyte value is elided from a bounded head and tail.
    rows[1].value = QString(1 << 20, u'v');
    list.setRows(rows);
    const QImage image = list.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The row's chrome is drawn where the row is: not transparent at its left edge, transparent in the gap.
    const int pitch = list.rowHeight() + GlassCopyRowList::rowSpacing;
    EXPECT_GT(qAlpha(image.pixel(2, list.rowHeight() / 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, pitch - GlassCopyRowList::rowSpacing / 2)), 0);
}

// The columns of text pixels (light on the dark ground) inside the area of the list's rendering.
std::pair<int, int> inkSpan(const QImage& image, const QRect& area) {
    int first = INT_MAX;
    int last = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 110) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Right to left, the label and the button change sides like a copy row's and the label starts on the
// leading side; a value (a key, a token, a hash) still reads left to right. Left to right is unchanged.
TEST(GlassCopyRowList, ARightToLeftListMirrorsItsRowsButNotItsValues) {
    const GlassCopyRowList::Rows rows{{QStringLiteral("page"), QStringLiteral("a1b2c3d4")},
                                      {QStringLiteral("\u0627\u0644\u0635\u0641\u062d\u0629"),
                                       QStringLiteral("https://example.org/\u0645")}};
    const int width = 620;
    std::map<Qt::LayoutDirection, QRect> buttons;
    std::map<Qt::LayoutDirection, QImage> valueInk;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        GlassCopyRowList list;
        list.setLayoutDirection(direction);
        list.resize(width, 200);
        list.setRows(rows);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const int shown = list.viewport()->width();
        const QRect button = list.copyButtonRect(0);
        const QRect label = list.labelRect(0);
        const QRect value = list.valueRect(0);
        buttons[direction] = button;
        const bool rtl = direction == Qt::RightToLeft;
        // Label, value, button from the leading edge.
        EXPECT_EQ(rtl ? label.left() > value.right() : label.right() < value.left(), true);
        EXPECT_EQ(rtl ? button.right() < value.left() : button.left() > value.right(), true);

        QImage image(list.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        list.viewport()->render(&image);
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            const QRect labelArea = list.labelRect(row);
            const QRect valueArea = list.valueRect(row);
            const auto [labelFirst, labelLast] = inkSpan(image, labelArea);
            const auto [valueFirst, valueLast] = inkSpan(image, valueArea);
            ASSERT_LE(labelFirst, labelLast) << "the label is painted";
            ASSERT_LE(valueFirst, valueLast) << "the value is painted";
            // The label starts at its area's leading edge; the value, left-to-right content, at its left.
            if (rtl)
                EXPECT_GE(labelLast, labelArea.right() - 4);
            else
                EXPECT_LE(labelFirst, labelArea.left() + 4);
            EXPECT_LE(valueFirst, valueArea.left() + 4);
            EXPECT_LT(valueLast, valueArea.right());
        }
        // The mixed value's pixels, to compare across directions.
        const QRect valueArea = list.valueRect(1);
        const auto [first, last] = inkSpan(image, valueArea);
        valueInk[direction] = image.copy(first, valueArea.top(), last - first + 1, valueArea.height());
        EXPECT_LT(valueArea.width(), shown);

        // A click on the mirrored button copies its row.
        QSignalSpy copied(&list, &GlassCopyRowList::copyRequested);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.copyButtonRect(1).center());
        ASSERT_EQ(copied.count(), 1);
        EXPECT_EQ(copied.takeFirst().at(0).toInt(), 1);
    }
    // The value reads left to right either way: "https://example.org/" then the Arabic letter, the same
    // pixels on both sides (a right-to-left reading would put the letter first).
    EXPECT_EQ(valueInk[Qt::RightToLeft], valueInk[Qt::LeftToRight]);
    // The same place seen from the other side.
    const QRect ltr = buttons[Qt::LeftToRight];
    const QRect rtl = buttons[Qt::RightToLeft];
    EXPECT_EQ(rtl.size(), ltr.size());
    EXPECT_NEAR(rtl.left(), width - (ltr.left() + ltr.width()), 1);
}

} // namespace
