/*
 * Checks log entry lines and their parser. vazeLogLine must give one exact JSON object with its
 * keys in alphabetical order, followed by a newline. vazeDecodeLogLine must read every such line
 * back to an equal entry, and must refuse anything that is not a single complete object with all
 * seven string fields and a known level. The level helpers must keep their order and labels, and
 * the timestamp formatter its UTC millisecond form.
 */
#include "foundation/VazeLogEntry.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Fixes id, timestamp, version and build so that only level, category and message vary between
// cases; the values follow the aggregate order of VazeLogEntry's fields.
VazeLogEntry sampleEntry(VazeLogLevel level, const QString& category, const QString& message) {
    return {"0F8E3C2A-6B1D-4E7A-9C55-1D2B3A4C5E6F",
            "2026-01-31T10:00:00.123Z",
            level,
            category,
            message,
            "1.0.0",
            "1"};
}

TEST(VazeLogEntryTest, LinesAreByteExact) {
    struct Case {
        const char* name;
        VazeLogEntry entry;
        QByteArray line;
    };
    const Case cases[] = {
        {"launch line", sampleEntry(VazeLogLevel::info, "lifecycle", "launched"),
         R"({"build":"1","category":"lifecycle","id":"0F8E3C2A-6B1D-4E7A-9C55-1D2B3A4C5E6F","level":"info",)"
         R"("message":"launched","timestamp":"2026-01-31T10:00:00.123Z","version":"1.0.0"})"
         "\n"},
        {"slash and line break",
         sampleEntry(VazeLogLevel::warn, "export", "saved to /tmp/a.png\nsecond line"),
         R"({"build":"1","category":"export","id":"0F8E3C2A-6B1D-4E7A-9C55-1D2B3A4C5E6F","level":"warn",)"
         R"("message":"saved to \/tmp\/a.png\nsecond line","timestamp":"2026-01-31T10:00:00.123Z","version":"1.0.0"})"
         "\n"},
        {"quotes, backslash and control characters",
         sampleEntry(VazeLogLevel::error, "crypto", QString::fromUtf8("a\"b\\c\td\re\bf\fg\x01h\x1f")),
         R"({"build":"1","category":"crypto","id":"0F8E3C2A-6B1D-4E7A-9C55-1D2B3A4C5E6F","level":"error",)"
         R"("message":"a\"b\\c\td\re\bf\fg\u0001h\u001f","timestamp":"2026-01-31T10:00:00.123Z","version":"1.0.0"})"
         "\n"},
        {"non-ASCII stays raw UTF-8",
         sampleEntry(VazeLogLevel::debug, "clipboard", QString::fromUtf8("Çözüldü ✓ 😀 \u2028")),
         QByteArray(R"({"build":"1","category":"clipboard","id":"0F8E3C2A-6B1D-4E7A-9C55-1D2B3A4C5E6F",)") +
             QByteArray(R"("level":"debug","message":")") + QByteArray("Çözüldü ✓ 😀 \u2028") +
             QByteArray(R"(","timestamp":"2026-01-31T10:00:00.123Z","version":"1.0.0"})") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is byte for byte, so key order, escaping and the trailing newline all
        // matter.
        EXPECT_EQ(vazeLogLine(c.entry), c.line);
        // Every line reads back as the entry it came from.
        EXPECT_EQ(vazeDecodeLogLine(c.line), c.entry);
    }
}

TEST(VazeLogEntryTest, DecodingAcceptsOnlyWholeEntries) {
    // A known-valid line whose message is the single character x, so cases can splice bytes in at
    // that spot.
    const QByteArray good = vazeLogLine(sampleEntry(VazeLogLevel::info, "lifecycle", "x"));
    struct Case {
        const char* name;
        QByteArray line;
        bool decodes;
    };
    // Accepted: surrounding white space, a trailing CR, extra keys of any type, escapes and
    // surrogate pairs. Refused: a missing or non-string field, an unknown or upper-case level, bad
    // UTF-8 or raw control bytes, a lone surrogate, malformed or partial JSON, non-objects and
    // empty input. A hundred thousand nested arrays must also be refused, with the call still
    // returning.
    const Case cases[] = {
        {"written line", good, true},
        {"white space around, CR LF", "  " + good.chopped(1) + " \r", true},
        {"extra keys of any type are ignored",
         R"({"extra":[1,{"a":null},-2.5e3,true],"build":"1","category":"c","id":"I","level":"warn",)"
         R"("message":"m","timestamp":"t","version":"v"})",
         true},
        {"escapes and a surrogate pair",
         R"({"build":"1","category":"c","id":"I","level":"info","message":"\u00e7\ud83d\ude00\/","timestamp":"t","version":"v"})",
         true},
        {"missing id",
         R"({"build":"1","category":"c","level":"info","message":"m","timestamp":"t","version":"v"})", false},
        {"unknown level",
         R"({"build":"1","category":"c","id":"I","level":"fatal","message":"m","timestamp":"t","version":"v"})",
         false},
        {"upper-case level",
         R"({"build":"1","category":"c","id":"I","level":"INFO","message":"m","timestamp":"t","version":"v"})",
         false},
        {"number where a string belongs",
         R"({"build":1,"category":"c","id":"I","level":"info","message":"m","timestamp":"t","version":"v"})",
         false},
        {"null where a string belongs",
         R"({"build":null,"category":"c","id":"I","level":"info","message":"m","timestamp":"t","version":"v"})",
         false},
        {"lone surrogate escape",
         R"({"build":"1","category":"c","id":"I","level":"info","message":"\ud800","timestamp":"t","version":"v"})",
         false},
        {"torn multi-byte character", good.left(good.indexOf("x")) + "\xc3" + good.mid(good.indexOf("x") + 1),
         false},
        {"overlong encoding", good.left(good.indexOf("x")) + "\xc0\xaf" + good.mid(good.indexOf("x") + 1),
         false},
        {"raw control character in a string",
         good.left(good.indexOf("x")) + "\t" + good.mid(good.indexOf("x") + 1), false},
        {"two objects", good.chopped(1) + good.chopped(1), false},
        {"trailing comma", good.chopped(2) + ",}", false},
        {"cut short", good.left(40), false},
        {"array", "[]", false},
        {"empty", "", false},
        {"deep nesting", R"({"x":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only whether decoding succeeds is checked here; round-trip equality is covered by
        // LinesAreByteExact.
        EXPECT_EQ(vazeDecodeLogLine(c.line).has_value(), c.decodes);
    }
}

TEST(VazeLogEntryTest, LevelsOrderAndLabels) {
    EXPECT_LT(VazeLogLevel::debug, VazeLogLevel::info);
    EXPECT_LT(VazeLogLevel::info, VazeLogLevel::warn);
    EXPECT_LT(VazeLogLevel::warn, VazeLogLevel::error);
    // Labels are upper case, while level matching through raw values is case-sensitive, as the
    // rejected "Info" shows.
    const char* labels[] = {"DEBUG", "INFO", "WARN", "ERROR"};
    // allVazeLogLevels lists the levels in ascending order, matching labels index by index; each
    // raw value must map back to its own level.
    for (std::size_t i = 0; i < allVazeLogLevels.size(); ++i) {
        EXPECT_EQ(label(allVazeLogLevels[i]), labels[i]);
        EXPECT_EQ(vazeLogLevelFromRawValue(rawValue(allVazeLogLevels[i])), allVazeLogLevels[i]);
    }
    EXPECT_EQ(vazeLogLevelFromRawValue(u"Info"), std::nullopt);
}

TEST(VazeLogEntryTest, TimestampsAreUtcWithMilliseconds) {
    // Input is milliseconds since the Unix epoch, and the output always carries three fraction
    // digits and a Z.
    EXPECT_EQ(vazeLogTimestamp(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(vazeLogTimestamp(1769853600123), "2026-01-31T10:00:00.123Z");
    EXPECT_EQ(vazeLogTimestamp(951782399999), "2000-02-28T23:59:59.999Z");
    // -1 falls one millisecond before the epoch, so a negative value moves back to the previous
    // second with .999 rather than truncating toward zero.
    EXPECT_EQ(vazeLogTimestamp(-1), "1969-12-31T23:59:59.999Z");
}

} // namespace
