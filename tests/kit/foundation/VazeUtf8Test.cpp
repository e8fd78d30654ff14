/*
 * Checks that fromUtf8 decodes a string_view by its length alone. An empty view gives an empty
 * string, and a slice stops at its own end even though the buffer goes on. An embedded zero byte
 * is kept as a character, and a malformed byte becomes one U+FFFD while its neighbours still
 * decode.
 */
#include "foundation/VazeUtf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace VevoZov;

namespace {

TEST(VazeUtf8Test, ReadsExactlyTheViewsBytes) {
    // The explicit length of 12 keeps the zero byte and the tail, which the C-string constructor
    // alone would cut at the zero.
    const std::string buffer = std::string("{\"a\":1}\0tail", 12);
    struct Case {
        const char* name;
        std::string_view text;
        QString expected;
    };
    const Case cases[] = {
        {"empty", {}, QString()},
        {"ascii", "plain", QStringLiteral("plain")},
        {"two- to four-byte sequences", "\xC3\xA7\xC4\x9F \xE2\x82\xAC \xF0\x9F\x98\x80",
         QStringLiteral(u"çğ € \U0001F600")},
        // A view into a longer buffer: its end is not a terminating zero.
        {"a slice", std::string_view(buffer).substr(2, 1), QStringLiteral("a")},
        {"a zero byte inside", std::string_view(buffer),
         QString(QStringLiteral("{\"a\":1}")) + QChar(0) + QStringLiteral("tail")},
        {"malformed bytes become replacement characters",
         "a\xFF"
         "b",
         QStringLiteral(u"a\uFFFDb")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromUtf8(c.text), c.expected) << c.name;
}

} // namespace
