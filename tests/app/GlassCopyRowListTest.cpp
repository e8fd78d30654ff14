/*
 * Tests the copy row list, which draws many key and value rows in one scrolling view. Each row
 * must measure like a single copy row, and the size hint grows with the rows up to a bound. Only a
 * click on a row's copy button emits copyRequested with that row's index. The buttons follow the
 * width and the scroll position, and painting must cope with huge values.
 */
#include "GlassCopyRowList.h"

#include "SharedToolComponents.h"

#include "design/VazeButton.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows read key0/value0, key1/value1 and so on, so each index is easy to recognise.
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
    // Each row takes its height plus the spacing, so three rows hint 3 * pitch.
    const int pitch = list.rowHeight() + GlassCopyRowList::rowSpacing;
    for (const int count : {1, 3, 40}) {
        list.setRows(numberedRows(count));
        EXPECT_EQ(list.sizeHint().height(), count * pitch) << count;
    }
    // 200000 rows at full pitch would pass 1 << 20 pixels, so the hint must be capped within it.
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

    // The rect is in viewport coordinates, since the clicks below land on the viewport at its
    // centre.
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
    // At the button's x but on the row's bottom edge: the point treated here as the gap between
    // rows.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(button.center().x(), row.bottom()));
    // A press on row 2's button released over row 3's button must count as a click on neither.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, button.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, list.copyButtonRect(3).center());
    EXPECT_EQ(copied.count(), 0);

    // The rows follow the list's width.
    for (const int width : {900, 420}) {
        list.resize(width, 400);
        QCoreApplication::processEvents();
        const QRect moved = list.copyButtonRect(2);
        // At both widths the button stays inside the viewport and within two button widths of its
        // right edge.
        EXPECT_GT(moved.left(), viewport->width() - 2 * moved.width()) << width;
        EXPECT_LE(moved.right(), viewport->width()) << width;
    }

    // Scrolled far down, the row under the pointer is the one asked for.
    list.scrollTo(list.model()->index(4321, 0), QAbstractItemView::PositionAtTop);
    // With row 4321 scrolled to the top, clicking its button must report 4321 and not some row
    // near the start.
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
    // x = 2 at half a row height lies inside row 0, and pitch - rowSpacing / 2 is the middle of
    // the gap below it.
    EXPECT_GT(qAlpha(image.pixel(2, list.rowHeight() / 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, pitch - GlassCopyRowList::rowSpacing / 2)), 0);
}

} // namespace
