#include "widgets/GlassTextAccessible.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace {

// How far from the offset a neighbourhood query looks for the line breaks around it.
constexpr qsizetype reach = 4096;

// Where the items of a stretch start and end (a word, the blank between two words, a sentence, a
// character or a line), 0 and its length included.
std::vector<qsizetype> itemBounds(QStringView stretch, QAccessible::TextBoundaryType type) {
    std::vector<qsizetype> bounds{0};
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
        for (qsizetype i = 0; i + 1 < stretch.size(); ++i)
            if (stretch.at(i) == u'\n')
                bounds.push_back(i + 1);
    } else {
        const auto finderType = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                                : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                    : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(finderType, stretch);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < stretch.size();
             at = finder.toNextBoundary())
            if (finderType == QTextBoundaryFinder::Grapheme ||
                (finder.boundaryReasons() &
                 (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
                bounds.push_back(at);
    }
    if (stretch.size() > 0)
        bounds.push_back(stretch.size());
    return bounds;
}

} // namespace

QString glassTextNear(const QString& text, qsizetype offset, QAccessible::TextBoundaryType type,
                      GlassTextSide side, int* start, int* end, qsizetype reach) {
    *start = *end = -1;
    const qsizetype size = text.size();
    if (offset == -1)
        offset = size;
    if (offset < 0 || offset > size)
        return {};
    if (type == QAccessible::NoBoundary) {
        if (side != GlassTextSide::at)
            return {};
        *start = 0;
        *end = GlassTextAccessibleBase::clamped(size);
        return text;
    }
    // The line holding the offset and those on either side of it, each searched at most `reach` far.
    auto lineStart = [&text, reach](qsizetype from) {
        const qsizetype stop = std::max<qsizetype>(0, from - reach);
        for (qsizetype i = from; i > stop; --i)
            if (text.at(i - 1) == u'\n')
                return i;
        return stop;
    };
    auto lineEnd = [&text, size, reach](qsizetype from) {
        const qsizetype stop = std::min(size, from + reach);
        for (qsizetype i = from; i < stop; ++i)
            if (text.at(i) == u'\n')
                return i + 1;
        return stop;
    };
    // A blank run between two lines is one item (a word of spaces): it is taken whole.
    qsizetype low = lineStart(offset);
    if (low > 0) {
        qsizetype before = low - 1;
        while (before > 0 && text.at(before - 1).isSpace() && offset - before < reach)
            --before;
        low = lineStart(before);
    }
    qsizetype high = lineEnd(offset);
    if (high < size) {
        qsizetype after = high;
        while (after < size && text.at(after).isSpace() && after - offset < reach)
            ++after;
        high = lineEnd(after);
    }
    const QStringView stretch = QStringView(text).sliced(low, high - low);
    const std::vector<qsizetype> bounds = itemBounds(stretch, type);
    qsizetype local = offset - low;
    // At the very end, the current line is the last one.
    const bool lines = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    if (lines && local == stretch.size() && local > 0 && stretch.back() != u'\n')
        --local;
    // The item holding the offset starts at the last bound at or before it.
    auto item =
        static_cast<qsizetype>(std::upper_bound(bounds.begin(), bounds.end(), local) - bounds.begin()) - 1;
    if (side == GlassTextSide::before)
        --item;
    else if (side == GlassTextSide::after)
        ++item;
    if (item < 0 || item + 1 >= static_cast<qsizetype>(bounds.size()))
        return {};
    const qsizetype from = low + bounds[static_cast<std::size_t>(item)];
    const qsizetype to = low + bounds[static_cast<std::size_t>(item) + 1];
    *start = GlassTextAccessibleBase::clamped(from);
    *end = GlassTextAccessibleBase::clamped(to);
    return text.sliced(from, to - from);
}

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

QString GlassTextAccessibleBase::around(int offset, QAccessible::TextBoundaryType type, GlassTextSide side,
                                        int* start, int* end) const {
    if (offset == -2)
        offset = cursorPosition();
    return glassTextNear(wholeText(), offset, type, side, start, end, reach);
}

QString GlassTextAccessibleBase::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                  int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, GlassTextSide::before, startOffset, endOffset);
}

QString GlassTextAccessibleBase::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, GlassTextSide::after, startOffset, endOffset);
}

QString GlassTextAccessibleBase::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return around(offset, boundaryType, GlassTextSide::at, startOffset, endOffset);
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
