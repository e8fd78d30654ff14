/*
 * Checks the studio's main window against a shared view model and a fake desktop: its title and
 * sizes, Qt's own texts and mirroring per language, the command menu's items and chords, closing
 * with and without a tray, when the clipboard is first read, and reopening. Each fixture builds
 * the window after the base set-up has made the view model, and destroys it before the base
 * tear-down, since the window works over that model. Effects are observed through the view model,
 * a counter of quit requests and the fake desktop's call log, clipboard and sampler. The tray
 * tests start helper processes and run only in dedicated runs; the X11 tests rebuild the view
 * model around a real overlay sampler and need the xcb platform.
 */
#include "shell/StudioWindow.h"

#include "../../kit/chrome/ChromeTestSupport.h"
#include "../StudioViewTestSupport.h"
#include "../TrayHostTestSupport.h"
#include "WidgetTestSupport.h"
#include "desktop/ScreenColorSamplerService.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioCommandMenu.h"
#include "shell/StudioSidebar.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioMenuBarExtra.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "design/VazeButton.h"
#include "platform/VazeScreenColorOverlay.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;

namespace {

// Put on the fake clipboard so Paste & Detect has a token to route; it is only compared back
// verbatim, never parsed here.
const QString hs256Token =
    QStringLiteral("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
                   "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIy"
                   "fQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");

class StudioWindowTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        // The quit callback only counts, so a test can assert how many times closing or Ctrl+Q
        // asked to quit; the window is not shown here, and tests that need focus or chords call
        // showActive.
        window = std::make_unique<StudioWindow>(*viewModel, [this] { ++quits; });
    }

    void TearDown() override {
        // Reset first: the window works over the base fixture's view model, which the base
        // tear-down releases.
        window.reset();
        StudioViewTest::TearDown();
    }

    QAction* command(const char* name) const {
        // The menu's actions are found by object name, so these names must match the ones the
        // window gives its commands.
        return VedeRirurTest::findControl<QAction>(window->commandMenu(), QString::fromLatin1(name));
    }

    bool showActive() {
        window->show();
        window->activateWindow();
        // False when the window is not active within QTest's default wait; callers assert it so
        // later key clicks reach an active window.
        return QTest::qWaitForWindowActive(window.get());
    }

    std::unique_ptr<StudioWindow> window;
    int quits = 0;
};

TEST_F(StudioWindowTest, IdentitySizesAndTheTitleInEveryLanguage) {
    EXPECT_EQ(window->objectName(), QStringLiteral("studio"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VedeRirur \u2014 by ZivurerOr"));
    // The designed sizes, within the screen's available area where that is smaller (the offscreen
    // screen of an ordinary run is 800x600; a real one on a small laptop has the same limit).
    const QSize available = window->screen()->availableGeometry().size();
    // boundedTo keeps the smaller of each dimension: with an available area of 800x600, the
    // expected size is 800x600 and the 1240x780 design never shows.
    EXPECT_EQ(window->size(), QSize(1240, 780).boundedTo(available));
    EXPECT_EQ(window->minimumSize(), QSize(1060, 680).boundedTo(available));
    EXPECT_EQ(window->studio()->minimumSize(), window->minimumSize());
    EXPECT_EQ(window->centralWidget(), window->studio());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "client-side decorated";
    // A request below the minimum is clamped by Qt, so the size lands on the bounded minimum, not
    // 500x300.
    window->resize(500, 300);
    EXPECT_EQ(window->size(), QSize(1060, 680).boundedTo(available)) << "never below the minimum";

    // The title holds no translatable part, so it is the same in Turkish, while the menu's title
    // is the bare studio name.
    viewModel->setLanguage(VazeLanguage::tr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VedeRirur \u2014 by ZivurerOr"));
    EXPECT_EQ(window->commandMenu()->title(), QStringLiteral("VedeRirur"));
}

// Qt's own texts follow the studio's language: a text field's right-click menu and a dialog's buttons.
TEST_F(StudioWindowTest, ChoosingGermanOrJapaneseTranslatesQtsOwnMenusAndDialogButtons) {
    const auto contextMenuTexts = [] {
        QLineEdit field;
        // A fresh field each call, so the menu reflects whichever Qt translations are installed at
        // that moment.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text().section(u'\t', 0, 0);
        return texts;
    };
    const auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    // Expected texts keep Qt's mnemonic markers; English comes last to show that switching back
    // removes the earlier translations.
    const struct {
        VazeLanguage language;
        const char* paste;
        const char* cancel;
    } cases[] = {
        {VazeLanguage::de, "Einf&ügen", "Abbrechen"},
        {VazeLanguage::ja, "貼り付け(&P)", "キャンセル"},
        {VazeLanguage::en, "&Paste", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        // Texts are read right after, with no event processing, so the language change must take
        // effect on Qt's texts at once.
        viewModel->setLanguage(c.language);
        const QStringList texts = contextMenuTexts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.paste))) << texts.join(u'|').toStdString();
        EXPECT_EQ(cancelText(), QString::fromUtf8(c.cancel));
    }
}

// In Arabic the window mirrors as a whole, and Qt's own windows (the command menu) with it; back in Turkish
// everything is left to right again without a new window.
TEST_F(StudioWindowTest, ARightToLeftLanguageMirrorsTheWindowAndItsMenusUntilTheLanguageChangesBack) {
    ASSERT_TRUE(showActive());
    viewModel->setLanguage(VazeLanguage::ar);
    // Lets the layout-direction change reach every child and their layouts before positions are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->studio()->sidebar()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->commandMenu()->layoutDirection(), Qt::RightToLeft);
    // The sidebar's origin lying past half the width shows it moved to the right side, not just
    // that a flag changed.
    EXPECT_GT(window->studio()->sidebar()->mapTo(window.get(), QPoint(0, 0)).x(), window->width() / 2);
    viewModel->setLanguage(VazeLanguage::tr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window->commandMenu()->layoutDirection(), Qt::LeftToRight);
    // Back to left to right, the sidebar returns to the window's left edge without a new window
    // being built.
    EXPECT_EQ(window->studio()->sidebar()->mapTo(window.get(), QPoint(0, 0)).x(), 0);
}

TEST_F(StudioWindowTest, TheMenuButtonEndsTheHeaderRowAndOpensTheCommandMenu) {
    QHBoxLayout* row = window->studio()->header()->contentLayout();
    ASSERT_GT(row->count(), 0);
    // The button must be the last item of the header's content row.
    EXPECT_EQ(row->itemAt(row->count() - 1)->widget(), window->menuButton());
    EXPECT_EQ(window->menuButton()->symbol(), QStringLiteral("line.3.horizontal"));
    ASSERT_TRUE(showActive());
    VedeRirurTest::click(window->menuButton());
    // The popup opens asynchronously after the click, hence the wait of up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->commandMenu()->isVisible(); }, 2000));
    // Hidden so the popup does not outlive the test into tear-down.
    window->commandMenu()->hide();
}

TEST_F(StudioWindowTest, TheMenuListsItsCommandsInOrderWithTheirChordsAndLabelsInBothLanguages) {
    struct Item {
        const char* name;
        // As QKeySequence::PortableText writes it, e.g. "Meta+Alt+T", independent of the
        // platform's display names.
        const char* chord; // portable text
        const char* en;
        const char* tr;
    };
    // A null name marks a separator. "&&" is a literal ampersand in a QAction text; the two Meta
    // chords carry their shown form after a tab inside the text itself, while the other texts hold
    // no chord.
    const Item items[] = {
        {"pasteAndDetect", "Ctrl+Shift+V", "Paste && Detect", "Yapıştır ve Algıla"},
        {"smartClipboardDetect", "Meta+Alt+T", "Smart Clipboard Detect\tSuper+Alt+T",
         "Akıllı Pano Algıla\tSuper+Alt+T"},
        {"pickScreenPixelColor", "Meta+Alt+P", "Pick Screen Pixel Color\tSuper+Alt+P",
         "Ekrandan Piksel Rengi Al\tSuper+Alt+P"},
        {nullptr, "", "", ""},
        {"selectJSONStudio", "Ctrl+1", "JSON Studio", "JSON Stüdyo"},
        {"selectJWTInspector", "Ctrl+2", "JWT Inspector", "JWT Denetleyici"},
        {"selectRegexTester", "Ctrl+3", "Regex Tester", "Regex Test"},
        {"selectColorAndWCAG", "Ctrl+4", "Color && WCAG", "Renk && WCAG"},
        {"selectGenerators", "Ctrl+5", "Generators && QR", "Üreticiler && QR"},
        {nullptr, "", "", ""},
        {"closeWindow", "Ctrl+W", "Close Window", "Pencereyi Kapat"},
        {"quit", "Ctrl+Q", "Quit", "Çıkış"},
    };
    const QList<QAction*> actions = window->commandMenu()->actions();
    // Actions are read once before both languages, so the same QAction objects must be
    // retranslated in place rather than replaced.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (const bool turkish : {false, true}) {
        viewModel->setLanguage(turkish ? VazeLanguage::tr : VazeLanguage::en);
        for (std::size_t i = 0; i < std::size(items); ++i) {
            const Item& item = items[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            if (!item.name) {
                EXPECT_TRUE(action->isSeparator()) << i;
                continue;
            }
            EXPECT_EQ(action->objectName().toStdString(), item.name) << i;
            EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), item.chord)
                << item.name;
            EXPECT_EQ(action->text().toStdString(), turkish ? item.tr : item.en) << item.name;
            // Every command is a window action, so its chord answers with the menu closed.
            EXPECT_TRUE(window->actions().contains(action)) << item.name;
            // A window shortcut context lets the chord fire from any focused widget of the window,
            // not only from the menu.
            EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << item.name;
        }
    }
}

TEST_F(StudioWindowTest, ToolChordsWithTheWindowHiddenChangeOnlyTheSelection) {
    std::vector<std::string> opened;
    // Records every call to the opener, so any attempt to bring up the studio window would show
    // here.
    viewModel->bindStudioWindowOpener([&] { opened.push_back("open"); });
    // A snapshot of the fake desktop's call log; any clipboard read, sampler start or activation
    // would lengthen it.
    const auto callsBefore = desktop.log->calls;
    const std::pair<const char*, ToolIdentifier> chords[] = {
        {"selectGenerators", ToolIdentifier::generators},
        {"selectJWTInspector", ToolIdentifier::jwtInspector},
        {"selectColorAndWCAG", ToolIdentifier::colorAndWCAG},
        {"selectRegexTester", ToolIdentifier::regexTester},
        {"selectJSONStudio", ToolIdentifier::jsonStudio},
    };
    for (const auto& [name, tool] : chords) {
        // trigger() fires the command directly, with no key events and the window never shown; the
        // order differs from the menu's so each selection really changes.
        command(name)->trigger();
        EXPECT_EQ(viewModel->selectedTool(), tool) << name;
    }
    // Flushes queued work, so effects posted by the commands would be visible to the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible()) << "never shows the window";
    EXPECT_TRUE(opened.empty()) << "never opens the studio";
    EXPECT_EQ(desktop.log->calls, callsBefore) << "no clipboard, sampler or activation";
    EXPECT_FALSE(viewModel->toastMessage().has_value());
}

TEST_F(StudioWindowTest, ChordsAnswerInTheActiveWindowWithTheMenuClosed) {
    ASSERT_TRUE(showActive());
    // Any widget in the window does as the chord's target, since the shortcuts are window-wide.
    QWidget* focus = window->studio()->sidebar();
    QTest::keyClick(focus, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::regexTester);

    desktop.clipboard->text = hs256Token;
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The fake clipboard answers a read only when asked, so Paste & Detect completes here, routing
    // the token to the JWT inspector.
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::jwtInspector) << "Paste & Detect routed the token";
    EXPECT_EQ(viewModel->jwtTokenInput(), hs256Token);

    QTest::keyClick(focus, Qt::Key_P, Qt::MetaModifier | Qt::AltModifier);
    // The pick waits a moment after the chord, so nothing is pending right after the key click;
    // one request must then arrive within 3000 ms.
    EXPECT_TRUE(desktop.sampler->pending.empty()) << "not before the screen under the menu has repainted";
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.sampler->pending.size() == 1u; }, 3000))
        << "the colour pick started";
    EXPECT_FALSE(window->commandMenu()->isVisible());

    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q goes straight to the quit callback, exactly once.
    EXPECT_EQ(quits, 1);
}

TEST_F(StudioWindowTest, ClosingWithoutATrayIconQuits) {
    ASSERT_TRUE(showActive());
    // Both callbacks are empty; only whether the tray has an icon matters for closing.
    StudioMenuBarExtra tray(
        *viewModel, [] {}, [] {});
    ASSERT_FALSE(tray.hasTrayIcon()) << "the offscreen platform has no tray";
    window->setTray(&tray);
    // Ctrl+W with no tray icon hides the window and also asks to quit, since nothing would be left
    // to reopen it.
    QTest::keyClick(window->studio()->sidebar(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
}

// The start-up suggestion comes from the clipboard once the window has painted, never before it shows.
TEST_F(StudioWindowTest, TheClipboardIsReadForTheSuggestionOnlyAfterTheFirstPaint) {
    const auto reads = [&] {
        // Counts the clipboard text reads recorded in the fake desktop's call log.
        return std::ranges::count(desktop.log->calls, std::string("clipboard.readText"));
    };
    desktop.clipboard->text = QStringLiteral("{\"a\": 1}");
    QCoreApplication::processEvents();
    EXPECT_EQ(reads(), 0) << "not before the window shows";
    VedeRirurTest::EventCounter paints(window->studio(), QEvent::Paint);
    int paintsAtRead = -1;
    // Records how many paints the studio had received at the moment of the read; a count above
    // zero proves the read followed a paint.
    desktop.clipboard->onRead = [&] { paintsAtRead = paints.count; };
    ASSERT_TRUE(showActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads() == 1; }, 3000));
    EXPECT_GT(paintsAtRead, 0) << "after the first paint";
    // Delivers the JSON text, which the suggestion then attributes to JSON Studio.
    desktop.clipboard->answerReads();
    ASSERT_TRUE(viewModel->clipboardSuggestion().has_value());
    EXPECT_EQ(viewModel->clipboardSuggestion()->tool, ToolIdentifier::jsonStudio);
    // Later showings leave it to activation.
    window->hide();
    ASSERT_TRUE(showActive());
    QCoreApplication::processEvents();
    // Hiding and showing again does not read the clipboard a second time; the count stays at 1.
    EXPECT_EQ(reads(), 1);
}

TEST_F(StudioWindowTest, EachShowingBindsTheOpenerWhichRestoresAndFrontsTheWindow) {
    // Before any showing, a reopen request reaches nobody.
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(showActive());
    window->hide();
    // After one showing the opener is bound, so the same notification now shows and activates the
    // hidden window.
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 2000)) << "the reopen request shows it";
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));

    window->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 2000));
    // openStudio must also undo minimising, not only show a hidden window.
    window->openStudio();
    // Activation after a restore is the window manager's part: the X11 session test checks it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized() && window->isVisible(); }, 2000));
    // Showing registers this window with the activation delegate.
    EXPECT_EQ(VevoZov::VazeAppActivationDelegate::studioWindow(), window.get());
}

// ---- On X11 with a real XEmbed tray, and with none (run by the app_tests_tray_* entries) ----

class StudioWindowTrayTest : public StudioWindowTest {
protected:
    void SetUp() override {
        // Skips before the base set-up, so in other runs no view model exists; the tear-down
        // checks for one before calling the base.
        VEDERIRUR_SKIP_UNLESS_TRAY_HOST_RUN();
        StudioWindowTest::SetUp();
    }

    void TearDown() override {
        // Kills any helper still running and waits for it, so no tray process outlives the test.
        for (QProcess* process : {&trayer_, &host_})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        if (viewModel)
            StudioWindowTest::TearDown();
    }

    // Ends the host the way a crashed or quitting panel does.
    static void vanish(QProcess& host) {
        // Killed rather than terminated, so the host gets no chance to unregister anything
        // cleanly.
        host.kill();
        ASSERT_TRUE(host.waitForFinished(10000));
    }

    QProcess trayer_;
    QProcess host_;
};

TEST_F(StudioWindowTrayTest, XEmbedTray) {
    // Starts a tray panel at the screen's top edge, docked, to host the XEmbed icon.
    trayer_.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                             QStringLiteral("--SetDockType"), QStringLiteral("true")});
    ASSERT_TRUE(trayer_.waitForStarted(10000));
    // Waits up to 10 s for Qt to see a system tray before the tray icon is made.
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) << "a tray";
    StudioMenuBarExtra tray(
        *viewModel, [this] { window->openStudio(); }, [] {});
    ASSERT_TRUE(tray.hasTrayIcon());
    window->setTray(&tray);
    // Kept to prove the tray's reopen brings back the same window over the same model.
    ToolsStudioViewModel* const model = &window->viewModel();
    ASSERT_TRUE(showActive());

    // With an icon shown, closing only hides the window; the quit count stays 0.
    command("closeWindow")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000)) << "hidden";
    EXPECT_EQ(quits, 0) << "kept running for the tray";
    // The tray's open action brings back the same window over the same view model.
    tray.popover()->openStudio();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
    EXPECT_EQ(&window->viewModel(), model);
    EXPECT_EQ(&window->viewModel(), viewModel.get());
    EXPECT_TRUE(tray.isTrayIconShown());

    // The tray goes away: closing now quits, as the icon is shown nowhere.
    vanish(trayer_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.isTrayIconShown(); }, 5000));
    ASSERT_TRUE(showActive());
    QTest::keyClick(window->studio()->sidebar(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
}

TEST_F(StudioWindowTrayTest, StatusNotifierHost) {
    // The helper's error output goes to the test's own, so its failures show in the run's log.
    host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host_.start(QStringLiteral(VEDERIRUR_FAKE_STATUS_NOTIFIER_WATCHER), {});
    // The helper prints "ready" once it can take registrations; the tray is made only after that
    // line.
    ASSERT_TRUE(host_.waitForReadyRead(10000));
    ASSERT_EQ(host_.readLine().trimmed(), QByteArray("ready"));
    StudioMenuBarExtra tray(
        *viewModel, [this] { window->openStudio(); }, [] {});
    ASSERT_TRUE(tray.hasTrayIcon());
    window->setTray(&tray);
    ASSERT_TRUE(showActive());
    QTest::keyClick(window->studio()->sidebar(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_EQ(quits, 0) << "kept running for the tray";

    // After the host dies, the next close quits because the icon has nowhere to be shown.
    vanish(host_);
    window->openStudio();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->studio()->sidebar(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1) << "no host is left to show the icon";
}

// Started without a tray, the studio quits on closing; once a panel has come and shown the icon, closing
// hides it instead, as with a tray from the start.
TEST_F(StudioWindowTrayTest, LateXEmbedTray) {
    StudioMenuBarExtra tray(
        *viewModel, [this] { window->openStudio(); }, [] {});
    // Made before any panel runs, so the tray starts with no icon.
    ASSERT_FALSE(tray.hasTrayIcon());
    window->setTray(&tray);
    trayer_.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                             QStringLiteral("--SetDockType"), QStringLiteral("true")});
    ASSERT_TRUE(trayer_.waitForStarted(10000));
    // The icon must appear and be shown once the panel starts, within 10 s, without recreating the
    // tray.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray.hasTrayIcon() && tray.isTrayIconShown(); }, 10000))
        << "the tray icon shown";
    ASSERT_TRUE(showActive());
    command("closeWindow")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000)) << "hidden";
    // From then on closing hides the window as if a tray had been there from the start.
    EXPECT_EQ(quits, 0) << "kept running for the tray";
    tray.popover()->openStudio();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
}

TEST_F(StudioWindowTrayTest, NoTrayHost) {
    StudioMenuBarExtra tray(
        *viewModel, [] {}, [] {});
    ASSERT_FALSE(tray.hasTrayIcon());
    window->setTray(&tray);
    ASSERT_TRUE(showActive());
    command("closeWindow")->trigger();
    // No tray host at all: closing hides and quits at once, with no wait.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
}

} // namespace

namespace {

// The real screen colour sampler (the overlay over a capture, no portal) behind the view model.
class OverlaySampler final : public StudioColorSampler {
public:
    // The real sampler service built with the portal turned off, so picks go through the overlay
    // over a screen capture.
    OverlaySampler() : service_(options()) {}
    void pickColor(Completion completion) override { service_.pickColor(std::move(completion)); }
    ScreenColorSamplerService& service() { return service_; }

private:
    static VevoZov::VazeScreenColorSamplerOptions options() {
        VevoZov::VazeScreenColorSamplerOptions options;
        options.usePortal = false;
        return options;
    }
    ScreenColorSamplerService service_;
};

// On a real X server with a window manager (the app_tests_under_x11_* entries, at scale 1 and 2).
class StudioWindowX11Test : public StudioWindowTest {
protected:
    void SetUp() override {
        // Other platforms skip, but fail instead when the environment says the run requires X11.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            if (qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_X11"))
                GTEST_FAIL() << "not on X11 although this run is meant to be";
            GTEST_SKIP() << "needs an X server: runs under Xvfb in the app_tests_under_x11_* entries";
        }
        StudioWindowTest::SetUp();
        // The base's window and view model are dropped, window first since it works over the
        // model, and rebuilt so the model's colour sampler is the real overlay one.
        window.reset();
        viewModel.reset();
        sampler_ = std::make_shared<OverlaySampler>();
        // Configuration goes under the fixture's own path.
        StudioServices services = desktop.services(path() / "config" / "config.json");
        services.makeColorSampler = [this] { return sampler_; };
        viewModel = std::make_unique<ToolsStudioViewModel>(std::move(services));
        viewModel->setLanguage(VazeLanguage::en);
        window = std::make_unique<StudioWindow>(*viewModel, [this] { ++quits; });
    }

    void TearDown() override {
        // The base tear-down runs only when set-up got far enough to make a view model; the
        // sampler is released after the window.
        if (viewModel)
            StudioWindowTest::TearDown();
        sampler_.reset();
    }

    static QRgb screenPixel(QPoint global) {
        QScreen* screen = QGuiApplication::screenAt(global);
        // Qt grabs screen-local coordinates, so the global point is shifted by the screen's
        // top-left before the 1x1 grab.
        const QPoint local = global - screen->geometry().topLeft();
        const QImage grabbed = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        // 0 when the grab fails; otherwise alpha is forced opaque, e.g. 0x336699 becomes
        // 0xFF336699, so comparisons ignore alpha.
        return grabbed.isNull() ? 0 : grabbed.pixel(0, 0) | 0xFF000000u;
    }

    std::shared_ptr<OverlaySampler> sampler_;
};

// ☰ → "Pick Screen Pixel Color": the loupe's capture shows the window where the menu was, not the menu.
TEST_F(StudioWindowX11Test, APickFromTheCommandMenuSamplesWhatLiesUnderTheClosedMenu) {
    // A fixed place on the screen, so the menu opens over the window and the probe stays within
    // the window.
    window->move(40, 30);
    ASSERT_TRUE(showActive());
    QAction* pick = command("pickScreenPixelColor");
    QMenu* menu = window->commandMenu();
    // Where the menu will lie, with the window alone drawn there first.
    window->menuButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect menuArea = menu->geometry();
    const QRect pickRow = menu->actionGeometry(pick);
    menu->hide();
    // Centred across the menu and 10 px above its bottom: a point the menu covers when open and
    // the window covers when closed.
    const QPoint probe = menuArea.topLeft() + QPoint(menuArea.width() / 2, menuArea.height() - 10);
    QRgb underneath = 0;
    // Repaints and waits until the pixel stays the same across 50 ms, i.e. the menu's image is
    // gone and the window's is settled there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window->repaint();
            underneath = screenPixel(probe);
            QTest::qWait(50);
            return screenPixel(probe) == underneath;
        },
        5000));

    window->menuButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The menu must reopen at the same place, or the probe would no longer lie under it.
    ASSERT_EQ(menu->geometry(), menuArea);
    // A changed pixel shows the menu is drawn over the probe before the pick starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenPixel(probe) != underneath; }, 5000))
        << "the menu is drawn";
    QTest::mouseClick(menu, Qt::LeftButton, {}, pickRow.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sampler_->service().sampler().overlays().empty(); }, 5000));
    VevoZov::VazeScreenColorOverlay* overlay = nullptr;
    // Among the overlays, the last whose geometry contains the probe is taken.
    for (auto* candidate : sampler_->service().sampler().overlays())
        if (candidate->geometry().contains(probe))
            overlay = candidate;
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFromGlobal(probe));
    // The toast marks that the picked colour has reached the view model.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->toastMessage().has_value(); }, 5000));
    const QColor picked(viewModel->foregroundColorInput());
    // A tolerance of 3 per channel; a colour far from the window's means the menu was captured.
    EXPECT_TRUE(VedeRirurTest::colorNear(picked, QColor::fromRgb(underneath), 3))
        << "menu colour captured instead of the window's";
}

// Closed to the tray and opened again within the run (Ctrl+W, then the hotkey, the popover or a second
// launch), the window comes back where the user left it: moved by the window manager, resized, maximised.
TEST_F(StudioWindowX11Test, ClosingAndOpeningAgainKeepsTheWindowsPlace) {
    ASSERT_TRUE(showActive());
    const auto settled = [&](const QRect& expected) {
        // Waits up to 5000 ms, since the window manager settles the geometry asynchronously.
        return QTest::qWaitFor([&] { return window->geometry() == expected; }, 5000);
    };
    const auto closeAndOpen = [&](const char* after) {
        SCOPED_TRACE(after);
        const QRect before = window->geometry();
        const bool maximised = window->isMaximized();
        window->close();
        ASSERT_FALSE(window->isVisible());
        // A short pause while hidden, so the reopen is not merged with the close.
        QTest::qWait(100);
        window->openStudio();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The message prints both geometries, since a mismatch alone would not say where the
        // window ended up.
        EXPECT_TRUE(settled(before)) << "at " << window->x() << "," << window->y() << " " << window->width()
                                     << "x" << window->height() << ", left at " << before.x() << ","
                                     << before.y() << " " << before.width() << "x" << before.height();
        EXPECT_EQ(window->isMaximized(), maximised);
    };

    // As a drag of the header moves it: by the window manager, the position Qt holds staying "automatic".
    const QPoint start = window->pos();
    // Moves the window by its id through the window manager to 300,100, so Qt does not set the
    // position itself.
    ASSERT_TRUE(VevoZovTest::xdotool({QStringLiteral("windowmove"), QString::number(window->winId()),
                                      QStringLiteral("300"), QStringLiteral("100")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->pos() != start; }, 5000));
    // Lets the window manager's configure events arrive before the geometry is recorded.
    QTest::qWait(200);
    closeAndOpen("moved");

    // A screen smaller than the designed minimum (the 1280x800 display at scale 2) leaves the window no
    // size between its minimum and the whole screen.
    const QSize resized = window->minimumSize() + QSize(40, 30);
    // expandedTo equals the available size only when the resized size fits in both dimensions;
    // otherwise this step is skipped.
    if (window->screen()->availableGeometry().size().expandedTo(resized) ==
        window->screen()->availableGeometry().size()) {
        window->resize(resized);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == resized; }));
        closeAndOpen("resized");
    }

    // Maximised last, so closing and reopening must also restore the maximised state.
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }, 5000));
    QTest::qWait(200);
    closeAndOpen("maximised");
}

} // namespace
