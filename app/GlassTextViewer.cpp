/*
 * A read-only, scrollable text view that splits its text into rows and paints only the rows in
 * view, in a monospaced font. Rows break at line breaks, at rowLength characters, and optionally
 * at the viewport width. The row index (rowStarts_) is built in timed turns by indexSome, driven
 * by a zero-interval timer, so scroll bars, painting and hit tests only see the rows indexed so
 * far. setText keeps the scroll position and reuses unchanged rows when the new text is about as
 * long as the old one; pendingRow_ and pendingTop_ hold a wanted top row until its rows exist.
 * Selection is an anchor/position pair of offsets set by mouse and keys and copied to the
 * clipboard.
 */
#include "GlassTextViewer.h"

#include <cstring>

#include "SharedToolComponents.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace VevoZov;

namespace {

// Printable ASCII only: such a run is as wide as its length in the monospaced font's advance.
bool isPlain(const QChar* text, qsizetype length) {
    // Subtracting 0x20 as char16_t wraps control characters to large values, so one unsigned
    // compare catches both ends: '\t' (0x09) becomes 0xFFE9 and is flagged, '~' (0x7e) becomes
    // 0x5e and passes, DEL (0x7f) becomes 0x5f and is flagged. The bits are OR-ed without
    // branching; an empty run counts as plain.
    const auto* units = reinterpret_cast<const char16_t*>(text);
    unsigned special = 0;
    for (qsizetype i = 0; i < length; ++i)
        special |= static_cast<unsigned>(static_cast<char16_t>(units[i] - 0x20) >= 0x5f);
    return special == 0;
}

// A surrogate of either half counts, so any character outside the Basic Multilingual Plane joins
// the word around it.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate();
}

// Scroll bar ranges are int: negative counts become 0 and counts past INT_MAX are capped.
int clampedInt(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

GlassTextViewer::GlassTextViewer(QWidget* parent)
    : QAbstractScrollArea(parent), indexTimer_(new QTimer(this)), autoScrollTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("textViewer"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFont(VazeFonts::monospaced(12.5));
    setStyleSheet(QStringLiteral("GlassTextViewer { background: transparent; border: none; }") +
                  glassScrollBarStyleSheet());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A scroll by the user wins over a position still waiting for its rows.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { pendingTop_ = pendingRow_ = -1; });

    // Zero interval: each timer turn runs when the event loop is next idle, so input and painting
    // interleave with indexing.
    indexTimer_->setInterval(0);
    // No length limit here: a timer turn ends only on the time budget, the end of the text or a
    // spliced tail.
    connect(indexTimer_, &QTimer::timeout, this,
            [this] { indexSome(std::numeric_limits<qsizetype>::max()); });
    // Drives autoScroll every 40 ms while a drag selection is held outside the viewport.
    autoScrollTimer_->setInterval(40);
    connect(autoScrollTimer_, &QTimer::timeout, this, &GlassTextViewer::autoScroll);

    // The metrics must be read before the first index, because rowEnd and wrapWidth use advance_
    // and rowHeight_.
    readFontMetrics();
    restartIndex(0, 0, 0);
}

GlassTextViewer::~GlassTextViewer() = default;

void GlassTextViewer::readFontMetrics() {
    // Called again on every font change; all metrics are derived from the widget's current font.
    const QFontMetricsF metrics(font());
    // The advance as the text engine lays out a run, rounding included.
    advance_ = metrics.horizontalAdvance(QString(64, u'x')) / 64;
    // At least 1, so visibleRowCount and hitTest never divide by zero.
    rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::round(metrics.ascent()));
    // Qt's plain-text editors put tab stops every 80 pixels; the input panels do too.
    tabWidth_ = 80;
    // Cached widths belong to the previous font and would misplace text.
    widths_.clear();
}

// ---- Index ----

void GlassTextViewer::setText(const QString& text) {
    // Example of the size test below: with 1000 characters shown, a new text of 750 to 1333
    // characters keeps the position; anything else scrolls to the top.
    const qsizetype old = text_.size();
    // A text about as long as the one shown (a recomputed output after an edit) keeps the scroll position.
    const bool keep = old > 0 && text.size() >= old - old / 4 && text.size() <= old + old / 3;
    // Both are read before text_ changes, since they come from the old index.
    const qsizetype keepOffset = keep ? firstVisibleOffset() : 0;
    const qsizetype keepRow = keep ? firstVisibleRow() : 0;
    if (!keep)
        horizontalScrollBar()->setValue(0);
    // A recomputed output mostly shares its start with the one shown: those rows stay indexed.
    const qsizetype shared = keep ? sharedPrefixLength(text_, text) : 0;
    // Its end too, when the old index is whole: the rows past the change are the old ones, moved.
    const qsizetype suffix = keep && !isIndexing() ? sharedSuffixLength(text_, text, shared) : 0;
    // The shift that turns old offsets in the shared end into new ones.
    const qsizetype delta = text.size() - old;
    text_ = text;
    // The old selection is visible; it is cleared below, so the view is repainted.
    if (hasSelection())
        viewport()->update();
    // Offsets into the old text are meaningless in the new one, so the selection collapses to the
    // start and any drag ends.
    anchor_ = position_ = 0;
    selecting_ = false;
    autoScrollTimer_->stop();
    // A small text after a huge one gives the huge index back.
    if (text_.size() < 64 * 1024 && rowStarts_.capacity() > (1u << 20))
        std::vector<qsizetype>().swap(rowStarts_);
    // About one row per 32 characters, capped at 4M entries so a huge text does not reserve more
    // than that up front.
    rowStarts_.reserve(std::min<std::size_t>(static_cast<std::size_t>(text_.size()) / 32 + 1, 1u << 22));
    // The same row number stays at the top, as an editor replacing a few lines keeps its scroll value.
    if (!resumeIndex(shared, suffix, delta, keepRow, keepOffset))
        restartIndex(0, keepRow, keepOffset);
}

qsizetype GlassTextViewer::sharedPrefixLength(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    // Implicitly shared strings with the same buffer are equal without comparing.
    if (a.constData() == b.constData())
        return length;
    // Whole 4096-unit blocks go through memcmp; the block that differs, or the remainder, is then
    // scanned one unit at a time. Example: strings first differing at 5000 pass one block to 4096,
    // then the loop below stops at 5000.
    constexpr qsizetype block = 4096;
    qsizetype at = 0;
    while (at + block <= length &&
           std::memcmp(a.constData() + at, b.constData() + at, block * sizeof(QChar)) == 0)
        at += block;
    while (at < length && a.at(at) == b.at(at))
        ++at;
    return at;
}

qsizetype GlassTextViewer::sharedSuffixLength(const QString& a, const QString& b, qsizetype prefix) {
    // Limited to what the prefix leaves so prefix and suffix never overlap. Example: "abcXdef" and
    // "abcYYdef" with prefix 3 allow 4, and the match from the end stops at X/Y with 3.
    const qsizetype length = std::min(a.size(), b.size()) - prefix;
    const QChar* endA = a.constData() + a.size();
    const QChar* endB = b.constData() + b.size();
    constexpr qsizetype block = 4096;
    qsizetype at = 0;
    while (at + block <= length &&
           std::memcmp(endA - at - block, endB - at - block, block * sizeof(QChar)) == 0)
        at += block;
    while (at < length && endA[-at - 1] == endB[-at - 1])
        ++at;
    return at;
}

bool GlassTextViewer::resumeIndex(qsizetype shared, qsizetype suffix, qsizetype delta, qsizetype keepRow,
                                  qsizetype keepOffset) {
    tailRows_.clear();
    // A row's end depends on the text up to a row's length past its start; rows starting that far before
    // the first change are the same in the new text. The widest row so far stays as an upper bound.
    const qsizetype safe = shared - rowLength - 2;
    // A full restart is needed when too little is shared, there is no complete row to keep, or the
    // wrap width has changed since the old rows were made.
    if (safe <= 0 || rowStarts_.size() < 2 || (wraps_ && wrapWidth() != indexedWrapWidth_))
        return false;
    // The first row starting past safe; every row before it is kept.
    auto kept = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), safe);
    // With fewer than two kept rows the old index is dropped entirely.
    if (kept - rowStarts_.begin() < 2)
        return false;
    // The kept rows are finished; the turn below continues from the last of them.
    indexTimer_->stop();
    // A row that starts a line inside the shared end (its line break shared too) is followed by the same
    // rows as before: the rows only depend on the text from a line's start on.
    if (suffix > 0) {
        // Old rows are in old offsets; a row at or past oldSize - suffix + 1 has its preceding
        // character inside the shared end.
        const qsizetype oldSize = text_.size() - delta;
        for (auto row = std::lower_bound(kept, rowStarts_.end(), oldSize - suffix + 1);
             row != rowStarts_.end(); ++row) {
            // The character before the row, looked up in the new text; only a row that begins a
            // line qualifies.
            if (text_.at(*row - 1 + delta) != u'\n')
                continue;
            tailRows_.reserve(static_cast<std::size_t>(rowStarts_.end() - row));
            // Every row from there on is moved by delta into the new text; indexSome splices them
            // in when it reaches the first.
            for (auto moved = row; moved != rowStarts_.end(); ++moved)
                tailRows_.push_back(*moved + delta);
            break;
        }
    }
    // The last kept row is now the one being continued, so its end is searched for again.
    rowStarts_.erase(kept, rowStarts_.end());
    // Forces a fresh line-break search from the last kept row start.
    lineEnd_ = -1;
    searched_ = rowStarts_.back();
    pendingTop_ = -1;
    // The old top row number is restored once that many rows exist.
    pendingRow_ = keepRow > 0 ? keepRow : -1;
    // Indexes at once up to the old top offset, plus a first turn's worth past it.
    indexSome(std::max<qsizetype>(keepOffset - rowStarts_.back(), 0) + firstTurnLength);
    return true;
}

// keepOffset becomes a pending top offset, keepRow a pending top row; readAhead only widens the
// first turn.
void GlassTextViewer::restartIndex(qsizetype keepOffset, qsizetype keepRow, qsizetype readAhead) {
    indexTimer_->stop();
    tailRows_.clear();
    rowStarts_.clear();
    rowStarts_.push_back(0);
    lineEnd_ = -1;
    searched_ = 0;
    widestRow_ = 0;
    indexedWrapWidth_ = wrapWidth();
    // An offset whose row is scrolled to the top once indexed.
    pendingTop_ = keepOffset > 0 ? keepOffset : -1;
    pendingRow_ = keepRow > 0 ? keepRow : -1;
    // Nothing to restore: the view starts at the top.
    if (pendingTop_ < 0 && pendingRow_ < 0)
        verticalScrollBar()->setValue(0);
    // The rows up to the kept position come at once when the budget allows, so the view does not jump.
    indexSome(std::max(keepOffset, readAhead) + firstTurnLength);
}

// The timer runs exactly while the index is unfinished.
bool GlassTextViewer::isIndexing() const {
    return indexTimer_->isActive();
}

void GlassTextViewer::indexSome(qsizetype limit) {
    // Guards resizeEvent from restarting the index while this turn changes the scroll bars.
    inIndexTurn_ = true;
    QElapsedTimer turn;
    turn.start();
    const qsizetype size = text_.size();
    // Index of the row being continued: only this row and those after it can need repainting.
    const auto firstNewRow = static_cast<qsizetype>(rowStarts_.size()) - 1;
    qsizetype start = rowStarts_.back();
    // Written as a comparison so a limit of the maximum qsizetype cannot overflow start + limit.
    const qsizetype stop = limit >= size - start ? size : start + limit;
    bool complete = false;
    // rows counts rows made in this turn; the clock is read only every 64 rows.
    for (int rows = 1;; ++rows) {
        // The line break is looked for a row's length ahead at a time, so a line of many megabytes costs
        // its length once, spread over the turns, never in one search.
        if (lineEnd_ < start) {
            // searched_ remembers how far the current line has been searched, so no part of it is
            // searched twice.
            const qsizetype from = std::max(start, searched_);
            const qsizetype to = std::min(size, start + rowLength + 2);
            const qsizetype found = QStringView(text_).sliced(from, to - from).indexOf(u'\n');
            // A window that reaches the end with no break means the line ends at the text's end.
            searched_ = found >= 0 ? from + found + 1 : to;
            if (found >= 0)
                lineEnd_ = from + found;
            else if (to == size)
                lineEnd_ = size;
        }
        // A CR before the line break is part of the break: it never shows, nor gets a row of its own. A
        // line going on past the part searched has content up to there at least.
        qsizetype contentEnd = lineEnd_;
        // lineEnd_ still before start means the break is not found yet.
        if (lineEnd_ < start)
            contentEnd = searched_;
        else if (lineEnd_ < size && lineEnd_ > start && text_.at(lineEnd_ - 1) == u'\r')
            contentEnd = lineEnd_ - 1;
        // Example with "ab\r\ncd": the first line has lineEnd_ 3 and content end 2, so the row is
        // [0,2) and the next row starts at 4.
        const qsizetype end = rowEnd(start, contentEnd);
        if (end >= contentEnd && lineEnd_ >= size) {
            complete = true;
            break;
        }
        // A row that took the line's content moves past its line break; a row broken inside a line
        // continues at its end.
        start = end >= contentEnd ? lineEnd_ + 1 : end;
        // Rows can only be reused when the new row starts exactly where a moved row does.
        if (!tailRows_.empty() && start >= tailRows_.front()) {
            // The unchanged end: its rows are known.
            if (start == tailRows_.front()) {
                rowStarts_.insert(rowStarts_.end(), tailRows_.begin(), tailRows_.end());
                tailRows_.clear();
                complete = true;
                break;
            }
            // The new rows skipped past the old ones: the moved rows no longer line up and are
            // dropped.
            tailRows_.clear();
        }
        // The row stops early at the turn's stop offset, or every 64 rows once turnBudgetMs has
        // passed.
        rowStarts_.push_back(start);
        // (A text ending in a line break still has its empty last row to come.)
        if ((start >= stop && start < size) || (rows % 64 == 0 && turn.elapsed() >= turnBudgetMs))
            break;
    }
    // An unfinished index keeps the timer going for the next turn.
    if (complete)
        indexTimer_->stop();
    else if (!indexTimer_->isActive())
        indexTimer_->start();
    updateScrollBars();
    inIndexTurn_ = false;
    // A scroll bar that came or went with these rows changed the width to wrap at.
    if (wraps_ && wrapWidth() != indexedWrapWidth_) {
        // The index is rebuilt at the new width, keeping the first visible text at the top.
        restartIndex(firstVisibleOffset(), 0, 0);
        return;
    }
    // Again with the viewport those bars left.
    updateScrollBars();
    // Runs after the scroll bar range includes the new rows, so the wanted top can be reached.
    applyPendingTop();
    // Rows indexed below the viewport change nothing in view (a recomputed output re-indexes past an edit
    // far down; the scroll bars repaint themselves).
    if (firstNewRow <= verticalScrollBar()->value() + visibleRowCount() + 1)
        viewport()->update();
    // textShown is emitted once per completed index, including indexes finished by splicing.
    if (complete)
        Q_EMIT textShown();
}

qsizetype GlassTextViewer::rowEnd(qsizetype start, qsizetype contentEnd) {
    const QChar* data = text_.constData();
    // No row is longer than rowLength, even on a line without breaks.
    qsizetype end = std::min(contentEnd, start + rowLength);
    // Never split a surrogate pair between two rows.
    if (end < contentEnd && data[end - 1].isHighSurrogate())
        --end;
    // Unwrapped: the row's width only feeds widestRow_, which sizes the horizontal scroll bar.
    if (!wraps_) {
        const bool plain = isPlain(data + start, end - start);
        qreal width = plain ? static_cast<qreal>(end - start) * advance_ : 0;
        for (qsizetype i = start; !plain && i < end; ++i)
            width += charWidth(i, width);
        // widestRow_ only grows until restartIndex resets it.
        widestRow_ = std::max(widestRow_, width);
        return end;
    }
    // The width recorded at restart, not the current one, so all rows of an index share one width.
    const qreal available = indexedWrapWidth_;
    // Only as many characters as could fit are looked at.
    const qsizetype probe =
        std::min(end, start + std::max<qsizetype>(1, static_cast<qsizetype>(available / advance_)));
    // Example of the probe above: at a 400-pixel width and an 8-pixel advance, 50 characters are
    // looked at; if all are plain, exactly 50 fit.
    qsizetype fit = end;
    // Plain characters have equal widths, so the fit needs no measuring.
    if (isPlain(data + start, probe - start)) {
        fit = probe;
    } else {
        qreal x = 0;
        for (qsizetype i = start; i < end;) {
            const qreal width = charWidth(i, x);
            // The first character always stays on the row, so a glyph wider than the width cannot
            // stall indexing.
            if (i > start && x + width > available) {
                fit = i;
                break;
            }
            x += width;
            // A surrogate pair is measured and stepped over as one character.
            i += data[i].isHighSurrogate() && i + 1 < end && data[i + 1].isLowSurrogate() ? 2 : 1;
        }
    }
    if (fit >= end)
        return end;
    // Wrap after the row's last space when it has one; a space just past the edge stays on the row.
    if (data[fit] == u' ')
        return fit + 1;
    // Example: "hello world" where 8 characters fit gives fit 8 ('r'); the space at 5 is found, so
    // the row is "hello " and the next starts at "world".
    for (qsizetype i = fit - 1; i > start; --i)
        if (data[i] == u' ')
            return i + 1;
    // No space on the row: it breaks at the edge.
    return fit;
}

qreal GlassTextViewer::charWidth(qsizetype offset, qreal x) const {
    const QChar c = text_.at(offset);
    // Printable ASCII takes the font's advance. A tab reaches the next multiple of tabWidth_: at x
    // 100 it is 160 - 100 = 60 wide.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return advance_;
    if (c == u'\t')
        return (std::floor(x / tabWidth_) + 1) * tabWidth_ - x;
    qsizetype units = 1;
    char32_t code = c.unicode();
    // A whole pair is measured as one code point.
    if (c.isHighSurrogate() && offset + 1 < text_.size() && text_.at(offset + 1).isLowSurrogate()) {
        units = 2;
        code = QChar::surrogateToUcs4(c, text_.at(offset + 1));
    } else if (c.isLowSurrogate() && offset > 0 && text_.at(offset - 1).isHighSurrogate()) {
        // The high half carried the pair's width.
        return 0;
    }
    // Widths are cached by code point until the font changes.
    const auto known = widths_.constFind(code);
    if (known != widths_.cend())
        return *known;
    // Measured with the current widget font, one character or pair at a time.
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text_.sliced(offset, units));
    widths_.insert(code, width);
    return width;
}

qreal GlassTextViewer::xOf(qsizetype rowStart, qsizetype offset) const {
    // x of an offset inside a row, measured from the row start; tabs depend on everything before
    // them.
    if (isPlain(text_.constData() + rowStart, offset - rowStart))
        return static_cast<qreal>(offset - rowStart) * advance_;
    qreal x = 0;
    for (qsizetype i = rowStart; i < offset; ++i)
        x += charWidth(i, x);
    return x;
}

qreal GlassTextViewer::wrapWidth() const {
    // The viewport minus both margins, never less than one character.
    return std::max(advance_, static_cast<qreal>(viewport()->width() - 2 * margin));
}

void GlassTextViewer::setWrapsAtWidth(bool wraps) {
    if (wraps_ == wraps)
        return;
    wraps_ = wraps;
    // Wrapped rows fit the width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(wraps ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setValue(0);
    // Wrapping changes every row, so the index is rebuilt keeping the first visible text.
    restartIndex(firstVisibleOffset(), 0, 0);
}

// ---- Rows ----

qsizetype GlassTextViewer::rowCount() const {
    // While indexing, the last entry starts a row whose end is not yet known and is not counted:
    // {0, 40, 80} gives 2 rows.
    const auto indexed = static_cast<qsizetype>(rowStarts_.size());
    return isIndexing() ? indexed - 1 : indexed;
}

std::pair<qsizetype, qsizetype> GlassTextViewer::rowRange(qsizetype row) const {
    // The row ends where the next begins, or at the text's end.
    const qsizetype start = rowStarts_[static_cast<std::size_t>(row)];
    qsizetype end = row + 1 < static_cast<qsizetype>(rowStarts_.size())
                        ? rowStarts_[static_cast<std::size_t>(row) + 1]
                        : text_.size();
    // A line break, and a CR before it, are not part of the row's content; wrapped rows end with
    // no break.
    if (end > start && text_.at(end - 1) == u'\n') {
        --end;
        if (end > start && text_.at(end - 1) == u'\r')
            --end;
    }
    return {start, end};
}

qsizetype GlassTextViewer::rowOf(qsizetype offset) const {
    const auto first = rowStarts_.begin();
    // Only counted rows are searched. Example: starts {0, 40, 80}, offset 40 finds 80 and gives
    // row 1; offsets before any start give 0.
    const auto found = std::upper_bound(first, first + rowCount(), offset);
    return std::max<qsizetype>(0, found - first - 1);
}

qsizetype GlassTextViewer::firstVisibleRow() const {
    // The scroll value, clamped to the last counted row; 0 when there are none.
    return std::min<qsizetype>(verticalScrollBar()->value(), std::max<qsizetype>(0, rowCount() - 1));
}

qsizetype GlassTextViewer::firstVisibleOffset() const {
    return rowCount() > 0 ? rowStarts_[static_cast<std::size_t>(firstVisibleRow())] : 0;
}

qsizetype GlassTextViewer::visibleRowCount() const {
    // Whole rows only, and at least one.
    return std::max(1, (viewport()->height() - 2 * margin) / rowHeight_);
}

qreal GlassTextViewer::rowTop(qsizetype row) const {
    return margin + static_cast<qreal>(row - verticalScrollBar()->value()) * rowHeight_;
}

void GlassTextViewer::updateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    const qsizetype page = visibleRowCount();
    // Example: 100 rows with 30 in view scroll from 0 to 70, so the last page is full.
    vertical->setRange(0, clampedInt(rowCount() - page));
    vertical->setPageStep(clampedInt(page));
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // The widest row plus both margins past the viewport; nothing to scroll while wrapping.
    horizontal->setRange(
        0, wraps_ ? 0 : std::max(0, static_cast<int>(std::ceil(widestRow_)) + 2 * margin - width));
    horizontal->setPageStep(std::max(1, width));
    // An arrow key moves four characters.
    horizontal->setSingleStep(static_cast<int>(std::ceil(advance_ * 4)));
}

void GlassTextViewer::applyPendingTop() {
    // A pending row number wins over a pending offset.
    const qsizetype row = pendingRow_ >= 0 ? pendingRow_ : pendingTop_ >= 0 ? rowOf(pendingTop_) : -1;
    // A target past the rows indexed so far waits while indexing; once complete, setValue clamps
    // it to the range.
    if (row < 0 || (row > verticalScrollBar()->maximum() && isIndexing()))
        return;
    verticalScrollBar()->setValue(clampedInt(row));
    // Applied once; later turns leave the scroll position alone.
    pendingTop_ = pendingRow_ = -1;
}

// ---- Painting ----

void GlassTextViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(VazeGlassTokens::textPrimary());
    // Selection colour at 35% opacity.
    QColor selection = vedeRirurAccent();
    selection.setAlphaF(0.35F);
    // x of column 0 after horizontal scrolling.
    const qreal left = margin - horizontalScrollBar()->value();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const qsizetype selectionFrom = selectionStart();
    const qsizetype selectionTo = selectionEnd();
    const qsizetype rows = rowCount();
    // Rows from the top one until one starts below the viewport.
    for (qsizetype row = verticalScrollBar()->value(); row < rows; ++row) {
        const qreal top = rowTop(row);
        if (top >= height)
            break;
        const auto [start, end] = rowRange(row);
        // selectionFrom <= end includes a selection starting at the row's line break.
        if (selectionTo > start && selectionFrom <= end && selectionFrom < selectionTo) {
            const qsizetype from = std::max(selectionFrom, start);
            const qsizetype to = std::min(selectionTo, end);
            // A selected line break shows as half a character past the row's end.
            const qsizetype next = row + 1 < static_cast<qsizetype>(rowStarts_.size())
                                       ? rowStarts_[static_cast<std::size_t>(row) + 1]
                                       : text_.size();
            // next > end only when the row ends with a line break. Example: row "ab\n" with a
            // selection 1..3 is filled from 1 to 2 plus half an advance.
            const qreal breakWidth = selectionTo > end && next > end ? advance_ / 2 : 0;
            const qreal x = left + xOf(start, from);
            painter.fillRect(QRectF(x, top, left + xOf(start, to) - x + breakWidth, rowHeight_), selection);
        }
        const qreal baseline = top + ascent_;
        // Plain rows draw only the columns in view. Example: left -96, advance 8, width 400 draws
        // columns 12 to 63, clamped to the row.
        if (isPlain(text_.constData() + start, end - start)) {
            const qsizetype from =
                start +
                std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(-left / advance_)), 0, end - start);
            const qsizetype to =
                start + std::clamp<qsizetype>(
                            static_cast<qsizetype>(std::ceil((width - left) / advance_)) + 1, 0, end - start);
            if (to > from)
                painter.drawText(QPointF(left + static_cast<qreal>(from - start) * advance_, baseline),
                                 text_.sliced(from, to - from));
            continue;
        }
        // Runs between tabs, each drawn where the row's widths put it.
        qreal x = 0;
        // Each run of non-tab characters starts at the x charWidth gives it, so text lines up with
        // hit tests and selection.
        qsizetype runStart = -1;
        qreal runX = 0;
        for (qsizetype i = start; i <= end; ++i) {
            const bool tab = i < end && text_.at(i) == u'\t';
            // Drawing stops at the row's end or once past the right edge.
            const bool past = i == end || left + x > width;
            if (runStart >= 0 && (tab || past)) {
                painter.drawText(QPointF(left + runX, baseline), text_.sliced(runStart, i - runStart));
                runStart = -1;
            }
            if (past)
                break;
            const qreal w = charWidth(i, x);
            // A run starts at the first character whose right edge is in view, never at the low
            // half of a pair.
            if (!tab && runStart < 0 && left + x + w >= 0 && !text_.at(i).isLowSurrogate()) {
                runStart = i;
                runX = x;
            }
            x += w;
        }
    }
}

void GlassTextViewer::scrollContentsBy(int, int) {
    // Rows are drawn from the scroll values, so the whole viewport is repainted instead of
    // shifted.
    viewport()->update();
}

void GlassTextViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Inside an index turn, indexSome itself checks the wrap width after its scroll bar changes.
    if (inIndexTurn_)
        return;
    if (wraps_ && wrapWidth() != indexedWrapWidth_)
        restartIndex(firstVisibleOffset(), 0, 0);
    else
        updateScrollBars();
}

void GlassTextViewer::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes advance, row height and every width, so metrics and index are rebuilt
    // keeping the first visible text.
    if (event->type() == QEvent::FontChange) {
        readFontMetrics();
        restartIndex(firstVisibleOffset(), 0, 0);
    }
}

// ---- Selection ----

QString GlassTextViewer::selectedText() const {
    return text_.sliced(selectionStart(), selectionEnd() - selectionStart());
}

void GlassTextViewer::setSelection(qsizetype anchor, qsizetype position) {
    auto bounded = [this](qsizetype offset) {
        // Offsets are clamped to the text and moved back off the low half of a pair: in "a" plus
        // an emoji, offset 2 becomes 1.
        offset = std::clamp<qsizetype>(offset, 0, text_.size());
        // Never between the halves of a surrogate pair.
        if (offset > 0 && offset < text_.size() && text_.at(offset).isLowSurrogate() &&
            text_.at(offset - 1).isHighSurrogate())
            --offset;
        return offset;
    };
    // Repainted even when the offsets are unchanged.
    anchor_ = bounded(anchor);
    position_ = bounded(position);
    viewport()->update();
}

void GlassTextViewer::selectAll() {
    setSelection(0, text_.size());
}

void GlassTextViewer::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void GlassTextViewer::moveSelection(qsizetype position, bool extend) {
    // Extending keeps the anchor; otherwise the selection collapses at the position.
    setSelection(extend ? anchor_ : position, position);
}

void GlassTextViewer::selectWordAt(qsizetype offset) {
    const qsizetype size = text_.size();
    auto isWord = [this, size](qsizetype at) {
        return at >= 0 && at < size && isWordCharacter(text_.at(at));
    };
    // Example: "foo bar" at offset 5 widens back to 4 and forward to 7, selecting "bar".
    qsizetype from = offset;
    // Past a line's last character, the word that ends the line counts.
    const bool pastLine = offset >= size || text_.at(offset) == u'\n' || text_.at(offset) == u'\r';
    // Clicking past a line's end selects the word ending the line.
    if (pastLine && isWord(offset - 1))
        --from;
    qsizetype to = from;
    // Both directions stop at the first non-word character or the text's ends.
    if (isWord(from)) {
        while (isWord(from - 1))
            --from;
        while (isWord(to))
            ++to;
    } else if (!pastLine) {
        // A non-word character is selected alone; past a line with no word before it, the
        // selection is empty.
        to = from + 1;
    }
    setSelection(from, to);
}

qsizetype GlassTextViewer::offsetAt(QPoint point) const {
    return hitTest(point, true);
}

qsizetype GlassTextViewer::hitTest(QPoint point, bool nearestBoundary) const {
    const qsizetype rows = rowCount();
    // No counted rows: offset 0.
    if (rows <= 0)
        return 0;
    // The step is negative above the first row; the row is clamped to the counted rows.
    const auto step = static_cast<qsizetype>(std::floor(static_cast<qreal>(point.y() - margin) / rowHeight_));
    const qsizetype row = std::clamp<qsizetype>(verticalScrollBar()->value() + step, 0, rows - 1);
    const auto [start, end] = rowRange(row);
    const qreal x = point.x() - (margin - horizontalScrollBar()->value());
    if (isPlain(text_.constData() + start, end - start)) {
        const qreal column = x / advance_;
        // A caret goes to the nearest gap between characters; otherwise the character under the
        // point.
        const auto index = static_cast<qsizetype>(nearestBoundary ? std::round(column) : std::floor(column));
        return start + std::clamp<qsizetype>(index, 0, end - start);
    }
    qreal left = 0;
    qsizetype i = start;
    while (i < end) {
        const qreal w = charWidth(i, left);
        // With nearestBoundary, crossing half a character's width moves to the gap after it.
        if (x < left + (nearestBoundary ? w / 2 : w))
            break;
        left += w;
        i += text_.at(i).isHighSurrogate() && i + 1 < end && text_.at(i + 1).isLowSurrogate() ? 2 : 1;
    }
    // Past the row's last character the row's end is returned.
    return i;
}

QPoint GlassTextViewer::pointAt(qsizetype offset) const {
    const qsizetype row = rowOf(offset);
    const auto [start, end] = rowRange(row);
    // Offsets beyond the row, such as its line break, sit at the row's end; y is the row's middle.
    const qreal x = margin - horizontalScrollBar()->value() + xOf(start, std::clamp(offset, start, end));
    return QPointF(x, rowTop(row) + rowHeight_ / 2.0).toPoint();
}

// ---- Input ----

void GlassTextViewer::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Copy and Select All act on the selection; the other keys only scroll and never move it.
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        // Both moves go through triggerAction, so the scroll bar signal clears any pending
        // position first.
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        // Rows still being indexed: the end follows once they are.
        if (isIndexing())
            pendingTop_ = text_.size();
    } else if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) {
        // Only Shift and keypad modifiers reach the keys below; any other combination goes to the
        // base class.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    } else {
        switch (event->key()) {
        case Qt::Key_Up:
            vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Left:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Home:
            horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    // Every key handled here is consumed.
    event->accept();
}

void GlassTextViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    // Shift-click extends the selection from its anchor.
    moveSelection(offsetAt(lastMouse_), event->modifiers().testFlag(Qt::ShiftModifier));
    selecting_ = true;
}

void GlassTextViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    moveSelection(offsetAt(lastMouse_), true);
    // Auto-scroll runs only while the pointer is outside the viewport.
    if (viewport()->rect().contains(lastMouse_))
        autoScrollTimer_->stop();
    else if (!autoScrollTimer_->isActive())
        autoScrollTimer_->start();
}

void GlassTextViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    autoScrollTimer_->stop();
}

void GlassTextViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The character under the pointer, not the nearest gap, so a click on the right half of a
    // word's last letter still selects that word.
    selectWordAt(hitTest(event->position().toPoint(), false));
    // A move after a double click does not turn the word selection into a drag.
    selecting_ = false;
}

void GlassTextViewer::autoScroll() {
    const QRect area = viewport()->rect();
    // One row or four characters per tick toward the pointer, then the selection follows the new
    // content under it.
    if (lastMouse_.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (lastMouse_.x() < area.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Uses the last pointer position, since no mouse event arrives while the pointer is still.
    moveSelection(offsetAt(lastMouse_), true);
}

QMenu* GlassTextViewer::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("textViewerMenu"));
    const VevoZov::VazeLanguage language = VevoZov::VazeLanguage::current();
    QAction* copyAction = menu->addAction(
        VevoZov::vazeText(QStringLiteral("Copy"), QStringLiteral("Kopyala"), std::nullopt, language), this,
        &GlassTextViewer::copy);
    copyAction->setObjectName(QStringLiteral("copyAction"));
    copyAction->setShortcut(QKeySequence::Copy);
    // Copy is only offered with a selection; the shortcuts are shown as hints in the menu.
    copyAction->setEnabled(hasSelection());
    QAction* selectAllAction = menu->addAction(
        VevoZov::vazeText(QStringLiteral("Select All"), QStringLiteral("Tümünü Seç"), std::nullopt, language),
        this, &GlassTextViewer::selectAll);
    selectAllAction->setObjectName(QStringLiteral("selectAllAction"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    return menu;
}

void GlassTextViewer::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    // The menu frees itself once closed, since popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
