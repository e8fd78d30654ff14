/*
 * Tests VazeAppMenuController, which builds a menu bar of an application menu, an optional File
 * menu, an Edit menu, custom menus and a Window menu, and binds the items' chords. makeController
 * turns a MenuOptions bundle into the controller's long constructor, plainItem wraps the common
 * item form, and the fixture attaches each controller to a MenuHostWindow that is shown and
 * active, so chords sent with QTest reach it. Titles, visibility and enabled states are decided
 * when a menu is about to show, so most checks open a menu through openedEntries before comparing
 * its labels, shortcuts, callback runs and the controller's binding count.
 */
#include "chrome/VazeAppMenuController.h"

#include "../KitTestSupport.h"
#include "AppMenuTestSupport.h"

#include "chrome/VazeMenuAttachment.h"
#include "feedback/DaziRovuziveService.h"
#include "foundation/VazeAppVersion.h"
#include "platform/VazeUserDefaults.h"
#include "platform/VazeWorkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace VevoZov;
using VevoZovTest::barMenu;
using VevoZovTest::barMenus;
using VevoZovTest::entry;
using VevoZovTest::MenuHostWindow;
using VevoZovTest::openAndClose;
using VevoZovTest::openedEntries;
using VevoZovTest::shownText;

namespace {

// The ampersand in the name shows in every title whether the controller escapes it as && rather
// than letting it become a mnemonic.
const QString kApp = QStringLiteral("Kapa & Co");

// Defaults give an English menu with no settings entry, no File items, no edit overrides, no
// custom menus and w as the close key; an empty std::function leaves that part out.
struct MenuOptions {
    std::function<VazeLanguage()> language = [] { return VazeLanguage(VazeLanguage::en); };
    std::function<QString()> settingsTitle;
    std::function<void()> onOpenSettings;
    std::vector<VazeMenuElement> file;
    std::optional<VazeEditMenuOverrides> overrides;
    std::vector<VazeCustomMenu> custom;
    QString closeKey = QStringLiteral("w");
};

// Passes every option in the constructor's order, with the command modifier for the close chord.
std::unique_ptr<VazeAppMenuController> makeController(MenuOptions o) {
    return std::make_unique<VazeAppMenuController>(kApp, o.language, o.settingsTitle, o.onOpenSettings,
                                                   o.file, o.overrides, o.custom, o.closeKey,
                                                   VazeKeyModifier::command);
}

// The title is fixed through a lambda and the chord always uses the command modifier; empty enable
// and hide functions leave the item enabled and shown, as the tests below rely on.
VazeMenuElement plainItem(const QString& title, const QString& key, std::function<void()> action,
                          std::function<bool()> isEnabled = {}, std::function<bool()> isHidden = {},
                          bool skipWhenEditingText = false) {
    return VazeMenuElement::item([title] { return title; }, key, VazeKeyModifier::command,
                                 std::move(isEnabled), std::move(isHidden), skipWhenEditingText,
                                 std::move(action));
}

class VazeAppMenuControllerTest : public VevoZovTest::KitEnvironment {
protected:
    // A controller hung on the host window, which is shown and active.
    void attach(VazeAppMenuController& controller) {
        // Attaches before showing; showActive waits until the window is active, so chords sent
        // with QTest::keyClick reach an active window.
        controller.attach(&window, window.menuButton);
        ASSERT_TRUE(window.showActive());
    }

    MenuHostWindow window;
};

} // namespace

// Four cases vary the File items, the settings callback, a settings title and the close key, and
// each checks the bar's titles, the application menu, the first entry's shortcut, the Window
// menu's fixed head and that no label carries a mnemonic.
TEST_F(VazeAppMenuControllerTest, TheBarReadsApplicationFileEditCustomWindowWithSettingsOnlyWhenItOpens) {
    struct Case {
        const char* name;
        bool file;
        bool settings;
        bool settingsTitle;
        QString closeKey;
        QStringList bar;
        QStringList applicationMenu;
    };
    // The application menu's end in every case; a dash is how shownText prints a separator.
    const QStringList appMenuTail = {QStringLiteral("Send Feedback & Ideas…"),
                                     QStringLiteral("—"),
                                     QStringLiteral("Hide Kapa & Co"),
                                     QStringLiteral("Show All"),
                                     QStringLiteral("—"),
                                     QStringLiteral("Quit Kapa & Co")};
    // File appears only with items and Settings only with onOpenSettings; a title alone adds
    // nothing, and an empty close key leaves Close Window without a shortcut.
    const Case cases[] = {
        {"bare",
         false,
         false,
         false,
         QStringLiteral("w"),
         {kApp, QStringLiteral("Edit"), QStringLiteral("Tools"), QStringLiteral("Window")},
         appMenuTail},
        {"file and settings",
         true,
         true,
         false,
         QString(),
         {kApp, QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Tools"),
          QStringLiteral("Window")},
         QStringList{QStringLiteral("Settings…"), QStringLiteral("—")} + appMenuTail},
        {"own settings title",
         false,
         true,
         true,
         QStringLiteral("w"),
         {kApp, QStringLiteral("Edit"), QStringLiteral("Tools"), QStringLiteral("Window")},
         QStringList{QStringLiteral("Preferences…"), QStringLiteral("—")} + appMenuTail},
        {"a title without settings has no effect",
         false,
         false,
         true,
         QStringLiteral("w"),
         {kApp, QStringLiteral("Edit"), QStringLiteral("Tools"), QStringLiteral("Window")},
         appMenuTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int settingsOpened = 0;
        MenuOptions options;
        if (c.file)
            options.file = {plainItem(QStringLiteral("New"), QStringLiteral("n"), [] {})};
        if (c.settings)
            options.onOpenSettings = [&] { ++settingsOpened; };
        if (c.settingsTitle)
            options.settingsTitle = [] { return QStringLiteral("Preferences…"); };
        options.custom = {
            VazeCustomMenu(QStringLiteral("Tools"), {plainItem(QStringLiteral("Run"), {}, [] {})})};
        options.closeKey = c.closeKey;
        const auto controller = makeController(options);

        // The root's entries are the bar's menu titles; the Window menu must be last and the
        // application menu first.
        QStringList bar = openedEntries(controller->mainMenu());
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(barMenus(*controller).last(), controller->windowsMenu());
        QMenu* app = barMenus(*controller).first();
        EXPECT_EQ(openedEntries(app), c.applicationMenu);
        QAction* first = app->actions().first();
        // Ctrl+comma belongs to Settings when it exists; otherwise the first entry is Send
        // Feedback, which has no shortcut.
        EXPECT_EQ(first->shortcut(), c.settings ? QKeySequence(Qt::CTRL | Qt::Key_Comma) : QKeySequence())
            << "Ctrl+, first";
        if (c.settings) {
            first->trigger();
            EXPECT_EQ(settingsOpened, 1);
        }
        EXPECT_EQ(entry(app, QStringLiteral("Hide Kapa & Co"))->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_H));
        EXPECT_EQ(entry(app, QStringLiteral("Quit Kapa & Co"))->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_Q));

        QMenu* windowMenu = controller->windowsMenu();
        const QStringList windowEntries = openedEntries(windowMenu);
        EXPECT_EQ(windowEntries.mid(0, 4),
                  (QStringList{QStringLiteral("Minimize"), QStringLiteral("Close Window"),
                               QStringLiteral("—"), QStringLiteral("Bring All to Front")}));
        EXPECT_EQ(entry(windowMenu, QStringLiteral("Minimize"))->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_M));
        EXPECT_EQ(entry(windowMenu, QStringLiteral("Close Window"))->shortcut(),
                  c.closeKey.isEmpty() ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_W))
            << "an empty close key gives no shortcut";
        // A single & may show only where the raw text has &&, so no label anywhere in the bar has
        // a mnemonic.
        for (QMenu* menu : barMenus(*controller)) {
            for (QAction* action : menu->actions())
                EXPECT_FALSE(shownText(action).contains(u'&') &&
                             !action->text().contains(QStringLiteral("&&")))
                    << "no mnemonic: " << action->text().toStdString();
        }
    }
}

// Command maps to Ctrl, option to Alt and control to Meta; an uppercase letter adds Shift, a comma
// maps to Qt::Key_Comma and an empty key gives an empty sequence.
TEST_F(VazeAppMenuControllerTest, ModifiersMapToTheKeyboardsInOnePlace) {
    struct Case {
        const char* key;
        VazeKeyModifiers modifiers;
        QKeySequence expected;
    };
    const Case cases[] = {
        {"z", VazeKeyModifier::command, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"z", VazeKeyModifier::command | VazeKeyModifier::shift,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"Z", VazeKeyModifier::command, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"h", VazeKeyModifier::option | VazeKeyModifier::command,
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H)},
        {"t", VazeKeyModifier::control | VazeKeyModifier::option,
         QKeySequence(Qt::META | Qt::ALT | Qt::Key_T)},
        {",", VazeKeyModifier::command, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"", VazeKeyModifier::command, QKeySequence()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vazeKeySequence(QString::fromUtf8(c.key), c.modifiers), c.expected) << c.key;

    // A chord with the Super key names it so, not "Meta".
    MenuOptions options;
    // Control with option gives Meta+Alt, and the item's text shows the chord after a tab as
    // Super+Alt+P.
    options.custom = {VazeCustomMenu(
        QStringLiteral("Tools"),
        {VazeMenuElement::item([] { return QStringLiteral("Pick"); }, QStringLiteral("p"),
                               VazeKeyModifier::control | VazeKeyModifier::option, {}, {}, false, [] {})})};
    const auto controller = makeController(options);
    QMenu* tools = barMenu(*controller, QStringLiteral("Tools"));
    EXPECT_EQ(tools->actions().first()->text(), QStringLiteral("Pick\tSuper+Alt+P"));
}

// A hidden item and its divider drop out and return once hidden turns false. The Recent submenu is
// rebuilt on each opening, and odd builds add an item with Ctrl+K and a nested menu, so the test
// can watch a chord and its bindings appear and go away.
TEST_F(VazeAppMenuControllerTest, HiddenItemsComeBackAndDroppedItemsOfADynamicSubmenuLeaveNoChordOrBinding) {
    bool hidden = true;
    int hiddenRuns = 0;
    int openings = 0;
    int droppedRuns = 0;
    MenuOptions options;
    options.custom = {VazeCustomMenu(
        [] { return QStringLiteral("Tools"); },
        {plainItem(
             QStringLiteral("Sometimes"), QStringLiteral("j"), [&] { ++hiddenRuns; }, {},
             [&] { return hidden; }),
         VazeMenuElement::divider([&] { return hidden; }),
         VazeMenuElement::submenu([] { return QStringLiteral("Recent"); },
                                  [&] {
                                      // openings counts builds: one when the menu is made, then
                                      // one per opening of Recent.
                                      ++openings;
                                      std::vector<VazeMenuElement> items;
                                      // Every other build carries an item with a chord, and a nested menu.
                                      if (openings % 2 == 1) {
                                          items.push_back(plainItem(QStringLiteral("Dropped"),
                                                                    QStringLiteral("k"),
                                                                    [&] { ++droppedRuns; }));
                                          items.push_back(VazeMenuElement::submenu(
                                              [] { return QStringLiteral("Nested"); },
                                              [&] {
                                                  return std::vector<VazeMenuElement>{
                                                      plainItem(QStringLiteral("Deep"), {}, [] {})};
                                              }));
                                      }
                                      items.push_back(plainItem(QString::number(openings), {}, [] {}));
                                      return items;
                                  })})};
    const auto controller = makeController(options);
    attach(*controller);
    QMenu* tools = barMenu(*controller, QStringLiteral("Tools"));
    EXPECT_EQ(openedEntries(tools), (QStringList{QStringLiteral("Recent")})) << "hidden item and divider";
    // The hidden item's action still exists, disabled, and its Ctrl+J sent to the window does not
    // run it.
    QAction* sometimes = tools->actions().first();
    EXPECT_FALSE(sometimes->isEnabled());
    QTest::keyClick(window.elsewhere, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(hiddenRuns, 0) << "a hidden item's chord is dead";
    hidden = false;
    EXPECT_EQ(openedEntries(tools),
              (QStringList{QStringLiteral("Sometimes"), QStringLiteral("—"), QStringLiteral("Recent")}));
    EXPECT_TRUE(sometimes->isEnabled());
    // Hidden at the last opening but shown again before the chord: the chord runs, because hidden
    // is asked again when the chord fires.
    hidden = true;
    openAndClose(tools);
    hidden = false;
    QTest::keyClick(window.elsewhere, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(hiddenRuns, 1) << "visible again when the chord fires, whatever the last opening said";

    // Build count: 1 at construction, 2 after the next opening, 102 after the loop; the baseline
    // binding count is taken at an even build, which has no Dropped item.
    QMenu* recent = tools->actions().last()->menu<QMenu*>();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(openings, 1) << "built once with the menu";
    openAndClose(recent);
    const std::size_t bindings = controller->bindingCount();
    // The host's action list must also stay flat, so rebuilding does not pile actions onto the
    // window.
    const qsizetype windowActions = window.actions().size();
    for (int i = 0; i < 100; ++i)
        openAndClose(recent);
    EXPECT_EQ(openings, 102);
    EXPECT_EQ(controller->bindingCount(), bindings) << "flat across openings";
    EXPECT_EQ(window.actions().size(), windowActions);
    // Opening 103 is odd, so Dropped, Nested and the count show and Ctrl+K runs Dropped; opening
    // 104 is even, leaving only 104, after which Ctrl+K runs nothing and the binding count is back
    // at the baseline.
    EXPECT_EQ(openedEntries(recent),
              (QStringList{QStringLiteral("Dropped"), QStringLiteral("Nested"), QStringLiteral("103")}));
    QTest::keyClick(window.elsewhere, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(droppedRuns, 1);
    EXPECT_EQ(openedEntries(recent), QStringList{QStringLiteral("104")});
    QTest::keyClick(window.elsewhere, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(droppedRuns, 1) << "a dropped item's chord is dead";
    EXPECT_EQ(controller->bindingCount(), bindings) << "item, nested menu, its entry and its item forgotten";
}

// The Later item's enable function is asked both when the menu opens and when Ctrl+L fires, so a
// change after the menu closed counts either way; the Not while typing item is off, and its Ctrl+G
// dead, while a line edit has focus.
TEST_F(VazeAppMenuControllerTest, EnabledStatesAreDecidedWhenTheMenuOpensAndAgainWhenTheChordFires) {
    bool enabled = false;
    int runs = 0;
    int skipRuns = 0;
    MenuOptions options;
    options.custom = {VazeCustomMenu(
        QStringLiteral("Tools"),
        {plainItem(
             QStringLiteral("Later"), QStringLiteral("l"), [&] { ++runs; }, [&] { return enabled; }),
         plainItem(
             QStringLiteral("Not while typing"), QStringLiteral("g"), [&] { ++skipRuns; }, {}, {}, true)})};
    const auto controller = makeController(options);
    attach(*controller);
    QMenu* tools = barMenu(*controller, QStringLiteral("Tools"));
    QAction* later = tools->actions().at(0);
    QAction* skip = tools->actions().at(1);

    window.elsewhere->setFocus();
    openAndClose(tools);
    EXPECT_FALSE(later->isEnabled());
    EXPECT_TRUE(skip->isEnabled());
    enabled = true;
    QTest::keyClick(window.elsewhere, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(runs, 1) << "turned on after the menu closed";
    openAndClose(tools);
    EXPECT_TRUE(later->isEnabled());
    enabled = false;
    QTest::keyClick(window.elsewhere, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(runs, 1) << "turned off after the menu closed";

    // isTextInputFocused must see the QLineEdit before the skip check means anything.
    window.field->setFocus();
    ASSERT_TRUE(controller->isTextInputFocused());
    openAndClose(tools);
    EXPECT_FALSE(skip->isEnabled()) << "off while a line edit has the focus";
    QTest::keyClick(window.field, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(skipRuns, 0);
    window.elsewhere->setFocus();
    QTest::keyClick(window.elsewhere, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(skipRuns, 1);
}

// With no overrides the Edit menu works on the focused line edit: every entry is off with focus on
// a button, and inside the field each entry follows the field's own state, such as a selection for
// Copy and an earlier edit for Undo.
TEST_F(VazeAppMenuControllerTest, TheStandardEditMenuWorksOnTheFocusedField) {
    const auto controller = makeController({});
    attach(*controller);
    QMenu* edit = barMenu(*controller, QStringLiteral("Edit"));
    ASSERT_NE(edit, nullptr);

    window.elsewhere->setFocus();
    EXPECT_EQ(openedEntries(edit),
              (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("—"),
                           QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                           QStringLiteral("Select All")}));
    EXPECT_EQ(entry(edit, QStringLiteral("Redo"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : edit->actions())
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << "nothing to edit outside a text field";

    window.field->setText(QStringLiteral("abc"));
    window.field->setFocus();
    // Cursor at the end of abc, so the pasted XY lands after it, giving abcXY.
    window.field->setCursorPosition(3);
    openAndClose(edit);
    EXPECT_FALSE(entry(edit, QStringLiteral("Copy"))->isEnabled()) << "no selection";
    EXPECT_FALSE(entry(edit, QStringLiteral("Undo"))->isEnabled()) << "no edit yet";
    EXPECT_TRUE(entry(edit, QStringLiteral("Paste"))->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    entry(edit, QStringLiteral("Paste"))->trigger();
    EXPECT_EQ(window.field->text(), QStringLiteral("abcXY"));
    // Select All makes Copy available, and Undo, now that the paste counts as an edit, takes the
    // field back to abc.
    window.field->selectAll();
    openAndClose(edit);
    EXPECT_TRUE(entry(edit, QStringLiteral("Copy"))->isEnabled());
    EXPECT_TRUE(entry(edit, QStringLiteral("Undo"))->isEnabled());
    entry(edit, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(window.field->text(), QStringLiteral("abc"));

    // A read-only field copies but takes nothing.
    window.field->setReadOnly(true);
    window.field->selectAll();
    openAndClose(edit);
    EXPECT_TRUE(entry(edit, QStringLiteral("Copy"))->isEnabled());
    EXPECT_FALSE(entry(edit, QStringLiteral("Paste"))->isEnabled());
    EXPECT_FALSE(entry(edit, QStringLiteral("Cut"))->isEnabled());
}

// Three controllers: one whose duplicate override adds Duplicate with Ctrl+D, one whose undo and
// paste overrides give way inside a text field, and one whose canUndo has no undo to go with it.
TEST_F(VazeAppMenuControllerTest, OverridesRunOutsideTextFieldsAndDuplicateRunsEverywhere) {
    int duplicates = 0;
    MenuOptions options;
    options.overrides = VazeEditMenuOverrides{};
    options.overrides->duplicate = [&] { ++duplicates; };
    const auto controller = makeController(options);
    attach(*controller);
    QMenu* edit = barMenu(*controller, QStringLiteral("Edit"));
    EXPECT_EQ(openedEntries(edit),
              (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("—"),
                           QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                           QStringLiteral("Duplicate"), QStringLiteral("Select All")}));
    EXPECT_EQ(entry(edit, QStringLiteral("Duplicate"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    window.elsewhere->setFocus();
    // Ctrl+D is sent once from the button and once from the field; both reach the override, and
    // the field's text is left as it was.
    QTest::keyClick(window.elsewhere, Qt::Key_D, Qt::ControlModifier);
    window.field->setText(QStringLiteral("abc"));
    window.field->setFocus();
    QTest::keyClick(window.field, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(duplicates, 2) << "in a text field too";
    EXPECT_EQ(window.field->text(), QStringLiteral("abc"));

    // Undo with canUndo false: off outside text, on inside, where it undoes the field's edit.
    int undos = 0;
    int pastes = 0;
    options.overrides = VazeEditMenuOverrides{};
    options.overrides->undo = [&] { ++undos; };
    options.overrides->canUndo = [] { return false; };
    options.overrides->paste = [&] { ++pastes; };
    const auto overriding = makeController(options);
    // A second host window for the second controller, attached and made active in the same way.
    MenuHostWindow second;
    overriding->attach(&second, second.menuButton);
    ASSERT_TRUE(second.showActive());
    QMenu* secondEdit = barMenu(*overriding, QStringLiteral("Edit"));
    second.elsewhere->setFocus();
    openAndClose(secondEdit);
    EXPECT_FALSE(entry(secondEdit, QStringLiteral("Undo"))->isEnabled());
    EXPECT_TRUE(entry(secondEdit, QStringLiteral("Paste"))->isEnabled());
    // With the button focused, Ctrl+V runs the paste override.
    QTest::keyClick(second.elsewhere, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pastes, 1) << "outside text the override pastes";
    second.field->setFocus();
    // Typing hi gives the field its own undo step, so Undo turns on despite canUndo and, when
    // triggered, empties the field without calling the override.
    QTest::keyClicks(second.field, QStringLiteral("hi"));
    openAndClose(secondEdit);
    EXPECT_TRUE(entry(secondEdit, QStringLiteral("Undo"))->isEnabled());
    entry(secondEdit, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(second.field->text(), QString());
    EXPECT_EQ(undos, 0);
    QApplication::clipboard()->setText(QStringLiteral("P"));
    entry(secondEdit, QStringLiteral("Paste"))->trigger();
    EXPECT_EQ(second.field->text(), QStringLiteral("P"));
    EXPECT_EQ(pastes, 1) << "in a text field the field pastes";

    // canUndo without undo is never asked: Undo stays the field's own.
    int asked = 0;
    options.overrides = VazeEditMenuOverrides{};
    options.overrides->canUndo = [&] {
        ++asked;
        return true;
    };
    const auto standard = makeController(options);
    // This controller is never attached; opening its Edit menu is enough to show canUndo is not
    // consulted without undo.
    openAndClose(barMenu(*standard, QStringLiteral("Edit")));
    EXPECT_EQ(asked, 0);
}

// LANGUAGE set to de makes the system language German while the current callback starts at
// English; the check mark still sits on the system entry, because it follows the stored choice
// rather than the callback.
TEST_F(VazeAppMenuControllerTest, TheLanguageSubmenuFollowsTheStoredChoice) {
    setenv("LANGUAGE", "de");
    VazeLanguage current = VazeLanguage::systemResolved();
    ASSERT_EQ(current, VazeLanguage::de);
    current = VazeLanguage::en;
    std::vector<VazeLanguage> selected;
    bool storeOnSelect = false;
    MenuOptions options;
    options.custom = {VazeCustomMenu(
        QStringLiteral("View"), {VazeMenuElement::languageSubmenu([&] { return current; },
                                                                  [&](VazeLanguage language) {
                                                                      selected.push_back(language);
                                                                      current = language;
                                                                      if (storeOnSelect)
                                                                          VazeLanguage::setCurrent(language);
                                                                  })})};
    const auto controller = makeController(options);
    QMenu* view = barMenu(*controller, QStringLiteral("View"));
    QMenu* languages = view->actions().first()->menu<QMenu*>();
    ASSERT_NE(languages, nullptr);
    // The submenu's title is read only after View opens, since titles are decided at opening.
    openAndClose(view);
    EXPECT_EQ(shownText(languages->menuAction()), QStringLiteral("Language"));

    QStringList entries = openedEntries(languages);
    ASSERT_EQ(entries.size(), 2 + 37);
    EXPECT_EQ(entries.first(), QStringLiteral("✓ System Language (Deutsch)"));
    EXPECT_EQ(entries.filter(QStringLiteral("✓")).size(), 1) << "nothing else checked";

    // Picking Turkish stores tr although onSelect stores nothing yet, hands tr to onSelect, and at
    // the next opening of View the submenu reads Dil and the system entry loses its mark.
    entry(languages, QStringLiteral("Türkçe (Turkish)"))->trigger();
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), QStringLiteral("tr"));
    EXPECT_EQ(selected, std::vector<VazeLanguage>{VazeLanguage::tr});
    openAndClose(view);
    EXPECT_EQ(shownText(languages->menuAction()), QStringLiteral("Dil"));
    entries = openedEntries(languages);
    EXPECT_EQ(entries.first(), QStringLiteral("Sistem Dili (Deutsch)"));
    EXPECT_EQ(entries.filter(QStringLiteral("✓")), QStringList{QStringLiteral("✓ Türkçe (Turkish)")});

    // The system entry keeps "system" stored although onSelect stores what it is handed.
    storeOnSelect = true;
    entries.clear();
    // The system entry hands onSelect the resolved German, which onSelect now stores, yet the
    // stored code ends as system.
    languages->actions().first()->trigger();
    EXPECT_EQ(VazeLanguage::storedPreferenceCode(), QStringLiteral("system"));
    EXPECT_EQ(selected.back(), VazeLanguage::de);
    EXPECT_EQ(openedEntries(languages).first(), QStringLiteral("✓ System Language (Deutsch)"))
        << "German, without a pack, reads English";
}

// Switching the language function to Turkish retitles the bar and its menus at their next opening;
// the feedback entry then opens a URL built from the base in ZIVUREROR_FEEDBACK_BASE_URL through a
// replaced URL opener, which records it instead of launching anything.
TEST_F(VazeAppMenuControllerTest, TurkishTitlesAndTheFeedbackPage) {
    qputenv("ZIVUREROR_FEEDBACK_BASE_URL", "https://feedback.example.org/");
    std::vector<QUrl> opened;
    VazeWorkspace::setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    VazeLanguage language = VazeLanguage::en;
    MenuOptions options;
    options.language = [&] { return language; };
    options.overrides = VazeEditMenuOverrides{};
    options.overrides->duplicate = [] {};
    const auto controller = makeController(options);
    // No File items, settings or custom menus, so the bar holds only the application, Edit and
    // Window menus.
    EXPECT_EQ(openedEntries(controller->mainMenu()),
              (QStringList{kApp, QStringLiteral("Edit"), QStringLiteral("Window")}));

    language = VazeLanguage::tr;
    EXPECT_EQ(openedEntries(controller->mainMenu()),
              (QStringList{kApp, QStringLiteral("Düzen"), QStringLiteral("Pencere")}))
        << "the root's titles follow the language at its opening";
    QMenu* app = barMenus(*controller).first();
    const QStringList appEntries = openedEntries(app);
    EXPECT_EQ(appEntries,
              (QStringList{QStringLiteral("Geri Bildirim & Fikir Gönder…"), QStringLiteral("—"),
                           QStringLiteral("Kapa & Co Uygulamasını Gizle"), QStringLiteral("Tümünü Göster"),
                           QStringLiteral("—"), QStringLiteral("Kapa & Co Uygulamasından Çık")}));
    EXPECT_EQ(app->actions().first()->text(), QStringLiteral("Geri Bildirim && Fikir Gönder…"))
        << "one & shown, no mnemonic";
    EXPECT_EQ(openedEntries(barMenu(*controller, QStringLiteral("Düzen"))),
              (QStringList{QStringLiteral("Geri Al"), QStringLiteral("Yinele"), QStringLiteral("—"),
                           QStringLiteral("Kes"), QStringLiteral("Kopyala"), QStringLiteral("Yapıştır"),
                           QStringLiteral("Çoğalt"), QStringLiteral("Tümünü Seç")}));
    EXPECT_EQ(openedEntries(controller->windowsMenu()).mid(0, 4),
              (QStringList{QStringLiteral("Küçült"), QStringLiteral("Pencereyi Kapat"), QStringLiteral("—"),
                           QStringLiteral("Tümünü Öne Getir")}));

    app->actions().first()->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const QUrl url = opened.front();
    // For kApp the path is the base plus tr/geri-bildirim and the app query value is kapaco; the
    // whole URL must equal what webFeedbackURL gives for the same name, version, kind and
    // language.
    EXPECT_EQ(url.toString(QUrl::RemoveQuery),
              QStringLiteral("https://feedback.example.org/tr/geri-bildirim"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("feature"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("app")), QStringLiteral("kapaco"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), VazeAppVersion::current().shortVersion);
    EXPECT_EQ(url, DaziRovuziveService::webFeedbackURL(kApp, VazeAppVersion::current(),
                                                       DaziRovuziveKind::feature, VazeLanguage::tr));
    // The opener and the variable are reset so they do not reach later tests.
    VazeWorkspace::setUrlOpener({});
    qunsetenv("ZIVUREROR_FEEDBACK_BASE_URL");
}

// Ctrl+Q runs the handler set by setQuitHandler rather than ending the application. The Window
// menu keeps four fixed entries and then, after a separator, one checkable entry per shown window,
// rebuilt at each opening without adding bindings; the active window is checked, picking another
// activates it, and a hidden window drops out.
TEST_F(VazeAppMenuControllerTest, QuitRunsTheInjectedFunctionAndTheWindowMenuListsTheWindows) {
    const auto controller = makeController({});
    int quits = 0;
    controller->setQuitHandler([&] { ++quits; });
    attach(*controller);
    window.setWindowTitle(QStringLiteral("Notes & more"));
    MenuHostWindow other(QStringLiteral("Other"));
    ASSERT_TRUE(other.showActive());
    // The host is made active last, so it is the window checked in the list.
    ASSERT_TRUE(window.showActive());
    QTest::keyClick(window.elsewhere, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);

    QMenu* windows = controller->windowsMenu();
    const std::size_t bindings = controller->bindingCount();
    for (int i = 0; i < 3; ++i) {
        const QStringList entries = openedEntries(windows);
        EXPECT_EQ(entries.mid(4),
                  (QStringList{QStringLiteral("—"), QStringLiteral("Notes & more"), QStringLiteral("Other")}))
            << "rebuilt, never added to";
    }
    EXPECT_EQ(controller->bindingCount(), bindings);
    EXPECT_TRUE(entry(windows, QStringLiteral("Notes & more"))->isChecked());
    EXPECT_FALSE(entry(windows, QStringLiteral("Other"))->isChecked());
    entry(windows, QStringLiteral("Other"))->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    EXPECT_EQ(openedEntries(windows).mid(4),
              (QStringList{QStringLiteral("—"), QStringLiteral("Notes & more")}));
}

namespace {

// A delegate for the launcher: when launching finishes it attaches the controller to a new host,
// notes the attached menu and ends the event loop with 7, which becomes run's return value.
class LaunchedDelegate : public QObject {
public:
    void applicationDidFinishLaunching(VazeAppMenuController& controller) {
        host = std::make_unique<MenuHostWindow>();
        controller.attach(host.get(), host->menuButton);
        attachedMenu = controller.attachment()->menu();
        QCoreApplication::exit(7);
    }

    std::unique_ptr<MenuHostWindow> host;
    QMenu* attachedMenu = nullptr;
};

} // namespace

// run must keep both the delegate and the controller after the loop ends, attach its main menu,
// and give the menu button Qt::NoFocus; the host is destroyed before the test returns.
TEST_F(VazeAppMenuControllerTest, TheLauncherKeepsDelegateAndControllerAndRunsTheLoop) {
    auto delegate = std::make_unique<LaunchedDelegate>();
    LaunchedDelegate* kept = delegate.get();
    const int code = VazeAppKitLauncher::run(
        kApp, std::move(delegate), [] { return VazeLanguage(VazeLanguage::en); }, {}, {}, {}, std::nullopt,
        {}, QStringLiteral("w"), VazeKeyModifier::command);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(VazeAppKitLauncher::delegate(), kept);
    ASSERT_NE(VazeAppKitLauncher::menuController(), nullptr);
    EXPECT_EQ(kept->attachedMenu, VazeAppKitLauncher::menuController()->mainMenu());
    EXPECT_EQ(kept->host->menuButton->focusPolicy(), Qt::NoFocus);
    kept->host.reset();
}
