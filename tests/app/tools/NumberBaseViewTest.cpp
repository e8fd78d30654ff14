/*
 * Tests NumberBaseView on a ToolsStudioViewModel through the ToolViewTest fixture, which supplies
 * view, viewModel, a fake desktop clipboard and waitSettled. The view has two independent halves.
 * In one, a number field and a base picker feed four base rows or a failure pill. In the other, a
 * text editor's UTF-8 hex dump is built on a LatestOnlyWorker. Expected dumps come from
 * FormatAndConvertEngine::asciiHexDump itself, so these tests check the view's wiring, eliding and
 * copying rather than the dump format.
 */
#include "tools/NumberBaseView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/StatusBadgePill.h"

#include "widgets/GlassTextEditor.h"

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
#include "design/VazeGlassTokens.h"
#include "format/FormatAndConvertEngine.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

using VedeRirurCore::NumberBase;
using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// Encodes the text as UTF-8 through toStdString and runs the engine's dump, giving the exact
// content the view should show.
QString dumpOf(const QString& text) {
    return QString::fromStdString(Engine::asciiHexDump(text.toStdString()));
}

class NumberBaseViewTest : public VedeRirurTest::ToolViewTest<NumberBaseView> {
protected:
    // Sets the base before the number, then waits for the view to settle.
    void enter(NumberBase base, const QString& number) {
        viewModel->setNumberInputBase(base);
        viewModel->setNumberInput(number);
        ASSERT_TRUE(waitSettled());
    }
    // Reads a row's full text rather than the elided one; rows 0 to 3 are binary, octal, decimal
    // and hexadecimal.
    QString rowValue(int i) { return view->row(i)->valueView()->fullText(); }
    QString pillText() { return view->errorPill()->textView()->text(); }
};

TEST_F(NumberBaseViewTest, RowsOrTheFailurePillInBothLanguages) {
    struct Case {
        const char* name;
        NumberBase base;
        const char* input;
        // The four rows as shown, or (when empty) the failure pill's text.
        std::array<const char*, 4> rows;
        const char* error;
    };
    // 2026 is 0x7EA, 3752 in octal and 11111101010 in binary. A negative input keeps its sign in
    // every row, including before 0x.
    const Case cases[] = {
        {"decimal", NumberBase::decimal, "2026", {"11111101010", "3752", "2026", "0x7EA"}, ""},
        {"hexadecimal with prefix",
         NumberBase::hexadecimal,
         "0x7ea",
         {"11111101010", "3752", "2026", "0x7EA"},
         ""},
        {"negative", NumberBase::decimal, "-2026", {"-11111101010", "-3752", "-2026", "-0x7EA"}, ""},
        {"no binary number",
         NumberBase::binary,
         "2026",
         {},
         "Number Error: '2026' is not a valid base-2 number."},
        {"empty", NumberBase::decimal, "", {}, "Number Error: Input is empty."},
    };
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            enter(c.base, QString::fromUtf8(c.input));
            // An empty error string marks a success case.
            const bool success = *c.error == '\0';
            EXPECT_EQ(view->row(0)->isVisible(), success);
            EXPECT_EQ(view->errorPill()->isVisible(), !success);
            if (success) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(rowValue(i), QString::fromLatin1(c.rows[static_cast<std::size_t>(i)])) << i;
            } else {
                // The pill and errorMessage carry the same English text in Turkish too.
                EXPECT_EQ(pillText(), QString::fromUtf8(c.error));
                EXPECT_EQ(view->errorMessage(), QString::fromUtf8(c.error));
                EXPECT_FALSE(view->errorPill()->isSuccess());
                EXPECT_EQ(view->errorPill()->statusColor(), VevoZov::VazeGlassTokens::danger());
            }
            // The field keeps the raw input in every case, including invalid ones.
            EXPECT_EQ(view->numberField()->text(), QString::fromUtf8(c.input));
        }
    }
}

TEST_F(NumberBaseViewTest, EachRowCopiesItsDigitsAndToasts) {
    struct Case {
        int row;
        const char* copied;
        const char* toastEN;
        const char* toastTR;
    };
    // Copies keep the sign but drop the 0x prefix shown in the hex row, so row 3 copies -7EA.
    const Case cases[] = {
        {0, "-11111101010", "Binary copied", "İkili sayı kopyalandı"},
        {1, "-3752", "Octal copied", "Sekizli sayı kopyalandı"},
        {2, "-2026", "Decimal copied", "Onlu sayı kopyalandı"},
        {3, "-7EA", "Hex copied", "Hex kopyalandı"},
    };
    enter(NumberBase::decimal, QStringLiteral("-2026"));
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.toastEN);
            // Clearing the fake clipboard first means each check sees only this click's copy.
            desktop.clipboard->text.reset();
            VedeRirurTest::click(view->row(c.row)->copyButton());
            EXPECT_EQ(desktop.clipboard->text, QString::fromLatin1(c.copied));
            EXPECT_EQ(viewModel->toastMessage(),
                      QString::fromUtf8(language == VazeLanguage::en ? c.toastEN : c.toastTR));
            EXPECT_FALSE(viewModel->toastIsError());
        }
    }
    enter(NumberBase::decimal, QStringLiteral("2026"));
    VedeRirurTest::click(view->row(3)->copyButton());
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("7EA")) << "copied without 0x";
}

// Typing updates numberInput on each keystroke, and the picker starts at index 2, decimal.
// Switching base re-reads the same text instead of converting it. 2026 is invalid in binary, and
// read as hexadecimal it is 2*4096 + 2*16 + 6 = 8230.
TEST_F(NumberBaseViewTest, ThePickerReReadsTheFieldWithoutRewritingIt) {
    view->numberField()->clear();
    QTest::keyClicks(view->numberField(), "2026");
    EXPECT_EQ(viewModel->numberInput(), QStringLiteral("2026"));
    ASSERT_TRUE(waitSettled());
    GlassSegmentedPicker* picker = view->basePicker();
    EXPECT_EQ(picker->currentIndex(), 2);

    VedeRirurTest::click(picker->segment(0));
    EXPECT_EQ(viewModel->numberInputBase(), NumberBase::binary);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(view->numberField()->text(), QStringLiteral("2026"));
    EXPECT_EQ(viewModel->numberInput(), QStringLiteral("2026"));
    EXPECT_TRUE(view->errorPill()->isVisible());
    EXPECT_FALSE(view->row(0)->isVisible());

    VedeRirurTest::click(picker->segment(3));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->numberInput(), QStringLiteral("2026"));
    EXPECT_EQ(rowValue(2), QStringLiteral("8230")) << "2026 read as hexadecimal";
    EXPECT_FALSE(view->errorPill()->isVisible());
}

TEST_F(NumberBaseViewTest, PickerAndRowLabelsReadTheSameInTurkish) {
    // Picker labels, row labels and the dump caption are the same strings in both languages, so
    // one list serves both loops.
    const QStringList picker = {"BIN (2)", "OCT (8)", "DEC (10)", "HEX (16)"};
    const QStringList rows = {"Binary (2)", "Octal (8)", "Decimal (10)", "Hex (16)"};
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(view->basePicker()->segment(i)->text(), picker[i]);
            EXPECT_EQ(view->row(i)->labelView()->text(), rows[i]);
        }
        EXPECT_EQ(findControl<QLabel>(view->dumpOutput(), QStringLiteral("caption"))->text(),
                  QStringLiteral("UTF-8 HEX DUMP (hexdump -C)"));
    }
    EXPECT_EQ(view->numberField()->placeholderText(), QStringLiteral("2026 / 0x7EA / 11111101010"));
    // 32767 is also QLineEdit's default maximum length.
    EXPECT_EQ(view->numberField()->maxLength(), 32767);
}

TEST_F(NumberBaseViewTest, APastedEntryNeverWidensThePill) {
    // 3000 copies of a 9-character chunk give 27000 characters, under the field's limit; the Z
    // makes the input invalid in base 10.
    const QString pasted = QStringLiteral("12345678Z").repeated(3000);
    enter(NumberBase::decimal, pasted);
    EXPECT_TRUE(view->errorMessage().contains(pasted)) << "the whole message is kept";
    // The pill is elided to fit the view but keeps the start and end of the message.
    EXPECT_LE(view->errorPill()->width(), view->width());
    EXPECT_LE(view->errorPill()->sizeHint().width(), view->width());
    EXPECT_TRUE(pillText().startsWith(QStringLiteral("Number Error: '123")));
    EXPECT_TRUE(pillText().endsWith(QStringLiteral("is not a valid base-10 number.")));
    EXPECT_TRUE(pillText().contains(QChar(0x2026)));

    // Resizing must elide the pill again for the new width.
    view->resize(700, 640);
    ASSERT_TRUE(waitSettled());
    EXPECT_LE(view->errorPill()->sizeHint().width(), 700) << "elided again at the new width";
}

TEST_F(NumberBaseViewTest, TheDumpFollowsItsTextAndCopies) {
    // Before any edit, the dump matches the view model's starting text.
    EXPECT_EQ(view->dumpOutput()->content(), dumpOf(viewModel->asciiInput()));
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"Turkish", QStringLiteral("İğ ş\n\t~")},
    };
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Hex dump copied"},
                                                           {VazeLanguage::tr, "Hex dökümü kopyalandı"}};
    for (const Case& c : cases) {
        for (const auto& [language, toast] : toasts) {
            SCOPED_TRACE(std::string(c.name) + " " + toast);
            viewModel->setLanguage(language);
            viewModel->setAsciiInput(c.text);
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(view->dumpOutput()->content(), dumpOf(c.text));
            desktop.clipboard->text.reset();
            VedeRirurTest::click(view->dumpOutput()->copyButton());
            // An empty dump leaves the clipboard alone and says there was nothing to copy.
            const bool empty = dumpOf(c.text).isEmpty();
            // nullopt means the clipboard was never written.
            EXPECT_EQ(desktop.clipboard->text, empty ? std::nullopt : std::optional<QString>(dumpOf(c.text)));
            EXPECT_EQ(viewModel->toastMessage(), !empty ? QString::fromUtf8(toast)
                                                 : language == VazeLanguage::en
                                                     ? QStringLiteral("Nothing to copy")
                                                     : QStringLiteral("Kopyalanacak bir şey yok"));
            EXPECT_EQ(view->dumpOutput()->copyButton()->text(),
                      language == VazeLanguage::en ? QStringLiteral("Copy") : QStringLiteral("Kopyala"));
        }
    }
    // No number was entered in this test, so the field still holds its starting input.
    EXPECT_EQ(view->numberField()->text(), QStringLiteral("2026")) << "the halves are independent";
}

TEST_F(NumberBaseViewTest, ADumpOnTheWorkerShowsOnlyTheNewerText) {
    // Threshold 0 sends every dump to the worker, and the latch holds the first one.
    view->setWorkerThreshold(0);
    std::vector<QString> shown;
    QObject::connect(view->dumpOutput(), &GlassCodeOutput::contentShown, view.get(),
                     [this, &shown] { shown.push_back(view->dumpOutput()->content()); });
    ToolWorkerLatch latch(view->dumpWorker());
    viewModel->setAsciiInput(QStringLiteral("first"));
    // Lets the view start the first dump so the latch can catch it.
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setAsciiInput(QStringLiteral("second"));
    // A copy clicked while a newer dump is pending copies nothing yet; once the result for second
    // arrives, that result is copied.
    VedeRirurTest::click(view->dumpOutput()->copyButton());
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    EXPECT_EQ(*desktop.clipboard->text, dumpOf(QStringLiteral("second")));
    ASSERT_TRUE(waitSettled());
    // Once the worker is idle and late events have run, contentShown has fired only for second,
    // because first's result was dropped.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->dumpWorker().isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::vector<QString>{dumpOf(QStringLiteral("second"))});
}

TEST_F(NumberBaseViewTest, OnlyItsOwnFieldsRefresh) {
    // Changing a field this view does not use causes no refresh. Three changes to its own fields,
    // made before settling, produce exactly one refresh.
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    viewModel->setTextInput(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 0);
    viewModel->setNumberInput(QStringLiteral("7"));
    viewModel->setNumberInputBase(NumberBase::octal);
    viewModel->setAsciiInput(QStringLiteral("y"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(refreshed.count(), 1);
}

// ---- Screenshots ----

// docs/screenshots/numberBase-en.png and numberBase-tr.png (2026 in DEC, the sample dump) and
// numberBase-error-en.png (2026 read in BIN): the studio window at its default size.
TEST_F(NumberBaseViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        NumberBase base;
    };
    const Shot shots[] = {{"numberBase-en", VazeLanguage::en, NumberBase::decimal},
                          {"numberBase-tr", VazeLanguage::tr, NumberBase::decimal},
                          {"numberBase-error-en", VazeLanguage::en, NumberBase::binary}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setNumberInputBase(shot.base);
        // Renders the studio on the numberBase tool under the shot's name and returns the image.
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::numberBase, QString::fromLatin1(shot.name));
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

TEST_F(NumberBaseViewTest, TheDumpShowsPastedLineEndingsAsTheirBytes) {
    // Pasting keeps the carriage return: the input holds {}\r\n and the dump lists its four bytes,
    // ending in 0D 0A.
    pasteOver(view->asciiEditor()->editor(), QStringLiteral("{}\r\n"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->asciiInput(), QStringLiteral("{}\r\n"));
    EXPECT_TRUE(view->dumpOutput()->content().contains(QStringLiteral("7B 7D 0D 0A")))
        << view->dumpOutput()->content().toStdString();
}

} // namespace
