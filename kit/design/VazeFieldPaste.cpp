#include "design/VazeFieldPaste.h"

#include "design/VazeGlassTextMenu.h"
#include "platform/VazeClipboardReader.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <utility>

namespace VevoZov {

namespace {

// The kit's reader for every field, made on the first paste.
VazeClipboardReader& kitReader() {
    static QPointer<VazeClipboardReader> reader;
    if (!reader)
        reader = new VazeClipboardReader(QCoreApplication::instance());
    return *reader;
}

void readWithKitReader(qsizetype maximumCharacters, QObject* context,
                       std::function<void(const QString&)> done) {
    kitReader().readTextStart(static_cast<std::size_t>(std::max<qsizetype>(maximumCharacters, 1)), context,
                              [done = std::move(done)](VazeClipboardText pasted) {
                                  done(pasted.kind == VazeClipboardText::Kind::text ? pasted.text
                                                                                    : QString());
                              });
}

// A field ends an undo step where its cursor moves, or where it is cleared: moved away and back (the
// selection as it was), or an empty field cleared, the paste becomes a step of its own, as Qt's paste
// makes it.
void endUndoStep(QLineEdit* field) {
    if (field->text().isEmpty()) {
        field->clear();
        return;
    }
    if (!field->hasSelectedText()) {
        const int cursor = field->cursorPosition();
        field->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
        field->setCursorPosition(cursor);
        return;
    }
    const int start = field->selectionStart();
    const int end = field->selectionEnd();
    const bool caretAtStart = field->cursorPosition() == start;
    field->setCursorPosition(caretAtStart ? end : start);
    if (caretAtStart)
        field->setSelection(end, start - end);
    else
        field->setSelection(start, end - start);
}

// Input that changes what the field holds or where its caret is, so it must not overtake a paste.
bool isFieldInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

VazeFieldPaste::VazeFieldPaste(QLineEdit* field) : QObject(field), field_(field), reader_(readWithKitReader) {
    setObjectName(QStringLiteral("fieldPaste"));
    field->installEventFilter(this);
}

VazeFieldPaste* VazeFieldPaste::install(QLineEdit* field) {
    if (VazeFieldPaste* existing = of(field))
        return existing;
    return new VazeFieldPaste(field);
}

VazeFieldPaste* VazeFieldPaste::of(const QObject* field) {
    return field ? field->findChild<VazeFieldPaste*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void VazeFieldPaste::paste() {
    if (pasting_) {
        waiting_.emplace_back([this] { paste(); });
        return;
    }
    if (field_->isReadOnly())
        return;
    pasting_ = true;
    reader_(field_->maxLength(), field_, [self = QPointer<VazeFieldPaste>(this)](const QString& text) {
        if (self)
            self->land(text);
    });
}

void VazeFieldPaste::perform(std::function<void()> input) {
    if (pasting_)
        waiting_.push_back(std::move(input));
    else
        input();
}

void VazeFieldPaste::land(const QString& text) {
    pasting_ = false;
    // Over the selection as it stands now, as Qt's paste would have inserted it.
    if (!field_->isReadOnly() && (!text.isEmpty() || field_->hasSelectedText())) {
        endUndoStep(field_);
        field_->insert(text);
        endUndoStep(field_);
    }
    // What came meanwhile, in order, until one of its pastes is under way again.
    while (!pasting_ && !waiting_.empty()) {
        const std::function<void()> input = std::move(waiting_.front());
        waiting_.pop_front();
        input();
    }
}

void VazeFieldPaste::showContextMenu(QPoint globalPosition) {
    // The glass text menu, whose Paste comes back here through VazeTextFieldActions.
    QMenu* menu = vazeGlassTextMenu(VazeTextFieldActions::of(field_), field_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

bool VazeFieldPaste::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_)
        return false;
    if (pasting_ && isFieldInput(event->type())) {
        std::shared_ptr<QEvent> held(event->clone());
        waiting_.emplace_back([this, held] { QCoreApplication::sendEvent(field_, held.get()); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Shift+Insert pastes the X11 selection, which stays Qt's own.
        const bool pastesSelection =
            key->key() == Qt::Key_Insert && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        if (key->matches(QKeySequence::Paste) && !pastesSelection) {
            paste();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

} // namespace VevoZov
