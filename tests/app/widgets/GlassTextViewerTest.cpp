/*
 * Exercises GlassTextViewer against GoogleTest cases: how text is cut into rows, mouse and
 * keyboard selection and copy, scrolling, wrapping, the sideways scroll range, replacing a text
 * while indexing runs, and what a screen reader gets through the accessible text interface.
 * Helpers build texts whose offsets are easy to check, show a viewer and wait until its indexing
 * ends, and send mouse events to the viewport, where the viewer takes them. Each test builds its
 * own viewer, so no state is shared between cases. A row is read as a half-open pair of offsets
 * into the whole text.
 */
#include "widgets/GlassTextViewer.h"

#include "widgets/GlassTextAccessible.h"

#include "HeardTextChanges.h"
#include "WidgetTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Rows pairs are [start, end) offsets into the whole text, with end exclusive: "a\n" gives {0, 1}
// for the letter and {2, 2} for the empty row after the break.
constexpr qsizetype rowLength = GlassTextViewer::rowLength;
using Rows = std::vector<std::pair<qsizetype, qsizetype>>;

// Letters that tell where in the line they stand.
QString letters(qsizetype length) {
    // Position i holds the letter i % 26, so offset 27 is 'b' and a wrong slice shows at once.
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(u'a' + static_cast<char16_t>(i % 26));
    return text;
}

// Every line ends in "\n", so count lines give count + 1 rows, the last one empty.
QString numberedLines(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1 of the output\n").arg(i);
    return text;
}

Rows rowsOf(const GlassTextViewer& viewer) {
    Rows rows;
    for (qsizetype row = 0; row < viewer.rowCount(); ++row)
        rows.push_back(viewer.rowRange(row));
    return rows;
}

std::unique_ptr<GlassTextViewer> shownViewer(const QString& text, QSize size = {420, 240}) {
    auto viewer = std::make_unique<GlassTextViewer>();
    viewer->resize(size);
    viewer->show();
    viewer->setText(text);
    // EXPECT rather than ASSERT, so a viewer that is still indexing after 20 s is still returned
    // and the failure is only recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
    return viewer;
}

// Scrolls sideways so the offset's x is inside the viewport, then returns its point.
QPoint visiblePoint(GlassTextViewer& viewer, qsizetype offset) {
    QScrollBar* horizontal = viewer.horizontalScrollBar();
    // pointAt is in viewport coordinates, so adding the scroll value gives the offset's x in the
    // content.
    const int x = viewer.pointAt(offset).x() + horizontal->value();
    // Centres the offset in the viewport, floored at 0; the scroll bar clamps values above its
    // maximum. The point is then asked for again because scrolling moved it.
    horizontal->setValue(std::max(0, x - viewer.viewport()->width() / 2));
    return viewer.pointAt(offset);
}

void mouse(GlassTextViewer& viewer, QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A move event carries no button of its own, only the held buttons; presses and releases all
    // use the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, viewer.viewport()->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(viewer.viewport(), &event);
}

void key(GlassTextViewer& viewer, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Keys go to the viewer itself, while mouse events go to its viewport.
    QTest::keyClick(&viewer, static_cast<Qt::Key>(key), modifiers);
}

TEST(GlassTextViewer, RowsSplitLongLinesButNeverAPairOrALineBreak) {
    // The emoji's two UTF-16 units sit at rowLength - 1 and rowLength, so a plain cut at rowLength
    // would split the pair.
    const QString pairAtEdge = letters(rowLength - 1) + QStringLiteral("\U0001F600z");
    struct Case {
        const char* name;
        QString text;
        Rows rows;
    };
    // Worked cases: letters(rowLength) + "\r\nnext" fills one row exactly, and the CR LF at
    // rowLength..rowLength+1 opens no empty row, so "next" starts at rowLength + 2. With one
    // letter more, the extra 'a' gets a row {rowLength, rowLength + 1} of its own.
    const Case cases[] = {
        {"empty", QString(), {{0, 0}}},
        {"a final line break leaves an empty last row", QStringLiteral("a\n"), {{0, 1}, {2, 2}}},
        {"CR LF ends a line and never shows", QStringLiteral("a\r\nb"), {{0, 1}, {3, 4}}},
        {"an empty CR LF line", QStringLiteral("\r\n\r\n"), {{0, 0}, {2, 2}, {4, 4}}},
        {"a long line in rows",
         letters(2 * rowLength + 5),
         {{0, rowLength}, {rowLength, 2 * rowLength}, {2 * rowLength, 2 * rowLength + 5}}},
        {"a CR just past a row's length gets no row",
         letters(rowLength) + QStringLiteral("\r\nnext"),
         {{0, rowLength}, {rowLength + 2, rowLength + 6}}},
        {"a CR LF one past a row's length",
         letters(rowLength + 1) + QStringLiteral("\r\nz"),
         {{0, rowLength}, {rowLength, rowLength + 1}, {rowLength + 3, rowLength + 4}}},
        {"short lines after a long one",
         letters(2 * rowLength + 10) + QStringLiteral("\nab\ncd"),
         {{0, rowLength},
          {rowLength, 2 * rowLength},
          {2 * rowLength, 2 * rowLength + 10},
          {2 * rowLength + 11, 2 * rowLength + 13},
          {2 * rowLength + 14, 2 * rowLength + 16}}},
        {"a surrogate pair at the edge moves to the next row",
         pairAtEdge,
         {{0, rowLength - 1}, {rowLength - 1, rowLength + 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassTextViewer viewer;
        viewer.setText(c.text);
        // These small texts are indexed in full within setText, even on a viewer that is never
        // shown.
        EXPECT_FALSE(viewer.isIndexing());
        EXPECT_EQ(rowsOf(viewer), c.rows);
    }
}

TEST(GlassTextViewer, MouseSelectionAndCopyAreExactAcrossRowEdges) {
    const QString longLine = letters(3 * rowLength + 100);
    const QString crlf = QStringLiteral("alpha\r\nbeta\r\ngamma");
    const QString pair = letters(rowLength - 1) + QStringLiteral("\U0001F600bc\r\n\U0001F601");
    struct Case {
        const char* name;
        QString text;
        qsizetype from;
        qsizetype to;
        bool drag;
    };
    // Drag cases press at from and move to to; the others click at from and shift-click at to.
    const Case cases[] = {
        {"across a display row edge", longLine, rowLength - 2, rowLength + 3, true},
        {"backwards across two row edges", longLine, 2 * rowLength + 7, rowLength - 9, false},
        {"a whole long line", longLine, 0, longLine.size(), false},
        {"the CR LF between two rows", crlf, 5, 7, true},
        {"from a row's end into the next line", crlf, 5, 9, false},
        {"a pair moved to the next row", pair, rowLength - 2, rowLength + 1, true},
        {"a pair after a CR LF", pair, rowLength + 3, pair.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions expect the same text: backwards from 2 * rowLength + 7 to rowLength - 9
        // expects rowLength + 16 units starting at rowLength - 9.
        const QString expected = c.text.sliced(std::min(c.from, c.to), std::abs(c.to - c.from));
        auto viewer = shownViewer(c.text);
        // visiblePoint may scroll sideways, so each target is brought into view before its point
        // is used.
        mouse(*viewer, QEvent::MouseButtonPress, visiblePoint(*viewer, c.from), Qt::LeftButton);
        if (c.drag) {
            mouse(*viewer, QEvent::MouseMove, visiblePoint(*viewer, c.to), Qt::LeftButton);
            // The move already scrolled to, so the release reuses pointAt without scrolling again.
            mouse(*viewer, QEvent::MouseButtonRelease, viewer->pointAt(c.to), Qt::NoButton);
        } else {
            mouse(*viewer, QEvent::MouseButtonRelease, viewer->pointAt(c.from), Qt::NoButton);
            const QPoint to = visiblePoint(*viewer, c.to);
            // A shift-press extends the selection from the earlier click instead of starting a new
            // one.
            mouse(*viewer, QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::ShiftModifier);
            mouse(*viewer, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier);
        }
        EXPECT_EQ(viewer->selectedText(), expected);

        // The clipboard is cleared before each copy, so a match cannot come from an earlier copy.
        QGuiApplication::clipboard()->clear();
        key(*viewer, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

        QGuiApplication::clipboard()->clear();
        // The caller owns the returned menu, and unique_ptr deletes it at the end of the
        // iteration.
        std::unique_ptr<QMenu> menu(viewer->makeContextMenu(nullptr));
        // The menu actions are found by object name, so renaming them breaks these lookups.
        auto* copy = menu->findChild<QAction*>(QStringLiteral("copyAction"));
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->isEnabled());
        copy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    }
}

TEST(GlassTextViewer, WordsAllAndTheMenuWithoutASelection) {
    auto viewer = shownViewer(QStringLiteral("first second_word, third\nnext"));
    struct Case {
        const char* name;
        qsizetype character;
        QString selected;
    };
    // In "first second_word, third\nnext", offset 9 is inside "second_word", 17 is the comma and
    // 23 is the 'd' of "third". Offset 26 only marks the case that clicks 40 pixels right of that
    // 'd'.
    const Case cases[] = {
        {"a word with an underscore", 9, QStringLiteral("second_word")},
        {"a lone mark selects itself", 17, QStringLiteral(",")},
        {"past a line's end, its last word", 26, QStringLiteral("third")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of the character, or past the line's end.
        const QPoint at = c.character < 24
                              ? (viewer->pointAt(c.character) + viewer->pointAt(c.character + 1)) / 2
                              : viewer->pointAt(23) + QPoint(40, 0);
        // Press, release, double-click, release is the order Qt delivers for a double click.
        mouse(*viewer, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(*viewer, QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(*viewer, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(*viewer, QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(viewer->selectedText(), c.selected);
    }

    // A plain click drops the selection left by the last double click.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, Qt::NoModifier, viewer->pointAt(3));
    EXPECT_FALSE(viewer->hasSelection());
    std::unique_ptr<QMenu> menu(viewer->makeContextMenu(nullptr));
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("copyAction"))->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
    EXPECT_EQ(viewer->selectedText(), viewer->text());

    // Emptying the selection first shows that Ctrl+A alone selects all.
    viewer->setSelection(0, 0);
    key(*viewer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(viewer->selectedText(), viewer->text());

    // A read-only editor's focus: by click and by tab.
    QPlainTextEdit editor;
    editor.setReadOnly(true);
    EXPECT_EQ(viewer->focusPolicy(), editor.focusPolicy());
}

TEST(GlassTextViewer, KeysScrollToTheLastLineAndBack) {
    const QString text = numberedLines(20000);
    auto viewer = shownViewer(text);
    const qsizetype lastLine = viewer->rowCount() - 2; // the last row is the empty one after the final break
    auto showsRow = [&viewer](qsizetype row) {
        return row >= viewer->firstVisibleRow() &&
               row < viewer->firstVisibleRow() + viewer->visibleRowCount();
    };

    // Arrow keys scroll the view by one row each, so two presses leave row 2 at the top.
    key(*viewer, Qt::Key_Down);
    key(*viewer, Qt::Key_Down);
    EXPECT_EQ(viewer->firstVisibleRow(), 2);
    key(*viewer, Qt::Key_PageDown);
    // Page Down moves on by exactly one viewport of rows.
    EXPECT_EQ(viewer->firstVisibleRow(), 2 + viewer->visibleRowCount());
    key(*viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(showsRow(lastLine));
    const auto [start, end] = viewer->rowRange(lastLine);
    EXPECT_EQ(text.sliced(start, end - start), QStringLiteral("line 19999 of the output"));
    key(*viewer, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer->firstVisibleRow(), 0);

    // Asked for the end before the rows are all indexed: the end shows once they are.
    viewer->setText(text + text);
    // Twice the text is large enough that indexing is still running when setText returns, so
    // Ctrl+End arrives before the last row exists.
    ASSERT_TRUE(viewer->isIndexing());
    key(*viewer, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
    // The last row here is the empty one after the final break of the doubled text.
    EXPECT_TRUE(showsRow(viewer->rowCount() - 1));
}

TEST(GlassTextViewer, ANewerTextWinsOverAnIndexStillRunning) {
    const QString big = numberedLines(60000);
    // The spy is connected after the first, empty text is shown, so it only counts later
    // emissions.
    auto viewer = shownViewer(QString());
    QSignalSpy shown(viewer.get(), &GlassTextViewer::textShown);

    viewer->setText(big);
    ASSERT_TRUE(viewer->isIndexing());
    // Indexing runs in steps: part of the big text is indexed while the rest is pending.
    EXPECT_LT(viewer->indexedLength(), big.size());
    viewer->setText(QStringLiteral("short"));
    // Replacing the text stops the running index at once, and the short text is indexed within the
    // call.
    EXPECT_FALSE(viewer->isIndexing());
    // The wait gives any leftover step of the dropped index a chance to change the rows or emit;
    // none should.
    QTest::qWait(20);
    EXPECT_EQ(viewer->text(), QStringLiteral("short"));
    EXPECT_EQ(rowsOf(*viewer), (Rows{{0, 5}}));
    // Only "short" counts as shown; the big text it replaced never finished.
    EXPECT_EQ(shown.count(), 1);

    const QString other = QStringLiteral("other\n") + big;
    viewer->setText(big);
    // Two replacements in a row: only the second may leave rows behind.
    viewer->setText(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
    // 60000 lines of big, one "other" line and the empty row after the final break.
    EXPECT_EQ(viewer->rowCount(), 60002);
    // The last line ends just before the text's final "\n".
    EXPECT_EQ(viewer->rowRange(viewer->rowCount() - 2).second, other.size() - 1);
}

TEST(GlassTextViewer, WrapsAtTheWidthOrScrollsSideways) {
    // Line one is 500 letters and " tail words here" (516 units). Line two is thirty "wordN "
    // pieces with no final break, so two unwrapped rows also show that rowLength is at least 516.
    QString text = letters(500) + QStringLiteral(" tail words here\n");
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    auto viewer = shownViewer(text, {300, 200});
    auto joined = [&viewer] {
        QString shown;
        for (qsizetype row = 0; row < viewer->rowCount(); ++row) {
            const auto [start, end] = viewer->rowRange(row);
            shown += viewer->text().sliced(start, end - start);
        }
        return shown;
    };
    ASSERT_EQ(viewer->rowCount(), 2);
    // Unwrapped, the 516-character line is wider than the 300-pixel view, so there is a sideways
    // range.
    EXPECT_GT(viewer->horizontalScrollBar()->maximum(), 0);

    viewer->setWrapsAtWidth(true);
    // Turning wrapping on re-rows this text within the call.
    ASSERT_FALSE(viewer->isIndexing());
    const qsizetype narrowRows = viewer->rowCount();
    EXPECT_GT(narrowRows, 6);
    EXPECT_EQ(viewer->horizontalScrollBar()->maximum(), 0);
    // Wrapped rows, joined, give back the text without its one line break, so nothing is lost or
    // shown twice.
    EXPECT_EQ(joined(), QString(text).remove(u'\n')) << "rows drop nothing";
    for (qsizetype row = 0; row < narrowRows; ++row) {
        const auto [start, end] = viewer->rowRange(row);
        // Each row fits (a trailing space may hang past the edge) and, in the words, breaks after a space.
        EXPECT_LE(viewer->pointAt(end).x(), viewer->viewport()->width() + 8) << row;
        // Offsets above 520 lie in the words line, and its last row may end without a space.
        if (start > 520 && end < text.size()) {
            EXPECT_EQ(text[end - 1], u' ') << row;
        }
    }

    viewer->resize(600, 200);
    // A resize re-rows the text, possibly over time, so the test waits before counting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }));
    EXPECT_LT(viewer->rowCount(), narrowRows) << "a wider view wraps again";

    viewer->setWrapsAtWidth(false);
    // Wrapping off gives back the two plain rows.
    EXPECT_EQ(viewer->rowCount(), 2);
}

// The widest row's width measured by the font itself, as a run of text is laid out.
qreal widestMeasured(const GlassTextViewer& viewer) {
    // Each row is measured as one run with QFontMetricsF, the same measure the tests compare the
    // scroll range with.
    const QFontMetricsF metrics(viewer.font());
    qreal widest = 0;
    for (qsizetype row = 0; row < viewer.rowCount(); ++row) {
        const auto [start, end] = viewer.rowRange(row);
        widest = std::max(widest, metrics.horizontalAdvance(viewer.text().sliced(start, end - start)));
    }
    return widest;
}

// The sideways range reaches the end of the widest row and no further, for a fresh text and for one that
// replaces a text about as long (whose rows are kept where they did not change): a line split by a line
// or paragraph separator, a long line made short, an edit beside the widest row.
TEST(GlassTextViewer, TheSidewaysRangeEndsAtTheWidestRow) {
    // A JSON-like value whose 200-letter string is by far its widest line.
    const QString longValue = QStringLiteral("{\n  \"name\": \"") + letters(200) + QStringLiteral("\"\n}");
    QString separated = longValue;
    // U+2028 and U+2029 are placed as single units inside the long value, so the text keeps its
    // length while the line breaks change.
    separated[longValue.indexOf(u'a') + 100] = QChar(0x2028);
    QString paragraphs = longValue;
    for (const qsizetype at : {40, 80, 120, 160})
        paragraphs[longValue.indexOf(u'a') + at] = QChar(0x2029);
    const QString manyLines = numberedLines(20000);
    const QString longAmongMany = manyLines + letters(300) + QStringLiteral("\n") + manyLines;
    QString shortAmongMany = longAmongMany;
    // The newline cuts the 300-letter line in two, leaving the long line of longAmongMany short
    // here.
    shortAmongMany[manyLines.size() + 150] = u'\n';
    QString editedBeside = longAmongMany;
    // A same-length change in the first line, far from the widest row.
    editedBeside[5] = u'X';
    struct Case {
        const char* name;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"a fresh text with a separator in a string", QString(), separated},
        {"a long line split by U+2028", longValue, separated},
        {"a long line split by U+2029 four times", longValue, paragraphs},
        {"a long line among many split in two", longAmongMany, shortAmongMany},
        {"an edit beside the widest row", longAmongMany, editedBeside},
        {"a short line made long again", shortAmongMany, longAmongMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = shownViewer(c.before);
        viewer->setText(c.after);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
        // The scroll maximum should let the widest row's end reach the right margin: ceil(widest)
        // + 2 * margin - viewport width, never below 0, within one pixel.
        const int expected = std::max(0, static_cast<int>(std::ceil(widestMeasured(*viewer))) +
                                             2 * GlassTextViewer::margin - viewer->viewport()->width());
        EXPECT_NEAR(viewer->horizontalScrollBar()->maximum(), expected, 1);
    }
}

// A line of megabytes shows in rows of rowLength characters; at the end of the sideways range every row's
// last character is in view, and the widest row ends at the viewport's margin.
TEST(GlassTextViewer, EveryRowOfAHugeLineScrollsToItsEnd) {
    const QString piece =
        QStringLiteral("<path id=\"p%1\" style=\"fill:#ff0000;stroke:none\" d=\"M %1 0 L 10 10 Z\"/>");
    QString line;
    // About 13.8 million units on one line, with space reserved so appending does not reallocate
    // over and over.
    line.reserve(13'900'000);
    line += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">");
    for (int i = 0; line.size() < 13'800'000; ++i) {
        line += piece.arg(i);
        // Now and then a character wider or narrower than the font's own.
        if (i % 5000 == 0)
            line += QStringLiteral("<title>caf\u00e9 \u4e2d\u6587 \U0001F600</title>");
    }
    line += QStringLiteral("</svg>");
    auto viewer = shownViewer(line, {420, 240});
    // Ceiling division: with no line break, every row except the last holds rowLength units here.
    ASSERT_EQ(viewer->rowCount(), (line.size() + rowLength - 1) / rowLength);
    QScrollBar* horizontal = viewer->horizontalScrollBar();
    // At the far right of the range every row's end must be visible.
    horizontal->setValue(horizontal->maximum());
    const int right = viewer->viewport()->width() - GlassTextViewer::margin;
    const QFontMetricsF metrics(viewer->font());
    int widestEnd = 0;
    for (qsizetype row = 0; row < viewer->rowCount(); ++row) {
        const auto [start, end] = viewer->rowRange(row);
        // The last character's right edge.
        const qsizetype last = line.at(end - 1).isLowSurrogate() ? end - 2 : end - 1;
        // The row's end in pixels is the last character's x plus its own width; the width of a
        // whole pair is measured.
        const int endX = static_cast<int>(
            std::ceil(viewer->pointAt(last).x() + metrics.horizontalAdvance(line.sliced(last, end - last))));
        // One pixel of slack for rounding; a row ending further right would be cut off at the end
        // of the range.
        ASSERT_LE(endX, right + 1) << row;
        widestEnd = std::max(widestEnd, endX);
    }
    // Some row must reach the margin, or the range is longer than needed.
    EXPECT_GE(widestEnd, right - 1);
    // The widest row by the font: a row of printable ASCII is as wide as as many x (measured once).
    qreal widest = metrics.horizontalAdvance(QString(rowLength, u'x'));
    for (qsizetype row = 0; row < viewer->rowCount(); ++row) {
        const auto [start, end] = viewer->rowRange(row);
        const QStringView shown = QStringView(line).sliced(start, end - start);
        // Only rows holding a unit above 0x7e (é, the CJK characters, the emoji) are measured one
        // by one.
        if (std::ranges::any_of(shown, [](QChar c) { return c.unicode() > 0x7e; }))
            widest = std::max(widest, metrics.horizontalAdvance(shown.toString()));
    }
    // Two pixels of slack, since the x width stands in for every ASCII row.
    EXPECT_NEAR(horizontal->maximum(),
                std::ceil(widest) + 2 * GlassTextViewer::margin - viewer->viewport()->width(), 2);
}

} // namespace

// A new text that shares its start with the one shown keeps those rows and indexes only what follows (up to
// the old rows of a shared end); the rows are those a fresh viewer finds, across a change inside a long
// line, at a line's start, joining lines, of the same length and in a shorter text, wrapped or not.
TEST(GlassTextViewer, ANewTextWithTheSameStartGivesTheRowsOfAFreshIndex) {
    const QString base =
        numberedLines(3000) + letters(3 * rowLength + 17) + QStringLiteral("\n") + numberedLines(3000);
    // Letters start with 'a', so this finds the long line's first offset.
    const qsizetype longLine = base.indexOf(u'a', numberedLines(3000).size());
    struct Edit {
        qsizetype at;
        qsizetype removed;
        QString inserted;
    };
    const Edit edits[] = {
        {base.size() / 2 + 5, 0, QStringLiteral("x")},
        {longLine + rowLength + 3, 1, QString()},
        {longLine + 2 * rowLength, 0, QStringLiteral("\n")},
        {numberedLines(2000).size(), 0, QStringLiteral("new line\r\n")},
        {base.size() - 40, 30, QString()},
        {numberedLines(2500).size() - 1, 1, QString()},
        {numberedLines(1000).size() + 5, 1, QStringLiteral("Y")},
        {numberedLines(1500).size(), 0, QStringLiteral("two\nnew lines\n")},
        {base.size() - 1, 1, QString()},
    };
    // Each edit runs unwrapped and wrapped, since wrapping changes where rows break.
    for (const bool wraps : {false, true}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.at);
            auto viewer = shownViewer(base);
            viewer->setWrapsAtWidth(wraps);
            // Turning wrapping on may start indexing again, so the old rows must settle before the
            // text changes.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
            const QString changed = QString(base).replace(edit.at, edit.removed, edit.inserted);
            viewer->setText(changed);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isIndexing(); }, 20000));
            // A viewer that only ever saw the changed text gives the rows to compare with.
            auto fresh = shownViewer(changed);
            fresh->setWrapsAtWidth(wraps);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fresh->isIndexing(); }, 20000));
            EXPECT_EQ(rowsOf(*viewer), rowsOf(*fresh));
        }
    }
}

TEST(GlassTextViewer, AScreenReaderReadsTheTextCaretAndSelectionButCannotEdit) {
    auto viewer = shownViewer(QStringLiteral("line1\r\nline2"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(viewer.get());
    ASSERT_NE(accessible, nullptr);
    // The role is EditableText although the state is read-only and no editable-text interface is
    // offered.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_FALSE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().focusable);
    EXPECT_EQ(accessible->editableTextInterface(), nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // CR and LF count as two units each, like any other character.
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_EQ(text->text(0, 12), QStringLiteral("line1\r\nline2"));
    // Out-of-range bounds are clamped to the text.
    EXPECT_EQ(text->text(-3, 99), QStringLiteral("line1\r\nline2"));
    viewer->setSelection(2, 9);
    // The cursor stands at the selection's second offset.
    EXPECT_EQ(text->cursorPosition(), 9);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    text->setCursorPosition(4);
    EXPECT_EQ(viewer->cursorPosition(), 4);
    // Moving the caret from the reader clears the selection.
    EXPECT_FALSE(viewer->hasSelection());
    text->setSelection(0, 7, 12);
    // Offsets 7 to 12 are "line2", after the CR LF.
    EXPECT_EQ(viewer->selectedText(), QStringLiteral("line2"));
    // The character box stands where the text is painted.
    const QRect box = text->characterRect(7);
    // A point one pixel inside the box's left edge must map back to offset 7, so box and
    // hit-testing agree.
    EXPECT_EQ(text->offsetAtPoint(box.center() - QPoint(box.width() / 2 - 1, 0)), 7);
}

// A new text is heard as what it removed and what it brought, each told up to 4,096 units and never ending
// inside a character: a recomputed result that lost its last digit, a long result that came, and its going.
TEST(GlassTextViewer, AReaderHearsWhatANewTextRemovesAndBrings) {
    const QString emoji = QString::fromUtf8("😀");
    QString emojiLine = QStringLiteral("qq");
    for (int i = 0; i < 2100; ++i)
        emojiLine += QStringLiteral("a") + emoji + QStringLiteral("b") + emoji;
    // Offset 4095 is 3 + 6 * 682, the high surrogate of an emoji, so the 4,096-unit limit would
    // end inside a character. The told text stops at 4095 units instead.
    const QString toldLine = emojiLine.first(4095);
    auto viewer = shownViewer(QStringLiteral("result: 12345678"));
    HeardTextChanges heard(viewer.get());
    // Runs after the listener is set up; the macro's name points to skipping when no change is
    // heard.
    VEDERIRUR_HEARD_OR_SKIP();
    const struct {
        const char* name;
        QString text;
        std::vector<HeardChange> heard;
    } cases[] = {
        {"a digit fewer", QStringLiteral("result: 1234567"), {{true, 15, QStringLiteral("8")}}},
        {"the emoji line", emojiLine, {{true, 0, QStringLiteral("result: 1234567")}, {false, 0, toldLine}}},
        {"nothing", QString(), {{true, 0, toldLine}}},
    };
    // Cases run in order on one viewer, so each expected removal is the text of the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->setText(c.text);
        EXPECT_EQ(heard.take(), c.heard);
    }
}

// The character, word, sentence or line before, at or after an offset, as a reader moving through the text
// asks for them, at its ends too.
TEST(GlassTextViewer, AReaderMovesByCharacterWordSentenceAndLine) {
    using Side = VevoZov::VazeTextSide;
    struct Case {
        QString text;
        int offset;
        QAccessible::TextBoundaryType type;
        Side side;
        QString want;
        int wantStart;
    };
    // In words, offsets 0-2 are "one", 3 is a space, 8 ends "two. ", 9-14 are "Three\n", 15-19 are
    // "four\n", and 20 is the end.
    const QString words = QStringLiteral("one two. Three\nfour\n");
    // json is 14 units long; offset 13 is "}" and 14 is its end.
    const QString json = QStringLiteral("{\n  \"key\": 1\n}");
    const Case cases[] = {
        {words, 1, QAccessible::WordBoundary, Side::at, QStringLiteral("one"), 0},
        {words, 3, QAccessible::WordBoundary, Side::at, QStringLiteral(" "), 3},
        {words, 4, QAccessible::WordBoundary, Side::before, QStringLiteral(" "), 3},
        {words, 1, QAccessible::WordBoundary, Side::after, QStringLiteral(" "), 3},
        {words, 0, QAccessible::WordBoundary, Side::before, QString(), -1},
        {words, 20, QAccessible::WordBoundary, Side::at, QString(), -1},
        {words, 20, QAccessible::WordBoundary, Side::before, QStringLiteral("\n"), 19},
        {words, 2, QAccessible::SentenceBoundary, Side::at, QStringLiteral("one two. "), 0},
        {words, 2, QAccessible::SentenceBoundary, Side::after, QStringLiteral("Three\n"), 9},
        {words, 2, QAccessible::LineBoundary, Side::at, QStringLiteral("one two. Three\n"), 0},
        {words, 14, QAccessible::LineBoundary, Side::at, QStringLiteral("one two. Three\n"), 0},
        {words, 15, QAccessible::LineBoundary, Side::at, QStringLiteral("four\n"), 15},
        {words, 16, QAccessible::LineBoundary, Side::before, QStringLiteral("one two. Three\n"), 0},
        {words, 2, QAccessible::LineBoundary, Side::after, QStringLiteral("four\n"), 15},
        {words, 16, QAccessible::LineBoundary, Side::after, QString(), -1},
        {words, 0, QAccessible::CharBoundary, Side::at, QStringLiteral("o"), 0},
        {words, 20, QAccessible::CharBoundary, Side::at, QString(), -1},
        {json, 0, QAccessible::WordBoundary, Side::at, QStringLiteral("{\n  \""), 0},
        {json, 14, QAccessible::LineBoundary, Side::at, QStringLiteral("}"), 13},
        {json, 14, QAccessible::WordBoundary, Side::at, QString(), -1},
        {QString(), 0, QAccessible::WordBoundary, Side::at, QString(), -1},
        {QString(), 0, QAccessible::LineBoundary, Side::at, QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2, boundary %3, side %4")
                         .arg(c.text)
                         .arg(c.offset)
                         .arg(int(c.type))
                         .arg(int(c.side))
                         .toStdString());
        auto viewer = shownViewer(c.text);
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(viewer.get())->textInterface();
        // Both outputs start at -2, so a call that never writes them fails the checks.
        int start = -2;
        int end = -2;
        const QString found = c.side == Side::at ? read->textAtOffset(c.offset, c.type, &start, &end)
                              : c.side == Side::before
                                  ? read->textBeforeOffset(c.offset, c.type, &start, &end)
                                  : read->textAfterOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(found, c.want);
        EXPECT_EQ(start, c.wantStart);
        // An empty answer reports -1 for both start and end; otherwise end is start plus the
        // answer's length.
        EXPECT_EQ(end, c.wantStart < 0 ? -1 : c.wantStart + static_cast<int>(c.want.size()));
    }
}

TEST(GlassTextViewer, ALineDeepInAMegabyteOutputReadsWithItsOwnOffsets) {
    const QString text = numberedLines(40000);
    // Forty thousand lines: offsets far into the text must still be whole-text offsets, not
    // offsets within a row or a piece.
    auto viewer = shownViewer(text);
    QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(viewer.get())->textInterface();
    const QString wanted = QStringLiteral("line 23456 of the output\n");
    const auto at = static_cast<int>(text.indexOf(wanted));
    int start = -1;
    int end = -1;
    // Offset at + 7 falls inside the digits, since "line " takes 5 units. The line comes back with
    // its "\n".
    EXPECT_EQ(read->textAtOffset(at + 7, QAccessible::LineBoundary, &start, &end), wanted);
    EXPECT_EQ(std::pair(start, end), std::pair(at, at + static_cast<int>(wanted.size())));
    EXPECT_EQ(read->textAtOffset(at + 7, QAccessible::WordBoundary, &start, &end), QStringLiteral("23456"));
    // The number takes offsets at + 5 to at + 10, its five digits and no spaces.
    EXPECT_EQ(std::pair(start, end), std::pair(at + 5, at + 10));
}
