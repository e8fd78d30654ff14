/*
 * Tests the chunked text edit, which shows one long line as several blocks of at most chunkLength
 * characters. Its text(), the bound model, the clipboard and undo all see the real text without
 * those breaks. Keys, paste, cut and typing are driven at chunk borders. Cursor steps and find are
 * checked against real offsets through documentPosition and textOffset. Splits are checked not to
 * cut a surrogate pair, and insertText is fed in budgeted slices that must keep moving forward and
 * rebuild the text exactly.
 */
#include "GlassChunkedTextEdit.h"
#include "SharedToolComponents.h"
#include "WidgetTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every expected text below is computed from this length, so the scenarios follow any change to
// it.
constexpr qsizetype chunk = GlassChunkedTextEdit::chunkLength;

// A text property with a change signal, as the view model has.
class TextHolder : public QObject {
    Q_OBJECT

public:
    const QString& text() const { return text_; }
    // Emits textChanged only on a real change, so writing back the same text leaves the signal
    // quiet.
    void setText(const QString& text) {
        if (text_ == text)
            return;
        text_ = text;
        Q_EMIT textChanged();
    }

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
};

// One line three chunks and a bit long; every position holds a character that tells where it came from.
QString longLine() {
    // With 3 * chunk + 100 characters the line fills three whole chunks plus a 100-character tail,
    // so it needs at least four blocks. The letters cycle a to z, so a lost or doubled character
    // changes the text.
    QString line;
    for (qsizetype i = 0; i < 3 * chunk + 100; ++i)
        line += QChar(u'a' + static_cast<char16_t>(i % 26));
    return line;
}

// Without an anchor the cursor is collapsed at `position`. With one, the selection runs from
// `anchor` to `position`, and `position` may lie before it.
void placeCursor(GlassChunkedTextEdit* edit, int position, int anchor = -1) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// The document position where block `index` starts.
int blockStart(GlassChunkedTextEdit* edit, int index) {
    // Each earlier block adds one document position for its break. So block 1 starts at position
    // chunk + 1, while its first real character is offset chunk. blockStart(e, 1) - 1 is the end
    // of block 0, which is real offset chunk.
    return edit->document()->findBlockByNumber(index).position();
}

// Goes through the system clipboard, so the edit's own paste path handles the text, not setText.
void paste(GlassChunkedTextEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
}

// One scenario: `act` edits the widget, and `expected` maps the original real text to what the
// model must hold afterwards.
struct Step {
    const char* name;
    std::function<void(GlassChunkedTextEdit*)> act;
    std::function<QString(const QString&)> expected;
};

TEST(GlassChunkedTextEdit, LongLineStaysWholeThroughEditsAtChunkBoundaries) {
    const QString original = longLine();
    const QString pastedLong = QString(2 * chunk + 7, u'Q');
    const std::vector<Step> steps = {
        {"type at the end of the first chunk",
         [](auto* e) {
             placeCursor(e, blockStart(e, 1) - 1);
             QTest::keyClicks(e, "XY");
         },
         [](QString t) { return t.insert(chunk, QStringLiteral("XY")); }},
        {"type at the start of the second chunk",
         [](auto* e) {
             placeCursor(e, blockStart(e, 1));
             QTest::keyClicks(e, "XY");
         },
         [](QString t) { return t.insert(chunk, QStringLiteral("XY")); }},
        {"backspace at the start of a chunk deletes the character before the break",
         [](auto* e) {
             // The first backspace must delete real character chunk - 1 rather than the break, and
             // the second chunk - 2, hence remove(chunk - 2, 2).
             placeCursor(e, blockStart(e, 1));
             QTest::keyClick(e, Qt::Key_Backspace);
             QTest::keyClick(e, Qt::Key_Backspace);
         },
         [](QString t) { return t.remove(chunk - 2, 2); }},
        {"delete at the end of a chunk deletes the character after the break",
         [](auto* e) {
             placeCursor(e, blockStart(e, 1) - 1);
             QTest::keyClick(e, Qt::Key_Delete);
         },
         [](QString t) { return t.remove(chunk, 1); }},
        {"typing over a selection across a break",
         [](auto* e) {
             // The anchor at chunk - 5 and the cursor five characters into block 1 (real offset
             // chunk + 5) cover ten real characters across the break, and Z replaces them.
             placeCursor(e, blockStart(e, 1) + 5, blockStart(e, 1) - 6);
             QTest::keyClicks(e, "Z");
         },
         [](QString t) { return t.replace(chunk - 5, 10, QStringLiteral("Z")); }},
        {"paste of short lines at a break",
         [](auto* e) {
             placeCursor(e, blockStart(e, 2));
             paste(e, QStringLiteral("abc\ndef\n"));
         },
         [](QString t) { return t.insert(2 * chunk, QStringLiteral("abc\ndef\n")); }},
        {"paste of a long line inside a chunk",
         [pastedLong](auto* e) {
             placeCursor(e, 10);
             paste(e, pastedLong);
         },
         [pastedLong](QString t) { return t.insert(10, pastedLong); }},
        {"enter inside a continuation chunk starts a real line",
         [](auto* e) {
             placeCursor(e, blockStart(e, 1) + 3);
             QTest::keyClick(e, Qt::Key_Return);
             QTest::keyClicks(e, "n");
         },
         [](QString t) { return t.insert(chunk + 3, QStringLiteral("\nn")); }},
        {"cut of a selection over two breaks",
         [](auto* e) {
             // blockStart(e, 2) is document position 2 * chunk + 2, so one past it is real offset
             // 2 * chunk + 1. From anchor 1 the cut removes 2 * chunk real characters and both
             // breaks.
             placeCursor(e, blockStart(e, 2) + 1, 1);
             e->cut();
         },
         [](QString t) { return t.remove(1, 2 * chunk); }},
        {"non-ASCII text typed at a break",
         [](auto* e) {
             placeCursor(e, blockStart(e, 1));
             // Two letters outside ASCII and an emoji that takes a surrogate pair in UTF-16 go in
             // right at the break.
             VedeRirurTest::type(e, QString::fromUtf8("ğü😀"));
         },
         [](QString t) { return t.insert(chunk, QString::fromUtf8("ğü😀")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        TextHolder model;
        model.setText(original);
        // A fresh model and editor for each step keep the steps from seeing each other's edits.
        // The editor reads and writes the model through the binding.
        GlassCodeEditor editor(
            QStringLiteral("Input"),
            GlassTextBinding::of(&model, &TextHolder::text, &TextHolder::setText, &TextHolder::textChanged));
        GlassChunkedTextEdit* edit = editor.editor();
        // Four or more blocks prove the line really was split before the step acts.
        ASSERT_GE(edit->document()->blockCount(), 4);
        step.act(edit);
        const QString expected = step.expected(original);
        // The model, text() and a copy of the whole selection must all equal the real text, with
        // no break showing up as a newline.
        ASSERT_EQ(model.text(), expected);
        EXPECT_EQ(edit->text(), expected);
        edit->selectAll();
        edit->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

        // Every step undone, then every step redone.
        while (edit->document()->isUndoAvailable())
            edit->undo();
        // Undoing everything must land on the original, not on an empty text, so the initial load
        // must not be an undoable step.
        EXPECT_EQ(model.text(), original);
        EXPECT_EQ(edit->text(), original);
        while (edit->document()->isRedoAvailable())
            edit->redo();
        EXPECT_EQ(model.text(), expected);
        edit->selectAll();
        edit->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    }
}

TEST(GlassChunkedTextEdit, CursorStepsAndFindWorkOverTheRealText) {
    // The marker covers real offsets 2 * chunk - 4 to 2 * chunk + 3, straddling the second break.
    const QString original = longLine().replace(2 * chunk - 4, 8, QStringLiteral("<<MARK>>"));
    GlassChunkedTextEdit edit;
    edit.setText(original);
    ASSERT_GT(edit.document()->blockCount(), 3);
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, chunk);

    // One step right per real character, also over a break.
    placeCursor(&edit, edit.documentPosition(chunk - 1));
    // From real offset chunk - 1, two Right presses must reach chunk + 1, because the break takes
    // no key press of its own.
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClick(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.textOffset(edit.textCursor().position()), chunk + 1);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    // The two Shift+Left presses select real characters chunk - 1 and chunk, which must copy as
    // two characters with no newline between them.
    edit.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), original.mid(chunk - 1, 2));

    // A match that spans a break is found and selected whole.
    const QString needle = original.mid(2 * chunk - 5, 10);
    placeCursor(&edit, 0);
    // The needle runs ten characters from 2 * chunk - 5, across the second break. It must be
    // selected whole, and its start must map back to that real offset.
    ASSERT_TRUE(edit.findText(needle, QTextDocument::FindCaseSensitively));
    edit.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), needle);
    EXPECT_EQ(edit.textOffset(edit.textCursor().selectionStart()), 2 * chunk - 5);
    EXPECT_FALSE(edit.findText(QStringLiteral("not there")));
}

TEST(GlassChunkedTextEdit, SplitsNeverCutASurrogatePairAndKeepRealNewlines) {
    // If the split ignored pairs, the emoji's high surrogate would sit at index chunk - 1, the
    // last place of the first chunk. The blank and short lines check that real newlines survive as
    // they are.
    QString text = QString(chunk - 1, u'x') + QString::fromUtf8("😀") + QStringLiteral("tail\n\nshort\n") +
                   QString(chunk * 2, u'y');
    GlassChunkedTextEdit edit;
    edit.setText(text);
    EXPECT_EQ(edit.text(), text);
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QString blockText = block.text();
        if (!blockText.isEmpty()) {
            // A block ending in a high surrogate would mean the pair was cut across a break.
            EXPECT_FALSE(blockText.back().isHighSurrogate());
        }
    }
}

TEST(GlassChunkedTextEdit, TextFedInSlicesOfAnyBudgetArrivesWhole) {
    // Budgets that end a slice inside a long line, on a chunk border, on a newline and past the text.
    const QString text = QStringLiteral("ab\n") + QString(chunk * 2 + 100, u'x') + QStringLiteral("\n\n") +
                         QString(chunk + 1, u'y') + QStringLiteral("\nshort\n") + QString(chunk, u'z');
    // Budgets 1 and 7 end slices inside short text, chunk - 1, chunk and chunk + 1 land around
    // chunk borders, and 10000 and text.size() reach past the text's end.
    for (const qsizetype budget :
         {qsizetype(1), qsizetype(7), chunk - 1, chunk, chunk + 1, qsizetype(10000), text.size()}) {
        GlassChunkedTextEdit edit;
        QTextCursor cursor(edit.document());
        qsizetype fed = 0;
        while (fed < text.size()) {
            cursor.movePosition(QTextCursor::End);
            const qsizetype next = GlassChunkedTextEdit::insertText(cursor, text, fed, budget);
            // insertText returns the offset to continue from. It must move forward on every call,
            // even with budget 1, or this loop would never end.
            ASSERT_GT(next, fed) << "budget " << budget;
            fed = next;
        }
        EXPECT_EQ(edit.text(), text) << "budget " << budget;
        // Slicing must not leave a block longer than chunk, even where a slice ended mid-line and
        // the next call continued it.
        for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next())
            EXPECT_LE(block.text().size(), chunk) << "budget " << budget;
    }
}

} // namespace

#include "GlassChunkedTextEditTest.moc"
