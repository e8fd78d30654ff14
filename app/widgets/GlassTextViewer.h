#pragma once

#include "widgets/GlassTextRows.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QMenu;
class QTimer;

// A read-only, selectable monospaced text that stays cheap at tens of megabytes: it holds the caller's
// string as it is (shared, never copied), keeps only an index of where its display rows start (the
// editor's GlassTextRows), and lays out only the rows in view. A line longer than rowLength characters
// (or, when wrapping, wider than the viewport) shows as several rows; rows never add characters, so
// selection and copy see the real text. The index of a big text is built over several event-loop turns,
// each under a time budget; rows show as soon as they are indexed. A new text that differs from the old
// one in a stretch keeps the rows before it and, shifted, those after it.
class GlassTextViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The longest row of a line when not wrapping.
    static constexpr qsizetype rowLength = GlassTextRows::rowLength;
    // Characters indexed at most inside setText(); the rest follows on later turns.
    static constexpr qsizetype firstTurnLength = 128 * 1024;
    // The time an indexing turn may take.
    static constexpr qint64 turnBudgetMs = 4;
    // Room between the text and the viewport's edges.
    static constexpr int margin = 10;

    explicit GlassTextViewer(QWidget* parent = nullptr);
    ~GlassTextViewer() override;

    const QString& text() const { return text_; }
    // Shows a new text; an index still being built for the previous one stops. The scroll position stays
    // when the new text is about as long as the old one, else the view goes back to the top.
    void setText(const QString& text);
    // Whether part of the text is not indexed (not shown) yet, or its rows are being measured again.
    bool isIndexing() const;
    // How many characters from the start are indexed.
    qsizetype indexedLength() const { return rows_.isComplete() ? text_.size() : rows_.indexedLength(); }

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

    // Always: the text shows, it is not edited here.
    static constexpr bool isReadOnly() { return true; }
    // The end of the selection that moves, where a caret would stand.
    qsizetype cursorPosition() const { return position_; }
    void setCursorPosition(qsizetype offset) { setSelection(offset, offset); }
    // Where a caret before the offset would stand, in viewport coordinates.
    QRect caretRect(qsizetype offset) const;
    // The viewport box of the character at an offset in a row in view; empty for any other offset.
    QRect characterBox(qsizetype offset) const;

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
    // The new text is the old one with removed characters at position replaced by inserted ones: the rows
    // before stay, those after move, and row keepRow comes to the top once indexed.
    void resumeIndex(qsizetype position, qsizetype removed, qsizetype inserted, bool breaksChanged,
                     qsizetype keepRow, qsizetype keepOffset);
    static qsizetype sharedPrefixLength(const QString& a, const QString& b);
    // The length of the common end of a and b, not reaching into their first `prefix` characters.
    static qsizetype sharedSuffixLength(const QString& a, const QString& b, qsizetype prefix);
    // Indexes rows until the text ends, `limit` characters are indexed or the turn's budget is spent; the
    // view repaints when rows from changedRow on are in view.
    void indexSome(qsizetype limit, qsizetype changedRow);
    // The text offset nearest to the point, or (nearestBoundary false) of the character under it.
    qsizetype hitTest(QPoint point, bool nearestBoundary) const;
    qsizetype firstVisibleOffset() const;
    void updateScrollBars();
    void applyPendingTop();
    void readFontMetrics();
    qreal charWidth(qsizetype offset, qreal x) const { return rows_.charWidth(text_, offset, x); }
    qreal xOf(qsizetype rowStart, qsizetype offset) const;
    // Where a row's text starts in the viewport.
    qreal rowLeft(qsizetype row) const;
    qreal wrapWidth() const;
    qreal rowTop(qsizetype row) const;
    // Sets the position (and, unless extending, the anchor) and repaints.
    void moveSelection(qsizetype position, bool extend);
    void selectWordAt(qsizetype offset);
    void autoScroll();

    QString text_;
    GlassTextRows rows_;
    bool wraps_ = false;
    QTimer* indexTimer_;
    bool inIndexTurn_ = false;
    // A text offset to bring to the top once its row is indexed; -1 for none.
    qsizetype pendingTop_ = -1;
    // A row to bring to the top once it is indexed; -1 for none.
    qsizetype pendingRow_ = -1;

    int rowHeight_ = 16;
    int ascent_ = 12;

    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    bool selecting_ = false;
    QPoint lastMouse_;
    QTimer* autoScrollTimer_;
};
