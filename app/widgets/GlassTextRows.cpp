#include "widgets/GlassTextRows.h"

#include <QElapsedTimer>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isIndentation(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

bool GlassTextRows::isPlain(QStringView text) {
    const auto* units = reinterpret_cast<const char16_t*>(text.data());
    unsigned special = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        special |= static_cast<unsigned>(static_cast<char16_t>(units[i] - 0x20) >= 0x5f);
    return special == 0;
}

void GlassTextRows::setFont(const QFont& font, qreal tabWidth) {
    font_ = font;
    knownRow_ = -1;
    const QFontMetricsF metrics(font);
    // The advance as the text engine lays out a run, rounding included.
    advance_ = metrics.horizontalAdvance(QString(64, u'x')) / 64;
    tabWidth_ = tabWidth;
    widths_.clear();
    placedStart_ = -1;
}

qsizetype GlassTextRows::breakLength(QStringView text, qsizetype offset) {
    if (offset >= text.size() || !isBreak(text[offset]))
        return 0;
    return text[offset] == u'\r' && offset + 1 < text.size() && text[offset + 1] == u'\n' ? 2 : 1;
}

qsizetype GlassTextRows::BreakFinder::next(QStringView text, qsizetype from, qsizetype limit) {
    if (found >= from)
        return found < limit ? found : -1;
    const QChar* data = text.data();
    qsizetype i = std::max(from, searched);
#if defined(__SSE2__)
    // Eight characters at a time up to the block holding a break (U+2028 and U+2029 differ in the last bit).
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i carriageReturn = _mm_set1_epi16(u'\r');
    const __m128i separator = _mm_set1_epi16(0x2028);
    const __m128i lastBit = _mm_set1_epi16(static_cast<short>(0xfffe));
    for (; i + 8 <= limit; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i breaks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, lineFeed), _mm_cmpeq_epi16(units, carriageReturn)),
            _mm_cmpeq_epi16(_mm_and_si128(units, lastBit), separator));
        if (_mm_movemask_epi8(breaks) != 0)
            break;
    }
#endif
    for (; i < limit; ++i) {
        // Every break is at or above U+000A and at most U+2029; most characters are letters in between
        // that one comparison turns away.
        const char16_t u = data[i].unicode();
        if ((u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)) {
            found = i;
            searched = i + 1;
            return i;
        }
    }
    searched = std::max(searched, limit);
    return -1;
}

void GlassTextRows::reset() {
    // A big index goes back; the next text reserves what it needs.
    if (rowStarts_.capacity() > (1u << 17))
        std::vector<qsizetype>().swap(rowStarts_);
    rowStarts_.assign(1, 0);
    std::vector<qsizetype>().swap(tailRows_);
    complete_ = false;
    finder_ = {};
    frontierLine_ = 0;
    widestRow_ = 0;
    widestStart_ = -1;
    measuredRows_ = -1;
    knownRow_ = -1;
    placedStart_ = -1;
}

qsizetype GlassTextRows::rowCount() const {
    const auto indexed = static_cast<qsizetype>(rowStarts_.size());
    return complete_ ? indexed : indexed - 1;
}

qsizetype GlassTextRows::rowNext(const QString& text, qsizetype row) const {
    return row + 1 < static_cast<qsizetype>(rowStarts_.size()) ? rowStart(row + 1) : text.size();
}

std::pair<qsizetype, qsizetype> GlassTextRows::rowRange(const QString& text, qsizetype row) const {
    const qsizetype start = rowStart(row);
    qsizetype end = std::min(rowNext(text, row), text.size());
    if (end > start && isBreak(text.at(end - 1))) {
        const bool lineFeed = text.at(end - 1) == u'\n';
        --end;
        if (lineFeed && end > start && text.at(end - 1) == u'\r')
            --end;
    }
    return {start, end};
}

qsizetype GlassTextRows::rowOf(qsizetype offset) const {
    const auto first = rowStarts_.begin();
    const auto found = std::upper_bound(first, first + rowCount(), offset);
    return std::max<qsizetype>(0, found - first - 1);
}

qsizetype GlassTextRows::lineStartOf(const QString& text, qsizetype row) const {
    // The rows between a known line start and the row looked up then are all on that line.
    if (knownRow_ >= row && knownLineStart_ <= row)
        return knownLineStart_;
    qsizetype first = row;
    while (first > 0) {
        if (first == knownRow_) {
            first = knownLineStart_;
            break;
        }
        const qsizetype start = rowStart(first);
        if (start <= 0 || start > text.size() || isBreak(text.at(start - 1)))
            break;
        --first;
    }
    knownRow_ = row;
    knownLineStart_ = first;
    return first;
}

qreal GlassTextRows::lineIndent(QStringView text, qsizetype lineStart) const {
    // At most half the width, so a deeply indented line still shows some text per row.
    const qreal most = wrapWidth_ / 2;
    qreal x = 0;
    for (qsizetype i = lineStart; i < text.size() && isIndentation(text[i]) && x < most; ++i)
        x += charWidth(text, i, x);
    return std::min(x, most);
}

qreal GlassTextRows::rowIndent(const QString& text, qsizetype row) const {
    if (wrapWidth_ <= 0)
        return 0;
    const qsizetype first = lineStartOf(text, row);
    return first == row ? 0 : lineIndent(text, rowStart(first));
}

qreal GlassTextRows::charWidth(QStringView text, qsizetype offset, qreal x) const {
    const QChar c = text[offset];
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return advance_;
    if (c == u'\t')
        return (std::floor(x / tabWidth_) + 1) * tabWidth_ - x;
    qsizetype units = 1;
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && offset + 1 < text.size() && text[offset + 1].isLowSurrogate()) {
        units = 2;
        code = QChar::surrogateToUcs4(c, text[offset + 1]);
    } else if (c.isLowSurrogate() && offset > 0 && text[offset - 1].isHighSurrogate()) {
        return 0;
    }
    const auto known = widths_.constFind(code);
    if (known != widths_.cend())
        return *known;
    const qreal width = QFontMetricsF(font_).horizontalAdvance(text.sliced(offset, units).toString());
    widths_.insert(code, width);
    return width;
}

GlassTextRows::Place GlassTextRows::placeIn(const QString& text, qsizetype offset, qsizetype firstRow,
                                            qsizetype count) const {
    const qsizetype rows = rowCount();
    const qsizetype lastRow = std::min(rows, firstRow + count) - 1;
    if (firstRow < 0 || lastRow < firstRow || offset < rowStart(firstRow) || offset > text.size())
        return {};
    // The last shown row holds its line break, or the text's end when it is the last row.
    const qsizetype next = rowNext(text, lastRow);
    if (offset > next || (offset == next && (next < text.size() || lastRow + 1 < rows || !complete_)))
        return {};
    const qsizetype row = rowOf(offset);
    const auto [start, end] = rowRange(text, row);
    if (placedStart_ != start || static_cast<qsizetype>(placedX_.size()) != end - start + 1) {
        placedX_.resize(static_cast<std::size_t>(end - start + 1));
        qreal x = 0;
        for (qsizetype i = start; i < end; ++i) {
            placedX_[static_cast<std::size_t>(i - start)] = x;
            x += charWidth(text, i, x);
        }
        placedX_.back() = x;
        placedStart_ = start;
    }
    const qsizetype column = std::min(offset, end) - start;
    const qreal x = placedX_[static_cast<std::size_t>(column)];
    const qreal width = offset < end ? placedX_[static_cast<std::size_t>(column) + 1] - x : advance_;
    return {row, x, width};
}

qsizetype GlassTextRows::wrapFit(QStringView text, qsizetype start, qsizetype end, qreal indent) const {
    const QChar* data = text.data();
    const qreal available = std::max(advance_, wrapWidth_ - indent);
    // Only as many characters as could fit are looked at.
    const qsizetype probe =
        std::min(end, start + std::max<qsizetype>(1, static_cast<qsizetype>(available / advance_)));
    if (isPlain(text.sliced(start, probe - start)))
        return probe;
    qreal x = 0;
    for (qsizetype i = start; i < end;) {
        const qreal width = charWidth(text, i, x);
        if (i > start && x + width > available)
            return i;
        x += width;
        i += data[i].isHighSurrogate() && i + 1 < end && data[i + 1].isLowSurrogate() ? 2 : 1;
    }
    return end;
}

qsizetype GlassTextRows::lastLookedAt(const QString& text, qsizetype row, qsizetype lineStart) const {
    const qsizetype start = rowStart(row);
    const qsizetype limit = std::min(text.size(), start + rowLength + 1);
    const qsizetype lineBreak = BreakFinder().next(text, start, limit);
    const qsizetype contentEnd = lineBreak >= 0 ? lineBreak : limit;
    qsizetype end = std::min(contentEnd, start + rowLength);
    if (end < contentEnd && text.at(end - 1).isHighSurrogate())
        --end;
    if (wrapWidth_ <= 0 || end <= start)
        return end;
    const qreal indent = start != lineStart ? lineIndent(text, lineStart) : 0;
    return std::min(end, wrapFit(text, start, end, indent));
}

qsizetype GlassTextRows::rowEnd(QStringView text, qsizetype start, qsizetype contentEnd, qreal indent) {
    const QChar* data = text.data();
    qsizetype end = std::min(contentEnd, start + rowLength);
    // Never split a surrogate pair between two rows.
    if (end < contentEnd && data[end - 1].isHighSurrogate())
        --end;
    if (wrapWidth_ <= 0) {
        const qreal width = rowWidth(text, start, end);
        if (width > widestRow_) {
            widestRow_ = width;
            widestStart_ = start;
        }
        return end;
    }
    const qsizetype fit = wrapFit(text, start, end, indent);
    if (fit >= end)
        return end;
    // Wrap after the row's last space when it has one; a space just past the edge stays on the row. The
    // indentation the row starts with goes with the word after it: a row of only that would look empty.
    qsizetype word = start;
    while (word < fit && isIndentation(data[word]))
        ++word;
    if (word == fit)
        return fit;
    if (data[fit] == u' ')
        return fit + 1;
    for (qsizetype i = fit - 1; i > word; --i)
        if (data[i] == u' ')
            return i + 1;
    return fit;
}

qreal GlassTextRows::rowWidth(QStringView text, qsizetype start, qsizetype end) const {
    if (isPlain(text.sliced(start, end - start)))
        return static_cast<qreal>(end - start) * advance_;
    qreal width = 0;
    for (qsizetype i = start; i < end; ++i)
        width += charWidth(text, i, width);
    return width;
}

void GlassTextRows::widestAfterEdit(qsizetype from, qsizetype oldSynced, qsizetype delta) {
    // A measure under way started over; else the widest row, when it was measured again, may be narrower
    // now, and a row whose end moved was measured again: only then are all rows measured anew.
    if (measuredRows_ < 0 && widestStart_ >= 0 && widestStart_ < from)
        return;
    if (measuredRows_ < 0 && oldSynced >= 0 && widestStart_ >= oldSynced) {
        widestStart_ += delta;
        return;
    }
    if (wrapWidth_ > 0 || widestRow_ <= 0)
        return;
    measuredRows_ = 0;
    measuredWidest_ = 0;
    measuredWidestStart_ = -1;
}

bool GlassTextRows::measureSome(const QString& text, qint64 budgetMs) {
    if (measuredRows_ < 0)
        return true;
    QElapsedTimer turn;
    turn.start();
    const qsizetype rows = rowCount();
    while (measuredRows_ < rows) {
        const auto [start, end] = rowRange(text, measuredRows_);
        const qreal width = rowWidth(text, start, end);
        if (width > measuredWidest_) {
            measuredWidest_ = width;
            measuredWidestStart_ = start;
        }
        if (++measuredRows_ % 256 == 0 && turn.elapsed() >= budgetMs)
            return false;
    }
    // Rows indexed later are measured as they come.
    widestRow_ = measuredWidest_;
    widestStart_ = measuredWidestStart_;
    measuredRows_ = -1;
    return true;
}

GlassTextRows::Step GlassTextRows::step(const QString& text, qsizetype start, qsizetype lineStart,
                                        BreakFinder& finder) {
    const qsizetype size = text.size();
    const qsizetype limit = std::min(size, start + rowLength + 1);
    const qsizetype lineBreak = finder.next(text, start, limit);
    const qsizetype contentEnd = lineBreak >= 0 ? lineBreak : limit;
    const qreal indent = wrapWidth_ > 0 && start != lineStart ? lineIndent(text, lineStart) : 0;
    const qsizetype end = rowEnd(text, start, contentEnd, indent);
    if (end < contentEnd)
        return {end, false};
    if (lineBreak >= 0)
        return {lineBreak + breakLength(text, lineBreak), true};
    return {};
}

bool GlassTextRows::indexSome(const QString& text, qsizetype limit, qint64 budgetMs) {
    if (complete_)
        return true;
    QElapsedTimer turn;
    turn.start();
    // Room for as many rows as the text could have, with room for it to grow, reserved once: only the part
    // written to is ever touched, and the index never moves (a move of millions of rows would take a turn
    // of its own, and typing into a long line re-indexes it after every key).
    if (text.size() > (1 << 20) && rowStarts_.capacity() <= static_cast<std::size_t>(text.size()))
        rowStarts_.reserve(static_cast<std::size_t>(text.size() + text.size() / 8 + 4096));
    qsizetype start = rowStarts_.back();
    const qsizetype stop = limit >= text.size() - start ? text.size() : start + limit;
    for (int rows = 1;; ++rows) {
        const Step next = step(text, start, frontierLine_, finder_);
        if (next.next < 0) {
            complete_ = true;
            break;
        }
        start = next.next;
        if (next.endsLine)
            frontierLine_ = start;
        if (!tailRows_.empty() && start >= tailRows_.front()) {
            // The unchanged end: its rows are known.
            if (start == tailRows_.front()) {
                rowStarts_.insert(rowStarts_.end(), tailRows_.begin(), tailRows_.end());
                tailRows_.clear();
                complete_ = true;
                break;
            }
            tailRows_.clear();
        }
        rowStarts_.push_back(start);
        // (A text ending in a line break still has its empty last row to come.)
        if ((start >= stop && start < text.size()) || (rows % 64 == 0 && turn.elapsed() >= budgetMs))
            break;
    }
    return complete_;
}

void GlassTextRows::edited(const QString& text, qsizetype position, qsizetype removedLength,
                           qsizetype insertedLength, bool breaksChanged) {
    placedStart_ = -1;
    mend(text, position, removedLength, insertedLength, breaksChanged);
    // A big text replaced by a small one: the room reserved for its rows goes back (only what was written
    // of it is resident, but that stays until it goes).
    const auto room = static_cast<std::size_t>(text.size() + text.size() / 8 + 4096);
    if (rowStarts_.capacity() > std::max<std::size_t>(std::size_t{1} << 17, 8 * room))
        rowStarts_.shrink_to_fit();
    if (tailRows_.capacity() > std::max<std::size_t>(std::size_t{1} << 17, 8 * room))
        tailRows_.shrink_to_fit();
}

void GlassTextRows::mend(const QString& text, qsizetype position, qsizetype removedLength,
                         qsizetype insertedLength, bool breaksChanged) {
    finder_ = {};
    const qsizetype delta = insertedLength - removedLength;
    // Rows kept aside for a line that starts after the edit move with it.
    if (!tailRows_.empty()) {
        if (tailRows_.front() > position + removedLength)
            for (qsizetype& row : tailRows_)
                row += delta;
        else
            tailRows_.clear();
    }
    // Past the indexed part: the rows indexed so far stay as they are, unless the last one looked ahead as
    // far as the edit (it wrapped at a space before a word that may fit now).
    if (!complete_ && position > rowStarts_.back()) {
        const qsizetype last = rowCount() - 1;
        if (wrapWidth_ <= 0 || last < 0 ||
            lastLookedAt(text, last, rowStart(lineStartOf(text, last))) < position)
            return;
    }
    // A row's start depends on the row before it (a deleted space can pull a word back up).
    qsizetype first = rowOf(position);
    if (first > 0)
        --first;
    // A wrapped row looks ahead up to where the width ends, past its own end when it wrapped at a space
    // (and the first row of an indented line is wider than the rows after it): each row whose look-ahead
    // reaches the edit may end elsewhere now. Rows after a line's first look ahead less the earlier they
    // start, so the walk back stops at the first that does not reach; the line's first row is asked too.
    if (wrapWidth_ > 0 && first > 0) {
        const qsizetype lineFirst = lineStartOf(text, first);
        const qsizetype lineStart = rowStart(lineFirst);
        while (first > lineFirst && lastLookedAt(text, first - 1, lineStart) >= position)
            --first;
        if (first > lineFirst && lastLookedAt(text, lineFirst, lineStart) >= position)
            first = lineFirst;
    }
    // The rows up to first and the text before them stay; those after may not, so nothing remembered
    // about them is used while the rows are measured again.
    forgetLinesAfter(first);
    const auto at = [](qsizetype row) { return static_cast<std::ptrdiff_t>(row); };
    constexpr qsizetype bigChange = 256 * 1024;
    constexpr qsizetype freshRowsAtMost = 1024;
    if (insertedLength > bigChange || removedLength > bigChange) {
        // Indexed again from here over the next calls.
        widestAfterEdit(rowStart(first), -1, delta);
        if (complete_)
            keepTail(text, position + removedLength, delta);
        rowStarts_.resize(static_cast<std::size_t>(first) + 1);
        complete_ = false;
        frontierLine_ = rowStart(lineStartOf(text, first));
        return;
    }
    const qsizetype oldEnd = position + removedLength;
    const qsizetype newEnd = position + insertedLength;
    const auto count = static_cast<qsizetype>(rowStarts_.size());
    qsizetype later =
        std::upper_bound(rowStarts_.begin() + at(first) + 1, rowStarts_.end(), oldEnd) - rowStarts_.begin();
    qsizetype lineStart = rowStart(lineStartOf(text, first));
    // The edit's own line, and where its indentation ends in the new text.
    const qsizetype editLine = rowStart(lineStartOf(text, std::max(first, rowOf(position))));
    qsizetype indentEnd = editLine;
    while (indentEnd < text.size() && indentEnd <= position && isIndentation(text.at(indentEnd)))
        ++indentEnd;
    BreakFinder finder;
    std::vector<qsizetype> fresh;
    qsizetype start = rowStart(first);
    enum class Outcome {
        synced,
        ended,
        pastIndexed
    } outcome = Outcome::ended;
    for (;;) {
        const Step next = step(text, start, lineStart, finder);
        if (next.next < 0)
            break;
        start = next.next;
        if (next.endsLine)
            lineStart = start;
        fresh.push_back(start);
        while (later < count && rowStarts_[static_cast<std::size_t>(later)] + delta < start)
            ++later;
        // The rows from here on are as before, shifted: past the edit, on a line that began after it, or on
        // the edit's own line when no line was joined or split and its indentation was not touched.
        const bool lineKept =
            lineStart > newEnd || (!breaksChanged && lineStart == editLine && position > indentEnd);
        if (later < count && rowStarts_[static_cast<std::size_t>(later)] + delta == start && start > newEnd &&
            lineKept) {
            outcome = Outcome::synced;
            break;
        }
        if (!complete_ && later >= count) {
            outcome = Outcome::pastIndexed;
            break;
        }
        // A long wrapped line whose rows all moved (no space to wrap at): the rest is indexed again over
        // the next calls, so one key never re-measures megabytes.
        if (static_cast<qsizetype>(fresh.size()) >= freshRowsAtMost) {
            complete_ = false;
            outcome = Outcome::pastIndexed;
            break;
        }
    }
    const auto from = rowStarts_.begin() + at(first) + 1;
    const auto to = outcome == Outcome::synced ? rowStarts_.begin() + at(later) + 1 : rowStarts_.end();
    const std::ptrdiff_t replaced = to - from;
    const auto freshCount = static_cast<std::ptrdiff_t>(fresh.size());
    std::ptrdiff_t shiftFrom = 0;
    if (replaced == freshCount) {
        std::copy(fresh.begin(), fresh.end(), from);
        shiftFrom = at(first) + 1 + freshCount;
    } else {
        const auto tail = rowStarts_.erase(from, to);
        rowStarts_.insert(tail, fresh.begin(), fresh.end());
        shiftFrom = at(first) + 1 + freshCount;
    }
    if (outcome == Outcome::synced && delta != 0)
        for (auto i = rowStarts_.begin() + shiftFrom; i != rowStarts_.end(); ++i)
            *i += delta;
    widestAfterEdit(rowStart(first), outcome == Outcome::synced ? start - delta : -1, delta);
    if (outcome == Outcome::ended)
        complete_ = true;
    // The line starts looked up above were found over the old rows; what they left remembered about
    // rows after first may name rows that moved.
    forgetLinesAfter(first);
    if (!complete_)
        frontierLine_ = rowStart(lineStartOf(text, static_cast<qsizetype>(rowStarts_.size()) - 1));
}

void GlassTextRows::keepTail(const QString& text, qsizetype oldEnd, qsizetype delta) {
    tailRows_.clear();
    const auto from = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), oldEnd);
    const auto lineStart = std::find_if(
        from, rowStarts_.end(), [&text, delta](qsizetype row) { return isBreak(text.at(row + delta - 1)); });
    tailRows_.reserve(static_cast<std::size_t>(rowStarts_.end() - lineStart));
    for (auto row = lineStart; row != rowStarts_.end(); ++row)
        tailRows_.push_back(*row + delta);
}
