/*
 * Installs an accessibility factory that gives screen readers the kit's own interfaces. These
 * cover kit-drawn buttons, glass menu lists with one item interface per entry action, and an
 * application root that lists open menus and marked popups beside the windows. A button's role and
 * checked state come from its class and from an active meaning stored as a dynamic property.
 * Marked popups are exposed as named windows. Installation happens once per process, however often
 * vazeInstallAccessibility is called.
 */
#include "design/VazeAccessible.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassMenuList.h"
#include "design/VazeTextAccessible.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace VevoZov {

namespace {

// Dynamic property names; an unset meaning property reads back as the enumerator whose value is 0.
const char* const meaningProperty = "vazeActiveMeaning";
const char* const readerPopupProperty = "vazeReaderPopup";

// A menu label as read: "&&" is one "&", a lone "&" marks a mnemonic, and a tab starts the shown chord.
QString menuLabel(const QString& text) {
    // Only the part before the first tab is read. "Save &As\tCtrl+S" reads "Save As", and "Fish &&
    // Chips" reads "Fish & Chips". A lone "&" at the very end is kept, since no character follows
    // it.
    QString label = text.section(u'\t', 0, 0);
    QString read;
    read.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label.at(i) == u'&' && i + 1 < label.size())
            ++i;
        read += label.at(i);
    }
    return read;
}

// A button the kit or the studio draws itself: its label is shown as it is, "&" included.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {
        // Ties the interface to the button's clicked(bool) signal as the signal that acts on it.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QAccessible::Role role() const override {
        // A glass check box is a check box whatever its meaning; otherwise a choice meaning makes
        // it a radio button.
        if (qobject_cast<const VazeGlassCheckBox*>(widget()))
            return QAccessible::CheckBox;
        if (vazeActiveMeaning(widget()) == VazeActiveMeaning::choice)
            return QAccessible::RadioButton;
        return QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        const auto* glass = qobject_cast<const VazeButton*>(widget());
        // A VazeButton with a meaning reports its active state as checked, not QAbstractButton's
        // checked state.
        if (glass && vazeActiveMeaning(glass) != VazeActiveMeaning::none) {
            state.checkable = true;
            state.checked = glass->isActive();
        } else if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        // An unavailable box is read as disabled even while the widget is enabled.
        if (const auto* box = qobject_cast<const VazeGlassCheckBox*>(widget()); box && box->isUnavailable())
            state.disabled = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        const QString name = widget()->accessibleName();
        switch (type) {
        case QAccessible::Name:
            // Marks that keep "2 Spaces" whole in a mirrored window are for drawing, not for reading.
            if (!name.isEmpty())
                return vazeWithoutDirectionMarks(name);
            // When there is no accessible name, the button text comes next and then the tooltip.
            if (!button()->text().isEmpty())
                return vazeWithoutDirectionMarks(button()->text());
            return vazeWithoutDirectionMarks(widget()->toolTip());
        case QAccessible::Description:
            // A tooltip standing in for the name is not read twice.
            if (name.isEmpty() && button()->text().isEmpty())
                return widget()->accessibleDescription();
            return QAccessibleWidget::text(type);
        default:
            return QAccessibleWidget::text(type);
        }
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (state().checkable ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (!widget()->isEnabled())
            return;
        if (actionName == pressAction() || actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

    // No key bindings are reported for any action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// One entry of a glass menu list.
class MenuListItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Both members are guarded pointers, so a deleted list or action makes the item invalid rather
    // than dangling.
    MenuListItemAccessible(VazeGlassMenuList* list, QAction* action) : list_(list), action_(action) {}

    bool isValid() const override { return list_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return list_ ? list_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text type) const override {
        if (!isValid())
            return {};
        if (type == QAccessible::Name)
            return menuLabel(action_->text());
        // A tooltip equal to the read label would repeat the name, so it is dropped.
        if (type == QAccessible::Description)
            return action_->toolTip() == menuLabel(action_->text()) ? QString() : action_->toolTip();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect row = list_->actionGeometry(action_);
        // An entry with no geometry in the list gives an empty rectangle; otherwise the row is
        // mapped to screen coordinates.
        return row.isEmpty() ? QRect() : QRect(list_->mapToGlobal(row.topLeft()), row.size());
    }

    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = list_->activeAction() == action_;
        state.focusable = !action_->isSeparator();
        // The active entry is hot-tracked and selected, but it is reported as focused only while
        // the list itself has the focus.
        state.focused = current && list_->hasFocus();
        state.hotTracked = current;
        state.selected = current;
        state.disabled = !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        const QRect row = list_->actionGeometry(action_);
        // Offscreen covers both a hidden list and a row that lies outside the list's rectangle.
        state.offscreen = !list_->isVisible() || !list_->rect().intersects(row);
        state.invisible = !list_->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || action_->isSeparator() || !action_->isEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& actionName) override {
        // Reusing actionNames refuses invalid items, separators and disabled entries.
        if (actionName != pressAction() || actionNames().isEmpty())
            return;
        // Chosen as the keyboard chooses it: the list closes, then the entry runs.
        list_->setActiveAction(action_);
        // The Return key is sent synchronously to the list, so its own key handling does the
        // choosing.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(list_, &enter);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<VazeGlassMenuList> list_;
    QPointer<QAction> action_;
};

// A glass menu list: a menu whose items are its entries.
class MenuListAccessible final : public QAccessibleWidget {
public:
    explicit MenuListAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::PopupMenu) {}

    VazeGlassMenuList* list() const { return static_cast<VazeGlassMenuList*>(widget()); }

    // The entries are asked afresh on each call, so the children follow the list's current
    // actions.
    int childCount() const override { return static_cast<int>(list()->entryActions().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAction*> actions = list()->entryActions();
        if (index < 0 || index >= static_cast<int>(actions.size()))
            return nullptr;
        return itemFor(actions[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const std::vector<QAction*> actions = list()->entryActions();
        const auto found = std::find(actions.begin(), actions.end(), child->object());
        return found == actions.end() ? -1 : static_cast<int>(found - actions.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAction* action : list()->entryActions()) {
            const QRect row = list()->actionGeometry(action);
            if (QRect(list()->mapToGlobal(row.topLeft()), row.size()).contains(x, y))
                return itemFor(action);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* active = list()->activeAction();
        return active ? itemFor(active) : nullptr;
    }

private:
    // Registering caches the item under its action, so later lookups return the same interface
    // instead of making another.
    QAccessibleInterface* itemFor(QAction* action) const {
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action))
            return known;
        auto* item = new MenuListItemAccessible(list(), action);
        QAccessible::registerAccessibleInterface(item);
        return item;
    }
};

// Open glass menus and lists are popups, which the application's own interface leaves out; here they are
// among its children while they show, next to the windows, as are the popups marked with
// vazeShowPopupToReaders.
class ApplicationAccessible final : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override { return qApp; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    // The children are rebuilt on each call; an index out of range gives null.
    QAccessibleInterface* child(int index) const override { return children().value(index); }
    int childCount() const override { return static_cast<int>(children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(children().indexOf(child));
    }
    QAccessibleInterface* focusChild() const override {
        // The focused child is the root of the focused window, or none when no window has the
        // focus.
        if (QWindow* window = QGuiApplication::focusWindow())
            return window->accessibleRoot();
        return nullptr;
    }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return QGuiApplication::applicationName();
        if (type == QAccessible::Description)
            return QCoreApplication::applicationFilePath();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    // Desktop windows and windows with no root object are skipped. A popup counts only while
    // visible and only if it is a QMenu, a glass menu list or marked for readers; non-popup
    // windows are always listed.
    static QList<QAccessibleInterface*> children() {
        QList<QAccessibleInterface*> found;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            if (window->type() == Qt::Desktop)
                continue;
            const bool popup = window->type() == Qt::Popup;
            if (popup && !window->isVisible())
                continue;
            QAccessibleInterface* root = window->accessibleRoot();
            if (!root || !root->object())
                continue;
            if (popup && !qobject_cast<QMenu*>(root->object()) &&
                !qobject_cast<VazeGlassMenuList*>(root->object()) &&
                !root->object()->property(readerPopupProperty).toBool())
                continue;
            found.append(root);
        }
        return found;
    }
};

QAccessibleInterface* kitAccessible(const QString& key, QObject* object) {
    // Only the application object under its own key gets the replacement root.
    if (key == QLatin1String("QApplication") && object == qApp)
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // A panel of its own, named by its title, rather than an unnamed pane.
    if (widget->isWindow() && widget->property(readerPopupProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // Qt's own push buttons, check boxes and tool buttons answer at their own class; what reaches the
    // abstract button is drawn here, label and all.
    if (key == QLatin1String("QAbstractButton") || key == QLatin1String("VevoZov::VazeGlassCheckBox"))
        return new ButtonAccessible(widget);
    if (key == QLatin1String("VevoZov::VazeGlassMenuList"))
        return new MenuListAccessible(widget);
    return nullptr;
}

} // namespace

void vazeInstallAccessibility() {
    // Initialising the static local runs the installation on the first call only; later calls do
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessible);
        vazeInstallTextAccessibility();
        return true;
    }();
    Q_UNUSED(installed);
}

void vazeShowPopupToReaders(QWidget* popup) {
    // children reads this mark on every call, but kitAccessible reads it only when the popup's
    // interface is created, so the Window role depends on setting it before then.
    popup->setProperty(readerPopupProperty, true);
}

void vazeSetActiveMeaning(VazeButton* button, VazeActiveMeaning meaning) {
    // Stored as an int and cast back by vazeActiveMeaning.
    button->setProperty(meaningProperty, static_cast<int>(meaning));
}

VazeActiveMeaning vazeActiveMeaning(const QWidget* button) {
    // Any widget without the property yields the enumerator with value 0.
    return static_cast<VazeActiveMeaning>(button->property(meaningProperty).toInt());
}

} // namespace VevoZov
