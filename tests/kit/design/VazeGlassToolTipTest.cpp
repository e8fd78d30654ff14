#include "WidgetTestSupport.h"

#include "design/VazeGlassToolTip.h"

#include <QLabel>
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
