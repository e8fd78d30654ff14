#pragma once

#include "localization/VazeLanguage.h"

#include <QFlags>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace VevoZov {

class VazeMenuAttachment;

// The modifiers of a key equivalent as a menu description names them; vazeKeySequence maps them to the
// keyboard's: command is Ctrl, option Alt, control Meta (the Super key).
enum class VazeKeyModifier : std::uint8_t {
    command = 1,
    shift = 2,
    option = 4,
    control = 8
};
Q_DECLARE_FLAGS(VazeKeyModifiers, VazeKeyModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(VazeKeyModifiers)

// The chord of a key equivalent ("z", ",", "D" — an upper-case letter adds Shift); empty for an empty key.
// Whether the widget is an application text widget that offers the text commands: it names the class info
// "vazeTextCommands", has the slots undo, redo, cut, copy, paste and selectAll, and the properties readOnly,
// undoAvailable, redoAvailable and hasSelectedText.
bool vazeOffersTextCommands(const QWidget* widget);

QKeySequence vazeKeySequence(const QString& keyEquivalent, VazeKeyModifiers modifiers);

// One element of a declarative menu. Titles, visibility and a submenu's items are closures, evaluated
// again every time their menu opens. An empty closure is an absent one.
struct VazeMenuElement {
    struct Item {
        std::function<QString()> title;
        QString keyEquivalent;
        VazeKeyModifiers modifiers;
        std::function<bool()> isEnabled;
        std::function<bool()> isHidden;
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };
    struct Divider {
        std::function<bool()> isHidden;
    };
    struct Submenu {
        std::function<QString()> title;
        std::function<std::vector<VazeMenuElement>()> items;
    };

    std::variant<Item, Divider, Submenu> value;

    static VazeMenuElement item(std::function<QString()> title, QString keyEquivalent,
                                VazeKeyModifiers modifiers, std::function<bool()> isEnabled,
                                std::function<bool()> isHidden, bool skipWhenEditingText,
                                std::function<void()> action);
    static VazeMenuElement divider(std::function<bool()> isHidden = {});
    static VazeMenuElement submenu(std::function<QString()> title,
                                   std::function<std::vector<VazeMenuElement>()> items);

    // "Language": "System Language (<native name>)", a divider, then every language by English name; the
    // entry in use carries "✓ ". Choosing the system entry keeps "system" stored even when `onSelect`
    // stores the language it is handed.
    static VazeMenuElement languageSubmenu(std::function<VazeLanguage()> current,
                                           std::function<void(VazeLanguage)> onSelect);
};

// One extra top-level menu, between Edit and Window.
struct VazeCustomMenu {
    VazeCustomMenu(std::function<QString()> title, std::vector<VazeMenuElement> elements)
        : title(std::move(title)), elements(std::move(elements)) {}
    VazeCustomMenu(const QString& title, std::vector<VazeMenuElement> elements)
        : title([title] { return title; }), elements(std::move(elements)) {}

    std::function<QString()> title;
    std::vector<VazeMenuElement> elements;
};

// Commands of the Edit menu an application takes over. Every command but Duplicate still edits a focused
// text field as usual; Duplicate exists only when given.
struct VazeEditMenuOverrides {
    std::function<void()> undo;
    std::function<bool()> canUndo;
    std::function<void()> redo;
    std::function<bool()> canRedo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> duplicate;
    std::function<void()> selectAll;
};

// The main menu of an application whose client-side-decorated windows have no menu-bar row: a root menu
// whose submenus are the bar (the application menu, File when it has items, Edit, the custom menus,
// Window), hung on a window's header button by attach(). Every title follows the `language` closure at
// the moment a menu opens; visibility and enabled states are computed on every opening and again when a
// chord fires, so a state left from the last opening never decides a chord. Items are known by their
// QAction, never by title.
class VazeAppMenuController : public QObject {
    Q_OBJECT

public:
    VazeAppMenuController(const QString& appName, std::function<VazeLanguage()> language,
                          std::function<QString()> settingsTitle, std::function<void()> onOpenSettings,
                          std::vector<VazeMenuElement> fileMenuItems,
                          std::optional<VazeEditMenuOverrides> editOverrides,
                          std::vector<VazeCustomMenu> customMenus, const QString& closeWindowKeyEquivalent,
                          VazeKeyModifiers closeWindowModifiers, QObject* parent = nullptr);
    ~VazeAppMenuController() override;

    QMenu* mainMenu() const { return mainMenu_; }
    QMenu* windowsMenu() const { return windowsMenu_; }

    // Hangs the main menu on the button (which never takes the focus, so Edit commands reach the field
    // that had it) and makes every chord of the menu a shortcut of the window. A later attach replaces it.
    void attach(QWidget* window, QAbstractButton* button);
    VazeMenuAttachment* attachment() const { return attachment_; }

    // Runs Quit; QApplication::quit unless replaced. An empty function restores it.
    void setQuitHandler(std::function<void()> quit);

    // The focused widget of the key window (never of an open menu) is a line edit or a text view.
    bool isTextInputFocused() const;
    // The key window: the active window, or the attached one while its menu is open.
    QWidget* keyWindow() const;

    // Entries the controller keeps about items and menus; flat across openings of dynamic submenus.
    std::size_t bindingCount() const;

    // Whether the item, one the controller runs, may run now; also sets its title and visibility.
    bool validateMenuItem(QAction* item);
    // Titles, visibility and enabled states of the menu's items; rebuilds a dynamic submenu.
    void menuNeedsUpdate(QMenu* menu);
    // Runs the item when it validates; an item the controller does not know does nothing.
    void handleMenuAction(QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ItemBinding {
        std::function<QString()> title;
        std::function<bool()> isEnabled;
        std::function<bool()> isHidden;
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };
    // A standard command (Edit, window and application commands): no closure of the host behind it; it acts
    // on the key window or its focused field.
    struct StandardCommand {
        std::function<bool()> isEnabled;
        std::function<void()> perform;
    };

    QMenu* newMenu(QWidget* parent, std::function<QString()> title);
    QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& chord);
    QAction* addStandard(QMenu* menu, std::function<QString()> title, const QKeySequence& chord,
                         std::function<bool()> isEnabled, std::function<void()> perform);
    QAction* addBound(QMenu* menu, ItemBinding binding, const QKeySequence& chord);
    void appendElements(const std::vector<VazeMenuElement>& elements, QMenu* menu);
    void unregisterBindings(QMenu* menu);
    void populateEditMenu(QMenu* menu, const std::function<VazeLanguage()>& language,
                          const std::optional<VazeEditMenuOverrides>& overrides);
    void populateApplicationMenu(const std::function<QString()>& settingsTitle,
                                 std::function<void()> onOpenSettings);
    void populateWindowMenu(const QString& closeWindowKeyEquivalent, VazeKeyModifiers closeWindowModifiers);
    void rebuildWindowEntries();
    void updateItem(QAction* item);
    // The items whose chord is on the key: only they may fire.
    void revalidateChords(QMenu* menu, int key);
    QWidget* keyFocus() const;

    QString appName_;
    std::function<VazeLanguage()> language_;
    std::function<void()> quit_;
    QMenu* mainMenu_ = nullptr;
    QMenu* windowsMenu_ = nullptr;
    QHash<QAction*, ItemBinding> itemBindings_;
    QHash<QAction*, std::function<bool()>> hiddenChecks_;
    QHash<QAction*, std::function<QString()>> titleUpdaters_;
    QHash<QMenu*, std::function<QString()>> menuTitleUpdaters_;
    QHash<QMenu*, std::function<std::vector<VazeMenuElement>()>> dynamicSubmenuBuilders_;
    QHash<QAction*, StandardCommand> standardCommands_;
    // The Window menu's tail: a divider and one entry per open window, rebuilt on every opening.
    std::vector<QAction*> windowEntries_;
    QPointer<QWidget> window_;
    QPointer<VazeMenuAttachment> attachment_;
};

// Starts an application on the main menu: keeps the delegate and the controller for the life of the
// process, and runs the event loop. A delegate with applicationDidFinishLaunching(VazeAppMenuController&)
// is called once the loop runs; that is where the host shows its window and attaches the controller.
class VazeAppKitLauncher {
public:
    VazeAppKitLauncher() = delete;

    template <typename Delegate>
    requires std::derived_from<Delegate, QObject>
    static int run(const QString& appName, std::unique_ptr<Delegate> delegate,
                   std::function<VazeLanguage()> language, std::function<QString()> settingsTitle,
                   std::function<void()> onOpenSettings, std::vector<VazeMenuElement> fileMenuItems,
                   std::optional<VazeEditMenuOverrides> editOverrides,
                   std::vector<VazeCustomMenu> customMenus, const QString& closeWindowKeyEquivalent,
                   VazeKeyModifiers closeWindowModifiers) {
        Delegate* kept = delegate.get();
        strongDelegate() = std::move(delegate);
        strongMenuController() = std::make_unique<VazeAppMenuController>(
            appName, std::move(language), std::move(settingsTitle), std::move(onOpenSettings),
            std::move(fileMenuItems), std::move(editOverrides), std::move(customMenus),
            closeWindowKeyEquivalent, closeWindowModifiers);
        if constexpr (requires(Delegate & d, VazeAppMenuController & c) {
                          d.applicationDidFinishLaunching(c);
                      }) {
            VazeAppMenuController* controller = strongMenuController().get();
            whenLoopRuns(kept, [kept, controller] { kept->applicationDidFinishLaunching(*controller); });
        }
        return runLoop();
    }

    static QObject* delegate() { return strongDelegate().get(); }
    static VazeAppMenuController* menuController() { return strongMenuController().get(); }

private:
    static std::unique_ptr<QObject>& strongDelegate();
    static std::unique_ptr<VazeAppMenuController>& strongMenuController();
    static void whenLoopRuns(QObject* context, std::function<void()> call);
    static int runLoop();
};

} // namespace VevoZov
