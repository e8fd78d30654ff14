#pragma once

#include "widgets/GlassTextBuffer.h"
#include "widgets/GlassTextRows.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

class QMenu;
class QMimeData;
class QTextLayout;
class QTimer;

// The studio's editable monospaced text, cheap at tens of megabytes and exact to the character.
//
// The text lives in a GlassTextBuffer (contiguous, shared with whoever reads it, edited in place, undo as
// pieces); the display rows come from a GlassTextRows index that is built over event-loop turns and
// mended around each edit; only the rows in view are laid out, each by its own QTextLayout (so right-to-
// left runs and fallback fonts show as they should). Line breaks are LF, CR LF, a lone CR, U+2028 and
// U+2029; none is ever rewritten, and a caret never stands inside CR LF or a surrogate pair.
class GlassTextEditor : public QAbstractScrollArea {
    Q_OBJECT
    // The studio's Edit menu runs its commands on the focused editor through these.
    Q_CLASSINFO("vazeTextCommands", "true")
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool undoAvailable READ isUndoAvailable)
    Q_PROPERTY(bool redoAvailable READ isRedoAvailable)
    Q_PROPERTY(bool hasSelectedText READ hasSelection)

public:
    // Characters indexed at most inside a call; the rest follows on later turns.
    static constexpr qsizetype firstTurnLength = 128 * 1024;
    static constexpr qint64 turnBudgetMs = 8;
    // How long indexing pauses after an edit: a frame, for the edit's repaint.
    static constexpr int afterEditMs = 16;
    // Room between the text and the viewport's edges (the padding of the wells).
    static constexpr int margin = 8;

    explicit GlassTextEditor(QWidget* parent = nullptr);
    ~GlassTextEditor() override;

    // The whole text, shared (no copy).
    const QString& text() const { return buffer_.text(); }
    // Shows a new text with a fresh undo history, the caret at its start.
    void setText(const QString& text);
    // Replaces the whole text as one undo step, keeping the caret's offset where it can.
    void replaceAll(const QString& text);
    // Replaces the selection by text as an undo step, as typing or a paste does.
    void insertPlainText(const QString& text);
    // Replaces [from, to) by text as an undo step; the caret goes after it.
    void replaceRange(qsizetype from, qsizetype to, const QString& text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Whether part of the text is not indexed (not shown) yet.
    bool isIndexing() const;
    void setWrapsAtWidth(bool wraps);
    bool wrapsAtWidth() const { return wraps_; }
    qsizetype rowCount() const { return rows_.rowCount(); }
    std::pair<qsizetype, qsizetype> rowRange(qsizetype row) const { return rows_.rowRange(text(), row); }
    qsizetype rowOf(qsizetype offset) const { return rows_.rowOf(offset); }
    qsizetype firstVisibleRow() const;

    // The caret and the selection as text offsets.
    qsizetype cursorPosition() const { return position_; }
    qsizetype anchor() const { return anchor_; }
    void setCursorPosition(qsizetype offset);
    void setSelection(qsizetype anchor, qsizetype position);
    qsizetype selectionStart() const { return std::min(anchor_, position_); }
    qsizetype selectionEnd() const { return std::max(anchor_, position_); }
    bool hasSelection() const { return anchor_ != position_; }
    QString selectedText() const;
    // Whether input waits: for a paste's text on its way, or for a spare string of a big text (an edit now
    // would copy it all on this thread); it runs, in the order it came, as soon as it can.
    bool isInputWaiting() const { return !waiting_.empty() || pasteReading_; }
    // The input method's uncommitted text at the caret.
    const QString& preeditText() const { return preedit_; }

    bool isUndoAvailable() const { return buffer_.canUndo(); }
    bool isRedoAvailable() const { return buffer_.canRedo(); }
    void clearUndoHistory();
    // The latest change of the text, by the user or a call: a setText or replaceAll replaces all of it.
    const GlassTextBuffer::Change& lastChange() const { return lastChange_; }

    // The text offset nearest to a viewport point, and the viewport point of an offset (its row's middle).
    qsizetype offsetAt(QPoint point) const;
    QPoint pointAt(qsizetype offset) const;
    // The viewport rectangle of the caret at an offset (with afterPreedit, past the input method's text).
    QRect caretRect(qsizetype offset, bool afterPreedit = false) const;
    // The viewport box of the character at an offset in a row in view; empty for any other offset.
    QRect characterBox(qsizetype offset) const;

    // Where paste() reads the clipboard's text: a reader that calls done once, later, on this thread (with an
    // empty text when there is none), unless the context is gone by then, so that a clipboard of many
    // megabytes is fetched off this thread. Input after a paste waits until its text has landed. Without a
    // reader, Qt's clipboard is read on the spot.
    using ClipboardReader =
        std::function<void(QObject* context, std::function<void(const QString& text)> done)>;
    void setClipboardReader(ClipboardReader reader) { clipboardReader_ = std::move(reader); }

    // Undo, Redo, Cut, Copy, Paste and Select All, in the studio's language.
    QMenu* makeContextMenu(QWidget* parent);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public Q_SLOTS:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    // Pastes the clipboard's text over the whole text, in turn with the input around it, as a tool's Paste
    // button does; with no text on the clipboard nothing changes.
    void pasteOverAll();
    void selectAll();
    // Deletes the selection.
    void deleteSelection();

Q_SIGNALS:
    // The text changed by the user or a call; text() is the new text.
    void textChanged();
    void cursorPositionChanged();
    // The whole text is indexed and shows.
    void textShown();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Unit {
        character,
        word,
        row,
        line,
        page,
        document
    };

    // Applies an edit (replace [from, to) by inserted) with its undo step, then mends rows, caret and
    // listeners.
    void edit(qsizetype from, qsizetype to, const QString& inserted, bool typing);
    // After the buffer changed: rows, caret, repaint, signals.
    // What a reader is told was removed by a change of [from, to), taken before the change.
    QString toldRemoved(qsizetype from, qsizetype to) const;
    // `removed` is toldRemoved() of the change.
    void changed(const GlassTextBuffer::Change& change, qsizetype caret, const QString& removed);
    void restartIndex(qsizetype keepOffset);
    void indexSome(qsizetype limit);
    void updateScrollBars();
    void readFontMetrics();
    qreal wrapWidth() const;
    qreal rowTop(qsizetype row) const;
    // The laid-out row (one line, no wrapping), with the preedit when the caret is on it.
    void layRow(QTextLayout& layout, qsizetype row) const;
    qreal rowLeft(qsizetype row) const;
    // The offset reached by moving from `from` by one unit forward or back.
    qsizetype moved(qsizetype from, Unit unit, bool forward);
    qsizetype boundedOffset(qsizetype offset) const;
    // The line break Enter types at an offset: the one that ends its line, else the text's first, else LF.
    QString typedBreak(qsizetype at) const;
    void moveCaret(qsizetype position, bool extend);
    void ensureCaretVisible();
    void selectWordAt(qsizetype offset);
    void selectLineAt(qsizetype offset);
    void autoScroll();
    void notifyCaret();
    void prepareSpare();
    // Whether an edit now would copy the whole big text on this thread (no spare is free).
    bool editWouldCopy() const;
    // Whether input (that may edit) must queue: input already waits, or an edit now would copy.
    bool mustWait(bool mayEdit) const;
    // Queues input behind input already waiting, or, when it may edit, behind a spare on its way when an
    // edit now would copy the text; false when it is to run now.
    bool waits(std::function<void()> input, bool mayEdit);
    // Runs the waiting input while an edit need not copy; with force, all of it now.
    void replayWaiting(bool force = false);
    // Hands the memory of big strings the buffer let go of back to the system.
    void giveBackReleased();
    // Copies text on a worker thread and hands the copy to done here, unless the editor is gone by then.
    void copyAside(const QString& text, std::function<void(GlassTextEditor&, QString)> done);
    // Reads the clipboard; input after it waits until the text has landed (over the whole text with
    // overAll, else over the selection as it stands then).
    void readPaste(bool overAll);
    void pasteRead(std::uint64_t turn, const QString& pasted, bool overAll);
    void pasteArrived(std::uint64_t turn, const QString& pasted, QString spare, bool overAll);
    void landPaste(const QString& pasted, const QString& spare, bool overAll);
    void restartBlink();

    GlassTextBuffer buffer_;
    GlassTextBuffer::Change lastChange_;
    GlassTextRows rows_;
    QTimer* indexTimer_;
    QTimer* autoScrollTimer_;
    QTimer* blinkTimer_;
    QTimer* waitTimer_;
    std::deque<std::function<void()>> waiting_;
    bool replaying_ = false;
    bool inIndexTurn_ = false;
    bool wraps_ = true;
    bool readOnly_ = false;
    qreal indexedWrapWidth_ = 0;
    // A text offset to bring into view once its row is indexed; -1 for none.
    qsizetype pendingOffset_ = -1;
    qreal tabWidth_ = 80;
    int rowHeight_ = 16;
    int ascent_ = 12;

    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    // The x a vertical move keeps to; -1 until one starts.
    qreal goalX_ = -1;
    QString preedit_;
    int preeditCursor_ = 0;
    bool caretShown_ = true;
    bool selecting_ = false;
    // What a press with the mouse selects: characters, words (double click) or lines (triple click).
    Unit selectUnit_ = Unit::character;
    qsizetype selectOrigin_ = 0;
    qint64 lastDoubleClickMs_ = -1;
    QPoint lastMouse_;
    bool spareWanted_ = false;
    ClipboardReader clipboardReader_;
    // The latest paste asked for, and whether its text is still on its way (read, or copied aside).
    std::uint64_t pasteTurn_ = 0;
    bool pasteReading_ = false;
};
