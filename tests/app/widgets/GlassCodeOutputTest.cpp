/*
 * Checks GlassCodeOutput, a titled read-only text panel. The tests cover the placeholder shown for
 * empty content and the copy button that exists only when a callback is given. They check that
 * setContent applies a small edit at once and keeps the scroll row, but goes back to the top for a
 * much shorter text. A large text is indexed over several event-loop turns, with isFeeding() true
 * until contentShown fires, and a newer text stops that feed. The last test checks that the title
 * and copy label build the accessible names.
 */
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextViewer.h"

#include "WidgetTestSupport.h"

#include "design/VazeButton.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

TEST(GlassCodeOutput, EmptyTextSpaceAndCopyButton) {
    struct Case {
        QString content;
        QString shown;
    };
    // Empty content shows an em dash. A lone space and a line with a tab show unchanged.
    for (const Case& c :
         {Case{QString(), QStringLiteral("\u2014")}, Case{QStringLiteral(" "), QStringLiteral(" ")},
          Case{QStringLiteral("a\n\tb"), QStringLiteral("a\n\tb")}}) {
        SCOPED_TRACE(c.content.toStdString());
        GlassCodeOutput output(QStringLiteral("Result"), c.content);
        EXPECT_EQ(findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"))->text(), c.shown);
        EXPECT_EQ(output.copyButton(), nullptr);
        // With no copy callback, no VazeButton child is created at all.
        EXPECT_EQ(output.findChild<VazeButton*>(), nullptr);
    }

    int copies = 0;
    // Passing a callback is what creates the copy button. It counts calls, so a single click can
    // be checked to reach it exactly once.
    GlassCodeOutput output(
        QStringLiteral("Result"), QStringLiteral("42"), 80, [&copies] { ++copies; }, QStringLiteral("Copy"));
    output.resize(360, 160);
    output.show();
    auto* copy = findControl<VazeButton>(&output, QStringLiteral("copyButton"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(copy->symbol(), QStringLiteral("doc.on.doc"));
    VedeRirurTest::click(copy);
    EXPECT_EQ(copies, 1);
    auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
    EXPECT_EQ(output.view(), view);
    EXPECT_FALSE(view->wrapsAtWidth());
    view->selectAll();
    EXPECT_EQ(view->selectedText(), QStringLiteral("42")) << "selectable";
}

TEST(GlassCodeOutput, ASmallEditShowsAtOnceAndKeepsTheScrollPosition) {
    // 3 * rowLength + 17 characters with no break gives three full rows plus a 17-character tail,
    // so the viewer must cut this line into rows.
    const QString longLine(3 * GlassTextViewer::rowLength + 17, u'x');
    QString base;
    for (int i = 0; i < 200; ++i)
        base += QStringLiteral("  \"key%1\": %1,\n").arg(i);
    base += longLine + QStringLiteral("\n}\n");
    struct Case {
        const char* name;
        QString next;
    };
    QString inLong = base;
    // Inserts "yy\nzz" exactly rowLength characters into the long line, at a row edge, where a
    // split could leave a row that is too long.
    inLong.insert(base.indexOf(longLine) + GlassTextViewer::rowLength, QStringLiteral("yy\nzz"));
    const Case cases[] = {
        {"a middle line changes",
         QString(base).replace(QStringLiteral("\"key100\": 100"), QStringLiteral("\"k\": 1"))},
        {"a line is inserted",
         QString(base).replace(QStringLiteral("\"key5\": 5,\n"), QStringLiteral("\"key5\": 5,\n  new,\n"))},
        {"a line is removed", QString(base).remove(QStringLiteral("  \"key7\": 7,\n"))},
        {"the first line changes", QStringLiteral("[") + base.sliced(1)},
        {"text is appended", base + QStringLiteral("tail")},
        {"a long line is split at a row edge", inLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassCodeOutput output(QStringLiteral("Result"), base);
        output.resize(500, 300);
        output.show();
        // Waits for the first feed to finish, so the scroll value set next lands on fully indexed
        // rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !output.isFeeding(); }));
        auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
        // Row 120 lies inside the 200 key lines, so each case's edit falls either above or below
        // the view.
        view->verticalScrollBar()->setValue(120);
        QSignalSpy shown(&output, &GlassCodeOutput::contentShown);
        output.setContent(c.next);
        // isFeeding() is false straight after setContent, so the small edit was applied
        // synchronously, and contentShown fired exactly once for it.
        EXPECT_FALSE(output.isFeeding()) << "shown at once";
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(view->text(), c.next);
        EXPECT_EQ(output.content(), c.next);
        EXPECT_EQ(view->firstVisibleRow(), 120) << "the scroll position stays";
        // The long line stays cut into rows.
        const qsizetype longRow = view->rowOf(c.next.indexOf(longLine.first(100)));
        EXPECT_LE(view->rowRange(longRow).second - view->rowRange(longRow).first, GlassTextViewer::rowLength);
    }

    // A text of another size starts at the top.
    GlassCodeOutput output(QStringLiteral("Result"), base);
    output.resize(500, 300);
    output.show();
    output.view()->verticalScrollBar()->setValue(120);
    // The first 40 characters are far shorter than base, so the view returns to row 0.
    output.setContent(base.first(40));
    EXPECT_EQ(output.view()->firstVisibleRow(), 0);
}

TEST(GlassCodeOutput, BigTextArrivesInTurnsAndANewerTextStopsTheFeed) {
    QString big;
    // 60,000 lines, each ending in a newline, make 60,001 rows, counting the empty row after the
    // last break.
    for (int i = 0; i < 60000; ++i)
        big += QStringLiteral("line %1 of the output\n").arg(i);
    GlassCodeOutput output(QStringLiteral("Result"), big);
    EXPECT_TRUE(output.isFeeding());
    auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
    // Right after construction only part of the text is indexed, so the feed runs across
    // event-loop turns.
    EXPECT_LT(view->indexedLength(), big.size());
    // isSharedWith shows that the viewer holds the same implicitly shared QString rather than a
    // copy.
    EXPECT_TRUE(view->text().isSharedWith(output.content())) << "the panel holds the caller's string";
    QSignalSpy shown(&output, &GlassCodeOutput::contentShown);
    // contentShown marks the end of the feed, and 20 seconds bounds the wait.
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_FALSE(output.isFeeding());
    EXPECT_EQ(view->indexedLength(), big.size());
    EXPECT_EQ(view->rowCount(), 60001);

    // The doubled text starts a new feed. The short text set while it runs cancels that feed at
    // once.
    output.setContent(big + big);
    ASSERT_TRUE(output.isFeeding());
    output.setContent(QStringLiteral("short"));
    EXPECT_FALSE(output.isFeeding());
    // qWait(0) runs pending events. The text staying "short" shows that no leftover feed step
    // overwrote it.
    QTest::qWait(0);
    EXPECT_EQ(view->text(), QStringLiteral("short"));
    EXPECT_EQ(view->rowCount(), 1);
    EXPECT_EQ(output.content(), QStringLiteral("short"));
}

} // namespace

// A reader hears the panel's title on the text and what the copy button copies, in the current language.
TEST(GlassCodeOutput, TheTitleNamesTheTextAndTheCopyButton) {
    GlassCodeOutput output(
        QStringLiteral("Formatted JSON"), QStringLiteral("{}"), 140, [] {}, QStringLiteral("Copy"));
    EXPECT_EQ(output.view()->accessibleName(), QStringLiteral("Formatted JSON"));
    // The button's accessible name is the copy label, ": ", then the title. Changing either one
    // updates it.
    EXPECT_EQ(output.copyButton()->accessibleName(), QStringLiteral("Copy: Formatted JSON"));
    output.setTitle(QStringLiteral("Biçimli JSON"));
    output.setCopyLabel(QStringLiteral("Kopyala"));
    EXPECT_EQ(output.view()->accessibleName(), QStringLiteral("Biçimli JSON"));
    EXPECT_EQ(output.copyButton()->accessibleName(), QStringLiteral("Kopyala: Biçimli JSON"));

    GlassCodeOutput plain(QStringLiteral("Output"), QString());
    EXPECT_EQ(plain.view()->accessibleName(), QStringLiteral("Output"));
    EXPECT_EQ(plain.copyButton(), nullptr);
}
