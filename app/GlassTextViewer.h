#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPoint>
#include <QString>

#include <utility>
#include <vector>

class QMenu;
class QTimer;

// A read-only, selectable monospaced text that stays cheap at tens of megabytes: it holds the caller's
// string as it is (shared, never copied), keeps only an index of where its display rows start, and lays
// out only the rows in view. A line longer than rowLength characters (or, when wrapping, wider than the
// viewport) shows as several rows; rows never add characters, so selection and copy see the real text.
// The index of a big text is built over several event-loop turns, each under a time budget; rows show as
// soon as they are indexed. A new text that starts like the old one keeps the rows of that shared start.
class GlassTextViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The longest row of a line when not wrapping.
    static constexpr qsizetype rowLength = 4096;
    // Characters indexed at most inside setText(); the rest follows on later turns.
    static constexpr qsizetype firstTurnLength = 128 * 1024;
    // The time an indexing turn may take.
    static constexpr qint64 turnBudgetMs = 8;
    // Room between the text and the viewport's edges.
    static constexpr int margin = 10;

    explicit GlassTextViewer(QWidget* parent = nullptr);
    ~GlassTextViewer() override;

    const QString& text() const { return text_; }
    // Shows a new text; an index still being built for the previous one stops. The scroll position stays
    // when the new text is about as long as the old one, else the view goes back to the top.
    void setText(const QString& text);
    // Whether part of the text is not indexed (not shown) yet.
    bool isIndexing() const;
    // How many characters from the start are indexed.
    qsizetype indexedLength() const { return isIndexing() ? rowStarts_.back() : text_.size(); }

    // Wraps lines at the viewport's width, preferring a space, instead of scrolling sideways.
    void setWrapsAtWidth(bool wraps);
    bool wrapsAtWidth() const { return wraps_; }

    // The rows indexed so far, and the text range a row shows (its line break and a CR before it excluded).
    qsizetype rowCount() const;
    std::pair<qsizetype, qsizetype> rowRange(qsizetype row) const;
    // The row showing a text offset.
    qsizetype rowOf(qsizetype offset) const;
    qsizetype firstVisibleRow() const;
    // The rows wholly inside the viewport.
    qsizetype visibleRowCount() const;

    // The selection as text offsets: from the anchor to the position.
    qsizetype selectionStart() const { return std::min(anchor_, position_); }
    qsizetype selectionEnd() const { return std::max(anchor_, position_); }
    bool hasSelection() const { return anchor_ != position_; }
    QString selectedText() const;
    void setSelection(qsizetype anchor, qsizetype position);
    void selectAll();
    // Puts the selected text on the clipboard; nothing without a selection.
    void copy() const;

    // The text offset nearest to a viewport point, and the viewport point of an offset (on its row's
    // middle), for hit tests and tests.
    qsizetype offsetAt(QPoint point) const;
    QPoint pointAt(qsizetype offset) const;

    // The context menu: Copy (with a selection) and Select All.
    QMenu* makeContextMenu(QWidget* parent);

Q_SIGNALS:
    // The whole text is indexed and can show.
    void textShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Starts the index afresh, bringing the row that shows keepOffset (or else row keepRow) to the top once
    // it is indexed; the first turn indexes readAhead characters more than usual.
    void restartIndex(qsizetype keepOffset, qsizetype keepRow, qsizetype readAhead);
    // Keeps the rows indexed for the first `shared` characters (the new text's start is the old one's) and
    // goes on from there; false when too little is shared, so the index starts afresh.
    // With `suffix` characters at the end shared too (the old text `delta` characters shorter), the old
    // rows from the first line start inside that end are kept aside and taken over, moved by delta, once
    // the new index reaches that line start.
    bool resumeIndex(qsizetype shared, qsizetype suffix, qsizetype delta, qsizetype keepRow,
                     qsizetype keepOffset);
    static qsizetype sharedPrefixLength(const QString& a, const QString& b);
    // The length of the common end of a and b, not reaching into their first `prefix` characters.
    static qsizetype sharedSuffixLength(const QString& a, const QString& b, qsizetype prefix);
    // Indexes rows until the text ends, `limit` characters are indexed or the turn's budget is spent.
    void indexSome(qsizetype limit);
    // The end of the row starting at `start` of the line whose content (CR before its break excluded)
    // ends at contentEnd; adds the row's width to the widest so far.
    qsizetype rowEnd(qsizetype start, qsizetype contentEnd);
    // The text offset nearest to the point, or (nearestBoundary false) of the character under it.
    qsizetype hitTest(QPoint point, bool nearestBoundary) const;
    qsizetype firstVisibleOffset() const;
    void updateScrollBars();
    void applyPendingTop();
    void readFontMetrics();
    // The width of a character (a surrogate pair counts at its high half) starting at x.
    qreal charWidth(qsizetype offset, qreal x) const;
    qreal xOf(qsizetype rowStart, qsizetype offset) const;
    qreal wrapWidth() const;
    qreal rowTop(qsizetype row) const;
    // Sets the position (and, unless extending, the anchor) and repaints.
    void moveSelection(qsizetype position, bool extend);
    void selectWordAt(qsizetype offset);
    void autoScroll();

    QString text_;
    // Where each indexed row starts; while indexing, the last entry is where the next row starts.
    std::vector<qsizetype> rowStarts_;
    // The rows of the old text's unchanged end, already moved to the new text's offsets; the index takes
    // them over when it reaches the first.
    std::vector<qsizetype> tailRows_;
    // The line break ending the line being indexed (or the text's size), once found; the search for it
    // has looked up to searched_.
    qsizetype lineEnd_ = -1;
    qsizetype searched_ = 0;
    qreal widestRow_ = 0;
    bool wraps_ = false;
    qreal indexedWrapWidth_ = 0;
    QTimer* indexTimer_;
    bool inIndexTurn_ = false;
    // A text offset to bring to the top once its row is indexed; -1 for none.
    qsizetype pendingTop_ = -1;
    // A row to bring to the top once it is indexed; -1 for none.
    qsizetype pendingRow_ = -1;

    qreal advance_ = 8;
    qreal tabWidth_ = 80;
    int rowHeight_ = 16;
    int ascent_ = 12;
    // Widths of characters outside printable ASCII, measured once each.
    mutable QHash<char32_t, qreal> widths_;

    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    bool selecting_ = false;
    QPoint lastMouse_;
    QTimer* autoScrollTimer_;
};
