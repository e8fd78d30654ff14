/*
 * Tests the music status: the constructor keeps elapsed and duration at or above 0 and volume
 * within 0..1, with NaN becoming 0. progress() is elapsed over duration, capped at 1, and 0
 * whenever an input is negative, zero where it divides, or not finite. fromJSON keeps the values
 * as read, and the album key must be present but may be empty.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

TEST(VazeMusicLiveStatusTest, ClampsAndProgress) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto music = [](double elapsed, double duration, double volume) {
        return VazeMusicLiveStatus(sampleTime(), 1, {}, {}, {}, {}, true, elapsed, duration, volume);
    };
    const VazeMusicLiveStatus clamped = music(nan, -3.0, 1.7);
    EXPECT_EQ(clamped.elapsedSeconds, 0.0);
    EXPECT_EQ(clamped.durationSeconds, 0.0);
    EXPECT_EQ(clamped.volume, 1.0);
    EXPECT_EQ(music(2.5, 2.5, nan).volume, 0.0);
    EXPECT_EQ(music(2.5, 2.5, -0.5).volume, 0.0);

    struct Case {
        double elapsed, duration, progress;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // 30 of 120 gives 0.25; 150 of 120 is capped at 1; a zero or negative duration, a negative
    // elapsed time, NaN and infinity over infinity all give 0.
    const Case cases[] = {
        {30, 120, 0.25}, {150, 120, 1}, {120, 120, 1},           {30, 0, 0}, {-5, 100, 0}, {30, -10, 0},
        {nan, 100, 0},   {30, nan, 0},  {infinity, infinity, 0},
    };
    for (const Case& c : cases) {
        // Set directly: read values are not clamped.
        VazeMusicLiveStatus status = sampleMusicStatus();
        status.elapsedSeconds = c.elapsed;
        status.durationSeconds = c.duration;
        EXPECT_EQ(status.progress(), c.progress) << c.elapsed << " of " << c.duration;
    }

    QJsonObject object = objectOf(*sampleMusicStatus().toJSON());
    object[QStringLiteral("elapsedSeconds")] = -5;
    object[QStringLiteral("volume")] = 1.3;
    const auto read = VazeMusicLiveStatus::fromJSON(bytesOf(object));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->elapsedSeconds, -5.0);
    EXPECT_EQ(read->volume, 1.3);
    // An empty album reads, but with the key removed the read fails.
    object[QStringLiteral("album")] = QString();
    EXPECT_TRUE(VazeMusicLiveStatus::fromJSON(bytesOf(object)));
    object.remove(QStringLiteral("album"));
    EXPECT_FALSE(VazeMusicLiveStatus::fromJSON(bytesOf(object)));
}
