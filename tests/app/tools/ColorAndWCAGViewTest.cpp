/*
 * Tests ColorAndWCAGView together with ToolsStudioViewModel, through a fixture that empties the
 * recent swatches and waits for the view to settle after each input. Typing parses quietly, and
 * only Return shows the shared error pill. The contrast card's text, tint, grade pills and
 * suggestion all follow the unrounded ratio. Expected values mostly come from
 * DesignAndColorEngine, so the tests follow the engine's rules rather than fixed numbers. Other
 * tests cover copies, swap, the swatch strip, the screen pick through a fake sampler, localized
 * texts and locale-independent number text. The last tests lay the page out in the studio window
 * and save screenshots.
 */
#include "tools/ColorAndWCAGView.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/StatusBadgePill.h"

#include "WidgetTestSupport.h"
#include "tools/GlassColorChip.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassElidedLabel.h"

#include "../StudioViewTestSupport.h"

#include "design/DesignAndColorEngine.h"
#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "studio/ToolCatalog.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using VedeRirurCore::ColorValue;
using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::DesignAndColorEngine;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// Tests below expect eight digits for a translucent colour (#FFA95C80) and six for an opaque one
// (#123456).
QString hexOf(const ColorValue& color) {
    return QString::fromStdString(color.hexWithOptionalAlpha());
}

// Maps a byte to an opaque grey with all three channels equal to byte / 255; for example 128 gives
// about 0.502 each.
ColorValue grey(int byte) {
    return {byte / 255.0, byte / 255.0, byte / 255.0, 1};
}

QString hexOfGrey(int byte) {
    return hexOf(grey(byte));
}

// The language-sensitive tests run once per entry, English first and then Turkish.
const VazeLanguage languages[] = {VazeLanguage::en, VazeLanguage::tr};

class ColorAndWCAGViewTest : public VedeRirurTest::ToolViewTest<ColorAndWCAGView> {
protected:
    // Without the default configuration's sample swatches, so each test sees only what it records.
    void SetUp() override {
        ToolViewTest::SetUp();
        // The config is copied, edited and written back whole, as there is no call here that
        // clears the swatches alone.
        VedeRirurCore::ToolsConfig config = viewModel->config();
        config.recentSwatches.clear();
        viewModel->setConfig(config);
        ASSERT_TRUE(waitSettled());
    }
    // Replaces the field's text as the user does: select all, type.
    void typeInto(QLineEdit* field, const QString& text) {
        field->selectAll();
        // keyClicks sends one key event per character, so the view model sees each intermediate
        // text as the user would.
        QTest::keyClicks(field, text);
        ASSERT_TRUE(waitSettled());
    }
    // Return is the submit gesture; unlike typing, it is what makes a parse failure show in the
    // pill.
    void submit(QLineEdit* field) {
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitSettled());
    }
    // Both inputs written by the view model, as Paste & Detect does.
    void colors(const QString& foreground, const QString& background) {
        viewModel->setForegroundColorInput(foreground);
        viewModel->setBackgroundColorInput(background);
        ASSERT_TRUE(waitSettled());
    }
    void language(VazeLanguage which) {
        viewModel->setLanguage(which);
        ASSERT_TRUE(waitSettled());
    }
    // Each helper below reads a widget the view exposes, so a test can check it without knowing
    // the layout.
    QString ratioText() { return view->ratioLabel()->text(); }
    QColor ratioColor() { return view->ratioLabel()->palette().color(QPalette::WindowText); }
    // isVisibleTo(view) asks whether the pill would show inside the view, so it does not depend on
    // the view being on screen.
    bool pillShown() { return view->errorPill()->isVisibleTo(view.get()); }
    QString pillText() { return view->errorPill()->textView()->text(); }
    bool suggestionShown() { return view->suggestionRow()->isVisibleTo(view.get()); }
    // Collects isSuccess for each grade pill in display order: AA Normal, AA Large, AAA Normal,
    // AAA Large.
    std::array<bool, ColorAndWCAGView::gradeCount> grades() {
        std::array<bool, ColorAndWCAGView::gradeCount> passes{};
        for (int i = 0; i < ColorAndWCAGView::gradeCount; ++i)
            passes[static_cast<std::size_t>(i)] = view->gradePill(i)->isSuccess();
        return passes;
    }
    std::vector<QString> swatchHexes() {
        std::vector<QString> hexes;
        for (const ColorValue& swatch : viewModel->config().recentSwatches)
            hexes.push_back(hexOf(swatch));
        return hexes;
    }
    // fullText is read rather than text, so any eliding of a long value cannot change the result.
    QString formatValue(int row) { return view->formatRow(row)->valueView()->fullText(); }
};

// ---- Typing and submitting ----

TEST_F(ColorAndWCAGViewTest, TypingParsesQuietlyAndOnlyReturnShowsTheError) {
    // The initial texts are not parsed: the initial colours keep their unrounded channels.
    EXPECT_EQ(viewModel->foregroundColor(), ColorValue(1.0, 0.663, 0.361, 1));
    // Every step below runs in both languages, and colors resets both inputs at the start of each
    // pass.
    for (const VazeLanguage which : languages) {
        SCOPED_TRACE(which.rawValue().toStdString());
        language(which);
        colors(QStringLiteral("#FFA95C"), QStringLiteral("#24130C"));
        const ColorValue before = viewModel->foregroundColor();
        const QString ratioBefore = ratioText();

        // "#12" is incomplete, so only the input text changes; the colour, the swatch, the ratio
        // and the HEX row keep their old values.
        typeInto(view->foregroundField(), QStringLiteral("#12"));
        EXPECT_EQ(viewModel->foregroundColorInput(), QStringLiteral("#12"));
        EXPECT_EQ(viewModel->foregroundColor(), before);
        EXPECT_EQ(view->foregroundSwatch()->color(), before);
        EXPECT_EQ(ratioText(), ratioBefore);
        EXPECT_EQ(formatValue(0), QStringLiteral("#FFA95C"));
        EXPECT_FALSE(pillShown());

        // Return on the same invalid text shows the error pill, and the last valid colour is still
        // kept.
        submit(view->foregroundField());
        ASSERT_TRUE(pillShown());
        EXPECT_TRUE(pillText().startsWith(QStringLiteral("Color Error: "))) << pillText().toStdString();
        EXPECT_FALSE(view->errorPill()->isSuccess());
        EXPECT_EQ(viewModel->foregroundColor(), before);

        // Appending "3456" makes "#123456", which parses while typing, so the colour applies at
        // once and the error clears.
        QTest::keyClicks(view->foregroundField(), QStringLiteral("3456"));
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(viewModel->foregroundColorInput(), QStringLiteral("#123456"));
        EXPECT_EQ(hexOf(view->foregroundSwatch()->color()), QStringLiteral("#123456"));
        EXPECT_EQ(formatValue(0), QStringLiteral("#123456"));
        EXPECT_FALSE(pillShown());

        // One pill for both fields: a failed foreground submit goes with a valid background typed.
        typeInto(view->foregroundField(), QStringLiteral("nope"));
        submit(view->foregroundField());
        ASSERT_TRUE(pillShown());
        EXPECT_EQ(pillText(),
                  QStringLiteral("Color Error: Unsupported color syntax 'nope'. Use #HEX, rgb(), or hsl()."));
        // Typing a valid background clears the pill even though the failed submit came from the
        // foreground field.
        typeInto(view->backgroundField(), QStringLiteral("#FFFFFF"));
        EXPECT_FALSE(pillShown());
        EXPECT_EQ(hexOf(view->backgroundSwatch()->color()), QStringLiteral("#FFFFFF"));
        // A blank background submitted fails with its own message.
        view->backgroundField()->selectAll();
        // An emptied field shows no error until it is submitted.
        QTest::keyClick(view->backgroundField(), Qt::Key_Backspace);
        EXPECT_EQ(viewModel->backgroundColorInput(), QString());
        EXPECT_FALSE(pillShown());
        submit(view->backgroundField());
        EXPECT_EQ(pillText(), QStringLiteral("Color Error: Color input is empty."));
        // The failed submit leaves the background at its last valid colour.
        EXPECT_EQ(hexOf(viewModel->backgroundColor()), QStringLiteral("#FFFFFF"));
    }
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt) << "typing and submitting show no toast";
}

// The default QLineEdit length limit is 32767 characters, so the 100000-character insert is cut to
// that length.
TEST_F(ColorAndWCAGViewTest, ALongPasteIsCutAtTheFieldLimitAndTheErrorElided) {
    QLineEdit* field = view->foregroundField();
    field->selectAll();
    field->insert(QString(100000, u'z'));
    EXPECT_EQ(field->text().size(), 32767);
    // The view model receives the cut text, not the full paste.
    EXPECT_EQ(viewModel->foregroundColorInput(), field->text());
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(pillShown());
    submit(field);
    ASSERT_TRUE(pillShown());
    // The view model keeps the whole message, including the cut input.
    EXPECT_EQ(viewModel->colorParseError(), QStringLiteral("Color Error: Unsupported color syntax '") +
                                                field->text() +
                                                QStringLiteral("'. Use #HEX, rgb(), or hsl()."));
    // The pill elides the middle with an ellipsis (U+2026) and keeps both the prefix and the
    // closing hint.
    const QString shown = pillText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Color Error: Unsupported"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("or hsl()."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // Neither the pill nor the view's minimum width grows past the view's width, both before and
    // after the resize to 700.
    EXPECT_LE(view->errorPill()->sizeHint().width(), view->width());
    EXPECT_LE(view->minimumSizeHint().width(), view->width()) << "the pill never widens the page";
    view->resize(700, 720);
    QCoreApplication::processEvents();
    EXPECT_LE(view->errorPill()->sizeHint().width(), 700);
}

// ---- The contrast card ----

// A pair of greys whose unrounded ratio reads "4.50" but lies below 4.5.
std::optional<std::pair<int, int>> greysJustBelowAA() {
    // Scans backgrounds from 255 down to 128 and foregrounds from 0 to 127 for a ratio in [4.495,
    // 4.5). Two decimals round such a ratio up to "4.50", yet it is below the 4.5 line. The first
    // pair found is returned; with none, the callers' ASSERT stops the test.
    for (int background = 255; background >= 128; --background)
        for (int foreground = 0; foreground < 128; ++foreground) {
            const double ratio = Engine::contrastRatio(grey(foreground), grey(background));
            if (ratio >= 4.495 && ratio < 4.5)
                return std::pair{foreground, background};
        }
    return std::nullopt;
}

TEST_F(ColorAndWCAGViewTest, TheRatioItsColourAndThePillsFollowTheUnroundedRatio) {
    const auto justBelow = greysJustBelowAA();
    ASSERT_TRUE(justBelow.has_value());
    // ratio is the exact expected text; nullptr means expect the engine's ratio formatted with two
    // decimals. passes gives the four grades in pill order.
    struct Case {
        const char* name;
        QString foreground;
        QString background;
        const char* ratio;
        QColor tint;
        std::array<bool, 4> passes;
    };
    // A tint of success goes with all four grades passing, warning with only AA Large passing, and
    // danger with none passing.
    const Case cases[] = {
        {"black on white",
         QStringLiteral("#000000"),
         QStringLiteral("#FFFFFF"),
         "21.00 : 1",
         Tokens::success(),
         {true, true, true, true}},
        {"just below 4.5",
         hexOfGrey(justBelow->first),
         hexOfGrey(justBelow->second),
         "4.50 : 1",
         Tokens::warning(),
         {false, true, false, false}},
        {"between 3 and 4.5",
         QStringLiteral("#808080"),
         QStringLiteral("#FFFFFF"),
         nullptr,
         Tokens::warning(),
         {false, true, false, false}},
        {"below 3",
         QStringLiteral("#AAAAAA"),
         QStringLiteral("#FFFFFF"),
         nullptr,
         Tokens::danger(),
         {false, false, false, false}},
        {"white on black, swapped roles",
         QStringLiteral("rgb(255, 255, 255)"),
         QStringLiteral("#000"),
         "21.00 : 1",
         Tokens::success(),
         {true, true, true, true}},
    };
    for (const VazeLanguage which : languages) {
        language(which);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + which.rawValue().toStdString());
            colors(c.foreground, c.background);
            // The expected values are computed from the same strings the view parsed, including
            // the rgb() and three-digit forms.
            const ColorValue foreground = Engine::parseColor(c.foreground.toStdString());
            const ColorValue background = Engine::parseColor(c.background.toStdString());
            const double ratio = Engine::contrastRatio(foreground, background);
            EXPECT_EQ(ratioText(), c.ratio ? QString::fromLatin1(c.ratio)
                                           : QString::number(ratio, 'f', 2) + QStringLiteral(" : 1"));
            EXPECT_EQ(ratioColor(), c.tint);
            EXPECT_EQ(grades(), c.passes);
            // The suggestion row shows exactly when AA Normal fails.
            EXPECT_EQ(suggestionShown(), !c.passes[0]);
            if (!c.passes[0]) {
                const auto report = Engine::wcagReport(foreground, background);
                // The suggestion reads "HEX (ratio:1)", with no spaces around the colon, unlike
                // the ratio label's " : 1".
                EXPECT_EQ(view->suggestionText()->text(),
                          QString::fromStdString(report.suggestedForeground.hexString()) +
                              QStringLiteral(" (") + QString::number(report.suggestedRatio, 'f', 2) +
                              QStringLiteral(":1)"));
            }
            // The preview draws the foreground on the background.
            EXPECT_EQ(view->previewBox()
                          ->findChild<QLabel*>(QStringLiteral("previewHeading"))
                          ->palette()
                          .color(QPalette::WindowText),
                      GlassColorChip::toQColor(foreground));
        }
    }
}

TEST_F(ColorAndWCAGViewTest, ApplyMakesTheSuggestionTheForegroundAndTheNewestSwatch) {
    const auto justBelow = greysJustBelowAA();
    ASSERT_TRUE(justBelow.has_value());
    // The pairs include a translucent foreground and the borderline greys, so the suggestion is
    // checked where rounding matters.
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("#FFA95C"), QStringLiteral("#F4F1EA")},
        {hexOfGrey(justBelow->first), hexOfGrey(justBelow->second)},
        {QStringLiteral("#FFA95C80"), QStringLiteral("#FFFFFF")},
        // The suggestion reaches 4.509; its own hex, #008A2E, reads 4.492.
        {QStringLiteral("#009933"), QStringLiteral("#FFFFFF")},
        {QStringLiteral("#3A2A20"), QStringLiteral("#24130C")},
    };
    for (const auto& [foreground, background] : pairs) {
        SCOPED_TRACE(foreground.toStdString() + " on " + background.toStdString());
        colors(foreground, background);
        // An invalid submit first shows the pill, so the test can show Apply clears it; the
        // foreground colour itself is unchanged by the failure.
        typeInto(view->foregroundField(), QStringLiteral("#zz"));
        submit(view->foregroundField());
        ASSERT_TRUE(pillShown());
        ASSERT_TRUE(suggestionShown());
        const ColorValue backgroundBefore = viewModel->backgroundColor();
        // The suggestion is computed from the current valid foreground, which is what the view
        // must apply.
        const ColorValue suggested =
            Engine::wcagReport(viewModel->foregroundColor(), backgroundBefore).suggestedForeground;

        // Apply must set the colour, the input and the field to the suggestion, and push it to the
        // front of the swatches, while leaving the background unchanged.
        press(QStringLiteral("applySuggestionButton"));
        EXPECT_EQ(viewModel->foregroundColor(), suggested);
        EXPECT_EQ(viewModel->foregroundColorInput(), hexOf(suggested));
        EXPECT_EQ(view->foregroundField()->text(), hexOf(suggested));
        ASSERT_FALSE(viewModel->config().recentSwatches.empty());
        EXPECT_EQ(viewModel->config().recentSwatches.front(), suggested);
        EXPECT_EQ(viewModel->backgroundColor(), backgroundBefore);
        EXPECT_FALSE(pillShown());
        // Its own hex read back does not round it below the line again.
        EXPECT_TRUE(view->gradePill(0)->isSuccess());
        EXPECT_FALSE(suggestionShown());
        EXPECT_EQ(ratioColor(), Tokens::success());
    }
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt) << "Apply shows no toast";
}

TEST_F(ColorAndWCAGViewTest, TheContrastTextsUseAPointUnderATurkishLocale) {
    // Both the C locale and Qt's default locale are saved, because a decimal comma could come from
    // either.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQtLocale;
    // The test is skipped rather than failed on a machine without the Turkish locale.
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        GTEST_SKIP() << "the tr_TR.UTF-8 locale is not installed (locales-all); skipping";
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    language(VazeLanguage::tr);
    colors(QStringLiteral("#FFA95C"), QStringLiteral("#F4F1EA"));
    // The texts are captured while both locales are Turkish, and both locales are restored before
    // any comparison.
    const QString ratio = ratioText();
    const QString suggestion = view->suggestionText()->text();
    std::setlocale(LC_ALL, savedLocale.c_str());
    QLocale::setDefault(savedQtLocale);
    const auto report = Engine::wcagReport(Engine::parseColor("#FFA95C"), Engine::parseColor("#F4F1EA"));
    // QString::number ignores the locale, so the expected text has a point in it.
    EXPECT_EQ(ratio, QString::number(report.ratio, 'f', 2) + QStringLiteral(" : 1"));
    EXPECT_TRUE(ratio.contains(u'.') && !ratio.contains(u',')) << ratio.toStdString();
    EXPECT_TRUE(suggestion.contains(u'.') && !suggestion.contains(u',')) << suggestion.toStdString();
    EXPECT_TRUE(suggestion.endsWith(QStringLiteral(":1)"))) << suggestion.toStdString();
}

// ---- Formats and harmonies ----

TEST_F(ColorAndWCAGViewTest, TheFormatRowsShowTheForegroundAndHarmoniesSixDigits) {
    struct Case {
        const char* input;
        const char* hex;
        const char* rgb;
    };
    // A translucent hex input keeps its alpha in HEX and gives rgba(), because 0x80 / 255 is about
    // 0.502, shown as 0.50. The rgb() input gives six hex digits.
    const Case cases[] = {
        {"#FFA95C80", "#FFA95C80", "rgba(255, 169, 92, 0.50)"},
        {"rgb(18, 52, 86)", "#123456", "rgb(18, 52, 86)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        typeInto(view->foregroundField(), QString::fromLatin1(c.input));
        const ColorValue color = viewModel->foregroundColor();
        // The rows run HEX, RGB, HSL, HSB, CMYK, SwiftUI, CSS Var; the last five expectations come
        // from the engine.
        const QString expected[ColorAndWCAGView::formatCount] = {
            QString::fromLatin1(c.hex),
            QString::fromLatin1(c.rgb),
            QString::fromStdString(Engine::hslString(color)),
            QString::fromStdString(Engine::hsbString(color)),
            QString::fromStdString(Engine::cmykString(color)),
            QString::fromStdString(color.swiftUICode()),
            QString::fromStdString(color.cssCustomProperty("brand-accent")),
        };
        const char* labels[] = {"HEX", "RGB", "HSL", "HSB", "CMYK", "SwiftUI", "CSS Var"};
        for (int i = 0; i < ColorAndWCAGView::formatCount; ++i) {
            EXPECT_EQ(view->formatRow(i)->labelView()->text(), QString::fromLatin1(labels[i]));
            EXPECT_EQ(formatValue(i), expected[i]);
        }
        // The ratio is that of the colour composited over the background.
        EXPECT_EQ(ratioText(),
                  QString::number(Engine::contrastRatio(color, viewModel->backgroundColor()), 'f', 2) +
                      QStringLiteral(" : 1"));

        const auto h = Engine::harmonies(color);
        // Complementary shows the colour then its complement; analogous puts the colour in the
        // middle; triadic puts it first; tints and shades have five chips each.
        const std::vector<ColorValue> rows[] = {{color, h.complementary},
                                                {h.analogous[0], color, h.analogous[1]},
                                                {color, h.triadic[0], h.triadic[1]},
                                                h.tints,
                                                h.shades};
        const int counts[] = {2, 3, 3, 5, 5};
        for (int r = 0; r < ColorAndWCAGView::harmonyRowCount; ++r) {
            const QList<GlassColorChip*> chips = view->harmonyChips(r);
            ASSERT_EQ(chips.size(), counts[r]);
            for (int i = 0; i < counts[r]; ++i) {
                EXPECT_EQ(chips[i]->color(), rows[r][static_cast<std::size_t>(i)]);
                EXPECT_EQ(chips[i]->caption(),
                          QString::fromStdString(rows[r][static_cast<std::size_t>(i)].hexString()));
                // Seven characters means "#" plus six digits, so a chip caption drops the alpha
                // even for #FFA95C80.
                EXPECT_EQ(chips[i]->caption().size(), 7);
            }
        }
    }
}

TEST_F(ColorAndWCAGViewTest, CopiesWriteTheValueAndToastInTheLanguage) {
    typeInto(view->foregroundField(), QStringLiteral("#FFA95C80"));
    for (const VazeLanguage which : languages) {
        SCOPED_TRACE(which.rawValue().toStdString());
        language(which);
        const bool tr = which == VazeLanguage::tr;
        // Row 1 is RGB, so its copy writes the rgba() value of the translucent foreground.
        VedeRirurTest::click(view->formatRow(1)->copyButton());
        EXPECT_EQ(desktop.clipboard->text, QStringLiteral("rgba(255, 169, 92, 0.50)"));
        EXPECT_EQ(viewModel->toastMessage(),
                  tr ? QStringLiteral("Panoya kopyalandı") : QStringLiteral("Copied to clipboard"));
        EXPECT_FALSE(viewModel->toastIsError());

        GlassColorChip* complement = view->harmonyChips(0).at(1);
        const QString hex = complement->caption();
        // Clicking a chip copies its caption, and the toast names that hex, with its position
        // differing between the two languages.
        VedeRirurTest::click(complement);
        EXPECT_EQ(desktop.clipboard->text, hex);
        EXPECT_EQ(viewModel->toastMessage(),
                  tr ? hex + QStringLiteral(" kopyalandı") : QStringLiteral("Copied ") + hex);
        EXPECT_FALSE(viewModel->toastIsError());
        EXPECT_EQ(hexOf(viewModel->foregroundColor()), QStringLiteral("#FFA95C80"))
            << "a copy changes no colour";
    }
}

// ---- Swap, swatches and the screen pick ----

TEST_F(ColorAndWCAGViewTest, SwappingTwiceRestoresTheColoursAndWritesUpperCaseHex) {
    // The background is typed in lower case, so the swap shows that the fields are rewritten as
    // upper-case hex.
    typeInto(view->foregroundField(), QStringLiteral("rgb(255, 0, 0)"));
    typeInto(view->backgroundField(), QStringLiteral("#0a0b0c"));
    const ColorValue foreground = viewModel->foregroundColor();
    const ColorValue background = viewModel->backgroundColor();
    press(QStringLiteral("swapButton"));
    EXPECT_EQ(viewModel->foregroundColor(), background);
    EXPECT_EQ(viewModel->backgroundColor(), foreground);
    EXPECT_EQ(view->foregroundField()->text(), QStringLiteral("#0A0B0C"));
    EXPECT_EQ(view->backgroundField()->text(), QStringLiteral("#FF0000"));
    press(QStringLiteral("swapButton"));
    EXPECT_EQ(viewModel->foregroundColor(), foreground);
    EXPECT_EQ(viewModel->backgroundColor(), background);
    EXPECT_EQ(view->foregroundField()->text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(view->backgroundField()->text(), QStringLiteral("#0A0B0C"));
    // A swap records no swatch and shows no toast.
    EXPECT_TRUE(viewModel->config().recentSwatches.empty());
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
}

TEST_F(ColorAndWCAGViewTest, OnlyAForegroundSubmitRecordsASwatchAndTheStripFollowsTheList) {
    EXPECT_FALSE(view->recentRow()->isVisibleTo(view.get())) << "no swatches, no \"Recent:\" row";
    // A submitted background records no swatch, and with the list empty the "Recent:" row stays
    // hidden.
    typeInto(view->backgroundField(), QStringLiteral("#FFFFFF"));
    submit(view->backgroundField());
    EXPECT_TRUE(swatchHexes().empty());
    EXPECT_FALSE(view->recentRow()->isVisibleTo(view.get()));
    typeInto(view->foregroundField(), QStringLiteral("#FFA95C80"));
    submit(view->foregroundField());
    EXPECT_EQ(swatchHexes(), std::vector<QString>{QStringLiteral("#FFA95C80")});
    ASSERT_TRUE(view->recentRow()->isVisibleTo(view.get()));
    ASSERT_EQ(view->recentChips().size(), 1);
    EXPECT_EQ(view->recentChips().front()->toolTip(), QStringLiteral("#FFA95C80"));

    for (int i = 1; i <= 13; ++i)
        viewModel->recordSwatch(grey(i * 10));
    ASSERT_TRUE(waitSettled());
    const QList<GlassColorChip*> chips = view->recentChips();
    ASSERT_EQ(chips.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(chips[i]->toolTip(), hexOfGrey((13 - i) * 10));

    // A chip: foreground, input, first swatch, no error, no toast.
    typeInto(view->foregroundField(), QStringLiteral("bad"));
    submit(view->foregroundField());
    ASSERT_TRUE(pillShown());
    // Chip 4 is grey 90. Clicking it sets the foreground and the field, moves it to the front,
    // keeps the list at 12 and clears the earlier error.
    VedeRirurTest::click(chips[4]);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(hexOf(viewModel->foregroundColor()), hexOfGrey(90));
    EXPECT_EQ(view->foregroundField()->text(), hexOfGrey(90));
    EXPECT_EQ(swatchHexes().front(), hexOfGrey(90));
    EXPECT_EQ(swatchHexes().size(), 12u);
    EXPECT_EQ(view->recentChips().front()->toolTip(), hexOfGrey(90));
    EXPECT_FALSE(pillShown());
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
}

TEST_F(ColorAndWCAGViewTest, APickSetsTheForegroundAndACancelNothing) {
    struct Case {
        VazeLanguage language;
        std::optional<ColorValue> picked;
        const char* toast;
    };
    const Case cases[] = {
        {VazeLanguage::en, ColorValue(0x12 / 255.0, 0xAB / 255.0, 0xEF / 255.0, 1),
         "Picked #12ABEF · copied to clipboard"},
        {VazeLanguage::tr, ColorValue(1, 0, 0, 1), "#FF0000 seçildi · panoya kopyalandı"},
        {VazeLanguage::en, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast ? c.toast : "cancelled");
        language(c.language);
        // The toast and clipboard are reset first, so nothing left from the previous case can pass
        // the checks.
        viewModel->setToastMessage(std::nullopt);
        desktop.clipboard->text.reset();
        const ColorValue before = viewModel->foregroundColor();
        const auto swatchesBefore = swatchHexes();
        // The press queues one completion on the fake sampler, and the test calls it by hand with
        // a colour or nullopt for a cancel.
        press(QStringLiteral("pickScreenPixelButton"));
        ASSERT_EQ(desktop.sampler->pending.size(), 1u);
        auto completion = std::move(desktop.sampler->pending.front());
        desktop.sampler->pending.clear();
        completion(c.picked);
        ASSERT_TRUE(waitSettled());
        // A cancel must change nothing: the colour, the swatches, the toast and the clipboard all
        // stay as they were.
        if (!c.picked) {
            EXPECT_EQ(viewModel->foregroundColor(), before);
            EXPECT_EQ(swatchHexes(), swatchesBefore);
            EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
            EXPECT_EQ(desktop.clipboard->text, std::nullopt);
            continue;
        }
        const QString hex = hexOf(*c.picked);
        // A pick sets the foreground, the field and the swatch, records it first in the list,
        // copies its hex and toasts in the case's language. The selected tool stays the same.
        EXPECT_EQ(viewModel->foregroundColor(), *c.picked);
        EXPECT_EQ(view->foregroundField()->text(), hex);
        EXPECT_EQ(hexOf(view->foregroundSwatch()->color()), hex);
        EXPECT_EQ(swatchHexes().front(), hex);
        EXPECT_EQ(desktop.clipboard->text, hex);
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.toast));
        EXPECT_EQ(viewModel->selectedTool(), VedeRirurCore::ToolIdentifier::colorAndWCAG);
    }
}

// ---- Texts ----

// A swatch's hex caption is code: in a right-to-left window it paints exactly as in a left-to-right one
// ("#FFA95C", never "FFA95C#").
TEST(GlassColorChip, TheHexCaptionPaintsTheSameInEitherDirection) {
    // Sets the application's layout direction for the grab only, then sets it back to
    // left-to-right so later tests start from the default.
    const auto paint = [](Qt::LayoutDirection direction) {
        QGuiApplication::setLayoutDirection(direction);
        GlassColorChip chip(QSize(44, 32), 8, Qt::white, true);
        chip.setLayoutDirection(direction);
        chip.setColor(ColorValue(1.0, 0.663, 0.361, 1));
        chip.resize(chip.sizeHint());
        const QImage image = chip.grab().toImage();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        return image;
    };
    const QImage leftToRight = paint(Qt::LeftToRight);
    ASSERT_FALSE(leftToRight.isNull());
    // The two images must match pixel for pixel.
    EXPECT_TRUE(paint(Qt::RightToLeft) == leftToRight);
}

TEST_F(ColorAndWCAGViewTest, TextsFollowTheLanguage) {
    struct Case {
        const char* control;
        const char* en;
        const char* tr;
    };
    // The contrast title is the same in both languages.
    const Case cases[] = {
        {"foregroundCaption", "Foreground / Primary", "Ön Plan / Ana Renk"},
        {"backgroundCaption", "Background", "Arka Plan"},
        {"recentCaption", "Recent:", "Son:"},
        {"contrastTitle", "WCAG 2.1 CONTRAST", "WCAG 2.1 CONTRAST"},
        {"previewHeading", "Large Heading 18pt Bold", "Büyük Başlık 18pt Kalın"},
        {"previewBody", "Normal body copy (14pt) preview against your selected background.",
         "Seçili arka plan üzerinde normal gövde metni (14pt) önizlemesi."},
        {"suggestionTitle", "Accessible Suggestion", "Erişilebilir Öneri"},
        {"formatsTitle", "COLOR FORMATS", "RENK FORMATLARI"},
        {"harmoniesTitle", "HARMONIES, TINTS & SHADES", "RENK UYUMLARI, AÇIK & KOYU TONLAR"},
        {"harmonyTitle1", "Complementary", "Tamamlayıcı"},
        {"harmonyTitle2", "Analogous", "Komşu"},
        {"harmonyTitle3", "Triadic", "Üçlü"},
        {"harmonyTitle4", "Tints", "Açık Tonlar"},
        {"harmonyTitle5", "Shades", "Koyu Tonlar"},
    };
    const Case buttons[] = {
        {"pickScreenPixelButton", "Pick Screen Pixel (Super+Alt+P)", "Ekrandan Piksel Al (Super+Alt+P)"},
        {"applySuggestionButton", "Apply", "Uygula"},
    };
    // The grade labels are the same in both languages and are checked against the pills in order.
    const char* grades[] = {"AA Normal (≥4.5)", "AA Large (≥3.0)", "AAA Normal (≥7.0)", "AAA Large (≥4.5)"};
    for (const VazeLanguage which : languages) {
        SCOPED_TRACE(which.rawValue().toStdString());
        language(which);
        const bool tr = which == VazeLanguage::tr;
        for (const Case& c : cases)
            EXPECT_EQ(control<QLabel>(QString::fromLatin1(c.control))->text(),
                      QString::fromUtf8(tr ? c.tr : c.en))
                << c.control;
        for (const Case& c : buttons)
            EXPECT_EQ(control<VevoZov::VazeButton>(QString::fromLatin1(c.control))->text(),
                      QString::fromUtf8(tr ? c.tr : c.en))
                << c.control;
        EXPECT_EQ(control(QStringLiteral("swapButton"))->toolTip(),
                  tr ? QStringLiteral("Ön plan & arka planı değiştir")
                     : QStringLiteral("Swap foreground & background"));
        for (int i = 0; i < ColorAndWCAGView::gradeCount; ++i)
            EXPECT_EQ(view->gradePill(i)->textView()->text(), QString::fromUtf8(grades[i]));
        // Row 6's label, "CSS Var", stays in English under Turkish too.
        EXPECT_EQ(view->formatRow(6)->labelView()->text(), QStringLiteral("CSS Var"));
    }
}

// ---- Screenshots ----

// docs/screenshots/colorAndWCAG-en.png and -tr.png: the sample orange on a light background (so the
// suggestion row shows) with five recent swatches.
TEST_F(ColorAndWCAGViewTest, ATranslucentColoursValuesShowWholeInTheStudiosWindow) {
    // The studio window at its default size leaves the formats card half the page.
    MainToolsStudioView window(*viewModel);
    viewModel->setSelectedTool(VedeRirurCore::ToolIdentifier::colorAndWCAG);
    window.show();
    auto* page = qobject_cast<ColorAndWCAGView*>(
        window.workspace()->page(VedeRirurCore::ToolIdentifier::colorAndWCAG));
    ASSERT_NE(page, nullptr);
    // Both the input text and the parsed colour are set directly, so no submit or parse step is
    // involved.
    viewModel->setForegroundColorInput(QStringLiteral("#2563EB80"));
    viewModel->setForegroundColor(Engine::parseColor("#2563EB80"));
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }));
    // Posted layout requests are sent and events processed before measuring, so the labels have
    // their final geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (int i = 0; i < ColorAndWCAGView::formatCount; ++i) {
        SCOPED_TRACE(i);
        GlassElidedLabel* value = page->formatRow(i)->valueView();
        EXPECT_EQ(value->text(), value->fullText()) << "never elided";
        // Every line of the wrapped value fits the label.
        EXPECT_GE(value->height(), value->heightForWidth(value->width()));
    }
    // Row 5 (SwiftUI) must carry the 0.50 alpha as an opacity.
    EXPECT_TRUE(page->formatRow(5)->valueView()->fullText().contains(QStringLiteral("opacity: 0.50")));
}

// docs/screenshots/colorAndWCAG-translucent.png (and @2x): a translucent foreground, its values whole.
TEST_F(ColorAndWCAGViewTest, TranslucentScreenshots) {
    viewModel->setForegroundColorInput(QStringLiteral("#2563EB80"));
    viewModel->setForegroundColor(Engine::parseColor("#2563EB80"));
    const QImage image = VedeRirurTest::saveStudioScreenshots(
        *viewModel, VedeRirurCore::ToolIdentifier::colorAndWCAG, QStringLiteral("colorAndWCAG-translucent"));
    EXPECT_EQ(image.size(), QSize(1240, 780));
}

TEST_F(ColorAndWCAGViewTest, Screenshots) {
    const std::pair<VazeLanguage, const char*> shots[] = {{VazeLanguage::en, "colorAndWCAG-en"},
                                                          {VazeLanguage::tr, "colorAndWCAG-tr"}};
    // Five swatches are recorded before both shots, so the strip shows the same chips in each
    // language.
    for (const char* swatch : {"#5C8DFF", "#3EE6A8", "#FF647C80", "#24130C", "#FFA95C"})
        viewModel->recordSwatch(Engine::parseColor(swatch));
    for (const auto& [which, name] : shots) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(which);
        // Input texts and colours are set directly for each language, so both shots show the same
        // pair.
        viewModel->setForegroundColorInput(QStringLiteral("#FFA95C"));
        viewModel->setBackgroundColorInput(QStringLiteral("#F4F1EA"));
        viewModel->setForegroundColor(Engine::parseColor("#FFA95C"));
        viewModel->setBackgroundColor(Engine::parseColor("#F4F1EA"));
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::colorAndWCAG, QString::fromLatin1(name));
        // The saved screenshot must have the fixed size of 1240 by 780.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

} // namespace
