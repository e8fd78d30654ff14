/*
 * Shows a long read-only text in a scrollable view whose rows come from a GlassTextRows index
 * built in timed turns. setText compares the new text with the one shown and, when their lengths
 * are close, hands only the changed middle to the index so the same row stays on top; otherwise it
 * rebuilds the index from nothing. Each indexSome turn indexes and re-measures within
 * turnBudgetMs, re-arms a zero-interval timer until the index is complete, then sizes the scroll
 * bars, applies any scroll position still waiting for its rows and repaints. Painting, hit testing
 * and selection all read rows_ together with text_, so the index must describe text_ whenever they
 * run. Keys and the mouse only scroll, select and copy; only setText replaces text_.
 */
#include "widgets/GlassTextViewer.h"

#include <cstring>

#include "widgets/GlassTextAccessible.h"
#include "widgets/StudioPalette.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLanguageEnvironment.h"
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

// Surrogates count as word characters, so a double-click keeps a character outside the basic plane
// inside its word; letters, digits, marks and the underscore count too.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate();
}

// Scroll bar values are ints: the count is clamped to [0, INT_MAX], so 3 rows with a page of 10
// gives a range of 0 rather than -7.
int clampedInt(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, 0, std::numeric_limits<int>::max()));
}

// Answers only for the "GlassTextViewer" class key on a widget; any other key gets nullptr, so Qt
// goes on to ask other factories.
QAccessibleInterface* accessibleViewer(const QString& key, QObject* object) {
    if (key == QLatin1String("GlassTextViewer") && object && object->isWidgetType())
        return new GlassTextAccessible<GlassTextViewer>(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

GlassTextViewer::GlassTextViewer(QWidget* parent)
    : QAbstractScrollArea(parent), indexTimer_(new QTimer(this)), autoScrollTimer_(new QTimer(this)) {
    // A function-local static runs its initialiser once, so the factory is installed by the first
    // viewer built and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleViewer);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("textViewer"));
    // Code reads left to right in every language, inside a mirrored window too.
    vazeLeftToRightContent(this);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFont(VazeFonts::font(VazeTextStyle::code));
    setStyleSheet(QStringLiteral("GlassTextViewer { background: transparent; border: none; }") +
                  VazeScrollBarStyle::styleSheet());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A scroll by the user wins over a position still waiting for its rows.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { pendingTop_ = pendingRow_ = -1; });

    indexTimer_->setInterval(0);
    // The limit is unbounded, so only the time budget ends a timer turn; passing the row count
    // before the turn as the changed row repaints only when the new rows start at most one row
    // below the view.
    connect(indexTimer_, &QTimer::timeout, this,
            [this] { indexSome(std::numeric_limits<qsizetype>::max(), rows_.rowCount()); });
    autoScrollTimer_->setInterval(40);
    connect(autoScrollTimer_, &QTimer::timeout, this, &GlassTextViewer::autoScroll);

    // The metrics must be read before the index starts, because the index measures rows in the
    // font's advance and the row height sizes the page.
    readFontMetrics();
    restartIndex(0, 0, 0);
}

GlassTextViewer::~GlassTextViewer() = default;

void GlassTextViewer::readFontMetrics() {
    const QFontMetricsF metrics(font());
    // At least 1, because visibleRowCount and hitTest divide by the row height.
    rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::round(metrics.ascent()));
    // Qt's plain-text editors put tab stops every 80 pixels; the input panels do too.
    rows_.setFont(font(), 80);
}

// ---- Index ----

void GlassTextViewer::setText(const QString& text) {
    const qsizetype old = text_.size();
    // A text about as long as the one shown (a recomputed output after an edit) keeps the scroll position.
    const bool keep = old > 0 && text.size() >= old - old / 4 && text.size() <= old + old / 3;
    const qsizetype keepOffset = keep ? firstVisibleOffset() : 0;
    const qsizetype keepRow = keep ? firstVisibleRow() : 0;
    if (!keep)
        horizontalScrollBar()->setValue(0);
    // A recomputed output mostly shares its start with the one shown, and its end too: the rows of the
    // start stay, those of the end move (the end of an index still being built is not known yet).
    const qsizetype shared = keep ? sharedPrefixLength(text_, text) : 0;
    // The suffix stops short of the shared prefix, so the two never overlap: old "abcXdef" and new
    // "abcYYdef" share 3 and 3, leaving 1 removed and 2 inserted at offset 3.
    const qsizetype suffix = keep && rows_.isComplete() ? sharedSuffixLength(text_, text, shared) : 0;
    const qsizetype removed = old - shared - suffix;
    const qsizetype inserted = text.size() - shared - suffix;
    // (Whether a long stretch holds a break is not worth reading: taken as if it did.)
    constexpr qsizetype readsAtMost = 4096;
    const bool breaksChanged = removed + inserted > readsAtMost ||
                               GlassTextRows::holdsBreak(QStringView(text_).sliced(shared, removed)) ||
                               GlassTextRows::holdsBreak(QStringView(text).sliced(shared, inserted));
    // Read from the old text, so this must happen before text_ is replaced.
    const QString removedTold =
        GlassTextAccessibleBase::toldRemoved(QStringView(text_).sliced(shared, removed));
    text_ = text;
    // The selection is about to collapse to offset 0, so a highlight already painted has to be
    // cleared.
    if (hasSelection())
        viewport()->update();
    anchor_ = position_ = 0;
    GlassTextAccessibleBase::notifyChange(this, text_, shared, removedTold, inserted);
    selecting_ = false;
    autoScrollTimer_->stop();
    // The same row number stays at the top, as an editor replacing a few lines keeps its scroll value.
    if (keep && (!wraps_ || wrapWidth() == rows_.wrapWidth()))
        resumeIndex(shared, removed, inserted, breaksChanged, keepRow, keepOffset);
    else
        restartIndex(0, keepRow, keepOffset);
}

// Strings that share one buffer are equal up to the shorter length. Otherwise 4096-character
// blocks are compared with memcmp, then single characters: two texts of 10000 that differ first at
// 9000 pass two blocks (to 8192), then 808 characters.
qsizetype GlassTextViewer::sharedPrefixLength(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    if (a.constData() == b.constData())
        return length;
    constexpr qsizetype block = 4096;
    qsizetype at = 0;
    while (at + block <= length &&
           std::memcmp(a.constData() + at, b.constData() + at, block * sizeof(QChar)) == 0)
        at += block;
    while (at < length && a.at(at) == b.at(at))
        ++at;
    return at;
}

// Counts back from both ends, over at most min(size) minus prefix characters: "aa" against "aaa"
// with a prefix of 2 has a suffix of 0, so the whole change is the inserted "a".
qsizetype GlassTextViewer::sharedSuffixLength(const QString& a, const QString& b, qsizetype prefix) {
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

// The changed row is found before edited() updates the index, since rowOf must look at the old
// rows. The limit reads from the index's end up to the old top offset, plus the first turn's
// length, so the kept position is reached in one turn when the budget allows.
void GlassTextViewer::resumeIndex(qsizetype position, qsizetype removed, qsizetype inserted,
                                  bool breaksChanged, qsizetype keepRow, qsizetype keepOffset) {
    indexTimer_->stop();
    // The rows before the one ahead of the change stay as they are.
    const qsizetype changedRow = std::max<qsizetype>(0, rows_.rowOf(position) - 1);
    rows_.edited(text_, position, removed, inserted, breaksChanged);
    pendingTop_ = -1;
    // Row 0 needs no pending position: the top is where the scroll bar already is.
    pendingRow_ = keepRow > 0 ? keepRow : -1;
    const qsizetype indexed = rows_.isComplete() ? text_.size() : rows_.indexedLength();
    indexSome(std::max<qsizetype>(keepOffset - indexed, 0) + firstTurnLength, changedRow);
}

void GlassTextViewer::restartIndex(qsizetype keepOffset, qsizetype keepRow, qsizetype readAhead) {
    indexTimer_->stop();
    // The wrap width is set before reset so the new index is built for the current viewport.
    rows_.setWrapWidth(wraps_ ? wrapWidth() : 0);
    rows_.reset();
    pendingTop_ = keepOffset > 0 ? keepOffset : -1;
    pendingRow_ = keepRow > 0 ? keepRow : -1;
    if (pendingTop_ < 0 && pendingRow_ < 0)
        verticalScrollBar()->setValue(0);
    // The rows up to the kept position come at once when the budget allows, so the view does not jump.
    indexSome(std::max(keepOffset, readAhead) + firstTurnLength, 0);
}

bool GlassTextViewer::isIndexing() const {
    return indexTimer_->isActive();
}

void GlassTextViewer::indexSome(qsizetype limit, qsizetype changedRow) {
    // Guards resizeEvent: a scroll bar that appears in updateScrollBars resizes the viewport, and
    // the wrap width is checked after the turn instead.
    inIndexTurn_ = true;
    QElapsedTimer turn;
    turn.start();
    // An edit to the widest row may have narrowed it: the rows are measured again with what the turn has
    // left, so the sideways range ends at the widest row there is.
    const bool complete = rows_.indexSome(text_, limit, turnBudgetMs) &&
                          rows_.measureSome(text_, std::max<qint64>(0, turnBudgetMs - turn.elapsed()));
    if (complete)
        indexTimer_->stop();
    else if (!indexTimer_->isActive())
        indexTimer_->start();
    updateScrollBars();
    inIndexTurn_ = false;
    // A scroll bar that came or went with these rows changed the width to wrap at.
    if (wraps_ && wrapWidth() != rows_.wrapWidth()) {
        // restartIndex runs its own turn, so this turn stops here.
        restartIndex(firstVisibleOffset(), 0, 0);
        return;
    }
    // Again with the viewport those bars left.
    updateScrollBars();
    applyPendingTop();
    // Rows indexed below the viewport change nothing in view (a recomputed output re-indexes past an edit
    // far down; the scroll bars repaint themselves).
    if (changedRow <= verticalScrollBar()->value() + visibleRowCount() + 1)
        viewport()->update();
    if (complete)
        Q_EMIT textShown();
}

// Plain rows take the advance times the count: 5 characters at advance 8 give x = 40. Otherwise
// widths are summed one by one, since a tab's width depends on the x where it starts.
qreal GlassTextViewer::xOf(qsizetype rowStart, qsizetype offset) const {
    if (GlassTextRows::isPlain(QStringView(text_).sliced(rowStart, offset - rowStart)))
        return static_cast<qreal>(offset - rowStart) * rows_.advance();
    qreal x = 0;
    for (qsizetype i = rowStart; i < offset; ++i)
        x += charWidth(i, x);
    return x;
}

qreal GlassTextViewer::wrapWidth() const {
    // At least one advance, so a very narrow viewport still fits a character in each row.
    return std::max(rows_.advance(), static_cast<qreal>(viewport()->width() - 2 * margin));
}

qreal GlassTextViewer::rowLeft(qsizetype row) const {
    return margin - horizontalScrollBar()->value() + rows_.rowIndent(text_, row);
}

void GlassTextViewer::setWrapsAtWidth(bool wraps) {
    if (wraps_ == wraps)
        return;
    wraps_ = wraps;
    // A wrapped row fits the viewport, so the horizontal bar is turned off and scrolled back; the
    // index restarts with the same text on top.
    setHorizontalScrollBarPolicy(wraps ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setValue(0);
    restartIndex(firstVisibleOffset(), 0, 0);
}

// ---- Rows ----

qsizetype GlassTextViewer::rowCount() const {
    return rows_.rowCount();
}

std::pair<qsizetype, qsizetype> GlassTextViewer::rowRange(qsizetype row) const {
    return rows_.rowRange(text_, row);
}

qsizetype GlassTextViewer::rowOf(qsizetype offset) const {
    return rows_.rowOf(offset);
}

qsizetype GlassTextViewer::firstVisibleRow() const {
    // Clamped to the last row, and 0 when there are no rows, for a scroll value left from a longer
    // index.
    return std::min<qsizetype>(verticalScrollBar()->value(), std::max<qsizetype>(0, rowCount() - 1));
}

qsizetype GlassTextViewer::firstVisibleOffset() const {
    return rowCount() > 0 ? rows_.rowStart(firstVisibleRow()) : 0;
}

qsizetype GlassTextViewer::visibleRowCount() const {
    // At least 1, so page steps and the scroll range stay sensible in a viewport shorter than a
    // row.
    return std::max(1, (viewport()->height() - 2 * margin) / rowHeight_);
}

qreal GlassTextViewer::rowTop(qsizetype row) const {
    return margin + static_cast<qreal>(row - verticalScrollBar()->value()) * rowHeight_;
}

void GlassTextViewer::updateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    const qsizetype page = visibleRowCount();
    // The range lets the last row reach the bottom: 100 rows with 30 in view give 0 to 70.
    vertical->setRange(0, clampedInt(rowCount() - page));
    vertical->setPageStep(clampedInt(page));
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setRange(
        0, wraps_ ? 0 : std::max(0, static_cast<int>(std::ceil(rows_.widestRow())) + 2 * margin - width));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(static_cast<int>(std::ceil(rows_.advance() * 4)));
}

void GlassTextViewer::applyPendingTop() {
    // A pending row number wins over a pending offset. While the index is still growing and the
    // row lies past the scroll range, nothing changes and the position waits for a later turn;
    // once complete, setValue clamps it to the last page.
    const qsizetype row = pendingRow_ >= 0 ? pendingRow_ : pendingTop_ >= 0 ? rowOf(pendingTop_) : -1;
    if (row < 0 || (row > verticalScrollBar()->maximum() && !rows_.isComplete()))
        return;
    verticalScrollBar()->setValue(clampedInt(row));
    pendingTop_ = pendingRow_ = -1;
}

// ---- Painting ----

void GlassTextViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // A painter takes the application's direction, not the widget's: a right-to-left one would lay each
    // row out from its right end and mirror its brackets. A right-to-left run inside a row still reads so.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(font());
    painter.setPen(VazeGlassTokens::textPrimary());
    QColor selection = vedeRirurAccent();
    selection.setAlphaF(0.35F);
    const qreal advance = rows_.advance();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const qsizetype selectionFrom = selectionStart();
    const qsizetype selectionTo = selectionEnd();
    const qsizetype rows = rowCount();
    for (qsizetype row = verticalScrollBar()->value(); row < rows; ++row) {
        const qreal top = rowTop(row);
        if (top >= height)
            break;
        const auto [start, end] = rowRange(row);
        const qreal left = rowLeft(row);
        // selectionFrom <= end lets a selection starting at a row's end still mark that row, so a
        // selected line break shows.
        if (selectionTo > start && selectionFrom <= end && selectionFrom < selectionTo) {
            const qsizetype from = std::max(selectionFrom, start);
            const qsizetype to = std::min(selectionTo, end);
            // A selected line break shows as half a character past the row's end.
            const qreal breakWidth = selectionTo > end && rows_.rowNext(text_, row) > end ? advance / 2 : 0;
            const qreal x = left + xOf(start, from);
            painter.fillRect(QRectF(x, top, left + xOf(start, to) - x + breakWidth, rowHeight_), selection);
        }
        const qreal baseline = top + ascent_;
        // Plain rows draw only the columns in view: with left -100, advance 8 and width 400,
        // columns 12 up to ceil(62.5) + 1 = 64 are drawn.
        if (GlassTextRows::isPlain(QStringView(text_).sliced(start, end - start))) {
            const qsizetype from =
                start +
                std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(-left / advance)), 0, end - start);
            const qsizetype to =
                start + std::clamp<qsizetype>(static_cast<qsizetype>(std::ceil((width - left) / advance)) + 1,
                                              0, end - start);
            if (to > from)
                painter.drawText(QPointF(left + static_cast<qreal>(from - start) * advance, baseline),
                                 text_.sliced(from, to - from));
            continue;
        }
        // Runs between tabs, each drawn where the row's widths put it.
        qreal x = 0;
        qsizetype runStart = -1;
        qreal runX = 0;
        for (qsizetype i = start; i <= end; ++i) {
            const bool tab = i < end && text_.at(i) == u'\t';
            const bool past = i == end || left + x > width;
            if (runStart >= 0 && (tab || past)) {
                painter.drawText(QPointF(left + runX, baseline), text_.sliced(runStart, i - runStart));
                runStart = -1;
            }
            if (past)
                break;
            const qreal w = charWidth(i, x);
            if (!tab && runStart < 0 && left + x + w >= 0 && !text_.at(i).isLowSurrogate()) {
                runStart = i;
                runX = x;
            }
            x += w;
        }
    }
}

void GlassTextViewer::scrollContentsBy(int, int) {
    // Every row's position comes from the scroll values, so the whole viewport is repainted rather
    // than moved.
    viewport()->update();
}

void GlassTextViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // During a turn, indexSome itself checks the wrap width afterwards.
    if (inIndexTurn_)
        return;
    if (wraps_ && wrapWidth() != rows_.wrapWidth())
        restartIndex(firstVisibleOffset(), 0, 0);
    else
        updateScrollBars();
}

void GlassTextViewer::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        readFontMetrics();
        // A new font changes the advance and row height, so the index is rebuilt with the first
        // visible offset kept on top.
        restartIndex(firstVisibleOffset(), 0, 0);
    }
}

// ---- Selection ----

QString GlassTextViewer::selectedText() const {
    return text_.sliced(selectionStart(), selectionEnd() - selectionStart());
}

void GlassTextViewer::setSelection(qsizetype anchor, qsizetype position) {
    auto bounded = [this](qsizetype offset) {
        // Offsets are clamped to [0, size]: in "a" followed by one surrogate pair (size 3), offset
        // 2 moves back to 1.
        offset = std::clamp<qsizetype>(offset, 0, text_.size());
        // Never between the halves of a surrogate pair.
        if (offset > 0 && offset < text_.size() && text_.at(offset).isLowSurrogate() &&
            text_.at(offset - 1).isHighSurrogate())
            --offset;
        return offset;
    };
    anchor_ = bounded(anchor);
    position_ = bounded(position);
    viewport()->update();
    GlassTextAccessibleBase::notifyCaret(this, selectionStart(), selectionEnd(), position_);
}

void GlassTextViewer::selectAll() {
    setSelection(0, text_.size());
}

void GlassTextViewer::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void GlassTextViewer::moveSelection(qsizetype position, bool extend) {
    // Without extend the anchor moves too, collapsing the selection to the new position.
    setSelection(extend ? anchor_ : position, position);
}

// In "foo bar\n" an offset of 7 (the break) steps back to 'r' and selects 4 to 7, "bar". A
// non-word character selects just itself; past a line after a non-word character the selection is
// empty.
void GlassTextViewer::selectWordAt(qsizetype offset) {
    const qsizetype size = text_.size();
    auto isWord = [this, size](qsizetype at) {
        return at >= 0 && at < size && isWordCharacter(text_.at(at));
    };
    qsizetype from = offset;
    // Past a line's last character, the word that ends the line counts.
    const bool pastLine = offset >= size || GlassTextRows::isBreak(text_.at(offset));
    if (pastLine && isWord(offset - 1))
        --from;
    qsizetype to = from;
    if (isWord(from)) {
        while (isWord(from - 1))
            --from;
        while (isWord(to))
            ++to;
    } else if (!pastLine) {
        to = from + 1;
    }
    setSelection(from, to);
}

qsizetype GlassTextViewer::offsetAt(QPoint point) const {
    return hitTest(point, true);
}

// nearestBoundary rounds to the nearest gap between characters (a click); otherwise it takes the
// character under the point. With advance 8 and x = 13 the column is 1.625: 2 when rounding, 1
// when not. The y picks a row clamped to the indexed ones.
qsizetype GlassTextViewer::hitTest(QPoint point, bool nearestBoundary) const {
    const qsizetype rows = rowCount();
    if (rows <= 0)
        return 0;
    const auto step = static_cast<qsizetype>(std::floor(static_cast<qreal>(point.y() - margin) / rowHeight_));
    const qsizetype row = std::clamp<qsizetype>(verticalScrollBar()->value() + step, 0, rows - 1);
    const auto [start, end] = rowRange(row);
    const qreal x = point.x() - rowLeft(row);
    if (GlassTextRows::isPlain(QStringView(text_).sliced(start, end - start))) {
        const qreal column = x / rows_.advance();
        const auto index = static_cast<qsizetype>(nearestBoundary ? std::round(column) : std::floor(column));
        return start + std::clamp<qsizetype>(index, 0, end - start);
    }
    qreal left = 0;
    qsizetype i = start;
    while (i < end) {
        const qreal w = charWidth(i, left);
        if (x < left + (nearestBoundary ? w / 2 : w))
            break;
        left += w;
        // A surrogate pair is stepped over as one character, so no offset lands between its
        // halves.
        i += text_.at(i).isHighSurrogate() && i + 1 < end && text_.at(i + 1).isLowSurrogate() ? 2 : 1;
    }
    return i;
}

QPoint GlassTextViewer::pointAt(qsizetype offset) const {
    const qsizetype row = rowOf(offset);
    const auto [start, end] = rowRange(row);
    // The offset is clamped into its row, and y is the row's middle.
    const qreal x = rowLeft(row) + xOf(start, std::clamp(offset, start, end));
    return QPointF(x, rowTop(row) + rowHeight_ / 2.0).toPoint();
}

QRect GlassTextViewer::caretRect(qsizetype offset) const {
    const QPoint middle = pointAt(std::clamp<qsizetype>(offset, 0, text_.size()));
    return {middle.x(), middle.y() - rowHeight_ / 2, 1, rowHeight_};
}

QRect GlassTextViewer::characterBox(qsizetype offset) const {
    // A row partly in view at the bottom is shown too.
    const GlassTextRows::Place place = rows_.placeIn(text_, offset, firstVisibleRow(), visibleRowCount() + 1);
    if (place.row < 0)
        return {};
    return QRectF(rowLeft(place.row) + place.x, rowTop(place.row), std::max<qreal>(1, place.width),
                  rowHeight_)
        .toAlignedRect();
}

// ---- Input ----

void GlassTextViewer::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        // triggerAction emits actionTriggered, whose handler clears pending positions, so the
        // pending end is set only after it; applyPendingTop then scrolls to the end once its rows
        // exist.
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        // Rows still being indexed: the end follows once they are.
        if (!rows_.isComplete())
            pendingTop_ = text_.size();
    } else if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) {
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
    event->accept();
}

void GlassTextViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    // With Shift the existing anchor stays, extending the selection.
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
    // The timer runs only while the dragging pointer is outside the viewport, stepping every 40 ms
    // through autoScroll.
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
    // Takes the character under the pointer, not the nearest gap; clearing selecting_ keeps a
    // following move from dragging this selection.
    selectWordAt(hitTest(event->position().toPoint(), false));
    selecting_ = false;
}

// Each tick steps one row or one horizontal step toward the pointer, then extends the selection to
// the offset under it, which hitTest clamps to the rows in range.
void GlassTextViewer::autoScroll() {
    const QRect area = viewport()->rect();
    if (lastMouse_.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (lastMouse_.x() < area.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    moveSelection(offsetAt(lastMouse_), true);
}

QMenu* GlassTextViewer::makeContextMenu(QWidget* parent) {
    // The editors' menu, read-only: only Copy and Select All can be chosen.
    VazeTextFieldActions field;
    field.editable = false;
    field.hasSelection = hasSelection();
    field.hasText = !text().isEmpty();
    field.copy = [this] { copy(); };
    field.selectAll = [this] { selectAll(); };
    return vazeGlassTextMenu(field, parent);
}

void GlassTextViewer::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    // popup does not block, and the menu deletes itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
