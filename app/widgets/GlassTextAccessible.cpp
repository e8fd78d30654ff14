#include "widgets/GlassTextAccessible.h"

namespace {

// How far from the offset a neighbourhood query looks for the line breaks around it.
constexpr qsizetype reach = 4096;

} // namespace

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

QString GlassTextAccessibleBase::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = clamped(wholeText().size());
    return {};
}

QString GlassTextAccessibleBase::around(int offset, QAccessible::TextBoundaryType type, Side side, int* start,
                                        int* end) const {
    const QString& all = wholeText();
    const qsizetype size = all.size();
    if (offset == -2)
        offset = cursorPosition();
    const qsizetype at = std::clamp<qsizetype>(offset, 0, size);
    // The line holding the offset and those on either side of it, each searched at most `reach` far.
    auto lineStart = [&all](qsizetype from) {
        const qsizetype stop = std::max<qsizetype>(0, from - reach);
        for (qsizetype i = from; i > stop; --i)
            if (all.at(i - 1) == u'\n')
                return i;
        return stop;
    };
    auto lineEnd = [&all, size](qsizetype from) {
        const qsizetype stop = std::min(size, from + reach);
        for (qsizetype i = from; i < stop; ++i)
            if (all.at(i) == u'\n')
                return i + 1;
        return stop;
    };
    qsizetype low = lineStart(at);
    if (low > 0)
        low = lineStart(low - 1);
    qsizetype high = lineEnd(at);
    if (high < size)
        high = lineEnd(high);
    const GlassPlainTextInterface stretch(all.sliced(low, high - low));
    const int local = static_cast<int>(at - low);
    QString found;
    switch (side) {
    case Side::before:
        found = stretch.textBeforeOffset(local, type, start, end);
        break;
    case Side::at:
        found = stretch.textAtOffset(local, type, start, end);
        break;
    case Side::after:
        found = stretch.textAfterOffset(local, type, start, end);
        break;
    }
    if (*start >= 0 && *end >= 0) {
        *start += static_cast<int>(low);
        *end += static_cast<int>(low);
    }
    return found;
}

QString GlassTextAccessibleBase::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                  int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, Side::before, startOffset, endOffset);
}

QString GlassTextAccessibleBase::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, Side::after, startOffset, endOffset);
}

QString GlassTextAccessibleBase::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, Side::at, startOffset, endOffset);
}

void GlassTextAccessibleBase::notifyCaret(QObject* widget, qsizetype selectionStart, qsizetype selectionEnd,
                                          qsizetype position) {
    if (!QAccessible::isActive())
        return;
    if (selectionStart != selectionEnd) {
        QAccessibleTextSelectionEvent selection(widget, clamped(selectionStart), clamped(selectionEnd));
        selection.setCursorPosition(clamped(position));
        QAccessible::updateAccessibility(&selection);
    } else {
        QAccessibleTextCursorEvent cursor(widget, clamped(position));
        QAccessible::updateAccessibility(&cursor);
    }
}

void GlassTextAccessibleBase::notifyChange(QObject* widget, const QString& text, qsizetype position,
                                           qsizetype removed, qsizetype inserted) {
    if (!QAccessible::isActive())
        return;
    constexpr qsizetype toldAtMost = 4096;
    if (removed > 0) {
        QAccessibleTextRemoveEvent event(widget, clamped(position), QString());
        QAccessible::updateAccessibility(&event);
    }
    if (inserted > 0) {
        QAccessibleTextInsertEvent event(widget, clamped(position),
                                         text.sliced(position, std::min(inserted, toldAtMost)));
        QAccessible::updateAccessibility(&event);
    }
}
