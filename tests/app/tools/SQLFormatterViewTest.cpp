/*
 * Checks the SQL formatter view against FormatAndConvertEngine::formatSQL called directly, so the
 * view only has to pass its input and the uppercase option through. Each test sets a view model
 * property or presses a named control, then reads what the output panel holds and what its viewer
 * displays. The tests expect those two to match, except that an empty result displays as a dash. A
 * subclass runs every computation on the worker, with a latch holding the first one, to check that
 * only the latest input is shown and copied. The last tests save screenshots and compare the
 * English and Arabic renderings of the output.
 */
#include "tools/SQLFormatterView.h"
#include "widgets/GlassCodeEditor.h"

#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "format/FormatAndConvertEngine.h"
#include "platform/VazeBundle.h"
#include "studio/ToolCatalog.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;

namespace {

// The copy test loops over these two languages in this order; the relabel test uses its own order,
// with Turkish first.
const VazeLanguage bothLanguages[] = {VazeLanguage::en, VazeLanguage::tr};

// This is the reference rendering: the engine formats the same text directly, so each expectation
// follows the engine instead of a hard-coded string.
QString formatted(const QString& sql, bool uppercase) {
    return QString::fromStdString(
        VedeRirurCore::FormatAndConvertEngine::formatSQL(sql.toStdString(), uppercase));
}

class SQLFormatterViewTest : public VedeRirurTest::ToolViewTest<SQLFormatterView> {
protected:
    // content() is the text the panel holds, and outputShown() is what its viewer displays; the
    // empty-input test expects these to differ.
    QString outputText() { return view->output()->content(); }
    QString outputShown() { return view->output()->view()->text(); }
};

// The fixture's seeded query is formatted at once. Typed text then replaces it, the sample button
// replaces the typed text in both the view model and the editor, and the case toggle re-renders
// the output in either direction.
TEST_F(SQLFormatterViewTest, TheSampleReplacesATypedInputAndShowsTheKeywordsInTheOptionsCase) {
    // This pins the sample at 124 characters, so any edit to the sample fails here first.
    EXPECT_EQ(SQLFormatterView::createTableSample().size(), 124);
    EXPECT_EQ(outputText(), formatted(viewModel->sqlInput(), true)) << "the seeded query, formatted at once";

    // Selecting everything first makes the typed text replace the seeded query instead of being
    // inserted into it.
    view->editor()->editor()->selectAll();
    QTest::keyClicks(view->editor()->editor(), "select 1");
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->sqlInput(), QStringLiteral("select 1"));
    // Worked case: "select 1" comes back with the keyword uppercased and the column on its own
    // line, indented by four spaces.
    EXPECT_EQ(outputText(), QStringLiteral("SELECT\n    1"));

    press("loadSampleButton");
    EXPECT_EQ(viewModel->sqlInput(), SQLFormatterView::createTableSample());
    EXPECT_EQ(view->editor()->editor()->text(), SQLFormatterView::createTableSample());
    ASSERT_TRUE(viewModel->sqlUppercaseKeywords());
    EXPECT_EQ(outputText(), formatted(SQLFormatterView::createTableSample(), true));
    // Each multi-word keyword must appear uppercased as a whole phrase, not only its first word.
    for (const char* keyword : {"CREATE TABLE", "PRIMARY KEY", "NOT NULL", "DEFAULT"})
        EXPECT_TRUE(outputText().contains(QString::fromLatin1(keyword))) << keyword;
    EXPECT_EQ(outputShown(), outputText());

    // Unchecking re-renders on the next turn, in the other casing.
    auto* toggle = control<QAbstractButton>("uppercaseToggle");
    // The toggle starts checked, matching sqlUppercaseKeywords being true above.
    EXPECT_TRUE(toggle->isChecked());
    VedeRirurTest::click(toggle);
    EXPECT_FALSE(viewModel->sqlUppercaseKeywords());
    QCoreApplication::processEvents();
    EXPECT_EQ(outputText(), formatted(SQLFormatterView::createTableSample(), false));
    // Lowercase output is checked on the text itself: it must begin with "create table sessions",
    // and no uppercase PRIMARY may remain.
    EXPECT_TRUE(outputText().startsWith(QStringLiteral("create table sessions")))
        << outputText().toStdString();
    EXPECT_FALSE(outputText().contains(QStringLiteral("PRIMARY")));
    EXPECT_EQ(outputShown(), outputText());

    // Setting the property directly, without touching the toggle, must both re-check the toggle
    // and re-render, so the binding works from the view model side too.
    viewModel->setSqlUppercaseKeywords(true);
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(outputText().startsWith(QStringLiteral("CREATE TABLE sessions")));
}

// Each copy button is pressed in each language. Both must put the same uppercase-formatted sample
// on the clipboard; they differ only in their toast, which is never an error.
TEST_F(SQLFormatterViewTest, BothCopiesCopyTheSameTextWithTheirOwnToasts) {
    struct Case {
        const char* button;
        const char* toastEN;
        const char* toastTR;
    };
    const Case cases[] = {
        {"copyFormattedButton", "Formatted SQL copied", "Biçimlenmiş SQL kopyalandı"},
        {"copyButton", "Copied to clipboard", "Panoya kopyalandı"},
    };
    press("loadSampleButton");
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " in " + language.rawValue().toStdString());
            // Clearing the clipboard to no value keeps a press that copies nothing from passing on
            // a leftover from the previous case.
            desktop.clipboard->text.reset();
            press(c.button);
            EXPECT_EQ(desktop.clipboard->text, formatted(SQLFormatterView::createTableSample(), true));
            EXPECT_EQ(viewModel->toastMessage(),
                      QString::fromUtf8(language == VazeLanguage::en ? c.toastEN : c.toastTR));
            EXPECT_FALSE(viewModel->toastIsError());
        }
    }
}

// An empty input formats to an empty string that displays as a dash. Copying must then leave the
// clipboard alone and report "Nothing to copy".
TEST_F(SQLFormatterViewTest, AnEmptyInputShowsTheFormattersEmptyOutput) {
    viewModel->setSqlInput(QString());
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(outputText(), formatted(QString(), true));
    EXPECT_EQ(outputText(), QString());
    EXPECT_EQ(outputShown(), QStringLiteral("—"));
    // A known earlier value lets the check tell "nothing copied" apart from "an empty text
    // copied".
    desktop.clipboard->text = QStringLiteral("before");
    press("copyFormattedButton");
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("before"))
        << "neither the panel's dash nor an empty text";
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Nothing to copy"));
}

// Switching the language must relabel the same widgets. The buttons and both captions are read
// after each switch, Turkish first, so the final English pass proves the switch back.
TEST_F(SQLFormatterViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* name;
        QString en;
        QString tr;
    };
    const Probe probes[] = {
        {"uppercaseToggle", QStringLiteral("UPPERCASE SQL Keywords"),
         QStringLiteral("SQL Anahtar Kelimeleri BÜYÜK HARF")},
        {"loadSampleButton", QStringLiteral("Load CREATE TABLE Sample"),
         QStringLiteral("CREATE TABLE Örneği")},
        {"copyFormattedButton", QStringLiteral("Copy Formatted SQL"), QStringLiteral("Biçimli SQL Kopyala")},
        {"copyButton", QStringLiteral("Copy"), QStringLiteral("Kopyala")},
    };
    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("RAW SQL QUERY"), QStringLiteral("HAM SQL SORGUSU")},
        {QStringLiteral("FORMATTED SQL"), QString::fromUtf8("BİÇİMLENMİŞ SQL")},
    };
    // This counts refreshed emissions from here on. One per language switch gives the two checked
    // below.
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    for (const VazeLanguage language : {VazeLanguage::tr, VazeLanguage::en}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        const bool en = language == VazeLanguage::en;
        for (const Probe& probe : probes)
            EXPECT_EQ(control<QAbstractButton>(probe.name)->text(), en ? probe.en : probe.tr) << probe.name;
        EXPECT_EQ(findControl<QLabel>(view->editor(), QStringLiteral("caption"))->text(),
                  en ? captions[0].first : captions[0].second);
        EXPECT_EQ(findControl<QLabel>(view->output(), QStringLiteral("caption"))->text(),
                  en ? captions[1].first : captions[1].second);
    }
    // The input has no caption actions, yet both text areas stand level and equally tall.
    const auto areaGeometry = [this](QWidget* area) {
        // Maps each area's origin into view coordinates, so the editor and the output viewer can
        // be compared even though they sit at different depths.
        return QRect(area->mapTo(view.get(), QPoint()), area->size());
    };
    EXPECT_EQ(areaGeometry(view->editor()->editor()).top(), areaGeometry(view->output()->view()).top());
    EXPECT_EQ(areaGeometry(view->editor()->editor()).height(), areaGeometry(view->output()->view()).height());
    // Copy Formatted SQL is the primary action; the sample button is not.
    EXPECT_TRUE(control<VevoZov::VazeButton>("copyFormattedButton")->isPrimary());
    EXPECT_FALSE(control<VevoZov::VazeButton>("loadSampleButton")->isPrimary());
    EXPECT_EQ(refreshed.count(), 2);
    // The JSON input is a property this view does not read, so changing it must leave the refresh
    // count at two.
    viewModel->setJsonInput(QStringLiteral("[]"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 2) << "a property the view does not read";
}

// ---- On the worker (threshold forced low, the first computation held by a latch) ----

class SQLFormatterViewWorkerTest : public SQLFormatterViewTest {
protected:
    // A threshold of 0 sends every computation to the worker. contentShown appends each output the
    // panel actually shows, in order.
    void SetUp() override {
        SQLFormatterViewTest::SetUp();
        view->setWorkerThreshold(0);
        QObject::connect(view->output(), &GlassCodeOutput::contentShown, view.get(),
                         [this] { shownOutputs.push_back(view->output()->content()); });
    }
    // This is the ordered list of outputs the panel has shown, filled by the contentShown
    // connection in SetUp.
    std::vector<QString> shownOutputs;
};

// The latch holds the first edit in the worker while a second edit and a copy arrive. The copy
// must wait for a result and copy the second query's output, and the first result must never be
// shown.
TEST_F(SQLFormatterViewWorkerTest, TwoQuickEditsShowTheSecondOnlyAndACopyMeanwhileCopiesIt) {
    ToolWorkerLatch latch(view->outputWorker());
    viewModel->setSqlInput(QStringLiteral("select a from first_table"));
    QCoreApplication::processEvents(); // the refresh hands it to the worker
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setSqlInput(QStringLiteral("select b from second_table"));
    VedeRirurTest::click(control("copyFormattedButton"));
    // Until the latch releases, neither the clipboard nor the toast may change, so the copy is not
    // served from the stale output.
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    const QString second = formatted(QStringLiteral("select b from second_table"), true);
    EXPECT_EQ(*desktop.clipboard->text, second);
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Formatted SQL copied"));
    ASSERT_TRUE(waitSettled());
    // Waits for the worker to stop, then drains the event queue, so a late first result would have
    // reached shownOutputs before the check below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->outputWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownOutputs, std::vector<QString>{second});
    EXPECT_EQ(outputText(), second);
}

// While the latch holds the computation, the working mark shows and the output panel carries a
// graphics effect. After release the mark hides and the result appears.
TEST_F(SQLFormatterViewWorkerTest, TheOutputDimsWithTheWorkingMarkWhilePending) {
    ToolWorkerLatch latch(view->outputWorker());
    auto* mark = control<QLabel>("workingMark");
    viewModel->setSqlInput(QStringLiteral("select 2"));
    ASSERT_TRUE(QTest::qWaitFor([mark] { return mark->isVisible(); }));
    EXPECT_NE(view->output()->graphicsEffect(), nullptr);
    latch.release();
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(outputText(), formatted(QStringLiteral("select 2"), true));
}

// ---- Screenshots ----

// docs/screenshots/sqlFormatter-en.png and -tr.png: the studio window with the CREATE TABLE sample.
TEST_F(SQLFormatterViewTest, Screenshots) {
    // Each name serves both as the screenshot name and as the trace label.
    const std::pair<const char*, VazeLanguage> shots[] = {{"sqlFormatter-en", VazeLanguage::en},
                                                          {"sqlFormatter-tr", VazeLanguage::tr}};
    // The input is set once; only the language changes between the two shots.
    viewModel->setSqlInput(SQLFormatterView::createTableSample());
    for (const auto& [name, language] : shots) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        const QImage image =
            VedeRirurTest::saveStudioScreenshot(*viewModel, VedeRirurCore::ToolIdentifier::sqlFormatter,
                                                QString::fromLatin1(name), [](QWidget* page) {
                                                    // The callback receives the page the studio shows
                                                    // for this tool and checks that it is this view.
                                                    EXPECT_NE(qobject_cast<SQLFormatterView*>(page), nullptr)
                                                        << "the studio shows this view";
                                                });
        // The studio window is captured at 1240 by 780.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

// docs/screenshots/sqlFormatter-ar.png (and @2x): the output of the CREATE TABLE sample in the mirrored
// window; the formatted SQL reads left to right and from the left edge, pixel for pixel as in English.
TEST_F(SQLFormatterViewTest, ArabicScreenshotReadsTheOutputAsInEnglish) {
    // The same CREATE TABLE sample is captured in both languages, so only the language and the
    // mirroring differ.
    viewModel->setSqlInput(SQLFormatterView::createTableSample());
    // The packs of the source tree, so that the screenshot shows the Arabic texts around the code.
    VevoZov::VazeBundle::overrideLayout(
        {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
    resetSharedStore();
    // Captures the sqlOutput text area in English and then in Arabic; only the Arabic call passes
    // a screenshot name.
    const QImage english =
        VedeRirurTest::codeOutputTextArea(*viewModel, VedeRirurCore::ToolIdentifier::sqlFormatter,
                                          QStringLiteral("sqlOutput"), VazeLanguage::en);
    const QImage arabic = VedeRirurTest::codeOutputTextArea(
        *viewModel, VedeRirurCore::ToolIdentifier::sqlFormatter, QStringLiteral("sqlOutput"),
        VazeLanguage::ar, QStringLiteral("sqlFormatter-ar"));
    // A null image means a capture failed, so the comparison stops here.
    ASSERT_FALSE(english.isNull());
    ASSERT_FALSE(arabic.isNull());
    // sameCommonPixels compares the two captures, so mirroring the window must neither move nor
    // flip the code.
    EXPECT_TRUE(VedeRirurTest::sameCommonPixels(english, arabic));
}

} // namespace
