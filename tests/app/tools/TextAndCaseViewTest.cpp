/*
 * Tests the text and case tool view against its view model and the format engine: the statistic
 * pills, one card per case mode with a cut preview and a whole copy, the line tools that rewrite
 * the source text, labels in English and Turkish, and screenshots. Each test drives the view
 * model, waits for the view to settle, then reads widgets found by object name. Expected card
 * texts and statistics come from calling the engine directly, so the view is checked against the
 * same conversion it uses. A derived fixture drops the worker threshold to zero and holds a job
 * with a latch, to test results that arrive after newer input.
 */
#include "tools/TextAndCaseView.h"
#include "widgets/GlassCodeEditor.h"

#include "widgets/GlassLineLimitedLabel.h"
#include "widgets/GlassTextEditor.h"

#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "../../kit/KitTestSupport.h"
#include "../StudioViewTestSupport.h"
#include "../viewmodel/StudioFakes.h"

#include "design/VazeButton.h"
#include "format/FormatAndConvertEngine.h"
#include "foundation/VazeByteFormatter.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using VedeRirurCore::TextCaseMode;
using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// Wraps the engine's UTF-8 text using its explicit length, so a string_view that is not
// null-terminated still converts whole.
QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Round-trips through std::string because the engine converts UTF-8 bytes. The result is the text
// a card should show for the mode.
QString converted(const QString& text, TextCaseMode mode) {
    return fromEngine(Engine::convertCase(text.toStdString(), mode));
}

class TextAndCaseViewTest : public VedeRirurTest::ToolViewTest<TextAndCaseView> {
protected:
    // Every test sets its input through this, so the view has finished recomputing before anything
    // is read. A failed wait stops only this helper, because an ASSERT in a void helper returns
    // from the helper, not from the test.
    void input(const QString& text) {
        viewModel->setTextInput(text);
        ASSERT_TRUE(waitSettled());
    }
    // Defaults to QWidget, so a caller that only needs a click or a height names no type.
    template <typename T = QWidget>
    T* control(const QString& name) {
        return findControl<T>(view.get(), name);
    }
    // The five pills' values: characters, without spaces, words, lines, UTF-8 size.
    QStringList pillValues() {
        QStringList values;
        // The pills are named statPill0 to statPill4 and are read in that order, which is the
        // order every expected list in these tests follows.
        for (int i = 0; i < 5; ++i)
            values << findControl<QLabel>(control(QStringLiteral("statPill%1").arg(i)),
                                          QStringLiteral("statPillValue"))
                          ->text();
        return values;
    }
    // Reads a pill's caption label, where pillValues reads the value beside it.
    QString pillLabel(int i) {
        return findControl<QLabel>(control(QStringLiteral("statPill%1").arg(i)),
                                   QStringLiteral("statPillLabel"))
            ->text();
    }
    // A line tool may run on the line-tool worker, so the click is followed by a wait before the
    // text is checked.
    void clickLineTool(const char* name) {
        VedeRirurTest::click(control(QString::fromLatin1(name)));
        ASSERT_TRUE(waitSettled());
    }
    // The copy button is named after the mode's id. No wait follows: the inline tests read the
    // clipboard at once, and the worker tests wait for it themselves.
    void copyCard(TextCaseMode mode) {
        VedeRirurTest::click(control(QStringLiteral("caseCopy_") + fromEngine(VedeRirurCore::id(mode))));
    }
};

// With empty text, each count is zero and the size is the formatted zero bytes. Every card shows
// an em dash, and a copy from any card leaves the clipboard as it was and raises an error toast in
// the current language.
TEST_F(TextAndCaseViewTest, EmptyInputShowsZerosDashesAndLeavesNothingToCopy) {
    input(QString());
    EXPECT_EQ(pillValues(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                         QStringLiteral("0"), VevoZov::VazeByteFormatter::format(0)}));
    for (const TextCaseMode mode : VedeRirurCore::allTextCaseModes) {
        SCOPED_TRACE(std::string(VedeRirurCore::rawValue(mode)));
        EXPECT_EQ(view->caseText(mode)->text(), QStringLiteral("\u2014"));
    }
    struct Case {
        VazeLanguage language;
        TextCaseMode mode;
        const char* toast;
    };
    const Case cases[] = {
        {VazeLanguage::en, TextCaseMode::camelCase, "Nothing to copy"},
        {VazeLanguage::tr, TextCaseMode::snakeCase, "Kopyalanacak bir şey yok"},
        {VazeLanguage::tr, TextCaseMode::titleCase, "Kopyalanacak bir şey yok"},
        {VazeLanguage::en, TextCaseMode::slugify, "Nothing to copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        viewModel->setLanguage(c.language);
        // Priming the clipboard with a known text tells a copy that did nothing apart from one
        // that wrote an empty string.
        desktop.clipboard->text = QStringLiteral("before");
        copyCard(c.mode);
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("before"));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.toast));
        EXPECT_TRUE(viewModel->toastIsError());
    }
}

// In the Turkish line the four letters İ, ı, ğ and ı take two UTF-8 bytes each, so 14 characters
// make 18 bytes. The accent after e joins it in one grapheme, so 13 code points count as 12
// characters and, with the accent's two bytes, make 14 bytes. The third text counts its two line
// breaks as characters and its empty line as a line.
TEST_F(TextAndCaseViewTest, PillsCountGraphemeClustersNotBytes) {
    struct Case {
        const char* name;
        QString text;
        QStringList pills;
    };
    const Case cases[] = {
        {"Turkish letters",
         QStringLiteral("İstanbul ığdır"),
         {"14", "13", "2", "1", VevoZov::VazeByteFormatter::format(18)}},
        {"combining accent",
         QStringLiteral("Cafe\u0301 au lait"),
         {"12", "10", "3", "1", VevoZov::VazeByteFormatter::format(14)}},
        {"three lines",
         QStringLiteral("one two\n\nthree"),
         {"14", "11", "3", "3", VevoZov::VazeByteFormatter::format(14)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes the typed text the whole input rather than text appended to the
        // previous case.
        input(QString());
        // Entered as an input method commits it, not set on the view model.
        VedeRirurTest::type(view->editor()->editor(), c.text);
        // Checks that the typed text reached the view model before the counts are awaited.
        EXPECT_EQ(viewModel->textInput(), c.text);
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(pillValues(), c.pills);
    }
}

TEST_F(TextAndCaseViewTest, CardsShowEachConversionAndCopyItWhole) {
    // Uses the view model's seeded text; the message on the first check below depends on it being
    // three short lines.
    const QString sample = viewModel->textInput();
    for (const TextCaseMode mode : VedeRirurCore::allTextCaseModes) {
        SCOPED_TRACE(std::string(VedeRirurCore::rawValue(mode)));
        const QString expected = converted(sample, mode);
        EXPECT_EQ(view->caseText(mode)->text(), expected) << "three short lines fit the card";
        EXPECT_FALSE(view->caseText(mode)->isCut());
        copyCard(mode);
        EXPECT_EQ(desktop.clipboard->text, expected);
        EXPECT_EQ(viewModel->toastMessage(),
                  QStringLiteral("Copied ") + fromEngine(VedeRirurCore::displayName(mode)));
    }
    // The label pointer is taken before the language change and read after it, so this also relies
    // on the card keeping the same label widget.
    const auto* name =
        findControl<QLabel>(control(QStringLiteral("caseCard_snakeCase")), QStringLiteral("caseName"));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(name->text(), QStringLiteral("snake_case")) << "card names are the same in every language";
}

TEST_F(TextAndCaseViewTest, ALongConversionIsCutAtThreeLinesButCopiedWhole) {
    // Five lines give a snake_case result of five lines, two more than a card shows. The card
    // keeps the first three and ends the third with an ellipsis, while a copy still gives all
    // five.
    const QString five = QStringLiteral("First Line\nSecond Line\nThird Line\nFourth Line\nFifth Line");
    input(five);
    const QString snake = converted(five, TextCaseMode::snakeCase);
    ASSERT_EQ(snake.count(u'\n'), 4);
    GlassLineLimitedLabel* card = view->caseText(TextCaseMode::snakeCase);
    EXPECT_TRUE(card->isCut());
    EXPECT_EQ(card->text(), QStringLiteral("first_line\nsecond_line\nthird_line\u2026"));
    copyCard(TextCaseMode::snakeCase);
    EXPECT_EQ(desktop.clipboard->text, snake);

    // One long line wraps, and is cut at the card's third line; the label holds a bounded head only.
    const QString words = QStringLiteral("lorem ipsum dolor ").repeated(20000);
    input(words);
    GlassLineLimitedLabel* upper = view->caseText(TextCaseMode::uppercase);
    EXPECT_TRUE(upper->isCut());
    EXPECT_EQ(upper->text().count(u'\n'), 2);
    EXPECT_LE(upper->head().text.size(), static_cast<qsizetype>(GlassLineLimitedLabel::headBytes));
    // section(u'\n', 2) is everything after the second break, that is, the third visual line with
    // its ellipsis.
    EXPECT_LE(upper->fontMetrics().horizontalAdvance(upper->text().section(u'\n', 2)),
              upper->contentsRect().width());
    copyCard(TextCaseMode::uppercase);
    // The copy is the whole conversion, not the wrapped head the card shows.
    EXPECT_EQ(desktop.clipboard->text, words.toUpper());
}

TEST_F(TextAndCaseViewTest, CardsAreEquallyHighWhateverTheirText) {
    // Six short lines followed by one long line of words that wraps, so the cards' conversions
    // differ in length and wrapping. Every card must still match the first card's height, and an
    // empty card must keep that height too.
    input(QStringLiteral("a\nb\nc\nd\ne\nf ") + QStringLiteral("long words ").repeated(60));
    int height = -1;
    for (const TextCaseMode mode : VedeRirurCore::allTextCaseModes) {
        const QWidget* card = control(QStringLiteral("caseCard_") + fromEngine(VedeRirurCore::id(mode)));
        if (height < 0)
            height = card->height();
        EXPECT_EQ(card->height(), height) << VedeRirurCore::rawValue(mode);
    }
    input(QString());
    EXPECT_EQ(control(QStringLiteral("caseCard_camelCase"))->height(), height)
        << "an empty card keeps its height";
}

// Each line tool rewrites the whole source text. The first case shows that reversing also turns CR
// LF breaks into LF. A single line and an empty text stay as they are, and trimming drops empty
// and whitespace-only lines along with the final break.
TEST_F(TextAndCaseViewTest, LineToolsRewriteTheText) {
    struct Case {
        const char* name;
        const char* button;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"reverse CR LF", "reverseButton", QStringLiteral("c\r\nb\r\na"), QStringLiteral("a\nb\nc")},
        {"reverse LF", "reverseButton", QStringLiteral("1\n2\n3"), QStringLiteral("3\n2\n1")},
        {"reverse one line", "reverseButton", QStringLiteral("only one line"),
         QStringLiteral("only one line")},
        {"reverse empty", "reverseButton", QString(), QString()},
        {"sort", "sortAscendingButton", QStringLiteral("pear\nApple\nbanana"),
         QStringLiteral("Apple\nbanana\npear")},
        {"sort descending", "sortDescendingButton", QStringLiteral("pear\nApple\nbanana"),
         QStringLiteral("pear\nbanana\nApple")},
        {"deduplicate", "deduplicateButton", QStringLiteral("a\nb\na\nb\nc"), QStringLiteral("a\nb\nc")},
        {"trim empty", "trimEmptyButton", QStringLiteral("a\n\n  \nb\n"), QStringLiteral("a\nb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input(c.before);
        clickLineTool(c.button);
        EXPECT_EQ(viewModel->textInput(), c.after);
        // Both the view model and the editor are checked, so the rewrite must also reach the
        // widget the user sees.
        EXPECT_EQ(view->editor()->editor()->text(), c.after);
    }
}

// Reversing the descending result must give the ascending one, so both sorts use the same order on
// these five lines, with the capitalised Alpha first.
TEST_F(TextAndCaseViewTest, SortAscendingThenDescendingGivesTheSameLinesReversed) {
    input(QStringLiteral("delta\nAlpha\ncharlie\nbravo\necho"));
    clickLineTool("sortAscendingButton");
    const QStringList ascending = viewModel->textInput().split(u'\n');
    clickLineTool("sortDescendingButton");
    QStringList descending = viewModel->textInput().split(u'\n');
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    EXPECT_EQ(ascending.first(), QStringLiteral("Alpha"));
}

// Turkish comes first, so each switch changes every text, and a label that is not relabelled
// fails.
TEST_F(TextAndCaseViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* name;
        QString en;
        QString tr;
    };
    const std::vector<Probe> probes = {
        {"sortAscendingButton", QStringLiteral("Sort A→Z"), QStringLiteral("Sırala A→Z")},
        {"sortDescendingButton", QStringLiteral("Sort Z→A"), QStringLiteral("Sırala Z→A")},
        {"deduplicateButton", QStringLiteral("Deduplicate Lines"), QStringLiteral("Tekrarları Sil")},
        {"reverseButton", QStringLiteral("Reverse Lines"), QStringLiteral("Satırları Ters Çevir")},
        {"trimEmptyButton", QStringLiteral("Trim Empty"), QStringLiteral("Boş Satırları Temizle")},
    };
    const QStringList pillsEN = {"Chars", "No Spaces", "Words", "Lines", "UTF-8"};
    const QStringList pillsTR = {"Karakter", "Boşluksuz", "Kelime", "Satır", "UTF-8"};
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        const bool en = language == VazeLanguage::en;
        for (const Probe& probe : probes)
            EXPECT_EQ(control<QAbstractButton>(QString::fromLatin1(probe.name))->text(),
                      en ? probe.en : probe.tr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pillLabel(i), (en ? pillsEN : pillsTR)[i]);
        EXPECT_EQ(findControl<QLabel>(view->editor(), QStringLiteral("caption"))->text(),
                  en ? QStringLiteral("SOURCE TEXT") : QString::fromUtf8("KAYNAK METİN"));
    }
}

// Number and JSON inputs belong to other tools and must not refresh this view; processEvents
// suffices there because nothing should start. Only the text input refreshes, and exactly once.
TEST_F(TextAndCaseViewTest, OnlyTheSourceTextRefreshes) {
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    viewModel->setNumberInput(QStringLiteral("7"));
    viewModel->setJsonInput(QStringLiteral("[]"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 0);
    viewModel->setTextInput(QStringLiteral("x"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(refreshed.count(), 1);
}

// ---- On the worker (threshold forced low, the first computation held by a latch) ----

class TextAndCaseViewWorkerTest : public TextAndCaseViewTest {
protected:
    // A threshold of zero sends every computation, however small, to the workers.
    void SetUp() override {
        TextAndCaseViewTest::SetUp();
        view->setWorkerThreshold(0);
    }
};

// The latch holds the job for "old text". Then "new text" arrives, and a copy is requested before
// any result exists. Nothing is copied until the latch releases. The copy is then the
// constant-case form of the newer text, not of the held one, and the first pill counts the 8
// characters of "new text".
TEST_F(TextAndCaseViewWorkerTest, ACopyWhilePendingCopiesTheNewerConversion) {
    ToolWorkerLatch latch(view->outputWorker());
    viewModel->setTextInput(QStringLiteral("old text"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setTextInput(QStringLiteral("new text"));
    copyCard(TextCaseMode::constantCase);
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    EXPECT_EQ(*desktop.clipboard->text, QStringLiteral("NEW_TEXT"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(pillValues().first(), QStringLiteral("8"));
}

TEST_F(TextAndCaseViewWorkerTest, ALineToolKeepsAnEditMadeMeanwhile) {
    input(QStringLiteral("b\na"));
    // The latch holds the sort of "b\na". The edit made meanwhile must survive: the sort result,
    // computed for the older text, must not replace the newer text.
    ToolWorkerLatch latch(view->lineToolWorker());
    VedeRirurTest::click(control(QStringLiteral("sortAscendingButton")));
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setTextInput(QStringLiteral("b\na\nc"));
    latch.release();
    // Waits until the worker stops, then lets any queued result be delivered, so the check below
    // sees whatever the stale result did.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->lineToolWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel->textInput(), QStringLiteral("b\na\nc"));

    // Unchanged meanwhile: applied.
    VedeRirurTest::click(control(QStringLiteral("reverseButton")));
    // With no edit in between, reversing "b\na\nc" is applied and gives c, a, b.
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewModel->textInput() == QStringLiteral("c\na\nb"); }));
}

// The cards convert only the text's first lines; what they show is the start of the whole conversion, and a
// copy is the whole conversion, for texts whose lines end in LF, CR LF, a lone CR, an empty line and a
// final LF; the statistics of a long ASCII text (counted in parts) are those of the whole text.
TEST_F(TextAndCaseViewWorkerTest, CardsShowTheStartOfTheWholeConversionAndCopyItWhole) {
    // The texts cover LF, CR LF, a lone CR, an empty line, a final LF, a repetition longer than
    // the card's lines, leading empty lines, and a long ASCII text of tabs, vertical tabs, form
    // feeds and CRs repeated 20,000 times.
    const QString lines = QStringLiteral("First Line here\nsecond-line\r\nTHIRD line\n\nfourth Σ\nfifth\n");
    const QString texts[] = {
        lines,
        lines.repeated(3),
        QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive"),
        QStringLiteral("one\rtwo\rthree\rfour\rfive\rsix\r\r\nseven"),
        QStringLiteral("\n\n\n\n\nafter empty lines"),
        QStringLiteral("x\ty\vz\fw\rv \n").repeated(20000) + QStringLiteral("last words"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        input(text);
        const std::string whole = text.toStdString();
        for (const TextCaseMode mode : VedeRirurCore::allTextCaseModes) {
            SCOPED_TRACE(std::string(VedeRirurCore::rawValue(mode)));
            const std::string expected = Engine::convertCase(whole, mode);
            // The expected card is the head of the whole conversion cut to cardLines, compared by
            // its text and its more flag. The view's conversion of the first lines must therefore
            // match the start of the whole one.
            const GlassLineLimitedLabel::Head head =
                GlassLineLimitedLabel::headOf(expected, TextAndCaseView::cardLines);
            EXPECT_EQ(view->caseText(mode)->head().text, head.text);
            EXPECT_EQ(view->caseText(mode)->head().more, head.more);
            // Reset before each copy, so the wait below ends on this copy's result and not on the
            // previous mode's.
            desktop.clipboard->text.reset();
            copyCard(mode);
            ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
            EXPECT_EQ(*desktop.clipboard->text, fromEngine(expected));
        }
        // The reference statistics are counted over the whole text in one engine call.
        const VedeRirurCore::TextStats stats = Engine::textStats(whole);
        EXPECT_EQ(pillValues(), (QStringList{QString::number(stats.characters),
                                             QString::number(stats.charactersWithoutSpaces),
                                             QString::number(stats.words), QString::number(stats.lines),
                                             VevoZov::VazeByteFormatter::format(stats.utf8Bytes)}));
    }
}

// ---- Screenshots ----

// docs/screenshots/textAndCase-en.png and textAndCase-tr.png: the studio window at its default size with the
// sample lines.
TEST_F(TextAndCaseViewTest, Screenshots) {
    // Each pass sets the language and saves the studio window on the text and case tool; the size
    // check holds the window at 1240 by 780.
    for (const auto& [name, language] : {std::pair{"textAndCase-en", VazeLanguage(VazeLanguage::en)},
                                         std::pair{"textAndCase-tr", VazeLanguage(VazeLanguage::tr)}}) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::textAndCase, QString::fromLatin1(name));
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

// mid(3) keeps the lines and UTF-8 pills: 2 lines, and 5 + 2 + 5 = 12 bytes.
TEST_F(TextAndCaseViewTest, PastedLineEndingsCountAsTheyAre) {
    input(QString());
    pasteOver(view->editor()->editor(), QStringLiteral("line1\r\nline2"));
    ASSERT_TRUE(waitSettled());
    // The counts read the pasted bytes: CR LF ends one line, and both count as bytes.
    EXPECT_EQ(pillValues().mid(3),
              (QStringList{QStringLiteral("2"), VevoZov::VazeByteFormatter::format(12)}));
}

} // namespace
