/*
 * Drives the JSON studio page through its real widgets. Each test either writes to the shared
 * ToolsStudioViewModel or clicks a control found by object name, waits until the view reports it
 * is settled, and then reads the pill, the output panel, the editor, the fake clipboard or the
 * toast. The fixture builds the view model over fake desktop services, so clipboard writes and
 * toasts can be observed without a real desktop. A derived fixture sends every computation to the
 * background workers and holds the first one with a latch, to check that only the newest result is
 * shown, copied or applied. The last tests render screenshots and compare mirrored Arabic output
 * with English pixels.
 */
#include "tools/JSONStudioView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/StatusBadgePill.h"

#include "widgets/GlassTextEditor.h"

#include "BidiTestSupport.h"
#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassSegmentedPicker.h"

#include "../../kit/KitTestSupport.h"
#include "../StudioViewTestSupport.h"
#include "../viewmodel/StudioFakes.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "format/FormatAndConvertEngine.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeBundle.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::findControl;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;
using VevoZov::vazeText;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// Builds the expected text with the same engine call the view relies on, so assertions compare
// against the engine rather than hand-written JSON; for example, formatted(json, 4) is what the
// output must read after the 4 Spaces segment is picked.
QString formatted(const QString& json, int indent, bool sortKeys = false) {
    return QString::fromStdString(Engine::formatJSON(json.toStdString(), indent, sortKeys));
}

// Each test gets a fresh fake desktop, view model and shown JSONStudioView. Tests reach widgets by
// object name through control() and wait on isSettled() instead of fixed delays.
class JSONStudioViewTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        // The view model is built over the fake desktop's services with a config file under the
        // environment's path, and it is set to English before the view is constructed from it.
        viewModel =
            std::make_unique<ToolsStudioViewModel>(desktop.services(path() / "config" / "config.json"));
        viewModel->setLanguage(VazeLanguage::en);
        view = std::make_unique<JSONStudioView>(*viewModel);
        // The view is shown, so that isVisible() checks and the refresh-on-show path behave as in
        // the app; SetUp fails the test if the first build has not settled in time.
        view->resize(1000, 720);
        view->show();
        ASSERT_TRUE(waitSettled());
    }

    void TearDown() override {
        // Releases the view before the view model it was constructed from, the reverse of SetUp's
        // order.
        view.reset();
        viewModel.reset();
        KitEnvironment::TearDown();
    }

    // Polls isSettled() while processing events, for up to 10 seconds. It returns false on
    // timeout, so callers wrap it in ASSERT_TRUE and stop rather than read half-updated widgets.
    bool waitSettled() {
        return QTest::qWaitFor([this] { return view->isSettled(); }, 10000);
    }
    // Sets the input and waits until every output shows it.
    void input(const QString& json) {
        viewModel->setJsonInput(json);
        ASSERT_TRUE(waitSettled());
    }
    // Finds a widget by object name anywhere under the view and casts it to T, which defaults to
    // QWidget.
    template <typename T = QWidget>
    T* control(const char* name) {
        return findControl<T>(view.get(), QString::fromLatin1(name));
    }
    QString outputText() { return view->output()->content(); }
    // Reads the label inside the status pill by its object name; this is how validity texts are
    // compared.
    QString pillText() { return control<QLabel>("statusBadgeText")->text(); }

    // The fake desktop records the clipboard's text, so tests set and inspect clipboard->text
    // directly.
    StudioFakes::Desktop desktop;
    std::unique_ptr<ToolsStudioViewModel> viewModel;
    std::unique_ptr<JSONStudioView> view;
};

// Every case runs in English and then in Turkish, and the expected pill texts hold in both. A
// parse error is checked only for its JSON Error: prefix, because the rest is the engine's
// message.
TEST_F(JSONStudioViewTest, PillAndOutputFollowTheInputInBothLanguages) {
    struct Case {
        const char* name;
        const char* input;
        bool valid;
        // The pill's text; empty means "starts with JSON Error: ".
        const char* pill;
    };
    // Counts are top-level only: the object has two keys (name, tools), and the array has three
    // items, the nested object counting as one.
    const Case cases[] = {
        {"empty", "", false, "Input is empty."},
        {"blank", " \n\t  \n", false, "Input is empty."},
        {"object", "{\"name\": \"Vede\", \"tools\": 15}", true, "Valid JSON object (2 keys)"},
        {"array", "[1, 2, {\"a\": null}]", true, "Valid JSON array (3 items)"},
        {"primitive", "  42  ", true, "Valid JSON primitive"},
        {"parse error", "{\"a\": [1, 2,}", false, ""},
    };
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            input(QString::fromUtf8(c.input));
            auto* pill = view->validityPill();
            // An empty pill string selects the prefix check, which is used only by the parse-error
            // case.
            if (*c.pill)
                EXPECT_EQ(pillText(), QString::fromUtf8(c.pill));
            else
                EXPECT_TRUE(pillText().startsWith(QStringLiteral("JSON Error: ")))
                    << pillText().toStdString();
            // Success state, colour and symbol all follow the single valid flag: success and
            // checkmark when valid, danger and octagon otherwise, blank input included.
            EXPECT_EQ(pill->isSuccess(), c.valid);
            EXPECT_EQ(pill->statusColor(),
                      c.valid ? VevoZov::VazeGlassTokens::success() : VevoZov::VazeGlassTokens::danger());
            EXPECT_EQ(pill->symbolView()->symbol(), c.valid ? QStringLiteral("checkmark.circle.fill")
                                                            : QStringLiteral("xmark.octagon.fill"));
            // The output never stays empty: the formatted text, or the engine's error description.
            if (c.valid)
                EXPECT_EQ(outputText(), formatted(QString::fromUtf8(c.input), 2));
            else
                EXPECT_TRUE(outputText().startsWith(QStringLiteral("JSON Error: ")))
                    << outputText().toStdString();
        }
    }
}

// The indent picker reads "2 Spaces" and "4 Spaces" in a mirrored Arabic window too, never "Spaces 2".
TEST_F(JSONStudioViewTest, TheIndentPickerReadsAsWrittenInArabic) {
    // Both the view model's language and the widget's layout direction are set to Arabic, so each
    // segment is measured as it is drawn right to left.
    viewModel->setLanguage(VazeLanguage::ar);
    VevoZov::vazeContentLayoutDirection(view.get(), VazeLanguage::ar);
    auto* picker = view->findChild<GlassSegmentedPicker*>();
    ASSERT_NE(picker, nullptr);
    // Segment 0 is the 2-space indent and segment 1 the 4-space one;
    // IndentFourRendersOnTheNextTurn relies on the same order.
    for (int i = 0; i < picker->count(); ++i) {
        VevoZov::VazeButton* segment = picker->segment(i);
        ASSERT_EQ(segment->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(VedeRirurTest::visualOrder(segment->text(), segment->layoutDirection(), segment->font()),
                  i == 0 ? QStringLiteral("2 Spaces") : QStringLiteral("4 Spaces"));
    }
}

// With no input, both actions are expected to change nothing: the editor stays empty, the
// clipboard keeps its marker text and no toast appears.
TEST_F(JSONStudioViewTest, EmptyInputMinifyAndFormatInPlaceChangeAndToastNothing) {
    input(QString());
    // Even empty input yields a non-empty output, because the error description is shown.
    EXPECT_FALSE(outputText().isEmpty());
    // The marker value reveals whether Minify wrote to the clipboard.
    desktop.clipboard->text = QStringLiteral("untouched");
    VedeRirurTest::click(control("minifyButton"));
    VedeRirurTest::click(control("formatInPlaceButton"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->jsonInput(), QString());
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("untouched"));
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
}

// Copying while the input is invalid copies the shown error text itself. The toast is the ordinary
// success toast, not an error toast, in each language.
TEST_F(JSONStudioViewTest, CopyOfInvalidInputCopiesTheErrorAndToasts) {
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Output copied"},
                                                           {VazeLanguage::tr, "Çıktı kopyalandı"}};
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        input(QStringLiteral("{oops"));
        VedeRirurTest::click(view->output()->copyButton());
        ASSERT_TRUE(desktop.clipboard->text.has_value());
        EXPECT_EQ(*desktop.clipboard->text, outputText());
        EXPECT_TRUE(desktop.clipboard->text->startsWith(QStringLiteral("JSON Error: ")));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
        EXPECT_FALSE(viewModel->toastIsError());
    }
}

TEST_F(JSONStudioViewTest, MinifyCopiesAndFormatInPlaceRewritesTheInput) {
    const QString json = QStringLiteral("{ \"b\": 1,\n  \"a\": [true, null] }");
    input(json);
    // Minify keeps key order and drops all whitespace, so b stays before a; after Sort Keys is
    // switched on, the same input minifies with a first.
    VedeRirurTest::click(control("minifyButton"));
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("{\"b\":1,\"a\":[true,null]}"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Minified JSON copied"));
    EXPECT_EQ(viewModel->jsonInput(), json) << "Minify leaves the editor alone";

    // Switching to Turkish before the second Minify checks that the toast follows the current
    // language.
    viewModel->setLanguage(VazeLanguage::tr);
    VedeRirurTest::click(control("sortKeysToggle"));
    EXPECT_TRUE(viewModel->jsonSortKeys());
    VedeRirurTest::click(control("minifyButton"));
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("{\"a\":[true,null],\"b\":1}"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Küçültülmüş JSON kopyalandı"));

    // Format In-Place uses the sort-keys setting still on from the toggle above, with the default
    // indent of 2.
    VedeRirurTest::click(control("formatInPlaceButton"));
    EXPECT_EQ(viewModel->jsonInput(), formatted(json, 2, true));
    EXPECT_EQ(view->editor()->editor()->text(), viewModel->jsonInput());
}

// Format In-Place lays the whole text out anew: the caret and the view start at its top, also once a result
// too long to index at once has all its rows, and one undo brings the old text back. Any other rewrite of
// the input keeps the caret's offset.
TEST_F(JSONStudioViewTest, FormatInPlaceStartsAtTheTopAndIsOneUndoStep) {
    struct Case {
        const char* name;
        int items;
    };
    // 200 items finish indexing within the click's event turn. 26,000 items make roughly a
    // megabyte of text, so the editor indexes it over later turns, which is why the checks wait on
    // isIndexing().
    const Case cases[] = {
        {"indexed in the click's turn", 200},
        {"a megabyte, indexed over later turns", 26'000},
    };
    GlassTextEditor* editor = view->editor()->editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList items;
        for (int i = 0; i < c.items; ++i)
            items << QStringLiteral("{\"key\": %1, \"list\": [%1, %1]}").arg(i);
        // Items are joined with a comma and a newline, so the input has thousands of rows and can
        // scroll.
        const QString json = u'[' + items.join(QStringLiteral(",\n")) + u']';
        input(json);
        ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->isIndexing(); }, 10000));
        // Putting the caret at the very end scrolls the editor down; the assertion guarantees that
        // the later zero scroll value is a real move back to the top.
        editor->setCursorPosition(json.size());
        ASSERT_GT(editor->verticalScrollBar()->value(), 0) << "the end of the text is in view";

        VedeRirurTest::click(control("formatInPlaceButton"));
        ASSERT_TRUE(waitSettled());
        // Waiting for indexing again covers the large case, where the rows of the rewritten text
        // arrive after the click.
        ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->isIndexing(); }, 10000));
        ASSERT_EQ(editor->text(), formatted(json, 2));
        EXPECT_EQ(editor->cursorPosition(), 0);
        EXPECT_FALSE(editor->hasSelection());
        EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
        EXPECT_EQ(editor->firstVisibleRow(), 0);

        // A single undo must restore the original text and push it back into the view model as
        // well.
        editor->undo();
        EXPECT_EQ(editor->text(), json);
        EXPECT_EQ(viewModel->jsonInput(), json);

        // A rewrite from elsewhere (the view model) leaves the caret where it was.
        editor->setCursorPosition(json.size() / 2);
        viewModel->setJsonInput(json + u' ');
        EXPECT_EQ(editor->text(), json + u' ');
        EXPECT_EQ(editor->cursorPosition(), json.size() / 2);
    }
}

// Picking segment 1 sets the indent in the view model at once. The output is re-rendered only
// after one processEvents(), that is, on the next event-loop turn.
TEST_F(JSONStudioViewTest, IndentFourRendersOnTheNextTurn) {
    const QString json = QStringLiteral("{\"a\": {\"b\": [1]}}");
    input(json);
    EXPECT_EQ(outputText(), formatted(json, 2));
    auto* picker = control<GlassSegmentedPicker>("indentPicker");
    EXPECT_EQ(picker->currentIndex(), 0);
    VedeRirurTest::click(picker->segment(1));
    EXPECT_EQ(viewModel->jsonIndentSpaces(), 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(outputText(), formatted(json, 4));
    // With indent 4 the key "a" sits on its own line, four spaces in.
    EXPECT_TRUE(outputText().contains(QStringLiteral("\n    \"a\"")));
    EXPECT_EQ(picker->currentIndex(), 1);
}

// Clicking a tab must make it active, show the root-type row only for the two code-generation
// tabs, and set the output caption to the tab's title uppercased with the current language's
// rules.
TEST_F(JSONStudioViewTest, TabsRootTypeFieldAndTitles) {
    struct Case {
        const char* tab;
        const char* titleEN;
        const char* titleTR;
        bool rootShown;
    };
    const Case cases[] = {
        {"tab_swiftCodable", "Swift 6 Codable + Sendable", "Swift 6 Codable + Sendable", true},
        {"tab_typeScript", "TypeScript Interfaces", "TypeScript Interfaces", true},
        {"tab_formatted", "Formatted JSON", "Biçimlenmiş JSON", false},
    };
    input(QStringLiteral("{\"id\": 7, \"tags\": [\"x\"]}"));
    auto* rootRow = control("rootTypeRow");
    auto* rootField = control<QLineEdit>("rootTypeField");
    // The caption is looked up inside the output panel, because the editor has its own label with
    // the same object name.
    auto* caption = findControl<QLabel>(view->output(), QStringLiteral("caption"));
    // The row is hidden before any tab has been clicked.
    EXPECT_FALSE(rootRow->isVisible());
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tab);
            VedeRirurTest::click(control(c.tab));
            ASSERT_TRUE(waitSettled());
            EXPECT_TRUE(control<VazeButton>(c.tab)->isActive());
            EXPECT_EQ(rootRow->isVisible(), c.rootShown);
            EXPECT_EQ(caption->text(),
                      VevoZov::vazeUppercased(
                          QString::fromUtf8(language == VazeLanguage::en ? c.titleEN : c.titleTR), language));
        }
    }
    // The tab reads singular while the output title is plural.
    EXPECT_EQ(control<VazeButton>("tab_typeScript")->text(), QStringLiteral("TypeScript Arayüzü"));
    // Back in English, after the relabel settles, the same button reads the singular English
    // label.
    viewModel->setLanguage(VazeLanguage::en);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(control<VazeButton>("tab_typeScript")->text(), QStringLiteral("TypeScript Interface"));

    // The root name is the view model's; it survives hiding the field.
    VedeRirurTest::click(control("tab_typeScript"));
    ASSERT_TRUE(waitSettled());
    // VazeProduct is the view model's starting root name, which the field displays.
    EXPECT_EQ(rootField->text(), QStringLiteral("VazeProduct"));
    rootField->selectAll();
    // The field writes straight through to the view model, which already holds Order before the
    // output is awaited.
    QTest::keyClicks(rootField, "Order");
    EXPECT_EQ(viewModel->jsonRootModelName(), QStringLiteral("Order"));
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(outputText().contains(QStringLiteral("interface Order"))) << outputText().toStdString();
    // A trip through the formatted tab hides the field; the Swift tab's output then declares
    // struct Order from the same name.
    VedeRirurTest::click(control("tab_formatted"));
    VedeRirurTest::click(control("tab_swiftCodable"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(rootField->text(), QStringLiteral("Order"));
    EXPECT_TRUE(outputText().contains(QStringLiteral("struct Order"))) << outputText().toStdString();
}

// The fake clipboard answers reads only when answerReads() is called, which lets the test act
// between the paste request and its reply.
TEST_F(JSONStudioViewTest, PasteReplacesTheInputOnlyWhenTheClipboardHasText) {
    const QString before = viewModel->jsonInput();
    desktop.clipboard->text.reset();
    VedeRirurTest::click(control("pasteButton"));
    desktop.clipboard->answerReads();
    // With no clipboard text, the paste leaves the input as it was.
    EXPECT_EQ(viewModel->jsonInput(), before);

    desktop.clipboard->text = QStringLiteral("[\"pasted\"]");
    VedeRirurTest::click(control("pasteButton"));
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->jsonInput(), QStringLiteral("[\"pasted\"]"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(view->editor()->editor()->text(), QStringLiteral("[\"pasted\"]"));
    // The pill counts the single array element as "1 items"; the noun is not made singular.
    EXPECT_EQ(pillText(), QStringLiteral("Valid JSON array (1 items)"));

    // Keys typed into the input while the clipboard is read come after the pasted text.
    desktop.clipboard->text = QStringLiteral("{\"a\":1}");
    VedeRirurTest::click(control("pasteButton"));
    // These keys are typed while the clipboard read is still pending; the expected input puts the
    // pasted text first and the keys after it.
    QTest::keyClicks(view->editor()->editor(), "XYZ");
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->jsonInput(), QStringLiteral("{\"a\":1}XYZ"));
}

// Button objects must survive a language switch and only receive new texts, so the pointers taken
// before the switch are compared with lookups made after it.
TEST_F(JSONStudioViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* name;
        QString en;
        QString tr;
    };
    const std::vector<Probe> probes = {
        {"minifyButton", QStringLiteral("Minify"), QStringLiteral("Küçült")},
        {"pasteButton", QStringLiteral("Paste"), QStringLiteral("Yapıştır")},
        {"formatInPlaceButton", QStringLiteral("Format In-Place"), QStringLiteral("Yerinde Biçimle")},
        {"tab_formatted", QStringLiteral("Pretty JSON"), QStringLiteral("Biçimli JSON")},
        {"sortKeysToggle", QStringLiteral("Sort Keys"), QStringLiteral("Anahtarları Sırala")},
        {"copyButton", QStringLiteral("Copy"), QStringLiteral("Kopyala")},
    };
    std::vector<QAbstractButton*> before;
    for (const Probe& probe : probes)
        before.push_back(control<QAbstractButton>(probe.name));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        auto* button = control<QAbstractButton>(probes[i].name);
        EXPECT_EQ(button, before[i]) << probes[i].name << " was rebuilt";
        EXPECT_EQ(button->text(), probes[i].tr) << probes[i].name;
    }
    // The editor's caption is uppercased with Turkish rules, which turn i into the dotted capital
    // İ.
    EXPECT_EQ(findControl<QLabel>(view->editor(), QStringLiteral("caption"))->text(),
              QString::fromUtf8("JSON GİRDİSİ"));
    viewModel->setLanguage(VazeLanguage::en);
    ASSERT_TRUE(waitSettled());
    for (const Probe& probe : probes)
        EXPECT_EQ(control<QAbstractButton>(probe.name)->text(), probe.en) << probe.name;
}

TEST_F(JSONStudioViewTest, SeveralWritesRefreshOnceAndOtherToolsNotAtAll) {
    // The signal counts how often the view rebuilds from the view model. Writes to the SQL and
    // hash properties must not trigger it, while three JSON writes in a row must coalesce into a
    // single refresh.
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    viewModel->setSqlInput(QStringLiteral("select 1"));
    viewModel->setHashInput(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 0) << "a property the view does not read";

    viewModel->setJsonInput(QStringLiteral("{\"z\": 1, \"a\": 2}"));
    viewModel->setJsonSortKeys(true);
    viewModel->setJsonIndentSpaces(4);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(refreshed.count(), 1);
    // With sort keys and indent 4 together, {"z": 1, "a": 2} becomes a then z, four spaces in,
    // which shows that all three writes reached that one refresh.
    EXPECT_EQ(outputText(), QStringLiteral("{\n    \"a\": 2,\n    \"z\": 1\n}"));
}

// While hidden, the view defers its refresh and reports isStale(). Showing it must refresh exactly
// once, picking up both the new input and the Turkish language.
TEST_F(JSONStudioViewTest, AHiddenPageIsStaleUntilShown) {
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    view->hide();
    viewModel->setJsonInput(QStringLiteral("[1]"));
    viewModel->setLanguage(VazeLanguage::tr);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_TRUE(view->isStale());
    view->show();
    // Checked right after show(), with no event processing in between.
    EXPECT_EQ(refreshed.count(), 1) << "refreshed before the first paint";
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(pillText(), QStringLiteral("Valid JSON array (1 items)"));
    EXPECT_EQ(control<QAbstractButton>("minifyButton")->text(), QStringLiteral("Küçült"));
}

// ---- On the worker (threshold forced low, the first computation held by a latch) ----

class JSONStudioViewWorkerTest : public JSONStudioViewTest {
protected:
    void SetUp() override {
        JSONStudioViewTest::SetUp();
        // A threshold of 0 sends every computation to the workers, whatever the input size.
        view->setWorkerThreshold(0);
        connect();
    }
    // Records each content the output panel actually displays, so tests can prove a superseded
    // result never reached the screen. QObject:: is spelled out because this member is itself
    // named connect.
    void connect() {
        QObject::connect(view->output(), &GlassCodeOutput::contentShown, view.get(),
                         [this] { shownOutputs.push_back(view->output()->content()); });
    }
    std::vector<QString> shownOutputs;
};

TEST_F(JSONStudioViewWorkerTest, AnEditMeanwhileShowsOnlyTheNewerResult) {
    // The latch holds the first computation inside the worker. A second input arrives while it is
    // held, and after release only the second result may be shown.
    ToolWorkerLatch latch(view->outputWorker());
    viewModel->setJsonInput(QStringLiteral("{\"first\": 1}"));
    QCoreApplication::processEvents(); // the refresh hands it to the worker
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setJsonInput(QStringLiteral("{\"second\": 2}"));
    QCoreApplication::processEvents();
    latch.release();
    ASSERT_TRUE(waitSettled());
    // Waiting for the worker to stop, plus one more event turn, gives any late delivery of the
    // first result time to arrive before the check.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->outputWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownOutputs, std::vector<QString>{formatted(QStringLiteral("{\"second\": 2}"), 2)});
    // "1 keys": the second object has a single key.
    EXPECT_EQ(pillText(), QStringLiteral("Valid JSON object (1 keys)"));
}

TEST_F(JSONStudioViewWorkerTest, TheWorkingMarkComesAndGoes) {
    ToolWorkerLatch latch(view->outputWorker());
    auto* mark = control<QLabel>("workingMark");
    EXPECT_FALSE(mark->isVisible());
    // Turkish is set, so the mark's text also checks localization.
    viewModel->setLanguage(VazeLanguage::tr);
    viewModel->setJsonInput(QStringLiteral("[true]"));
    // While the latch holds the computation, the mark appears and both the output and the pill
    // carry a dimming graphics effect; all of it goes away once the result lands.
    ASSERT_TRUE(QTest::qWaitFor([mark] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), QStringLiteral("Hesaplanıyor…"));
    EXPECT_NE(view->output()->graphicsEffect(), nullptr) << "the output dims";
    EXPECT_NE(view->validityPill()->graphicsEffect(), nullptr) << "the pill dims";
    latch.release();
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(view->output()->graphicsEffect(), nullptr);
    EXPECT_EQ(view->validityPill()->graphicsEffect(), nullptr);
}

// A copy clicked while a result is pending must not take the stale output: nothing is copied or
// toasted until the newer result arrives, and then that result is copied.
TEST_F(JSONStudioViewWorkerTest, ACopyWhilePendingCopiesTheNewerResult) {
    ToolWorkerLatch latch(view->outputWorker());
    viewModel->setJsonInput(QStringLiteral("[\"old\"]"));
    QCoreApplication::processEvents(); // the refresh hands it to the worker
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setJsonInput(QStringLiteral("[\"new\"]"));
    VedeRirurTest::click(view->output()->copyButton());
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    EXPECT_EQ(*desktop.clipboard->text, formatted(QStringLiteral("[\"new\"]"), 2));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Output copied"));
}

// A format of [1,2] computed on the held worker must be dropped, because the input changed to
// [1,2,3] before it finished.
TEST_F(JSONStudioViewWorkerTest, FormatInPlaceKeepsAnEditMadeMeanwhile) {
    input(QStringLiteral("[1,2]"));
    ToolWorkerLatch latch(view->formatWorker());
    VedeRirurTest::click(control("formatInPlaceButton"));
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setJsonInput(QStringLiteral("[1,2,3]"));
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->formatWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel->jsonInput(), QStringLiteral("[1,2,3]"));

    // Unchanged meanwhile: applied.
    VedeRirurTest::click(control("formatInPlaceButton"));
    // Without a latch, the second format runs through and replaces the input with its indented
    // form.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return viewModel->jsonInput() == formatted(QStringLiteral("[1,2,3]"), 2); }));
}

// Minify on the worker still ends with the clipboard write and the toast; the test polls the
// clipboard because the work completes asynchronously.
TEST_F(JSONStudioViewWorkerTest, MinifyOnTheWorkerCopiesAndToasts) {
    input(QStringLiteral("{ \"k\" : [ 1 ] }"));
    VedeRirurTest::click(control("minifyButton"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    EXPECT_EQ(*desktop.clipboard->text, QStringLiteral("{\"k\":[1]}"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Minified JSON copied"));
}

// ---- Screenshots ----

// docs/screenshots/jsonStudio-en.png, jsonStudio-tr.png and jsonStudio-typescript-en.png: the studio window
// at its default size with the sample input.
TEST_F(JSONStudioViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        JSONOutputTab tab;
    };
    const Shot shots[] = {{"jsonStudio-en", VazeLanguage::en, JSONOutputTab::formatted},
                          {"jsonStudio-tr", VazeLanguage::tr, JSONOutputTab::formatted},
                          {"jsonStudio-typescript-en", VazeLanguage::en, JSONOutputTab::typeScript}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setJsonOutputTab(shot.tab);
        // The input editor's text at both scales.
        for (const int scale : {1, 2}) {
            // Only the formatted shots are also rendered at scale 2; the TypeScript shot is made
            // at 1x only.
            if (scale == 2 && shot.tab != JSONOutputTab::formatted)
                continue;
            const QImage image =
                VedeRirurTest::saveStudioScreenshot(*viewModel, VedeRirurCore::ToolIdentifier::jsonStudio,
                                                    QString::fromLatin1(shot.name), {}, scale);
            // Each image is the default window size, 1240 by 780, multiplied by the scale.
            EXPECT_EQ(image.size(), QSize(1240, 780) * scale);
        }
    }
}

// docs/screenshots/jsonStudio-ar.png (and @2x): the formatted sample in the mirrored window; the JSON
// reads left to right and from the left edge, pixel for pixel as in English.
TEST_F(JSONStudioViewTest, ArabicScreenshotReadsTheOutputAsInEnglish) {
    // The tab is set once, before both renderings, so the two code areas show the same formatted
    // sample.
    viewModel->setJsonOutputTab(JSONOutputTab::formatted);
    // The packs of the source tree, so that the screenshot shows the Arabic texts around the code.
    VevoZov::VazeBundle::overrideLayout(
        {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
    // The shared store is reset after the override, so it is rebuilt against the new layout.
    resetSharedStore();
    // The English rendering is the reference. The Arabic call also takes the screenshot name under
    // which its image is saved.
    const QImage english =
        VedeRirurTest::codeOutputTextArea(*viewModel, VedeRirurCore::ToolIdentifier::jsonStudio,
                                          QStringLiteral("jsonOutput"), VazeLanguage::en);
    const QImage arabic = VedeRirurTest::codeOutputTextArea(
        *viewModel, VedeRirurCore::ToolIdentifier::jsonStudio, QStringLiteral("jsonOutput"), VazeLanguage::ar,
        QStringLiteral("jsonStudio-ar"));
    ASSERT_FALSE(english.isNull());
    ASSERT_FALSE(arabic.isNull());
    EXPECT_TRUE(VedeRirurTest::sameCommonPixels(english, arabic));
}

} // namespace
