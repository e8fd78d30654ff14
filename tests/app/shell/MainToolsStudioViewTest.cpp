/*
 * Builds MainToolsStudioView on a shared view model and fake desktop services from StudioViewTest,
 * then checks its window geometry, the header's order, the paste-and-detect pill, language
 * switching and mirroring, toasts, the version sheet and tooltips. The fixture creates the view
 * only when a test calls show(), and calling it again replaces the earlier view, so loop tests get
 * a fresh window per case. SetUp subscribes to language-change notifications and collects each
 * announced language in announced. Several cases also save screenshots through the support
 * helpers. X11 cases first call VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER, and the scaled subclass
 * skips unless VEDERIRUR_SCALED_RUN is set.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowButtons.h"
#include "chrome/VazeWindowSheet.h"
#include "design/VazeBrandMark.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassMenuList.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGlassToolTip.h"
#include "design/VazeMotion.h"
#include "design/VazeTextAccessible.h"
#include "design/VazeToastBanner.h"
#include "design/VazeVersionBadge.h"
#include "feedback/DaziRovuziveButton.h"
#include "feedback/VazeVersionAndLogsView.h"
#include "localization/VazeLanguagePicker.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeBundle.h"
#include "platform/VazeNotificationCenter.h"
#include "platform/VazeUserDefaults.h"
#include "shell/MainToolsStudioView.h"
#include "shell/PasteAndDetectHeaderButton.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioToast.h"
#include "shell/StudioWorkspace.h"
#include "studio/ToolCatalog.h"
#include "tools/ToolTitles.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/StudioPalette.h"

#include "../../kit/chrome/ChromeTestSupport.h"
#include "tools/ToolWorkspaceHeader.h"
#include "tools/ToolWorkspaceView.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioMenuBarExtra.h"
#include "widgets/VedeRirurVersionPill.h"

using namespace VedeRirurCore;
using VevoZov::VazeLanguage;
using VevoZov::withAlpha;

namespace {

// Builds a JSON detection aimed at jsonStudio with confidence 0.9 and fixed English and Turkish
// descriptions and payload, so only the badges vary. Tests pass different English and Turkish
// badges to see which language the pill shows, and empty badges to reach the no-capsule case.
SmartDetectMatch jsonMatch(std::string badgeEN, std::string badgeTR) {
    return SmartDetectMatch(SmartDetectKind::json, ToolIdentifier::jsonStudio, 0.9, std::move(badgeEN),
                            std::move(badgeTR), "JSON object with 2 keys", "2 anahtarlı JSON nesnesi",
                            "{\"a\":1,\"b\":2}");
}

// Counts exact matches of call in the fake desktop's log, so a log of two "clipboard.readText"
// entries and one other gives 2. The cast to int lets the result compare directly with int
// literals in EXPECT_EQ.
int callsOf(const StudioFakes::CallLog& log, const std::string& call) {
    return static_cast<int>(std::count(log.calls.begin(), log.calls.end(), call));
}

// The studio's content as its own window, shown at its default size.
class MainToolsStudioViewTest : public VedeRirurTest::StudioViewTest {
protected:
    // The base SetUp runs first so its state exists before the observer is added. Each
    // language-change note's object is unpacked as a VazeLanguage and appended, so
    // announced.back() is the most recent broadcast.
    void SetUp() override {
        StudioViewTest::SetUp();
        // The returned token is kept so TearDown can remove this exact observer. The lambda
        // captures this, so it must be removed before the fixture goes away.
        languageObserver_ = VevoZov::VazeNotificationCenter::defaultCenter().addObserver(
            VevoZov::vazeLanguageDidChange, [this](const VevoZov::VazeNotification& note) {
                announced.push_back(note.object.value<VazeLanguage>());
            });
    }
    void TearDown() override {
        // The observer goes first, because its lambda writes into this fixture's announced vector.
        VevoZov::VazeNotificationCenter::defaultCenter().removeObserver(languageObserver_);
        // The view was built from *viewModel, so it is destroyed here, before the base fixture's
        // teardown runs.
        view.reset();
        StudioViewTest::TearDown();
    }

    // Takes the bundle-info provider the view reads its version from, by default the real main
    // bundle, so tests can pass one that returns an empty map. Assigning to the unique_ptr
    // destroys any view an earlier call made.
    MainToolsStudioView&
    show(std::function<QVariantMap()> bundleInfo = &VevoZov::VazeAppVersion::mainBundleInfo) {
        view = std::make_unique<MainToolsStudioView>(*viewModel, std::move(bundleInfo));
        view->show();
        // This is EXPECT rather than ASSERT because the function returns a reference: a window
        // that never appears is recorded as a failure and the caller still gets the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // Opens the header's language menu with a click and picks the language's entry.
    void chooseLanguage(const QString& code) {
        // The click opens the button's menu, and the glass list shown for it is what takes the
        // keys.
        QTest::mouseClick(view->languageButton(), Qt::LeftButton);
        QMenu* menu = view->languageButton()->menu();
        ASSERT_NE(menu, nullptr);
        VevoZov::VazeGlassMenuList* list = view->languageButton()->menuList();
        // The list must be on screen before keys are sent, otherwise the Return below would go
        // nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        // Entries are found by object name, "language-" followed by the code, so "tr" selects
        // "language-tr".
        list->setActiveAction(VedeRirurTest::findControl<QAction>(menu, QStringLiteral("language-") + code));
        QTest::keyClick(list, Qt::Key_Return);
        // The assertions here leave only this helper when they fail, and the calling test then
        // goes on.
        ASSERT_FALSE(list->isVisible());
    }

    // The banner's capsule in the window.
    QRect capsuleInWindow() const {
        // capsuleRect is in the banner's own coordinates. Only its top-left corner is mapped into
        // the window, because the mapping keeps sizes unchanged.
        VevoZov::VazeToastBanner* banner = view->toast()->banner();
        const QRect capsule = banner->capsuleRect();
        return {banner->mapTo(view.get(), capsule.topLeft()), capsule.size()};
    }

    // Defined near the end of the file and shared by the plain and scaled language-menu tests. The
    // flag decides whether the Arabic case also saves its pictures.
    void expectTheLanguageListInTheWindow(bool screenshots);

    // Tests compare this rectangle before and after a toast to show that the toast never moves or
    // resizes the workspace.
    QRect workspaceInWindow() const {
        return {view->workspace()->mapTo(view.get(), QPoint(0, 0)), view->workspace()->size()};
    }

    // This stays null until show() runs, and tests go through the reference that show() returns.
    std::unique_ptr<MainToolsStudioView> view;
    std::vector<VazeLanguage> announced;

private:
    // Zero until SetUp stores the real token.
    VevoZov::VazeNotificationCenter::Token languageObserver_ = 0;
};

} // namespace

TEST_F(MainToolsStudioViewTest, ContentIdentitySizesAndAFramelessWindow) {
    MainToolsStudioView& studio = show();
    EXPECT_EQ(studio.objectName(), QStringLiteral("studioContent"));
    // These are the default and minimum sizes that later tests resize to: 1240 by 780 at the
    // start, and no smaller than 1060 by 680.
    EXPECT_EQ(studio.size(), QSize(1240, 780));
    EXPECT_EQ(studio.minimumSize(), QSize(1060, 680));
    EXPECT_TRUE(studio.windowFlags() & Qt::FramelessWindowHint);
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::VazeUnifiedTitlebar::of(&studio);
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->mode(), VevoZov::VazeUnifiedTitlebarMode::unifiedHeader);
    EXPECT_TRUE(chrome->windowButtons()->isVisible());
}

TEST_F(MainToolsStudioViewTest, AnotherWindowTakingTheContentInGetsTheOneChrome) {
    // The content is never shown as a window of its own. It is put into another widget's layout,
    // and the test checks that the host window then gets the frameless flag and exactly one
    // titlebar and one set of window buttons.
    MainToolsStudioView content(*viewModel);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&content);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(VevoZov::VazeUnifiedTitlebar::of(&window), nullptr);
    EXPECT_EQ(window.findChildren<VevoZov::VazeUnifiedTitlebar*>().size(), 1);
    EXPECT_EQ(window.findChildren<VevoZov::VazeWindowButtons*>().size(), 1);
    // content is declared before window, so window is destroyed first and would delete its
    // children. Taking the stack object out of the layout and unparenting it keeps window from
    // deleting it.
    layout->removeWidget(&content);
    content.setParent(nullptr);
}

TEST_F(MainToolsStudioViewTest, SidebarBesideTheWorkspaceSelectsItsTool) {
    MainToolsStudioView& studio = show();
    // The sidebar keeps a fixed 240 px width, and the workspace starts past its right edge.
    EXPECT_EQ(studio.sidebar()->width(), 240);
    EXPECT_GT(workspaceInWindow().left(), studio.sidebar()->geometry().right());
    // A click on a sidebar row must change both the view model's selection and the workspace
    // header's tool.
    VedeRirurTest::click(studio.sidebar()->groupRow(ToolIdentifier::timestampConverter));
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::timestampConverter);
    EXPECT_EQ(studio.workspace()->header()->tool(), ToolIdentifier::timestampConverter);
    EXPECT_EQ(studio.workspaceScroll()->widget(), studio.workspace());
    // The workspace scrolls only vertically: horizontal scrolling is turned off.
    EXPECT_EQ(studio.workspaceScroll()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MainToolsStudioViewTest, AtTheMinimumSizeTheSidebarKeepsItsWidthAndTheWorkspaceTakesTheRest) {
    MainToolsStudioView& studio = show();
    studio.resize(1060, 680);
    // Processing events lets the layout apply the resize before any geometry is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(studio.size(), QSize(1060, 680));
    EXPECT_EQ(studio.sidebar()->width(), 240);
    const QRect scroll(studio.workspaceScroll()->mapTo(&studio, QPoint(0, 0)),
                       studio.workspaceScroll()->size());
    // QRect::right() is width - 1, so this means the scroll area reaches the window's last column.
    // The next line checks the same for the last row.
    EXPECT_EQ(scroll.right(), studio.width() - 1);
    EXPECT_EQ(scroll.bottom(), studio.height() - 1);
    // At most 2 px may lie between the sidebar's right edge and the scroll area, room for the rule
    // between them and nothing more.
    EXPECT_LE(scroll.left() - studio.sidebar()->geometry().right(), 2) << "only the rule between them";
    // The workspace is as wide as the viewport, so nothing can spill sideways at the minimum
    // width.
    EXPECT_EQ(studio.workspace()->width(), studio.workspaceScroll()->viewport()->width());
}

TEST_F(MainToolsStudioViewTest, HeaderStartsRightOfTheWindowButtonsInItsOrder) {
    MainToolsStudioView& studio = show();
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::VazeUnifiedTitlebar::of(&studio);
    // The header sits at the window's origin, and the window buttons are drawn over its leading
    // end.
    EXPECT_EQ(studio.header()->mapTo(&studio, QPoint(0, 0)), QPoint(0, 0)) << "the header is the top row";
    EXPECT_GE(studio.header()->height(), 52);
    const std::vector<QRectF> buttons = chrome->windowButtons()->buttonFrames();
    // The checks below take front() as the outermost button and back() as the innermost, next to
    // the header's controls.
    ASSERT_EQ(buttons.size(), 3u);
    // Left to right, the brand mark first, then the rest of the row.
    const std::vector<QWidget*> order{
        studio.brandMark(),         studio.brandTitle(),  studio.versionButton(), studio.feedbackButton(),
        studio.pasteDetectButton(), studio.loupeButton(), studio.languageButton()};
    // The first header control starts at least 14 px past the innermost button's right edge.
    EXPECT_GE(order.front()->mapTo(&studio, QPoint(0, 0)).x(), buttons.back().right() + 14);
    // Each control must start past the previous control's last column, x + width - 1. For example,
    // a control at x 100 that is 30 px wide forces the next one to start at 130 or later.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_GT(order[i]->mapTo(&studio, QPoint(0, 0)).x(),
                  order[i - 1]->mapTo(&studio, QPoint(0, 0)).x() + order[i - 1]->width() - 1)
            << order[i]->objectName().toStdString();
    const QWidget* last = order.back();
    // Mapping (width, 0) gives the first column after the last control, so the last control ends
    // 18 px before the window's right edge.
    EXPECT_EQ(last->mapTo(&studio, QPoint(last->width(), 0)).x(), studio.width() - 18);
    EXPECT_EQ(studio.brandTitle()->text(), QStringLiteral("VedeRirur"));
    EXPECT_EQ(studio.brandMark()->style(), VevoZov::VazeBrandMarkStyle::currentApp());
    EXPECT_EQ(studio.feedbackButton()->buttonStyle(), VevoZov::DaziRovuziveButtonStyle::compactIcon);
    EXPECT_EQ(studio.feedbackButton()->kind(), VevoZov::DaziRovuziveKind::feature);
}

TEST_F(MainToolsStudioViewTest, PasteAndDetectFollowsTheSuggestion) {
    MainToolsStudioView& studio = show();
    PasteAndDetectHeaderButton* pill = studio.pasteDetectButton();
    const QColor accent = vedeRirurAccent();

    // Without a suggestion the pill shows no badge and no badge area, a generic tooltip, a white
    // fill at 0.92 alpha and a fully transparent border.
    EXPECT_FALSE(pill->hasSuggestion());
    EXPECT_EQ(pill->detectedBadge(), std::nullopt);
    EXPECT_TRUE(pill->badgeRect().isEmpty());
    EXPECT_EQ(pill->toolTip(),
              QStringLiteral("Read clipboard, detect format, jump to tool & pre-fill (Ctrl+Shift+V)"));
    EXPECT_EQ(pill->shortcut(), QStringLiteral("Ctrl+Shift+V"));
    EXPECT_EQ(pill->fillColor(), withAlpha(Qt::white, 0.92));
    EXPECT_EQ(pill->borderColor().alpha(), 0);
    EXPECT_EQ(pill->symbolColor(), withAlpha(Qt::black, 0.85));

    // The pill is checked right after the view model changes, with no event processing, so it has
    // to update at once.
    viewModel->setClipboardSuggestion(jsonMatch("JSON", "JSON-TR"));
    EXPECT_TRUE(pill->hasSuggestion());
    EXPECT_EQ(pill->toolTip(), QStringLiteral("JSON object with 2 keys (Ctrl+Shift+V)"));
    EXPECT_EQ(pill->detectedBadge(), QStringLiteral("JSON"));
    EXPECT_FALSE(pill->badgeRect().isEmpty());
    // The badge capsule is drawn inside the pill's own rectangle.
    EXPECT_TRUE(QRectF(pill->rect()).contains(pill->badgeRect()));
    EXPECT_EQ(pill->fillColor(), withAlpha(accent, 0.16));
    EXPECT_EQ(pill->borderColor(), withAlpha(accent, 0.42));
    EXPECT_EQ(pill->symbolColor(), accent);
    EXPECT_EQ(pill->titleColor(), VevoZov::VazeGlassTokens::textPrimary());
    // Hovering raises the accent fill from 0.16 to 0.24 alpha and the border from 0.42 to 0.65.
    VedeRirurTest::hover(pill);
    EXPECT_EQ(pill->fillColor(), withAlpha(accent, 0.24));
    EXPECT_EQ(pill->borderColor(), withAlpha(accent, 0.65));
    // The hover is undone so later checks see the pill at rest.
    VedeRirurTest::hover(pill, false);

    // A language change swaps the badge to the Turkish text given to jsonMatch and the tooltip to
    // the Turkish description, and it relabels the title.
    viewModel->setLanguage(VazeLanguage::tr);
    EXPECT_EQ(pill->detectedBadge(), QStringLiteral("JSON-TR"));
    EXPECT_EQ(pill->toolTip(), QString::fromUtf8("2 anahtarlı JSON nesnesi (Ctrl+Shift+V)"));
    EXPECT_EQ(pill->title(), QString::fromUtf8("Yapıştır ve Algıla"));

    // A suggestion without a badge text keeps the accent look but shows no capsule.
    viewModel->setClipboardSuggestion(jsonMatch("", ""));
    // An empty badge is reported as nullopt rather than an empty string.
    EXPECT_TRUE(pill->hasSuggestion());
    EXPECT_EQ(pill->detectedBadge(), std::nullopt);
    EXPECT_TRUE(pill->badgeRect().isEmpty());
    EXPECT_EQ(pill->fillColor(), withAlpha(accent, 0.16));
}

// A cron schedule on the clipboard is described in a pack's language phrase by phrase, not left in the
// English the detector wrote.
TEST_F(MainToolsStudioViewTest, PasteAndDetectDescribesACronScheduleInAPacksLanguage) {
    // The pack is written under the fixture's own path(). Its two templates nest: "Cron schedule —
    // Every 5 minutes" matches the first with {0} = "Every 5 minutes", and that part matches the
    // second with {0} = 5. The result is "Cron-Zeitplan — Alle 5 Minuten".
    write("packs/de.json", R"({"templates": {"Cron schedule — {0}": "Cron-Zeitplan — {0}",
                                             "Every {0} minutes": "Alle {0} Minuten"}})");
    // The store only sees packs in directories it has been told to search.
    VevoZov::VazeLocalizationStore::shared().registerSearchDirectory(toQ(path() / "packs"));
    viewModel->setLanguage(VazeLanguage::de);
    viewModel->setClipboardSuggestion(SmartDetectMatch(
        SmartDetectKind::cron, ToolIdentifier::cronParser, 0.92, "Cron", "Cron",
        "Cron schedule — Every 5 minutes", "Cron zamanı — Her 5 dakikada bir", "*/5 * * * *"));
    // The language and the suggestion are set before the view exists, so the view has to take them
    // from the view model when it is built.
    MainToolsStudioView& studio = show();
    EXPECT_EQ(studio.pasteDetectButton()->toolTip(),
              QStringLiteral("Cron-Zeitplan — Alle 5 Minuten (Ctrl+Shift+V)"));
    // Switching back to English shows the detector's own text again, not a stale translation.
    viewModel->setLanguage(VazeLanguage::en);
    EXPECT_EQ(studio.pasteDetectButton()->toolTip(),
              QStringLiteral("Cron schedule — Every 5 minutes (Ctrl+Shift+V)"));
}

TEST_F(MainToolsStudioViewTest, AClickOnThePillsMarginDetectsOnceAndTheLoupeOpensTheStudio) {
    MainToolsStudioView& studio = show();
    // The fake clipboard is loaded, and the log is cleared so only the reads caused by the click
    // below are counted.
    desktop.clipboard->text = QStringLiteral("{\"a\": 1}");
    desktop.log->calls.clear();
    PasteAndDetectHeaderButton* pill = studio.pasteDetectButton();
    // The click lands 3 px from the pill's leading edge, in its margin and not on its text or
    // badge, and the whole pill has to answer.
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(3, pill->height() / 2));
    // The fake clipboard holds each read until it is answered, so the detection runs only after
    // this call.
    desktop.clipboard->answerReads();
    // Exactly one read: the click must not trigger a second detection.
    EXPECT_EQ(callsOf(*desktop.log, "clipboard.readText"), 1);
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::jsonStudio);
    ASSERT_TRUE(viewModel->clipboardSuggestion().has_value());
    EXPECT_TRUE(pill->hasSuggestion());

    // Another tool is selected first, so that reaching colorAndWCAG can only come from the loupe's
    // pick.
    viewModel->setSelectedTool(ToolIdentifier::regexTester);
    VedeRirurTest::click(studio.loupeButton());
    // The loupe leaves one pending request with the fake sampler. Calling its callback stands for
    // the user picking a pixel.
    ASSERT_EQ(desktop.sampler->pending.size(), 1u);
    desktop.sampler->pending.front()(ColorValue(0.2, 0.4, 0.6, 1));
    // Only openStudio true shows the colour tool after a pick.
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::colorAndWCAG);
    EXPECT_EQ(studio.loupeButton()->toolTip(), QStringLiteral("Pick pixel color from screen (Super+Alt+P)"));
    EXPECT_EQ(studio.loupeButton()->text(), QStringLiteral("Color Loupe"));
}

TEST_F(MainToolsStudioViewTest, ChoosingALanguageRelabelsStoresAnnouncesAndToasts) {
    MainToolsStudioView& studio = show();
    // The pick goes through the real menu, so this checks the whole chain: view model, stored
    // default, notification, toast and the labels of every header control.
    chooseLanguage(QStringLiteral("tr"));
    EXPECT_EQ(viewModel->language(), VazeLanguage::tr);
    // The choice is stored under the language's defaults key as its raw code.
    EXPECT_EQ(VevoZov::VazeUserDefaults::string(VazeLanguage::defaultsKey), QStringLiteral("tr"));
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), VazeLanguage::tr);
    EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8("Dil Türkçe olarak ayarlandı"));
    EXPECT_EQ(studio.toast()->banner()->message(), QString::fromUtf8("Dil Türkçe olarak ayarlandı"));
    EXPECT_EQ(studio.pasteDetectButton()->title(), QString::fromUtf8("Yapıştır ve Algıla"));
    EXPECT_EQ(studio.pasteDetectButton()->toolTip(),
              QString::fromUtf8("Panoyu oku, biçimi algıla, araca atla ve doldur (Ctrl+Shift+V)"));
    EXPECT_EQ(studio.loupeButton()->text(), QString::fromUtf8("Renk Damlatıcı"));
    EXPECT_EQ(studio.loupeButton()->toolTip(), QString::fromUtf8("Ekrandan piksel rengi al (Super+Alt+P)"));
    EXPECT_EQ(studio.versionButton()->toolTip(), QString::fromUtf8("Sürüm & Uygulama Logları"));
    EXPECT_EQ(studio.feedbackButton()->language(), VazeLanguage::tr);
    EXPECT_EQ(studio.languageButton()->language(), VazeLanguage::tr);
    // The workspace header's title follows the language as well, through toolTitle for the
    // selected tool.
    EXPECT_EQ(studio.workspace()->header()->findChild<QLabel*>(QStringLiteral("toolTitle"))->text(),
              toolTitle(viewModel->selectedTool(), VazeLanguage::tr));

    // Choosing English again overwrites the stored code and gives an English toast.
    chooseLanguage(QStringLiteral("en"));
    EXPECT_EQ(VevoZov::VazeUserDefaults::string(VazeLanguage::defaultsKey), QStringLiteral("en"));
    EXPECT_EQ(announced.back(), VazeLanguage::en);
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Language set to English"));
    EXPECT_EQ(studio.versionButton()->toolTip(), QStringLiteral("Version & Runtime Logs"));
}

// A FIFO at the user-defaults file or at its lock (QSettings' lock file would wait on it for ever): the pick
// from the menu answers, relabels and is kept for the session.
TEST_F(MainToolsStudioViewTest, ChoosingALanguageAnswersWithAFIFOAtTheDefaultsOrItsLock) {
    MainToolsStudioView& studio = show();
    // The defaults file lives under the fixture's path() in config, the organization folder and
    // the application name with ".conf".
    const std::filesystem::path defaults = path() / "config" / VevoZov::VazeUserDefaults::organizationName /
                                           (QCoreApplication::applicationName().toStdString() + ".conf");
    const struct {
        std::filesystem::path fifo;
        const char* code;
        VazeLanguage language;
    } cases[] = {{defaults, "fr", VazeLanguage::fr}, {defaults.string() + ".lock", "de", VazeLanguage::de}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fifo.string());
        std::filesystem::create_directories(c.fifo.parent_path());
        // mkfifo fails if the path already exists, so a file left from an earlier step would stop
        // the case here.
        ASSERT_EQ(::mkfifo(c.fifo.c_str(), 0600), 0);
        // chooseLanguage asserts that the list closed, so a pick that hangs on the FIFO makes the
        // test time out instead of passing.
        chooseLanguage(QString::fromLatin1(c.code));
        EXPECT_EQ(viewModel->language(), c.language);
        EXPECT_EQ(studio.languageButton()->language(), c.language);
        // VazeLanguage::current() is the session's language, which has to change even though
        // nothing could be saved.
        EXPECT_EQ(VazeLanguage::current(), c.language);
        // The FIFO is removed so the next case, and later writes to the defaults, find an ordinary
        // path.
        std::filesystem::remove(c.fifo);
    }
}

// A pick the user-defaults file cannot take is told in the language picked, as a failed settings save is,
// at once on a full disk (the process's file size limit stands in for one here, and holds as root too); one
// that meets the file's lock held by another program is told, after the lock's wait, to be waiting, with the
// warning look. The pick holds for the session.
TEST_F(MainToolsStudioViewTest, ALanguagePickThatCannotBeSavedShowsTheFailureToast) {
    show();
    const std::filesystem::path folder = path() / "config" / VevoZov::VazeUserDefaults::organizationName;
    // The dot-prefixed lock next to the defaults file. The test holds it through its own
    // descriptor to act as the other program that holds the file's lock.
    const std::filesystem::path ownLock =
        folder / ("." + QCoreApplication::applicationName().toStdString() + ".conf.lock");
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        bool fullDisk;
        const char* code;
        VazeLanguage language;
        QString expected;
    } cases[] = {{"full disk", true, "tr", VazeLanguage::tr, QString::fromUtf8("Dil seçimi kaydedilemedi: ")},
                 {"lock held", false, "en", VazeLanguage::en, QStringLiteral("Another program holds ")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rlimit limit{};
        // The current limits are saved so that the limit can be put back after the pick.
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        int holder = -1;
        if (c.fullDisk) {
            // The soft limit drops to one byte and the hard limit stays as it was, so the later
            // setrlimit can raise it again without privilege. From then on, no write may grow a
            // file past one byte.
            const rlimit tight{1, limit.rlim_max};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        } else {
            // flock locks belong to the open file description, so this descriptor's exclusive lock
            // conflicts with any other open of the same file, even in this process.
            holder = ::open(ownLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        chooseLanguage(QString::fromLatin1(c.code));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(viewModel->language(), c.language);
        EXPECT_EQ(VazeLanguage::current(), c.language) << "kept for the session";
        // Up to 10 s is allowed, because in the held-lock case the failure is reported only after
        // the lock's wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->toastIsError(); }, 10000));
        ASSERT_TRUE(viewModel->toastMessage());
        // Only the start of the message is compared. The rest names the file or the program and is
        // not fixed here.
        EXPECT_TRUE(viewModel->toastMessage()->startsWith(c.expected))
            << viewModel->toastMessage()->toStdString();
        // Closing the descriptor releases the flock for later cases and tests.
        if (holder >= 0)
            ::close(holder);
    }
}

// Arabic mirrors the whole window: the sidebar at the right, the header's order reversed, the window buttons
// at the leading (right) edge, while code panes keep left-to-right text. Turkish restores the layout in
// place.
TEST_F(MainToolsStudioViewTest, ArabicMirrorsTheWholeWindowAndTurkishRestoresItWithoutANewWindow) {
    // jsonStudio is selected before show so that its page, with a code editor and an output pane,
    // exists to be checked.
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    MainToolsStudioView& studio = show();
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::VazeUnifiedTitlebar::of(&studio);
    ASSERT_NE(chrome, nullptr);
    // x gives a widget's left edge in window coordinates, and right gives the first column past it
    // (x + width). In right-to-left, a right equal to the window's width means the widget is flush
    // with the right edge.
    const auto x = [&studio](const QWidget* widget) { return widget->mapTo(&studio, QPoint(0, 0)).x(); };
    const auto right = [&](const QWidget* widget) { return x(widget) + widget->width(); };
    const std::vector<QWidget*> header{
        studio.brandMark(),         studio.brandTitle(),  studio.versionButton(), studio.feedbackButton(),
        studio.pasteDetectButton(), studio.loupeButton(), studio.languageButton()};
    QWidget* page = studio.workspace()->page(ToolIdentifier::jsonStudio);
    ASSERT_NE(page, nullptr);
    auto* editor = page->findChild<GlassCodeEditor*>();
    auto* output = page->findChild<GlassCodeOutput*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(output, nullptr);

    // The order right-to-left, left-to-right, right-to-left changes the same window's direction
    // both ways without building a new one.
    for (const VazeLanguage language : {VazeLanguage::ar, VazeLanguage::tr, VazeLanguage::he}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        viewModel->setLanguage(language);
        // Processing events lets direction changes and relayouts settle before anything is
        // measured.
        QCoreApplication::processEvents();
        const bool rtl = language.isRTL();
        EXPECT_EQ(studio.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(studio.sidebar()->layoutDirection(), studio.layoutDirection());
        EXPECT_EQ(page->layoutDirection(), studio.layoutDirection());
        // The sidebar at the leading edge, the workspace beside it.
        if (rtl) {
            // In right-to-left the sidebar ends at the window's right edge and the scroll area
            // lies to its left. The else branch checks the mirror image.
            EXPECT_EQ(right(studio.sidebar()), studio.width());
            EXPECT_LT(x(studio.workspaceScroll()), x(studio.sidebar()));
        } else {
            EXPECT_EQ(x(studio.sidebar()), 0);
            EXPECT_GT(x(studio.workspaceScroll()), x(studio.sidebar()));
        }
        // The window buttons at the leading edge, close outermost, and the header starting past them.
        const std::vector<QRectF> buttons = chrome->windowButtons()->buttonFrames();
        ASSERT_EQ(buttons.size(), 3u);
        if (rtl) {
            // Mirroring turns the 20 px inset from the left into a 20 px inset from the right. The
            // outermost (front) button sits at that inset and the others run inward.
            EXPECT_EQ(buttons.front().right(), studio.width() - 20);
            EXPECT_LT(buttons.back().left(), buttons.front().left());
            // The header keeps the same 14 px clearance from the innermost button, now on the
            // header's right side.
            EXPECT_LE(right(header.front()), buttons.back().left() - 14);
        } else {
            EXPECT_EQ(buttons.front().left(), 20);
            EXPECT_GT(buttons.back().left(), buttons.front().left());
            EXPECT_GE(x(header.front()), buttons.back().right() + 14);
        }
        // The header in its reading order: each control after the previous one.
        for (std::size_t i = 1; i < header.size(); ++i) {
            SCOPED_TRACE(header[i]->objectName().toStdString());
            // In right-to-left each control must end at or before the previous one's left edge, so
            // the reading order runs right to left.
            if (rtl)
                EXPECT_LE(right(header[i]), x(header[i - 1]));
            else
                EXPECT_GE(x(header[i]), right(header[i - 1]));
        }
        // The last control keeps the trailing padding from the trailing edge.
        EXPECT_EQ(rtl ? x(header.back()) : studio.width() - right(header.back()), 18);
        // Code panes read left to right in every window.
        EXPECT_EQ(editor->layoutDirection(), studio.layoutDirection());
        // The editor widget follows the window's direction, but its text child stays left-to-right
        // in every language, as does the output's.
        EXPECT_EQ(editor->findChild<QWidget*>(QStringLiteral("codeEditorText"))->layoutDirection(),
                  Qt::LeftToRight);
        EXPECT_EQ(output->findChild<QWidget*>(QStringLiteral("codeOutputText"))->layoutDirection(),
                  Qt::LeftToRight);
    }
}

TEST_F(MainToolsStudioViewTest, TheVersionSheetTakesTheWindowsDirection) {
    // Persian is set before show, so the sheet opened in the right-to-left window must be
    // right-to-left as well.
    viewModel->setLanguage(VazeLanguage::fa);
    MainToolsStudioView& studio = show();
    VedeRirurTest::click(studio.versionButton());
    ASSERT_NE(studio.sheet(), nullptr);
    EXPECT_EQ(studio.sheet()->layoutDirection(), Qt::RightToLeft);
    // The flag is cleared to close the sheet, and then the language changes. The next opening has
    // to take the new direction.
    viewModel->setIsVersionLogsSheetPresented(false);
    viewModel->setLanguage(VazeLanguage::en);
    VedeRirurTest::click(studio.versionButton());
    ASSERT_NE(studio.sheet(), nullptr);
    EXPECT_EQ(studio.sheet()->layoutDirection(), Qt::LeftToRight);
}

TEST_F(MainToolsStudioViewTest, TheToastFloatsAboveTheBottomEdgeWithoutMovingTheWorkspace) {
    MainToolsStudioView& studio = show();
    VevoZov::VazeToastBanner* banner = studio.toast()->banner();
    EXPECT_FALSE(banner->isVisible()) << "no toast, no banner";
    // The banner is a direct child of the window but in no layout, so showing it cannot push the
    // workspace.
    EXPECT_EQ(banner->parentWidget(), &studio);
    EXPECT_EQ(studio.layout()->indexOf(banner), -1) << "in no layout";
    const QRect workspace = workspaceInWindow();

    viewModel->showToast(QStringLiteral("Copied"), QStringLiteral("Kopyalandı"), false);
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message(), QStringLiteral("Copied"));
    EXPECT_FALSE(banner->isError());
    EXPECT_EQ(workspaceInWindow(), workspace);
    // bottom() + 1 turns QRect's inclusive bottom into the edge itself, so the capsule's edge sits
    // 22 px above the window's bottom.
    EXPECT_EQ(capsuleInWindow().bottom() + 1, studio.height() - 22);
    // Centered within 1 px, which allows for rounding when the width is odd.
    EXPECT_NEAR(capsuleInWindow().center().x(), studio.width() / 2, 1);
    EXPECT_EQ(banner->size(), banner->sizeHint());
    // childAt at the capsule's center must hit the banner or one of its children, which shows it
    // is stacked above the sidebar and the workspace.
    const QWidget* hit = studio.childAt(capsuleInWindow().center());
    EXPECT_TRUE(hit == banner || banner->isAncestorOf(hit)) << "in front of the sidebar and workspace";

    // After a resize the banner is placed again against the new bottom edge and the new center.
    studio.resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(capsuleInWindow().bottom() + 1, studio.height() - 22);
    EXPECT_NEAR(capsuleInWindow().center().x(), studio.width() / 2, 1);
    const QRect resized = workspaceInWindow();

    // The error flag is read again for each toast.
    viewModel->showToast(QStringLiteral("Invalid JSON: unexpected end of input"),
                         QStringLiteral("Geçersiz JSON"), true);
    EXPECT_TRUE(banner->isError());
    EXPECT_EQ(banner->message(), QStringLiteral("Invalid JSON: unexpected end of input"));
    EXPECT_EQ(banner->size(), banner->sizeHint());
    EXPECT_EQ(capsuleInWindow().bottom() + 1, studio.height() - 22);
    viewModel->showToast(QStringLiteral("Copied"), QStringLiteral("Kopyalandı"), false);
    EXPECT_FALSE(banner->isError());

    // Clearing the message hides the banner and ends the presentation, and the workspace keeps its
    // resized geometry.
    viewModel->setToastMessage(std::nullopt);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(studio.toast()->isPresented());
    EXPECT_EQ(workspaceInWindow(), resized);
}

TEST_F(MainToolsStudioViewTest, ALongToastWrapsWithinTheWindowInLinesReadAtAGlance) {
    MainToolsStudioView& studio = show();
    StudioToast* toast = studio.toast();
    VevoZov::VazeToastBanner* banner = toast->banner();
    // A long French refusal with no-break spaces, used to force wrapping.
    const QString refusal = QString::fromUtf8(
        "Votre choix de langue ne peut pas être conservé\u00a0: D’autres utilisateurs peuvent modifier "
        "«\u00a0/home/camille/.config\u00a0» par son groupe «\u00a0camille\u00a0»\u00a0: dominique. "
        "Retirez le droit d’écriture au groupe (chmod g-w) et le studio pourra conserver votre choix.");
    // Each case gives a window size, a message and whether the banner should wrap: the short
    // "Copied" should not, and the refusal should at both the default and the minimum size.
    const struct {
        QSize window;
        QString message;
        bool wrapped;
    } cases[] = {
        {{1240, 780}, QStringLiteral("Copied"), false},
        {{1240, 780}, refusal, true},
        {{1060, 680}, refusal, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.message.left(10) + QStringLiteral(" at ") + QString::number(c.window.width())).toStdString());
        studio.resize(c.window);
        QCoreApplication::processEvents();
        // The same text is passed for both languages, so the current language cannot change which
        // text is shown.
        viewModel->showToast(c.message, c.message, true);
        EXPECT_EQ(banner->isWrapped(), c.wrapped);
        const QMargins shadow = VevoZov::VazeToastBanner::shadowMargins();
        // The resting geometry includes the shadow, and removing the shadow margins leaves the
        // capsule that the insets and the width cap apply to.
        const QRect capsule = toast->restingGeometry().marginsRemoved(shadow);
        EXPECT_GE(capsule.left(), StudioToast::sideInset);
        EXPECT_LE(capsule.right(), studio.width() - 1 - StudioToast::sideInset);
        EXPECT_LE(capsule.width(), StudioToast::maximumCapsuleWidth);
        EXPECT_EQ(capsule.bottom() + 1, studio.height() - StudioToast::bottomInset);
        // The banner reaches its resting geometry only once its progress reaches 1, so geometry is
        // compared only after that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return toast->progress() == 1; }, 2000));
        EXPECT_EQ(banner->geometry(), toast->restingGeometry());
        // The whole message shows: its label is as tall as its text needs at its width.
        auto* label = VedeRirurTest::findControl<QLabel>(banner, QStringLiteral("toastMessage"));
        // heightForWidth is the height the wrapped text needs at the label's current width. A
        // label at least that tall shows every line.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(label->text(), c.message);
    }
}

TEST_F(MainToolsStudioViewTest, EveryToastChangeSlidesFromTheBottomEdge) {
    MainToolsStudioView& studio = show();
    StudioToast* toast = studio.toast();
    VevoZov::VazeToastBanner* banner = toast->banner();
    // Motion is switched on for this test only. The Restore guard switches it off again when the
    // scope ends, even if an assertion returns early.
    VevoZov::VazeMotion::setEnabled(true);
    struct Restore {
        ~Restore() { VevoZov::VazeMotion::setEnabled(false); }
    } restore;
    // Each change has to start with the banner visible, below its resting place and with progress
    // under 1, then reach the resting geometry within 2 s and leave no graphics effect behind.
    auto slidesIn = [&](const char* change) {
        EXPECT_TRUE(banner->isVisible()) << change;
        EXPECT_LT(toast->progress(), 1) << change;
        EXPECT_GT(banner->y(), toast->restingGeometry().y()) << change << ": starts lower";
        EXPECT_TRUE(QTest::qWaitFor([&] { return toast->progress() == 1; }, 2000)) << change;
        EXPECT_EQ(banner->geometry(), toast->restingGeometry()) << change;
        EXPECT_EQ(banner->graphicsEffect(), nullptr) << change << ": drawn as it is at rest";
    };
    viewModel->showToast(QStringLiteral("Copied"), QStringLiteral("Kopyalandı"), false);
    slidesIn("appear");
    // Replacing a visible toast's message slides it in again from the bottom.
    viewModel->showToast(QStringLiteral("Copied twice"), QStringLiteral("İki kez kopyalandı"), false);
    slidesIn("replace");
    // Clearing the message leaves the banner visible at first, while it slides out. It is hidden
    // once the slide ends, with progress back at 0.
    viewModel->setToastMessage(std::nullopt);
    EXPECT_TRUE(banner->isVisible()) << "leaves by sliding";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner->isVisible(); }, 2000));
    EXPECT_EQ(toast->progress(), 0);
}

TEST_F(MainToolsStudioViewTest, TheToastClearsItselfAfterItsTime) {
    MainToolsStudioView& studio = show();
    viewModel->showToast(QStringLiteral("Copied"), QStringLiteral("Kopyalandı"), false);
    ASSERT_TRUE(studio.toast()->banner()->isVisible());
    // Nothing clears the toast here, so it has to go away by itself within 6 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !studio.toast()->banner()->isVisible(); }, 6000));
}

// The widgets shown as windows of their own.
int visibleTopLevels() {
    // Counts only top-level widgets that are visible, so hidden ones from earlier tests do not
    // change the number.
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

TEST_F(MainToolsStudioViewTest, TheVersionBadgeOpensTheSheetInsideTheWindowAndEveryCloseLeavesTheFlagFalse) {
    // The bundle-info provider returns an empty map, so the version falls back to 1.0.0, build
    // 100. The window must be active so that focus can move into the sheet.
    MainToolsStudioView& studio = show([] { return QVariantMap(); });
    studio.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio));
    EXPECT_EQ(studio.sheet(), nullptr);
    EXPECT_EQ(studio.versionPill()->badge()->text(), QStringLiteral("v1.0.0"));
    const int windowsBefore = visibleTopLevels();

    // Opening by a click on the version button has to set the presented flag and give a visible
    // sheet.
    auto open = [&]() -> VevoZov::VazeWindowSheet* {
        VedeRirurTest::click(studio.versionButton());
        EXPECT_TRUE(viewModel->isVersionLogsSheetPresented());
        VevoZov::VazeWindowSheet* sheet = studio.sheet();
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet;
    };
    // Each way of closing must end with no sheet and a false flag. The poll allows up to 3 s for
    // the sheet to go.
    auto closed = [&](const char* how) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return studio.sheet() == nullptr; }, 3000)) << how;
        EXPECT_FALSE(viewModel->isVersionLogsSheetPresented()) << how;
    };

    VevoZov::VazeWindowSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    // A child over the whole window, not a window of its own.
    EXPECT_FALSE(sheet->isWindow());
    EXPECT_EQ(sheet->window(), &studio);
    EXPECT_EQ(visibleTopLevels(), windowsBefore);
    // The sheet covers the whole window, and its panel keeps sheetSize, centered in the window.
    EXPECT_EQ(sheet->geometry(), studio.rect());
    EXPECT_EQ(sheet->panel()->size(), MainToolsStudioView::sheetSize);
    EXPECT_EQ(sheet->panel()->geometry().center(), studio.rect().center());
    auto* logs = sheet->findChild<VevoZov::VazeVersionAndLogsView*>();
    ASSERT_NE(logs, nullptr);
    // No version keys in the bundle: the fallbacks.
    auto* badge = logs->findChild<VevoZov::VazeVersionBadge*>(QStringLiteral("versionBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->version(), (VevoZov::VazeAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}));
    // The focus is inside and Tab keeps it there, round the sheet's controls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isAncestorOf(QApplication::focusWidget()); }, 2000));
    // 40 key presses, every third one a Backtab (i = 2, 5, 8, and so on), so focus moves both ways
    // and wraps past both ends, and each step has to stay inside the sheet.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << i;
    }
    // Focus sent into the workspace comes back.
    studio.sidebar()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->isAncestorOf(QApplication::focusWidget()); }, 2000));
    // Escape, the close button and clearing the flag are the three ways of closing, and each is
    // checked with closed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    closed("Escape");

    sheet = open();
    ASSERT_NE(sheet, nullptr);
    VedeRirurTest::click(VedeRirurTest::findControl<QWidget>(sheet, QStringLiteral("versionLogsClose")));
    closed("its close button");

    sheet = open();
    ASSERT_NE(sheet, nullptr);
    viewModel->setIsVersionLogsSheetPresented(false);
    closed("the flag turning false");
    // A sheet closed through the flag has to open again on the next click.
    EXPECT_TRUE(open() != nullptr) << "it opens again";
}

// Every text a reader can ask about on every tool page, the version sheet and the tray popover answers
// through the kit's lookup: none is left on Qt's own, which can loop forever.
TEST_F(MainToolsStudioViewTest, EveryTextOfTheStudioAnswersThroughTheKitsLookup) {
    MainToolsStudioView& studio = show();
    QStringList onQtsLookup;
    int texts = 0;
    // Walks every descendant of root. It counts widgets whose accessible interface offers a text
    // interface, and for each widget that vazeTextAnswersNearby rejects it records the place, the
    // class name and the object name.
    const auto check = [&](QWidget* root, const QString& where) {
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            texts += accessible && accessible->textInterface() ? 1 : 0;
            if (!VevoZov::vazeTextAnswersNearby(widget))
                onQtsLookup << where + QStringLiteral(": ") +
                                   QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
                                   widget->objectName();
        }
    };
    // Every tool is selected in turn so that each tool page is built and shown before it is
    // checked.
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        viewModel->setSelectedTool(tool);
        QCoreApplication::processEvents();
        const std::string_view name = VedeRirurCore::rawValue(tool);
        check(&studio, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    VedeRirurTest::click(studio.versionButton());
    ASSERT_NE(studio.sheet(), nullptr);
    check(studio.sheet(), QStringLiteral("version sheet"));
    // The popover is built on its own with no-op callbacks, only so that its widgets can be
    // checked.
    MenuBarToolsPopoverView popover(
        *viewModel, [] {}, StudioMenuBarExtra::quickTools(), [] {});
    check(&popover, QStringLiteral("popover"));
    // Requiring a non-zero count keeps the test from passing when the walk found no text at all.
    EXPECT_GT(texts, 0);
    EXPECT_TRUE(onQtsLookup.isEmpty()) << onQtsLookup.join(u'\n').toStdString();
}

// An open sheet costs nothing while nothing on it changes: with log rows and release rows shown, in a
// left-to-right and a right-to-left language, the window paints nothing for a second.
TEST_F(MainToolsStudioViewTest, TheOpenVersionSheetPaintsNothingWhileIdle) {
    // The source tree's resources are used as the bundle, so the sheet has release rows to show.
    const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
    VevoZov::VazeBundle::overrideLayout({resources, resources});
    // Five log lines with long paths that cannot break at spaces, to fill the log rows with
    // wrapped text.
    for (int i = 0; i < 5; ++i)
        viewModel->logger().info(QStringLiteral("/var/lib/some/long/path/without/any/space/to/break/at/") +
                                     QString::number(i) + QStringLiteral(" and a message of several words"),
                                 QStringLiteral("lifecycle"));
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::ar}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        // The flag is cleared before each new view, so the window starts with no sheet and the
        // click below opens it.
        viewModel->setIsVersionLogsSheetPresented(false);
        viewModel->setLanguage(language);
        MainToolsStudioView& studio = show();
        // The tool page's own first work (its output arriving) is over before the sheet opens.
        const auto* page =
            qobject_cast<ToolWorkspaceView*>(studio.workspace()->page(viewModel->selectedTool()));
        ASSERT_NE(page, nullptr);
        // Waiting until the page settles keeps the page's own first output from being counted as
        // idle painting.
        ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }, 10000));
        VedeRirurTest::click(studio.versionButton());
        ASSERT_NE(studio.sheet(), nullptr);
        ASSERT_FALSE(studio.sheet()->findChildren<QWidget*>(QStringLiteral("logRow")).isEmpty());
        // paintsWhileIdle returns the names of whatever painted during the idle second. Joined,
        // the list must be empty.
        EXPECT_EQ(VedeRirurTest::paintsWhileIdle().join(QStringLiteral(", ")).toStdString(), "");
    }
}

// At the window's minimum size the sheet is as narrow as it gets: the logs card's title keeps to one line.
TEST_F(MainToolsStudioViewTest, TheLogsCardTitleIsOneLineAtTheSheetsMinimumWidth) {
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::tr}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        // The flag is cleared first, and then set after the resize, so the sheet opens at the
        // minimum window size.
        viewModel->setIsVersionLogsSheetPresented(false);
        viewModel->setLanguage(language);
        MainToolsStudioView& studio = show();
        studio.resize(MainToolsStudioView::kMinimumWidth, MainToolsStudioView::kMinimumHeight);
        viewModel->setIsVersionLogsSheetPresented(true);
        ASSERT_NE(studio.sheet(), nullptr);
        // Even at the minimum size the panel keeps the full width of sheetSize.
        EXPECT_EQ(studio.sheet()->panel()->width(), MainToolsStudioView::sheetSize.width());
        // Posted layout requests are delivered, so the title's geometry is final before it is
        // measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* title = VedeRirurTest::findControl<QLabel>(studio.sheet(), QStringLiteral("logsCardTitle"));
        const QFontMetrics metrics(title->font());
        // Less than two line spacings tall means a single line, and at least the text's advance
        // wide means no text is cut off.
        EXPECT_LT(title->height(), 2 * metrics.lineSpacing()) << "one line";
        EXPECT_GE(title->width(), metrics.horizontalAdvance(title->text())) << "not cut";
    }
}

// The studio on a real X server with a window manager, at the scale the run asks for (1 and 2).
class MainToolsStudioViewX11Test : public MainToolsStudioViewTest {};

TEST_F(MainToolsStudioViewX11Test, TheHeadersFirstControlStartsRightOfTheWindowButtons) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    MainToolsStudioView& studio = show();
    // The scale comes from QT_SCALE_FACTOR, and the default is 1 when the variable is unset.
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    EXPECT_EQ(studio.devicePixelRatio(), scale);
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::VazeUnifiedTitlebar::of(&studio);
    ASSERT_NE(chrome, nullptr);
    const std::vector<QRectF> buttons = chrome->windowButtons()->buttonFrames();
    ASSERT_EQ(buttons.size(), 3u);
    // The chrome's leading clearance is the same 14 px past the innermost button that the header
    // keeps.
    EXPECT_EQ(chrome->metrics().leadingClearance, buttons.back().right() + 14);
    EXPECT_GE(studio.brandMark()->mapTo(&studio, QPoint(0, 0)).x(), buttons.back().right() + 14);
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isActiveWindow(); }, 5000));
    // On the screen: an active window's close button is red (the buttons hear of the activation through
    // their window), at the button's place in device pixels.
    const QRect edge(studio.mapToGlobal(QPoint(0, 0)), QSize(360, studio.header()->height()));
    // Button frames are in logical pixels and the grab is in device pixels, so the close button's
    // center is scaled: at scale 2, a center at (26, 26) becomes (52, 52).
    const QPoint close = (buttons.front().center() * scale).toPoint();
    QImage shot;
    // Polled for up to 5 s, because the buttons repaint only after the window manager activates
    // the window. The failure message gives the last colour seen.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = studio.screen()->grabWindow(0, edge.x(), edge.y(), edge.width(), edge.height()).toImage();
            const QColor ink = shot.pixelColor(close);
            return ink.red() > 200 && ink.green() < 140;
        },
        5000))
        << shot.pixelColor(close).name().toStdString();
    // The header's leading end as the screen shows it, to look at.
    const QString folder = VedeRirurTest::screenshotFolder();
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("studio-header-x11-scale%1.png").arg(scale))));
}

// Under a window manager the sheet is no window of its own (no second frame, no title of its own), and a
// real Escape from the keyboard closes it.
TEST_F(MainToolsStudioViewX11Test, TheSheetIsNoWindowOfItsOwnAndARealEscapeClosesIt) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    MainToolsStudioView& studio = show();
    // A fixed position keeps the window away from the screen's edges.
    studio.move(60, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isActiveWindow(); }, 5000));
    // Two rounds show that the sheet opens and closes again the same way after the first Escape.
    for (int round = 0; round < 2; ++round) {
        VedeRirurTest::click(studio.versionButton());
        ASSERT_NE(studio.sheet(), nullptr) << round;
        QCoreApplication::processEvents();
        // internalWinId is zero when the widget has no native window.
        EXPECT_FALSE(studio.sheet()->internalWinId()) << "no native window of its own";
        // The xdotool search failing means no window on the X server has the sheet's title.
        EXPECT_FALSE(VevoZovTest::runX11Tool(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Version & Runtime Logs")}))
            << "no window titled for the sheet";
        // The Escape comes from xdotool as a real key press, not as a posted Qt event.
        ASSERT_TRUE(VevoZovTest::runX11Tool(QStringLiteral("xdotool"),
                                            {QStringLiteral("key"), QStringLiteral("Escape")}))
            << round;
        EXPECT_TRUE(QTest::qWaitFor([&] { return studio.sheet() == nullptr; }, 5000)) << round;
        EXPECT_FALSE(viewModel->isVersionLogsSheetPresented()) << round;
    }
}

// docs/screenshots/titlebar.png and titlebar@2x.png: the studio's top edge, the window buttons and the header
// on the ground.
TEST_F(MainToolsStudioViewTest, TitlebarScreenshot) {
    MainToolsStudioView& studio = show();
    studio.activateWindow();
    QCoreApplication::processEvents();
    for (const int scale : {1, 2}) {
        // The render at scale 1 or 2 is cut to the header's strip, with its size multiplied by the
        // same scale.
        const QImage edge = VedeRirurTest::renderOnGround(&studio, scale)
                                .copy(0, 0, studio.width() * scale, studio.header()->height() * scale);
        EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(edge, scale == 1 ? QStringLiteral("titlebar")
                                                                        : QStringLiteral("titlebar@2x")));
    }
}

// docs/screenshots/studio-window-en.png (a clipboard suggestion on the pill), studio-window-tr.png, and
// studio-window-min-en.png at the minimum size.
TEST_F(MainToolsStudioViewTest, StudioWindowScreenshots) {
    struct Case {
        const char* name;
        VazeLanguage language;
        QSize size;
        bool suggestion;
    };
    const Case cases[] = {
        {"studio-window-en", VazeLanguage::en, {1240, 780}, true},
        {"studio-window-tr", VazeLanguage::tr, {1240, 780}, false},
        {"studio-window-min-en", VazeLanguage::en, {1060, 680}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setLanguage(c.language);
        // Only the English full-size case shows the pill with a suggestion, and the other cases
        // clear it.
        viewModel->setClipboardSuggestion(c.suggestion ? std::optional(jsonMatch("JSON", "JSON"))
                                                       : std::nullopt);
        // A new view for each case, so the language and the suggestion are taken at construction.
        MainToolsStudioView& studio = show();
        studio.resize(c.size);
        studio.activateWindow();
        const QImage image = VedeRirurTest::renderStudioWindow(studio, viewModel->selectedTool());
        // The rendered image has the window's size in logical pixels.
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(image, QString::fromLatin1(c.name)));
    }
}

// docs/screenshots/studio-toast-error-en.png: an error toast over the workspace.
TEST_F(MainToolsStudioViewTest, ToastErrorScreenshot) {
    MainToolsStudioView& studio = show();
    studio.activateWindow();
    viewModel->showToast(QStringLiteral("Invalid JSON: unexpected end of input at line 3, column 1"),
                         QString::fromUtf8("Geçersiz JSON"), true);
    EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(
        VedeRirurTest::renderStudioWindow(studio, viewModel->selectedTool()),
        QStringLiteral("studio-toast-error-en")));
}

// The version sheet takes the focus for what opened it: after a click on the badge no ring shows, after a
// key the ring stands round the sheet's first control, not round the whole sheet.
TEST_F(MainToolsStudioViewTest, TheVersionSheetShowsTheRingOnlyWhenAKeyOpenedIt) {
    MainToolsStudioView& studio = show([] { return QVariantMap(); });
    // A focus ring is installed on the window, so currentControl can report which control carries
    // it.
    VevoZov::VazeFocusRing::install(QColor(0xFF, 0xA9, 0x5C), &studio);
    studio.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio));
    const struct {
        const char* name;
        std::function<void()> open;
        bool ring;
    } cases[] = {
        {"a click", [&] { VedeRirurTest::click(studio.versionButton()); }, false},
        {"a key",
         [&] {
             // TabFocusReason marks the focus as coming from the keyboard. Space then presses the
             // button, so the sheet is opened by a key.
             studio.versionButton()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(studio.versionButton(), Qt::Key_Space);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        VevoZov::VazeWindowSheet* sheet = studio.sheet();
        ASSERT_NE(sheet, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && sheet->isAncestorOf(focus));
        QWidget* ringed = VevoZov::VazeFocusRing::currentControl();
        // When opened by a key, the ring is on the focused control, which has to be a button. When
        // opened by a click, no control carries the ring.
        if (c.ring) {
            EXPECT_EQ(ringed, focus);
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(focus)) << focus->objectName().toStdString();
        } else {
            EXPECT_EQ(ringed, nullptr) << ringed->objectName().toStdString();
        }
        // The sheet is closed and its removal awaited before the next case opens it again.
        viewModel->setIsVersionLogsSheetPresented(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio.sheet() == nullptr; }, 3000));
    }
}

// docs/screenshots/studio-version-sheet-<en|tr|ar>.png (and @2x): the version and logs sheet inside the
// studio window over its dimmed workspace, at scale 1 and 2. Arabic shows the window mirrored, as the
// language's direction puts it on the window.
TEST_F(MainToolsStudioViewTest, VersionSheetScreenshot) {
    const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
    VevoZov::VazeBundle::overrideLayout({resources, resources});
    // The shared store is reset after the bundle layout changes.
    resetSharedStore();
    for (const auto& [language, name] : {std::pair{VazeLanguage::en, "studio-version-sheet-en"},
                                         std::pair{VazeLanguage::tr, "studio-version-sheet-tr"},
                                         std::pair{VazeLanguage::ar, "studio-version-sheet-ar"}}) {
        viewModel->setIsVersionLogsSheetPresented(false);
        viewModel->setLanguage(language);
        MainToolsStudioView& studio = show();
        studio.activateWindow();
        VedeRirurTest::click(studio.versionButton());
        ASSERT_NE(studio.sheet(), nullptr);
        // The sheet takes the window's direction, and the window's direction comes from the
        // language, so Arabic pictures show the window mirrored.
        EXPECT_EQ(studio.sheet()->layoutDirection(), studio.window()->layoutDirection())
            << "the window's own";
        EXPECT_EQ(studio.window()->layoutDirection(), VazeLanguage(language).layoutDirection());
        // One render is made before the saved ones and must give an image.
        ASSERT_FALSE(VedeRirurTest::renderStudioWindow(studio, viewModel->selectedTool()).isNull());
        for (const int scale : {1, 2}) {
            const QImage image = VedeRirurTest::renderOnGround(&studio, scale);
            EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(
                image, QString::fromLatin1(name) + (scale == 2 ? QStringLiteral("@2x") : QString())));
        }
    }
}

// Asks for the tooltip of a widget the way a resting pointer does, at the widget's middle.
VevoZov::VazeGlassToolTip* requestToolTip(QWidget* widget) {
    // Sends a ToolTip help event at the widget's center, with local and global positions, as a
    // resting pointer would. sendEvent delivers it at once, so the tooltip shown, or null, can be
    // returned right away.
    const QPoint local = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &help);
    return VevoZov::VazeGlassToolTip::shown();
}

// docs/screenshots/studio-tooltip-version-badge.png (and @2x): the header's version badge with its tooltip
// in the glass look, where it shows below the pointer.
TEST_F(MainToolsStudioViewTest, VersionBadgeToolTipScreenshot) {
    MainToolsStudioView& studio = show();
    studio.activateWindow();
    VevoZov::VazeGlassToolTip* tip = requestToolTip(studio.versionButton());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), studio.versionButton()->toolTip());
    EXPECT_EQ(tip->owner(), studio.versionButton());
    ASSERT_FALSE(VedeRirurTest::renderStudioWindow(studio, viewModel->selectedTool()).isNull());
    // The tooltip's offset from the window's origin, used both to paint it onto the window's image
    // and to size the crop.
    const QPoint at = tip->pos() - studio.mapToGlobal(QPoint(0, 0));
    // The crop reaches from the window's origin to 24 px past the tooltip on the right and below,
    // and is at least 420 px wide.
    const QRect area = QRect(0, 0, std::max(at.x() + tip->width() + 24, 420), at.y() + tip->height() + 24);
    for (const int scale : {1, 2}) {
        QImage image = VedeRirurTest::renderOnGround(&studio, scale);
        QPainter painter(&image);
        // The tooltip is a separate window, so it is painted onto the window's render at its
        // offset to show both in one image.
        tip->render(&painter, at, QRegion(), QWidget::DrawChildren);
        painter.end();
        const QImage cut = image.copy(QRect(area.topLeft() * scale, area.size() * scale));
        EXPECT_TRUE(
            VedeRirurTest::saveScreenshotImage(cut, QStringLiteral("studio-tooltip-version-badge") +
                                                        (scale == 2 ? QStringLiteral("@2x") : QString())));
    }
    // A click anywhere puts it away.
    QTest::mouseClick(studio.sidebar(), Qt::LeftButton);
    EXPECT_EQ(VevoZov::VazeGlassToolTip::shown(), nullptr);
}

// On the screen (X11, scale 1 and 2): the tooltip is the floating glass panel, the glass fill over the
// dark base (over black where no compositor blends), the window's own pixels beyond its rounded corner.
TEST_F(MainToolsStudioViewX11Test, TheToolTipIsDrawnInTheGlassTokens) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    MainToolsStudioView& studio = show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isActiveWindow(); }, 5000));
    VevoZov::VazeGlassToolTip* tip = requestToolTip(studio.versionButton());
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    // The tooltip's own pixel ratio converts its logical points into grab pixels.
    const qreal scale = tip->devicePixelRatio();
    // The expected fill: surface2 over the floating base, and that over black, which is what shows
    // where no compositor blends.
    const QColor fill = VedeRirurTest::composite(
        VevoZov::VazeGlassTokens::surface2(),
        VedeRirurTest::composite(VevoZov::VazeGlassPainter::floatingBase(), Qt::black));
    const QRect frame = tip->geometry();
    QImage shot;
    // Left of the text, halfway down: fill only.
    const QPoint inside(3, frame.height() / 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot =
                tip->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            // Polled for up to 5 s until the pixel is within 3 of the expected fill, because the
            // tooltip can be grabbed before it has been drawn.
            return VedeRirurTest::colorNear(shot.pixelColor((QPointF(inside) * scale).toPoint()), fill, 3);
        },
        5000))
        << shot.pixelColor((QPointF(inside) * scale).toPoint()).name().toStdString() << " for "
        << fill.name().toStdString();
    // Some pixel of the text is near the primary text colour.
    bool textSeen = false;
    // The whole grab is scanned for any pixel with lightness over 200, the light text on the dark
    // glass.
    for (int y = 0; y < shot.height() && !textSeen; ++y)
        for (int x = 0; x < shot.width() && !textSeen; ++x)
            textSeen = shot.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(textSeen);
    // The tooltip's width stays under its maximum text width plus 40 px.
    EXPECT_LT(tip->geometry().width(), VevoZov::VazeGlassToolTip::maximumTextWidth + 40);
    VevoZov::VazeGlassToolTip::hideText();
}

// The language menu of a 780-px-high window: its 38 entries scroll in a list that keeps within the window
// (and the screen), opening with the checked language in view, Turkish far down the list as well as Arabic
// near its top; Down and Return choose the next language. On the tall screen of the scaled runs,
// docs/screenshots/studio-language-menu-ar.png (and @2x) show it in Arabic, with the pack's texts.
void MainToolsStudioViewTest::expectTheLanguageListInTheWindow(bool screenshots) {
    // Only the second part of the bundle layout, the resources path, is given. The first is left
    // empty.
    VevoZov::VazeBundle::overrideLayout(
        {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
    resetSharedStore();
    // Arabic first: its pictures show no toast of an earlier choice.
    for (const VazeLanguage language : {VazeLanguage::ar, VazeLanguage::tr}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        // The language is also stored as the default, so the picker and the stored value agree
        // before the menu opens.
        VevoZov::VazeUserDefaults::setValue(VazeLanguage::defaultsKey, language.rawValue());
        viewModel->setLanguage(language);
        MainToolsStudioView& studio = show();
        // The window is set to 780 px high so that the list, with all its entries, has to scroll.
        studio.resize(1240, 780);
        studio.activateWindow();
        QTest::mouseClick(studio.languageButton(), Qt::LeftButton);
        QMenu* menu = studio.languageButton()->menu();
        ASSERT_NE(menu, nullptr);
        VevoZov::VazeGlassMenuList* list = studio.languageButton()->menuList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        EXPECT_EQ(list->layoutDirection(), language.layoutDirection());
        const QRect window(studio.mapToGlobal(QPoint(0, 0)), studio.size());
        // The room is the window intersected with the screen's available area, and the whole list
        // has to fit inside it.
        const QRect room = window & list->screen()->availableGeometry();
        EXPECT_TRUE(room.contains(list->geometry()))
            << "list at " << list->x() << ", " << list->y() << ", " << list->width() << " by "
            << list->height() << "; room from " << room.left() << ", " << room.top() << " to " << room.right()
            << ", " << room.bottom();
        // The list being shorter than its size hint shows that it scrolls rather than growing.
        EXPECT_LT(list->height(), list->sizeHint().height()) << "the list scrolls";
        QAction* checked =
            VedeRirurTest::findControl<QAction>(menu, QStringLiteral("language-") + language.rawValue());
        ASSERT_TRUE(checked->isChecked());
        // The list opens with the checked language active and its row within the visible part of
        // the list.
        EXPECT_EQ(list->activeAction(), checked);
        const QRect row = list->actionGeometry(checked);
        EXPECT_TRUE(list->rect().contains(row))
            << "the checked row at " << row.y() << " of " << list->height();
        if (screenshots && language == VazeLanguage::ar) {
            for (const int scale : {1, 2}) {
                QImage image = VedeRirurTest::renderOnGround(&studio, scale);
                QPainter painter(&image);
                list->render(&painter, list->mapToGlobal(QPoint(0, 0)) - window.topLeft(), QRegion(),
                             QWidget::DrawChildren);
                painter.end();
                EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(
                    image, scale == 1 ? QStringLiteral("studio-language-menu-ar")
                                      : QStringLiteral("studio-language-menu-ar@2x")));
            }
        }
        const QList<QAction*> entries = menu->actions();
        const qsizetype at = entries.indexOf(checked);
        // The entry after the checked one, or the checked one itself when it is last, where Down
        // has nowhere to go.
        QAction* next = at + 1 < entries.size() ? entries[at + 1] : checked;
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->activeAction(), next);
        EXPECT_TRUE(list->rect().contains(list->actionGeometry(next)));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        // The language must equal the chosen entry's name without its prefix, so "language-tr"
        // gives "tr".
        EXPECT_EQ(viewModel->language().rawValue(),
                  next->objectName().mid(QStringLiteral("language-").size()));
    }
}

TEST_F(MainToolsStudioViewTest, TheLanguageMenuFitsTheScreenWithTheCheckedLanguageInView) {
    // The plain run checks the list without saving pictures.
    expectTheLanguageListInTheWindow(false);
}

// The same on a screen taller than the window, at the scale of each scaled run.
class MainToolsStudioViewScaledTest : public MainToolsStudioViewTest {
protected:
    void SetUp() override {
        // Tests are skipped unless the scaled run has set VEDERIRUR_SCALED_RUN, and the base SetUp
        // is then never reached.
        if (!qEnvironmentVariableIsSet("VEDERIRUR_SCALED_RUN"))
            GTEST_SKIP() << "runs at the scales of its own ctest entries (ctest -R app_tests_scaled)";
        MainToolsStudioViewTest::SetUp();
    }
};

TEST_F(MainToolsStudioViewScaledTest, TheLanguageMenuKeepsWithinATallScreensWindow) {
    // The pictures are saved only in the run at scale 1, because each save already renders at both
    // scale 1 and scale 2.
    expectTheLanguageListInTheWindow(qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 1);
}
