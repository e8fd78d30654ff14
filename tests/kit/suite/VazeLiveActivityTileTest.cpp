/*
 * Tests the live activity tile record. The constructor holds progress in 0..1 and fills in a
 * symbol from the application when none is given, while fromJSON is strict about types and
 * spellings and keeps values as read. toJSON writes keys in a fixed order starting with app.
 * tile() builds a VazePulse tile from fixed values, and tileJSON() writes raw JSON text by hand so
 * that single values can be replaced with ones toJSON would never produce. Tone raw values and
 * freshness are checked last.
 */
#include "suite/VazeLiveActivityTile.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <unistd.h>

using namespace VevoZov;

namespace {

// A fixed UTC instant with no fractional seconds, so its written form is stable.
const QDateTime kStamp = QDateTime(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());

// Sender PID 77, no secondary metric, active tone and priority 5; only progress, symbol and
// application vary.
VazeLiveActivityTile tile(std::optional<double> progress, std::optional<QString> symbol = std::nullopt,
                          VazeSuiteApp app = VazeSuiteApp::vazePulse) {
    return VazeLiveActivityTile(app, kStamp, 77, QStringLiteral("CPU"), QStringLiteral("İşlemci"),
                                QStringLiteral("42%"), std::nullopt, progress, std::move(symbol),
                                VazeLiveActivityTile::Tone::active, 5);
}

// A tile's JSON with one key's raw value replaced (or the key left out when `value` is null).
QByteArray tileJSON(const char* key = nullptr, const char* value = nullptr) {
    struct Field {
        const char* key;
        const char* value;
    };
    // Field order matches the order the reads expect; the values are raw JSON fragments, quotes
    // included.
    const Field fields[] = {{"app", "\"VazeRAM\""},
                            {"timestamp", "\"2026-12-12T10:00:00Z\""},
                            {"senderPID", "77"},
                            {"titleEN", "\"RAM\""},
                            {"titleTR", "\"Bellek\""},
                            {"primaryMetric", "\"8.0 GB\""},
                            {"secondaryMetric", "\"2 frozen\""},
                            {"progress", "0.5"},
                            {"symbolName", "\"memorychip.fill\""},
                            {"tone", "\"warning\""},
                            {"priority", "3"}};
    QByteArray json = "{";
    for (const Field& field : fields) {
        // A matching key with a null value is left out; since json starts as "{" (size 1), a comma
        // goes only before the second and later fields.
        const bool replaced = key && qstrcmp(key, field.key) == 0;
        if (replaced && !value)
            continue;
        if (json.size() > 1)
            json += ',';
        // For example, tileJSON("priority", "2.5") ends with "priority":2.5}.
        json += '"' + QByteArray(field.key) + "\":" + (replaced ? value : field.value);
    }
    return json + '}';
}

} // namespace

TEST(VazeLiveActivityTileTest, ConstructorClampsProgressAndFillsTheSymbol) {
    struct Case {
        std::optional<double> given;
        std::optional<double> held;
    };
    // Out-of-range values are clamped (1.25 becomes 1, -0.1 becomes 0), NaN becomes 0, infinity
    // becomes 1, and nullopt stays absent.
    const Case cases[] = {{1.25, 1.0},         {-0.1, 0.0},
                          {std::nan(""), 0.0}, {std::numeric_limits<double>::infinity(), 1.0},
                          {0.4, 0.4},          {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        // -999 marks the nullopt case in the trace.
        SCOPED_TRACE(c.given ? *c.given : -999);
        const VazeLiveActivityTile built = tile(c.given);
        EXPECT_EQ(built.progress, c.held);
        const auto json = built.toJSON();
        ASSERT_TRUE(json);
        // The progress key is written only when a value is held; secondaryMetric is never written,
        // since tile() gives none.
        EXPECT_EQ(json->contains("\"progress\""), c.held.has_value());
        EXPECT_FALSE(json->contains("secondaryMetric"));
    }

    // Without a symbol the application's own; a given one, even empty, stays.
    EXPECT_EQ(tile(std::nullopt).symbolName, QStringLiteral("waveform.path.ecg"));
    EXPECT_EQ(tile(std::nullopt, QStringLiteral("cpu")).symbolName, QStringLiteral("cpu"));
    EXPECT_EQ(tile(std::nullopt, QString()).symbolName, QString());
}

TEST(VazeLiveActivityTileTest, WritesAppFirstAndReadsBackTheSameTile) {
    VazeLiveActivityTile written = tile(0.5);
    written.secondaryMetric = QStringLiteral("61 °C / 3");
    const auto json = written.toJSON();
    ASSERT_TRUE(json);
    // The expected prefix pins app as the first key, followed by timestamp and senderPID.
    EXPECT_TRUE(json->startsWith(R"({"app":"VazePulse","timestamp":"2026-12-12T10:00:00Z","senderPID":77,)"))
        << json->toStdString();
    EXPECT_TRUE(json->contains(R"("tone":"active","priority":5})")) << json->toStdString();
    EXPECT_EQ(VazeLiveActivityTile::fromJSON(*json), written);

    // The id is the application's: two tiles of one application are one tile in a list, yet not equal.
    VazeLiveActivityTile retitled = written;
    retitled.titleEN = QStringLiteral("GPU");
    EXPECT_EQ(retitled.id(), QStringLiteral("VazePulse"));
    EXPECT_EQ(retitled.id(), written.id());
    EXPECT_NE(retitled, written);

    // A progress made infinite after construction cannot be written.
    written.progress = std::numeric_limits<double>::infinity();
    // JSON has no number for infinity, so toJSON returns nothing.
    EXPECT_FALSE(written.toJSON());
}

TEST(VazeLiveActivityTileTest, ReadingIsStrictAndUnclamped) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        bool reads;
    };
    // Enum words must match in exact case; progress may be null or missing but not text;
    // symbolName must be present but may be empty; priority must be whole; 4294967296 is 2^32, one
    // past the 32-bit range; the timestamp must have whole seconds.
    const Case cases[] = {
        {"complete", nullptr, nullptr, true},
        {"unknown tone", "tone", "\"critical\"", false},
        {"tone in capitals", "tone", "\"Warning\"", false},
        {"unknown application", "app", "\"VazeNothing\"", false},
        {"application in lower case", "app", "\"vazeram\"", false},
        {"progress null", "progress", "null", true},
        {"progress missing", "progress", nullptr, true},
        {"progress as text", "progress", "\"0.5\"", false},
        {"secondary metric null", "secondaryMetric", "null", true},
        {"symbol missing", "symbolName", nullptr, false},
        {"empty symbol", "symbolName", "\"\"", true},
        {"priority a fraction", "priority", "2.5", false},
        {"PID beyond 32 bits", "senderPID", "4294967296", false},
        {"fractional seconds", "timestamp", "\"2026-12-12T10:00:00.5Z\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VazeLiveActivityTile::fromJSON(tileJSON(c.key, c.value)).has_value(), c.reads);
    }

    // The unedited text reads back with every field, the optional secondary metric included.
    const auto read = VazeLiveActivityTile::fromJSON(tileJSON());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->app, VazeSuiteApp::vazeRAM);
    EXPECT_EQ(read->tone, VazeLiveActivityTile::Tone::warning);
    EXPECT_EQ(read->secondaryMetric, QStringLiteral("2 frozen"));
    EXPECT_EQ(read->priority, 3);

    // Read values are kept as they stand: no clamp, no symbol filled in.
    const auto over = VazeLiveActivityTile::fromJSON(tileJSON("progress", "3"));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->progress, 3.0);
    const auto none = VazeLiveActivityTile::fromJSON(tileJSON("progress", "null"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->progress, std::nullopt);
    const auto empty = VazeLiveActivityTile::fromJSON(tileJSON("symbolName", "\"\""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->symbolName, QString());
}

TEST(VazeLiveActivityTileTest, ToneRawValuesAreExact) {
    // Each of the five tones maps to its raw word and back again.
    for (const auto tone : {VazeLiveActivityTile::Tone::neutral, VazeLiveActivityTile::Tone::active,
                            VazeLiveActivityTile::Tone::success, VazeLiveActivityTile::Tone::warning,
                            VazeLiveActivityTile::Tone::danger})
        EXPECT_EQ(vazeLiveActivityToneFromRawValue(rawValue(tone)), tone);
    EXPECT_EQ(rawValue(VazeLiveActivityTile::Tone::danger), QStringLiteral("danger"));
    // Matching is case-sensitive, and an empty word matches no tone.
    EXPECT_EQ(vazeLiveActivityToneFromRawValue(u"Danger"), std::nullopt);
    EXPECT_EQ(vazeLiveActivityToneFromRawValue(u""), std::nullopt);
}

TEST(VazeLiveActivityTileTest, FreshnessFollowsTheSharedRule) {
    VazeLiveActivityTile live = tile(std::nullopt);
    // Using this process's own PID gives a sender that is alive; the age is counted both ways, so
    // 10 s after the stamp is fresh with a window of 10, while a stamp 11 s ahead of now is not.
    live.senderPID = static_cast<std::int32_t>(::getpid());
    EXPECT_TRUE(live.isFresh(kStamp.addSecs(10), 10));
    EXPECT_FALSE(live.isFresh(kStamp.addSecs(-11), 10));
    live.senderPID = 0;
    // PID 0 is never fresh, even with no time gone by.
    EXPECT_FALSE(live.isFresh(kStamp, 10));
}
