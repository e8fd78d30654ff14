/*
 * Builds the application's menus (application, optional File, Edit, custom menus and Window) as
 * glass menus under one parentless main menu, and keeps each item's behaviour in tables keyed by
 * its QAction or QMenu: bindings, standard commands, title updaters, hidden checks and dynamic
 * submenu builders. Titles, visibility and enabled state are recomputed when a menu is about to
 * show. A chord's items are also rechecked when a ShortcutOverride reaches the attached window, so
 * an item that is disabled at that moment does not take the key. A triggered item is validated
 * again before its action runs, and Edit commands act on the key window's focused text widget
 * unless overrides supply their own. The file also holds the key-sequence mapping, the menu
 * element factories and the launcher's process-long holders.
 */
#include "chrome/VazeAppMenuController.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "chrome/VazeMenuAttachment.h"
#include "design/VazeFieldPaste.h"
#include "design/VazeGlassMenu.h"
#include "feedback/DaziRovuziveKind.h"
#include "feedback/DaziRovuziveService.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace VevoZov {

namespace {

// A menu label shows every "&" as written: Qt would take a lone one for a mnemonic.
QString menuLabel(const QString& text) {
    // Copies, then doubles each ampersand; "R&D" becomes "R&&D", which Qt shows as "R&D" with no
    // mnemonic.
    QString label = text;
    return label.replace(u'&', QStringLiteral("&&"));
}

// The chord text after the label's tab, where Qt's own would name the Super key "Meta".
QString labelWithChord(const QString& title, const QKeySequence& chord) {
    QString label = menuLabel(title);
    // Only chords carrying Meta (the control flag) get explicit text after a tab, which Qt shows
    // in place of its own shortcut text; an empty sequence has no modifiers and adds nothing.
    if (chord[0].keyboardModifiers() & Qt::MetaModifier)
        label +=
            u'\t' +
            chord.toString(QKeySequence::NativeText).replace(QStringLiteral("Meta"), QStringLiteral("Super"));
    return label;
}

// Compares against the full label, chord suffix included, so an unchanged title leaves the action
// untouched.
void setItemTitle(QAction* item, const QString& title) {
    const QString label = labelWithChord(title, item->shortcut());
    if (item->text() != label)
        item->setText(label);
}

// The application's own windows a user sees as windows: no menus, tooltips or other popups.
QList<QWidget*> applicationWindows() {
    // Walks the handles to get creation order and keeps only exact Window or Dialog types that are
    // visible and on screen; minimised windows stay in the list.
    QList<QWidget*> windows;
    for (QWindow* handle : QGuiApplication::topLevelWindows()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            if (widget->windowHandle() == handle && widget->isVisible() &&
                (type == Qt::Window || type == Qt::Dialog) && !widget->testAttribute(Qt::WA_DontShowOnScreen))
                windows << widget;
        }
    }
    return windows;
}

// The order must match commandSlots in performOn, which indexes that table by this enum's value.
enum class TextCommand : std::uint8_t {
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll
};

// What a text widget can do now: the standard Edit commands on a line edit or text view.
struct TextFieldState {
    // The first four fields are filled by position in textViewState and textFieldState, so their
    // order is part of those initialisers.
    bool editable = false;
    bool undoAvailable = false;
    bool redoAvailable = false;
    bool hasSelection = false;
    // A password's text never leaves the field.
    bool textLeaves = true;
};

template <typename TextView>
TextFieldState textViewState(const TextView* view) {
    // Text views have no echo mode, so textLeaves keeps its default true; undo and redo come from
    // the document.
    return {!view->isReadOnly(), view->document()->isUndoAvailable(), view->document()->isRedoAvailable(),
            view->textCursor().hasSelection()};
}

std::optional<TextFieldState> textFieldState(const QWidget* focus) {
    // Any echo mode other than Normal (password, no echo, echo on edit) blocks cut and copy.
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return TextFieldState{!edit->isReadOnly(), edit->isUndoAvailable(), edit->isRedoAvailable(),
                              edit->hasSelectedText(), edit->echoMode() == QLineEdit::Normal};
    if (const auto* view = qobject_cast<const QTextEdit*>(focus))
        return textViewState(view);
    if (const auto* view = qobject_cast<const QPlainTextEdit*>(focus))
        return textViewState(view);
    // Opted-in widgets report through properties; a missing property reads as false, so a widget
    // without readOnly counts as editable.
    if (vazeOffersTextCommands(focus))
        return TextFieldState{
            !focus->property("readOnly").toBool(), focus->property("undoAvailable").toBool(),
            focus->property("redoAvailable").toBool(), focus->property("hasSelectedText").toBool()};
    // Nullopt means the focus is no text input; isTextInputFocused relies on this.
    return std::nullopt;
}

bool canPerform(const QWidget* focus, TextCommand command) {
    const std::optional<TextFieldState> field = textFieldState(focus);
    if (!field)
        return false;
    // Select All needs only a text input, even a read-only or empty one.
    switch (command) {
    case TextCommand::undo:
        return field->editable && field->undoAvailable;
    case TextCommand::redo:
        return field->editable && field->redoAvailable;
    case TextCommand::cut:
        return field->editable && field->hasSelection && field->textLeaves;
    case TextCommand::copy:
        return field->hasSelection && field->textLeaves;
    case TextCommand::paste:
        return field->editable;
    case TextCommand::selectAll:
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

template <typename Target>
void perform(Target* target, TextCommand command) {
    switch (command) {
    case TextCommand::undo:
        target->undo();
        break;
    case TextCommand::redo:
        target->redo();
        break;
    case TextCommand::cut:
        target->cut();
        break;
    case TextCommand::copy:
        target->copy();
        break;
    case TextCommand::paste:
        target->paste();
        break;
    case TextCommand::selectAll:
        target->selectAll();
        break;
    }
}

// Runs the command on the text widget when it can; answers whether it ran.
bool performOn(QWidget* focus, TextCommand command) {
    // Checking first keeps the menu item and the chord path in agreement: neither runs a command
    // the field cannot take.
    if (!canPerform(focus, command))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        // A field whose paste reads the clipboard aside: its commands take their turn behind that paste.
        if (VazeFieldPaste* pastes = VazeFieldPaste::of(edit)) {
            if (command == TextCommand::paste)
                pastes->paste();
            else
                pastes->perform([edit = QPointer<QLineEdit>(edit), command] {
                    if (edit)
                        perform(edit.data(), command);
                });
        } else {
            perform(edit, command);
        }
    } else if (auto* view = qobject_cast<QTextEdit*>(focus))
        perform(view, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        perform(plain, command);
    else {
        // Invoked by name on an opted-in widget; a widget without such a method makes the call
        // fail quietly while this still answers true.
        static constexpr const char* commandSlots[] = {"undo", "redo", "cut", "copy", "paste", "selectAll"};
        QMetaObject::invokeMethod(focus, commandSlots[static_cast<int>(command)]);
    }
    return true;
}

// The menus and every closure behind them belong to the GUI thread; a call from elsewhere is a
// programming error.
void assertOnGuiThread() {
    // Q_ASSERT_X checks only in debug builds.
    Q_ASSERT_X(QThread::currentThread() == QCoreApplication::instance()->thread(), "VazeAppMenuController",
               "called off the GUI thread");
}

} // namespace

bool vazeOffersTextCommands(const QWidget* widget) {
    // Opting in means declaring class info named "vazeTextCommands"; null answers false.
    return widget && widget->metaObject()->indexOfClassInfo("vazeTextCommands") >= 0;
}

// Maps command to Control, option to Alt and control to Meta; ("z", command) gives Ctrl+Z, ("Z",
// command) gives Ctrl+Shift+Z.
QKeySequence vazeKeySequence(const QString& keyEquivalent, VazeKeyModifiers modifiers) {
    // An empty key equivalent gives an empty sequence, so the item has no chord.
    if (keyEquivalent.isEmpty())
        return {};
    // Upper-cased so letters parse the same either way; text that does not parse gives an empty
    // sequence.
    const QKeySequence key = QKeySequence::fromString(keyEquivalent.toUpper(), QKeySequence::PortableText);
    if (key.isEmpty())
        return {};
    Qt::KeyboardModifiers qt;
    if (modifiers.testFlag(VazeKeyModifier::command))
        qt |= Qt::ControlModifier;
    // An upper-case key implies Shift; "," equals its lower case, so it never adds Shift.
    if (modifiers.testFlag(VazeKeyModifier::shift) || keyEquivalent != keyEquivalent.toLower())
        qt |= Qt::ShiftModifier;
    if (modifiers.testFlag(VazeKeyModifier::option))
        qt |= Qt::AltModifier;
    if (modifiers.testFlag(VazeKeyModifier::control))
        qt |= Qt::MetaModifier;
    // Only the first key of the parsed sequence is kept.
    return QKeySequence(QKeyCombination(qt, key[0].key()));
}

VazeMenuElement VazeMenuElement::item(std::function<QString()> title, QString keyEquivalent,
                                      VazeKeyModifiers modifiers, std::function<bool()> isEnabled,
                                      std::function<bool()> isHidden, bool skipWhenEditingText,
                                      std::function<void()> action) {
    return {Item{std::move(title), std::move(keyEquivalent), modifiers, std::move(isEnabled),
                 std::move(isHidden), skipWhenEditingText, std::move(action)}};
}

VazeMenuElement VazeMenuElement::divider(std::function<bool()> isHidden) {
    return {Divider{std::move(isHidden)}};
}

VazeMenuElement VazeMenuElement::submenu(std::function<QString()> title,
                                         std::function<std::vector<VazeMenuElement>()> items) {
    return {Submenu{std::move(title), std::move(items)}};
}

VazeMenuElement VazeMenuElement::languageSubmenu(std::function<VazeLanguage()> current,
                                                 std::function<void(VazeLanguage)> onSelect) {
    // current() is asked on every call, so the title follows a language change.
    auto title = [current] {
        return vazeText(QStringLiteral("Language"), QStringLiteral("Dil"), std::nullopt, current());
    };
    // Rebuilt each time the submenu opens, since submenus are registered as dynamic, so the check
    // marks reflect the state at that moment.
    auto items = [current, onSelect] {
        const VazeLanguage inUse = current();
        const bool followsSystem = VazeLanguage::isFollowingSystem();
        const VazeLanguage system = VazeLanguage::systemResolved();
        const QString native = system.nativeName();
        // The system entry is checked while the system is followed; a language entry only when it
        // is in use and the system is not followed.
        const QString systemTitle =
            (followsSystem ? QStringLiteral("✓ ") : QString()) +
            vazeText(QStringLiteral("System Language (") + native + u')',
                     QStringLiteral("Sistem Dili (") + native + u')', std::nullopt, inUse);
        std::vector<VazeMenuElement> elements;
        // The command flag comes with an empty key, so vazeKeySequence yields no chord.
        elements.push_back(item([systemTitle] { return systemTitle; }, QString(), VazeKeyModifier::command,
                                {}, {}, false,
                                [onSelect, system] {
                                    // onSelect receives the system language as resolved when this
                                    // submenu was built.
                                    VazeLanguage::applyFollowSystem([&] {
                                        if (onSelect)
                                            onSelect(system);
                                    });
                                }));
        elements.push_back(divider());
        for (const VazeLanguage language : VazeLanguage::sortedCases()) {
            const QString languageTitle =
                (language == inUse && !followsSystem ? QStringLiteral("✓ ") : QString()) +
                language.displayName();
            elements.push_back(item([languageTitle] { return languageTitle; }, QString(),
                                    VazeKeyModifier::command, {}, {}, false,
                                    [onSelect, language] {
                                        // The language is set before onSelect runs, so the
                                        // callback sees it in effect.
                                        VazeLanguage::setCurrent(language);
                                        if (onSelect)
                                            onSelect(language);
                                    }));
        }
        return elements;
    };
    return submenu(std::move(title), std::move(items));
}

VazeAppMenuController::VazeAppMenuController(
    const QString& appName, std::function<VazeLanguage()> language, std::function<QString()> settingsTitle,
    std::function<void()> onOpenSettings, std::vector<VazeMenuElement> fileMenuItems,
    std::optional<VazeEditMenuOverrides> editOverrides, std::vector<VazeCustomMenu> customMenus,
    const QString& closeWindowKeyEquivalent, VazeKeyModifiers closeWindowModifiers, QObject* parent)
    : QObject(parent), appName_(appName), language_(std::move(language)) {
    // Without a source, the current language is read on every use.
    if (!language_)
        language_ = [] { return VazeLanguage::current(); };
    // Parentless; the destructor deletes it, and with it every menu created with it as parent.
    mainMenu_ = new VazeGlassMenu;
    mainMenu_->setObjectName(QStringLiteral("mainMenu"));
    mainMenu_->setTitle(menuLabel(appName_));
    // The main menu has no title updater, so this refreshes its entries and submenu titles.
    connect(mainMenu_, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(mainMenu_); });

    // The addMenu order fixes the bar: application, File, Edit, custom menus, Window.
    populateApplicationMenu(settingsTitle, std::move(onOpenSettings));

    // File appears only when items were given.
    if (!fileMenuItems.empty()) {
        QMenu* file = newMenu(mainMenu_, [this] {
            return vazeText(QStringLiteral("File"), QStringLiteral("Dosya"), std::nullopt, language_());
        });
        appendElements(fileMenuItems, file);
        mainMenu_->addMenu(file);
    }

    QMenu* edit = newMenu(mainMenu_, [this] {
        return vazeText(QStringLiteral("Edit"), QStringLiteral("Düzen"), std::nullopt, language_());
    });
    populateEditMenu(edit, language_, editOverrides);
    mainMenu_->addMenu(edit);

    for (VazeCustomMenu& custom : customMenus) {
        QMenu* menu = newMenu(mainMenu_, custom.title);
        appendElements(custom.elements, menu);
        mainMenu_->addMenu(menu);
    }

    windowsMenu_ = newMenu(mainMenu_, [this] {
        return vazeText(QStringLiteral("Window"), QStringLiteral("Pencere"), std::nullopt, language_());
    });
    populateWindowMenu(closeWindowKeyEquivalent, closeWindowModifiers);
    mainMenu_->addMenu(windowsMenu_);

    // Chords are validated as they fire: the shortcut map asks the focused widget first, and that question
    // passes through here before any shortcut is matched.
    qApp->installEventFilter(this);
}

VazeAppMenuController::~VazeAppMenuController() {
    // The attachment was given the main menu, so it goes first.
    delete attachment_;
    delete mainMenu_;
}

QMenu* VazeAppMenuController::newMenu(QWidget* parent, std::function<QString()> title) {
    // The title updater is stored even when null; menuNeedsUpdate skips a null one.
    auto* menu = new VazeGlassMenu(parent);
    menu->setTitle(menuLabel(title ? title() : QString()));
    menuTitleUpdaters_.insert(menu, std::move(title));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    return menu;
}

QAction* VazeAppMenuController::addItem(QMenu* menu, const QString& title, const QKeySequence& chord) {
    auto* item = new QAction(menu);
    item->setShortcut(chord);
    setItemTitle(item, title);
    // Triggering goes through handleMenuAction, which validates the item again.
    connect(item, &QAction::triggered, this, [this, item] { handleMenuAction(item); });
    menu->addAction(item);
    return item;
}

QAction* VazeAppMenuController::addStandard(QMenu* menu, std::function<QString()> title,
                                            const QKeySequence& chord, std::function<bool()> isEnabled,
                                            std::function<void()> perform) {
    // title is called at once, so it must not be null.
    QAction* item = addItem(menu, title(), chord);
    titleUpdaters_.insert(item, std::move(title));
    // validateMenuItem and handleMenuAction look here before itemBindings_.
    standardCommands_.insert(item, {std::move(isEnabled), std::move(perform)});
    return item;
}

QAction* VazeAppMenuController::addBound(QMenu* menu, ItemBinding binding, const QKeySequence& chord) {
    // binding.title is called at once; an isHidden check sets the initial visibility.
    QAction* item = addItem(menu, binding.title(), chord);
    if (binding.isHidden)
        item->setVisible(!binding.isHidden());
    itemBindings_.insert(item, std::move(binding));
    return item;
}

void VazeAppMenuController::populateApplicationMenu(const std::function<QString()>& settingsTitle,
                                                    std::function<void()> onOpenSettings) {
    // The name as it stands, in every language.
    QMenu* app = newMenu(mainMenu_, [this] { return appName_; });
    if (onOpenSettings) {
        // A given settingsTitle replaces the default two-language one.
        auto title = settingsTitle ? settingsTitle : [this] {
            return vazeText(QStringLiteral("Settings…"), QStringLiteral("Ayarlar…"), std::nullopt,
                            language_());
        };
        // Control+comma opens settings.
        addBound(app, {std::move(title), {}, {}, false, std::move(onOpenSettings)},
                 vazeKeySequence(QStringLiteral(","), VazeKeyModifier::command));
        app->addSeparator();
    }
    addBound(app,
             {[this] {
                  return vazeText(QStringLiteral("Send Feedback & Ideas…"),
                                  QStringLiteral("Geri Bildirim & Fikir Gönder…"), std::nullopt, language_());
              },
              {},
              {},
              false,
              [this] {
                  DaziRovuziveService::openInBrowser(appName_, VazeAppVersion::current(),
                                                     DaziRovuziveKind::feature, language_());
              }},
             {});
    app->addSeparator();
    // No desktop hides a whole application: hiding minimises this application's windows.
    addStandard(
        app,
        [this] {
            return vazeText(QStringLiteral("Hide ") + appName_,
                            appName_ + QStringLiteral(" Uygulamasını Gizle"), std::nullopt, language_());
        },
        vazeKeySequence(QStringLiteral("h"), VazeKeyModifier::command), {},
        [] {
            // Minimises every application window, dialogs included.
            for (QWidget* window : applicationWindows())
                window->setWindowState(window->windowState() | Qt::WindowMinimized);
        });
    addStandard(
        app,
        [this] {
            return vazeText(QStringLiteral("Show All"), QStringLiteral("Tümünü Göster"), std::nullopt,
                            language_());
        },
        {}, {},
        [] {
            // Clears only the minimised bit, so other window states remain.
            for (QWidget* window : applicationWindows()) {
                if (window->isMinimized())
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            }
        });
    app->addSeparator();
    addStandard(
        app,
        [this] {
            return vazeText(QStringLiteral("Quit ") + appName_,
                            appName_ + QStringLiteral(" Uygulamasından Çık"), std::nullopt, language_());
        },
        vazeKeySequence(QStringLiteral("q"), VazeKeyModifier::command), {},
        [this] {
            // A handler from setQuitHandler replaces the application's own quit.
            if (quit_)
                quit_();
            else
                QApplication::quit();
        });
    mainMenu_->addMenu(app);
}

void VazeAppMenuController::populateEditMenu(QMenu* menu, const std::function<VazeLanguage()>& language,
                                             const std::optional<VazeEditMenuOverrides>& overrides) {
    // One Edit row: English and Turkish titles, chord, text command, and pointers to the
    // override's action and enabled check.
    struct Row {
        const char16_t* en;
        const char16_t* tr;
        QKeySequence chord;
        TextCommand command;
        std::function<void()> VazeEditMenuOverrides::*override;
        std::function<bool()> VazeEditMenuOverrides::*enabledBy;
    };
    const VazeKeyModifiers command = VazeKeyModifier::command;
    const Row rows[] = {
        {u"Undo", u"Geri Al", vazeKeySequence(QStringLiteral("z"), command), TextCommand::undo,
         &VazeEditMenuOverrides::undo, &VazeEditMenuOverrides::canUndo},
        {u"Redo", u"Yinele", vazeKeySequence(QStringLiteral("z"), command | VazeKeyModifier::shift),
         TextCommand::redo, &VazeEditMenuOverrides::redo, &VazeEditMenuOverrides::canRedo},
        {u"Cut", u"Kes", vazeKeySequence(QStringLiteral("x"), command), TextCommand::cut,
         &VazeEditMenuOverrides::cut, nullptr},
        {u"Copy", u"Kopyala", vazeKeySequence(QStringLiteral("c"), command), TextCommand::copy,
         &VazeEditMenuOverrides::copy, nullptr},
        {u"Paste", u"Yapıştır", vazeKeySequence(QStringLiteral("v"), command), TextCommand::paste,
         &VazeEditMenuOverrides::paste, nullptr},
        {u"Select All", u"Tümünü Seç", vazeKeySequence(QStringLiteral("a"), command), TextCommand::selectAll,
         &VazeEditMenuOverrides::selectAll, nullptr},
    };
    for (const Row& row : rows) {
        auto title = [language, en = row.en, tr = row.tr] {
            return vazeText(QString::fromUtf16(en), QString::fromUtf16(tr), std::nullopt, language());
        };
        const TextCommand textCommand = row.command;
        // Without overrides, or with this field empty, the row acts only on the focused text
        // widget.
        std::function<void()> override = overrides ? (*overrides).*row.override : std::function<void()>();
        if (!override) {
            // Enabled state and action both look at the focus at the moment they run.
            addStandard(
                menu, std::move(title), row.chord,
                [this, textCommand] { return canPerform(keyFocus(), textCommand); },
                [this, textCommand] { performOn(keyFocus(), textCommand); });
        } else {
            std::function<bool()> enabledBy =
                row.enabledBy ? (*overrides).*row.enabledBy : std::function<bool()>();
            std::function<bool()> isEnabled;
            // In a text field the field's own command runs, so the field decides.
            if (row.enabledBy)
                isEnabled = [this, textCommand, enabledBy] {
                    if (isTextInputFocused())
                        return canPerform(keyFocus(), textCommand);
                    // A null enabled check means enabled.
                    return !enabledBy || enabledBy();
                };
            addBound(menu,
                     {std::move(title),
                      std::move(isEnabled),
                      {},
                      false,
                      [this, textCommand, override] {
                          // The text field wins over the override whenever one has the focus.
                          if (isTextInputFocused())
                              performOn(keyFocus(), textCommand);
                          else
                              override();
                      }},
                     row.chord);
        }
        // A separator follows Redo.
        if (textCommand == TextCommand::redo)
            menu->addSeparator();
        // Duplicate, on Control+D, follows Paste only when the overrides provide it.
        if (textCommand == TextCommand::paste && overrides && overrides->duplicate) {
            addBound(menu,
                     {[language] {
                          return vazeText(QStringLiteral("Duplicate"), QStringLiteral("Çoğalt"), std::nullopt,
                                          language());
                      },
                      {},
                      {},
                      false,
                      overrides->duplicate},
                     vazeKeySequence(QStringLiteral("d"), command));
        }
    }
}

void VazeAppMenuController::populateWindowMenu(const QString& closeWindowKeyEquivalent,
                                               VazeKeyModifiers closeWindowModifiers) {
    addStandard(
        windowsMenu_,
        [this] {
            return vazeText(QStringLiteral("Minimize"), QStringLiteral("Küçült"), std::nullopt, language_());
        },
        vazeKeySequence(QStringLiteral("m"), VazeKeyModifier::command),
        [this] { return keyWindow() != nullptr; },
        [this] {
            if (QWidget* window = keyWindow())
                window->setWindowState(window->windowState() | Qt::WindowMinimized);
        });
    addStandard(
        windowsMenu_,
        [this] {
            return vazeText(QStringLiteral("Close Window"), QStringLiteral("Pencereyi Kapat"), std::nullopt,
                            language_());
        },
        vazeKeySequence(closeWindowKeyEquivalent, closeWindowModifiers),
        [this] { return keyWindow() != nullptr; },
        [this] {
            if (QWidget* window = keyWindow())
                window->close();
        });
    windowsMenu_->addSeparator();
    addStandard(
        windowsMenu_,
        [this] {
            return vazeText(QStringLiteral("Bring All to Front"), QStringLiteral("Tümünü Öne Getir"),
                            std::nullopt, language_());
        },
        {}, {},
        [this] {
            // The active window last, so it ends on top and keeps the focus.
            QWidget* active = keyWindow();
            QList<QWidget*> windows = applicationWindows();
            // When the active window is null or not in the list, nothing is moved or appended.
            if (windows.removeOne(active))
                windows << active;
            for (QWidget* window : windows)
                VazeAppActivationDelegate::bringToFront(window);
        });
}

void VazeAppMenuController::rebuildWindowEntries() {
    // Deleting an action removes it from the menu, so only the tracked entries go.
    for (QAction* entry : windowEntries_)
        delete entry;
    windowEntries_.clear();
    const QList<QWidget*> windows = applicationWindows();
    if (windows.isEmpty())
        return;
    // The separator is tracked with the entries so the next rebuild removes it too.
    windowEntries_.push_back(windowsMenu_->addSeparator());
    QWidget* active = keyWindow();
    for (QWidget* window : windows) {
        // "Report[*]" becomes "Report"; a blank title falls back to the application name.
        QString title = window->windowTitle().remove(QStringLiteral("[*]"));
        if (title.trimmed().isEmpty())
            title = appName_;
        QAction* entry = windowsMenu_->addAction(menuLabel(title));
        entry->setCheckable(true);
        // Only the key window's entry is checked.
        entry->setChecked(window == active);
        // The entry outlives nothing it points to: a closed window makes the click do nothing.
        const QPointer<QWidget> target(window);
        connect(entry, &QAction::triggered, this, [target] {
            if (target)
                VazeAppActivationDelegate::bringToFront(target);
        });
        windowEntries_.push_back(entry);
    }
}

void VazeAppMenuController::appendElements(const std::vector<VazeMenuElement>& elements, QMenu* menu) {
    for (const VazeMenuElement& element : elements) {
        if (const auto* item = std::get_if<VazeMenuElement::Item>(&element.value)) {
            // The item's closures are copied into a binding; its chord comes from vazeKeySequence.
            addBound(menu,
                     {item->title, item->isEnabled, item->isHidden, item->skipWhenEditingText, item->action},
                     vazeKeySequence(item->keyEquivalent, item->modifiers));
        } else if (const auto* divider = std::get_if<VazeMenuElement::Divider>(&element.value)) {
            QAction* separator = menu->addSeparator();
            // A divider without a hide check stays visible and is not tracked.
            if (divider->isHidden) {
                separator->setVisible(!divider->isHidden());
                hiddenChecks_.insert(separator, divider->isHidden);
            }
        } else if (const auto* submenu = std::get_if<VazeMenuElement::Submenu>(&element.value)) {
            QMenu* inner = newMenu(menu, submenu->title);
            // Every submenu counts as dynamic, even with no builder, so each opening clears and
            // rebuilds it rather than updating items in place.
            dynamicSubmenuBuilders_.insert(inner, submenu->items);
            if (submenu->items)
                appendElements(submenu->items(), inner);
            QAction* entry = menu->addMenu(inner);
            // updateItem uses this to retitle the submenu through its entry.
            titleUpdaters_.insert(entry, submenu->title);
        }
    }
}

// Removes the menu's items, and recursively its submenus, from every table; nothing is deleted
// here.
void VazeAppMenuController::unregisterBindings(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        itemBindings_.remove(item);
        hiddenChecks_.remove(item);
        titleUpdaters_.remove(item);
        standardCommands_.remove(item);
        if (QMenu* submenu = item->menu<QMenu*>()) {
            unregisterBindings(submenu);
            menuTitleUpdaters_.remove(submenu);
            dynamicSubmenuBuilders_.remove(submenu);
        }
    }
}

// The sum of all six tables, which stays level over repeated openings only because rebuilds
// unregister before deleting.
std::size_t VazeAppMenuController::bindingCount() const {
    return std::size_t(itemBindings_.size() + hiddenChecks_.size() + titleUpdaters_.size() +
                       menuTitleUpdaters_.size() + dynamicSubmenuBuilders_.size() + standardCommands_.size());
}

void VazeAppMenuController::attach(QWidget* window, QAbstractButton* button) {
    // Replaces any earlier attachment; window_ then serves keyWindow and eventFilter.
    delete attachment_;
    window_ = window;
    // The button never takes focus, so opening the menu leaves the text field's focus that Edit
    // commands read.
    button->setFocusPolicy(Qt::NoFocus);
    attachment_ = new VazeMenuAttachment(mainMenu_, window, button);
}

void VazeAppMenuController::setQuitHandler(std::function<void()> quit) {
    quit_ = std::move(quit);
}

QWidget* VazeAppMenuController::keyWindow() const {
    // An active window that is not a popup is the key window.
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::Popup)
        return active;
    // An open menu may hold the activation; its window is the one it was opened from.
    return QApplication::activePopupWidget() ? window_.data() : nullptr;
}

QWidget* VazeAppMenuController::keyFocus() const {
    QWidget* window = keyWindow();
    // Null when there is no key window or it has no focus widget.
    return window ? window->focusWidget() : nullptr;
}

bool VazeAppMenuController::isTextInputFocused() const {
    return textFieldState(keyFocus()).has_value();
}

bool VazeAppMenuController::validateMenuItem(QAction* item) {
    assertOnGuiThread();
    // Standard commands refresh their title and answer their enabled check; they have no hide or
    // skip rules.
    if (const auto standard = standardCommands_.constFind(item); standard != standardCommands_.cend()) {
        if (const auto title = titleUpdaters_.constFind(item); title != titleUpdaters_.cend())
            setItemTitle(item, (*title)());
        return !standard->isEnabled || standard->isEnabled();
    }
    const auto found = itemBindings_.constFind(item);
    // Items in neither table are always enabled.
    if (found == itemBindings_.cend())
        return true;
    const ItemBinding& binding = *found;
    // The binding's title is called on every validation, so it must not be null.
    setItemTitle(item, binding.title());
    if (binding.isHidden) {
        const bool hidden = binding.isHidden();
        item->setVisible(!hidden);
        // A hidden item is also disabled, so its chord cannot fire.
        if (hidden)
            return false;
    } else {
        // Without a hide check the item is shown again every time.
        item->setVisible(true);
    }
    // While a text input has the focus the item is disabled, so its chord is left to the field.
    if (binding.skipWhenEditingText && isTextInputFocused())
        return false;
    return !binding.isEnabled || binding.isEnabled();
}

void VazeAppMenuController::updateItem(QAction* item) {
    // Registered items get title, visibility and enabled state all from validateMenuItem.
    if (itemBindings_.contains(item) || standardCommands_.contains(item)) {
        item->setEnabled(validateMenuItem(item));
        return;
    }
    // Other entries, such as submenu entries and separators, only get their title and hide check.
    if (const auto title = titleUpdaters_.constFind(item); title != titleUpdaters_.cend()) {
        if (QMenu* submenu = item->menu<QMenu*>())
            submenu->setTitle(menuLabel((*title)()));
        else
            setItemTitle(item, (*title)());
    }
    if (const auto hidden = hiddenChecks_.constFind(item); hidden != hiddenChecks_.cend())
        item->setVisible(!(*hidden)());
}

void VazeAppMenuController::menuNeedsUpdate(QMenu* menu) {
    assertOnGuiThread();
    // A null title function leaves the title as it is.
    if (const auto title = menuTitleUpdaters_.constFind(menu); title != menuTitleUpdaters_.cend() && *title)
        menu->setTitle(menuLabel((*title)()));
    if (const auto builder = dynamicSubmenuBuilders_.constFind(menu);
        builder != dynamicSubmenuBuilders_.cend()) {
        // Copied because appendElements inserts into the same table, and an insert may rehash it
        // under an iterator.
        const auto items = *builder;
        unregisterBindings(menu);
        for (QAction* item : menu->actions()) {
            // A submenu owns its entry, so the submenu is deleted rather than the entry.
            menu->removeAction(item);
            // A submenu owns its entry.
            if (QMenu* submenu = item->menu<QMenu*>())
                delete submenu;
            else
                delete item;
        }
        if (items)
            appendElements(items(), menu);
        // A rebuilt menu skips the per-item pass below.
        return;
    }
    for (QAction* item : menu->actions()) {
        // A submenu's entry shows the submenu's title.
        if (QMenu* submenu = item->menu<QMenu*>()) {
            if (const auto title = menuTitleUpdaters_.constFind(submenu);
                title != menuTitleUpdaters_.cend() && *title)
                submenu->setTitle(menuLabel((*title)()));
        }
        updateItem(item);
    }
    // The Window menu's list of windows is rebuilt after its fixed items.
    if (menu == windowsMenu_)
        rebuildWindowEntries();
}

// Matches only the key without its modifiers, so pressing Z rechecks both Control+Z and
// Control+Shift+Z.
void VazeAppMenuController::revalidateChords(QMenu* menu, int key) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu<QMenu*>())
            revalidateChords(submenu, key);
        else if (!item->shortcut().isEmpty() && item->shortcut()[0].key() == key &&
                 (itemBindings_.contains(item) || standardCommands_.contains(item)))
            item->setEnabled(validateMenuItem(item));
    }
}

void VazeAppMenuController::handleMenuAction(QAction* item) {
    assertOnGuiThread();
    // Checked again at trigger time; an item disabled by now does nothing.
    if (!validateMenuItem(item))
        return;
    if (const auto standard = standardCommands_.constFind(item); standard != standardCommands_.cend()) {
        // Copied out of the table, so the call does not depend on an entry the action itself could
        // remove.
        const auto perform = standard->perform;
        if (perform)
            perform();
        return;
    }
    if (const auto found = itemBindings_.constFind(item); found != itemBindings_.cend()) {
        const auto action = found->action;
        if (action)
            action();
    }
}

bool VazeAppMenuController::eventFilter(QObject* watched, QEvent* event) {
    // Only for widgets in the attached window and while no popup is open; the event always goes
    // on, unhandled.
    if (event->type() == QEvent::ShortcutOverride && window_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_ && !QApplication::activePopupWidget())
        revalidateChords(mainMenu_, static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<QObject>& VazeAppKitLauncher::strongDelegate() {
    // Never destroyed: the delegate lives as long as the process.
    static auto* delegate = new std::unique_ptr<QObject>;
    return *delegate;
}

std::unique_ptr<VazeAppMenuController>& VazeAppKitLauncher::strongMenuController() {
    // The holder itself is never destroyed, so a controller kept here lasts to the end of the
    // process unless reset.
    static auto* controller = new std::unique_ptr<VazeAppMenuController>;
    return *controller;
}

void VazeAppKitLauncher::whenLoopRuns(QObject* context, std::function<void()> call) {
    // A zero-delay shot runs the call once the event loop processes events, and is dropped if
    // context is destroyed first.
    QTimer::singleShot(0, context, std::move(call));
}

int VazeAppKitLauncher::runLoop() {
    // Blocks until the application quits and returns its exit code.
    return QApplication::exec();
}

} // namespace VevoZov
