/*
 * Tests the mixer status and its channels. The item and status constructors clamp volume, RMS
 * level and master volume, but fromJSON keeps the numbers as written. One malformed channel
 * anywhere in the array fails the whole status. The playing and muted counts are checked,
 * including on an empty channel list.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

namespace {

// Fixed id, bundle and name; only playing, muted, volume and RMS level vary.
VazeMixerAudioAppItem channel(bool playing, bool muted, double volume = 1.0, float rms = 0.5f) {
    return {
        QStringLiteral("id"), QStringLiteral("bundle"), QStringLiteral("App"), playing, muted, volume, rms};
}

} // namespace

TEST(VazeMixerLiveStatusTest, InitialisersClampButReadingKeepsRawValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double volume;
        float rms;
        double heldVolume;
        float heldRMS;
    };
    // Channel volume is held to 0..2 (2.5 becomes 2, 1.4 stays); RMS has a floor of 0 but no
    // ceiling (1.7 stays); NaN gives 0 for both.
    const Case cases[] = {
        {2.5, -0.1f, 2.0, 0.0f},  {-0.2, 0.0f, 0.0, 0.0f},
        {1.4, 1.7f, 1.4, 1.7f},   {nan, std::numeric_limits<float>::quiet_NaN(), 0.0, 0.0f},
        {-3.0, -3.0f, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        const VazeMixerAudioAppItem item = channel(true, false, c.volume, c.rms);
        EXPECT_EQ(item.volume, c.heldVolume) << c.volume;
        EXPECT_EQ(item.rmsLevel, c.heldRMS) << c.rms;
    }
    struct Master {
        double given, held;
    };
    // Master volume has a ceiling of 1, unlike a channel's ceiling of 2: 1.3 becomes 1.
    for (const Master m : {Master{1.3, 1.0}, Master{-0.5, 0.0}, Master{nan, 0.0}, Master{0.4, 0.4}})
        EXPECT_EQ(VazeMixerLiveStatus(sampleTime(), 1, m.given, {}, {}).masterVolume, m.held) << m.given;

    // The sample's JSON is edited with out-of-range values, and reading must keep 1.3, 2.5 and
    // -0.1 unchanged.
    QJsonObject object = objectOf(*sampleMixerStatus().toJSON());
    object[QStringLiteral("masterVolume")] = 1.3;
    QJsonArray channels = object[QStringLiteral("channels")].toArray();
    QJsonObject first = channels[0].toObject();
    first[QStringLiteral("volume")] = 2.5;
    first[QStringLiteral("rmsLevel")] = -0.1;
    channels[0] = first;
    object[QStringLiteral("channels")] = channels;
    const auto read = VazeMixerLiveStatus::fromJSON(bytesOf(object));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->masterVolume, 1.3);
    EXPECT_EQ(read->channels[0].volume, 2.5);
    EXPECT_EQ(read->channels[0].rmsLevel, -0.1f);
}

TEST(VazeMixerLiveStatusTest, OneMalformedChannelFailsTheStatus) {
    struct Case {
        const char* key;
        QJsonValue value;
    };
    // A string for a bool, a null volume, a numeric id, and 1e39, which is above float's largest
    // value; Undefined marks the case that removes appName instead.
    const Case cases[] = {
        {"isMuted", QStringLiteral("true")}, {"volume", QJsonValue::Null}, {"id", 7}, {"rmsLevel", 1e39},
        {"appName", QJsonValue::Undefined},
    };
    const QJsonObject full = objectOf(*sampleMixerStatus().toJSON());
    for (const Case& c : cases) {
        QJsonObject object = full;
        QJsonArray channels = object[QStringLiteral("channels")].toArray();
        // Only the last channel is broken, so the channels before it being valid does not save the
        // status.
        QJsonObject last = channels.last().toObject();
        if (c.value.isUndefined())
            last.remove(QLatin1String(c.key));
        else
            last[QLatin1String(c.key)] = c.value;
        // QJsonArray and QJsonObject hold values, so the edited copies have to be written back
        // into their parents.
        channels[channels.size() - 1] = last;
        object[QStringLiteral("channels")] = channels;
        EXPECT_FALSE(VazeMixerLiveStatus::fromJSON(bytesOf(object))) << c.key;
    }
    QJsonObject object = full;
    // A channel that is not an object, or channels set to null, also fail.
    object[QStringLiteral("channels")] = QJsonArray{1};
    EXPECT_FALSE(VazeMixerLiveStatus::fromJSON(bytesOf(object)));
    object[QStringLiteral("channels")] = QJsonValue::Null;
    EXPECT_FALSE(VazeMixerLiveStatus::fromJSON(bytesOf(object)));
}

TEST(VazeMixerLiveStatusTest, Counts) {
    // Playing unmuted, playing muted, paused muted and paused unmuted: only the first counts as
    // playing, and two are muted; an empty list gives zero for both.
    VazeMixerLiveStatus status(
        sampleTime(), 1, 1.0, QStringLiteral("Out"),
        {channel(true, false), channel(true, true), channel(false, true), channel(false, false)});
    EXPECT_EQ(status.activePlayingCount(), 1);
    EXPECT_EQ(status.mutedCount(), 2);
    status.channels.clear();
    EXPECT_EQ(status.activePlayingCount(), 0);
    EXPECT_EQ(status.mutedCount(), 0);
}
