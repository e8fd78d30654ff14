#include "design/VazeGlassTextMenu.h"

#include "design/VazeFieldPaste.h"
#include "design/VazeGlassMenu.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace VevoZov {

VazeTextFieldActions VazeTextFieldActions::of(QLineEdit* field) {
    VazeTextFieldActions actions;
    actions.editable = !field->isReadOnly();
    actions.selectionLeaves = field->echoMode() == QLineEdit::Normal;
    // A hidden text keeps no steps: Qt's undo there only clears it, and there is no redo.
    actions.undoAvailable = field->isUndoAvailable() && (actions.selectionLeaves || !field->text().isEmpty());
    actions.redoAvailable = field->isRedoAvailable() && actions.selectionLeaves;
    actions.hasSelection = field->hasSelectedText();
    actions.hasText = !field->text().isEmpty();
    actions.undo = [field] { field->undo(); };
    actions.redo = [field] { field->redo(); };
    actions.cut = [field] { field->cut(); };
    actions.copy = [field] { field->copy(); };
    // A field whose pastes are read aside keeps that road; any other, Qt's paste.
    if (VazeFieldPaste* pastes = VazeFieldPaste::of(field))
        actions.paste = [pastes] { pastes->paste(); };
    else
        actions.paste = [field] { field->paste(); };
    actions.remove = [field] {
        if (field->hasSelectedText())
            field->del();
    };
    actions.selectAll = [field] { field->selectAll(); };
    return actions;
}

namespace {

// A plain-text and a rich-text edit answer alike, through their document.
template <typename Edit>
VazeTextFieldActions documentActions(Edit* field) {
    VazeTextFieldActions actions;
    const QTextDocument* document = field->document();
    actions.editable = !field->isReadOnly();
    actions.undoAvailable = document->isUndoAvailable();
    actions.redoAvailable = document->isRedoAvailable();
    actions.hasSelection = field->textCursor().hasSelection();
    actions.hasText = !document->isEmpty();
    actions.undo = [field] { field->undo(); };
    actions.redo = [field] { field->redo(); };
    actions.cut = [field] { field->cut(); };
    actions.copy = [field] { field->copy(); };
    actions.paste = [field] { field->paste(); };
    actions.remove = [field] { field->textCursor().removeSelectedText(); };
    actions.selectAll = [field] { field->selectAll(); };
    return actions;
}

} // namespace

VazeTextFieldActions VazeTextFieldActions::of(QPlainTextEdit* field) {
    return documentActions(field);
}

VazeTextFieldActions VazeTextFieldActions::of(QTextEdit* field) {
    return documentActions(field);
}

VazeTextFieldActions VazeTextFieldActions::of(QLabel* label) {
    VazeTextFieldActions actions;
    actions.editable = false;
    actions.hasSelection = label->hasSelectedText();
    actions.hasText = !label->text().isEmpty();
    actions.copy = [label] { vazeCopyLabelSelection(label); };
    actions.selectAll = [label] { label->setSelection(0, static_cast<int>(label->text().size())); };
    return actions;
}

VazeTextFieldActions VazeTextFieldActions::of(QAbstractItemView* rows, std::function<void()> copy) {
    VazeTextFieldActions actions;
    actions.editable = false;
    actions.hasSelection = rows->selectionModel() && rows->selectionModel()->hasSelection();
    actions.hasText = rows->model() && rows->model()->rowCount() > 0;
    actions.copy = std::move(copy);
    actions.selectAll = [rows] { rows->selectAll(); };
    return actions;
}

VazeLabelValue::~VazeLabelValue() = default;

void vazeCopyLabelSelection(QLabel* label) {
    if (!label->hasSelectedText())
        return;
    // The label's text document separates its lines by U+2029, which no other program reads as a break.
    QString shown = label->selectedText();
    shown.replace(QChar::ParagraphSeparator, u'\n');
    const auto copied = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    if (const auto* value = dynamic_cast<const VazeLabelValue*>(label))
        value->valueOf(label->selectionStart(), shown.size(), copied);
    else
        copied(shown);
}

QMenu* vazeGlassTextMenu(const VazeTextFieldActions& field, QWidget* parent) {
    auto* menu = new VazeGlassMenu(parent);
    menu->setObjectName(QStringLiteral("textFieldMenu"));
    // The window's direction, not the field's: a code editor stays left to right in Arabic, its menu not.
    menu->setLayoutDirection(parent ? parent->window()->layoutDirection()
                                    : QGuiApplication::layoutDirection());
    const VazeLanguage language = VazeLanguage::current();
    const bool editable = field.editable;
    const bool leaves = field.hasSelection && field.selectionLeaves;
    struct Item {
        const char16_t* en;
        const char16_t* tr;
        const char* objectName;
        const std::function<void()>* run;
        QKeySequence::StandardKey key;
        bool enabled;
        bool dividerAfter;
    };
    const Item items[] = {
        {u"Undo", u"Geri Al", "undoAction", &field.undo, QKeySequence::Undo, editable && field.undoAvailable,
         false},
        {u"Redo", u"Yinele", "redoAction", &field.redo, QKeySequence::Redo, editable && field.redoAvailable,
         true},
        {u"Cut", u"Kes", "cutAction", &field.cut, QKeySequence::Cut, editable && leaves, false},
        {u"Copy", u"Kopyala", "copyAction", &field.copy, QKeySequence::Copy, leaves, false},
        {u"Paste", u"Yapıştır", "pasteAction", &field.paste, QKeySequence::Paste, editable, false},
        {u"Delete", u"Sil", "deleteAction", &field.remove, QKeySequence::Delete,
         editable && field.hasSelection, true},
        {u"Select All", u"Tümünü Seç", "selectAllAction", &field.selectAll, QKeySequence::SelectAll,
         field.hasText, false},
    };
    for (const Item& item : items) {
        // Nothing that would change the text where it cannot change.
        const bool reads = item.run == &field.copy || item.run == &field.selectAll;
        if (!editable && !reads)
            continue;
        QAction* action = menu->addAction(
            vazeText(QString::fromUtf16(item.en), QString::fromUtf16(item.tr), std::nullopt, language));
        action->setObjectName(QString::fromLatin1(item.objectName));
        action->setShortcut(item.key);
        action->setEnabled(item.enabled && *item.run);
        QObject::connect(action, &QAction::triggered, menu, *item.run);
        if (item.dividerAfter && editable)
            menu->addSeparator();
    }
    return menu;
}

void vazeSelectableText(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A Tab stop too, so a keyboard user reaches it and opens its menu there; without keyboard selection,
    // whose blinking cursor would repaint an idle window.
    label->setFocusPolicy(Qt::StrongFocus);
    if (!label->findChild<VazeGlassTextMenuHook*>(QString(), Qt::FindDirectChildrenOnly))
        new VazeGlassTextMenuHook(label);
}

namespace {

// Turns Shift+F10 into the context-menu request the Menu key makes, for the widget the key goes to.
class ShiftF10Menus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        auto* target = static_cast<QWidget*>(watched);
        // At the caret where there is one, as for the Menu key.
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), key->modifiers());
        QCoreApplication::sendEvent(target, &request);
        return true;
    }
};

} // namespace

void vazeShiftF10OpensMenus() {
    static const bool installed = [] {
        qApp->installEventFilter(new ShiftF10Menus(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void vazeSelectableText(QTextEdit* text) {
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!text->findChild<VazeGlassTextMenuHook*>(QString(), Qt::FindDirectChildrenOnly))
        new VazeGlassTextMenuHook(text);
}

VazeGlassTextMenuHook::VazeGlassTextMenuHook(QWidget* field) : QObject(field) {
    setObjectName(QStringLiteral("glassTextMenuHook"));
    // A scroll area's right-click goes to its viewport, the menu key's to the area itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        area->viewport()->installEventFilter(this);
    field->installEventFilter(this);
}

bool VazeGlassTextMenuHook::eventFilter(QObject* watched, QEvent* event) {
    if (copiesLabel(event))
        return true;
    if (event->type() != QEvent::ContextMenu)
        return false;
    Q_UNUSED(watched);
    QMenu* menu = nullptr;
    auto* widget = static_cast<QWidget*>(parent());
    // That field's paste-taker opens the same menu once no paste is under way.
    if (VazeFieldPaste::of(widget))
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        menu = vazeGlassTextMenu(VazeTextFieldActions::of(line), widget);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        menu = vazeGlassTextMenu(VazeTextFieldActions::of(plain), widget);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        menu = vazeGlassTextMenu(VazeTextFieldActions::of(rich), widget);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        menu = vazeGlassTextMenu(VazeTextFieldActions::of(label), widget);
    if (!menu)
        return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    event->accept();
    return true;
}

bool VazeGlassTextMenuHook::copiesLabel(QEvent* event) const {
    // Ctrl+C on a label copies as its menu's Copy does, before any shortcut of the window and instead of
    // the text document's own copy.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* label = qobject_cast<QLabel*>(parent());
    if (!label || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) || !label->hasSelectedText())
        return false;
    if (event->type() == QEvent::KeyPress)
        vazeCopyLabelSelection(label);
    event->accept();
    return true;
}

} // namespace VevoZov
