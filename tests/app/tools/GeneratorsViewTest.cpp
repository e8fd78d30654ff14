/*
 * Tests the generators tool view against a ToolsStudioViewModel fixture, covering the identifiers,
 * password, lorem and QR pages. Each test changes the model or clicks a control found by object
 * name. It then waits for the view to settle and compares widget text, tints, geometry, render
 * counts and the fake desktop's clipboard, save dialog and call log with the model's state. Most
 * cases run once per language, with a scoped trace naming the case and language, so a failure
 * inside a loop shows both. One QR test decodes saved and copied PNGs with an external reader and
 * is skipped when that reader is absent.
 */
#include "tools/GeneratorsView.h"
#include "widgets/GlassCodeEditor.h"

#include "WidgetTestSupport.h"
#include "desktop/StudioDesktopServices.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassQRPreview.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassSlider.h"
#include "widgets/GlassStepper.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StatPill.h"

#include "../QRCodeReader.h"
#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"
#include "generators/GeneratorsEngine.h"
#include "studio/ToolCatalog.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using VedeRirurTest::click;
using VedeRirurTest::findControl;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::GeneratorsEngine;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// The languages each looped test runs in, English first, so checks placed after a loop see Turkish
// text (for example the checkbox and picker labels).
const VazeLanguage bothLanguages[] = {VazeLanguage::en, VazeLanguage::tr};

// Builds the SCOPED_TRACE text as the case name, " in ", then the language's raw value, so a
// failed expectation deep in a loop names both.
std::string traceOf(const char* name, VazeLanguage language) {
    return std::string(name) + " in " + language.rawValue().toStdString();
}

// True only when every value matches the whole pattern; anchoredPattern stops "[0-9a-f]{32}" from
// accepting a 33-character string that merely contains a match.
bool allMatch(const QStringList& values, const QString& pattern) {
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    for (const QString& value : values)
        if (!expression.match(value).hasMatch())
            return false;
    // An empty list gives false rather than a vacuous true, so a generator that produced nothing
    // fails every format check.
    return !values.isEmpty();
}

// True when no value in after also appears in before; this is how a test proves a list was renewed
// rather than kept. An empty after list counts as true.
bool noneShared(const QStringList& before, const QStringList& after) {
    for (const QString& value : after)
        if (before.contains(value))
            return false;
    return true;
}

// Adds short helpers over the base fixture's view, model, fake desktop and typed control lookups,
// each of which waits for the view to settle after acting.
class GeneratorsViewTest : public VedeRirurTest::ToolViewTest<GeneratorsView> {
protected:
    // Setting the mode through the model, then waiting, lets later assertions see the page the
    // view switched to.
    void showMode(GeneratorSubMode mode) {
        viewModel->setGeneratorMode(mode);
        ASSERT_TRUE(waitSettled());
    }
    void setLanguage(VazeLanguage language) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
    }
    // Steppers are looked up by object name, for example "countStepper" or "nanoIDStepper".
    GlassStepper* stepper(const char* name) { return control<GlassStepper>(QString::fromLatin1(name)); }
    // Presses the stepper's + (or −) and waits for the page.
    void step(const char* name, bool up) {
        GlassStepper* target = stepper(name);
        // Clicking the real button goes through the view's own handler, so a disabled button at a
        // bound is really tested.
        click(up ? target->incrementButton() : target->decrementButton());
        ASSERT_TRUE(waitSettled());
    }
    // Gives an empty string when no toast is showing, so expectations compare plain strings.
    QString toast() const { return viewModel->toastMessage().value_or(QString()); }
    QString password() const { return QString::fromStdString(viewModel->passwordResult().password); }
    // The tint is the WindowText colour of the pill's value label, which the strength tests
    // compare with the design tokens.
    QColor tint(const char* pill) {
        return control<StatPill>(QString::fromLatin1(pill))
            ->valueView()
            ->palette()
            .color(QPalette::WindowText);
    }
    // Each output panel carries a child label named "caption"; its text is what the caption checks
    // read.
    static QString captionOf(QWidget* panel) {
        return findControl<QLabel>(panel, QStringLiteral("caption"))->text();
    }
    QLabel* qrCaption() { return control<QLabel>("qrCaption"); }
    // rfind at position 0 is a prefix test: any logged call starting with "saveDialog.ask" counts
    // as the dialog being shown.
    bool calledSaveDialog() const {
        for (const std::string& call : desktop.log->calls)
            if (call.rfind("saveDialog.ask", 0) == 0)
                return true;
        return false;
    }
};

// ---- Opening and switching ----

TEST_F(GeneratorsViewTest, OpeningKeepsTheSeededValuesAndSwitchingKeepsEveryPage) {
    // Snapshots the seeded values before any interaction, so the checks after the page switching
    // show that nothing was regenerated.
    const QStringList uuids = viewModel->generatedUUIDs();
    const QStringList nanoIDs = viewModel->generatedNanoIDs();
    const QString seededPassword = password();
    const QString lorem = viewModel->loremOutput();
    // A second view opened on the same model regenerates nothing.
    {
        // A second view in its own scope is built and destroyed before the checks below, showing
        // that neither step changes the model.
        GeneratorsView second(*viewModel);
        second.show();
        ASSERT_TRUE(QTest::qWaitFor([&second] { return second.isSettled(); }));
        EXPECT_EQ(second.uuidOutput()->content(), uuids.join(u'\n'));
    }
    EXPECT_EQ(viewModel->generatedUUIDs(), uuids);
    EXPECT_EQ(viewModel->generatedNanoIDs(), nanoIDs);
    EXPECT_EQ(password(), seededPassword);
    EXPECT_EQ(viewModel->loremOutput(), lorem);
    // Nothing was copied or failed, so no toast should be set.
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);

    auto* picker = control<GlassSegmentedPicker>("generatorPicker");
    // The picker of four segments must fit within 540 pixels.
    EXPECT_LE(picker->width(), 540);
    const int pageCount = view->pages()->count();
    // Keeps the four page widgets themselves, so comparing with currentWidget later proves the
    // same objects return rather than rebuilt ones.
    QWidget* const pages[] = {view->pages()->widget(0), view->pages()->widget(1), view->pages()->widget(2),
                              view->pages()->widget(3)};
    // Set before switching, so the QR editor must keep this text through every page change and
    // both languages.
    viewModel->setQrInput(QStringLiteral("kept while away"));
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        // Twice round: every page comes back as it was left.
        for (int round = 0; round < 2; ++round)
            for (const int index : {3, 1, 2, 0}) {
                SCOPED_TRACE(traceOf(("segment " + std::to_string(index)).c_str(), language));
                click(picker->segment(index));
                ASSERT_TRUE(waitSettled());
                EXPECT_EQ(static_cast<int>(viewModel->generatorMode()), index);
                EXPECT_EQ(view->pages()->currentWidget(), pages[index]);
                EXPECT_EQ(picker->currentIndex(), index);
            }
    }
    // Page count unchanged after both rounds in both languages confirms the stacked widget gained
    // no new pages.
    EXPECT_EQ(view->pages()->count(), pageCount) << "no page is rebuilt";
    EXPECT_EQ(view->uuidOutput()->content(), uuids.join(u'\n'));
    EXPECT_EQ(view->passwordText()->toPlainText(), seededPassword);
    EXPECT_EQ(view->loremOutput()->content(), lorem);
    EXPECT_EQ(view->qrEditor()->editor()->text(), QStringLiteral("kept while away"));
    // The loop ended in Turkish, so segment 1 shows its Turkish label while segment 0's label is
    // the same in both languages.
    EXPECT_EQ(picker->segment(1)->text(), QStringLiteral("CSPRNG Parola"));
    EXPECT_EQ(picker->segment(0)->text(), QStringLiteral("UUID / ULID / NanoID"));
}

// ---- Identifiers ----

TEST_F(GeneratorsViewTest, StepsStopAtTheirBoundsAndEachRenewsAllThreeLists) {
    // Each case sets a start value, regenerates to get a fresh baseline, presses the stepper once,
    // then checks the stored value, the label and all three lists.
    struct Case {
        const char* name;
        const char* stepper;
        // The set and stored callbacks let one loop drive either the batch count or the NanoID
        // length.
        std::function<void(qint64)> set;
        qint64 start;
        bool up;
        int expected;
        // The label after the step, in English and Turkish.
        const char* labelEN;
        const char* labelTR;
        std::function<qint64()> stored;
    };
    ToolsStudioViewModel& model = *viewModel;
    const auto setCount = [&model](qint64 value) { model.setIdBatchCount(value); };
    const auto setLength = [&model](qint64 value) { model.setNanoIDLength(value); };
    const auto count = [&model] { return model.idBatchCount(); };
    const auto length = [&model] { return model.nanoIDLength(); };
    // Bounds are 1 to 50 for the count and 8 to 48 for the NanoID length. The seed case starts at
    // 6, the count another test asserts is seeded.
    const Case cases[] = {
        {"count down to 1", "countStepper", setCount, 2, false, 1, "Count: 1", "Adet: 1", count},
        {"count up to 50", "countStepper", setCount, 49, true, 50, "Count: 50", "Adet: 50", count},
        {"count from the seed", "countStepper", setCount, 6, true, 7, "Count: 7", "Adet: 7", count},
        {"NanoID down to 8", "nanoIDStepper", setLength, 9, false, 8, "NanoID: 8", "NanoID: 8", length},
        {"NanoID up to 48", "nanoIDStepper", setLength, 47, true, 48, "NanoID: 48", "NanoID: 48", length},
    };
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            c.set(c.start);
            // Regenerating here makes the snapshots below the lists that the step must replace.
            viewModel->regenerateIdentifiers();
            ASSERT_TRUE(waitSettled());
            const QStringList uuids = viewModel->generatedUUIDs();
            const QStringList ulids = viewModel->generatedULIDs();
            const QStringList nanoIDs = viewModel->generatedNanoIDs();

            step(c.stepper, c.up);
            EXPECT_EQ(c.stored(), c.expected);
            EXPECT_EQ(stepper(c.stepper)->labelView()->text(),
                      QString::fromUtf8(language == VazeLanguage::tr ? c.labelTR : c.labelEN));
            // All three lists are sized by the batch count, even when only the NanoID length
            // stepper moved.
            const qsizetype size = viewModel->idBatchCount();
            EXPECT_EQ(viewModel->generatedUUIDs().size(), size);
            EXPECT_EQ(viewModel->generatedULIDs().size(), size);
            EXPECT_EQ(viewModel->generatedNanoIDs().size(), size);
            EXPECT_TRUE(noneShared(uuids, viewModel->generatedUUIDs()));
            EXPECT_TRUE(noneShared(ulids, viewModel->generatedULIDs()));
            EXPECT_TRUE(noneShared(nanoIDs, viewModel->generatedNanoIDs()));
            // NanoIDs use digits, letters, underscore and hyphen, at exactly the current length,
            // e.g. 48 characters after stepping up from 47.
            EXPECT_TRUE(allMatch(viewModel->generatedNanoIDs(),
                                 QStringLiteral("[0-9A-Za-z_-]{%1}").arg(viewModel->nanoIDLength())));
            EXPECT_EQ(view->nanoIDOutput()->content(), viewModel->generatedNanoIDs().join(u'\n'));
            EXPECT_EQ(captionOf(view->nanoIDOutput()),
                      QStringLiteral("NANOID (%1)").arg(viewModel->nanoIDLength()));

            // At the bound the button that would leave the range is off, and a press changes nothing.
            const bool atBound = c.expected == 1 || c.expected == 50 || c.expected == 8 || c.expected == 48;
            VazeButton* beyond =
                c.up ? stepper(c.stepper)->incrementButton() : stepper(c.stepper)->decrementButton();
            EXPECT_EQ(beyond->isEnabled(), !atBound);
            // A press on the disabled button must neither move the value nor renew the UUIDs.
            if (atBound) {
                const QStringList kept = viewModel->generatedUUIDs();
                step(c.stepper, c.up);
                EXPECT_EQ(c.stored(), c.expected);
                EXPECT_EQ(viewModel->generatedUUIDs(), kept);
            }
        }
    }
}

// A stepper's value shows in a label that takes no focus: a reader on either of its buttons is told it, and
// told it anew after a step taken from the keyboard.
TEST_F(GeneratorsViewTest, EachStepperTellsAReaderItsValueOnBothButtons) {
    // The before labels are the seeded values: count 6, NanoID 21, 3 paragraphs and 4 sentences;
    // each case steps up by one.
    const struct {
        const char* stepper;
        GeneratorSubMode mode;
        const char* before;
        const char* after;
    } cases[] = {
        {"countStepper", GeneratorSubMode::identifiers, "Count: 6", "Count: 7"},
        {"nanoIDStepper", GeneratorSubMode::identifiers, "NanoID: 21", "NanoID: 22"},
        {"paragraphsStepper", GeneratorSubMode::lorem, "Paragraphs: 3", "Paragraphs: 4"},
        {"sentencesStepper", GeneratorSubMode::lorem, "Sentences: 4", "Sentences: 5"},
    };
    // Reads the accessible Description of a button, or an empty string when Qt has no accessible
    // interface for it, which then fails the comparison.
    const auto described = [](QWidget* button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        return accessible ? accessible->text(QAccessible::Description) : QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepper);
        showMode(c.mode);
        GlassStepper* target = stepper(c.stepper);
        ASSERT_EQ(target->labelView()->text(), QString::fromLatin1(c.before));
        for (VazeButton* button : {target->decrementButton(), target->incrementButton()})
            EXPECT_EQ(described(button), QString::fromLatin1(c.before));
        // Focus and Space press the button from the keyboard; both buttons must then describe the
        // new value, not only the one pressed.
        target->incrementButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target->incrementButton(), Qt::Key_Space);
        ASSERT_TRUE(waitSettled());
        for (VazeButton* button : {target->decrementButton(), target->incrementButton()})
            EXPECT_EQ(described(button), QString::fromLatin1(c.after));
    }
}

TEST_F(GeneratorsViewTest, TheIdentifierSteppersHoldStillAsTheirLabelsChange) {
    showMode(GeneratorSubMode::identifiers);
    // Processing events lets the layout finish before any positions are measured.
    QCoreApplication::processEvents();
    // Nine to ten changes the label's digits; the buttons after it stay where they were.
    viewModel->setIdBatchCount(9);
    ASSERT_TRUE(waitSettled());
    QCoreApplication::processEvents();
    // Maps each stepper's increment button to view coordinates; the pair compares both positions
    // at once.
    const auto buttonsAt = [this] {
        return std::pair{stepper("countStepper")->incrementButton()->mapTo(view.get(), QPoint()),
                         stepper("nanoIDStepper")->incrementButton()->mapTo(view.get(), QPoint())};
    };
    const auto before = buttonsAt();
    // Going from 9 to 10 adds a digit to the count label, the width change that could shift the
    // buttons.
    step("countStepper", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonsAt(), before);
}

// Three panels of one kind share their row equally, whatever their identifiers' lengths and the width.
TEST_F(GeneratorsViewTest, TheThreeIdentifierPanelsShareTheirRowEqually) {
    showMode(GeneratorSubMode::identifiers);
    const struct {
        int width;
        int nanoIDLength;
        bool stripHyphens;
    } cases[] = {{1000, 21, false}, {1000, 48, true}, {1000, 8, false}, {760, 48, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, NanoID " << c.nanoIDLength);
        view->resize(c.width, 720);
        viewModel->setNanoIDLength(c.nanoIDLength);
        viewModel->setUuidStripHyphens(c.stripHyphens);
        viewModel->regenerateIdentifiers();
        ASSERT_TRUE(waitSettled());
        QCoreApplication::processEvents();
        const QWidget* panels[] = {view->uuidOutput(), view->ulidOutput(), view->nanoIDOutput()};
        for (const QWidget* panel : panels) {
            // Widths may differ by one pixel to allow for a leftover pixel when the row is split;
            // equal y means the three share one row.
            EXPECT_LE(std::abs(panel->width() - panels[0]->width()), 1) << panel->objectName().toStdString();
            EXPECT_EQ(panel->y(), panels[0]->y());
        }
        // Each panel must be wider than a quarter of the view, e.g. more than 250 pixels at a
        // width of 1000.
        EXPECT_GT(panels[0]->width(), c.width / 4);
    }
}

TEST_F(GeneratorsViewTest, TheNanoIDPanelTitleFollowsTheLength) {
    // Starts one below the upper bound so a single press reaches 48.
    viewModel->setNanoIDLength(47);
    ASSERT_TRUE(waitSettled());
    step("nanoIDStepper", true);
    // Captions show upper-cased.
    EXPECT_EQ(captionOf(view->nanoIDOutput()), QStringLiteral("NANOID (48)"));
    // The UUID and ULID captions stay fixed while the NanoID caption follows the length.
    EXPECT_EQ(captionOf(view->uuidOutput()), QStringLiteral("UUID v4"));
    EXPECT_EQ(captionOf(view->ulidOutput()), QStringLiteral("MONOTONIC ULID"));
    EXPECT_TRUE(allMatch(viewModel->generatedNanoIDs(), QStringLiteral("[0-9A-Za-z_-]{48}")));
}

TEST_F(GeneratorsViewTest, UUIDFormsChangeOnlyUUIDsButRenewEveryList) {
    struct Case {
        const char* name;
        const char* toggle;
        const char* uuidPattern;
    };
    // Each toggle press flips one flag, so the cases run hyphens off, uppercase on, hyphens back,
    // lowercase back. Each pattern reflects both flags, and the hyphenated forms require version 4
    // and the variant digit 8, 9, A or B.
    const Case cases[] = {
        {"No Hyphens", "noHyphensToggle", "[0-9a-f]{32}"},
        {"UPPERCASE UUID with no hyphens", "uppercaseToggle", "[0-9A-F]{32}"},
        {"hyphens back", "noHyphensToggle",
         "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"},
        {"lower case back", "uppercaseToggle",
         "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"},
    };
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            const QStringList ulids = viewModel->generatedULIDs();
            const QStringList nanoIDs = viewModel->generatedNanoIDs();
            press(QString::fromLatin1(c.toggle));
            EXPECT_TRUE(allMatch(viewModel->generatedUUIDs(), QString::fromLatin1(c.uuidPattern)));
            EXPECT_EQ(view->uuidOutput()->content(), viewModel->generatedUUIDs().join(u'\n'));
            // Renewed, in their own unchanged forms.
            EXPECT_TRUE(noneShared(ulids, viewModel->generatedULIDs()));
            EXPECT_TRUE(noneShared(nanoIDs, viewModel->generatedNanoIDs()));
            // ULIDs are 26 characters of Crockford base32, which leaves out I, L, O and U.
            EXPECT_TRUE(allMatch(viewModel->generatedULIDs(), QStringLiteral("[0-9A-HJKMNP-TV-Z]{26}")));
            // The length stays 21 because this test never changes the seeded NanoID length.
            EXPECT_TRUE(allMatch(viewModel->generatedNanoIDs(), QStringLiteral("[0-9A-Za-z_-]{21}")));
        }
    }
    // The loop ended in Turkish, so the toggles show their Turkish labels.
    EXPECT_EQ(control<VevoZov::VazeGlassCheckBox>("uppercaseToggle")->text(), QStringLiteral("BÜYÜK UUID"));
    EXPECT_EQ(control<VevoZov::VazeGlassCheckBox>("noHyphensToggle")->text(), QStringLiteral("Tiresiz"));
}

TEST_F(GeneratorsViewTest, CopyAllPutsOneIdentifierALineWithoutAFinalLineFeed) {
    struct Case {
        const char* name;
        std::function<GlassCodeOutput*()> panel;
        std::function<QStringList()> list;
    };
    // Getters are callbacks so the panel and the list are read after each language change rather
    // than once.
    const Case cases[] = {
        {"UUIDs", [this] { return view->uuidOutput(); }, [this] { return viewModel->generatedUUIDs(); }},
        {"ULIDs", [this] { return view->ulidOutput(); }, [this] { return viewModel->generatedULIDs(); }},
        {"NanoIDs", [this] { return view->nanoIDOutput(); },
         [this] { return viewModel->generatedNanoIDs(); }},
    };
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    // Six identifiers give five line feeds between them and none after, so splitting on line feeds
    // reproduces the list exactly.
    ASSERT_EQ(viewModel->idBatchCount(), 6);
    for (const auto& [language, expectedToast] : toasts) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            // Clearing first makes has_value prove that this click wrote the clipboard.
            desktop.clipboard->text.reset();
            EXPECT_EQ(c.panel()->copyButton()->text(), language == VazeLanguage::tr
                                                           ? QStringLiteral("Tümünü Kopyala")
                                                           : QStringLiteral("Copy All"));
            click(c.panel()->copyButton());
            ASSERT_TRUE(desktop.clipboard->text.has_value());
            const QString copied = *desktop.clipboard->text;
            EXPECT_EQ(copied.split(u'\n'), c.list());
            EXPECT_EQ(copied.count(u'\n'), 5);
            EXPECT_FALSE(copied.endsWith(u'\n'));
            EXPECT_EQ(toast(), QString::fromUtf8(expectedToast));
            EXPECT_FALSE(viewModel->toastIsError());
        }
    }
}

// ---- Password ----

TEST_F(GeneratorsViewTest, EveryClassOffStillGivesALowerCasePassword) {
    showMode(GeneratorSubMode::password);
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        SCOPED_TRACE(language.rawValue().toStdString());
        int generated = 0;
        // Counts new password results while the class toggles are switched off.
        const QMetaObject::Connection counting = QObject::connect(
            viewModel.get(), &ToolsStudioViewModel::passwordResultChanged, [&generated] { ++generated; });
        for (const char* name : {"upperToggle", "lowerToggle", "digitsToggle", "symbolsToggle"}) {
            auto* box = control<VevoZov::VazeGlassCheckBox>(QString::fromLatin1(name));
            // Only a checked box is pressed, since pressing an unchecked one would turn it back
            // on.
            if (box->isChecked())
                press(QString::fromLatin1(name));
            EXPECT_FALSE(box->isChecked()) << name;
        }
        QObject::disconnect(counting);
        EXPECT_GE(generated, 1) << "each toggle makes a new password";
        EXPECT_FALSE(viewModel->passwordUpper() || viewModel->passwordLower() ||
                     viewModel->passwordDigits() || viewModel->passwordSymbols());
        // With every class off the result still has 24 characters, all lower-case letters.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{24}$")).match(password()).hasMatch())
            << password().toStdString();
        EXPECT_EQ(view->passwordText()->toPlainText(), password());
        // Back on for the next language.
        for (const char* name : {"upperToggle", "lowerToggle", "digitsToggle", "symbolsToggle"})
            press(QString::fromLatin1(name));
    }
    // Checked after the loop, while the language is Turkish.
    EXPECT_EQ(control<VevoZov::VazeGlassCheckBox>("excludeAmbiguousToggle")->text(),
              QStringLiteral("Karışanları hariç tut (0Ol1I)"));
}

TEST_F(GeneratorsViewTest, BothPillsTakeTheirTintFromEightyBitsNotFromTheStrength) {
    struct Case {
        double bits;
        const char* strengthEN;
        const char* strengthTR;
        const char* figure;
        bool success;
    };
    // The tint depends only on reaching 80 bits: 79.9 and 64.0 warn though their strength word is
    // Strong. The figure shows one decimal, e.g. 131.44 as 131.4 bits.
    const Case cases[] = {
        {80.0, "Strong", "Güçlü", "80.0 bits", true},
        {79.9, "Strong", "Güçlü", "79.9 bits", false},
        {64.0, "Strong", "Güçlü", "64.0 bits", false},
        {131.44, "Unbreakable", "Kırılamaz", "131.4 bits", true},
        {12.35, "Weak", "Zayıf", "12.3 bits", false},
    };
    showMode(GeneratorSubMode::password);
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.figure) + " in " + language.rawValue().toStdString());
            // The password text "abc" is irrelevant here; the bits and both strength words are set
            // directly, bypassing generation.
            viewModel->setPasswordResult({"abc", c.bits, c.strengthEN, c.strengthTR});
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(pill("entropyPill"), QString::fromLatin1(c.figure));
            EXPECT_EQ(pill("strengthPill"),
                      QString::fromUtf8(language == VazeLanguage::tr ? c.strengthTR : c.strengthEN));
            // Both pills share one colour, success at 80 bits or more and warning below.
            const QColor expected = c.success ? Tokens::success() : Tokens::warning();
            EXPECT_EQ(tint("entropyPill"), expected);
            EXPECT_EQ(tint("strengthPill"), expected);
        }
        EXPECT_EQ(pillLabel("entropyPill"),
                  language == VazeLanguage::tr ? QStringLiteral("Entropi") : QStringLiteral("Entropy"));
        EXPECT_EQ(pillLabel("strengthPill"),
                  language == VazeLanguage::tr ? QStringLiteral("Güç") : QStringLiteral("Strength"));
    }
}

TEST_F(GeneratorsViewTest, EntropyKeepsItsPointUnderATurkishLocale) {
    // Saves the C and Qt locales. Turkish writes a decimal comma, so a figure formatted through
    // the locale would read "80,0 bits".
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale savedDefault;
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    showMode(GeneratorSubMode::password);
    viewModel->setPasswordResult({"abc", 80.0, "Strong", "Güçlü"});
    // The wait result and the figure are captured before both locales are restored, and asserted
    // only afterwards. An early failure therefore cannot leave later tests running under the
    // Turkish locale.
    const bool settled = waitSettled();
    const QString figure = pill("entropyPill");
    std::setlocale(LC_ALL, savedLocale.c_str());
    QLocale::setDefault(savedDefault);
    ASSERT_TRUE(settled);
    EXPECT_EQ(figure, QStringLiteral("80.0 bits"));
}

TEST_F(GeneratorsViewTest, TheSliderStoresAndRegeneratesEveryWholeLengthItPasses) {
    struct Case {
        const char* name;
        int from;
        // The slider's positions in turn, as a drag reports them.
        std::vector<int> moves;
        std::vector<qint64> stored;
    };
    // Starting from 8, the moves 9 to 64 each report one new length, so the expected stored list
    // holds those same values.
    std::vector<int> oneByOne;
    std::vector<qint64> eightToSixtyFour;
    for (int length = 9; length <= 64; ++length) {
        oneByOne.push_back(length);
        eightToSixtyFour.push_back(length);
    }
    // A jump from 20 to 24 must store and regenerate 21, 22, 23 and 24 in turn; going down from 24
    // through 23 to 20 stores 23, 22, 21, 20.
    const Case cases[] = {
        {"8 to 64 one step at a time", 8, oneByOne, eightToSixtyFour},
        {"a jump passes each length", 20, {24}, {21, 22, 23, 24}},
        {"down again", 24, {23, 20}, {23, 22, 21, 20}},
    };
    showMode(GeneratorSubMode::password);
    GlassSlider* slider = view->lengthSlider();
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            viewModel->setPasswordLength(c.from);
            viewModel->regeneratePassword();
            ASSERT_TRUE(waitSettled());
            ASSERT_EQ(slider->value(), c.from);
            std::vector<qint64> stored;
            std::set<std::string> passwords;
            int generated = 0;
            // Records every stored length and every new password, checking at each emission that
            // the password's length equals the stored length.
            const QMetaObject::Connection lengths =
                QObject::connect(viewModel.get(), &ToolsStudioViewModel::passwordLengthChanged,
                                 [&] { stored.push_back(viewModel->passwordLength()); });
            const QMetaObject::Connection results =
                QObject::connect(viewModel.get(), &ToolsStudioViewModel::passwordResultChanged, [&] {
                    ++generated;
                    const std::string made = viewModel->passwordResult().password;
                    EXPECT_EQ(static_cast<qint64>(made.size()), viewModel->passwordLength());
                    passwords.insert(made);
                });
            // Holding the slider down makes the position changes below act like a drag rather than
            // a release.
            slider->setSliderDown(true);
            for (const int position : c.moves) {
                slider->setSliderPosition(position);
                ASSERT_TRUE(waitSettled());
                // The label and the password follow while the slider moves.
                EXPECT_EQ(control<QLabel>("lengthLabel")->text(),
                          (language == VazeLanguage::tr ? QStringLiteral("Uzunluk: ")
                                                        : QStringLiteral("Length: ")) +
                              QString::number(position));
                EXPECT_EQ(view->passwordText()->toPlainText().size(), position);
            }
            slider->setSliderDown(false);
            QObject::disconnect(lengths);
            QObject::disconnect(results);
            // Length changes and new passwords must both match the expected sequence one for one.
            EXPECT_EQ(stored, c.stored);
            EXPECT_EQ(generated, static_cast<int>(c.stored.size()));
            EXPECT_EQ(passwords.size(), c.stored.size()) << "a new password for each length";
        }
    }
}

TEST_F(GeneratorsViewTest, ThePasswordIsCopiedAsASecret) {
    showMode(GeneratorSubMode::password);
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Password copied"},
                                                           {VazeLanguage::tr, "Parola kopyalandı"}};
    for (const auto& [language, expectedToast] : toasts) {
        setLanguage(language);
        SCOPED_TRACE(language.rawValue().toStdString());
        // Clearing the clipboard and the log makes the log check below prove exactly one call.
        desktop.clipboard->text.reset();
        desktop.log->calls.clear();
        press("copyPasswordButton");
        EXPECT_EQ(desktop.clipboard->text, password());
        EXPECT_TRUE(desktop.clipboard->isSecret);
        // Only the secret write is logged; the password never goes through a plain text write.
        EXPECT_EQ(desktop.log->calls, std::vector<std::string>{"clipboard.writeSecretText"});
        EXPECT_EQ(toast(), QString::fromUtf8(expectedToast));
        EXPECT_FALSE(viewModel->toastIsError());
        press("regeneratePasswordButton");
        // Regenerating must not touch the clipboard, so the copied text now differs from the shown
        // password.
        EXPECT_NE(view->passwordText()->toPlainText(), *desktop.clipboard->text);
    }
}

// On the desktop's own clipboard: the text and the hint that keeps it out of clipboard histories.
TEST_F(GeneratorsViewTest, TheCopiedPasswordCarriesThePasswordManagerHint) {
    // Fake services except the clipboard, which comes from the real desktop services, so the
    // system clipboard's MIME data can be read back.
    StudioServices services = desktop.services(path() / "desktop" / "config.json");
    services.clipboard = makeStudioDesktopServices().clipboard;
    ToolsStudioViewModel model(std::move(services));
    model.setGeneratorMode(GeneratorSubMode::password);
    GeneratorsView onDesktop(model);
    onDesktop.show();
    ASSERT_TRUE(QTest::qWaitFor([&onDesktop] { return onDesktop.isSettled(); }));
    click(findControl(&onDesktop, "copyPasswordButton"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromStdString(model.passwordResult().password));
    // The KDE hint "x-kde-passwordManagerHint" set to "secret" is the convention clipboard
    // managers read to leave an entry out of their history.
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
}

// ---- Lorem ----

TEST_F(GeneratorsViewTest, LoremSteppersStopAtTheirBoundsAndRegenerate) {
    struct Case {
        const char* name;
        const char* stepper;
        qint64 paragraphs;
        qint64 sentences;
        bool up;
        qint64 expectedParagraphs;
        qint64 expectedSentences;
        bool atBound;
    };
    // Bounds are 1 to 12 paragraphs and 1 to 10 sentences, and the other count stays where it was
    // set. The seed case starts at 3 and 4.
    const Case cases[] = {
        {"paragraphs down to 1", "paragraphsStepper", 2, 4, false, 1, 4, true},
        {"paragraphs up to 12", "paragraphsStepper", 11, 4, true, 12, 4, true},
        {"sentences down to 1", "sentencesStepper", 3, 2, false, 3, 1, true},
        {"sentences up to 10", "sentencesStepper", 3, 9, true, 3, 10, true},
        {"from the seed", "sentencesStepper", 3, 4, true, 3, 5, false},
    };
    showMode(GeneratorSubMode::lorem);
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            viewModel->setLoremParagraphs(c.paragraphs);
            viewModel->setLoremSentences(c.sentences);
            viewModel->regenerateLorem();
            ASSERT_TRUE(waitSettled());
            step(c.stepper, c.up);
            EXPECT_EQ(viewModel->loremParagraphs(), c.expectedParagraphs);
            EXPECT_EQ(viewModel->loremSentences(), c.expectedSentences);
            // The expected text is generated with the same counts, so the view must show exactly
            // what the engine makes for them.
            const std::string expected =
                Engine::generateLoremIpsum(c.expectedParagraphs, c.expectedSentences);
            EXPECT_EQ(viewModel->loremOutput(), QString::fromStdString(expected));
            EXPECT_EQ(view->loremOutput()->content(), viewModel->loremOutput());
            // Paragraphs are separated by a blank line, so splitting on two line feeds counts
            // them.
            EXPECT_EQ(viewModel->loremOutput().split(QStringLiteral("\n\n")).size(), c.expectedParagraphs);
            const bool tr = language == VazeLanguage::tr;
            EXPECT_EQ(stepper("paragraphsStepper")->labelView()->text(),
                      (tr ? QStringLiteral("Paragraf: ") : QStringLiteral("Paragraphs: ")) +
                          QString::number(c.expectedParagraphs));
            EXPECT_EQ(stepper("sentencesStepper")->labelView()->text(),
                      (tr ? QStringLiteral("Cümle: ") : QStringLiteral("Sentences: ")) +
                          QString::number(c.expectedSentences));
            GlassStepper* stepped = stepper(c.stepper);
            EXPECT_EQ((c.up ? stepped->incrementButton() : stepped->decrementButton())->isEnabled(),
                      !c.atBound);
        }
    }
}

TEST_F(GeneratorsViewTest, CopyTextAndThePanelCopyTheSameText) {
    showMode(GeneratorSubMode::lorem);
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    for (const auto& [language, expectedToast] : toasts) {
        setLanguage(language);
        // The page's own button and the panel's copy button must copy the same text with the same
        // toast.
        for (QWidget* copy :
             {control("copyTextButton"), static_cast<QWidget*>(view->loremOutput()->copyButton())}) {
            SCOPED_TRACE(traceOf(copy->objectName().toLatin1().constData(), language));
            desktop.clipboard->text.reset();
            // Clearing the toast makes the check below prove this click set it.
            viewModel->setToastMessage(std::nullopt);
            click(copy);
            EXPECT_EQ(desktop.clipboard->text, viewModel->loremOutput());
            // Lorem text is copied as ordinary text, unlike the password.
            EXPECT_FALSE(desktop.clipboard->isSecret);
            EXPECT_EQ(toast(), QString::fromUtf8(expectedToast));
        }
    }
}

// ---- QR ----

TEST_F(GeneratorsViewTest, CaptionCountsUTF8Bytes) {
    struct Case {
        const char* name;
        QString input;
        const char* level;
        const char* caption;
    };
    // Counts are UTF-8 bytes: ğ is 2, € is 3, and the emoji is 4 though it is two UTF-16 units;
    // the ASCII address is 19. The level letter follows the model's correction level.
    const Case cases[] = {
        {"empty", QString(), "M", "0 bytes · EC M"},
        {"two-byte letter", QStringLiteral("ğ"), "M", "2 bytes · EC M"},
        {"three-byte sign", QStringLiteral("€"), "Q", "3 bytes · EC Q"},
        {"outside the BMP", QStringLiteral("😀"), "H", "4 bytes · EC H"},
        {"address", QStringLiteral("https://example.com"), "L", "19 bytes · EC L"},
    };
    showMode(GeneratorSubMode::qrCode);
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            viewModel->setQrInput(c.input);
            viewModel->setQrCorrectionLevel(QString::fromLatin1(c.level));
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(qrCaption()->text(), QString::fromUtf8(c.caption));
        }
    }
}

TEST_F(GeneratorsViewTest, UTF8LengthAgreesWithTheConversion) {
    // Mixes an unpaired high surrogate, a letter and an unpaired low surrogate; utf8Length must
    // match whatever byte count toUtf8 produces for such text.
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral("a") + QString(QChar(0xDE00));
    for (const QString& text :
         {QString(), QStringLiteral("plain"), QStringLiteral("ğüşİ"), QStringLiteral("€✓"),
          QStringLiteral("😀 x 🎉"), lone, QString(QChar(0xD83D))}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(GeneratorsView::utf8Length(text), text.toUtf8().size());
    }
}

TEST_F(GeneratorsViewTest, EmptyContentShowsThePlaceholderAndBothButtonsSayWhy) {
    showMode(GeneratorSubMode::qrCode);
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Could not render QR code"},
                                                           {VazeLanguage::tr, "QR kodu oluşturulamadı"}};
    // The dialog is given an answer, so if it were asked, a file would be written; the last check
    // shows none was.
    desktop.saveDialog->answer = KitEnvironment::toQ(path() / "never.png");
    viewModel->setQrInput(QString());
    for (const auto& [language, expectedToast] : toasts) {
        setLanguage(language);
        SCOPED_TRACE(language.rawValue().toStdString());
        GlassQRPreview* preview = view->qrPreview();
        EXPECT_FALSE(preview->hasImage());
        EXPECT_TRUE(preview->placeholderLabel()->isVisible());
        // The preview keeps its 244 by 244 size even without an image.
        EXPECT_EQ(preview->size(), QSize(244, 244));
        EXPECT_EQ(preview->placeholderLabel()->text(), language == VazeLanguage::tr
                                                           ? QStringLiteral("QR üretmek için metin girin")
                                                           : QStringLiteral("Enter text to generate QR"));
        EXPECT_EQ(qrCaption()->text(), QStringLiteral("0 bytes · EC M"));
        for (const char* name : {"savePNGButton", "copyImageButton"}) {
            SCOPED_TRACE(name);
            viewModel->setToastMessage(std::nullopt);
            // Clearing the PNG bytes makes the emptiness check prove no image was copied.
            desktop.clipboard->png.clear();
            press(QString::fromLatin1(name));
            EXPECT_EQ(toast(), QString::fromUtf8(expectedToast));
            EXPECT_TRUE(viewModel->toastIsError());
            EXPECT_TRUE(desktop.clipboard->png.isEmpty());
        }
        // The dialog check runs once per language, after both buttons have been pressed.
        EXPECT_FALSE(calledSaveDialog()) << "no dialog without a code";
    }
    EXPECT_FALSE(QFile::exists(KitEnvironment::toQ(path() / "never.png")));
}

TEST_F(GeneratorsViewTest, ChangingTheLevelRendersOnceAndChangesCaptionAndPreview) {
    showMode(GeneratorSubMode::qrCode);
    // A longer input makes each correction level produce a visibly different symbol.
    viewModel->setQrInput(QStringLiteral("https://example.com/a/longer/path?with=query&and=more"));
    ASSERT_TRUE(waitSettled());
    auto* levels = control<GlassSegmentedPicker>("levelPicker");
    EXPECT_GE(levels->width(), 240);
    // Each segment must be at least its size hint wide, so no level label is cut.
    for (int index = 0; index < levels->count(); ++index)
        EXPECT_GE(levels->segment(index)->width(), levels->segment(index)->sizeHint().width()) << "not cut";
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const auto& [index, level] :
             {std::pair{0, "L"}, std::pair{2, "Q"}, std::pair{3, "H"}, std::pair{1, "M"}}) {
            SCOPED_TRACE(traceOf(level, language));
            const QImage before = view->qrPreview()->image();
            const int renders = view->qrRenderCount();
            click(levels->segment(index));
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(viewModel->qrCorrectionLevel(), QString::fromLatin1(level));
            EXPECT_EQ(levels->currentIndex(), index);
            EXPECT_TRUE(
                qrCaption()->text().endsWith(QStringLiteral(" bytes · EC ") + QString::fromLatin1(level)));
            // Exactly one render per level change, in either language.
            EXPECT_EQ(view->qrRenderCount(), renders + 1) << "one render per change";
            EXPECT_NE(view->qrPreview()->image(), before);
        }
    }
    // Neither a language change nor switching pages renders again.
    const int renders = view->qrRenderCount();
    setLanguage(VazeLanguage::en);
    showMode(GeneratorSubMode::identifiers);
    showMode(GeneratorSubMode::qrCode);
    EXPECT_EQ(view->qrRenderCount(), renders);
}

TEST_F(GeneratorsViewTest, ThePreviewIsOnlyBlackAndWhiteInsideTheCodeAtBothScales) {
    showMode(GeneratorSubMode::qrCode);
    GlassQRPreview* preview = view->qrPreview();
    ASSERT_TRUE(preview->hasImage());
    const QRect code = preview->codeRect();
    // The code square sits 12 pixels inside the preview on every side: 12 + 220 + 12 = 244.
    EXPECT_EQ(code, QRect(12, 12, 220, 220));
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Filled red first, so any pixel the render leaves untouched counts as neither black nor
        // white.
        QImage grabbed(preview->size() * scale, QImage::Format_ARGB32);
        grabbed.setDevicePixelRatio(scale);
        grabbed.fill(Qt::red);
        preview->render(&grabbed);
        int black = 0;
        int white = 0;
        int other = 0;
        // Logical bounds are scaled to pixels: at scale 2 the rows run from 24 up to, but not
        // including, (231 + 1) * 2 = 464.
        for (int y = static_cast<int>(code.top() * scale); y < (code.bottom() + 1) * scale; ++y)
            for (int x = static_cast<int>(code.left() * scale); x < (code.right() + 1) * scale; ++x) {
                const QRgb pixel = grabbed.pixel(x, y);
                if (pixel == qRgb(0, 0, 0))
                    ++black;
                else if (pixel == qRgb(255, 255, 255))
                    ++white;
                else
                    ++other;
            }
        EXPECT_EQ(other, 0);
        EXPECT_GT(black, 0);
        // A rough proportion check: white must exceed a quarter of the black count, so the symbol
        // is not a solid block.
        EXPECT_GT(white, black / 4);
        // The card around the code is white too.
        EXPECT_EQ(grabbed.pixel(static_cast<int>(6 * scale), static_cast<int>(122 * scale)),
                  qRgb(255, 255, 255));
    }
}

TEST_F(GeneratorsViewTest, SavedAndCopiedCodesReadBackAtEveryLevel) {
    // Read-back needs the external QR reader; without it the test is skipped rather than failed.
    if (!VedeRirurTest::hasQRCodeReader())
        GTEST_SKIP() << "zbarimg (zbar-tools) not installed";
    showMode(GeneratorSubMode::qrCode);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Appends non-ASCII letters so the decoded text proves UTF-8 survives saving and copying.
    const QString content = viewModel->qrInput() + QStringLiteral("?q=ğüş");
    viewModel->setQrInput(content);
    for (const char* level : {"L", "M", "Q", "H"}) {
        SCOPED_TRACE(level);
        viewModel->setQrCorrectionLevel(QString::fromLatin1(level));
        ASSERT_TRUE(waitSettled());
        const QString saved = folder.filePath(QStringLiteral("saved-%1.png").arg(QLatin1StringView(level)));
        desktop.saveDialog->answer = saved;
        press("savePNGButton");
        // The toast names only the file, not its folder.
        EXPECT_EQ(toast(), QStringLiteral("Saved QR PNG to saved-%1.png").arg(QLatin1StringView(level)));
        EXPECT_EQ(VedeRirurTest::decodedQRText(saved), content);

        press("copyImageButton");
        EXPECT_EQ(toast(), QStringLiteral("QR Code image copied"));
        const QString copied = folder.filePath(QStringLiteral("copied-%1.png").arg(QLatin1StringView(level)));
        // The copied PNG bytes go to a file so the same reader can decode them.
        QFile file(copied);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(desktop.clipboard->png);
        file.close();
        EXPECT_EQ(VedeRirurTest::decodedQRText(copied), content);
    }
}

TEST_F(GeneratorsViewTest, ContentBeyondTheLargestSymbolIsNeverRendered) {
    struct Case {
        const char* name;
        QString input;
        const char* level;
        bool rendered; // the engine is asked
        bool image;
    };
    // 2953 bytes is the largest byte-mode capacity at level L, so one byte more and 3,000 bytes
    // are never sent to the engine. 1,500 ğ letters also make 3,000 UTF-8 bytes, so the limit is
    // on bytes, not characters. 2,000 bytes are under the cap but more than level H holds, so the
    // engine is asked and gives no image.
    const Case cases[] = {
        {"the largest symbol's bytes", QString(2953, u'a'), "L", true, true},
        {"one byte more", QString(2954, u'a'), "L", false, false},
        {"3,000 bytes", QString(3000, u'a'), "M", false, false},
        {"3,000 bytes in 1,500 letters", QString(1500, QChar(0x011F)), "L", false, false},
        {"too long for level H", QString(2000, u'a'), "H", true, false},
    };
    showMode(GeneratorSubMode::qrCode);
    for (const VazeLanguage language : bothLanguages) {
        setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(c.name, language));
            // Resetting to "x" first makes each case start from a rendered code, so the count
            // measures only this case.
            viewModel->setQrInput(QStringLiteral("x"));
            ASSERT_TRUE(waitSettled());
            const int renders = view->qrRenderCount();
            // Level and input change before one wait, so the view must handle both with one
            // render, or with none when the input is over the limit.
            viewModel->setQrCorrectionLevel(QString::fromLatin1(c.level));
            viewModel->setQrInput(c.input);
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(view->qrRenderCount(), renders + (c.rendered ? 1 : 0));
            EXPECT_EQ(view->qrPreview()->hasImage(), c.image);
            EXPECT_EQ(view->qrPreview()->placeholderLabel()->isVisible(), !c.image);
            EXPECT_EQ(qrCaption()->text(), QStringLiteral("%1 bytes · EC %2")
                                               .arg(GeneratorsView::utf8Length(c.input))
                                               .arg(QLatin1StringView(c.level)));
        }
    }
}

// ---- Screenshots ----

// docs/screenshots: generators-en/-tr (identifiers), generators-password-en, generators-qr-en/-tr (the seeded
// address at level M).
TEST_F(GeneratorsViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        GeneratorSubMode mode;
    };
    const Shot shots[] = {
        {"generators-en", VazeLanguage::en, GeneratorSubMode::identifiers},
        {"generators-tr", VazeLanguage::tr, GeneratorSubMode::identifiers},
        {"generators-password-en", VazeLanguage::en, GeneratorSubMode::password},
        {"generators-qr-en", VazeLanguage::en, GeneratorSubMode::qrCode},
        {"generators-qr-tr", VazeLanguage::tr, GeneratorSubMode::qrCode},
    };
    // The QR shots are meant to show the seeded level M.
    ASSERT_EQ(viewModel->qrCorrectionLevel(), QStringLiteral("M"));
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setGeneratorMode(shot.mode);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::generators, QString::fromLatin1(shot.name));
        // Each screenshot has the studio's default 1240 by 780 size.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

// In the studio window at its default 1240×780, at scale 1 and 2, each identifier is one row of its panel,
// whole (hyphens and all), the panel scrolling sideways where a column is narrower than it. Screenshots:
// docs/screenshots/generators-identifiers-1240x780.png and @2x.
class GeneratorsViewScaledTest : public GeneratorsViewTest {};

TEST_F(GeneratorsViewScaledTest, EveryIdentifierIsOneRowInTheStudioWindow) {
    // The mode and tool are set before the window is built, so it opens on the generators page.
    viewModel->setGeneratorMode(GeneratorSubMode::identifiers);
    viewModel->setSelectedTool(VedeRirurCore::ToolIdentifier::generators);
    MainToolsStudioView window(*viewModel);
    window.resize(1240, 780);
    window.show();
    const QImage one = VedeRirurTest::renderStudioWindow(window, VedeRirurCore::ToolIdentifier::generators);
    ASSERT_EQ(one.size(), QSize(1240, 780));
    QWidget* page = window.workspace()->page(VedeRirurCore::ToolIdentifier::generators);
    const struct {
        const char* panel;
        QStringList identifiers;
    } panels[] = {{"uuidOutput", viewModel->generatedUUIDs()},
                  {"ulidOutput", viewModel->generatedULIDs()},
                  {"nanoIDOutput", viewModel->generatedNanoIDs()}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        GlassTextViewer* rows = findControl<GlassCodeOutput>(page, QString::fromLatin1(p.panel))->view();
        ASSERT_FALSE(p.identifiers.isEmpty());
        // No wrapping at the width, so each identifier stays on one row, however narrow its
        // column.
        EXPECT_FALSE(rows->wrapsAtWidth());
        ASSERT_EQ(rows->rowCount(), p.identifiers.size());
        for (qsizetype row = 0; row < rows->rowCount(); ++row) {
            // Each row's start and end offsets into the viewer's text must cut out exactly one
            // whole identifier, in list order.
            const auto [from, to] = rows->rowRange(row);
            EXPECT_EQ(rows->text().mid(from, to - from), p.identifiers.at(row));
        }
    }
    EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(one, QStringLiteral("generators-identifiers-1240x780")));
    // The second image renders the same window at device pixel ratio 2 for the @2x screenshot.
    EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(VedeRirurTest::renderOnGround(&window, 2),
                                                   QStringLiteral("generators-identifiers-1240x780@2x")));
}

} // namespace
