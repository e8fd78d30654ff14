#include "WidgetTestSupport.h"

#include "design/VazeGlassToolTip.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace VevoZov;

namespace {

constexpr qsizetype most = VazeGlassToolTip::maximumShownCharacters;
const QString ellipsis(QChar(0x2026));

QString repeated(const QString& piece, qsizetype times) {
    QString text;
    for (qsizetype i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What the tooltip shows of a text: the text itself when short, else a head within the maximum characters
// and lines, cut before a whole character, and "…".
TEST(VazeGlassToolTip, ShowsAHeadOfALongTextCutBeforeAWholeCharacter) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");          // a letter and its mark
    struct HeadCase {
        const char* name;
        QString text;
        QString head;
    };
    const std::vector<HeadCase> cases = {
        {"a sentence shows whole", QStringLiteral("Copies the value"), QStringLiteral("Copies the value")},
        {"exactly the maximum shows whole", QString(most, u'x'), QString(most, u'x')},
        {"one more is cut", QString(most + 1, u'x'), QString(most, u'x') + ellipsis},
        {"a megabyte word", QString(1 << 20, u'x'), QString(most, u'x') + ellipsis},
        {"a pair across the cut stays whole", QString(most - 1, u'a') + emoji + QStringLiteral("tail"),
         QString(most - 1, u'a') + ellipsis},
        {"a mark across the cut stays with its letter",
         QString(most - 1, u'a') + accented + QStringLiteral("b"), QString(most - 1, u'a') + ellipsis},
        {"lines beyond the maximum are cut", repeated(QStringLiteral("row\n"), 100),
         repeated(QStringLiteral("row\n"), VazeGlassToolTip::maximumShownLines - 1) + QStringLiteral("row") +
             ellipsis},
        {"a few lines show whole", repeated(QStringLiteral("row\n"), 3),
         repeated(QStringLiteral("row\n"), 3)},
    };
    for (const HeadCase& c : cases)
        EXPECT_EQ(VazeGlassToolTip::shownHead(c.text), c.head) << c.name;
}

// A caller handing over megabytes gets a tooltip that lays out only the head: the label holds it, the
// tooltip still answers with the text as given.
TEST(VazeGlassToolTip, AHugeTextShowsABoundedLabel) {
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (const QString& huge : {QString(20 << 20, u'x'), repeated(QStringLiteral("word "), 1 << 20),
                                repeated(QStringLiteral("row\n"), 1 << 20)}) {
        VazeGlassToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), huge, &owner);
        const VazeGlassToolTip* tip = VazeGlassToolTip::shown();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text().size(), huge.size());
        const QString shown = tip->findChild<QLabel*>(QStringLiteral("glassToolTipText"))->text();
        EXPECT_LE(shown.size(), 2 * most) << "wrapping adds line breaks only";
        EXPECT_LE(shown.count(u'\n'), most / 4);
        EXPECT_TRUE(shown.endsWith(ellipsis));
        VazeGlassToolTip::hideText();
    }
}

} // namespace

namespace {

// A text wider than the screen is broken where it must be, spaces or not: the tooltip stays on the screen
// and shows every character of its head in order.
TEST(VazeGlassToolTip, ATextWiderThanTheScreenBreaksAnywhereAndStaysOnIt) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct WideCase {
        const char* name;
        QString text;
    };
    const std::vector<WideCase> cases = {
        {"a group without spaces", QString(200'000, u'k')},
        {"a path among words", QStringLiteral("Saved to ") + repeated(QStringLiteral("/folder"), 300)},
        {"wide characters", repeated(emoji, 1000)},
    };
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect room = owner.screen()->availableGeometry();
        VazeGlassToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), c.text, &owner);
        const VazeGlassToolTip* tip = VazeGlassToolTip::shown();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(room.contains(tip->frameGeometry()))
            << "on a screen " << room.width() << " wide, " << tip->frameGeometry().width() << " wide";
        const QString shown = tip->findChild<QLabel*>(QStringLiteral("glassToolTipText"))->text();
        EXPECT_GT(shown.count(u'\n'), 0);
        QString joined = shown;
        joined.remove(u'\n');
        QString head = VazeGlassToolTip::shownHead(c.text);
        head.remove(u' ');
        joined.remove(u' ');
        EXPECT_EQ(joined, head) << "broken between characters, none lost";
        VazeGlassToolTip::hideText();
    }
}

// Words narrower than the screen still break only at spaces, however long.
TEST(VazeGlassToolTip, WordsThatFitTheScreenBreakOnlyAtSpaces) {
    const QFontMetrics metrics{QFont()};
    const QString word(40, u'w');
    const QString text = word + u' ' + word + u' ' + word;
    const int wordWidth = metrics.horizontalAdvance(word);
    EXPECT_EQ(VazeGlassToolTip::wrappedAtSpaces(text, metrics, wordWidth / 2, wordWidth + 1),
              word + u'\n' + word + u'\n' + word);
    const QStringList pieces =
        VazeGlassToolTip::wrappedAtSpaces(word, metrics, wordWidth / 4, wordWidth / 3).split(u'\n');
    EXPECT_GE(pieces.size(), 3);
    for (const QString& piece : pieces)
        EXPECT_LE(metrics.horizontalAdvance(piece), wordWidth / 3) << piece.toStdString();
    EXPECT_EQ(pieces.join(QString()), word);
}

} // namespace
