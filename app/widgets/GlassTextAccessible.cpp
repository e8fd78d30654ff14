/*
 * Gives a screen reader the text side of a glass text widget. interface_cast hands out the text
 * interface, text(Value) and attributes() report the whole text, and state() marks it multi-line,
 * selectable and editable unless read-only. The static notifiers turn caret moves and edits into
 * Qt accessibility events and do nothing while no assistive technology is active. told() limits
 * what a reader hears of a changed stretch to 4096 code units.
 */
#include "widgets/GlassTextAccessible.h"

void* GlassTextAccessibleBase::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString GlassTextAccessibleBase::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return wholeText();
    return QAccessibleWidget::text(type);
}

QAccessible::State GlassTextAccessibleBase::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !isReadOnly();
    state.readOnly = isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// No attributes are reported, and the offset asked about is ignored: the one attribute run always
// spans the whole text, from 0 to its size clamped to int.
QString GlassTextAccessibleBase::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = clamped(wholeText().size());
    return {};
}

void GlassTextAccessibleBase::notifyCaret(QObject* widget, qsizetype selectionStart, qsizetype selectionEnd,
                                          qsizetype position) {
    if (!QAccessible::isActive())
        return;
    // A non-empty selection is sent as a selection event that also carries the caret. An empty one
    // is sent as a plain cursor event, so a reader hears only one of the two per move.
    if (selectionStart != selectionEnd) {
        QAccessibleTextSelectionEvent selection(widget, clamped(selectionStart), clamped(selectionEnd));
        selection.setCursorPosition(clamped(position));
        QAccessible::updateAccessibility(&selection);
    } else {
        QAccessibleTextCursorEvent cursor(widget, clamped(position));
        QAccessible::updateAccessibility(&cursor);
    }
}

QString GlassTextAccessibleBase::told(QStringView changed) {
    constexpr qsizetype toldAtMost = 4096;
    // A 10,000-character paste is told as its first 4096 units, or 4095 when vazePartsCharacter
    // holds at 4096. A short stretch is told whole.
    qsizetype length = std::min(changed.size(), toldAtMost);
    if (VevoZov::vazePartsCharacter(changed, length))
        --length;
    return changed.first(length).toString();
}

QString GlassTextAccessibleBase::toldRemoved(QStringView removed) {
    return QAccessible::isActive() ? told(removed) : QString();
}

void GlassTextAccessibleBase::notifyChange(QObject* widget, const QString& text, qsizetype position,
                                           const QString& removed, qsizetype inserted) {
    if (!QAccessible::isActive())
        return;
    // The removal is announced before the insertion, both at the same position, so a replacement
    // reads as a removal followed by an insertion.
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(widget, clamped(position), removed);
        QAccessible::updateAccessibility(&event);
    }
    if (inserted > 0) {
        QAccessibleTextInsertEvent event(widget, clamped(position),
                                         told(QStringView(text).sliced(position, inserted)));
        QAccessible::updateAccessibility(&event);
    }
}
