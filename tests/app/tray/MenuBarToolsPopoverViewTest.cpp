/*
 * Tests the menu-bar popover view against the fake desktop of the StudioViewTest fixture. It
 * covers layout geometry, the recent-swatch chips, the paste-and-detect button, the quick-tool
 * rows, keyboard focus, translations, hover painting and screenshots. The fixture builds the view
 * with callbacks that append strings to `events`, so each test checks the order of the dismiss,
 * open-studio and quit actions. Clipboard reads in the fake complete only when a test calls
 * `answerReads()`, after setting `desktop.clipboard->text` and showing the view. Tests that change
 * the language or the clipboard hide the view and show it again, because each showing refreshes
 * the suggestion.
 */
#include "tray/MenuBarToolsPopoverView.h"

#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "tools/ToolTitles.h"
#include "tray/PopoverPasteDetectButton.h"
#include "tray/PopoverRows.h"
#include "tray/StudioMenuBarExtra.h"
#include "widgets/StudioRule.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeFonts.h"
#include "feedback/DaziRovuziveButton.h"
#include "foundation/VazeUtf8.h"
#include "platform/VazeBundle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace VedeRirurCore;
using VevoZov::fromUtf8;
using VevoZov::VazeLanguage;

namespace {

// The popover over the fake desktop, with a recorder for what it hands outside.
class MenuBarToolsPopoverViewTest : public VedeRirurTest::StudioViewTest {
protected:
    // The view is built after the base SetUp because it takes `*viewModel`. The open-studio
    // callback reads `selectedTool()` when it is called, so its event string shows which tool was
    // selected by the time the studio opened.
    void SetUp() override {
        StudioViewTest::SetUp();
        view = std::make_unique<MenuBarToolsPopoverView>(
            *viewModel,
            [this] {
                events.push_back("open studio (" + std::string(rawValue(viewModel->selectedTool())) + ")");
            },
            StudioMenuBarExtra::quickTools(), [this] { events.push_back("quit"); });
        // Dismissal comes as a signal rather than a constructor callback, so it is recorded
        // separately. The tests expect "dismiss" ahead of any open-studio or quit entry.
        QObject::connect(view.get(), &MenuBarToolsPopoverView::dismissRequested,
                         [this] { events.push_back("dismiss"); });
    }

    void TearDown() override {
        // The view was built from `*viewModel`, so it is destroyed before the base fixture tears
        // down its own state.
        view.reset();
        StudioViewTest::TearDown();
    }

    void showLaidOut() {
        // The view is shown first, then sized to its hint, and its layout is activated so child
        // geometry is final without waiting for the event loop. Processing events afterwards
        // delivers the pending show and resize events before the test measures anything.
        view->show();
        view->resize(view->sizeHint());
        view->layout()->activate();
        QCoreApplication::processEvents();
    }

    void setSwatches(std::vector<ColorValue> swatches) {
        // The view model's config is edited as a copy and written back through `setConfig`, the
        // path by which the popover learns of new swatches.
        ToolsConfig config = viewModel->config();
        config.recentSwatches = std::move(swatches);
        viewModel->setConfig(config);
    }

    void expectTheDetectedColorWhole();

    std::vector<QString> chipHexes() const {
        // Returns the hex strings in the order `chips()` returns them, which the tests treat as
        // leading edge first.
        std::vector<QString> hexes;
        for (const PopoverSwatchChip* chip : view->chips())
            hexes.push_back(chip->hex());
        return hexes;
    }

    // Twelve distinct opaque greys, the first the darkest.
    static std::vector<ColorValue> twelveSwatches() {
        std::vector<ColorValue> swatches;
        for (int i = 0; i < 12; ++i)
            swatches.emplace_back(i * 16 / 255.0, i * 16 / 255.0, i * 16 / 255.0, 1.0);
        return swatches;
    }

    std::unique_ptr<MenuBarToolsPopoverView> view;
    std::vector<std::string> events;
};

TEST_F(MenuBarToolsPopoverViewTest, LayoutFromTopToBottom) {
    // Every measurement below relies on showLaidOut having sized the view to its hint.
    showLaidOut();
    EXPECT_EQ(view->width(), 296);
    EXPECT_EQ(view->height(), view->sizeHint().height());
    EXPECT_EQ(view->brandMark()->markSize(), 18);
    EXPECT_EQ(view->brandMark()->style(), VevoZov::VazeBrandMarkStyle::currentApp());
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("VedeRirur"));
    EXPECT_EQ(view->feedbackButton()->buttonStyle(), VevoZov::DaziRovuziveButtonStyle::compactIcon);
    EXPECT_EQ(view->feedbackButton()->kind(), VevoZov::DaziRovuziveKind::feature);
    EXPECT_EQ(view->feedbackButton()->appName(), QStringLiteral("VedeRirur"));
    EXPECT_EQ(view->colorRow()->icon(), QStringLiteral("eyedropper.halffull"));
    EXPECT_EQ(view->openStudioButton()->icon(), QStringLiteral("macwindow"));
    EXPECT_EQ(view->quitButton()->icon(), std::nullopt);
    // The quick tools in the application's order, with the tools' own symbols and titles.
    const std::vector<std::pair<ToolIdentifier, const char*>> tools{
        {ToolIdentifier::jsonStudio, "JSON Studio"},    {ToolIdentifier::jwtInspector, "JWT Inspector"},
        {ToolIdentifier::regexTester, "Regex Tester"},  {ToolIdentifier::cronParser, "Cron Calculator"},
        {ToolIdentifier::colorAndWCAG, "Color & WCAG"}, {ToolIdentifier::generators, "Generators & QR"}};
    // Starting at -1 lets the first row sit at y = 0. Each later row must begin strictly below the
    // last pixel row of the one before it.
    int previousBottom = -1;
    for (const auto& [tool, title] : tools) {
        PopoverToolRow* row = view->toolRow(tool);
        ASSERT_NE(row, nullptr) << rawValue(tool);
        EXPECT_EQ(row->title(), QString::fromUtf8(title));
        EXPECT_EQ(row->icon(), fromUtf8(icon(tool)));
        // Rows sit inside section widgets, so their positions are mapped into the view's
        // coordinates before being compared.
        const int top = row->mapTo(view.get(), QPoint(0, 0)).y();
        EXPECT_GT(top, previousBottom) << rawValue(tool);
        // For example, a row at top 100 with height 28 has its last pixel row at 127, so the next
        // row must start at 128 or lower on screen.
        previousBottom = top + row->height() - 1;
    }
    // Every section inside the 12-pixel padding.
    for (QWidget* section : view->sections()) {
        EXPECT_EQ(section->x(), 12) << section->objectName().toStdString();
        // The 296-pixel view minus 12 pixels of padding on each side leaves sections 272 pixels
        // wide.
        EXPECT_EQ(section->width(), 296 - 24) << section->objectName().toStdString();
    }
}

// The open popover, with swatches and a clipboard suggestion, costs nothing while nothing on it changes.
TEST_F(MenuBarToolsPopoverViewTest, AnOpenPopoverPaintsNothingWhileIdle) {
    setSwatches(twelveSwatches());
    showLaidOut();
    // The first paint has to be done before idle painting is sampled, or that first paint would be
    // counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // An empty joined list means no widget painted while nothing changed.
    EXPECT_EQ(VedeRirurTest::paintsWhileIdle().join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(MenuBarToolsPopoverViewTest, WithoutSwatchesTheDividerFollowsTheActionBlock) {
    setSwatches({});
    showLaidOut();
    // With no swatches the whole block is hidden, not just left empty.
    EXPECT_TRUE(view->swatchBlock()->isHidden());
    QWidget* actions = view->findChild<QWidget*>(QStringLiteral("popoverActions"));
    ASSERT_NE(actions, nullptr);
    // `geometry().bottom()` is the last pixel row, hence +1, then 10 pixels of spacing. An action
    // block ending at 199 puts the divider at 210.
    EXPECT_EQ(view->firstDivider()->y(), actions->geometry().bottom() + 1 + 10);
    const int heightWithout = view->height();

    setSwatches({ColorValue(1, 0, 0, 1)});
    // One swatch unhides the block and enlarges the size hint, so the view is resized and laid out
    // again before measuring.
    view->resize(view->sizeHint());
    view->layout()->activate();
    EXPECT_FALSE(view->swatchBlock()->isHidden());
    EXPECT_EQ(view->swatchBlock()->y(), actions->geometry().bottom() + 1 + 10);
    EXPECT_EQ(view->firstDivider()->y(), view->swatchBlock()->geometry().bottom() + 1 + 10);
    // The block's 2-pixel inset above its header goes with it.
    EXPECT_EQ(view->swatchHeader()->y(), 2);
    EXPECT_GT(view->height(), heightWithout);
}

TEST_F(MenuBarToolsPopoverViewTest, TwelveSwatchesShowTheEightNewestAndChipsAreKeptByHex) {
    const std::vector<ColorValue> swatches = twelveSwatches();
    setSwatches(swatches);
    showLaidOut();
    std::vector<QString> expected;
    // The expected chips are the first eight of the list, because the list is newest-first and the
    // popover keeps the eight newest.
    for (int i = 0; i < 8; ++i)
        expected.push_back(
            QString::fromStdString(swatches[static_cast<std::size_t>(i)].hexWithOptionalAlpha()));
    EXPECT_EQ(chipHexes(), expected);
    for (const PopoverSwatchChip* chip : view->chips())
        EXPECT_EQ(chip->toolTip(), chip->hex());
    // Left to right, newest at the leading edge.
    const auto chips = view->chips();
    for (std::size_t i = 1; i < chips.size(); ++i)
        EXPECT_GT(chips[i]->x(), chips[i - 1]->x());

    // A new colour: the seven kept chips are the same widgets, the eighth is gone, the new one leads.
    std::vector<const PopoverSwatchChip*> before(chips.begin(), chips.begin() + 7);
    viewModel->recordSwatch(ColorValue(1, 0.5, 0, 1));
    // The dropped chip is removed with deferred deletion. Flushing DeferredDelete makes the child
    // count below see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto after = view->chips();
    ASSERT_EQ(after.size(), 8u);
    // Green 0.5 × 255 = 127.5 shows as 0x80, so the new colour reads #FF8000 at the front.
    EXPECT_EQ(after.front()->hex(), QStringLiteral("#FF8000"));
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(after[i + 1], before[i]) << "chip " << i << " was rebuilt";
    EXPECT_EQ(view->findChildren<PopoverSwatchChip*>().size(), 8);
}

TEST_F(MenuBarToolsPopoverViewTest, AChipCopiesItsHexAndTheToastRepeatsIt) {
    const struct {
        const char* name;
        ColorValue swatch;
        VazeLanguage language;
        const char* copied;
        const char* toast;
    } cases[] = {
        {"opaque", ColorValue(0x12 / 255.0, 0xAB / 255.0, 1, 1), VazeLanguage::en, "#12ABFF",
         "Copied #12ABFF"},
        {"translucent", ColorValue(1, 0x80 / 255.0, 0, 0x40 / 255.0), VazeLanguage::en, "#FF800040",
         "Copied #FF800040"},
        {"fully transparent", ColorValue(0, 0, 0, 0), VazeLanguage::en, "#00000000", "Copied #00000000"},
        {"Turkish", ColorValue(0x12 / 255.0, 0xAB / 255.0, 1, 1), VazeLanguage::tr, "#12ABFF",
         "#12ABFF kopyalandı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setLanguage(c.language);
        // A second swatch makes two chips, so the test can see that the clicked chip keeps its
        // place at the front.
        setSwatches({c.swatch, ColorValue(0, 1, 0, 1)});
        showLaidOut();
        // Cleared after showing, so only what the click causes is recorded.
        events.clear();
        ASSERT_EQ(view->chips().size(), 2u);
        PopoverSwatchChip* chip = view->chips().front();
        EXPECT_EQ(chip->toolTip(), QString::fromUtf8(c.copied));
        VedeRirurTest::click(chip);
        EXPECT_EQ(desktop.clipboard->text, QString::fromUtf8(c.copied));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.toast));
        EXPECT_FALSE(viewModel->toastIsError());
        // The popover stays, the studio stays closed, and the list keeps its order.
        EXPECT_TRUE(events.empty());
        // The same widget is still first, so copying did not re-record the swatch or rebuild the
        // row.
        EXPECT_EQ(view->chips().front(), chip);
    }
}

TEST_F(MenuBarToolsPopoverViewTest, PasteAndDetectOpensTheStudioWhateverTheClipboardHolds) {
    showLaidOut();
    // A reset optional models an empty clipboard.
    desktop.clipboard->text.reset();
    VedeRirurTest::click(view->pasteDetectButton());
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Clipboard is empty"));
    // The studio opens with the selection it already had, before the clipboard read completes; the
    // empty result only produces a toast.
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "open studio (jsonStudio)"}));

    events.clear();
    desktop.clipboard->text = QStringLiteral("*/5 * * * *");
    VedeRirurTest::click(view->pasteDetectButton());
    desktop.clipboard->answerReads();
    // Only after the read is answered does detection select the cron tool and load the expression
    // into the view model.
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::cronParser);
    EXPECT_EQ(viewModel->cronExpression(), QStringLiteral("*/5 * * * *"));
    // The studio opens at once; the routing follows once the clipboard's text is in.
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "open studio (jsonStudio)"}));
}

TEST_F(MenuBarToolsPopoverViewTest, AQuickToolSelectsThenOpens) {
    showLaidOut();
    for (const ToolIdentifier tool : StudioMenuBarExtra::quickTools()) {
        events.clear();
        VedeRirurTest::click(view->toolRow(tool));
        // Selection happens before the open callback, so the event names the clicked tool.
        EXPECT_EQ(events,
                  (std::vector<std::string>{"dismiss", "open studio (" + std::string(rawValue(tool)) + ")"}));
    }
    events.clear();
    // Open Studio keeps the current selection, which is the last quick tool clicked in the loop
    // above.
    VedeRirurTest::click(view->openStudioButton());
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "open studio (generators)"}));
}

// The keyboard alone: Tab goes round every row, chip and button of the popover, and Space on a quick tool
// runs it as a click does.
TEST_F(MenuBarToolsPopoverViewTest, TabReachesEveryRowAndSpaceRunsTheFocusedOne) {
    setSwatches(twelveSwatches());
    showLaidOut();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    std::set<QWidget*> expected;
    // `isVisibleTo` counts buttons that are visible within the view, including the chips added by
    // the swatches.
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(view.get()))
            expected.insert(button);
    // Guards against a vacuous pass if the button search found almost nothing.
    ASSERT_GT(expected.size(), 10u);
    std::set<QWidget*> reached;
    // Two full cycles is the limit, so a focus chain that skips a widget ends the loop instead of
    // spinning forever.
    for (std::size_t i = 0; i < 2 * expected.size() && reached.size() < expected.size(); ++i) {
        // Tab goes to whichever widget has focus, or to the view itself before any widget has
        // taken focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), Qt::Key_Tab);
        if (QWidget* focused = QApplication::focusWidget(); expected.count(focused))
            reached.insert(focused);
    }
    for (QWidget* button : expected)
        EXPECT_TRUE(reached.count(button))
            << button->metaObject()->className() << "/" << button->objectName().toStdString();

    const ToolIdentifier tool = StudioMenuBarExtra::quickTools().front();
    view->toolRow(tool)->setFocus(Qt::TabFocusReason);
    events.clear();
    // Space on the focused row must produce the same events as a mouse click.
    QTest::keyClick(view->toolRow(tool), Qt::Key_Space);
    EXPECT_EQ(events,
              (std::vector<std::string>{"dismiss", "open studio (" + std::string(rawValue(tool)) + ")"}));
}

TEST_F(MenuBarToolsPopoverViewTest, TheColourRowPicksWithoutOpeningOrChangingTheSelection) {
    // A non-default selection lets the test show that picking leaves it untouched.
    viewModel->setSelectedTool(ToolIdentifier::regexTester);
    showLaidOut();
    // The call log is cleared after showing, so only the sampler call caused by the click remains.
    desktop.log->calls.clear();
    VedeRirurTest::click(view->colorRow());
    // The popover asks to be dismissed before the sampler starts, so it is out of the way of the
    // pick.
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"}) << "hidden before the sampler starts";
    EXPECT_EQ(desktop.log->calls, std::vector<std::string>{"sampler.pickColor"});
    ASSERT_EQ(desktop.sampler->pending.size(), 1u);
    // Completes the pending pick by hand. The channels 0.2, 0.4 and 0.6 × 255 give 51, 102 and
    // 153, which is #336699.
    desktop.sampler->pending.front()(ColorValue(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::regexTester);
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});
    // The picked colour is the first chip.
    ASSERT_FALSE(view->chips().empty());
    EXPECT_EQ(view->chips().front()->hex(), QStringLiteral("#336699"));
}

TEST_F(MenuBarToolsPopoverViewTest, QuitCallsTheQuitFunction) {
    showLaidOut();
    VedeRirurTest::click(view->quitButton());
    // Quit dismisses first, then calls the quit function once.
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "quit"}));
}

TEST_F(MenuBarToolsPopoverViewTest, PasteAndDetectTitleFollowsTheSuggestionAndTheLanguage) {
    const QString jwt =
        QStringLiteral("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
                       "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIy"
                       "fQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");
    const struct {
        const char* name;
        VazeLanguage language;
        bool suggestion;
        QString prefix;
    } cases[] = {
        {"English", VazeLanguage::en, false, QStringLiteral("Paste & Detect")},
        {"English with a suggestion", VazeLanguage::en, true, QStringLiteral("Paste & Detect · ")},
        {"Turkish", VazeLanguage::tr, false, QStringLiteral("Yapıştır ve Algıla")},
        {"Turkish with a suggestion", VazeLanguage::tr, true, QStringLiteral("Yapıştır & Algıla · ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setLanguage(c.language);
        desktop.clipboard->text = c.suggestion ? std::optional<QString>(jwt) : std::nullopt;
        // Hiding first makes the next showLaidOut a new showing, which starts a fresh clipboard
        // read.
        view->hide();
        // Each showing refreshes the suggestion from the clipboard, once its text has come.
        showLaidOut();
        desktop.clipboard->answerReads();
        ASSERT_EQ(viewModel->clipboardSuggestion().has_value(), c.suggestion);
        QString expected = c.prefix;
        if (c.suggestion)
            expected += QString::fromStdString(c.language == VazeLanguage::tr
                                                   ? viewModel->clipboardSuggestion()->badgeTR
                                                   : viewModel->clipboardSuggestion()->badgeEN);
        EXPECT_EQ(view->pasteDetectButton()->title(), expected);
        // The button is single-line only when it carries a suggestion.
        EXPECT_EQ(view->pasteDetectButton()->isSingleLine(), c.suggestion);
        // The shown title may be cut short, but it always keeps the whole prefix.
        EXPECT_TRUE(view->pasteDetectButton()->shownTitle().startsWith(c.prefix));
    }
}

// The detected kind reads in the same words as the header's pill, in every language: "SQL Query" is
// "استعلام SQL" in Arabic and "SQL クエリ" in Japanese, after the title's own translation.
TEST_F(MenuBarToolsPopoverViewTest, TheDetectedKindIsTranslatedAsInTheHeader) {
    const struct {
        VazeLanguage language;
        QString title;
    } cases[] = {
        {VazeLanguage::en, QStringLiteral("Paste & Detect · SQL Query")},
        {VazeLanguage::tr, QStringLiteral("Yapıştır & Algıla · SQL Sorgusu")},
        {VazeLanguage::ar, QStringLiteral("لصق واكتشاف · استعلام SQL")},
        {VazeLanguage::ja, QStringLiteral("貼り付けて検出 · SQL クエリ")},
    };
    // The translations are read from the source tree's resources folder for both bundle locations.
    // The shared store is reset so it reloads from there.
    const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
    VevoZov::VazeBundle::overrideLayout({resources, resources});
    resetSharedStore();
    desktop.clipboard->text = QStringLiteral("SELECT id, name FROM users WHERE id = 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        viewModel->setLanguage(c.language);
        view->hide();
        showLaidOut();
        desktop.clipboard->answerReads();
        ASSERT_TRUE(viewModel->clipboardSuggestion().has_value());
        // The English badge stays the same in every language; only the button title uses the
        // translated kind.
        ASSERT_EQ(viewModel->clipboardSuggestion()->badgeEN, "SQL Query");
        EXPECT_EQ(view->pasteDetectButton()->title(), c.title);
    }
}

TEST_F(MenuBarToolsPopoverViewTest, ALongBadgeStaysOnOneLineCutShort) {
    showLaidOut();
    // The height with no suggestion, used as the one-line reference.
    const int oneLine = view->pasteDetectButton()->height();
    // Both badges are 120 wide 'W' glyphs, far wider than the 296-pixel popover can show.
    viewModel->setClipboardSuggestion(SmartDetectMatch(SmartDetectKind::json, ToolIdentifier::jsonStudio, 0.9,
                                                       std::string(120, 'W'), std::string(120, 'W'), "", "",
                                                       "{}"));
    view->resize(view->sizeHint());
    view->layout()->activate();
    EXPECT_EQ(view->pasteDetectButton()->height(), oneLine);
    // U+2026 is the ellipsis, so the title was cut instead of wrapping or widening the view.
    EXPECT_TRUE(view->pasteDetectButton()->shownTitle().endsWith(QChar(0x2026)))
        << view->pasteDetectButton()->shownTitle().toStdString();
    EXPECT_EQ(view->width(), 296);
}

// The detected kind is the point of the button: "Paste & Detect · Color #2563EB" shows whole in English and
// Turkish, the chord giving way where both do not fit; the same in Arabic, mirrored.
TEST_F(MenuBarToolsPopoverViewTest, TheDetectedColorShowsWholeAndTheChordGivesWay) {
    expectTheDetectedColorWhole();
}

// The same at the scale of the run: ctest runs it at scale 1 and 2 (app_tests_scaled_scale_*).
class MenuBarToolsPopoverViewScaledTest : public MenuBarToolsPopoverViewTest {
protected:
    void SetUp() override {
        // Skipped unless the scaled ctest entry sets the variable, so a plain run does not repeat
        // the check at an unknown scale.
        if (!qEnvironmentVariableIsSet("VEDERIRUR_SCALED_RUN"))
            GTEST_SKIP() << "runs at the scales of its own ctest entries (ctest -R app_tests_scaled)";
        MenuBarToolsPopoverViewTest::SetUp();
    }
};

TEST_F(MenuBarToolsPopoverViewScaledTest, TheDetectedColorShowsWholeAtTheRunsScale) {
    expectTheDetectedColorWhole();
    // The button's device pixel ratio must match the integer QT_SCALE_FACTOR that the run set.
    EXPECT_EQ(view->pasteDetectButton()->devicePixelRatioF(),
              qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
}

void MenuBarToolsPopoverViewTest::expectTheDetectedColorWhole() {
    // Set before the loop, so every re-show reads the same colour suggestion.
    desktop.clipboard->text = QStringLiteral("#2563EB");
    const struct {
        VazeLanguage language;
        const char* title;
    } cases[] = {
        {VazeLanguage::en, "Paste & Detect · Color #2563EB"},
        {VazeLanguage::tr, "Yapıştır & Algıla · Renk #2563EB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        viewModel->setLanguage(c.language);
        view->hide();
        showLaidOut();
        PopoverPasteDetectButton* button = view->pasteDetectButton();
        ASSERT_EQ(button->title(), QString::fromUtf8(c.title));
        EXPECT_TRUE(button->isSingleLine());
        EXPECT_EQ(button->shownTitle(), button->title());
        // The title is measured in the button's primary label font, and it must fit the room
        // `titleWidth` grants at the current width.
        const qreal titleWidth = QFontMetricsF(button->primaryLabelFont()).horizontalAdvance(button->title());
        EXPECT_LE(titleWidth, button->titleWidth(button->width()));
        // The chord shows only with its clear room beside the whole title; its tooltip names it always.
        if (button->showsShortcut(button->width())) {
            EXPECT_LE(
                titleWidth + PopoverPasteDetectButton::shortcutGap +
                    QFontMetricsF(VevoZov::VazeFonts::monospaced(10)).horizontalAdvance(button->shortcut()),
                button->width() - 2 * VevoZov::VazeButton::primaryPaddingX -
                    PopoverPasteDetectButton::symbolSize - PopoverPasteDetectButton::spacing);
        }
        // The tooltip names the shortcut even when the chord is hidden.
        EXPECT_EQ(button->toolTip(), QStringLiteral("Ctrl+Shift+V"));
    }
    viewModel->setLanguage(VazeLanguage::ar);
    // Arabic flips both the view and the button to right-to-left, and switching back to English
    // restores left-to-right.
    EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(view->pasteDetectButton()->layoutDirection(), Qt::RightToLeft);
    viewModel->setLanguage(VazeLanguage::en);
    EXPECT_EQ(view->layoutDirection(), Qt::LeftToRight);
}

TEST_F(MenuBarToolsPopoverViewTest, FixedTextsReadTheSameInEveryLanguage) {
    showLaidOut();
    std::vector<PopoverToolRow*> rowsBefore;
    // Row pointers are kept so the end of the test can show that relabelling reuses them.
    for (const ToolIdentifier tool : StudioMenuBarExtra::quickTools())
        rowsBefore.push_back(view->toolRow(tool));
    for (const VazeLanguage language :
         {VazeLanguage::en, VazeLanguage::tr, VazeLanguage::de, VazeLanguage::ja}) {
        viewModel->setLanguage(language);
        EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("VedeRirur"));
        // The shortcut texts and the app title stay fixed in every language, while the feedback
        // button follows the language.
        EXPECT_EQ(view->pasteDetectButton()->shortcut(), QStringLiteral("Ctrl+Shift+V"));
        EXPECT_EQ(view->colorRow()->shortcut(), QStringLiteral("Super+Alt+P"));
        EXPECT_EQ(view->feedbackButton()->language(), language);
    }
    viewModel->setLanguage(VazeLanguage::tr);
    EXPECT_EQ(view->colorRow()->title(), QStringLiteral("Ekran Piksel Renk Damlatıcı"));
    EXPECT_EQ(view->swatchHeader()->text(), QStringLiteral("SON RENKLER"));
    EXPECT_EQ(view->toolsHeader()->text(), QStringLiteral("HIZLI ARAÇLAR"));
    EXPECT_EQ(view->openStudioButton()->title(), QStringLiteral("Stüdyoyu Aç"));
    EXPECT_EQ(view->quitButton()->title(), QStringLiteral("Çıkış"));
    EXPECT_EQ(view->toolRow(ToolIdentifier::cronParser)->title(), QStringLiteral("Cron Hesaplayıcı"));
    // Relabelled in place, not rebuilt.
    for (std::size_t i = 0; i < rowsBefore.size(); ++i)
        EXPECT_EQ(view->toolRow(StudioMenuBarExtra::quickTools()[i]), rowsBefore[i]);
}

TEST_F(MenuBarToolsPopoverViewTest, AHoveredToolRowShowsItsChevronAtAnUnchangedWidth) {
    showLaidOut();
    PopoverToolRow* row = view->toolRow(ToolIdentifier::jwtInspector);
    const QRect geometry = row->geometry();
    const QSize hint = row->sizeHint();
    const QRectF chevron = row->chevronRect();
    // At rest the chevron is fully transparent. Hovering raises it to 0.9 without touching
    // geometry, size hint or chevron rectangle, so hover never relayouts the row.
    EXPECT_EQ(row->chevronOpacity(), 0);
    VedeRirurTest::hover(row);
    view->layout()->activate();
    EXPECT_DOUBLE_EQ(row->chevronOpacity(), 0.9);
    EXPECT_EQ(row->geometry(), geometry);
    EXPECT_EQ(row->sizeHint(), hint);
    EXPECT_EQ(row->chevronRect(), chevron);
    // The chevron lies inside the row's own width, not past its edge.
    EXPECT_LT(chevron.right(), row->width());
    // The chevron's pixels appear only under the pointer.
    VedeRirurTest::hover(row, false);
    // Grabs at rest and under the pointer; some pixel inside the chevron's aligned rectangle must
    // differ between them.
    const QImage rest = row->grab().toImage();
    VedeRirurTest::hover(row);
    const QImage hovered = row->grab().toImage();
    const QRect spot = chevron.toAlignedRect();
    bool differs = false;
    for (int y = spot.top(); y <= spot.bottom(); ++y)
        for (int x = spot.left(); x <= spot.right(); ++x)
            differs = differs || rest.pixel(x, y) != hovered.pixel(x, y);
    EXPECT_TRUE(differs);
}

// docs/screenshots/popover-en.png, popover-tr.png and popover-ar.png (and @2x): eight swatches, a colour
// suggestion on the clipboard.
TEST_F(MenuBarToolsPopoverViewTest, Screenshots) {
    // Fixes the bundle name so the title in the images does not depend on the machine's bundle.
    VevoZov::VazeAppIdentity::setBundleValuesSource([] {
        VevoZov::VazeAppIdentity::BundleValues values;
        values.bundleName = QStringLiteral("VedeRirur");
        return values;
    });
    // Nine swatches are given so the cap of eight can be seen: the oldest is dropped.
    const std::vector<ColorValue> swatches{
        ColorValue(1, 0.663, 0.361, 1),     ColorValue(0.243, 0.902, 0.659, 1), ColorValue(0.4, 0.6, 1, 1),
        ColorValue(1, 0.392, 0.486, 1),     ColorValue(0.6, 0.4, 0.9, 0.6),     ColorValue(1, 0.8, 0.2, 1),
        ColorValue(0.141, 0.075, 0.047, 1), ColorValue(0.95, 0.95, 0.95, 1),    ColorValue(0.1, 0.1, 0.1, 1)};
    setSwatches(swatches);
    desktop.clipboard->text = QStringLiteral("#2563EB");
    // Arabic reads the shipped pack.
    VevoZov::VazeBundle::overrideLayout(
        {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
    resetSharedStore();
    for (const auto& [language, name] : {std::pair{VazeLanguage::en, QStringLiteral("popover-en")},
                                         std::pair{VazeLanguage::tr, QStringLiteral("popover-tr")},
                                         std::pair{VazeLanguage::ar, QStringLiteral("popover-ar")}}) {
        viewModel->setLanguage(language);
        view->hide();
        showLaidOut();
        desktop.clipboard->answerReads();
        ASSERT_TRUE(viewModel->clipboardSuggestion().has_value());
        ASSERT_EQ(view->chips().size(), 8u);
        // Hovers the regex row so its chevron appears in the images, then unhovers it so the next
        // language starts at rest.
        VedeRirurTest::hover(view->toolRow(ToolIdentifier::regexTester));
        EXPECT_TRUE(VedeRirurTest::saveScreenshots(view.get(), VedeRirurTest::screenshotFolder(), name));
        VedeRirurTest::hover(view->toolRow(ToolIdentifier::regexTester), false);
    }
    // Clears the bundle values source so later tests do not see the fixed name.
    VevoZov::VazeAppIdentity::setBundleValuesSource({});
}

} // namespace
