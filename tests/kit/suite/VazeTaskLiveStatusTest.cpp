/*
 * Tests reading and writing of the task application's live status. Reading starts from the shared
 * sample's required keys plus the extra keys each case adds. Some numeric fields are clamped into
 * a range, while frames, booleans and value types are checked strictly, and a bad value fails the
 * whole read. Writing leaves out frames that are unset.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

namespace {

// Builds JSON from the required keys plus the given extras, using the shared helper, and reads it
// back as a task status.
std::optional<VazeTaskLiveStatus> readTask(const QJsonObject& extra = {}) {
    return readRequiredKeysAnd<VazeTaskLiveStatus>(extra);
}

// Builds a screen rectangle as the four-key JSON object the reader expects.
QJsonObject frame(double x, double y, double width, double height) {
    return {{QStringLiteral("x"), x},
            {QStringLiteral("y"), y},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height}};
}

} // namespace

TEST(VazeTaskLiveStatusTest, TolerantReading) {
    const auto task = readTask();
    ASSERT_TRUE(task);
    // With only the required keys, the timestamp is cut to whole seconds and every other field
    // takes the value shown.
    const VazeTaskLiveStatus expected(wholeSecond(sampleTime()), 42, 0, 0, 0, 0, 0, 360, std::nullopt,
                                      std::nullopt, 25, std::nullopt, std::nullopt, false);
    EXPECT_EQ(*task, expected);

    struct Case {
        const char* key;
        std::int64_t given;
        std::int64_t (*field)(const VazeTaskLiveStatus&);
        std::int64_t expected;
    };
    // Out-of-range numbers are clamped, not rejected. A capacity of 10 rises to 30, a next-task
    // length of 2 rises to 5, and an overdue count of −4 becomes 0. Values already in range, such
    // as 480 and 90, pass unchanged.
    const Case cases[] = {
        {"dailyCapacityMinutes", 10, [](const VazeTaskLiveStatus& t) { return t.dailyCapacityMinutes; }, 30},
        {"dailyCapacityMinutes", 480, [](const VazeTaskLiveStatus& t) { return t.dailyCapacityMinutes; },
         480},
        {"nextBestTaskMinutes", 2, [](const VazeTaskLiveStatus& t) { return t.nextBestTaskMinutes; }, 5},
        {"overdueCount", -4, [](const VazeTaskLiveStatus& t) { return t.overdueCount; }, 0},
        {"plannedMinutesToday", 90, [](const VazeTaskLiveStatus& t) { return t.plannedMinutesToday; }, 90},
    };
    for (const Case& c : cases) {
        const auto read = readTask({{QLatin1String(c.key), static_cast<qint64>(c.given)}});
        ASSERT_TRUE(read) << c.key;
        EXPECT_EQ(c.field(*read), c.expected) << c.key << " " << c.given;
    }

    // Frames read strictly and unclamped; null is no frame.
    const auto framed = readTask({{QStringLiteral("miniPanelFrame"), frame(10, 20, -40, 30)},
                                  {QStringLiteral("studioWindowFrame"), QJsonValue::Null}});
    ASSERT_TRUE(framed);
    ASSERT_TRUE(framed->miniPanelFrame);
    EXPECT_EQ(framed->miniPanelFrame->width, -40.0);
    EXPECT_FALSE(framed->studioWindowFrame);
    QJsonObject missingHeight = frame(10, 20, 300, 0);
    missingHeight.remove(QStringLiteral("height"));
    // Each of these fails the whole read: a frame missing a key, a frame given as text, a number
    // where a boolean belongs, a count given as text, and a sender PID one past the int32 maximum.
    const QJsonObject failing[] = {
        {{QStringLiteral("miniPanelFrame"), missingHeight}},
        {{QStringLiteral("studioWindowFrame"), QStringLiteral("{}")}},
        {{QStringLiteral("miniPanelFrame"), frame(1, 2, 3, 4)}, {QStringLiteral("isFocusDockedInside"), 1}},
        {{QStringLiteral("nextBestTaskMinutes"), QStringLiteral("25")}},
        {{QStringLiteral("senderPID"), 2147483648.0}},
    };
    for (const QJsonObject& extra : failing)
        EXPECT_FALSE(readTask(extra)) << bytesOf(extra).constData();
}

// With both frames reset, the output contains no key with Frame in it. Setting one frame writes it
// as a nested object whose whole-number values print without decimals.
TEST(VazeTaskLiveStatusTest, FramesAreWrittenOnlyWhenThere) {
    VazeTaskLiveStatus task = sampleTaskStatus();
    task.miniPanelFrame.reset();
    task.studioWindowFrame.reset();
    const QByteArray none = *task.toJSON();
    EXPECT_FALSE(none.contains("Frame")) << none.constData();
    task.studioWindowFrame = VazeScreenRect(1, 2, 3, 4);
    EXPECT_TRUE(task.toJSON()->contains(R"("studioWindowFrame":{"x":1,"y":2,"width":3,"height":4})"));
}
