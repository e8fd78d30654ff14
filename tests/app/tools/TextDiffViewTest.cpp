/*
 * Tests the text diff view: the added, removed and unchanged pills, the row list and its model,
 * the row delegate's painting and wrapping, copying selected rows, swapping sides with undo,
 * labels in two languages, where the diff is computed, and how the scroll position is kept or
 * reset after a new result. The fixture sets both sides through the view model and waits for the
 * view to settle, and it reads rows through the list's model by role. A place fixture scrolls a
 * 400-line pair and checks which numbered line sits at the top after an edit. A worker fixture
 * forces every comparison onto the diff worker. Two plain tests check the row shapes and line
 * heads built from a hand-made engine result.
 */
#include "tools/TextDiffView.h"
#include "widgets/GlassCodeEditor.h"

#include "../StudioViewTestSupport.h"
#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/GlassDiffList.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassTextEditor.h"

#include "../../kit/KitTestSupport.h"
#include "../viewmodel/StudioFakes.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "inspect/InspectAndTestEngine.h"
#include "studio/ToolCatalog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using VedeRirurCore::DiffLineKind;
using VedeRirurTest::findControl;
using VedeRirurTest::ToolViewTest;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

class TextDiffViewTest : public ToolViewTest<TextDiffView> {
protected:
    // Sets both sides, then waits once, so the assertions see the settled result for the pair.
    void texts(const QString& left, const QString& right) {
        viewModel->setDiffLeftText(left);
        viewModel->setDiffRightText(right);
        ASSERT_TRUE(waitSettled());
    }
    // Pill values in the order added, removed, unchanged, which every expected vector below
    // follows.
    std::vector<QString> pills() { return {pill("addedPill"), pill("removedPill"), pill("unchangedPill")}; }
    GlassDiffList* list() { return view->diffList(); }
    DiffLineListModel* rows() { return list()->diffModel(); }
    // The model stores the kind as an int under KindRole; it is cast back here.
    DiffLineKind kind(int row) {
        return static_cast<DiffLineKind>(rows()->index(row).data(DiffLineListModel::KindRole).toInt());
    }
    // ClearAndSelect replaces any earlier selection with the contiguous rows from first to last.
    void selectRows(int first, int last) {
        list()->selectionModel()->select(QItemSelection(rows()->index(first), rows()->index(last)),
                                         QItemSelectionModel::ClearAndSelect);
    }
};

// The seeded pair gives 3 added, 2 removed and 4 unchanged lines, so 3 + 2 + 4 = 9 rows. A swap
// turns additions into removals and back, so the pills read +2 and -3 with the same 4 unchanged,
// and each editor shows the other side. A second swap restores everything.
TEST_F(TextDiffViewTest, TheSeededPairAndSwappingBackAndForth) {
    const QString left = viewModel->diffLeftText();
    const QString right = viewModel->diffRightText();
    EXPECT_EQ(pills(), (std::vector<QString>{"+3", "-2", "4"}));
    EXPECT_EQ(rows()->rowCount(), 9);

    VedeRirurTest::click(findControl(view.get(), QStringLiteral("swapSidesButton")));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->diffLeftText(), right);
    EXPECT_EQ(viewModel->diffRightText(), left);
    EXPECT_EQ(pills(), (std::vector<QString>{"+2", "-3", "4"}));
    EXPECT_EQ(view->leftEditor()->editor()->text(), right);
    EXPECT_EQ(view->rightEditor()->editor()->text(), left);

    VedeRirurTest::click(findControl(view.get(), QStringLiteral("swapSidesButton")));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->diffLeftText(), left);
    EXPECT_EQ(viewModel->diffRightText(), right);
    EXPECT_EQ(pills(), (std::vector<QString>{"+3", "-2", "4"}));
}

// Each editor keeps its own undo history, and the swap adds a single step to each. The left side
// keeps its CR LF break, so the texts are compared as typed.
TEST_F(TextDiffViewTest, SwapSidesIsOneUndoStepOnEachSide) {
    texts(QStringLiteral("left\r\none"), QStringLiteral("right\ntwo"));
    GlassTextEditor* leftEdit = view->leftEditor()->editor();
    GlassTextEditor* rightEdit = view->rightEditor()->editor();
    // Typed steps before the swap stay behind it in each side's history.
    leftEdit->setCursorPosition(leftEdit->text().size());
    QTest::keyClicks(leftEdit, QStringLiteral("!"));
    rightEdit->setCursorPosition(0);
    QTest::keyClicks(rightEdit, QStringLiteral(">"));
    const QString left = QStringLiteral("left\r\none!");
    const QString right = QStringLiteral(">right\ntwo");
    ASSERT_EQ(viewModel->diffLeftText(), left);
    ASSERT_EQ(viewModel->diffRightText(), right);

    VedeRirurTest::click(findControl(view.get(), QStringLiteral("swapSidesButton")));
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(leftEdit->text(), right);
    ASSERT_EQ(rightEdit->text(), left);

    struct Step {
        GlassTextEditor* editor;
        bool undo;
        QString left;
        QString right;
    };
    // Trace: after the swap, the left editor shows right and the right editor shows left. Undoing
    // on the left puts it back to left while the right still shows left; undoing on the right then
    // gives right. Redoing each swaps it again.
    const Step steps[] = {
        // One undo on a side takes back the whole swap of that side, and only of that side.
        {leftEdit, true, left, left},
        {rightEdit, true, left, right},
        {rightEdit, false, left, left},
        {leftEdit, false, right, left},
        // Then the typing before it, one step each.
        {leftEdit, true, left, left},
        {leftEdit, true, QStringLiteral("left\r\none"), left},
        {rightEdit, true, QStringLiteral("left\r\none"), right},
        {rightEdit, true, QStringLiteral("left\r\none"), QStringLiteral("right\ntwo")},
    };
    // After each step, both editors and the view model must agree, so an undo also reaches the
    // view model's texts.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].undo)
            steps[i].editor->undo();
        else
            steps[i].editor->redo();
        EXPECT_EQ(leftEdit->text(), steps[i].left);
        EXPECT_EQ(rightEdit->text(), steps[i].right);
        EXPECT_EQ(viewModel->diffLeftText(), steps[i].left);
        EXPECT_EQ(viewModel->diffRightText(), steps[i].right);
    }
}

TEST_F(TextDiffViewTest, CountsKindsAndLineNumbersFollowTheTexts) {
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        std::vector<QString> pills;
        // One letter a row: u(nchanged), a(dded), r(emoved).
        const char* kinds;
    };
    // Changing b to B turns three lines into four rows, u r a u, because a changed line shows as
    // its removal followed by its addition. CR LF against LF leaves both lines unchanged, so line
    // endings do not count as differences.
    const Case cases[] = {
        {"identical", "a\nb\nc", "a\nb\nc", {"+0", "-0", "3"}, "uuu"},
        {"empty left", "", "x\ny\nz", {"+3", "-0", "0"}, "aaa"},
        {"empty right", "x\ny", "", {"+0", "-2", "0"}, "rr"},
        {"CR LF against LF", "a\r\nb", "a\nb", {"+0", "-0", "2"}, "uu"},
        {"one changed line", "a\nb\nc", "a\nB\nc", {"+1", "-1", "2"}, "urau"},
        {"both empty", "", "", {"+0", "-0", "0"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts(QString::fromUtf8(c.left), QString::fromUtf8(c.right));
        EXPECT_EQ(pills(), c.pills);
        const std::string kinds(c.kinds);
        ASSERT_EQ(rows()->rowCount(), static_cast<int>(kinds.size()));
        for (int row = 0; row < rows()->rowCount(); ++row) {
            SCOPED_TRACE(row);
            // Any letter other than u or a is read as removed.
            const DiffLineKind expected = kinds[row] == 'u'   ? DiffLineKind::unchanged
                                          : kinds[row] == 'a' ? DiffLineKind::added
                                                              : DiffLineKind::removed;
            EXPECT_EQ(kind(row), expected);
            const QModelIndex index = rows()->index(row);
            // An added row has no left line number and a removed row has no right one; unchanged
            // rows have both.
            EXPECT_EQ(index.data(DiffLineListModel::LeftNumberRole).isValid(),
                      expected != DiffLineKind::added);
            EXPECT_EQ(index.data(DiffLineListModel::RightNumberRole).isValid(),
                      expected != DiffLineKind::removed);
        }
        // No rows: the card shows its heading alone.
        EXPECT_EQ(list()->isVisible(), !kinds.empty());
        EXPECT_TRUE(findControl<QLabel>(view.get(), QStringLiteral("diffHeading"))->isVisible());
    }
}

TEST_F(TextDiffViewTest, RowsPaintTheKindsTintMarkerAndABlankLineAsASpace) {
    // The rows are keep (unchanged), the blank line (unchanged), old (removed) and new (added), so
    // the cases below probe the blank unchanged row and both kinds of change.
    texts(QStringLiteral("keep\n\nold"), QStringLiteral("keep\n\nnew"));
    ASSERT_EQ(rows()->rowCount(), 4);
    // The blank line is a row of its own, as tall as the others, showing one space.
    const QRect blank = list()->visualRect(rows()->index(1));
    EXPECT_EQ(blank.height(), list()->visualRect(rows()->index(0)).height());
    EXPECT_EQ(blank.height(), list()->rowDelegate()->rowHeight());
    EXPECT_EQ(list()->rowDelegate()->displayText(rows()->index(1).data(DiffLineListModel::HeadRole), {}),
              QStringLiteral(" "));

    struct Case {
        int row;
        QColor tint;
        float opacity;
    };
    // Unchanged rows are tinted black at 0.16, removed rows with the danger colour at 0.16, and
    // added rows with the success colour at 0.14. Each tint is checked as that colour composited
    // over white.
    const Case cases[] = {{1, Qt::black, 0.16f}, {2, Tokens::danger(), 0.16f}, {3, Tokens::success(), 0.14f}};
    DiffRowDelegate* delegate = list()->rowDelegate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row is painted alone into a white image 400 pixels wide and one delegate row high.
        const QSize size(400, delegate->rowHeight());
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), size);
        delegate->paint(&painter, option, rows()->index(c.row));
        painter.end();
        QColor tint = c.tint;
        tint.setAlphaF(c.opacity);
        // Right of the text, in the row's padding: the tint over the white ground.
        EXPECT_TRUE(VedeRirurTest::colorNear(image.pixelColor(size.width() - 4, size.height() / 2),
                                             VedeRirurTest::composite(tint, Qt::white)));
        // The spacing below the row stays clear.
        EXPECT_EQ(image.pixelColor(size.width() / 2, size.height() - 1), QColor(Qt::white));
    }
}

TEST_F(TextDiffViewTest, NumberColumnsAreTwentyEightPixelsAndWidenForLongNumbers) {
    // Until a number needs more digits, the columns keep the fixed numberColumnWidth.
    EXPECT_EQ(list()->rowDelegate()->numberWidth(), DiffRowDelegate::numberColumnWidth);
    QStringList lines;
    // 123,456 one-digit lines on each side. The right side adds one more line, so that line is
    // numbered 123457, the widest number in either column.
    for (int i = 0; i < 123456; ++i)
        lines.append(QString::number(i % 7));
    texts(lines.join(u'\n'), lines.join(u'\n') + QStringLiteral("\nlast"));
    // Six digits do not fit in 28 pixels: the columns take the widest number rather than clip it.
    const int widest =
        QFontMetrics(VevoZov::VazeFonts::monospaced(12)).horizontalAdvance(QStringLiteral("123457"));
    EXPECT_GT(widest, DiffRowDelegate::numberColumnWidth);
    // The number width must be exactly the measured width of that number in monospaced(12), not a
    // rounded-up column.
    EXPECT_EQ(list()->rowDelegate()->numberWidth(), widest);
}

TEST_F(TextDiffViewTest, TheListGrowsWithItsRowsThenScrollsInsideThePage) {
    // With three rows, the list is exactly three rows tall and cannot scroll. With 500 rows it
    // stops growing, stays inside the view and scrolls instead.
    texts(QStringLiteral("a\nb"), QStringLiteral("a\nb\nc"));
    // Flushes pending layout requests so the list's height reflects the new rows before it is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int rowHeight = list()->rowDelegate()->rowHeight();
    EXPECT_EQ(list()->height(), 3 * rowHeight);
    EXPECT_EQ(list()->verticalScrollBar()->maximum(), 0);

    QStringList many;
    for (int i = 0; i < 500; ++i)
        many.append(QStringLiteral("line %1").arg(i));
    texts(QString(), many.join(u'\n'));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LT(list()->height(), 500 * rowHeight);
    const QRect inPage(list()->mapTo(view.get(), QPoint(0, 0)), list()->size());
    EXPECT_LE(inPage.bottom(), view->rect().bottom()) << "not taller than the page";
    EXPECT_GT(list()->verticalScrollBar()->maximum(), 0);
}

TEST_F(TextDiffViewTest, SelectedRowsCopyWithCtrlCAndTheContextMenu) {
    // The rows are one, two (removed), 2 (added) and three. Selecting rows 1 and 2 and pressing
    // Ctrl+C copies their texts joined by LF, with no toast.
    texts(QStringLiteral("one\ntwo\nthree"), QStringLiteral("one\n2\nthree"));
    selectRows(1, 2);
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("two\n2"));
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt) << "a text selection copies silently";

    const std::pair<VazeLanguage, const char*> labels[] = {{VazeLanguage::en, "Copy"},
                                                           {VazeLanguage::tr, "Kopyala"}};
    // Sends a mouse context-menu event at the centre of the first row to the viewport, as a right
    // click would, and returns the menu the list made for it.
    const auto openMenu = [this] {
        const QPoint at = list()->visualRect(rows()->index(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list()->viewport(), &event);
        return list()->contextMenu();
    };
    for (const auto& [language, label] : labels) {
        viewModel->setLanguage(language);
        // The current language is set as well, and it is reset to English at the end so later
        // tests do not inherit Turkish.
        VazeLanguage::setCurrent(language);
        ASSERT_TRUE(waitSettled());
        desktop.clipboard->text.reset();
        selectRows(0, 3);
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        // The items of every read-only text: Copy with its chord, and Select All.
        QStringList items;
        for (const QAction* action : menu->actions())
            items << action->objectName() + u' ' + action->text() + u'\t' +
                         action->shortcut().toString(QKeySequence::PortableText);
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items.first(),
                  QStringLiteral("copyAction ") + QString::fromUtf8(label) + QStringLiteral("\tCtrl+C"));
        EXPECT_TRUE(items.last().startsWith(QStringLiteral("selectAllAction ")))
            << items.last().toStdString();
        EXPECT_TRUE(items.last().endsWith(QStringLiteral("\tCtrl+A"))) << items.last().toStdString();
        menu->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
        menu->close();
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("one\ntwo\n2\nthree"));
    }
    // Select All from the menu, then its Copy: every row.
    selectRows(0, 1);
    desktop.clipboard->text.reset();
    openMenu()->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
    openMenu()->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    list()->contextMenu()->close();
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("one\ntwo\n2\nthree"));
    VazeLanguage::setCurrent(VazeLanguage::en);
}

TEST_F(TextDiffViewTest, TurkishLabelsWithTheSameValuesAndMarkers) {
    struct Probe {
        const char* pill;
        const char* en;
        const char* tr;
    };
    const Probe probes[] = {
        {"addedPill", "Added", "Eklenen"},
        {"removedPill", "Removed", "Silinen"},
        {"unchangedPill", "Unchanged", "Aynı"},
    };
    auto* swap = findControl<VazeButton>(view.get(), QStringLiteral("swapSidesButton"));
    auto* heading = findControl<QLabel>(view.get(), QStringLiteral("diffHeading"));
    // The values are read once, in English, and must not change with the language; only the labels
    // around them do.
    const std::vector<QString> values = pills();
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        const bool tr = language == VazeLanguage::tr;
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Probe& probe : probes)
            EXPECT_EQ(pillLabel(probe.pill), QString::fromUtf8(tr ? probe.tr : probe.en));
        EXPECT_EQ(swap->text(), tr ? QStringLiteral("Yön Değiştir") : QStringLiteral("Swap Sides"));
        EXPECT_EQ(heading->text(),
                  tr ? QStringLiteral("BİRLEŞİK SATIR FARKI") : QStringLiteral("UNIFIED LINE DIFF"));
        EXPECT_EQ(findControl<QLabel>(view->leftEditor(), QStringLiteral("caption"))->text(),
                  tr ? QString::fromUtf8("ORİJİNAL (SOL)") : QStringLiteral("ORIGINAL (LEFT)"));
        EXPECT_EQ(pills(), values);
    }
}

// Two texts of the same 26 lines in unrelated orders, `lines` each.
std::pair<QString, QString> unrelatedOrders(int lines) {
    QString sides[2];
    unsigned seed = 7;
    for (QString& side : sides)
        for (int k = 0; k < lines; ++k) {
            // A linear congruential step, seeded with 7 and kept running from the first side into
            // the second, so the two orders differ but every run gives the same texts. With a
            // 32-bit unsigned, the first step gives 3429651764. Its bits from 16 up are 52332, and
            // 52332 mod 26 = 20, so the first line is u. Each line ends in LF.
            seed = seed * 1103515245u + 12345u;
            side += QChar(u'a' + static_cast<char16_t>((seed >> 16) % 26)) + QStringLiteral("\n");
        }
    return {sides[0], sides[1]};
}

// Texts short enough for the window's thread are compared there unless they hold many lines or their
// alignment needs a long search: those are compared on the worker, to the same result.
TEST_F(TextDiffViewTest, ShortTextsOfManyLinesOrALongSearchAreComparedOnTheWorker) {
    // The hook counts jobs started on the diff worker. The counter is atomic because the hook may
    // run on the worker's thread, and it is shared by pointer so the lambda keeps it alive.
    auto pooled = std::make_shared<std::atomic<int>>(0);
    view->diffWorker().setJobStartHook([pooled] { ++*pooled; });
    struct Case {
        const char* name;
        std::pair<QString, QString> texts;
        bool onTheWorker;
    };
    // Two short lines stay inline. 2,000 shuffled lines need a long alignment search. inlineLines
    // + 1 lines of x exceed the inline line limit by one, though the text is short.
    const Case cases[] = {
        {"two lines", {QStringLiteral("a\nb"), QStringLiteral("a\nc")}, false},
        {"a search past the window's budget", unrelatedOrders(2000), true},
        {"one text of many lines",
         {QString(), QStringLiteral("x\n").repeated(TextDiffView::inlineLines + 1)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = pooled->load();
        texts(c.texts.first, c.texts.second);
        // A worker case starts exactly one job and an inline case none; either way, the pills and
        // row count must match the engine's own result.
        EXPECT_EQ(pooled->load() - before, c.onTheWorker ? 1 : 0);
        const VedeRirurCore::DiffResult expected = VedeRirurCore::InspectAndTestEngine::diffLines(
            c.texts.first.toStdString(), c.texts.second.toStdString());
        EXPECT_EQ(pills(), (std::vector<QString>{QStringLiteral("+%1").arg(expected.addedCount),
                                                 QStringLiteral("-%1").arg(expected.removedCount),
                                                 QString::number(expected.unchangedCount)}));
        EXPECT_EQ(rows()->rowCount(), static_cast<int>(expected.lines.size()));
    }
}

TEST_F(TextDiffViewTest, TextsTooDifferentToAlignSayTheWholeRangeIsShownAsChanged) {
    // The same 26 lines in two unrelated long orders: more differences than the engine aligns.
    const auto [left, right] = unrelatedOrders(30'000);
    auto* notice = findControl<QLabel>(view.get(), QStringLiteral("diffTooManyDifferences"));
    // A small pair comes first, so the notice is seen hidden and then shown.
    texts(QStringLiteral("a\nb"), QStringLiteral("a\nc"));
    EXPECT_FALSE(notice->isVisible());
    texts(left, right);
    EXPECT_TRUE(notice->isVisible());
    // The rows scroll inside their card as any long result does (once laid out, a turn after a result from
    // the worker): the view asks no page for their height.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->verticalScrollBar()->maximum() > 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The view's wanted height, from heightForWidth when it has one or else from its minimum size
    // hint, must not exceed its real height, so the rows do not push the page taller.
    const int wanted =
        view->hasHeightForWidth() ? view->heightForWidth(view->width()) : view->minimumSizeHint().height();
    EXPECT_LE(wanted, view->height());
    const QRect inPage(list()->mapTo(view.get(), QPoint(0, 0)), list()->size());
    EXPECT_LE(inPage.bottom(), view->rect().bottom());
    EXPECT_EQ(notice->text(),
              QStringLiteral("Too many differences to align; showing the whole range as changed"));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(notice->text(),
              QStringLiteral("Hizalanamayacak kadar çok fark var; tüm aralık değişmiş gösteriliyor"));
    // Going back to a small pair hides the notice again.
    texts(QStringLiteral("a\nb"), QStringLiteral("a\nc"));
    EXPECT_FALSE(notice->isVisible());
}

// ---- Keeping the place ----

// A result after an edit of part of a side keeps the line at the top of the list at the same height: by
// its number on either side, whether the edit lies below the view, above it (shifting the numbers) or on
// that line. A side replaced as a whole opens the new result at its top.
class TextDiffPlaceTest : public TextDiffViewTest {
protected:
    // left and right are the line numbers of the row at the top of the list, 0 where the row has
    // none. top is that row's y in the viewport, negative when the row starts above the view.
    struct Place {
        qint64 left = 0;
        qint64 right = 0;
        int top = 0;
        bool operator==(const Place&) const = default;
    };
    static QString numbered(int lines) {
        QStringList all;
        for (int i = 1; i <= lines; ++i)
            all.append(QStringLiteral("line %1").arg(i));
        return all.join(u'\n');
    }
    void laidOut() {
        // Applies pending layout, then any other posted events, so the scroll values and geometry
        // are current.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // The numbers of the row at the top of the list (0 for none) and how far above the view its top lies.
    Place place() {
        laidOut();
        // The row under the middle of the view's top edge is the top row, even when it starts
        // above the view.
        const QModelIndex first = list()->indexAt(QPoint(list()->viewport()->width() / 2, 0));
        const QVariant left = first.data(DiffLineListModel::LeftNumberRole);
        const QVariant right = first.data(DiffLineListModel::RightNumberRole);
        return {left.isValid() ? left.toLongLong() : 0, right.isValid() ? right.toLongLong() : 0,
                list()->visualRect(first).top()};
    }
    // Scrolls so that the row of the 91st line starts 5 pixels above the view.
    void scrollDown() {
        laidOut();
        list()->verticalScrollBar()->setValue(90 * list()->rowDelegate()->rowHeight() + 5);
        ASSERT_EQ(place(), (Place{91, 91, -5}));
    }
    // Finds where a 1-based line starts by skipping past line − 1 LF breaks.
    static qsizetype offsetOfLine(const QString& text, int line) {
        qsizetype at = 0;
        for (int i = 1; i < line; ++i)
            at = text.indexOf(u'\n', at) + 1;
        return at;
    }
    // Types at the end of a line of one side, as the user does.
    static void typeAt(GlassTextEditor* editor, int line, const QString& typed) {
        // The cursor goes before the line's break, or to the end of the text for the last line,
        // which has no break.
        const qsizetype end = editor->text().indexOf(u'\n', offsetOfLine(editor->text(), line));
        editor->setCursorPosition(end < 0 ? editor->text().size() : end);
        QTest::keyClicks(editor, typed);
    }
};

TEST_F(TextDiffPlaceTest, AnEditOfPartOfASideKeepsTheTopLineAtItsHeight) {
    GlassTextEditor* left = view->leftEditor()->editor();
    GlassTextEditor* right = view->rightEditor()->editor();
    struct Case {
        const char* name;
        std::function<void()> edit;
        Place kept;
    };
    const Case cases[] = {
        {"a character typed below the view", [&] { typeAt(right, 300, QStringLiteral("x")); }, {91, 91, -5}},
        {"a character typed into the top line", [&] { typeAt(right, 91, QStringLiteral("x")); }, {91, 0, -5}},
        {"one line changed above the view", [&] { typeAt(left, 10, QStringLiteral("x")); }, {91, 91, -5}},
        {"a line break typed above the view",
         [&] {
             right->setCursorPosition(offsetOfLine(right->text(), 10));
             QTest::keyClick(right, Qt::Key_Return);
         },
         {91, 92, -5}},
        {"a line deleted above the view",
         [&] {
             const qsizetype from = offsetOfLine(left->text(), 10);
             left->replaceRange(from, offsetOfLine(left->text(), 11), QString());
         },
         {90, 91, -5}},
        {"a typed line break undone",
         [&] {
             right->setCursorPosition(offsetOfLine(right->text(), 10));
             QTest::keyClick(right, Qt::Key_Return);
             ASSERT_TRUE(waitSettled());
             ASSERT_EQ(place(), (Place{91, 92, -5}));
             right->undo();
         },
         {91, 91, -5}},
    };
    // Each case runs once with the default threshold and once with a threshold of 0, so the place
    // must be kept whether the result comes inline or from the worker.
    for (const bool onTheWorker : {false, true}) {
        view->setWorkerThreshold(onTheWorker ? 0 : TextDiffView::defaultWorkerThreshold);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onTheWorker ? " on the worker" : " inline"));
            // The pair and the scroll are reset for each case, so no case depends on another.
            texts(numbered(400), numbered(400));
            scrollDown();
            c.edit();
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(place(), c.kept);
        }
    }
}

TEST_F(TextDiffPlaceTest, ASideReplacedAsAWholeOpensAtTheTop) {
    GlassTextEditor* right = view->rightEditor()->editor();
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const Case cases[] = {
        // The pasted text shares its first and last lines with the one it replaces.
        {"a paste over the whole side",
         [&] {
             right->selectAll();
             right->insertPlainText(numbered(400).replace(QStringLiteral("line 9"), QStringLiteral("row 9")));
         }},
        {"the sides swapped",
         [&] {
             // An edit is typed first so the two sides differ when they are swapped.
             typeAt(right, 300, QStringLiteral("x"));
             ASSERT_TRUE(waitSettled());
             VedeRirurTest::click(findControl(view.get(), QStringLiteral("swapSidesButton")));
         }},
        {"a side cleared",
         [&] {
             right->selectAll();
             right->deleteSelection();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts(numbered(400), numbered(400));
        scrollDown();
        c.replace();
        ASSERT_TRUE(waitSettled());
        laidOut();
        // A whole replacement opens the result at scroll 0, with the first row at the top.
        EXPECT_EQ(list()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(list()->indexAt(QPoint(4, 4)).row(), 0);
    }
}

// ---- On the worker ----

class TextDiffViewWorkerTest : public TextDiffViewTest {
protected:
    void SetUp() override {
        TextDiffViewTest::SetUp();
        // Every comparison goes to the diff worker.
        view->setWorkerThreshold(0);
    }
};

TEST_F(TextDiffViewWorkerTest, SwapComputesOnceAndAnEditMeanwhileShowsOnlyTheNewer) {
    auto computed = std::make_shared<std::atomic<int>>(0);
    view->diffWorker().setJobStartHook([computed] { ++*computed; });
    // The swap changes both sides but must start only one comparison.
    VedeRirurTest::click(findControl(view.get(), QStringLiteral("swapSidesButton")));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(computed->load(), 1);
    EXPECT_EQ(pills(), (std::vector<QString>{"+2", "-3", "4"}));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(computed->load(), 1) << "a language change compares nothing again";

    // The latch holds the job for "first". While it is held, the working mark shows and "second"
    // arrives. After release, there must be exactly one model reset, and it must show "second", so
    // the held result for "first" never reaches the model.
    ToolWorkerLatch latch(view->diffWorker());
    QSignalSpy reset(rows(), &QAbstractItemModel::modelReset);
    viewModel->setDiffLeftText(QStringLiteral("first"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return findControl<QLabel>(view.get(), "workingMark")->isVisible(); }));
    viewModel->setDiffLeftText(QStringLiteral("second"));
    QCoreApplication::processEvents();
    latch.release();
    ASSERT_TRUE(waitSettled());
    // Waiting for the worker to stop and then processing events lets any late delivery of the held
    // result happen before the reset count is read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->diffWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.count(), 1) << "the stale result is never shown";
    EXPECT_EQ(rows()->index(0).data().toString(), QStringLiteral("second"));
}

// ---- Long lines ----

// Two access-log lines that differ in one character.
QString accessLogLine(const char* version) {
    // The version fills the %1 placeholder, so two calls differ only in that text.
    return QStringLiteral(
               "203.0.113.42 - - [13/Dec/2026:10:15:32 +0000] \"GET /api/v1/orders?page=2&limit=50 "
               "HTTP/1.1\" 200 5123 \"https://shop.example.com/cart\" \"Mozilla/5.0 (X11; Linux "
               "x86_64; rv:128.0) Gecko/20100101 Firefox/%1\"")
        .arg(QString::fromLatin1(version));
}

// A removed line and the added line paired with it each get the span where their shown texts
// differ, and every row gets its width in columns. In the one-digit case the lines first differ at
// index 10 and agree again after it, so both spans run from 10 to 11. A leading tab shows as four
// columns, which moves the changed digit after x= to column 6. Within one run of removed and added
// rows, the first removed row pairs with the first added row; the others, and rows in a later run,
// get no span.
TEST(DiffRowsTest, PairedLinesMarkTheSpanWhereTheyDiffer) {
    using VedeRirurCore::DiffLine;
    using VedeRirurCore::DiffResult;
    struct Case {
        const char* name;
        // One letter a row, u(nchanged), r(emoved), a(dded), with its text.
        std::vector<std::pair<char, std::string>> lines;
        // Per row: the changed span of its shown text, or {0, 0}.
        std::vector<std::pair<qint64, qint64>> spans;
        std::vector<qint64> columns;
    };
    // When one line is the other plus a tail, only the longer line gets a span, covering the tail:
    // abc against abcd marks 3 to 4 on the added row alone. A two-byte character counts as one
    // unit in a span, and an empty line still takes one column.
    const Case cases[] = {
        {"one digit", {{'r', "Firefox/128.0"}, {'a', "Firefox/129.0"}}, {{10, 11}, {10, 11}}, {13, 13}},
        {"added tail", {{'r', "abc"}, {'a', "abcd"}}, {{0, 0}, {3, 4}}, {3, 4}},
        {"two-byte characters", {{'r', "caf\xc3\xa9!"}, {'a', "caf\xc3\xa8!"}}, {{3, 4}, {3, 4}}, {5, 5}},
        {"a tab before the change is four columns",
         {{'r', "\tx=1"}, {'a', "\tx=2"}},
         {{6, 7}, {6, 7}},
         {7, 7}},
        {"wide characters take two columns",
         {{'r', "\xe6\x97\xa5\xe6\x9c\xac"}, {'a', "\xe6\x97\xa5"}},
         {{1, 2}, {0, 0}},
         {4, 2}},
        {"pairs in order, the rest unpaired",
         {{'u', "same"}, {'r', "one"}, {'r', "two"}, {'a', "One"}, {'u', "end"}, {'a', "new"}},
         {{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 0}},
         {4, 3, 3, 3, 3, 3}},
        {"an empty line is one column", {{'u', ""}}, {{0, 0}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = std::make_shared<DiffResult>();
        for (const auto& [kind, text] : c.lines) {
            DiffLine line;
            line.kind = kind == 'u'   ? DiffLineKind::unchanged
                        : kind == 'r' ? DiffLineKind::removed
                                      : DiffLineKind::added;
            line.text = text;
            result->lines.push_back(line);
        }
        const std::shared_ptr<const DiffRows> rows = DiffRows::make(result);
        ASSERT_EQ(rows->shapes.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            const DiffRowShape& shape = rows->shapes[i];
            // Rows without a change are compared as {0, 0}, whatever their start and end fields
            // hold.
            const auto span = shape.hasChange() ? std::pair{shape.changedStart, shape.changedEnd}
                                                : std::pair<qint64, qint64>{0, 0};
            EXPECT_EQ(span, c.spans[i]);
            EXPECT_EQ(shape.columns, c.columns[i]);
        }
    }
}

// A row paints from the head of its line: the first units of the text as a whole conversion gives them,
// wherever the cut falls among characters of one to four bytes.
TEST(DiffLineListModelTest, AHeadIsTheFirstUnitsOfTheWholeLine) {
    using VedeRirurCore::DiffLine;
    using VedeRirurCore::DiffResult;
    struct Case {
        const char* name;
        std::string line;
        qint64 units;
    };
    const std::string mixed = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80z"; // a é 日 😀 z: 1, 2, 3, 4 bytes
    // Cuts at 1 to 5 UTF-16 units of the mixed line fall after its one-, two- and three-byte
    // characters, inside the four-byte one (which takes two units), and after it. Each head must
    // equal QString::left of the whole line at that count, even where the cut splits the pair.
    const std::vector<Case> cases = {
        {"ASCII, cut", std::string(5000, 'x'), 100},
        {"ASCII, all of it", "short", 100},
        {"none", "text", 0},
        {"after each character", mixed, 1},
        {"after the two-byte one", mixed, 2},
        {"after the three-byte one", mixed, 3},
        {"inside the pair", mixed, 4},
        {"after the pair", mixed, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = std::make_shared<DiffResult>();
        DiffLine line;
        line.kind = DiffLineKind::unchanged;
        line.text = c.line;
        result->lines.push_back(line);
        DiffLineListModel model;
        model.setRows(DiffRows::make(result));
        const QString whole = QString::fromStdString(c.line);
        // The reference head is taken from the whole line converted at once, so a head cut out of
        // the line's bytes must give the same units.
        EXPECT_EQ(model.headOf(0, c.units), whole.left(c.units));
    }
    // Of a line of three-byte characters, a head is as long as asked.
    std::string wide;
    // 3,000 three-byte characters make 9,000 bytes and 3,000 units, so a head of 1,000 units spans
    // 3,000 bytes.
    for (int i = 0; i < 3000; ++i)
        wide += "\xe6\x97\xa5";
    auto result = std::make_shared<DiffResult>();
    DiffLine line;
    line.kind = DiffLineKind::unchanged;
    line.text = wide;
    result->lines.push_back(line);
    DiffLineListModel model;
    model.setRows(DiffRows::make(result));
    EXPECT_EQ(model.headOf(0, 1000), QString::fromStdString(wide).left(1000));
}

TEST_F(TextDiffViewTest, ALongChangedLineWrapsWithItsNumbersAtTheTopAndItsChangedSpanTinted) {
    // The lines differ only in the version near their end, giving one removed and one added row,
    // each wider than the wrap width.
    texts(accessLogLine("128.0"), accessLogLine("129.0"));
    ASSERT_EQ(rows()->rowCount(), 2);
    DiffRowDelegate* delegate = list()->rowDelegate();
    const QString line = accessLogLine("128.0");
    ASSERT_GT(line.size(), delegate->wrapColumns()) << "the line is wider than the list";
    // The number of visual lines by ceiling division: for a line of size s and w wrap columns, (s
    // + w − 1) / w.
    const qint64 lines = (line.size() + delegate->wrapColumns() - 1) / delegate->wrapColumns();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QRect removed = list()->visualRect(rows()->index(0));
    EXPECT_EQ(removed.height(), delegate->rowHeight(lines)) << "the whole line shows, wrapped";
    // The added row starts right below the removed one, so the wrapped height is what the list
    // lays out.
    EXPECT_EQ(list()->visualRect(rows()->index(1)).top(), removed.bottom() + 1);
    EXPECT_GE(list()->height(), 2 * delegate->rowHeight(lines)) << "both rows show whole";
    // Copy keeps the line as it is.
    selectRows(0, 0);
    // Copying the wrapped row gives back the single original line, with no breaks at the wrap
    // points.
    EXPECT_EQ(list()->selectedText(), line);

    // The span sits on the last visual line, where "128" and "129" differ.
    const DiffRowShape& shape = rows()->shape(0);
    ASSERT_TRUE(shape.hasChange());
    EXPECT_EQ(line.mid(shape.changedStart, shape.changedEnd - shape.changedStart), QStringLiteral("8"));
    QImage image(removed.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), removed.size());
    delegate->paint(&painter, option, rows()->index(0));
    painter.end();
    const QFontMetricsF metrics(VevoZov::VazeFonts::monospaced(12));
    // The height of one text line, taken as the difference between a two-line and a one-line row
    // so that padding and spacing cancel out.
    const int lineHeight = delegate->rowHeight(2) - delegate->rowHeight(1);
    // The text starts after the left padding, two number columns each followed by a gap, and the
    // marker with its gap.
    const int textLeft = DiffRowDelegate::paddingX + 2 * (delegate->numberWidth() + DiffRowDelegate::gap) +
                         DiffRowDelegate::markerWidth + DiffRowDelegate::gap;
    // The span's column within its visual line. Adding half a character's advance puts the probe
    // in the middle of the span's first cell.
    const qint64 column = shape.changedStart % delegate->wrapColumns();
    const int spanX = textLeft + static_cast<int>((column + 0.5) * metrics.horizontalAdvance(u'M'));
    // Top of the last visual line: the top padding plus lines − 1 line heights.
    const int lastTop = DiffRowDelegate::paddingY + static_cast<int>(lines - 1) * lineHeight;
    QColor row = Tokens::danger();
    row.setAlphaF(0.16f);
    QColor span = Tokens::danger();
    span.setAlphaF(0.42f);
    // The row's own 0.16 tint over white is the ground; the 0.42 span tint is composited over that
    // ground.
    const QColor rowOnly = VedeRirurTest::composite(row, Qt::white);
    // Above the glyphs of the span's line: the stronger tint there, the row's tint a few columns before.
    EXPECT_TRUE(VedeRirurTest::colorNear(image.pixelColor(spanX, lastTop + 1),
                                         VedeRirurTest::composite(span, rowOnly), 4));
    EXPECT_TRUE(VedeRirurTest::colorNear(
        image.pixelColor(spanX - static_cast<int>(4 * metrics.horizontalAdvance(u'M')), lastTop + 1),
        rowOnly));
    // Nothing in the number columns below the first line: both numbers sit at the row's top.
    for (int y = DiffRowDelegate::paddingY + lineHeight;
         y < removed.height() - DiffRowDelegate::rowSpacing - 4; ++y)
        for (int x = DiffRowDelegate::paddingX; x < textLeft - DiffRowDelegate::gap; ++x)
            ASSERT_TRUE(VedeRirurTest::colorNear(image.pixelColor(x, y), rowOnly)) << x << "," << y;
}

// docs/screenshots/textDiff-long-lines.png (and @2x): two access logs whose lines differ in a few
// characters, one line in a dozen changed.
TEST_F(TextDiffViewTest, LongLinesScreenshots) {
    QStringList left;
    QStringList right;
    for (int i = 0; i < 12; ++i) {
        left.append(
            accessLogLine("128.0").replace(QStringLiteral("page=2"), QStringLiteral("page=%1").arg(i)));
        right.append(i % 4 == 1 ? accessLogLine("129.0").replace(QStringLiteral("page=2"),
                                                                 QStringLiteral("page=%1").arg(i))
                                : left.last());
    }
    right[6].replace(QStringLiteral(" 200 "), QStringLiteral(" 404 "));
    viewModel->setDiffLeftText(left.join(u'\n'));
    viewModel->setDiffRightText(right.join(u'\n'));
    const QImage image = VedeRirurTest::saveStudioScreenshots(
        *viewModel, VedeRirurCore::ToolIdentifier::textDiff, QStringLiteral("textDiff-long-lines"));
    EXPECT_EQ(image.size(), QSize(1240, 780));
}

// ---- Screenshots ----

// docs/screenshots/textDiff-en.png and textDiff-tr.png: the studio window with the seeded pair.
TEST_F(TextDiffViewTest, Screenshots) {
    for (const auto& [name, language] :
         {std::pair{"textDiff-en", VazeLanguage::en}, std::pair{"textDiff-tr", VazeLanguage::tr}}) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::textDiff, QString::fromLatin1(name));
        // Same window size as the other studio screenshots.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

// A row taller than the 32,767 pixels Qt's list keeps of an item still paints wherever it is scrolled to:
// its tint, and at its end its last characters. A new result then opens at its top.
TEST_F(TextDiffViewTest, ARowTallerThanTheListsItemLimitPaintsToItsEndAndANewResultOpensAtTheTop) {
    // Spaces, then a few letters: ink shows only where the line's end is painted.
    const QString line = QString(300'000 - 10, u' ') + QString(10, u'M');
    // Both sides hold the same line of about 300,000 characters, so there is one unchanged row,
    // wrapped far past 32,767 pixels.
    texts(line, line);
    ASSERT_EQ(rows()->rowCount(), 1);
    QScrollBar* bar = list()->verticalScrollBar();
    // Layout requests are flushed on every poll, since the scroll range only grows past 32,767
    // once the tall row is laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return bar->maximum() > 32767;
    }));
    // A mid-grey ground lets both the darker row tint and the bright text be told apart from it.
    const QColor ground(128, 128, 128);
    const auto shot = [this, ground] {
        QImage image(list()->viewport()->size(), QImage::Format_RGB32);
        image.fill(ground);
        list()->viewport()->render(&image);
        return image;
    };
    // Pixels as bright as text, far brighter than the grey ground and the row's tint over it, between the
    // rows top and bottom.
    const auto ink = [](const QImage& image, int top, int bottom) {
        // Counts the pixels brighter than gray 170 between top and bottom, with both limits
        // clamped to the image.
        int count = 0;
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) > 170 ? 1 : 0;
        return count;
    };
    const DiffRowDelegate* delegate = list()->rowDelegate();
    const int lineHeight = delegate->rowHeight(2) - delegate->rowHeight(1);
    // Half-way down, only spaces show. At the maximum, the letters at the line's end must show
    // within two text lines above the text's bottom, with nothing bright above them.
    for (const int value : {bar->maximum() / 2, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        const QImage image = shot();
        // A pixel at the right edge, in the row's padding, must be darker than the grey ground by
        // more than 8, which only the tint gives.
        EXPECT_LT(qGray(image.pixel(image.width() - 4, image.height() / 2)), qGray(ground.rgb()) - 8)
            << "the row's tint";
        if (value != bar->maximum()) {
            EXPECT_EQ(ink(image, 0, image.height()), 0) << "spaces only in the middle";
            continue;
        }
        // The text's bottom is the viewport's bottom less the row spacing and the bottom padding.
        const int textBottom = image.height() - DiffRowDelegate::rowSpacing - DiffRowDelegate::paddingY;
        EXPECT_GT(ink(image, textBottom - 2 * lineHeight, textBottom), 0) << "the line's last characters";
        EXPECT_EQ(ink(image, 0, textBottom - 2 * lineHeight), 0) << "and spaces before them";
    }

    QStringList many;
    for (int i = 0; i < 500; ++i)
        many.append(QStringLiteral("line %1").arg(i));
    // After scrolling to the very end of the tall row, a new 500-row result must reset the scroll
    // to 0 and show its first row at the top.
    texts(many.join(u'\n'), many.join(u'\n') + QStringLiteral("\nlast"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(list()->indexAt(QPoint(4, 4)).row(), 0);
}

} // namespace
