#include "TextWalkTestSupport.h"
#include "WidgetTestSupport.h"

#include "design/VazeAccessible.h"
#include "design/VazeTextAccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace VevoZov;

namespace {

enum class Kind {
    line,
    secret,
    textEdit,
    plainEdit,
    label
};

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::line:
        return "line field";
    case Kind::secret:
        return "secret field";
    case Kind::textEdit:
        return "read-only text edit";
    case Kind::plainEdit:
        return "plain text edit";
    case Kind::label:
        return "selectable label";
    }
    return "";
}

std::unique_ptr<QWidget> textWidget(Kind kind, const QString& text) {
    vazeInstallAccessibility();
    switch (kind) {
    case Kind::line:
    case Kind::secret: {
        auto field = std::make_unique<QLineEdit>(text);
        if (kind == Kind::secret)
            field->setEchoMode(QLineEdit::Password);
        return field;
    }
    case Kind::textEdit: {
        auto edit = std::make_unique<QTextEdit>();
        edit->setPlainText(text);
        edit->setReadOnly(true);
        return edit;
    }
    case Kind::plainEdit:
        return std::make_unique<QPlainTextEdit>(text);
    case Kind::label: {
        auto label = std::make_unique<QLabel>(text);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    }
    }
    return nullptr;
}

QString ask(QAccessibleTextInterface* text, VazeTextSide side, int offset, QAccessible::TextBoundaryType type,
            int* start, int* end) {
    switch (side) {
    case VazeTextSide::before:
        return text->textBeforeOffset(offset, type, start, end);
    case VazeTextSide::at:
        return text->textAtOffset(offset, type, start, end);
    case VazeTextSide::after:
        return text->textAfterOffset(offset, type, start, end);
    }
    return {};
}

} // namespace

// Looking only at the lines near the offset finds what a look over the whole text finds.
TEST(VazeTextAccessible, NearbyLinesGiveTheSameAnswersAsTheWholeText) {
    const QString text =
        QStringLiteral("fn main() {\n  let x = 1;\n\n\n   \n  x.y(z); // done.\r\n}\n\nend. Of it\n");
    for (const auto type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
        for (const auto side : {VazeTextSide::before, VazeTextSide::at, VazeTextSide::after}) {
            for (qsizetype offset = 0; offset <= text.size(); ++offset) {
                SCOPED_TRACE(QStringLiteral("boundary %1, side %2, at %3")
                                 .arg(int(type))
                                 .arg(int(side))
                                 .arg(offset)
                                 .toStdString());
                int start = 0, end = 0, wantStart = 0, wantEnd = 0;
                EXPECT_EQ(vazeTextNear(text, offset, type, side, &start, &end, 24),
                          vazeTextNear(text, offset, type, side, &wantStart, &wantEnd, text.size() + 1));
                EXPECT_EQ(std::pair(start, end), std::pair(wantStart, wantEnd));
            }
        }
    }
}

namespace {

// A minified JSON document of about `length` characters: one line.
QString minifiedJson(qsizetype length) {
    QString json = QStringLiteral("{\"items\":[");
    for (int i = 0; json.size() < length; ++i)
        json += QStringLiteral("{\"id\":%1,\"name\":\"item %1\",\"tags\":[\"a\",\"b\"]},").arg(i);
    json.back() = u']';
    return json + u'}';
}

// A line of `length` characters that are not all alike.
QString varied(qsizetype length) {
    QString line(length, u' ');
    for (qsizetype i = 0; i < length; ++i)
        line[i] = i % 23 == 22 ? QChar(u' ') : QChar(static_cast<char16_t>(u'a' + i % 26));
    return line;
}

// Each walked piece of a line no longer than reach is that whole line.
void expectShortLinesWhole(const QString& text, const std::vector<AskedLine>& lines, qsizetype reach) {
    for (const AskedLine& line : lines) {
        // (From -1 the search would start at the end.)
        const qsizetype start = line.start == 0 ? 0 : text.lastIndexOf(u'\n', line.start - 1) + 1;
        const qsizetype newline = text.indexOf(u'\n', line.start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        if (end - start <= reach) {
            EXPECT_EQ((std::pair<qsizetype, qsizetype>(line.start, line.end)), std::pair(start, end));
        }
    }
}

} // namespace

// A line longer than the reach is answered as pieces whose bounds do not depend on the offset asked: a
// reader walking line after line passes each character once and reaches the end, and every offset of a
// piece gets that piece and its neighbours.
TEST(VazeTextAccessible, LongLinesAreWalkedPieceByPiece) {
    constexpr qsizetype reach = 24;
    const QString shortLines = QStringLiteral("one\ntwo three\n\n");
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"one long line", varied(100)},
        {"minified JSON", minifiedJson(300)},
        {"lines around the reach", QStringLiteral("\n") + varied(23) + u'\n' + varied(24) + u'\n' +
                                       varied(25) + u'\n' + shortLines + varied(60) + u'\n' + shortLines +
                                       varied(11)},
        {"long lines starting beside a cut",
         varied(11) + u'\n' + varied(40) + u'\n' + varied(12) + u'\n' + varied(70) + u'\n'},
        {"a long last line", shortLines + varied(49)},
        {"line breaks only", QStringLiteral("\n\n\n")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineAsker ask = [&c](VazeTextSide side, int offset) {
            AskedLine line;
            line.text =
                vazeTextNear(c.text, offset, QAccessible::LineBoundary, side, &line.start, &line.end, reach);
            return line;
        };
        const std::vector<AskedLine> lines = walkLines(ask, c.text, reach);
        expectShortLinesWhole(c.text, lines, reach);
        expectLinesFollowTheWalk(ask, c.text, lines, everyOffset(c.text));
    }
}

// The same through Qt's widgets, with the lookup's own reach: an 11 KB minified JSON and a full line field
// (its stretch around the offset is cut from the text, never all of it), and lines of every length.
TEST(VazeTextAccessible, QtTextWidgetsAnswerLinesPieceByPiece) {
    QString mixed;
    for (const qsizetype length : {10, 5000, 0, 4095, 4096, 4097, 30, 9000})
        mixed += varied(length) + u'\n';
    struct Case {
        const char* name;
        Kind kind;
        QString text;
        // Each offset, or those beside the lines' bounds.
        bool everyOffset;
    };
    const Case cases[] = {
        {"minified JSON", Kind::line, minifiedJson(11181), true},
        {"full line field", Kind::line, varied(32767), false},
        {"lines of every length", Kind::plainEdit, mixed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> widget = textWidget(c.kind, c.text);
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(widget.get())->textInterface();
        ASSERT_NE(read, nullptr);
        const LineAsker ask = linesOf(read);
        const std::vector<AskedLine> lines = walkLines(ask, c.text, static_cast<int>(vazeTextReach));
        expectShortLinesWhole(c.text, lines, vazeTextReach);
        expectLinesFollowTheWalk(ask, c.text, lines,
                                 c.everyOffset ? everyOffset(c.text) : offsetsAroundLines(lines, c.text));
    }
}

namespace {

// Whether a piece ending before `at` would leave half a character: a surrogate pair or a CR LF.
bool partsCharacter(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() &&
           ((text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate()) ||
            (text.at(at - 1) == u'\r' && text.at(at) == u'\n'));
}

// Where the pieces of the text's lines end: a line no longer than the reach is whole, a longer one is cut
// at each multiple of half the reach at least that far into it, one unit earlier where the cut would part
// a character.
std::vector<int> pieceEnds(const QString& text, qsizetype reach) {
    std::vector<int> ends;
    const qsizetype step = reach / 2;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        if (end - start > reach)
            for (qsizetype cut = (start + step + step - 1) / step * step; cut < end; cut += step)
                ends.push_back(static_cast<int>(partsCharacter(text, cut) ? cut - 1 : cut));
        ends.push_back(static_cast<int>(end));
        start = end;
    }
    return ends;
}

// Varied characters up to one unit before `cut`, then `pair` across it.
void appendAcross(QString& text, qsizetype cut, const QString& pair) {
    text += varied(cut - 1 - text.size()) + pair;
}

// The offsets beside each multiple of half the reach and those around the walked lines' bounds.
std::vector<int> offsetsAroundCuts(const std::vector<AskedLine>& lines, const QString& text) {
    std::vector<int> offsets = offsetsAroundLines(lines, text);
    for (qsizetype cut = vazeTextReach / 2; cut - 2 < text.size(); cut += vazeTextReach / 2)
        for (qsizetype offset = cut - 2; offset <= std::min(cut + 1, text.size()); ++offset)
            offsets.push_back(static_cast<int>(offset));
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

} // namespace

// A surrogate pair or a CR LF across a cut of a long line moves that cut one unit back: the pieces join back
// to the text, none ends in half a character, and every offset gets the same piece, asked of the whole text
// or of a stretch of it as Qt's widgets ask.
TEST(VazeTextAccessible, LinePiecesKeepWholeCharacters) {
    const qsizetype step = vazeTextReach / 2;
    const QString emoji = QString::fromUtf8("😀");
    const QString crlf = QStringLiteral("\r\n");
    QString emojiLine;
    for (int i = 0; i < 2000; ++i)
        emojiLine += QString::fromUtf8("a😀b😀");
    QString pairAtEveryCut;
    for (qsizetype k = 1; k <= 6; ++k)
        appendAcross(pairAtEveryCut, k * step, emoji);
    pairAtEveryCut += varied(100);
    // Each long line ends in a CR LF across a cut; a short line's CR LF across one leaves it whole.
    QString crlfAtCuts;
    appendAcross(crlfAtCuts, 2 * step, crlf);
    appendAcross(crlfAtCuts, 5 * step, crlf);
    appendAcross(crlfAtCuts, 6 * step, crlf);
    appendAcross(crlfAtCuts, 9 * step, emoji);
    appendAcross(crlfAtCuts, 10 * step, crlf);
    QString pairsByCuts;
    for (qsizetype k = 1; k <= 4; ++k) {
        appendAcross(pairsByCuts, k * step - 1, emoji);
        pairsByCuts += varied(1) + emoji;
    }
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"\"a😀b😀\" two thousand times", emojiLine},
        {"a surrogate pair across every cut", pairAtEveryCut},
        {"CR LFs across cuts", crlfAtCuts},
        {"surrogate pairs just before and after cuts", pairsByCuts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineAsker whole = [&c](VazeTextSide side, int offset) {
            AskedLine line;
            line.text = vazeTextNear(c.text, offset, QAccessible::LineBoundary, side, &line.start, &line.end);
            return line;
        };
        const std::unique_ptr<QWidget> label = textWidget(Kind::label, c.text);
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(label.get())->textInterface();
        ASSERT_NE(read, nullptr);
        const struct {
            const char* name;
            LineAsker ask;
        } askers[] = {
            {"the whole text", whole},
            {"a selectable label", linesOf(read)},
        };
        for (const auto& asker : askers) {
            SCOPED_TRACE(asker.name);
            const std::vector<AskedLine> lines =
                walkLines(asker.ask, c.text, static_cast<int>(vazeTextReach));
            std::vector<int> ends;
            for (const AskedLine& line : lines)
                ends.push_back(line.end);
            EXPECT_EQ(ends, pieceEnds(c.text, vazeTextReach));
            expectLinesFollowTheWalk(asker.ask, c.text, lines, offsetsAroundCuts(lines, c.text));
        }
    }
}

// The texts Qt's own lookup never answers for (the end of a field, a leading symbol) and the other edges,
// asked of Qt's widgets as a reader asks them; a secret field answers with its masks.
TEST(VazeTextAccessible, QtTextWidgetsAnswerAtTheEdgesOfTheirText) {
    const QString cron = QStringLiteral("*/15 9-18 * * MON-FRI");
    const QString arabic = QString::fromUtf8("مرحبا بالعالم");
    struct Case {
        Kind kind;
        QString text;
        int offset;
        QAccessible::TextBoundaryType type;
        VazeTextSide side;
        QString want;
        int wantStart;
    };
    using Side = VazeTextSide;
    const Case cases[] = {
        // The end of the text, and one past it.
        {Kind::line, QStringLiteral("sql"), 3, QAccessible::WordBoundary, Side::at, QString(), -1},
        {Kind::line, QStringLiteral("sql"), 3, QAccessible::WordBoundary, Side::before, QStringLiteral("sql"),
         0},
        {Kind::line, QStringLiteral("sql"), 4, QAccessible::WordBoundary, Side::at, QString(), -1},
        {Kind::line, QStringLiteral("sql"), 3, QAccessible::LineBoundary, Side::at, QStringLiteral("sql"), 0},
        {Kind::line, QStringLiteral("sql"), -1, QAccessible::SentenceBoundary, Side::before,
         QStringLiteral("sql"), 0},
        {Kind::line, QStringLiteral("Object"), 6, QAccessible::SentenceBoundary, Side::at, QString(), -1},
        {Kind::plainEdit, QStringLiteral("one\ntwo"), 7, QAccessible::ParagraphBoundary, Side::at,
         QStringLiteral("two"), 4},
        {Kind::plainEdit, QStringLiteral("one\ntwo"), 8, QAccessible::ParagraphBoundary, Side::before,
         QString(), -1},
        // An empty text.
        {Kind::line, QString(), 0, QAccessible::WordBoundary, Side::at, QString(), -1},
        {Kind::textEdit, QString(), 0, QAccessible::LineBoundary, Side::at, QString(), -1},
        {Kind::label, QString(), 0, QAccessible::CharBoundary, Side::after, QString(), -1},
        // A leading symbol.
        {Kind::line, cron, 0, QAccessible::WordBoundary, Side::at, QStringLiteral("*/"), 0},
        {Kind::line, cron, 0, QAccessible::SentenceBoundary, Side::at, cron, 0},
        {Kind::plainEdit, QStringLiteral("{\n}"), 0, QAccessible::WordBoundary, Side::at,
         QStringLiteral("{\n}"), 0},
        {Kind::label, QStringLiteral("#1 of 2"), 0, QAccessible::WordBoundary, Side::after,
         QStringLiteral("1"), 1},
        // A trailing symbol.
        {Kind::line, cron, 21, QAccessible::WordBoundary, Side::before, QStringLiteral("FRI"), 18},
        {Kind::textEdit, QStringLiteral("done."), 5, QAccessible::WordBoundary, Side::before,
         QStringLiteral("."), 4},
        {Kind::label, QStringLiteral("a -> b;"), 6, QAccessible::WordBoundary, Side::at, QStringLiteral(";"),
         6},
        // Right to left.
        {Kind::line, arabic, 2, QAccessible::WordBoundary, Side::at, QString::fromUtf8("مرحبا"), 0},
        {Kind::label, arabic, 13, QAccessible::WordBoundary, Side::before, QString::fromUtf8("بالعالم"), 6},
        {Kind::textEdit, arabic, 6, QAccessible::CharBoundary, Side::at, QString::fromUtf8("ب"), 6},
        // A secret field: its masks, never the secret.
        {Kind::secret, QStringLiteral("hunter2 x"), 3, QAccessible::LineBoundary, Side::at, QString(), 0},
        {Kind::secret, QStringLiteral("hunter2 x"), 9, QAccessible::CharBoundary, Side::before, QString(), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 at %3, boundary %4, side %5")
                         .arg(QString::fromLatin1(kindName(c.kind)), c.text)
                         .arg(c.offset)
                         .arg(int(c.type))
                         .arg(int(c.side))
                         .toStdString());
        const std::unique_ptr<QWidget> widget = textWidget(c.kind, c.text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
        ASSERT_NE(accessible, nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        int start = -2;
        int end = -2;
        const QString found = ask(text, c.side, c.offset, c.type, &start, &end);
        if (c.kind == Kind::secret) {
            const QString shown = static_cast<QLineEdit*>(widget.get())->displayText();
            ASSERT_FALSE(shown.contains(u'h'));
            const QString want = shown.sliced(c.wantStart, c.wantStart == 0 ? shown.size() : 1);
            EXPECT_EQ(found, want);
            EXPECT_EQ(start, c.wantStart);
            EXPECT_EQ(end, c.wantStart + static_cast<int>(want.size()));
            continue;
        }
        EXPECT_EQ(found, c.want);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantStart < 0 ? -1 : c.wantStart + static_cast<int>(c.want.size()));
    }
}

// A secret field's text, count, neighbourhood answers and boxes all count in its masks, as it shows.
TEST(VazeTextAccessible, ASecretFieldReadsAsItsMasksThroughout) {
    vazeInstallAccessibility();
    for (const auto mode : {QLineEdit::Password, QLineEdit::PasswordEchoOnEdit, QLineEdit::NoEcho}) {
        SCOPED_TRACE(int(mode));
        QLineEdit field(QStringLiteral("hunter2"));
        field.setEchoMode(mode);
        field.resize(200, 30);
        field.show();
        const QString shown = field.displayText();
        ASSERT_FALSE(shown.contains(u'h'));
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&field)->textInterface();
        EXPECT_EQ(read->characterCount(), shown.size());
        EXPECT_EQ(read->text(0, read->characterCount()), shown);
        EXPECT_EQ(read->text(-5, 99), shown);
        int start = 0;
        int end = 0;
        EXPECT_EQ(read->textAtOffset(0, QAccessible::LineBoundary, &start, &end), shown);
        for (int offset = 0; offset < shown.size(); ++offset) {
            EXPECT_EQ(read->textAtOffset(offset, QAccessible::CharBoundary, &start, &end),
                      shown.sliced(offset, 1));
            const QRect box = read->characterRect(offset);
            EXPECT_FALSE(box.isEmpty()) << offset;
            if (offset > 0) {
                EXPECT_EQ(box.left(), read->characterRect(offset - 1).right() + 1) << offset;
            }
        }
        EXPECT_TRUE(read->characterRect(static_cast<int>(shown.size())).isEmpty());
    }
}

// The events a line field sends as its text changes carry masks of the text's length while it is a secret
// (none in NoEcho), with the same positions; shown text, an event that carries none and another widget's
// events go on as they are.
TEST(VazeTextAccessible, ASecretFieldsEventsCarryMasksOnly) {
    vazeInstallAccessibility();
    const QString secret = QString::fromUtf8("xyz😀");
    const QString earlier = QStringLiteral("an-example-pepper");
    QLineEdit shown(QStringLiteral("x"));
    shown.setEchoMode(QLineEdit::Password);
    const QChar mask = shown.displayText().at(0);
    ASSERT_NE(mask, u'x');

    // What a listener hears of an event: its texts, change position and caret.
    struct Heard {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QObject* object = nullptr;
        QStringList texts;
        int position = -1;
        int cursor = -1;
        bool operator==(const Heard&) const = default;
    };
    auto heard = [](const QAccessibleEvent& event) {
        Heard got{event.type(), event.object(), {}, -1, -1};
        switch (event.type()) {
        case QAccessible::TextInserted: {
            const auto& inserted = static_cast<const QAccessibleTextInsertEvent&>(event);
            got.texts = {inserted.textInserted()};
            got.position = inserted.changePosition();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto& removed = static_cast<const QAccessibleTextRemoveEvent&>(event);
            got.texts = {removed.textRemoved()};
            got.position = removed.changePosition();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto& updated = static_cast<const QAccessibleTextUpdateEvent&>(event);
            got.texts = {updated.textRemoved(), updated.textInserted()};
            got.position = updated.changePosition();
            break;
        }
        case QAccessible::ValueChanged:
            got.texts = {static_cast<const QAccessibleValueChangeEvent&>(event).value().toString()};
            break;
        default:
            break;
        }
        if (const auto* cursor = dynamic_cast<const QAccessibleTextCursorEvent*>(&event))
            got.cursor = cursor->cursorPosition();
        return got;
    };
    using Make = std::function<std::unique_ptr<QAccessibleEvent>(QObject*)>;
    struct EventCase {
        const char* name;
        Make make;
        // Whether it carries the secret's text.
        bool carries;
    };
    const EventCase events[] = {
        {"typed",
         [&](QObject* o) { return std::make_unique<QAccessibleTextInsertEvent>(o, 3, secret.sliced(0, 1)); },
         true},
        {"pasted", [&](QObject* o) { return std::make_unique<QAccessibleTextInsertEvent>(o, 0, secret); },
         true},
        {"erased",
         [&](QObject* o) { return std::make_unique<QAccessibleTextRemoveEvent>(o, 4, secret.sliced(3)); },
         true},
        {"set",
         [&](QObject* o) {
             auto event = std::make_unique<QAccessibleTextUpdateEvent>(o, 0, earlier, secret);
             event->setCursorPosition(2);
             return event;
         },
         true},
        {"a text value", [&](QObject* o) { return std::make_unique<QAccessibleValueChangeEvent>(o, secret); },
         true},
        {"a number value", [](QObject* o) { return std::make_unique<QAccessibleValueChangeEvent>(o, 42); },
         false},
        {"the caret moved", [](QObject* o) { return std::make_unique<QAccessibleTextCursorEvent>(o, 2); },
         false},
        {"a selection", [](QObject* o) { return std::make_unique<QAccessibleTextSelectionEvent>(o, 1, 4); },
         false},
    };
    for (const auto mode :
         {QLineEdit::Normal, QLineEdit::Password, QLineEdit::PasswordEchoOnEdit, QLineEdit::NoEcho}) {
        QLineEdit field(secret);
        field.setEchoMode(mode);
        QPlainTextEdit other(secret);
        for (const EventCase& c : events) {
            SCOPED_TRACE(
                QStringLiteral("%1, echo mode %2").arg(QLatin1String(c.name)).arg(int(mode)).toStdString());
            const std::unique_ptr<QAccessibleEvent> sent = c.make(&field);
            const std::unique_ptr<QAccessibleEvent> masked = vazeMaskedSecretEvent(*sent);
            EXPECT_EQ(vazeMaskedSecretEvent(*c.make(&other)), nullptr);
            if (mode == QLineEdit::Normal || !c.carries) {
                EXPECT_EQ(masked, nullptr);
                continue;
            }
            ASSERT_NE(masked, nullptr);
            Heard want = heard(*sent);
            for (QString& text : want.texts)
                text = mode == QLineEdit::NoEcho ? QString() : QString(text.size(), mask);
            EXPECT_EQ(heard(*masked), want);
            EXPECT_EQ(masked->accessibleInterface(), sent->accessibleInterface());
        }
    }
}

// A line field's boxes stand where it lays its characters out: each box starts as far from the first one
// as the caret before that character stands from the caret at the start (kerned pairs, as in "WAVE", may
// put it a pixel off each).
TEST(VazeTextAccessible, ALineFieldBoxesItsCharactersWhereItLaysThemOut) {
    vazeInstallAccessibility();
    const QString text = QString::fromUtf8("{\"név\": [1, 22]} x\tWAVE 😀 ok");
    QLineEdit field(text);
    field.resize(600, 30);
    field.show();
    QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&field)->textInterface();
    auto caretAt = [&field](int offset) {
        field.setCursorPosition(offset);
        return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int firstBox = read->characterRect(0).left();
    const int firstCaret = caretAt(0);
    for (int offset = 0; offset < text.size(); ++offset) {
        if (text.at(offset).isLowSurrogate())
            continue;
        EXPECT_NEAR(read->characterRect(offset).left() - firstBox, caretAt(offset) - firstCaret, 3) << offset;
    }
}

// Only the neighbourhood queries are the kit's: the role, states, name and editing stay Qt's, and a label
// offers its text while it can be selected.
TEST(VazeTextAccessible, QtsRoleStatesNameAndEditingStay) {
    const std::unique_ptr<QWidget> secret = textWidget(Kind::secret, QStringLiteral("hunter2"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(secret.get());
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().passwordEdit);
    EXPECT_FALSE(field->text(QAccessible::Value).contains(QStringLiteral("hunter")));
    EXPECT_FALSE(field->textInterface()->text(0, 7).contains(QStringLiteral("hunter")));
    ASSERT_NE(field->editableTextInterface(), nullptr);
    field->editableTextInterface()->insertText(7, QStringLiteral("!"));
    EXPECT_EQ(static_cast<QLineEdit*>(secret.get())->text(), QStringLiteral("hunter2!"));
    EXPECT_EQ(field->textInterface()->characterCount(), 8);

    const std::unique_ptr<QWidget> output = textWidget(Kind::textEdit, QStringLiteral("one\ntwo"));
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(output.get());
    EXPECT_TRUE(edit->state().readOnly);
    EXPECT_TRUE(edit->state().multiLine);
    edit->textInterface()->setSelection(0, 4, 7);
    EXPECT_EQ(static_cast<QTextEdit*>(output.get())->textCursor().selectedText(), QStringLiteral("two"));

    const std::unique_ptr<QWidget> shown = textWidget(Kind::label, QStringLiteral("#FFA95C"));
    auto* label = static_cast<QLabel*>(shown.get());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
    EXPECT_EQ(read->role(), QAccessible::StaticText);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("#FFA95C"));
    ASSERT_NE(read->textInterface(), nullptr);
    read->textInterface()->setSelection(0, 1, 4);
    EXPECT_EQ(label->selectedText(), QStringLiteral("FFA"));
    int start = 0;
    int end = 0;
    read->textInterface()->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 4));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    EXPECT_EQ(read->textInterface(), nullptr);
}
