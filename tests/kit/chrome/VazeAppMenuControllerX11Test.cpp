/*
 * Tests the app menu controller against a running X11 window manager. Hiding with the keyboard
 * chord should minimise every host window, and Show All should restore them. A Windows menu entry
 * should raise its window, and Bring All to Front should keep the active window on top. The Edit
 * submenu is also captured as a screenshot in two languages. The helpers read window-manager state
 * through xprop, and each check polls with a timeout because the window manager applies changes
 * asynchronously. TwoWindows hangs one controller on the first of two host windows, and
 * NotesWindow builds a frameless host for the screenshots.
 */
#include "chrome/VazeAppMenuController.h"

#include "AppMenuTestSupport.h"
#include "ChromeTestSupport.h"
#include "WidgetTestSupport.h"

#include "chrome/VazeMenuAttachment.h"
#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>

#include <gtest/gtest.h>

using namespace VevoZov;
using VevoZovTest::barMenu;
using VevoZovTest::barMenus;
using VevoZovTest::entry;
using VevoZovTest::MenuHostWindow;
using VevoZovTest::openAndClose;

namespace {

// The language is captured by value in the lambda, so the controller can still read it after this
// function returns. The only item is "New Note", bound to n with the command modifier, and no
// custom menus are added.
std::unique_ptr<VazeAppMenuController> makeController(VazeLanguage language) {
    VazeEditMenuOverrides overrides;
    return std::make_unique<VazeAppMenuController>(
        QStringLiteral("Kapa"), [language] { return language; }, std::function<QString()>(), [] {},
        std::vector<VazeMenuElement>{VazeMenuElement::item([] { return QStringLiteral("New Note"); },
                                                           QStringLiteral("n"), VazeKeyModifier::command, {},
                                                           {}, false, [] {})},
        overrides, std::vector<VazeCustomMenu>{}, QStringLiteral("w"), VazeKeyModifier::command);
}

// What the window manager says of a window: "Iconic" or "Normal".
QString wmState(const QWidget* window) {
    QString output;
    VevoZovTest::runX11Tool(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("WM_STATE")}, &output);
    // Iconic is checked first. Any other answer is returned unchanged, so a failing expectation
    // prints what xprop actually reported.
    return output.contains(QStringLiteral("Iconic"))   ? QStringLiteral("Iconic")
           : output.contains(QStringLiteral("Normal")) ? QStringLiteral("Normal")
                                                       : output;
}

// The top of the window manager's stacking order among managed windows.
WId topmostWindow() {
    QString output;
    VevoZovTest::runX11Tool(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, &output);
    // The stacking list runs bottom to top with comma-separated ids, so the last entry is the
    // topmost. With output such as "... # 0x1a00003, 0x1c00004", both sections yield "0x1c00004",
    // which parses as hexadecimal.
    const QString last = output.section(u',', -1).section(u'#', -1).trimmed();
    bool ok = false;
    const WId id = last.toULongLong(&ok, 16);
    // An empty or unreadable list gives 0, which never equals a real window's id, so callers that
    // poll simply keep waiting.
    return ok ? id : 0;
}

// A host with two overlapping windows, the controller hung on the first.
struct TwoWindows {
    // Members are initialised before this body runs, so both windows exist when the controller is
    // attached. They are placed before being shown so they appear offset from each other.
    TwoWindows() {
        controller->attach(&first, first.menuButton);
        first.move(100, 100);
        second.move(200, 150);
    }

    // The second window is shown first so the first lands on top. The && stops at the first
    // failure, and then the window manager's stacking order is polled for up to 5 s.
    bool showFirstOnTop() {
        return second.showActive() && first.showActive() &&
               QTest::qWaitFor([&] { return topmostWindow() == first.winId(); }, 5000);
    }

    // The controller is declared before the windows, so it is destroyed after them.
    std::unique_ptr<VazeAppMenuController> controller = makeController(VazeLanguage::en);
    MenuHostWindow first{QStringLiteral("First")};
    MenuHostWindow second{QStringLiteral("Second")};
};

} // namespace

TEST(VazeAppMenuControllerX11Test, HideMinimisesTheHostsWindowsAndShowAllRestoresThem) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    TwoWindows host;
    ASSERT_TRUE(host.showFirstOnTop());
    auto& [controller, first, second] = host;
    // The first bar menu is the one that holds Show All.
    QMenu* app = barMenus(*controller).first();

    // The chord, as a user presses it.
    ASSERT_TRUE(VevoZovTest::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+h")}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return wmState(&first) == u"Iconic" && wmState(&second) == u"Iconic"; }, 5000))
        << wmState(&first).toStdString() << " " << wmState(&second).toStdString();

    openAndClose(app);
    entry(app, QStringLiteral("Show All"))->trigger();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return wmState(&first) == u"Normal" && wmState(&second) == u"Normal"; }, 5000))
        << wmState(&first).toStdString() << " " << wmState(&second).toStdString();
    // Qt's own view of each window must agree with the window manager's.
    EXPECT_FALSE(first.isMinimized());
    EXPECT_FALSE(second.isMinimized());
}

TEST(VazeAppMenuControllerX11Test, AWindowEntryRaisesItsWindow) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    TwoWindows host;
    ASSERT_TRUE(host.showFirstOnTop());
    auto& [controller, first, second] = host;

    QMenu* windows = controller->windowsMenu();
    openAndClose(windows);
    // The check mark follows the active window, and the first window was activated last.
    EXPECT_TRUE(entry(windows, QStringLiteral("First"))->isChecked());
    entry(windows, QStringLiteral("Second"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return topmostWindow() == second.winId(); }, 5000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&second));

    // Bring All to Front keeps the active window on top.
    openAndClose(windows);
    EXPECT_TRUE(entry(windows, QStringLiteral("Second"))->isChecked());
    entry(windows, QStringLiteral("Bring All to Front"))->trigger();
    // The expected topmost window already holds before the trigger, so polling would pass at once.
    // Waiting a fixed time first lets any wrong reordering show up.
    QTest::qWait(200);
    EXPECT_EQ(topmostWindow(), second.winId());
}

namespace {

// A host's window as a user sees it: the palette ground, the header with the name and the menu button,
// and a text field holding the focus.
class NotesWindow : public QWidget {
public:
    NotesWindow() {
        // Without a frame, the screenshot shows only the window's own ground and header.
        setWindowFlag(Qt::FramelessWindowHint);
        resize(720, 420);
        auto* stack = new QStackedLayout(this);
        // StackAll keeps every layer visible. The content, added first, stays current and is
        // raised over the ground background added after it.
        stack->setStackingMode(QStackedLayout::StackAll);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 12, 14, 20);
        column->setSpacing(16);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Kapa"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(VazeFonts::system(15, QFont::DemiBold));
        QPalette colours = title->palette();
        colours.setColor(QPalette::WindowText, VazeGlassTokens::textPrimary());
        title->setPalette(colours);
        header->addWidget(title);
        header->addStretch(1);
        menuButton = new VazeButton(QString(), VazeGlassButtonStyle{});
        menuButton->setSymbol(QStringLiteral("line.3.horizontal"));
        header->addWidget(menuButton);
        column->addLayout(header);
        field = new QLineEdit(QStringLiteral("Notes for Friday: ship the menu"));
        vazeGlassInputField(field);
        column->addWidget(field);
        column->addStretch(1);
        stack->addWidget(content);
        stack->addWidget(new VazeGroundBackground);
    }

    VazeButton* menuButton;
    QLineEdit* field;
};

} // namespace

TEST(VazeAppMenuControllerX11Test, ScreenshotsWithTheEditMenuOpen) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    // Each language gets its own controller and window, and its name is the screenshot's file
    // suffix.
    for (const auto& [language, name] :
         {std::pair{VazeLanguage(VazeLanguage::en), "en"}, std::pair{VazeLanguage(VazeLanguage::tr), "tr"}}) {
        SCOPED_TRACE(name);
        const auto controller = makeController(language);
        NotesWindow window;
        controller->attach(&window, window.menuButton);
        // At the screen's right edge, so the submenu opens to the left, over the window.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The window sits 20 px from the right edge. On a 1920-wide screen, right() is 1919, so x
        // = 1919 − 720 − 20 = 1179.
        window.move(screen.right() - window.width() - 20, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.field->setFocus();
        // Selecting "Notes" gives Copy something to act on, while there is still no edit to undo.
        window.field->setSelection(0, 5);

        controller->attachment()->popUp();
        QMenu* root = controller->mainMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
        // The Edit menu is assumed to be the third bar menu, and its actions are reached below by
        // fixed indexes.
        QMenu* edit = barMenus(*controller).at(2);
        root->setActiveAction(edit->menuAction());
        // Pressing Right with the Edit action highlighted opens its submenu, as a keyboard user
        // would.
        QTest::keyClick(root, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        // The sixth action is highlighted so the screenshot shows a hover state.
        edit->setActiveAction(edit->actions().at(5));
        QTest::qWait(300);

        EXPECT_TRUE(edit->actions().at(0)->isEnabled() == false) << "no edit to undo yet";
        EXPECT_TRUE(edit->actions().at(4)->isEnabled()) << "a selection to copy";
        // One pixel of slack allows for rounding at the window's edge.
        EXPECT_TRUE(root->geometry().right() <= window.geometry().right() + 1);
        EXPECT_TRUE(edit->geometry().left() >= window.geometry().left()) << "opens over the window";

        // The capture covers the union of the window and both open menus, so nothing is clipped.
        const QRect shot = window.geometry().united(root->geometry()).united(edit->geometry());
        // Window id 0 grabs from the whole screen at these coordinates, which includes the
        // separate popup menus.
        const QImage image = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, shot.x(), shot.y(), shot.width(), shot.height())
                                 .toImage();
        const QString folder = VedeRirurTest::screenshotFolder();
        QDir().mkpath(folder);
        EXPECT_TRUE(
            image.save(QDir(folder).filePath(QStringLiteral("main-menu-%1.png").arg(QLatin1String(name)))));
        // The menus are hidden before the controller and window go out of scope at the end of the
        // iteration.
        edit->hide();
        root->hide();
    }
}
