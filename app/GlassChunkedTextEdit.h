#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextDocument>

class QTextCursor;
class QTimer;

// A plain-text area that stays cheap on long lines. Qt lays out a whole block on every change, so a line
// longer than chunkLength is held as several blocks joined by display-only breaks: the blocks after the
// first carry a continuation mark in their block format (which undo and redo restore with the block).
// text() is the real text without those breaks; typing, deleting, pasting, copying, cursor steps and find
// all work over the real text.
class GlassChunkedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr qsizetype chunkLength = 4096;

    explicit GlassChunkedTextEdit(QWidget* parent = nullptr);

    // The real text: blocks joined by a newline, except at display-only breaks.
    QString text() const;
    // Replaces the whole text (no undo step; the undo history starts afresh).
    void setText(const QString& text);

    // The real-text offset of a document position, and the document position of a real-text offset.
    qsizetype textOffset(int documentPosition) const;
    int documentPosition(qsizetype textOffset) const;

    // Selects the next match of needle in the real text after the cursor; false when there is none.
    bool findText(const QString& needle, QTextDocument::FindFlags flags = {});

    // Inserts real text at the cursor, long lines split into display blocks; the end of text is `from`
    // plus at most `budget` characters, stopping only at a chunk or line end. Returns where it stopped.
    static qsizetype insertText(QTextCursor& cursor, QStringView text, qsizetype from, qsizetype budget);
    static bool isContinuation(const QTextBlock& block);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The real text between two document positions.
    QString textBetween(int from, int to) const;
    // Whether the document character at position is a display-only break.
    bool isDisplayBreakAt(int position) const;
    // Deletes one real character before (or after) the cursor, stepping over display-only breaks.
    void deleteRealCharacter(bool backwards);
};
