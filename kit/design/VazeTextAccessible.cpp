#include "design/VazeTextAccessible.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace VevoZov {

namespace {

int clamped(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, 0, std::numeric_limits<int>::max()));
}

bool isLineBoundary(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
}

// Where the items of a stretch start and end (a word, the blank between two words, a sentence or a
// character), 0 and its length included.
std::vector<qsizetype> itemBounds(QStringView stretch, QAccessible::TextBoundaryType type) {
    std::vector<qsizetype> bounds{0};
    const auto finderType = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                            : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(finderType, stretch);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < stretch.size(); at = finder.toNextBoundary())
        if (finderType == QTextBoundaryFinder::Grapheme ||
            (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
            bounds.push_back(at);
    if (stretch.size() > 0)
        bounds.push_back(stretch.size());
    return bounds;
}

} // namespace

namespace {

struct Span {
    qsizetype from = -1;
    qsizetype to = -1;
};

// The line holding `at` (inside the text), or, for a line longer than reach, the piece of it holding `at`.
// A long line is cut at the multiples of half the reach that stand at least that far past its start, or one
// unit before such a multiple where a cut there would part a character, so a piece's bounds do not depend on
// the offset asked and no search goes further than reach from it.
Span lineOrPieceAt(QStringView text, qsizetype at, qsizetype reach) {
    const qsizetype size = text.size();
    const qsizetype step = reach / 2;
    qsizetype start = -1;
    const qsizetype backStop = std::max<qsizetype>(0, at - reach);
    for (qsizetype i = at; i > backStop && start < 0; --i)
        if (text.at(i - 1) == u'\n')
            start = i;
    if (start < 0 && backStop == 0)
        start = 0;
    qsizetype end = -1;
    const qsizetype forwardStop = std::min(size, at + reach);
    for (qsizetype i = at; i < forwardStop && end < 0; ++i)
        if (text.at(i) == u'\n')
            end = i + 1;
    if (end < 0 && forwardStop == size)
        end = size;
    if (start >= 0 && end >= 0 && end - start <= reach)
        return {start, end};
    // An unknown start lies more than reach back, an unknown end more than reach ahead. A multiple at or past
    // the end cuts nothing: the end stands there.
    auto isCut = [start, step](qsizetype multiple) { return start < 0 || multiple >= start + step; };
    auto cutAt = [text](qsizetype multiple) {
        return vazePartsCharacter(text, multiple) ? multiple - 1 : multiple;
    };
    const qsizetype below = at / step * step;
    qsizetype low = isCut(below) ? cutAt(below) : start;
    if (isCut(below + step) && cutAt(below + step) <= at)
        low = cutAt(below + step);
    qsizetype above = below + step;
    while (!isCut(above) || cutAt(above) <= at)
        above += step;
    qsizetype high = cutAt(above);
    if (end >= 0)
        high = std::min(high, end);
    return {low, high};
}

// The line (or piece) before, at or after an offset, as lineOrPieceAt cuts them.
Span lineNear(QStringView text, qsizetype offset, VazeTextSide side, qsizetype reach) {
    const qsizetype size = text.size();
    // At the very end the current line is the last one, or the empty one after a final line break.
    Span current{size, size};
    if (offset < size)
        current = lineOrPieceAt(text, offset, reach);
    else if (size > 0 && text.back() != u'\n')
        current = lineOrPieceAt(text, size - 1, reach);
    switch (side) {
    case VazeTextSide::before:
        return current.from > 0 ? lineOrPieceAt(text, current.from - 1, reach) : Span{};
    case VazeTextSide::at:
        return current.from < current.to ? current : Span{};
    case VazeTextSide::after:
        return current.to < size ? lineOrPieceAt(text, current.to, reach) : Span{};
    }
    return {};
}

} // namespace

VazeLaidOutLabel::~VazeLaidOutLabel() = default;

bool vazePartsCharacter(QStringView text, qsizetype at) {
    if (at <= 0 || at >= text.size())
        return false;
    const QChar before = text.at(at - 1);
    const QChar after = text.at(at);
    return (before.isHighSurrogate() && after.isLowSurrogate()) || (before == u'\r' && after == u'\n');
}

QString vazeTextNear(const QString& text, qsizetype offset, QAccessible::TextBoundaryType type,
                     VazeTextSide side, int* start, int* end, qsizetype reach) {
    *start = *end = -1;
    const qsizetype size = text.size();
    if (offset == -1)
        offset = size;
    if (offset < 0 || offset > size)
        return {};
    if (type == QAccessible::NoBoundary) {
        if (side != VazeTextSide::at)
            return {};
        *start = 0;
        *end = clamped(size);
        return text;
    }
    reach = std::max<qsizetype>(2, reach);
    if (isLineBoundary(type)) {
        const Span line = lineNear(text, offset, side, reach);
        if (line.from < 0)
            return {};
        *start = clamped(line.from);
        *end = clamped(line.to);
        return text.sliced(line.from, line.to - line.from);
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
    const qsizetype local = offset - low;
    // The item holding the offset starts at the last bound at or before it.
    auto item =
        static_cast<qsizetype>(std::upper_bound(bounds.begin(), bounds.end(), local) - bounds.begin()) - 1;
    if (side == VazeTextSide::before)
        --item;
    else if (side == VazeTextSide::after)
        ++item;
    if (item < 0 || item + 1 >= static_cast<qsizetype>(bounds.size()))
        return {};
    const qsizetype from = low + bounds[static_cast<std::size_t>(item)];
    const qsizetype to = low + bounds[static_cast<std::size_t>(item) + 1];
    *start = clamped(from);
    *end = clamped(to);
    return text.sliced(from, to - from);
}

QString VazeTextLookup::near(int offset, QAccessible::TextBoundaryType type, VazeTextSide side, int* start,
                             int* end) const {
    *start = *end = -1;
    const qsizetype size = shownSize();
    qsizetype at = offset == -2 ? cursorPosition() : offset == -1 ? size : offset;
    if (at < 0 || at > size)
        return {};
    if (type == QAccessible::NoBoundary) {
        if (side != VazeTextSide::at)
            return {};
        *start = 0;
        *end = clamped(size);
        return shownSlice(0, size);
    }
    // vazeTextNear reads at most two reaches to either side of the offset: a third keeps every answer the
    // one the whole text gives. The stretch starts at a multiple of half the reach, so the multiples where
    // the pieces of a long line are cut stay those of the whole text.
    const qsizetype step = vazeTextReach / 2;
    const qsizetype from = std::max<qsizetype>(0, at - 3 * vazeTextReach) / step * step;
    const qsizetype to = std::min(size, at + 3 * vazeTextReach);
    const QString stretch = shownSlice(from, to);
    const QString found = vazeTextNear(stretch, at - from, type, side, start, end, vazeTextReach);
    if (*start >= 0) {
        *start = clamped(*start + from);
        *end = clamped(*end + from);
    }
    return found;
}

QString VazeTextLookup::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return near(offset, boundaryType, VazeTextSide::before, startOffset, endOffset);
}

QString VazeTextLookup::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const {
    return near(offset, boundaryType, VazeTextSide::at, startOffset, endOffset);
}

QString VazeTextLookup::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return near(offset, boundaryType, VazeTextSide::after, startOffset, endOffset);
}

namespace {

// Qt's own interface for a widget, with the neighbourhood queries answered by the kit. Qt's interfaces for
// its widgets cannot be derived from outside Qt, so Qt's is made (and kept in its cache, which deletes it
// with the widget) and everything else is handed to it.
class StockBackedText : public QAccessibleInterface, public VazeTextLookup {
public:
    StockBackedText(QWidget* widget, QAccessible::Id stock) : widget_(widget), stock_(stock) {}

    QAccessibleInterface* stock() const {
        return widget_ ? QAccessible::accessibleInterface(stock_) : nullptr;
    }
    QAccessibleTextInterface* stockText() const {
        QAccessibleInterface* own = stock();
        return own ? own->textInterface() : nullptr;
    }
    QWidget* widget() const { return widget_; }

    bool isValid() const override {
        QAccessibleInterface* own = stock();
        return own && own->isValid();
    }
    QObject* object() const override { return widget_; }
    QWindow* window() const override {
        QAccessibleInterface* own = stock();
        return own ? own->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QAccessibleInterface* own = stock();
        return own ? own->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override {
        QAccessibleInterface* own = stock();
        return own ? own->focusChild() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* own = stock();
        return own ? own->childAt(x, y) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QAccessibleInterface* own = stock();
        return own ? own->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        QAccessibleInterface* own = stock();
        return own ? own->child(index) : nullptr;
    }
    int childCount() const override {
        QAccessibleInterface* own = stock();
        return own ? own->childCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        QAccessibleInterface* own = stock();
        return own ? own->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text type) const override {
        QAccessibleInterface* own = stock();
        return own ? own->text(type) : QString();
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (QAccessibleInterface* own = stock())
            own->setText(type, text);
    }
    QRect rect() const override {
        QAccessibleInterface* own = stock();
        return own ? own->rect() : QRect();
    }
    QAccessible::Role role() const override {
        QAccessibleInterface* own = stock();
        return own ? own->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessibleInterface* own = stock();
        if (own)
            return own->state();
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    QColor foregroundColor() const override {
        QAccessibleInterface* own = stock();
        return own ? own->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        QAccessibleInterface* own = stock();
        return own ? own->backgroundColor() : QColor();
    }
    void virtual_hook(int id, void* data) override {
        if (QAccessibleInterface* own = stock())
            own->virtual_hook(id, data);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        QAccessibleInterface* own = stock();
        if (type == QAccessible::TextInterface)
            return own && own->textInterface() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return own ? own->interface_cast(type) : nullptr;
    }

    // The text interface but for the neighbourhood queries is Qt's.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (QAccessibleTextInterface* own = stockText())
            own->selection(index, start, end);
    }
    int selectionCount() const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->selectionCount() : 0;
    }
    void addSelection(int start, int end) override {
        if (QAccessibleTextInterface* own = stockText())
            own->addSelection(start, end);
    }
    void removeSelection(int index) override {
        if (QAccessibleTextInterface* own = stockText())
            own->removeSelection(index);
    }
    void setSelection(int index, int start, int end) override {
        if (QAccessibleTextInterface* own = stockText())
            own->setSelection(index, start, end);
    }
    int cursorPosition() const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->cursorPosition() : 0;
    }
    void setCursorPosition(int position) override {
        if (QAccessibleTextInterface* own = stockText())
            own->setCursorPosition(position);
    }
    QString text(int start, int end) const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->text(start, end) : QString();
    }
    int characterCount() const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->characterCount() : 0;
    }
    QRect characterRect(int offset) const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->characterRect(offset) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        QAccessibleTextInterface* own = stockText();
        return own ? own->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int start, int end) override {
        if (QAccessibleTextInterface* own = stockText())
            own->scrollToSubstring(start, end);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
        QAccessibleTextInterface* own = stockText();
        return own ? own->attributes(offset, startOffset, endOffset) : QString();
    }

protected:
    qsizetype shownSize() const override { return characterCount(); }
    QString shownSlice(qsizetype from, qsizetype to) const override {
        return text(clamped(from), clamped(to));
    }

private:
    QPointer<QWidget> widget_;
    QAccessible::Id stock_;
};

// A line field reads as it shows: a secret one as its masks (or nothing), never the secret; its text,
// count and offsets all count in what it shows.
class LineEditText final : public StockBackedText {
public:
    using StockBackedText::StockBackedText;
    using StockBackedText::text;

    QLineEdit* field() const { return qobject_cast<QLineEdit*>(widget()); }

    QString text(int start, int end) const override {
        QLineEdit* shown = field();
        if (!shown)
            return {};
        const QString all = shown->displayText();
        start = std::clamp(start, 0, clamped(all.size()));
        end = std::clamp(end, start, clamped(all.size()));
        return all.sliced(start, end - start);
    }
    int characterCount() const override {
        QLineEdit* shown = field();
        return shown ? clamped(shown->displayText().size()) : 0;
    }

    // Qt's bridge asks a range's characters one by one, and Qt's own answer lays the field's text out up to
    // the offset each time: a left-to-right text is answered from the advances of its characters, measured
    // once for each text.
    QRect characterRect(int offset) const override {
        QLineEdit* shown = field();
        if (!shown)
            return {};
        const QString all = shown->displayText();
        if (offset < 0 || offset >= all.size())
            return {};
        if (!placed(all, shown->font()))
            return StockBackedText::characterRect(offset);
        const auto at = static_cast<std::size_t>(offset);
        const int x = static_cast<int>(std::round(placedX_[at]));
        const int width = std::max(1, static_cast<int>(std::round(placedX_[at + 1])) - x);
        return {shown->mapToGlobal(QPoint(x, shown->textMargins().top())), QSize(width, placedHeight_)};
    }

private:
    // Measures the places of a text's characters unless they are known; false for a text with a
    // right-to-left character, whose places only a layout of it knows.
    bool placed(const QString& all, const QFont& font) const {
        if (all.constData() == placedText_.constData() && all.size() == placedText_.size() &&
            font == placedFont_)
            return placedLeftToRight_;
        placedText_ = all;
        placedFont_ = font;
        placedX_.assign(1, 0);
        placedLeftToRight_ = std::none_of(all.begin(), all.end(), [](QChar c) {
            const QChar::Direction direction = c.direction();
            return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
                   direction == QChar::DirRLO || direction == QChar::DirRLI;
        });
        if (!placedLeftToRight_)
            return false;
        const QFontMetricsF metrics(font);
        placedHeight_ = QFontMetrics(font).height();
        QHash<char16_t, qreal> widths;
        // Qt's layouts stop tabs every 80 pixels unless told otherwise, and a field tells them nothing.
        constexpr qreal tabStop = 80;
        placedX_.reserve(static_cast<std::size_t>(all.size()) + 1);
        for (qsizetype i = 0; i < all.size(); ++i) {
            const char16_t unit = all.at(i).unicode();
            qreal width = 0;
            if (unit == u'\t') {
                // To the next of the layout's tab stops.
                const qreal x = placedX_.back();
                width = (std::floor(x / tabStop) + 1) * tabStop - x;
            } else if (QChar::isHighSurrogate(unit) && i + 1 < all.size() && all.at(i + 1).isLowSurrogate()) {
                width = metrics.horizontalAdvance(all.sliced(i, 2));
            } else if (!QChar::isLowSurrogate(unit) || i == 0 || !all.at(i - 1).isHighSurrogate()) {
                const auto known = widths.constFind(unit);
                width = known != widths.cend() ? *known
                                               : *widths.insert(unit, metrics.horizontalAdvance(QChar(unit)));
            }
            placedX_.push_back(placedX_.back() + width);
        }
        return true;
    }

    mutable QString placedText_;
    mutable QFont placedFont_;
    mutable std::vector<qreal> placedX_;
    mutable int placedHeight_ = 0;
    mutable bool placedLeftToRight_ = true;
};

// A label as Qt reads it (its text is its name), which also offers its text while it can be selected.
class LabelText final : public StockBackedText {
public:
    using StockBackedText::StockBackedText;

    QLabel* label() const { return qobject_cast<QLabel*>(widget()); }
    using StockBackedText::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            QLabel* shown = label();
            const bool selectable =
                shown && (shown->textInteractionFlags() &
                          (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
            return selectable || laidOut() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        }
        return StockBackedText::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        QLabel* shown = label();
        if (index == 0 && shown && shown->hasSelectedText()) {
            *start = shown->selectionStart();
            *end = *start + clamped(shown->selectedText().size());
        }
    }
    int selectionCount() const override {
        QLabel* shown = label();
        return shown && shown->hasSelectedText() ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        if (QLabel* shown = label())
            shown->setSelection(0, 0);
    }
    void setSelection(int, int start, int end) override {
        if (QLabel* shown = label())
            shown->setSelection(start, std::max(0, end - start));
    }
    // A label has no caret of its own: the end of its selection stands for it.
    int cursorPosition() const override {
        int start = 0;
        int end = 0;
        selection(0, &start, &end);
        return end;
    }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int start, int end) const override {
        const QString all = plainText();
        start = std::clamp(start, 0, clamped(all.size()));
        end = std::clamp(end, start, clamped(all.size()));
        return all.sliced(start, end - start);
    }
    int characterCount() const override { return clamped(plainText().size()); }
    QRect characterRect(int offset) const override {
        const VazeLaidOutLabel* places = laidOut();
        if (!places)
            return {};
        const QRect box = places->characterBox(offset);
        return box.isEmpty() ? QRect() : QRect(label()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    const VazeLaidOutLabel* laidOut() const { return dynamic_cast<const VazeLaidOutLabel*>(label()); }

    // The text as the label shows it: a rich one without its markup.
    QString plainText() const {
        QLabel* shown = label();
        if (!shown)
            return {};
        const bool rich = shown->textFormat() == Qt::RichText ||
                          (shown->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown->text()));
        return rich ? QTextDocumentFragment::fromHtml(shown->text()).toPlainText() : shown->text();
    }
};

// The widget whose Qt interface is being made, which this factory leaves to Qt.
QObject* makingStockFor = nullptr;

QAccessibleInterface* textAccessible(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || object == makingStockFor)
        return nullptr;
    const bool line = qobject_cast<QLineEdit*>(object) != nullptr;
    const bool label = !line && qobject_cast<QLabel*>(object) != nullptr;
    if (!line && !label && !qobject_cast<QTextEdit*>(object) && !qobject_cast<QPlainTextEdit*>(object))
        return nullptr;
    QObject* outer = makingStockFor;
    makingStockFor = object;
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(object);
    makingStockFor = outer;
    if (!stock)
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QAccessible::Id id = QAccessible::uniqueId(stock);
    if (line)
        return new LineEditText(widget, id);
    if (label)
        return new LabelText(widget, id);
    return new StockBackedText(widget, id);
}

} // namespace

namespace {

// The handler that took events before the kit's; none when Qt's platform bridge took them.
QAccessible::UpdateHandler earlierUpdateHandler = nullptr;

void handOn(QAccessibleEvent* event) {
    if (earlierUpdateHandler) {
        earlierUpdateHandler(event);
        return;
    }
    // Qt gave a table its model change before calling the handler, and would give it again (moving its
    // cells twice); this Qt's Linux bridge does nothing with the event.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // Qt hands an event to its platform bridge while no handler is installed.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

// Qt's line field announces what is typed, pasted, dropped, cut, undone or set as it is, whatever it shows.
void maskSecretEvents(QAccessibleEvent* event) {
    const std::unique_ptr<QAccessibleEvent> masked = vazeMaskedSecretEvent(*event);
    handOn(masked ? masked.get() : event);
}

} // namespace

std::unique_ptr<QAccessibleEvent> vazeMaskedSecretEvent(const QAccessibleEvent& event) {
    auto* field = qobject_cast<QLineEdit*>(event.object());
    if (!field || field->echoMode() == QLineEdit::Normal)
        return nullptr;
    QStyleOption option;
    option.initFrom(field);
    const auto mask = static_cast<char16_t>(
        field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, field));
    const bool shows = field->echoMode() != QLineEdit::NoEcho;
    auto masks = [mask, shows](const QString& text) {
        return shows ? QString(text.size(), mask) : QString();
    };
    std::unique_ptr<QAccessibleEvent> masked;
    switch (event.type()) {
    case QAccessible::TextInserted: {
        const auto& inserted = static_cast<const QAccessibleTextInsertEvent&>(event);
        masked = std::make_unique<QAccessibleTextInsertEvent>(field, inserted.changePosition(),
                                                              masks(inserted.textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& removed = static_cast<const QAccessibleTextRemoveEvent&>(event);
        masked = std::make_unique<QAccessibleTextRemoveEvent>(field, removed.changePosition(),
                                                              masks(removed.textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& updated = static_cast<const QAccessibleTextUpdateEvent&>(event);
        masked = std::make_unique<QAccessibleTextUpdateEvent>(
            field, updated.changePosition(), masks(updated.textRemoved()), masks(updated.textInserted()));
        break;
    }
    case QAccessible::ValueChanged: {
        const QVariant value = static_cast<const QAccessibleValueChangeEvent&>(event).value();
        if (value.metaType() != QMetaType::fromType<QString>())
            return nullptr;
        masked = std::make_unique<QAccessibleValueChangeEvent>(field, masks(value.toString()));
        break;
    }
    default:
        return nullptr;
    }
    if (auto* cursor = dynamic_cast<QAccessibleTextCursorEvent*>(masked.get()))
        cursor->setCursorPosition(static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition());
    masked->setChild(event.child());
    return masked;
}

void vazeInstallTextAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(textAccessible);
        earlierUpdateHandler = QAccessible::installUpdateHandler(maskSecretEvents);
        return true;
    }();
    Q_UNUSED(installed);
}

bool vazeTextAnswersNearby(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
    return !text || dynamic_cast<VazeTextLookup*>(text) != nullptr;
}

} // namespace VevoZov
