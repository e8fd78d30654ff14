/*
 * Shows plain text in a QPlainTextEdit whose document may split one real line across several
 * blocks; every block after the first carries a block property that makes the separator before it
 * display-only. insertText creates those blocks. setText and pastes feed it, and Enter inserts an
 * ordinary block directly. textBetween, textOffset and documentPosition translate between document
 * positions and the real text by walking blocks and skipping the separators before marked blocks.
 * Copying, finding, deleting and single-character cursor steps all go through these translations,
 * so a display-only break never appears as, or consumes, a real character.
 */
#include "GlassChunkedTextEdit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace {

// Marks a block that continues the previous block's line after a display-only break.
constexpr int continuationProperty = QTextFormat::UserProperty + 0x5a1;

// A default format has no continuation property, so a block made with it starts a real line.
QTextBlockFormat lineStartFormat() {
    return QTextBlockFormat();
}

QTextBlockFormat continuationFormat() {
    QTextBlockFormat format;
    format.setProperty(continuationProperty, true);
    return format;
}

// Looks only at the text being inserted, not at the document: position 0 counts as a line start
// even when the cursor sits mid-block.
bool atLineStart(QStringView text, qsizetype position) {
    return position == 0 || text[position - 1] == u'\n';
}

// The end of the line starting at or before `from`, or `limit` when the line runs past it.
qsizetype lineEnd(QStringView text, qsizetype from, qsizetype limit) {
    const qsizetype found = text.first(limit).indexOf(u'\n', from);
    return found < 0 ? limit : found;
}

} // namespace

GlassChunkedTextEdit::GlassChunkedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool GlassChunkedTextEdit::isContinuation(const QTextBlock& block) {
    return block.isValid() && block.blockFormat().boolProperty(continuationProperty);
}

// Each step handles one of three cases. A newline becomes an ordinary block. A run of lines no
// longer than chunkLength goes in with one call. A longer line goes in a chunk at a time, and each
// chunk after its first opens a continuation block. A caller can feed a long text in slices by
// passing the returned position back as the next from.
qsizetype GlassChunkedTextEdit::insertText(QTextCursor& cursor, QStringView text, qsizetype from,
                                           qsizetype budget) {
    const qsizetype end = text.size();
    // Example: a 10 000-character text with from 2 000 and budget 5 000 gives stop 7 000, while
    // any budget of at least the remaining 8 000 gives the end. Comparing against end minus from
    // keeps a huge budget from overflowing from plus budget.
    const qsizetype stop = budget >= end - from ? end : from + budget;
    qsizetype position = from;
    // Searches for line ends stop here: past anything this call inserts, so a long line costs its length
    // once, not once per chunk or per slice of a feed.
    const qsizetype searchLimit = std::min(end, stop + chunkLength + 1);
    // The end of the line holding position. It is kept across iterations and recomputed only once
    // position passes it, so the chunks of one long line share a single search.
    qsizetype lineStop = -1;
    while (position < end && position < stop) {
        if (text[position] == u'\n') {
            // A real line break always starts an ordinary block, whatever block the cursor was in.
            cursor.insertBlock(lineStartFormat());
            ++position;
            continue;
        }
        if (lineStop < position)
            lineStop = lineEnd(text, position, searchLimit);
        // A line cut off by searchLimit before the end of the text measures at least chunkLength +
        // 2 here, because searchLimit lies chunkLength + 1 past stop and position is before stop.
        // So only a line whose newline was found can take this path. The cursor-block check
        // matters because newlines inserted as text become blocks with the cursor block's format.
        if (atLineStart(text, position) && lineStop - position <= chunkLength &&
            !isContinuation(cursor.block())) {
            // A run of short lines goes in at once; its newlines take the cursor block's ordinary format.
            qsizetype runEnd = lineStop;
            // Takes the next line only while runEnd is before stop, so the run can end past stop
            // by one short line; searchLimit leaves room for that line's search.
            while (runEnd < end && runEnd < stop) {
                const qsizetype next = lineEnd(text, runEnd + 1, searchLimit);
                if (next - (runEnd + 1) > chunkLength)
                    break;
                runEnd = next;
            }
            // When runEnd sits on a newline, that newline is not part of this slice; the next
            // iteration inserts it as an ordinary block.
            cursor.insertText(text.sliced(position, runEnd - position).toString());
            position = runEnd;
            continue;
        }
        // Mid-line here means a chunk boundary of a long line (a paste starts at the text's start).
        if (!atLineStart(text, position))
            cursor.insertBlock(continuationFormat());
        // Example with chunkLength 4096: a 10 000-character line goes in as 4096, 4096 and 1808
        // characters, and the last two each open a continuation block.
        qsizetype segmentEnd = std::min(lineStop, position + chunkLength);
        // Never split a surrogate pair between two blocks.
        if (segmentEnd < lineStop && text[segmentEnd - 1].isHighSurrogate())
            --segmentEnd;
        cursor.insertText(text.sliced(position, segmentEnd - position).toString());
        position = segmentEnd;
    }
    // The position the next call should resume from; it can lie past stop after a run of short
    // lines and equals the text's end once all of it is in.
    return position;
}

// Each block contributes its slice of [from, to). The separator before a block becomes a newline
// only when that block is not a continuation and the separator lies inside the range. Example:
// "ab" at 0 and a continuation "cd" at 3 give "abcd" for (0, 5); were "cd" ordinary, the result
// would be "ab\ncd".
QString GlassChunkedTextEdit::textBetween(int from, int to) const {
    QString out;
    if (to <= from)
        return out;
    out.reserve(to - from);
    QTextBlock block = document()->findBlock(from);
    // Positions are added up block by block: asking each block for its own walks the document's tree.
    int start = block.isValid() ? block.position() : 0;
    // A block starting at `to` still owns the separator just before it, which lies inside the range.
    while (block.isValid() && start <= to) {
        const int length = block.length();
        if (start > from && !isContinuation(block))
            out += u'\n';
        // block.length() counts the block's trailing separator, hence the minus one in tail, which
        // keeps the slice inside the block's own text.
        const int head = std::max(from, start) - start;
        const int tail = std::min(to, start + length - 1) - start;
        if (tail > head)
            out += QStringView(block.text()).sliced(head, tail - head);
        start += length;
        block = block.next();
    }
    return out;
}

QString GlassChunkedTextEdit::text() const {
    // characterCount includes the document's final paragraph separator, which is not real text.
    return textBetween(0, document()->characterCount() - 1);
}

void GlassChunkedTextEdit::setText(const QString& text) {
    QTextDocument* doc = document();
    // The previous undo setting is saved so it can be restored once the rebuild is done.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // A budget of the whole size lets one call insert everything.
    insertText(cursor, text, 0, text.size());
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

// Every continuation block up to and including the one holding the position has one display-only
// separator before it, and each is subtracted. Example: "ab", then a continuation "cd" at 3;
// position 4, the d, lies in the second block, so one break gives offset 3. The walk starts from
// the first block on every call.
qsizetype GlassChunkedTextEdit::textOffset(int documentPosition) const {
    qsizetype breaks = 0;
    const QTextBlock target = document()->findBlock(documentPosition);
    for (QTextBlock block = document()->firstBlock().next(); block.isValid() && block != target.next();
         block = block.next())
        breaks += isContinuation(block) ? 1 : 0;
    return documentPosition - breaks;
}

// Adds up real lengths block by block: a continuation block's separator adds nothing, and an
// ordinary one adds its real newline. An offset on a boundary maps to the end of the earlier
// block. An offset past the text clamps to the end of the last block.
int GlassChunkedTextEdit::documentPosition(qsizetype textOffset) const {
    qsizetype realStart = 0;
    QTextBlock block = document()->firstBlock();
    while (block.isValid()) {
        const qsizetype realLength = block.length() - 1;
        const QTextBlock next = block.next();
        if (textOffset <= realStart + realLength || !next.isValid())
            return block.position() + static_cast<int>(std::min(textOffset - realStart, realLength));
        realStart += realLength + (isContinuation(next) ? 0 : 1);
        block = next;
    }
    return 0;
}

bool GlassChunkedTextEdit::isDisplayBreakAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    // True only on the separator that ends a block whose next block is a continuation; after the
    // last block, next is invalid and isContinuation rejects it.
    return position == block.position() + block.length() - 1 && isContinuation(block.next());
}

bool GlassChunkedTextEdit::findText(const QString& needle, QTextDocument::FindFlags flags) {
    // Searches a freshly built real text, so a match can span a display-only break; the whole text
    // is rebuilt on each call.
    const QString haystack = text();
    const QTextCursor current = textCursor();
    const Qt::CaseSensitivity sensitivity =
        flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype found = -1;
    if (flags.testFlag(QTextDocument::FindBackward)) {
        // A backward match must start before the selection start, so the current match is not
        // found again; at offset 0 nothing lies before.
        const qsizetype before = textOffset(current.selectionStart()) - 1;
        found = before < 0 ? -1 : haystack.lastIndexOf(needle, before, sensitivity);
    } else {
        found = haystack.indexOf(needle, textOffset(current.selectionEnd()), sensitivity);
    }
    // An empty needle reports no match even though indexOf would find one.
    if (found < 0 || needle.isEmpty())
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(documentPosition(found));
    cursor.setPosition(documentPosition(found + needle.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

QMimeData* GlassChunkedTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    // Copies the real text, so display-only breaks inside the selection vanish instead of becoming
    // newlines.
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

bool GlassChunkedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void GlassChunkedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText())
        return;
    const QString pasted = source->text();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Going through insertText splits long pasted lines into chunks; the edit block makes the
    // removal and the insertion one undo step.
    insertText(cursor, pasted, 0, pasted.size());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Steps over any display-only break before deleting, so a break is never removed as if it were
// text. Example: "ab" and a continuation "cd" at 3, with the cursor at 3. Backspace finds a break
// at 2 and deletes the b at 1.
void GlassChunkedTextEdit::deleteRealCharacter(bool backwards) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return;
    }
    QTextDocument* doc = document();
    // last is the document's final separator, which forward deletion never removes.
    const int last = doc->characterCount() - 1;
    int position = cursor.position();
    int length = 1;
    if (backwards) {
        --position;
        while (position >= 0 && isDisplayBreakAt(position))
            --position;
        if (position < 0)
            return;
        // A low surrogate preceded by a high one is half of a pair, and both are deleted together.
        if (position > 0 && doc->characterAt(position).isLowSurrogate() &&
            doc->characterAt(position - 1).isHighSurrogate()) {
            --position;
            length = 2;
        }
    } else {
        while (position < last && isDisplayBreakAt(position))
            ++position;
        if (position >= last)
            return;
        if (doc->characterAt(position).isHighSurrogate() && position + 1 < last)
            length = 2;
    }
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void GlassChunkedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly()) {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        // Backspace with no modifier or only Shift, and Delete with no modifier, take the
        // real-character path. A keypad origin is ignored, and other combinations go to the base
        // class.
        if ((event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier)) ||
            (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier)) {
            deleteRealCharacter(event->key() == Qt::Key_Backspace);
            ensureCursorVisible();
            event->accept();
            return;
        }
        if (event == QKeySequence::InsertParagraphSeparator || event == QKeySequence::InsertLineSeparator) {
            // A new line is always an ordinary block, never a copy of a continuation block's format.
            QTextCursor cursor = textCursor();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertBlock(lineStartFormat());
            cursor.endEditBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    const bool characterStep =
        event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar ||
        event == QKeySequence::SelectNextChar || event == QKeySequence::SelectPreviousChar;
    // The position and real offset are taken before the base class moves the cursor, to tell
    // afterwards whether the step crossed only a break. Example: the cursor is at 2, the end of
    // "ab", before a continuation "cd". Right moves it to 3, still offset 2, so a second step
    // lands on 4, offset 3.
    const int before = textCursor().position();
    const qsizetype realBefore = characterStep ? textOffset(before) : 0;
    QPlainTextEdit::keyPressEvent(event);
    // A step over a display-only break moved no real character: take one more.
    if (characterStep && textCursor().position() != before &&
        textOffset(textCursor().position()) == realBefore)
        QPlainTextEdit::keyPressEvent(event);
}
