#include "widgets/GlassTextEditor.h"

#include "HeardTextChanges.h"
#include "TextWalkTestSupport.h"
#include "WidgetTestSupport.h"
#include "widgets/GlassTextAccessible.h"
#include "widgets/GlassTextBuffer.h"
#include "widgets/GlassTextRows.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::unique_ptr<GlassTextEditor> shownEditor(const QString& text, QSize size = {420, 240}) {
    auto editor = std::make_unique<GlassTextEditor>();
    editor->resize(size);
    editor->show();
    editor->setText(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isIndexing(); }, 20000));
    return editor;
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// The texts a pasted file or webhook body may hold, each of which must come out as it went in.
struct ExactCase {
    const char* name;
    QString text;
};

std::vector<ExactCase> exactCases() {
    return {
        {"CR LF", QStringLiteral("line1\r\nline2\r\n")},
        {"lone CR", QStringLiteral("a\rb\r")},
        {"mixed endings", QStringLiteral("unix\nwindows\r\nmac\rend")},
        {"line and paragraph separators", QString::fromUtf16(u"one\u2028two\u2029three")},
        {"NUL and controls", QString::fromUtf16(u"a\0b\x01\tc", 6)},
        {"surrogate pairs", QString::fromUtf16(u"emoji 😀 and 𝄞\r\n")},
        {"invalid UTF-8 as Qt decodes it", QString::fromUtf8("bad \xff\xfe bytes\r\n")},
        {"CR before the end", QStringLiteral("\r")},
    };
}

QString copied(GlassTextEditor& editor) {
    editor.selectAll();
    editor.copy();
    return QGuiApplication::clipboard()->text();
}

TEST(GlassTextEditor, EveryTextComesOutAsItWentInBySetTextPasteAndTyping) {
    auto editor = shownEditor(QString());
    for (const ExactCase& c : exactCases()) {
        SCOPED_TRACE(c.name);
        editor->setText(c.text);
        EXPECT_EQ(editor->text(), c.text);
        EXPECT_EQ(copied(*editor), c.text);

        // Pasted over everything, and pasted in two halves around the caret.
        QGuiApplication::clipboard()->setText(c.text);
        editor->setText(QStringLiteral("old"));
        editor->selectAll();
        editor->paste();
        EXPECT_EQ(editor->text(), c.text);
        editor->setText(QString());
        editor->insertPlainText(c.text.sliced(c.text.size() / 2));
        editor->setCursorPosition(0);
        editor->insertPlainText(c.text.first(c.text.size() / 2));
        EXPECT_EQ(editor->text(), c.text);

        // Typed key by key, the way a keyboard or an input method delivers each character. Enter types the
        // text's own break, an LF while the text holds no other kind.
        editor->setText(QString());
        for (const QChar ch : c.text) {
            const bool onlyLineFeeds =
                std::none_of(editor->text().cbegin(), editor->text().cend(),
                             [](QChar c) { return c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); });
            if (ch == u'\n' && onlyLineFeeds) {
                press(editor.get(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(editor.get(), &commit);
            }
        }
        EXPECT_EQ(editor->text(), c.text);
        EXPECT_EQ(copied(*editor), c.text);
    }
}

// Enter keeps the text's line breaks of one kind: it types the break that ends the caret's line, else the
// text's first break, else LF; over a selection, in place of it; one undo step, like any new line.
TEST(GlassTextEditor, EnterTypesTheTextsOwnLineBreak) {
    struct Case {
        const char* name;
        QString text;
        qsizetype anchor;
        qsizetype position;
        QString typed;
    };
    const Case cases[] = {
        {"CR LF text, at its end", QStringLiteral("line1\r\nline2\r\n"), 14, 14,
         QStringLiteral("line1\r\nline2\r\n\r\n")},
        {"CR LF text, its last line without a break", QStringLiteral("a\r\nb"), 4, 4,
         QStringLiteral("a\r\nb\r\n")},
        {"CR LF text, inside a line", QStringLiteral("ab\r\ncd"), 1, 1, QStringLiteral("a\r\nb\r\ncd")},
        {"mixed text, the caret's line ends in LF", QStringLiteral("a\r\nb\nc"), 4, 4,
         QStringLiteral("a\r\nb\n\nc")},
        {"lone CR", QStringLiteral("a\rb"), 1, 1, QStringLiteral("a\r\rb")},
        {"line separator, last line", QString::fromUtf16(u"a\u2028b"), 3, 3,
         QString::fromUtf16(u"a\u2028b\u2028")},
        {"no break at all", QStringLiteral("abc"), 3, 3, QStringLiteral("abc\n")},
        {"empty", QString(), 0, 0, QStringLiteral("\n")},
        {"over a selection", QStringLiteral("x\r\ny"), 0, 1, QStringLiteral("\r\n\r\ny")},
    };
    auto editor = shownEditor(QString());
    for (const Case& c : cases) {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            SCOPED_TRACE(std::string(c.name) + (modifiers ? " (Shift+Enter)" : " (Enter)"));
            editor->setText(c.text);
            editor->setSelection(c.anchor, c.position);
            press(editor.get(), Qt::Key_Return, modifiers, QStringLiteral("\r"));
            EXPECT_EQ(editor->text(), c.typed);
            editor->undo();
            EXPECT_EQ(editor->text(), c.text);
        }
    }

    // The hash message's journey: Ctrl+End, Enter, x.
    editor->setText(QStringLiteral("line1\r\nline2\r\n"));
    press(editor.get(), Qt::Key_End, Qt::ControlModifier);
    press(editor.get(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QTest::keyClicks(editor.get(), "x");
    EXPECT_EQ(editor->text(), QStringLiteral("line1\r\nline2\r\n\r\nx"));
}

// A big paste lands once a copy of it is made aside (for the first edit after it to go into); pastes land in
// the order they were asked for, each over the selection as it stands then, and each is one undo step.
TEST(GlassTextEditor, ABigPasteAndASmallOneAfterItLandInOrder) {
    auto editor = shownEditor(QStringLiteral("old"));
    const QString big = QString(1 << 21, u'b') + QStringLiteral("\r\n");
    editor->selectAll();
    QGuiApplication::clipboard()->setText(big);
    editor->paste();
    QGuiApplication::clipboard()->setText(QStringLiteral("small"));
    editor->paste();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->text().size() == big.size() + 5; }, 20000));
    EXPECT_EQ(editor->text(), big + QStringLiteral("small"));
    press(editor.get(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The key may wait for the spare being made of the text after the small paste.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isInputWaiting(); }, 20000));
    EXPECT_EQ(editor->text(), big + QStringLiteral("smallx"));
    editor->undo();
    editor->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isInputWaiting(); }, 20000));
    EXPECT_EQ(editor->text(), big);
    editor->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isInputWaiting(); }, 20000));
    EXPECT_EQ(editor->text(), QStringLiteral("old"));
}

TEST(GlassTextEditor, InvalidUTF8ClipboardBytesArriveAsQtDecodesThem) {
    auto editor = shownEditor(QString());
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray("a\xff\r\nb"));
    QGuiApplication::clipboard()->setMimeData(data);
    editor->paste();
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"a\uFFFD\r\nb"));
}

TEST(GlassTextEditor, BreaksOfEveryKindEndRowsThatHideThem) {
    const QString text = QString::fromUtf16(u"a\r\nb\rc\nd\u2028e\u2029f\r\n");
    auto editor = shownEditor(text);
    ASSERT_EQ(editor->rowCount(), 7);
    const std::pair<qsizetype, qsizetype> rows[] = {{0, 1},  {3, 4},   {5, 6},  {7, 8},
                                                    {9, 10}, {11, 12}, {14, 14}};
    for (qsizetype row = 0; row < 7; ++row)
        EXPECT_EQ(editor->rowRange(row), rows[row]) << row;

    // The caret steps over CR LF and a surrogate pair as one, and Backspace takes them whole.
    editor->setCursorPosition(1);
    press(editor.get(), Qt::Key_Right);
    EXPECT_EQ(editor->cursorPosition(), 3);
    press(editor.get(), Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"ab\rc\nd\u2028e\u2029f\r\n"));
    editor->setText(QString::fromUtf16(u"x😀y"));
    editor->setCursorPosition(2);
    EXPECT_EQ(editor->cursorPosition(), 1);
    editor->setCursorPosition(3);
    press(editor.get(), Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QStringLiteral("xy"));
}

TEST(GlassTextEditor, ASurrogatePairSplitAcrossTwoEditsJoins) {
    auto editor = shownEditor(QStringLiteral("ab"));
    const QString pair = QString::fromUtf16(u"😀");
    editor->setCursorPosition(1);
    editor->insertPlainText(pair.first(1));
    editor->insertPlainText(pair.sliced(1));
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"a😀b"));
    EXPECT_EQ(copied(*editor), QString::fromUtf16(u"a😀b"));
    editor->undo();
    EXPECT_EQ(editor->text(), QStringLiteral("a") + pair.first(1) + QStringLiteral("b"));
    editor->undo();
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
}

TEST(GlassTextEditor, UndoAndRedoWalkEveryStepBothWays) {
    auto editor = shownEditor(QStringLiteral("first\r\nsecond"));
    std::vector<QString> states{editor->text()};
    auto step = [&](const std::function<void()>& edit) {
        edit();
        states.push_back(editor->text());
    };
    // Typed characters join one step; a new line, a paste, a deletion and a whole replacement are each one.
    step([&] {
        editor->setCursorPosition(5);
        QTest::keyClicks(editor.get(), "abc");
    });
    step([&] { press(editor.get(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); });
    step([&] {
        QGuiApplication::clipboard()->setText(QStringLiteral("p\rq"));
        editor->paste();
    });
    step([&] {
        editor->setSelection(2, 9);
        press(editor.get(), Qt::Key_Delete);
    });
    step([&] { editor->replaceAll(QString::fromUtf16(u"formatted\u2028text")); });
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor->isUndoAvailable());
        press(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), states[i - 1]) << i;
    }
    EXPECT_FALSE(editor->isUndoAvailable());
    for (std::size_t i = 1; i < states.size(); ++i) {
        press(editor.get(), i % 2 ? Qt::Key_Y : Qt::Key_Z,
              i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor->text(), states[i]) << i;
    }
    EXPECT_FALSE(editor->isRedoAvailable());
    // A new edit after an undo drops the steps that were undone.
    editor->undo();
    editor->insertPlainText(QStringLiteral("!"));
    EXPECT_FALSE(editor->isRedoAvailable());
}

TEST(GlassTextBuffer, SnapshotsKeepTheirVersionWhileEditsGoOn) {
    // Random edits with some snapshots held (as a view model and a worker hold them) and some let go:
    // each snapshot still reads as the text was when it was taken, and the buffer matches a plain string.
    std::mt19937 random(69);
    QString base;
    for (int i = 0; i < 3000; ++i)
        base += QChar(u'a' + static_cast<char16_t>(i % 26));
    GlassTextBuffer buffer;
    buffer.setText(QString(base.constData(), base.size()));
    QString expected = base;
    std::vector<std::pair<QString, QString>> held;
    std::optional<std::pair<QString, std::uint64_t>> pendingSpare;
    for (int round = 0; round < 400; ++round) {
        const qsizetype from = std::uniform_int_distribution<qsizetype>(0, expected.size())(random);
        const qsizetype to =
            std::min(expected.size(), from + std::uniform_int_distribution<qsizetype>(0, 4)(random));
        const QString inserted =
            QString(std::uniform_int_distribution<int>(0, 3)(random), QChar(u'0' + round % 10));
        buffer.replace(from, to, inserted, round % 3 == 0);
        expected.replace(from, to - from, inserted);
        ASSERT_EQ(buffer.text(), expected) << round;
        // A spare made elsewhere, as the editor makes one for a big text, arrives an edit later: with room
        // to grow, or (now and then) without, which edits must not write into.
        if (pendingSpare) {
            buffer.adoptSpare(std::move(pendingSpare->first), pendingSpare->second);
            pendingSpare.reset();
        }
        if (round % 7 == 3 && buffer.wantsSpare()) {
            const std::uint64_t version = buffer.startSpare();
            QString spare;
            spare.reserve(buffer.size() + (round % 3 == 0 ? 0 : 8192));
            spare.append(buffer.text());
            pendingSpare.emplace(std::move(spare), version);
        }
        if (round % 2 == 0)
            held.emplace_back(buffer.text(), expected);
        if (held.size() > 3)
            held.erase(held.begin() + std::uniform_int_distribution<int>(0, 3)(random));
        for (const auto& [snapshot, text] : held)
            ASSERT_EQ(snapshot, text) << round;
    }
    while (buffer.canUndo())
        buffer.undo();
    EXPECT_EQ(buffer.text(), base);
}

TEST(GlassTextBuffer, SaysHowMuchItLetGoOfSoTheMemoryCanBeHandedBack) {
    // After each action, how many characters of strings the buffer dropped: at least `least`, below `below`.
    const QString big(100000, u'x');
    struct ReleaseCase {
        const char* name;
        std::function<void(GlassTextBuffer&)> act;
        qsizetype least;
        qsizetype below;
    };
    const qsizetype spareRoom = big.size() + 8192;
    auto withSpare = [spareRoom](GlassTextBuffer& buffer) {
        const std::uint64_t version = buffer.startSpare();
        QString spare;
        spare.reserve(spareRoom);
        spare.append(buffer.text());
        buffer.adoptSpare(std::move(spare), version);
    };
    const std::vector<ReleaseCase> cases = {
        {"typing into the text", [](GlassTextBuffer& b) { b.replace(7, 7, QStringLiteral("a"), true); }, 0,
         1},
        {"a new text", [big](GlassTextBuffer& b) { b.setText(QStringLiteral("new")); }, big.size(),
         big.size() + 64},
        // The old text goes into the undo step; only the spare made for it is dropped.
        {"the whole text replaced",
         [withSpare](GlassTextBuffer& b) {
             withSpare(b);
             (void)b.takeReleased();
             b.replace(0, b.size(), QStringLiteral("short"));
         },
         spareRoom, spareRoom + 64},
        {"the history cleared after the whole text was replaced",
         [](GlassTextBuffer& b) {
             b.replace(0, b.size(), QStringLiteral("short"));
             (void)b.takeReleased();
             b.clearHistory();
         },
         big.size(), big.size() + 64},
        {"a spare that arrives after a new text was set",
         [spareRoom](GlassTextBuffer& b) {
             const std::uint64_t version = b.startSpare();
             b.setText(QStringLiteral("new"));
             (void)b.takeReleased();
             QString late;
             late.reserve(spareRoom);
             late.append(b.text());
             b.adoptSpare(std::move(late), version);
         },
         spareRoom, spareRoom + 64},
        // glibc unmaps a block that size as it is freed: nothing stays to hand back, and asking for it would
        // hold the heaps' locks while other threads wait for them.
        {"a text mapped on its own",
         [](GlassTextBuffer& b) {
             b.setText(QString(GlassTextBuffer::ownMappingFrom / qsizetype(sizeof(QChar)), u'x'));
             (void)b.takeReleased();
             b.setText(QStringLiteral("new"));
         },
         0, 1},
    };
    for (const ReleaseCase& c : cases) {
        GlassTextBuffer buffer;
        buffer.setText(QString(big.constData(), big.size()));
        (void)buffer.takeReleased();
        c.act(buffer);
        const qsizetype released = buffer.takeReleased();
        EXPECT_GE(released, c.least) << c.name;
        EXPECT_LT(released, c.below) << c.name;
        EXPECT_EQ(buffer.takeReleased(), 0) << c.name;
    }
}

TEST(GlassTextBuffer, HistoriesKeepBigReplacedTextsWithinTheirBudget) {
    // Texts a quarter of the budget long, each replacing the whole text of one buffer (as a paste over all
    // does), while a second buffer shares the budget.
    const qsizetype quarter = GlassTextBuffer::historyBudget / 4 + 1;
    const auto big = [quarter](int round) { return QString(quarter, QChar(u'A' + round)); };
    GlassTextBuffer first;
    first.setText(big(0));
    // The oldest text, held here too: once history lets go of it, this is its only holder.
    const QString oldest = first.text();
    for (int round = 1; round <= 10; ++round) {
        first.replace(0, first.size(), big(round));
        EXPECT_LE(GlassTextBuffer::heldByHistory(), GlassTextBuffer::historyBudget) << round;
    }
    EXPECT_TRUE(oldest.isDetached()) << "the oldest replaced text is no longer held";
    // Small steps after the big ones survive the next big replacements, in either buffer.
    for (const char* small : {"one", "two", "three"})
        first.replace(0, 0, QString::fromLatin1(small));
    GlassTextBuffer second;
    second.setText(QStringLiteral("short"));
    for (int round = 11; round <= 13; ++round) {
        second.replace(0, second.size(), big(round));
        EXPECT_LE(GlassTextBuffer::heldByHistory(), GlassTextBuffer::historyBudget) << round;
    }
    const QString tenth = big(10);
    for (const char* small : {"three", "two", "one"}) {
        ASSERT_TRUE(first.undo()) << small;
        EXPECT_FALSE(first.text().startsWith(QString::fromLatin1(small))) << small;
    }
    EXPECT_EQ(first.text(), tenth);
    EXPECT_FALSE(first.canUndo()) << "the big steps before the small ones went, oldest first";
    // Undoing brings back a text that no longer counts, and lets go of one that does: still within it.
    ASSERT_TRUE(second.undo());
    EXPECT_EQ(second.text(), big(12));
    EXPECT_LE(GlassTextBuffer::heldByHistory(), GlassTextBuffer::historyBudget);
}

TEST(GlassTextBuffer, TheStepJustMadeStaysWhateverItHolds) {
    // A text past the whole budget replaced by a short one: that one step is kept, so it can be undone;
    // the next step lets it go.
    GlassTextBuffer buffer;
    buffer.setText(QString(GlassTextBuffer::historyBudget + 1, u'x'));
    buffer.replace(0, buffer.size(), QStringLiteral("short"));
    EXPECT_TRUE(buffer.canUndo());
    buffer.replace(5, 5, QStringLiteral("!"));
    EXPECT_LE(GlassTextBuffer::heldByHistory(), GlassTextBuffer::historyBudget);
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), QStringLiteral("short"));
    EXPECT_FALSE(buffer.canUndo());
}

// The rows of a text indexed from scratch, and where each row's text starts.
std::vector<qsizetype> freshRows(const QString& text, qreal wrapWidth, const QFont& font,
                                 std::vector<qreal>* indents = nullptr) {
    GlassTextRows rows;
    rows.setFont(font, 80);
    rows.setWrapWidth(wrapWidth);
    rows.reset();
    while (!rows.indexSome(text, 1 << 30, 1000)) {
    }
    std::vector<qsizetype> starts;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        starts.push_back(rows.rowStart(row));
        if (indents)
            indents->push_back(rows.rowIndent(text, row));
    }
    return starts;
}

TEST(GlassTextRows, EditsLeaveTheSameRowsAsIndexingAfresh) {
    const QFont font = GlassTextEditor().font();
    const QString pieces[] = {QStringLiteral(" "),    QStringLiteral("word"), QStringLiteral("\n"),
                              QStringLiteral("\r"),   QStringLiteral("\r\n"), QString::fromUtf16(u"\u2028"),
                              QStringLiteral("    "), QStringLiteral("\t"),   QString::fromUtf16(u"😀"),
                              QStringLiteral("x")};
    std::mt19937 random(2026);
    // Its own generator for the rows asked, so the edits stay the same.
    std::mt19937 asking(7);
    auto randomText = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += pieces[std::uniform_int_distribution<int>(0, 9)(random)];
        return text;
    };
    for (const qreal wrapWidth : {0.0, 60.0, 200.0}) {
        SCOPED_TRACE(wrapWidth);
        QString text = randomText(300);
        GlassTextRows rows;
        rows.setFont(font, 80);
        rows.setWrapWidth(wrapWidth);
        rows.reset();
        // Edits made while the index is still partial, and after it is complete.
        rows.indexSome(text, 200, 1000);
        for (int round = 0; round < 300; ++round) {
            if (round == 150)
                while (!rows.indexSome(text, 1 << 30, 1000)) {
                }
            qsizetype from = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
            qsizetype to =
                std::min(text.size(), from + std::uniform_int_distribution<qsizetype>(0, 12)(random));
            // Edits never cut a surrogate pair or a CR LF, as the editor's caret never stands inside one.
            auto inside = [&text](qsizetype at) {
                return at > 0 && at < text.size() &&
                       ((text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate()) ||
                        (text.at(at) == u'\n' && text.at(at - 1) == u'\r'));
            };
            if (inside(from))
                --from;
            if (inside(to))
                ++to;
            const QString inserted = randomText(std::uniform_int_distribution<int>(0, 3)(random));
            const bool breaksChanged = GlassTextRows::holdsBreak(QStringView(text).mid(from, to - from)) ||
                                       GlassTextRows::holdsBreak(inserted);
            text.replace(from, to - from, inserted);
            rows.edited(text, from, to - from, inserted.size(), breaksChanged);
            if (round < 150)
                continue;
            std::vector<qsizetype> starts;
            for (qsizetype row = 0; row < rows.rowCount(); ++row)
                starts.push_back(rows.rowStart(row));
            ASSERT_TRUE(rows.isComplete());
            std::vector<qreal> indents;
            ASSERT_EQ(starts, freshRows(text, wrapWidth, font, &indents)) << round;
            // Whichever row is asked first after the edit finds what the edit left remembered: each row asked
            // first on a copy.
            for (qsizetype row = 0; row < rows.rowCount(); ++row) {
                const GlassTextRows asked = rows;
                ASSERT_EQ(asked.rowIndent(text, row), indents[static_cast<std::size_t>(row)])
                    << "first asked, round " << round << ", row " << row;
            }
            // Rows asked in any order, between edits, as painting and the caret ask them.
            for (int ask = 0; ask < 4; ++ask) {
                const qsizetype row =
                    std::uniform_int_distribution<qsizetype>(0, rows.rowCount() - 1)(asking);
                ASSERT_EQ(rows.rowIndent(text, row), indents[static_cast<std::size_t>(row)])
                    << round << ' ' << row;
            }
        }
        while (!rows.indexSome(text, 1 << 30, 1000)) {
        }
        std::vector<qsizetype> starts;
        for (qsizetype row = 0; row < rows.rowCount(); ++row)
            starts.push_back(rows.rowStart(row));
        EXPECT_EQ(starts, freshRows(text, wrapWidth, font));
    }
}

// An indented line whose first word is wider than the pane: the indentation goes with the word, so no row
// shows only the indentation (as an Inkscape SVG's attributes and its long style="…" lines would).
TEST(GlassTextRows, NoRowHoldsOnlyTheIndentationOfAWordWiderThanThePane) {
    const QFont font = GlassTextEditor().font();
    const QString longWord = QStringLiteral("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"");
    const QString cases[] = {
        QStringLiteral("     ") + longWord,
        QStringLiteral(
            "  <path\n     style=\"fill:#ff0000;fill-opacity:1;stroke:none;stroke-width:0.26458332\"\n"),
        QStringLiteral("\t") + longWord + QStringLiteral(" id=\"svg8\""),
        QStringLiteral(" \t ") + longWord + QStringLiteral("\r\n  ") + longWord,
        // Indentation with a short word before the long one wraps after the short word as before.
        QStringLiteral("    a ") + longWord,
    };
    // (An indentation wider than the pane on its own is left as it is.)
    for (const qreal wrapWidth : {120.0, 200.0, 300.0}) {
        for (const QString& text : cases) {
            SCOPED_TRACE(text.toStdString());
            SCOPED_TRACE(wrapWidth);
            GlassTextRows rows;
            rows.setFont(font, 80);
            rows.setWrapWidth(wrapWidth);
            rows.reset();
            while (!rows.indexSome(text, 1 << 30, 1000)) {
            }
            for (qsizetype row = 0; row < rows.rowCount(); ++row) {
                const auto [from, to] = rows.rowRange(text, row);
                const QStringView shown = QStringView(text).sliced(from, to - from);
                const bool blank =
                    std::ranges::all_of(shown, [](QChar c) { return c == u' ' || c == u'\t'; });
                EXPECT_FALSE(blank && !shown.isEmpty()) << "row " << row;
            }
        }
    }
}

// Wherever a break falls in a run of characters (the search looks at several at once), it ends the row
// there; characters next to the breaks' codes are none.
TEST(GlassTextRows, EveryKindOfBreakEndsTheRowWhereverItFalls) {
    const QFont font = GlassTextEditor().font();
    for (const char16_t code :
         {u'\n', u'\r', u'\u2028', u'\u2029', u'\u000b', u'\u000c', u'\u2027', u'\u202a'}) {
        const bool isBreak = code == u'\n' || code == u'\r' || code == 0x2028 || code == 0x2029;
        for (qsizetype at = 0; at < 20; ++at) {
            QString text(24, u'x');
            text[at] = QChar(code);
            const std::vector<qsizetype> rows =
                isBreak ? std::vector<qsizetype>{0, at + 1} : std::vector<qsizetype>{0};
            EXPECT_EQ(freshRows(text, 0, font), rows) << static_cast<int>(code) << ' ' << at;
        }
    }
}

// An edit of a text whose rows are indexed.
struct RowsEdit {
    const char* name;
    QString before;
    qsizetype from;
    qsizetype to;
    QString inserted;
};

// Joining or splitting lines changes the indentation the rows after the edit wrap with: the old rows there,
// shifted, may fall on a fresh row's start and still be wrong after it. And a wrapped row looks ahead past
// its own end: an edit rows later can change where it ends.
TEST(GlassTextRows, JoinedAndSplitLinesWrapWithTheirNewIndentation) {
    const QFont font = GlassTextEditor().font();
    using Case = RowsEdit;
    const QString indented = QStringLiteral(" \t wordx wordx wordx wordx wordx wordx");
    const Case cases[] = {
        {"an indented line joined to the one above", QStringLiteral("o\r\n\n") + indented, 1, 4, {}},
        {"a line split before its indentation", QStringLiteral("o") + indented, 1, 1, QStringLiteral("\n")},
        // The first row wrapped after the indentation; the narrower rows after it held the rest.
        {"the line's wider first row holds it all once its last character goes",
         QStringLiteral("\r    word"),
         8,
         9,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.before;
        GlassTextRows rows;
        rows.setFont(font, 80);
        rows.setWrapWidth(60);
        rows.reset();
        while (!rows.indexSome(text, 1 << 30, 1000)) {
        }
        const bool breaksChanged = GlassTextRows::holdsBreak(QStringView(text).mid(c.from, c.to - c.from)) ||
                                   GlassTextRows::holdsBreak(c.inserted);
        text.replace(c.from, c.to - c.from, c.inserted);
        rows.edited(text, c.from, c.to - c.from, c.inserted.size(), breaksChanged);
        while (!rows.indexSome(text, 1 << 30, 1000)) {
        }
        std::vector<qsizetype> starts;
        for (qsizetype row = 0; row < rows.rowCount(); ++row)
            starts.push_back(rows.rowStart(row));
        EXPECT_EQ(starts, freshRows(text, 60, font));
    }
}

// While the index is partial, the last indexed row looked ahead past its end when it wrapped at a space: an
// edit just past the indexed part can let the next word fit on it again.
TEST(GlassTextRows, AnEditJustPastAPartialIndexMendsTheRowThatLookedAtIt) {
    const QFont font = GlassTextEditor().font();
    GlassTextRows rows;
    rows.setFont(font, 80);
    rows.setWrapWidth(60);
    rows.reset();
    // "x " and a word one character too long to fit beside it: the first row holds only "x ".
    const auto fits = static_cast<qsizetype>(60 / rows.advance());
    QString text = QStringLiteral("x ") + QString(fits - 1, u'w') + QStringLiteral("\nmore");
    rows.indexSome(text, 1, 1000);
    ASSERT_FALSE(rows.isComplete());
    ASSERT_EQ(rows.rowCount(), 1);
    ASSERT_EQ(rows.rowNext(text, 0), 2);
    text.remove(3, 1);
    rows.edited(text, 3, 1, 0, false);
    while (!rows.indexSome(text, 1 << 30, 1000)) {
    }
    std::vector<qsizetype> starts;
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        starts.push_back(rows.rowStart(row));
    EXPECT_EQ(starts, freshRows(text, 60, font));
    EXPECT_EQ(starts, (std::vector<qsizetype>{0, fits + 1}));
}

// A key at the start of a line of megabytes with nowhere to wrap but the width moves every row after it:
// those are indexed again over later calls instead of in the key's own.
TEST(GlassTextRows, AnEditThatMovesAHugeLinesRowsLeavesTheRestForLater) {
    const QFont font = GlassTextEditor().font();
    QString text = QString(400000, u'x') + QStringLiteral("\nend");
    GlassTextRows rows;
    rows.setFont(font, 80);
    rows.setWrapWidth(60);
    rows.reset();
    while (!rows.indexSome(text, 1 << 30, 1000)) {
    }
    text.insert(1, u'y');
    rows.edited(text, 1, 0, 1, false);
    EXPECT_FALSE(rows.isComplete());
    const std::vector<qsizetype> fresh = freshRows(text, 60, font);
    ASSERT_LT(rows.rowCount(), static_cast<qsizetype>(fresh.size()));
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        ASSERT_EQ(rows.rowStart(row), fresh[static_cast<std::size_t>(row)]) << row;
    while (!rows.indexSome(text, 1 << 30, 1000)) {
    }
    std::vector<qsizetype> starts;
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        starts.push_back(rows.rowStart(row));
    EXPECT_EQ(starts, fresh);
}

// After a change too big to re-measure at once, the index goes on from the change and takes over the old
// rows, moved, from the first line that starts in the unchanged end: it is whole after reading little more
// than the change itself.
TEST(GlassTextRows, AfterABigChangeTheUnchangedEndKeepsItsRows) {
    const QFont font = GlassTextEditor().font();
    auto lines = [](int count, const QString& word) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("    %1 %2 of the text\r\n").arg(word).arg(i);
        return text;
    };
    const QString many = lines(20000, QStringLiteral("line"));
    struct Case {
        RowsEdit edit;
        // Characters read after the edit until the index is whole.
        qsizetype reads;
    };
    const Case cases[] = {
        {{"a third of many lines replaced by others", many, 1000, many.size() / 3,
          lines(14000, QStringLiteral("other"))},
         14000 * 40},
        {{"a huge line pasted before many", many, 0, 0, QString(300000, u'x') + QStringLiteral("\n")},
         301000},
        {{"all of it replaced", many, 0, many.size(), lines(19000, QStringLiteral("other"))}, -1},
    };
    for (const qreal wrapWidth : {0.0, 60.0}) {
        for (const auto& [c, reads] : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(wrapWidth);
            QString text = c.before;
            GlassTextRows rows;
            rows.setFont(font, 80);
            rows.setWrapWidth(wrapWidth);
            rows.reset();
            while (!rows.indexSome(text, 1 << 30, 1000)) {
            }
            text.replace(c.from, c.to - c.from, c.inserted);
            rows.edited(text, c.from, c.to - c.from, c.inserted.size(), true);
            if (reads >= 0) {
                EXPECT_TRUE(rows.indexSome(text, reads, 100000));
            }
            while (!rows.indexSome(text, 1 << 30, 1000)) {
            }
            std::vector<qsizetype> starts;
            for (qsizetype row = 0; row < rows.rowCount(); ++row)
                starts.push_back(rows.rowStart(row));
            EXPECT_EQ(starts, freshRows(text, wrapWidth, font));
        }
    }
}

TEST(GlassTextEditor, WrappedRowsBreakAtTheWidthAndKeepTheIndentation) {
    const QString line = QStringLiteral("    ") + QString(400, u'x');
    auto editor = shownEditor(line, {300, 200});
    ASSERT_GT(editor->rowCount(), 3);
    // Every row ends at the viewport's width, not at a fixed length, and the rows after the first start
    // at the line's indentation.
    const int left = editor->pointAt(editor->rowRange(1).first).x();
    EXPECT_GT(left, editor->pointAt(4).x() - 3);
    EXPECT_LT(editor->pointAt(editor->rowRange(1).second).x(), editor->viewport()->width());

    // A selection dragged across wrapped rows copies exactly the characters between its ends.
    const qsizetype from = editor->rowRange(0).first + 10;
    const qsizetype to = editor->rowRange(2).first + 5;
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::NoModifier, editor->pointAt(from));
    QTest::mouseMove(editor->viewport(), editor->pointAt(to));
    QMouseEvent move(QEvent::MouseMove, editor->pointAt(to),
                     editor->viewport()->mapToGlobal(editor->pointAt(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &move);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, editor->pointAt(to));
    EXPECT_EQ(editor->selectionStart(), from);
    EXPECT_EQ(editor->selectionEnd(), to);
    editor->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), line.sliced(from, to - from));
}

// A right-to-left word inside a row shows in its own order: the caret, a click and a selection each land
// on the letters as they are shown, not where a left-to-right reading would put them.
TEST(GlassTextEditor, RightToLeftWordsTakeCaretClicksAndSelectionWhereTheyShow) {
    struct Case {
        const char* name;
        QString line;
        // The right-to-left word's offsets.
        qsizetype from;
        qsizetype to;
    };
    const Case cases[] = {
        {"Hebrew", QString::fromUtf16(u"ab \u05E9\u05DC\u05D5\u05DD cd"), 3, 7},
        {"Arabic", QString::fromUtf16(u"x = \u0645\u0631\u062D\u0628\u0627;"), 4, 9},
        {"Hebrew after CR LF", QString::fromUtf16(u"top\r\n\u05D0\u05D1\u05D2\u05D3 end"), 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = shownEditor(c.line + QStringLiteral("\nnext"));
        // Inside the word each later letter stands further left, and a click there finds that offset.
        for (qsizetype offset = c.from + 1; offset < c.to; ++offset) {
            SCOPED_TRACE(offset);
            if (offset + 1 < c.to) {
                EXPECT_LT(editor->pointAt(offset + 1).x(), editor->pointAt(offset).x());
            }
            EXPECT_EQ(editor->offsetAt(editor->pointAt(offset)), offset);
        }
        // A drag between two places inside the word selects the letters between them.
        const QPoint start = editor->pointAt(c.to - 1);
        const QPoint end = editor->pointAt(c.from + 1);
        QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QMouseEvent move(QEvent::MouseMove, end, editor->viewport()->mapToGlobal(end), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &move);
        QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        EXPECT_EQ(editor->selectedText(), c.line.sliced(c.from + 1, c.to - c.from - 2));

        // One letter selected lights up that letter's place, and not its neighbour's.
        editor->setCursorPosition(0);
        const QImage plain = editor->viewport()->grab().toImage();
        const qsizetype letter = c.from + 1;
        editor->setSelection(letter, letter + 1);
        const QImage selected = editor->viewport()->grab().toImage();
        const int y = editor->pointAt(letter).y();
        const int inside = (editor->pointAt(letter).x() + editor->pointAt(letter + 1).x()) / 2;
        const int neighbour = (editor->pointAt(letter + 1).x() + editor->pointAt(letter + 2).x()) / 2;
        const qreal ratio = plain.devicePixelRatio();
        auto pixel = [ratio](const QImage& image, int x, int y) {
            return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        EXPECT_NE(pixel(selected, inside, y), pixel(plain, inside, y));
        EXPECT_EQ(pixel(selected, neighbour, y), pixel(plain, neighbour, y));
    }
}

TEST(GlassTextEditor, DoubleClickSelectsAWordAndTripleClickALine) {
    auto editor = shownEditor(QStringLiteral("alpha beta\r\ngamma"));
    const QPoint beta = editor->pointAt(8);
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("beta"));
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("alpha beta\r\n"));
}

TEST(GlassTextEditor, KeysMoveAndExtendByCharacterWordLineAndDocument) {
    auto editor = shownEditor(QStringLiteral("one two\nthree four\nfive"));
    editor->setFocus();
    press(editor.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(editor->cursorPosition(), 4);
    press(editor.get(), Qt::Key_Down);
    EXPECT_EQ(editor->cursorPosition(), 12);
    press(editor.get(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("e four"));
    press(editor.get(), Qt::Key_Home);
    EXPECT_EQ(editor->cursorPosition(), 8);
    press(editor.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("three four\nfive"));
    press(editor.get(), Qt::Key_A, Qt::ControlModifier);
    press(editor.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(editor->text().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one two\nthree four\nfive"));
    press(editor.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("one two\nthree four\nfive"));
    press(editor.get(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_TRUE(editor->text().endsWith(u'\t'));
}

TEST(GlassTextEditor, InputMethodPreeditShowsWithoutEnteringTheText) {
    auto editor = shownEditor(QStringLiteral("ab"));
    editor->setFocus();
    editor->setCursorPosition(1);
    QInputMethodEvent preedit(QString::fromUtf8("にほ"),
                              {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1)});
    QApplication::sendEvent(editor.get(), &preedit);
    EXPECT_EQ(editor->preeditText(), QString::fromUtf8("にほ"));
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
    // The input method is told where the caret stands, after the preedit.
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(caret.x(), editor->pointAt(1).x());
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(editor.get(), &commit);
    EXPECT_TRUE(editor->preeditText().isEmpty());
    EXPECT_EQ(editor->text(), QString::fromUtf8("a日本b"));
    EXPECT_EQ(editor->cursorPosition(), 3);
}

TEST(GlassTextEditor, AScreenReaderReadsTextCaretAndSelection) {
    auto editor = shownEditor(QStringLiteral("line1\r\nline2"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_EQ(text->text(0, 12), QStringLiteral("line1\r\nline2"));
    editor->setSelection(2, 9);
    EXPECT_EQ(text->cursorPosition(), 9);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    text->setCursorPosition(4);
    EXPECT_EQ(editor->cursorPosition(), 4);
    EXPECT_FALSE(editor->hasSelection());
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    accessible->editableTextInterface()->insertText(5, QStringLiteral("!"));
    EXPECT_EQ(editor->text(), QStringLiteral("line1!\r\nline2"));
}

// A reader hears what each change removes and inserts, each told up to 4,096 units and never ending inside
// a character: typing, Backspace over a pair, a rewrite of the whole text (the emoji line puts a pair across
// the cap), undo, redo and deleting a selection.
TEST(GlassTextEditor, AReaderHearsWhatEachChangeRemovesAndInserts) {
    const QString emoji = QString::fromUtf8("😀");
    QString emojiLine = QStringLiteral("qq");
    for (int i = 0; i < 2100; ++i)
        emojiLine += QStringLiteral("a") + emoji + QStringLiteral("b") + emoji;
    // 4,096 units would end on the high half of a pair.
    ASSERT_TRUE(emojiLine.at(4095).isHighSurrogate());
    const QString toldLine = emojiLine.first(4095);
    auto editor = shownEditor(QStringLiteral("ab") + emoji);
    editor->setFocus();
    editor->setCursorPosition(4);
    EXPECT_EQ(GlassTextAccessibleBase::told(emojiLine), toldLine);
    HeardTextChanges heard(editor.get());
    VEDERIRUR_HEARD_OR_SKIP();
    using Change = HeardChange;
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<Change> heard;
    } cases[] = {
        {"Backspace over a pair", [&] { press(editor.get(), Qt::Key_Backspace); }, {{true, 2, emoji}}},
        {"typed",
         [&] { press(editor.get(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); },
         {{false, 2, QStringLiteral("x")}}},
        {"the emoji line over all",
         [&] { editor->replaceAll(emojiLine); },
         {{true, 0, QStringLiteral("abx")}, {false, 0, toldLine}}},
        {"a short text over the emoji line",
         [&] { editor->replaceAll(QStringLiteral("new")); },
         {{true, 0, toldLine}, {false, 0, QStringLiteral("new")}}},
        {"undone", [&] { editor->undo(); }, {{true, 0, QStringLiteral("new")}, {false, 0, toldLine}}},
        {"redone", [&] { editor->redo(); }, {{true, 0, toldLine}, {false, 0, QStringLiteral("new")}}},
        {"a selection deleted",
         [&] {
             editor->setSelection(1, 3);
             editor->deleteSelection();
         },
         {{true, 1, QStringLiteral("ew")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(heard.take(), c.heard);
    }
    EXPECT_EQ(editor->text(), QStringLiteral("n"));
}

// A reader walks a megabyte line piece by piece, wrapped or not, and asks every character's box: those in
// rows in view stand where the editor shows them, the others are empty.
TEST(GlassTextEditor, AReaderWalksAMegabyteLineAndBoxesItsCharactersInView) {
    QString line(1 << 20, u' ');
    for (qsizetype i = 0; i < line.size(); ++i)
        line[i] = i % 23 == 22 ? QChar(u' ') : QChar(static_cast<char16_t>(u'a' + i % 26));
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "wrapping" : "not wrapping");
        auto editor = shownEditor(QString());
        editor->setWrapsAtWidth(wraps);
        editor->setText(line);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isIndexing(); }, 20000));
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(editor.get())->textInterface();
        const LineAsker ask = linesOf(read);
        const std::vector<AskedLine> lines = walkLines(ask, line, static_cast<int>(VevoZov::vazeTextReach));
        expectLinesFollowTheWalk(ask, line, lines, offsetsAroundLines(lines, line));

        QWidget* viewport = editor->viewport();
        auto box = [&](qsizetype offset) {
            const QRect global = read->characterRect(static_cast<int>(offset));
            return global.isEmpty() ? QRect()
                                    : QRect(viewport->mapFromGlobal(global.topLeft()), global.size());
        };
        for (const qsizetype offset : {qsizetype{0}, qsizetype{1}, qsizetype{22}, qsizetype{23}}) {
            const QRect shown = box(offset);
            ASSERT_FALSE(shown.isEmpty()) << offset;
            EXPECT_EQ(shown.top(), editor->caretRect(offset).top());
            EXPECT_EQ(editor->offsetAt(QPoint(shown.left() + 1, shown.center().y())), offset);
        }
        EXPECT_TRUE(box(line.size() / 2).isEmpty());
        EXPECT_TRUE(box(line.size()).isEmpty());
        // In view once the caret took the view there.
        editor->setCursorPosition(line.size() / 2);
        EXPECT_FALSE(box(line.size() / 2).isEmpty());
        EXPECT_TRUE(box(0).isEmpty());
        // An edit in view moves the boxes after it: a tab takes the next character to the tab stop.
        editor->setCursorPosition(0);
        ASSERT_FALSE(box(1).isEmpty());
        editor->replaceRange(0, 0, QStringLiteral("\t"));
        EXPECT_EQ(box(1).left(), editor->caretRect(1).left());
        EXPECT_GT(box(1).left() - box(0).left(), 2 * box(2).width());
    }
}

TEST(GlassTextEditor, TheContextMenuSpeaksTheStudiosLanguage) {
    auto editor = shownEditor(QStringLiteral("text"));
    editor->setSelection(0, 2);
    std::unique_ptr<QMenu> menu(editor->makeContextMenu(nullptr));
    QStringList names;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            names << action->objectName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("undoAction"), QStringLiteral("redoAction"),
                                  QStringLiteral("cutAction"), QStringLiteral("copyAction"),
                                  QStringLiteral("pasteAction"), QStringLiteral("deleteAction"),
                                  QStringLiteral("selectAllAction")}));
    auto action = [&menu](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(action("undoAction")->isEnabled());
    EXPECT_TRUE(action("cutAction")->isEnabled());
    action("cutAction")->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("xt"));
}

// Input into a big text while no spare string is free waits for one, then runs in the order it came.

// Keeps every worker of the global pool busy, so that no spare is made until it lets them go.
class BusyWorkers {
public:
    BusyWorkers() : count_(QThreadPool::globalInstance()->maxThreadCount()) {
        for (int i = 0; i < count_; ++i)
            QThreadPool::globalInstance()->start([this] { gate_.acquire(); });
    }
    ~BusyWorkers() { letGo(); }
    void letGo() {
        gate_.release(std::exchange(count_, 0));
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore gate_;
    int count_;
};

// Over a megabyte of short lines: big enough for edits to go into spares.
QString bigLines() {
    QString text;
    while (text.size() < (1 << 20) + 1024)
        text += QStringLiteral("alpha beta gamma\r\n");
    return text;
}

struct EditorState {
    QString text;
    qsizetype anchor = 0;
    qsizetype position = 0;
    // The text after each undo, back to the start.
    std::vector<QString> history;
};

EditorState stateOf(GlassTextEditor& editor) {
    EditorState state{editor.text(), editor.anchor(), editor.cursorPosition(), {}};
    while (editor.isUndoAvailable()) {
        editor.undo();
        // An undo may wait for a spare as typing does.
        if (!QTest::qWaitFor([&] { return !editor.isInputWaiting(); }, 20000))
            break;
        state.history.push_back(editor.text());
    }
    return state;
}

// Sends input to an editor; with atOnce, each event's work is done before the next is sent.
struct Input {
    GlassTextEditor& editor;
    bool atOnce = false;

    void settle() const {
        if (atOnce) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !editor.isInputWaiting(); }, 20000));
        }
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString()) const {
        press(&editor, key, modifiers, text);
        settle();
    }
    void type(const QString& text) const {
        for (QChar c : text)
            key(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) const {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, editor.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &event);
        settle();
    }
    void click(QPoint at) const {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to) const {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void commit(const QString& text) const {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&editor, &event);
        settle();
    }
};

TEST(GlassTextEditor, InputWaitingForASpareGivesWhatItWouldHaveGivenAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const Input&)> input;
    };
    const QString big = bigLines();
    // A point inside a row below the first, where the sequences below never edit before it.
    const auto probe = shownEditor(big);
    auto pointOnRow = [&probe](qsizetype row, qsizetype column) {
        return probe->pointAt(probe->rowRange(row).first + column);
    };
    const std::vector<Case> cases = {
        {"keys", [](const Input& in) { in.type(QStringLiteral("xyz")); }},
        {"a paste between keys",
         [](const Input& in) {
             in.type(QStringLiteral("a"));
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted\r\n"));
             in.key(Qt::Key_V, Qt::ControlModifier);
             in.type(QStringLiteral("b"));
         }},
        {"an undo then keys",
         [](const Input& in) {
             in.type(QStringLiteral("ab"));
             in.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             in.type(QStringLiteral("c"));
             in.key(Qt::Key_Z, Qt::ControlModifier);
             in.type(QStringLiteral("d"));
         }},
        {"a click elsewhere then keys",
         [&pointOnRow](const Input& in) {
             in.type(QStringLiteral("a"));
             in.click(pointOnRow(3, 6));
             in.type(QStringLiteral("q"));
         }},
        {"a dragged selection then keys",
         [&pointOnRow](const Input& in) {
             in.type(QStringLiteral("a"));
             in.drag(pointOnRow(2, 2), pointOnRow(2, 11));
             in.type(QStringLiteral("w"));
         }},
        {"a selection by keys then keys",
         [](const Input& in) {
             in.type(QStringLiteral("a"));
             in.key(Qt::Key_End, Qt::ShiftModifier);
             in.type(QStringLiteral("z"));
         }},
        {"an input method's commit",
         [](const Input& in) {
             in.type(QStringLiteral("k"));
             in.commit(QString::fromUtf16(u"é😀"));
         }},
        {"everything selected and typed over",
         [](const Input& in) {
             in.type(QStringLiteral("x"));
             in.key(Qt::Key_A, Qt::ControlModifier);
             in.key(Qt::Key_Backspace);
             in.type(QStringLiteral("small"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto direct = shownEditor(big);
        c.input(Input{*direct, true});
        const EditorState expected = stateOf(*direct);

        // The view model holds each version and a worker still reads the first, and no spare can be made.
        BusyWorkers busy;
        auto editor = shownEditor(big);
        const QString worker = editor->text();
        QString model = editor->text();
        QObject::connect(editor.get(), &GlassTextEditor::textChanged, [&] { model = editor->text(); });
        c.input(Input{*editor});
        EXPECT_TRUE(editor->isInputWaiting());
        EXPECT_EQ(editor->text(), big);
        // The window still paints while input waits.
        editor->repaint();
        busy.letGo();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isInputWaiting(); }, 20000));
        const EditorState got = stateOf(*editor);
        EXPECT_EQ(got.text, expected.text);
        EXPECT_EQ(got.anchor, expected.anchor);
        EXPECT_EQ(got.position, expected.position);
        EXPECT_EQ(got.history, expected.history);
    }
}

TEST(GlassTextEditor, InputWaitingOutlivesFocusLossAndGoesWithTheTextWhenItIsSetAnew) {
    const QString big = bigLines();
    {
        BusyWorkers busy;
        auto editor = shownEditor(big);
        Input{*editor}.type(QStringLiteral("typed"));
        ASSERT_TRUE(editor->isInputWaiting());
        // Focus going elsewhere does not drop what was typed before it.
        editor->clearFocus();
        busy.letGo();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isInputWaiting(); }, 20000));
        EXPECT_EQ(editor->text(), QStringLiteral("typed") + big);
    }
    // A text set anew replaces what the waiting input would have changed, as it would have at once; it
    // never lands in the new text.
    for (const QString& next : {QStringLiteral("short"), big}) {
        BusyWorkers busy;
        auto editor = shownEditor(big);
        Input{*editor}.type(QStringLiteral("typed"));
        ASSERT_TRUE(editor->isInputWaiting());
        editor->setText(next);
        EXPECT_FALSE(editor->isInputWaiting());
        busy.letGo();
        QTest::qWait(50);
        EXPECT_EQ(editor->text(), next);
        EXPECT_FALSE(editor->isUndoAvailable());
    }
    // An editor closed while input waits drops it.
    BusyWorkers busy;
    auto editor = shownEditor(big);
    const QString model = editor->text();
    Input{*editor}.type(QStringLiteral("gone"));
    EXPECT_TRUE(editor->isInputWaiting());
    editor.reset();
    busy.letGo();
    QTest::qWait(20);
}

// A clipboard whose reads are answered when the test says, as a slow owner of megabytes over X11 answers.
class HeldClipboard {
public:
    explicit HeldClipboard(GlassTextEditor& editor) : editor_(editor) {
        editor.setClipboardReader([this](QObject* context, std::function<void(const QString&)> done) {
            reads_.push_back({context, std::move(done), QGuiApplication::clipboard()->text()});
        });
    }
    bool isReading() const { return !reads_.empty(); }
    // Answers each read, and those the input behind it asks for in turn, until the editor has no input left.
    void answerAll() {
        for (;;) {
            while (!reads_.empty()) {
                Read read = std::move(reads_.front());
                reads_.pop_front();
                if (read.context)
                    read.done(read.text);
            }
            ASSERT_TRUE(
                QTest::qWaitFor([this] { return !editor_.isInputWaiting() || !reads_.empty(); }, 20000));
            if (reads_.empty())
                return;
        }
    }

private:
    struct Read {
        QPointer<QObject> context;
        std::function<void(const QString&)> done;
        QString text;
    };
    GlassTextEditor& editor_;
    std::deque<Read> reads_;
};

// Over a megabyte of JSON on one line.
QString bigJson() {
    QString text = QStringLiteral("[");
    for (int i = 0; text.size() < (1 << 20) + 1024; ++i)
        text += QStringLiteral("{\"id\":%1,\"name\":\"item %1\"},").arg(i);
    text.back() = u']';
    return text;
}

// Tab is text in an editor; Ctrl+Tab and Ctrl+Shift+Tab take the focus on and back, as Qt's editors let
// them, and behind a paste on its way they wait their turn like any other key.
TEST(GlassTextEditor, TabTypesATabWhileCtrlTabMovesTheFocusOnAndBackInItsTurn) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* editor = new GlassTextEditor(&window);
    auto* after = new QLineEdit(&window);
    column->addWidget(before);
    column->addWidget(editor);
    column->addWidget(after);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString keyText;
        QWidget* focus;
        QString text;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), editor, QStringLiteral("ab\t")},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"), after, QStringLiteral("ab")},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, QString(), before,
         QStringLiteral("ab")},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QString(), before, QStringLiteral("ab")},
        {"Ctrl+Alt+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, QString(), editor,
         QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setText(QStringLiteral("ab"));
        editor->setCursorPosition(2);
        editor->setFocus(Qt::OtherFocusReason);
        press(editor, c.key, c.modifiers, c.keyText);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(editor->text(), c.text);
    }

    // Behind a paste whose text is still on its way, Ctrl+Tab leaves only after the paste and the keys
    // typed before it have landed in this editor.
    editor->setText(QString());
    editor->setFocus(Qt::OtherFocusReason);
    HeldClipboard clipboard(*editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    press(editor, Qt::Key_V, Qt::ControlModifier);
    press(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    press(editor, Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"));
    ASSERT_TRUE(clipboard.isReading());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_TRUE(editor->text().isEmpty());
    clipboard.answerAll();
    EXPECT_EQ(editor->text(), QStringLiteral("pastedx"));
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// Input that comes while a paste's clipboard read is under way waits behind it, then runs in the order it
// came: the same text, caret and undo steps as when the paste lands at once.
TEST(GlassTextEditor, InputBehindAPasteOnItsWayGivesWhatItWouldHaveGivenAtOnce) {
    struct Case {
        const char* name;
        QString clipboard;
        std::function<void(const Input&)> input;
    };
    const QString small = QStringLiteral("pasted\r\nline");
    // A point on the second row, the same in both editors.
    QPoint elsewhere;
    auto pasteKey = [](const Input& in) { in.key(Qt::Key_V, Qt::ControlModifier); };
    auto menuPaste = [](const Input& in) {
        std::unique_ptr<QMenu> menu(in.editor.makeContextMenu(nullptr));
        menu->findChild<QAction*>(QStringLiteral("pasteAction"))->trigger();
        in.settle();
    };
    const std::vector<Case> cases = {
        {"keys", small,
         [&](const Input& in) {
             pasteKey(in);
             in.type(QStringLiteral("XYZ"));
         }},
        {"everything selected, a megabyte pasted over it, keys", bigJson(),
         [&](const Input& in) {
             in.key(Qt::Key_A, Qt::ControlModifier);
             pasteKey(in);
             in.type(QStringLiteral("XYZ"));
         }},
        {"a paste, Return, keys", small,
         [&](const Input& in) {
             in.type(QStringLiteral("a"));
             pasteKey(in);
             in.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             in.type(QStringLiteral("bc"));
         }},
        {"a paste, a click elsewhere, keys", small,
         [&](const Input& in) {
             pasteKey(in);
             in.click(elsewhere);
             in.type(QStringLiteral("q"));
         }},
        {"two pastes in a row", small,
         [&](const Input& in) {
             pasteKey(in);
             pasteKey(in);
             in.type(QStringLiteral("z"));
         }},
        {"an input method's commit and an undo behind a paste", small,
         [&](const Input& in) {
             pasteKey(in);
             in.commit(QString::fromUtf16(u"é😀"));
             in.key(Qt::Key_Z, Qt::ControlModifier);
             in.type(QStringLiteral("k"));
         }},
        {"a tool's Paste and the menu's Paste between keys", small,
         [&](const Input& in) {
             in.type(QStringLiteral("a"));
             in.editor.pasteOverAll();
             in.settle();
             in.type(QStringLiteral("b"));
             menuPaste(in);
             in.key(Qt::Key_Home, Qt::ShiftModifier);
             in.type(QStringLiteral("c"));
         }},
        {"a paste of nothing, keys", QString(),
         [&](const Input& in) {
             in.type(QStringLiteral("a"));
             pasteKey(in);
             in.type(QStringLiteral("b"));
         }},
    };
    for (const QString& base : {QStringLiteral("alpha beta gamma\r\ndelta epsilon\r\nzeta"), bigLines()}) {
        SCOPED_TRACE(base.size());
        elsewhere = shownEditor(base)->pointAt(base.indexOf(u'\n') + 4);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QGuiApplication::clipboard()->setText(c.clipboard);
            auto direct = shownEditor(base);
            c.input(Input{*direct, true});
            const EditorState expected = stateOf(*direct);

            auto editor = shownEditor(base);
            HeldClipboard clipboard(*editor);
            c.input(Input{*editor});
            // (In a big text the paste itself may wait for a spare first.)
            ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.isReading(); }, 20000));
            EXPECT_TRUE(editor->isInputWaiting());
            // The window still paints while the input waits.
            editor->repaint();
            clipboard.answerAll();
            const EditorState got = stateOf(*editor);
            EXPECT_EQ(got.text, expected.text);
            EXPECT_EQ(got.anchor, expected.anchor);
            EXPECT_EQ(got.position, expected.position);
            EXPECT_EQ(got.history, expected.history);
        }
    }
}

// A text set anew takes the place of a paste still on its way, as of the input behind it.
TEST(GlassTextEditor, APasteOnItsWayGoesWithTheTextWhenItIsSetAnew) {
    auto editor = shownEditor(QStringLiteral("old"));
    HeldClipboard clipboard(*editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor->paste();
    Input{*editor}.type(QStringLiteral("typed"));
    editor->setText(QStringLiteral("new"));
    EXPECT_FALSE(editor->isInputWaiting());
    clipboard.answerAll();
    EXPECT_EQ(editor->text(), QStringLiteral("new"));
    Input{*editor}.type(QStringLiteral("x"));
    EXPECT_EQ(editor->text(), QStringLiteral("xnew"));
}

} // namespace
