/*
 * Tests the regex tester view against its view model. Each test sets the pattern, flags,
 * replacement and test text on the model, or types them into the view's fields. It then waits
 * until the view has settled and reads back the match list model's roles, the count and error
 * pills, and the replacement preview. Evaluation runs on the worker returned by
 * evaluationWorker(). Tests hold it with a latch or count its job starts to show that matching
 * leaves the GUI thread, that a newer change replaces a running one, and that a language switch
 * starts no evaluation. Other tests cover list growth, chip layout and tooltips, editor heights,
 * copying, and screenshot sizes.
 */
#include "tools/RegexTesterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/StatusBadgePill.h"

#include "widgets/GlassGrowingListView.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGlassToolTip.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "studio/ToolCatalog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using VedeRirurCore::RegexFlags;
using VedeRirurTest::findControl;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::InspectAndTestEngine;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// One row as the list shows it.
struct Row {
    // Label such as "#1", numbered from one in the order the engine found the matches.
    QString number;
    // The whole matched text, which can be empty for a zero-width match such as "^".
    QString match;
    // Start and end in UTF-16 units, with the end excluded: "ABC" inside "abc ABC" starts at 4 and
    // ends at 7, so it reads "[4..7]".
    QString range;
    // One "$n: value" string per capture group, in group order; a group that took no part still
    // has a chip with an empty value.
    QStringList chips;
    // The defaulted equality compares all four fields, chip order included, so EXPECT_EQ on two
    // vectors of Row fails on the first row that differs.
    bool operator==(const Row&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it in failure messages, printing
// number, quoted match, range and the chips joined by " | ".
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.number.toStdString() << " '" << row.match.toStdString() << "' " << row.range.toStdString()
         << " {" << row.chips.join(QStringLiteral(" | ")).toStdString() << "}";
}

// Runs the engine directly with an empty replacement and default flags, and returns its error text
// or a null string. Tests compare the view's message with it to prove the view shows the engine's
// text unchanged.
QString engineMessage(const QString& pattern, const QString& text) {
    const auto result = Engine::evaluateRegex(pattern.toStdString(), text.toStdString(), "", {});
    return result.errorMessage ? QString::fromStdString(*result.errorMessage) : QString();
}

class RegexTesterViewTest : public VedeRirurTest::ToolViewTest<RegexTesterView> {
protected:
    // Builds rows from the model's four data roles rather than from painted pixels, so tests check
    // what the list is given to draw.
    std::vector<Row> rows() {
        std::vector<Row> shown;
        // The model belongs to the view; this only reads it.
        const RegexMatchListModel* model = view->matchModel();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex index = model->index(i);
            shown.push_back({index.data(RegexMatchListModel::numberRole).toString(),
                             index.data(RegexMatchListModel::fullMatchRole).toString(),
                             index.data(RegexMatchListModel::rangeRole).toString(),
                             index.data(RegexMatchListModel::chipsRole).toStringList()});
        }
        return shown;
    }
    // The replacement preview's text, which equals the test text when there are no matches or the
    // pattern fails.
    QString previewText() { return view->preview()->content(); }
    // The count pill's value label, which holds the number of matches as decimal text.
    QString countText() { return view->countPill()->valueView()->text(); }
    // Replaces the whole selection with the given rows. The order they are listed in does not
    // change the copy, which still comes out in row order.
    void selectRows(std::initializer_list<int> which) {
        GlassGrowingListView* list = view->matchList();
        list->clearSelection();
        for (int row : which)
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
};

// Runs every case in both languages on one view without resetting it, so each case must overwrite
// pattern, flags, replacement and text itself.
TEST_F(RegexTesterViewTest, PillRowsAndPreviewFollowPatternFlagsAndTextInBothLanguages) {
    struct Case {
        const char* name;
        QString pattern;
        RegexFlags flags;
        QString text;
        QString replacement;
        // Typed into the editor (as an input method commits it) instead of set on the view model.
        bool typed;
        // True when the error pill should replace the count pill.
        bool failed;
        std::vector<Row> rows;
        QString preview;
    };
    // The emoji is one character outside the BMP and takes two UTF-16 units, so "ab" after it
    // starts at 2 and ends at 4.
    const QString emoji = QString::fromUtf8("😀ab");
    // In the "^" case the flags turn on anchorsMatchLines, so "^" matches at 0 and again after the
    // newline at 3 ("ab\n" is three units). Each match is zero-width, so "> " is inserted before
    // each line. In the "(a)?b" case group 1 takes no part, which leaves its chip empty and makes
    // "[$1]" become "[]".
    const std::vector<Case> cases = {
        {"empty pattern",
         QString(),
         {},
         QStringLiteral("abc"),
         QStringLiteral("<$0>"),
         false,
         false,
         {},
         QStringLiteral("abc")},
        {"unbalanced",
         QStringLiteral("("),
         {},
         QStringLiteral("abc"),
         QStringLiteral("<$0>"),
         false,
         true,
         {},
         QStringLiteral("abc")},
        {"case sensitive",
         QStringLiteral("ABC"),
         {},
         QStringLiteral("abc ABC"),
         QStringLiteral("<$0>"),
         false,
         false,
         {{"#1", "ABC", "[4..7]", {}}},
         QStringLiteral("abc <ABC>")},
        {"case insensitive",
         QStringLiteral("ABC"),
         {true, false, false},
         QStringLiteral("abc ABC"),
         QStringLiteral("<$0>"),
         false,
         false,
         {{"#1", "abc", "[0..3]", {}}, {"#2", "ABC", "[4..7]", {}}},
         QStringLiteral("<abc> <ABC>")},
        {"empty matches at line starts",
         QStringLiteral("^"),
         {false, true, false},
         QStringLiteral("ab\ncd"),
         QStringLiteral("> "),
         false,
         false,
         {{"#1", "", "[0..0]", {}}, {"#2", "", "[3..3]", {}}},
         QStringLiteral("> ab\n> cd")},
        {"beyond the BMP",
         QStringLiteral("ab"),
         {},
         emoji,
         QStringLiteral("[$0]"),
         true,
         false,
         {{"#1", "ab", "[2..4]", {}}},
         QString::fromUtf8("😀[ab]")},
        {"group without part",
         QStringLiteral("(a)?b"),
         {},
         QStringLiteral("b"),
         QStringLiteral("[$1]"),
         false,
         false,
         {{"#1", "b", "[0..1]", {"$1: "}}},
         QStringLiteral("[]")},
    };
    // The language changes before the cases so that the pill label and the no-matches note are
    // checked in each language.
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        const bool en = language == VazeLanguage::en;
        for (const Case& c : cases) {
            // Names the case and language in any failure, since the same assertions run sixteen
            // times.
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            viewModel->setRegexPattern(c.pattern);
            viewModel->setRegexFlags(c.flags);
            viewModel->setRegexReplacement(c.replacement);
            // The text is cleared and settled first so the insertion starts from an empty editor.
            // The insertion must then reach the view model through the editor's own path.
            if (c.typed) {
                viewModel->setRegexTestText(QString());
                ASSERT_TRUE(waitSettled());
                view->editor()->editor()->insertPlainText(c.text);
                EXPECT_EQ(viewModel->regexTestText(), c.text);
            } else {
                viewModel->setRegexTestText(c.text);
            }
            ASSERT_TRUE(waitSettled());

            // Exactly one of the two pills shows at a time: the error pill on failure, the count
            // pill otherwise.
            EXPECT_EQ(view->errorPill()->isVisible(), c.failed);
            EXPECT_EQ(view->countPill()->isVisible(), !c.failed);
            if (c.failed) {
                const QString message = engineMessage(c.pattern, c.text);
                ASSERT_FALSE(message.isEmpty());
                EXPECT_EQ(view->errorMessage(), message);
                // The tooltip must equal the message exactly, so no markup may be added around it.
                EXPECT_EQ(view->errorPill()->toolTip(), message) << "plain text, no markup";
                EXPECT_FALSE(view->errorPill()->isSuccess());
            } else {
                EXPECT_EQ(countText(), QString::number(c.rows.size()));
                EXPECT_EQ(view->countPill()->labelView()->text(),
                          en ? QStringLiteral("Matches") : QStringLiteral("Eşleşme"));
                // The count value turns to the success colour only when there is at least one
                // match; zero matches keep the secondary text colour.
                EXPECT_EQ(view->countPill()->valueView()->palette().color(QPalette::WindowText),
                          c.rows.empty() ? Tokens::textSecondary() : Tokens::success());
            }
            EXPECT_EQ(rows(), c.rows);
            // The list and the no-matches note swap visibility, so an empty result never shows an
            // empty list.
            EXPECT_EQ(view->matchList()->isVisible(), !c.rows.empty());
            EXPECT_EQ(view->noMatchesNote()->isVisible(), c.rows.empty());
            // The note's text is checked even while it is hidden, so its translation must follow
            // the language whether or not it shows.
            EXPECT_EQ(view->noMatchesNote()->text(),
                      en ? QStringLiteral("No matches found.") : QStringLiteral("Eşleşme bulunamadı."));
            EXPECT_EQ(previewText(), c.preview);
        }
    }
}

// Clicking the case toggle must change count and preview in a single refresh, not in two passes.
TEST_F(RegexTesterViewTest, TheCaseToggleChangesCountAndPreviewInOneRefresh) {
    viewModel->setRegexPattern(QStringLiteral("ABC"));
    viewModel->setRegexTestText(QStringLiteral("abc ABC"));
    viewModel->setRegexReplacement(QStringLiteral("<$0>"));
    viewModel->setRegexFlags({});
    // Settles the setup first so the spy created next counts only the refresh caused by the click.
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(countText(), QStringLiteral("1"));
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    VedeRirurTest::click(control("caseInsensitiveToggle"));
    // The click writes the flag to the view model at once, before any evaluation finishes, and
    // leaves the other flag alone.
    EXPECT_TRUE(viewModel->regexFlags().caseInsensitive);
    EXPECT_FALSE(viewModel->regexFlags().anchorsMatchLines);
    ASSERT_TRUE(waitSettled());
    // Exactly one refresh, so count and preview never show results from different flag states.
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(countText(), QStringLiteral("2"));
    EXPECT_EQ(previewText(), QStringLiteral("<abc> <ABC>"));
}

// A fresh view model starts with the first preset: its pattern, the replacement "[$1 at $2]" and
// anchorsMatchLines on. Changing the language must not reseed any of them.
TEST_F(RegexTesterViewTest, TheSeededEmailPresetListsItsAddressesWithTheirGroups) {
    const auto& email = Engine::regexPresets().front();
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(viewModel->regexPattern(), QString::fromStdString(email.pattern));
        EXPECT_EQ(view->patternField()->text(), viewModel->regexPattern());
        EXPECT_EQ(view->replacementField()->text(), QStringLiteral("[$1 at $2]"));
        EXPECT_TRUE(control<QAbstractButton>("anchorsMatchLinesToggle")->isChecked());
        EXPECT_FALSE(control<QAbstractButton>("caseInsensitiveToggle")->isChecked());
        const std::vector<Row> expected = {
            {"#1", "info@example.com", "[5..21]", {"$1: info", "$2: example.com"}},
            {"#2", "sales+eu@example.co.uk", "[25..47]", {"$1: sales+eu", "$2: example.co.uk"}},
        };
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(countText(), QStringLiteral("2"));
        EXPECT_EQ(
            previewText(),
            QStringLiteral("Mail [info at example.com] or [sales+eu at example.co.uk] for a price quote."));
    }
    // The preview wraps like the test text beside it: the sentence takes two rows, with no sideways scroll.
    EXPECT_TRUE(view->preview()->view()->wrapsAtWidth());
    EXPECT_GT(view->preview()->view()->rowCount(), 1);
}

// Preset buttons are named "preset_" plus the preset id and labelled in the current language.
// Clicking one sets only the pattern and the sample text; the replacement and the flags set
// beforehand survive.
TEST_F(RegexTesterViewTest, PresetsFillPatternAndSampleOnlyAndCarryTheirNames) {
    const char* turkish[] = {"E-posta",    "URL",          "IPv4 Adresi", "ISO Tarih",
                             "TR Telefon", "TC Kimlik No", "IBAN",        "SemVer Sürüm"};
    const auto& presets = Engine::regexPresets();
    // The Turkish labels are indexed by preset position, so the two lists must be the same length.
    ASSERT_EQ(presets.size(), std::size(turkish));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(control<QLabel>("presetsCaption")->text(), QStringLiteral("Hazır Kalıplar:"));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const std::string name = "preset_" + presets[i].id;
        EXPECT_EQ(control<VazeButton>(name.c_str())->text(), QString::fromUtf8(turkish[i])) << name;
    }

    QLineEdit* replacement = view->replacementField();
    // Selecting all first makes the typed text replace the seeded replacement instead of adding to
    // it.
    replacement->selectAll();
    QTest::keyClicks(replacement, "<$0>");
    EXPECT_EQ(viewModel->regexReplacement(), QStringLiteral("<$0>"));
    VedeRirurTest::click(control("caseInsensitiveToggle"));
    // Flags are captured after the case toggle so the check below proves the preset leaves them
    // alone.
    const RegexFlags flags = viewModel->regexFlags();
    VedeRirurTest::click(control("preset_ipv4"));
    // The third preset is the one the "preset_ipv4" button fills, matching the third Turkish
    // label.
    const auto& ipv4 = presets[2];
    EXPECT_EQ(viewModel->regexPattern(), QString::fromStdString(ipv4.pattern));
    EXPECT_EQ(viewModel->regexTestText(), QString::fromStdString(ipv4.sampleText));
    EXPECT_EQ(viewModel->regexReplacement(), QStringLiteral("<$0>"));
    EXPECT_EQ(viewModel->regexFlags(), flags);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(view->patternField()->text(), QString::fromStdString(ipv4.pattern));
    EXPECT_EQ(view->editor()->editor()->text(), QString::fromStdString(ipv4.sampleText));
    EXPECT_EQ(replacement->text(), QStringLiteral("<$0>"));
    // The sample text holds three addresses, so three matches.
    EXPECT_EQ(countText(), QStringLiteral("3"));
    EXPECT_TRUE(previewText().startsWith(QStringLiteral("Nodes: <192.168.1.42>, <10.0.0.1>")))
        << previewText().toStdString();
}

// Each keystroke writes the pattern to the view model. When the evaluation lands, the field must
// not be rewritten in a way that moves the cursor.
TEST_F(RegexTesterViewTest, TypingThePatternWritesTheViewModelAndKeepsTheCursor) {
    QLineEdit* field = view->patternField();
    field->selectAll();
    QTest::keyClicks(field, "e\\w+");
    EXPECT_EQ(viewModel->regexPattern(), QStringLiteral("e\\w+"));
    ASSERT_TRUE(waitSettled());
    // "e\w+" is four characters, so the cursor stays at the end, after the last typed key.
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_GT(view->matchModel()->rowCount(), 0);
}

// Copying the preview puts its text on the test clipboard and raises a non-error toast in the
// current language. List copies put each selected row's full match on its own line.
TEST_F(RegexTesterViewTest, CopiesThePreviewAndTheSelectedRows) {
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        VedeRirurTest::click(view->preview()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, previewText());
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
        EXPECT_FALSE(viewModel->toastIsError());
    }

    GlassGrowingListView* list = view->matchList();
    // The seeded email preset gives two rows; row 1 is the second address.
    selectRows({1});
    list->setFocus();
    QTest::keySequence(list, QKeySequence::Copy);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("sales+eu@example.co.uk"));
    // Both rows selected, listed out of order; the copy still follows row order.
    selectRows({1, 0});
    QTest::keySequence(list, QKeySequence::Copy);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("info@example.com\nsales+eu@example.co.uk"));

    // The context menu over an unselected row selects it; its items are those of every read-only text.
    const auto openMenu = [list](int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &menuEvent);
        return std::unique_ptr<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    };
    desktop.clipboard->text.reset();
    // Sets the current language to Turkish so the menu items show Turkish text, and resets it to
    // English at the end so later tests start in English.
    VazeLanguage::setCurrent(VazeLanguage::tr);
    selectRows({1});
    // Row 1 is selected, but the menu opens over row 0, which selects row 0 alone; copying then
    // gives only the first address.
    std::unique_ptr<QMenu> menu = openMenu(0);
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text() + u'\t' + action->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Kopyala\tCtrl+C"), QStringLiteral("Tümünü Seç\tCtrl+A")}));
    menu->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("info@example.com"));

    // Select All, then Copy: every row.
    menu = openMenu(0);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
    menu = openMenu(0);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    QStringList all;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        all << list->model()->index(row, 0).data(RegexMatchListModel::fullMatchRole).toString();
    // At least two rows, so the joined text proves that rows are separated by a newline.
    EXPECT_GT(all.size(), 1);
    EXPECT_EQ(desktop.clipboard->text, all.join(u'\n'));
    VazeLanguage::setCurrent(VazeLanguage::en);
}

// The list's height follows its row count until it reaches its height limit and then scrolls. It
// paints rows through its delegate, adding no child objects however many rows there are.
TEST_F(RegexTesterViewTest, TheListGrowsWithItsRowsUpToThePageThenScrollsWithoutWidgetsPerRow) {
    GlassGrowingListView* list = view->matchList();
    ASSERT_EQ(view->matchModel()->rowCount(), 2);
    // The seeded preset's two rows each take the single-line row height.
    const int rowHeight = RegexMatchDelegate::rowHeight();
    EXPECT_EQ(list->height(), 2 * rowHeight);
    // Child count with two rows, kept to show that 5000 rows add no widgets.
    const qsizetype childrenWithTwoRows = list->findChildren<QObject*>().size();

    viewModel->setRegexPattern(QStringLiteral("x"));
    // 5000 "x" characters against the pattern "x" give one match per character, so 5000 rows.
    viewModel->setRegexTestText(QString(5000, u'x'));
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(view->matchModel()->rowCount(), 5000);
    QCoreApplication::processEvents();
    // Height is capped at heightLimit, which stays below the page's viewport height, so the list
    // scrolls instead of stretching the page.
    EXPECT_EQ(list->height(), list->heightLimit());
    EXPECT_LT(list->height(), view->page()->viewport()->height());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->findChildren<QObject*>().size(), childrenWithTwoRows);
    // The row painting copes with a four-digit number column and rows scrolled to the end.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_FALSE(list->grab().isNull());

    view->resize(1000, 900);
    QCoreApplication::processEvents();
    // After the view is resized the list still fills its limit, since the limit follows the page
    // size.
    EXPECT_EQ(list->height(), list->heightLimit()) << "the limit follows the page";
    viewModel->setRegexTestText(QStringLiteral("xxx"));
    ASSERT_TRUE(waitSettled());
    // Three rows again shrink the list back to three row heights.
    EXPECT_EQ(list->height(), 3 * rowHeight);
}

// The pattern "(a+)+$" on forty "a" characters and a "b" makes the engine stop with a "Matching
// was stopped" message. The error pill elides that message to one line, ending in U+2026.
TEST_F(RegexTesterViewTest, TheFailurePillIsElidedWithinItsLine) {
    viewModel->setRegexPattern(QStringLiteral("(a+)+$"));
    viewModel->setRegexTestText(QString(40, u'a') + u'b');
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(view->errorPill()->isVisible());
    const QString message = view->errorMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Matching was stopped"))) << message.toStdString();
    const QString shown = view->errorPill()->textView()->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The pill gets all the width it asks for, and that fits beside the 280-pixel field.
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QWidget* row = control("replaceRow");
    const QRect pill = view->errorPill()->geometry();
    // The pill is given its full size hint, which fits inside the replace row, to the right of the
    // 280-pixel replacement field.
    EXPECT_EQ(pill.width(), view->errorPill()->sizeHint().width());
    EXPECT_LE(pill.right(), row->width());
    EXPECT_EQ(view->replacementField()->width(), 280);
    EXPECT_GE(pill.left(), view->replacementField()->geometry().right());
}

// Four setters in a row before settling are combined into one evaluation. Changing the language or
// another tool's input starts none.
TEST_F(RegexTesterViewTest, OneEvaluationPerChangeAndNoneForALanguageChange) {
    // The counter is shared with the hook, which runs on the worker's thread, so it is atomic and
    // kept alive by shared ownership.
    auto evaluations = std::make_shared<std::atomic<int>>(0);
    view->evaluationWorker().setJobStartHook([evaluations] { ++*evaluations; });
    viewModel->setRegexPattern(QStringLiteral("b+"));
    viewModel->setRegexTestText(QStringLiteral("abba"));
    viewModel->setRegexReplacement(QStringLiteral("-"));
    viewModel->setRegexFlags({true, false, false});
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(evaluations->load(), 1);
    // Case-insensitive "b+" on "abba" matches "bb" once, giving "a-a".
    EXPECT_EQ(previewText(), QStringLiteral("a-a"));
    viewModel->setLanguage(VazeLanguage::tr);
    viewModel->setSqlInput(QStringLiteral("select 1"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(evaluations->load(), 1);
    // The editor caption is translated with no new evaluation, so translation does not go through
    // the worker.
    EXPECT_EQ(view->editor()->findChild<QLabel*>(QStringLiteral("caption"))->text(),
              QString::fromUtf8("TEST METNİ"));
}

// ---- On the worker ----

TEST_F(RegexTesterViewTest, ARunawayIsStoppedOnTheWorkerAndAPatternTypedMeanwhileWins) {
    // Forty "a" characters then a "b": for "(a+)+$" the final "$" keeps failing, so the engine
    // backtracks until it stops the match.
    const QString text = QString(40, u'a') + u'b';
    const QString runaway = QStringLiteral("(a+)+$");
    std::vector<QString> shownErrors;
    // Records the error message at each model reset, that is each time a result is applied, so
    // stale results that get shown are caught.
    QObject::connect(view->matchModel(), &QAbstractItemModel::modelReset, view.get(),
                     [&] { shownErrors.push_back(view->errorMessage()); });
    {
        // The latch holds the worker's job until release, so the test can look at the view while
        // evaluation is pending.
        ToolWorkerLatch latch(view->evaluationWorker());
        viewModel->setRegexTestText(text);
        viewModel->setRegexPattern(runaway);
        QCoreApplication::processEvents(); // the refresh hands it to the worker
        ASSERT_TRUE(latch.waitUntilHeld());
        // With the job held, no error shows, so the view has not evaluated the pattern on the GUI
        // thread.
        EXPECT_FALSE(view->errorPill()->isVisible()) << "nothing computed on the GUI thread";
        latch.release();
        ASSERT_TRUE(waitSettled());
    }
    EXPECT_TRUE(view->errorPill()->isVisible());
    EXPECT_EQ(view->errorMessage(), engineMessage(runaway, text));
    EXPECT_TRUE(view->errorMessage().startsWith(QStringLiteral("Matching was stopped")));
    // On failure the preview shows the test text unchanged and the list is empty.
    EXPECT_EQ(previewText(), text);
    EXPECT_EQ(view->matchModel()->rowCount(), 0);

    // The runaway again, then a pattern typed before its result arrives: only the typed one shows.
    viewModel->setRegexPattern(QStringLiteral("a"));
    ASSERT_TRUE(waitSettled());
    shownErrors.clear();
    ToolWorkerLatch latch(view->evaluationWorker());
    viewModel->setRegexPattern(runaway);
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    view->patternField()->selectAll();
    // Typing replaces the pattern while the runaway is held on the worker; the typed pattern must
    // win once the worker is released.
    QTest::keyClicks(view->patternField(), "a+b");
    QCoreApplication::processEvents();
    latch.release();
    ASSERT_TRUE(waitSettled());
    // Waits until the worker has finished, so a late runaway result would already have been
    // applied before the checks below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->evaluationWorker().isRunning(); }));
    QCoreApplication::processEvents();
    // Exactly one reset, with no error: the runaway's result was dropped.
    EXPECT_EQ(shownErrors, std::vector<QString>{QString()});
    EXPECT_FALSE(view->errorPill()->isVisible());
    EXPECT_EQ(countText(), QStringLiteral("1"));
    // "a+b" matches all forty "a" characters and the "b", 41 units from 0.
    EXPECT_EQ(rows(), (std::vector<Row>{{"#1", QString(40, u'a') + u'b', "[0..41]", {}}}));
}

// Many short lines where each line's attempts stay under their own limit: a pattern set while the
// evaluation runs is shown, the old evaluation ends without its result ever showing, and the view goes
// without waiting for a runaway (its pool thread ends too).
TEST_F(RegexTesterViewTest, ANewPatternReplacesARunningEvaluationAndTheViewGoesAtOnce) {
    // The seeded anchorsMatchLines flag makes "^" and "$" work per line, so the runaway's
    // backtracking is bounded line by line.
    ASSERT_TRUE(viewModel->regexFlags().anchorsMatchLines);
    QString lines;
    // 3000 lines of 21 "a" characters, "!" and a newline, each 23 units; "$" fails on every line
    // because "!" comes before the newline.
    for (int i = 0; i < 3'000; ++i)
        lines += QString(21, u'a') + QStringLiteral("!\n");
    // "b" matches nothing, giving a settled baseline before the reset counter is attached.
    viewModel->setRegexPattern(QStringLiteral("b"));
    viewModel->setRegexTestText(lines);
    ASSERT_TRUE(waitSettled());
    std::vector<QString> shownErrors;
    QObject::connect(view->matchModel(), &QAbstractItemModel::modelReset, view.get(),
                     [&] { shownErrors.push_back(view->errorMessage()); });
    auto started = std::make_shared<std::atomic<int>>(0);
    view->evaluationWorker().setJobStartHook([started] { ++*started; });
    const QString runaway = QStringLiteral("(a+)+$");

    viewModel->setRegexPattern(runaway);
    QCoreApplication::processEvents();
    // Waits until the runaway job has started, so the next pattern arrives while it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *started == 1; }));
    viewModel->setRegexPattern(QStringLiteral("a!"));
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->evaluationWorker().isRunning(); }));
    QCoreApplication::processEvents();
    // Only the "a!" result was applied: one reset with no error.
    EXPECT_EQ(shownErrors, std::vector<QString>{QString()});
    // "a!" occurs once on each of the 3000 lines.
    EXPECT_EQ(countText(), QStringLiteral("3000"));

    const int before = *started;
    viewModel->setRegexPattern(runaway);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *started > before; }));
    // Destroying the view while the runaway runs must not block, and the pool thread must still
    // finish within ten seconds.
    view.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
}

TEST_F(RegexTesterViewTest, TheWorkingMarkShowsWhileAResultIsPending) {
    // Holding the worker keeps the result pending for as long as the test needs.
    ToolWorkerLatch latch(view->evaluationWorker());
    auto* mark = control<QLabel>("workingMark");
    viewModel->setRegexPattern(QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitFor([mark] { return mark->isVisible(); }));
    // While a result is pending the preview carries a graphics effect that dims it.
    EXPECT_NE(view->preview()->graphicsEffect(), nullptr) << "the preview dims";
    latch.release();
    ASSERT_TRUE(waitSettled());
    // The mark hides once the result is applied.
    EXPECT_FALSE(mark->isVisible());
}

// ---- Every group, stable editors ----

// Ten groups: address, user, time, method, path, protocol, status, bytes, referrer, user agent.
const char* const nginxPattern =
    R"re(^(\S+) - (\S+) \[([^\]]+)\] "(\S+) (\S+) (\S+)" (\d{3}) (\d+) "([^"]*)" "([^"]*)"$)re";
// Three log lines, each a full match of nginxPattern line by line, so the list shows three rows.
const char* const nginxLog =
    "203.0.113.42 - - [13/Dec/2026:10:15:32 +0000] \"GET /api/v1/orders?page=2&limit=50 HTTP/1.1\" 200 5123 "
    "\"https://shop.example.com/cart\" \"Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 "
    "Firefox/128.0\"\n"
    "198.51.100.7 - alice [13/Dec/2026:10:15:33 +0000] \"POST /api/v1/login HTTP/2.0\" 302 0 \"-\" "
    "\"curl/8.5.0\"\n"
    "192.0.2.1 - - [13/Dec/2026:10:15:40 +0000] \"GET /health HTTP/1.1\" 404 153 \"-\" \"kube-probe/1.29\"\n";

// Sets the flags first, turning on only anchorsMatchLines so "^" and "$" match at each line.
// Pattern and text follow before any settle, so the view evaluates them together.
void showNginx(ToolsStudioViewModel& model) {
    RegexFlags flags;
    flags.anchorsMatchLines = true;
    model.setRegexFlags(flags);
    model.setRegexPattern(QString::fromLatin1(nginxPattern));
    model.setRegexTestText(QString::fromLatin1(nginxLog));
}

// Each row of the ten-group pattern lays out ten chips that wrap onto further lines within the
// row. This is checked both at the viewport width and at a narrow 560 pixels.
TEST_F(RegexTesterViewTest, EveryGroupOfATenGroupPatternIsAChipWithinItsRow) {
    showNginx(*viewModel);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(view->matchModel()->rowCount(), 3);
    GlassGrowingListView* list = view->matchList();
    QCoreApplication::processEvents();
    for (const int width : {list->viewport()->width(), 560}) {
        SCOPED_TRACE(width);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const QModelIndex index = view->matchModel()->index(row);
            // layout() is static and takes the index and a width, so it can be checked without
            // painting.
            const RegexMatchDelegate::Layout layout = RegexMatchDelegate::layout(index, width);
            ASSERT_EQ(layout.chips.size(), 10u);
            const int height = RegexMatchDelegate::rowHeight(layout.lines);
            EXPECT_GT(layout.lines, 1) << "the chips wrap onto further lines";
            qreal previousTop = 0;
            qreal previousRight = 0;
            for (const QRectF& chip : layout.chips) {
                EXPECT_LE(chip.right(), width) << "inside the row";
                EXPECT_LE(chip.bottom(), height);
                // In group order: left to right, then down.
                EXPECT_TRUE(chip.top() > previousTop || chip.left() > previousRight - 1);
                previousTop = chip.top();
                previousRight = chip.right();
            }
        }
    }
    // A value too long for a chip is elided there, its tooltip holding the whole.
    const QStringList chips =
        view->matchModel()->index(0).data(RegexMatchListModel::chipsRole).toStringList();
    // Group 4 of the first line is the request method.
    EXPECT_EQ(chips.at(3), QStringLiteral("$4: GET"));
    const RegexMatchDelegate::Layout first =
        RegexMatchDelegate::layout(view->matchModel()->index(0), list->viewport()->width());
    // The path chip is at least as wide as its text in the monospaced 11-point font, so it is not
    // elided.
    EXPECT_GE(first.chips[4].width(),
              QFontMetricsF(VevoZov::VazeFonts::monospaced(11)).horizontalAdvance(chips.at(4)))
        << "the path shows whole";
    // The user agent chip is no wider than chipLimit, so its value is elided.
    EXPECT_LE(first.chips[9].width(), RegexMatchDelegate::chipLimit) << "the user agent is elided";
    // A chip's tooltip is the glass one, in plain text, broken only at spaces: a path stays whole.
    for (const int chip : {4, 9}) {
        SCOPED_TRACE(chip);
        // Chip rectangles are relative to their row, so the row's top-left is added to get a
        // viewport point.
        const QPoint at = list->visualRect(view->matchModel()->index(0)).topLeft() +
                          first.chips[static_cast<std::size_t>(chip)].center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        const VevoZov::VazeGlassToolTip* tip = VevoZov::VazeGlassToolTip::shown();
        ASSERT_NE(tip, nullptr);
        const QString whole = chips.at(chip);
        EXPECT_EQ(tip->text(), whole);
        const QString shown = tip->findChild<QLabel*>(QStringLiteral("glassToolTipText"))->text();
        // Turning the label's line breaks back into spaces must give the whole chip text, so the
        // tooltip breaks lines only where there were spaces.
        EXPECT_EQ(QString(shown).replace(u'\n', u' '), whole) << "lines end only at spaces";
        VevoZov::VazeGlassToolTip::hideText();
    }
    // The list's row height equals the height from the layout's line count, so painting and the
    // size hint agree.
    EXPECT_EQ(list->visualRect(view->matchModel()->index(0)).height(),
              RegexMatchDelegate::rowHeight(
                  RegexMatchDelegate::layout(view->matchModel()->index(0), list->viewport()->width()).lines));
}

// Also run on a big screen at scale 1 and 2.
using RegexTesterViewScaledTest = RegexTesterViewTest;

// A group far longer than a chip: its chip and its tooltip hold the head the row shows, never the whole
// group (which the tooltip would otherwise measure on the GUI thread); the head, without a space, is broken
// where it would pass the screen's width.
TEST_F(RegexTesterViewScaledTest, AChipOfAHugeGroupHandsItsShownHeadToATooltipWithinTheScreen) {
    // Flags are cleared, so the pattern matches the single 200000-character line once.
    viewModel->setRegexFlags({});
    viewModel->setRegexPattern(QStringLiteral("^(.+)$"));
    viewModel->setRegexTestText(QString(200000, u'x'));
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(view->matchModel()->rowCount(), 1);
    GlassGrowingListView* list = view->matchList();
    QCoreApplication::processEvents();
    const QModelIndex index = view->matchModel()->index(0);
    const QString chip = index.data(RegexMatchListModel::chipsRole).toStringList().value(0);
    // The model hands the delegate only the first shownHead characters of the group, not all
    // 200000.
    EXPECT_EQ(chip, QStringLiteral("$1: ") + QString(RegexMatchListModel::shownHead, u'x'));
    const RegexMatchDelegate::Layout layout = RegexMatchDelegate::layout(index, list->viewport()->width());
    ASSERT_FALSE(layout.chips.empty());
    const QPoint at = list->visualRect(index).topLeft() + layout.chips.front().center().toPoint();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    const VevoZov::VazeGlassToolTip* tip = VevoZov::VazeGlassToolTip::shown();
    ASSERT_NE(tip, nullptr);
    // The tooltip text is the chip's bounded text, so the tooltip never measures the whole group.
    EXPECT_EQ(tip->text(), chip);
    const QString shown = tip->findChild<QLabel*>(QStringLiteral("glassToolTipText"))->text();
    // Removing line breaks and spaces must leave every character of the tooltip's shown head. With
    // no spaces in it, lines are broken inside the text to keep the tooltip within the screen.
    EXPECT_EQ(QString(shown).remove(u'\n').remove(u' '),
              VevoZov::VazeGlassToolTip::shownHead(chip).remove(u' '))
        << "the tooltip's bounded head, every character of it";
    const QRect screen = list->screen()->availableGeometry();
    // The tooltip's frame lies within the screen's available geometry.
    EXPECT_TRUE(screen.contains(tip->frameGeometry()))
        << tip->frameGeometry().width() << " wide on a screen " << screen.width() << " wide";
    VevoZov::VazeGlassToolTip::hideText();
}

// The editor and the preview have the same height, and neither changes when the pattern fails,
// matches nothing or matches three lines.
TEST_F(RegexTesterViewTest, TheEditorsHoldTheirHeightWhateverThePatternMatches) {
    // Fixes the view's size so that only the pattern can change the editors' heights.
    view->resize(1000, 720);
    showNginx(*viewModel);
    ASSERT_TRUE(waitSettled());
    QCoreApplication::processEvents();
    const int withMatches = view->editor()->height();
    EXPECT_EQ(view->preview()->height(), withMatches);
    for (const char* pattern : {"(", "nothing matches this", nginxPattern}) {
        SCOPED_TRACE(pattern);
        viewModel->setRegexPattern(QString::fromLatin1(pattern));
        ASSERT_TRUE(waitSettled());
        QCoreApplication::processEvents();
        EXPECT_EQ(view->editor()->height(), withMatches);
    }
    // They follow the window, never below their smallest.
    view->resize(1000, 900);
    QCoreApplication::processEvents();
    // Growing the view from 720 to 900 pixels high adds all 180 pixels to the editor.
    EXPECT_EQ(view->editor()->height(), withMatches + 180);
    view->resize(1000, 300);
    QCoreApplication::processEvents();
    // At 300 pixels high the editor's well stays at its smallest height of 170.
    EXPECT_GE(view->editor()->findChild<QWidget*>(QStringLiteral("well"))->height(), 170);
}

// In the studio window at its default size, the first access-log match shows with all ten chips, without
// scrolling the page.
TEST_F(RegexTesterViewTest, TheTenChipsOfTheFirstMatchShowAtTheDefaultSize) {
    // The full studio window at its default 1240 by 780 must show all ten chips of the first match
    // inside the list, the workspace viewport and the regex page viewport, without scrolling.
    showNginx(*viewModel);
    viewModel->setSelectedTool(VedeRirurCore::ToolIdentifier::regexTester);
    MainToolsStudioView window(*viewModel);
    window.show();
    ASSERT_EQ(window.size(), QSize(1240, 780));
    auto* page =
        qobject_cast<RegexTesterView*>(window.workspace()->page(VedeRirurCore::ToolIdentifier::regexTester));
    ASSERT_NE(page, nullptr);
    // A whole-window evaluation can take longer, so the wait allows up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }, 10000));
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(page->matchModel()->rowCount(), 3);
    // What the window shows of the page: the workspace's viewport and the page's own.
    const auto shownArea = [&window](const QWidget* viewport) {
        return QRect(viewport->mapTo(&window, QPoint()), viewport->size());
    };
    const QRect workspace = shownArea(window.workspaceScroll()->viewport());
    const QRect regexPage = shownArea(page->findChild<QScrollArea*>(QStringLiteral("regexPage"))->viewport());
    GlassGrowingListView* list = page->matchList();
    const QModelIndex first = page->matchModel()->index(0);
    const RegexMatchDelegate::Layout layout = RegexMatchDelegate::layout(first, list->viewport()->width());
    ASSERT_EQ(layout.chips.size(), 10u);
    const QRect row = list->visualRect(first);
    for (const QRectF& chip : layout.chips) {
        // Chip rectangles are moved from row to list coordinates, then mapped into the window for
        // the containment checks.
        const QRect inList = chip.translated(row.topLeft()).toAlignedRect();
        const QRect inWindow(list->viewport()->mapTo(&window, inList.topLeft()), inList.size());
        EXPECT_TRUE(list->viewport()->rect().contains(inList)) << "within the list's own height";
        EXPECT_TRUE(workspace.contains(inWindow)) << inWindow.bottom() << " below " << workspace.bottom();
        EXPECT_TRUE(regexPage.contains(inWindow)) << inWindow.bottom() << " below " << regexPage.bottom();
    }
    EXPECT_GE(page->editor()->findChild<QWidget*>(QStringLiteral("well"))->height(), 170);
}

// docs/screenshots/regexTester-nginx.png (and @2x): the ten-group access-log pattern.
TEST_F(RegexTesterViewTest, NginxScreenshots) {
    // Saves the screenshots of the access-log pattern, each the window's default size.
    showNginx(*viewModel);
    const QImage image = VedeRirurTest::saveStudioScreenshots(
        *viewModel, VedeRirurCore::ToolIdentifier::regexTester, QStringLiteral("regexTester-nginx"));
    EXPECT_EQ(image.size(), QSize(1240, 780));
}

// ---- Screenshots ----

// docs/screenshots/regexTester-en.png, regexTester-tr.png (the seeded e-mail preset) and
// regexTester-error-en.png (pattern "("): the studio window at its default size.
TEST_F(RegexTesterViewTest, Screenshots) {
    // A null pattern means the seeded preset's pattern, saved before any shot changes it.
    struct Shot {
        const char* name;
        VazeLanguage language;
        const char* pattern;
    };
    const Shot shots[] = {{"regexTester-en", VazeLanguage::en, nullptr},
                          {"regexTester-tr", VazeLanguage::tr, nullptr},
                          {"regexTester-error-en", VazeLanguage::en, "("}};
    const QString seeded = viewModel->regexPattern();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setRegexPattern(shot.pattern ? QString::fromLatin1(shot.pattern) : seeded);
        // The test text's editor at both scales.
        for (const int scale : {1, 2}) {
            // The error shot is saved at scale 1 only; the preset shots are saved at both scales.
            if (scale == 2 && shot.pattern)
                continue;
            const QImage image =
                VedeRirurTest::saveStudioScreenshot(*viewModel, VedeRirurCore::ToolIdentifier::regexTester,
                                                    QString::fromLatin1(shot.name), {}, scale);
            // The image size grows with the scale, so scale 2 doubles both sides.
            EXPECT_EQ(image.size(), QSize(1240, 780) * scale);
        }
    }
}

} // namespace
