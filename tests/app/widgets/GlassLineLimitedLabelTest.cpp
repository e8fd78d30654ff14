#include "widgets/GlassLineLimitedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// What a selection of the shown lines copies: the text's own characters (a line wrapped to the width gains
// no break), and the whole text once the selection reaches the "…".
TEST(GlassLineLimitedLabel, ACopyGivesTheTextsCharactersOrTheWholeText) {
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    struct Case {
        const char* name;
        QString text;
        bool more;
        std::optional<QString> source; // what the value source gives, if the label has one
        bool cut;
        // The selection: from `start` for `length` characters, or up to the end of the shown text (-1), or
        // to the end of the shown word `until`.
        int start;
        int length;
        QString copied;
        const char* until = nullptr;
    };
    const Case cases[] = {
        {"one long line wrapped, all", words, false, std::nullopt, false, 0, -1, words},
        {"one long line wrapped, a part across a wrap", words, false, std::nullopt, false, 6, 0,
         QStringLiteral("beta gamma delta epsilon"), "epsilon"},
        {"more lines than shown, with a source", QStringLiteral("a\nb\nc\nd"), false,
         QStringLiteral("A\nB\nC\nD\nE"), true, 0, -1, QStringLiteral("A\nB\nC\nD\nE")},
        {"more lines than shown, within the shown ones", QStringLiteral("a\nb\nc\nd"), false,
         QStringLiteral("A\nB\nC\nD\nE"), true, 0, 3, QStringLiteral("a\nb")},
        {"a head with more after it and no source", QStringLiteral("a\r\nb"), true, std::nullopt, true, 1, -1,
         QStringLiteral("a\r\nb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassLineLimitedLabel label(3);
        // The words wrap into two lines, after "delta".
        label.resize(QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("alpha beta gamma delta e")),
                     label.sizeHint().height());
        if (c.source)
            label.setValueSource(
                [value = *c.source](const std::function<void(const QString&)>& deliver) { deliver(value); });
        label.setHead({c.text, c.more});
        ASSERT_EQ(label.isCut(), c.cut) << label.text().toStdString();
        if (c.text == words) {
            ASSERT_EQ(label.text().count(u'\n'), 1) << "the line wraps into two";
        }
        const QString shown = label.text();
        const int length = c.until
                               ? int(shown.indexOf(QString::fromLatin1(c.until)) + qstrlen(c.until)) - c.start
                           : c.length < 0 ? int(shown.size()) - c.start
                                          : c.length;
        QString copied;
        label.valueOf(c.start, length, [&copied](const QString& text) { copied = text; });
        EXPECT_EQ(copied.toStdString(), c.copied.toStdString());
    }
}

} // namespace
