#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// Where the display rows of a text start, for a text shown in rows of a monospaced font. A row ends at a
// line break (LF, CR LF, a lone CR, U+2028 or U+2029; the break itself never shows) or, when wrapping, at
// the width to wrap at, after the row's last space past the indentation it starts with when it has one (the
// indentation stays with the word after it); the rows after the first of a wrapped line start at the line's
// indentation. Without wrapping a line longer than rowLength characters goes on
// in the next row. Rows never add characters: every offset of the text belongs to one row.
//
// The index is built over several calls (each under a time budget) and kept up to date on each edit by
// re-measuring only the rows around it.
class GlassTextRows {
public:
    static constexpr qsizetype rowLength = 4096;

    // Sets the font the rows are measured in, and the tab stop distance (in pixels).
    void setFont(const QFont& font, qreal tabWidth);
    qreal advance() const { return advance_; }
    // Wraps at this width (in pixels), or not at all for 0.
    void setWrapWidth(qreal width) {
        wrapWidth_ = width;
        knownRow_ = -1;
        placedStart_ = -1;
    }
    qreal wrapWidth() const { return wrapWidth_; }

    // Starts over for a new text: nothing indexed.
    void reset();
    // Indexes rows of text until it ends, limit characters more are indexed or budgetMs pass; true once
    // the whole text is indexed.
    bool indexSome(const QString& text, qsizetype limit, qint64 budgetMs);
    bool isComplete() const { return complete_; }
    qsizetype indexedLength() const { return complete_ ? -1 : rowStarts_.back(); }
    // The text changed at position (removedLength characters gave way to insertedLength); text is the new
    // text. Rows up to the edit stay, rows after it shift; a big change is indexed again from there over
    // later calls, up to the first line that starts in the unchanged end, whose rows are the old ones,
    // moved (a line's rows depend only on the text from its start). breaksChanged: the removed or inserted
    // text held a line break, so lines were joined or split and the rows after the edit on its line may
    // belong to another line than before.
    void edited(const QString& text, qsizetype position, qsizetype removedLength, qsizetype insertedLength,
                bool breaksChanged);

    qsizetype rowCount() const;
    qsizetype rowStart(qsizetype row) const { return rowStarts_[static_cast<std::size_t>(row)]; }
    // The offset after the row: the next row's start (its line break included), or the text's end.
    qsizetype rowNext(const QString& text, qsizetype row) const;
    // The characters a row shows: its start to its line break (excluded).
    std::pair<qsizetype, qsizetype> rowRange(const QString& text, qsizetype row) const;
    // The row showing an offset (a line break belongs to the row it ends).
    qsizetype rowOf(qsizetype offset) const;
    // The x where a row's text starts: the line's indentation for the rows after its first when wrapping.
    qreal rowIndent(const QString& text, qsizetype row) const;
    // The width of the widest row measured (not wrapping). An edit that changes that row leaves it as wide
    // as it was until measureSome() has measured every row again.
    qreal widestRow() const { return widestRow_; }
    bool widthsStale() const { return measuredRows_ >= 0; }
    // Measures rows again for widestRow() until all are measured or budgetMs pass; true once it is exact.
    bool measureSome(const QString& text, qint64 budgetMs);
    // The width of the character at offset (a surrogate pair counts at its high half) starting at x.
    qreal charWidth(QStringView text, qsizetype offset, qreal x) const;

    // Where the character at an offset stands: its row, its x from where the row's text starts and its
    // width (the advance at a line break or the text's end). Only the rows from firstRow on, count of them
    // (those in view), have places: any other offset, or one not indexed yet, gets row -1 at once. The
    // places of the row last asked are kept, so asking a row's characters in turn costs a look-up each.
    struct Place {
        qsizetype row = -1;
        qreal x = 0;
        qreal width = 0;
    };
    Place placeIn(const QString& text, qsizetype offset, qsizetype firstRow, qsizetype count) const;

    static bool isBreak(QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
    }
    static bool holdsBreak(QStringView text) { return std::ranges::any_of(text, isBreak); }
    // Printable ASCII only: such a run is as wide as its length in the monospaced font's advance.
    static bool isPlain(QStringView text);
    // The length of the line break at offset (2 for CR LF), or 0.
    static qsizetype breakLength(QStringView text, qsizetype offset);
    // The offset of the first line break in [from, limit), or -1.
    static qsizetype nextBreak(QStringView text, qsizetype from, qsizetype limit) {
        return BreakFinder().next(text, from, limit);
    }

private:
    struct Step {
        // Where the next row starts, or -1 when this row is the text's last.
        qsizetype next = -1;
        bool endsLine = false;
    };
    // Finds line breaks ahead, remembering how far it has looked.
    struct BreakFinder {
        qsizetype found = -1;
        qsizetype searched = 0;
        qsizetype next(QStringView text, qsizetype from, qsizetype limit);
    };

    // edited() but for the room the index keeps.
    void mend(const QString& text, qsizetype position, qsizetype removedLength, qsizetype insertedLength,
              bool breaksChanged);
    Step step(const QString& text, qsizetype start, qsizetype lineStart, BreakFinder& finder);
    qsizetype rowEnd(QStringView text, qsizetype start, qsizetype contentEnd, qreal indent);
    qreal rowWidth(QStringView text, qsizetype start, qsizetype end) const;
    // After an edit that re-measured the rows from `from` on, up to those from oldSynced on (old offsets;
    // -1 when the rest is indexed again), which moved by delta: whether the widest row may have narrowed.
    void widestAfterEdit(qsizetype from, qsizetype oldSynced, qsizetype delta);
    // Where a wrapped row starting at start would leave off for the width (end when all of it fits).
    qsizetype wrapFit(QStringView text, qsizetype start, qsizetype end, qreal indent) const;
    // The last offset a row's end depends on: an edit after it leaves the row's end where it is.
    qsizetype lastLookedAt(const QString& text, qsizetype row, qsizetype lineStart) const;
    qreal lineIndent(QStringView text, qsizetype lineStart) const;
    // The first row of the line a row belongs to.
    qsizetype lineStartOf(const QString& text, qsizetype row) const;
    // Keeps aside the rows of the unchanged end from the first line that starts in it, moved by delta, for
    // the index to take over when it reaches them.
    void keepTail(const QString& text, qsizetype oldEnd, qsizetype delta);
    // Rows after first may have changed: what is remembered moves back to first when first is on the same
    // line, or is forgotten.
    void forgetLinesAfter(qsizetype first) {
        if (knownRow_ > first)
            knownRow_ = knownLineStart_ <= first ? first : -1;
    }

    std::vector<qsizetype> rowStarts_{0};
    // Rows known ahead of the index (see keepTail).
    std::vector<qsizetype> tailRows_;
    bool complete_ = false;
    BreakFinder finder_;
    qsizetype frontierLine_ = 0;
    qreal wrapWidth_ = 0;
    qreal widestRow_ = 0;
    // Where the widest row starts, and how many rows a new measure has gone over (-1 when none runs).
    qsizetype widestStart_ = -1;
    qsizetype measuredRows_ = -1;
    qreal measuredWidest_ = 0;
    qsizetype measuredWidestStart_ = -1;
    QFont font_;
    qreal advance_ = 8;
    qreal tabWidth_ = 80;
    mutable QHash<char32_t, qreal> widths_;
    // The last row whose line start was looked up, and that line's first row: a row of a wrapped line
    // that has hundreds of thousands of rows finds its line start without walking back over all of them.
    mutable qsizetype knownRow_ = -1;
    mutable qsizetype knownLineStart_ = 0;
    // The x of each offset of the row starting at placedStart_ (-1: none), its end included.
    mutable std::vector<qreal> placedX_;
    mutable qsizetype placedStart_ = -1;
};
