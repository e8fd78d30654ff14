#include "design/VazeFieldPaste.h"

#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassToolTip.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeClipboardReader.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <limits>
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
                       std::function<void(const VazeClipboardText&)> done) {
    // A UTF-16 unit takes at most three bytes of UTF-8, so a text within the characters is within these
    // bytes; a longer one is not fetched whole.
    const qsizetype characters = std::max<qsizetype>(maximumCharacters, 1);
    kitReader().readText(3 * static_cast<std::size_t>(characters), context,
                         [done = std::move(done), characters](VazeClipboardText pasted) {
                             if (pasted.kind == VazeClipboardText::Kind::text &&
                                 pasted.text.size() > characters)
                                 pasted = {VazeClipboardText::Kind::tooLarge, {}};
                             done(pasted);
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
    reader_(field_->maxLength(), field_,
            [self = QPointer<VazeFieldPaste>(this)](const VazeClipboardText& pasted) {
                if (self)
                    self->land(pasted);
            });
}

QString VazeFieldPaste::refusalText(qsizetype limit) {
    const QString count = QString::number(limit);
    return vazeText(QStringLiteral("Not pasted: this field holds at most %1 characters.").arg(count),
                    QStringLiteral("Yapıştırılmadı: bu alan en fazla %1 karakter alır.").arg(count),
                    std::nullopt, VazeLanguage::current());
}

bool VazeFieldPaste::fits(qsizetype length) {
    const qsizetype kept = field_->text().size() - field_->selectionLength();
    if (length <= field_->maxLength() - kept)
        return true;
    VazeGlassToolTip::showText(field_->mapToGlobal(QPoint(0, field_->height() / 2)),
                               refusalText(field_->maxLength()), field_);
    return false;
}

void VazeFieldPaste::perform(std::function<void()> input) {
    if (pasting_)
        waiting_.push_back(std::move(input));
    else
        input();
}

void VazeFieldPaste::land(const VazeClipboardText& pasted) {
    pasting_ = false;
    const bool tooLarge = pasted.kind == VazeClipboardText::Kind::tooLarge;
    const QString text = pasted.kind == VazeClipboardText::Kind::text ? pasted.text : QString();
    // Over the selection as it stands now, as Qt's paste would have inserted it; whole or not at all.
    if (!field_->isReadOnly() && (tooLarge || !text.isEmpty() || field_->hasSelectedText()) &&
        fits(tooLarge ? std::numeric_limits<qsizetype>::max() : text.size())) {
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
        // A character typed into a full field is not lost without a word.
        if (!field_->isReadOnly() && !key->text().isEmpty() && key->text().front().isPrint())
            fits(key->text().size());
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!field_->isReadOnly() && drop->mimeData() && drop->mimeData()->hasText() &&
            !fits(drop->mimeData()->text().size())) {
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

} // namespace VevoZov
