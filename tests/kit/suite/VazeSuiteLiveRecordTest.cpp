/*
 * Tests the live record layer. Every record type must survive a write and a read, and int64 values
 * must be written as exact digits. Writing must refuse NaN, infinity, an invalid time or a lone
 * surrogate. Freshness combines age in either direction with a kill(pid, 0) probe of the sender,
 * and the clamp, floor and saturating-add helpers are checked at their edges. One case runs in a
 * child process that drops to user nobody, so that probing a process it may not signal can be
 * tested.
 */
#include "TestChild.h"
#include "VazeSuiteLiveRecordSamples.h"

#include "suite/VazeSuiteLiveRecord.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include <signal.h>
#include <unistd.h>

using namespace VevoZov;
using namespace VevoZovTest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Writes, reads back and writes again: equal but for the cut second, and the same bytes the second time.
template <typename Record>
void expectRoundTrip(const Record& record, const char* name) {
    // Labels every failure inside with the record's name.
    SCOPED_TRACE(name);
    const auto json = record.toJSON();
    ASSERT_TRUE(json);
    const auto back = Record::fromJSON(*json);
    ASSERT_TRUE(back) << json->constData();
    // The expected copy is cut to whole seconds. The requires-checks let one template serve
    // records without a timestamp (channel, rect) and only touch nested progress where such a
    // field exists.
    Record expected = record;
    if constexpr (requires { expected.timestamp; })
        expected.timestamp = wholeSecond(record.timestamp);
    if constexpr (requires { expected.offloadProgress; })
        if (expected.offloadProgress)
            expected.offloadProgress->timestamp = wholeSecond(expected.offloadProgress->timestamp);
    EXPECT_EQ(*back, expected) << json->constData();
    // A second write of the read-back record must give the same bytes, so the encoding is stable.
    EXPECT_EQ(back->toJSON(), json);
}

} // namespace

TEST(VazeSuiteLiveRecordTest, EveryRecordWritesAndReadsBackEqualButForTheCutSecond) {
    expectRoundTrip(sampleProgress(), "progress");
    expectRoundTrip(sampleRAMStatus(), "RAM");
    // Covers the absent nested object, which must read back absent.
    VazeRAMLiveStatus withoutProgress = sampleRAMStatus();
    withoutProgress.offloadProgress.reset();
    expectRoundTrip(withoutProgress, "RAM without progress");
    expectRoundTrip(sampleKillStatus(), "kill");
    expectRoundTrip(samplePulseStatus(), "pulse");
    expectRoundTrip(sampleMixerStatus(), "mixer");
    expectRoundTrip(sampleMixerStatus().channels.front(), "channel");
    expectRoundTrip(sampleMusicStatus(), "music");
    expectRoundTrip(sampleFocusStatus(), "focus");
    expectRoundTrip(sampleTaskStatus(), "task");
    // 1e300 is far beyond float range, so the rect must keep full double precision.
    expectRoundTrip(VazeScreenRect(-1.5, 2.0, 0.1, 1e300), "rect");
}

TEST(VazeSuiteLiveRecordTest, ByteCountsStayExactAtTheInt64Limits) {
    const QByteArray json = *sampleRAMStatus().toJSON();
    // 2^53 + 1 is the first integer a double cannot hold.
    EXPECT_TRUE(json.contains("\"swapUsedBytes\":9007199254740993")) << json.constData();
    // Through a double these values would round, so these exact substrings fail if the encoder or
    // reader ever uses double.
    EXPECT_TRUE(json.contains("\"diskPoolVirtualBytes\":9223372036854775807")) << json.constData();
    EXPECT_TRUE(json.contains("\"sparseDiskVirtualBytes\":-9223372036854775808")) << json.constData();
    const auto back = VazeRAMLiveStatus::fromJSON(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->swapUsedBytes, (std::int64_t(1) << 53) + 1);
    EXPECT_EQ(back->offloadProgress->targetBytes, INT64_MAX);
    // One past the top is no int64 (not 2^63 read as 0 or held at the limit).
    QByteArray beyond = json;
    // replace changes every occurrence, here both INT64_MAX fields, so any one out-of-range value
    // must reject the record.
    EXPECT_FALSE(VazeRAMLiveStatus::fromJSON(beyond.replace("9223372036854775807", "9223372036854775808")));
}

TEST(VazeSuiteLiveRecordTest, ANumberJSONCannotCarryRefusesToEncode) {
    struct Case {
        const char* name;
        std::optional<QByteArray> json;
    };
    // Each copy breaks one value. Every toJSON below must then return nullopt instead of emitting
    // text that cannot be read back.
    VazeRAMLiveStatus ram = sampleRAMStatus();
    ram.usedPercent = kNaN;
    VazeRAMLiveStatus nestedNaN = sampleRAMStatus();
    nestedNaN.offloadProgress->fractionCompleted = kNaN;
    VazePulseLiveStatus pulse = samplePulseStatus();
    pulse.systemWatts = kInfinity;
    VazeMixerLiveStatus mixer = sampleMixerStatus();
    mixer.channels[2].rmsLevel = std::numeric_limits<float>::infinity();
    VazeTaskLiveStatus task = sampleTaskStatus();
    task.miniPanelFrame->x = -kInfinity;
    VazeMusicLiveStatus music = sampleMusicStatus();
    music.timestamp = QDateTime();
    VazeKillLiveStatus killStatus = sampleKillStatus();
    // 0xD800 is a high surrogate with no partner, which has no valid UTF-8 form.
    killStatus.unresponsiveAppNames.append(QString(QChar(0xD800)));
    const Case cases[] = {
        {"NaN percent", ram.toJSON()},           {"NaN in the nested progress", nestedNaN.toJSON()},
        {"infinite optional", pulse.toJSON()},   {"infinite float in a channel", mixer.toJSON()},
        {"infinite frame", task.toJSON()},       {"invalid time", music.toJSON()},
        {"lone surrogate", killStatus.toJSON()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.json) << c.name << ": " << c.json.value_or("").constData();
}

TEST(VazeSuiteLiveRecordTest, FreshnessByAgeEitherWay) {
    const QDateTime now = QDateTime(QDate(2026, 12, 8), QTime(6, 4, 20), QTimeZone::utc());
    // Our own PID is always alive, so only the age decides each case.
    const std::int32_t self = ::getpid();
    struct Case {
        const char* name;
        QDateTime timestamp;
        double maxAgeSeconds;
        bool fresh;
    };
    // The limit is inclusive, and a timestamp ahead of now is judged by the same distance. NaN and
    // negative limits are never fresh, and an infinite one accepts any valid age.
    const Case cases[] = {
        {"10 s ahead, limit 10", now.addSecs(10), 10, true},
        {"10 s ahead, limit 9", now.addSecs(10), 9, false},
        {"10 s old, limit 10", now.addSecs(-10), 10, true},
        {"10.001 s old, limit 10", now.addMSecs(-10001), 10, false},
        {"5 s ahead, limit 10", now.addSecs(5), 10, true},
        {"now, limit 0", now, 0, true},
        {"NaN limit", now, kNaN, false},
        {"infinite limit", now.addYears(-100), kInfinity, true},
        {"negative limit", now, -1, false},
        {"invalid timestamp", QDateTime(), 1e9, false},
    };
    for (const Case& c : cases) {
        // The free function and the member on a record must agree case by case.
        EXPECT_EQ(vazeSuiteIsFresh(c.timestamp, self, now, c.maxAgeSeconds), c.fresh) << c.name;
        VazeRAMLiveStatus status = sampleRAMStatus();
        status.timestamp = c.timestamp;
        status.senderPID = self;
        EXPECT_EQ(status.isFresh(now, c.maxAgeSeconds), c.fresh) << c.name;
    }
    EXPECT_FALSE(vazeSuiteIsFresh(now, self, QDateTime(), 1e9)) << "invalid now";
}

TEST(VazeSuiteLiveRecordTest, SenderProbe) {
    // kill(0, 0) and kill(-1, 0) would succeed: false shows these were never probed.
    for (const std::int32_t pid : {0, -1, INT32_MIN}) {
        EXPECT_FALSE(vazeSuiteIsPIDAlive(pid)) << pid;
        EXPECT_FALSE(vazeSuiteIsFresh(sampleTime(), pid, sampleTime(), 10)) << pid;
    }
    EXPECT_TRUE(vazeSuiteIsPIDAlive(::getpid()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    VazeFocusLiveStatus focus = sampleFocusStatus();
    focus.timestamp = now;
    focus.senderPID = ::getpid();
    EXPECT_TRUE(focus.isFresh(now, 10));

    // A child that exited and was reaped is gone.
    const pid_t ended = VedeRirurTest::endedProcessId();
    ASSERT_GT(ended, 0);
    EXPECT_FALSE(vazeSuiteIsPIDAlive(ended));
    focus.senderPID = ended;
    EXPECT_FALSE(focus.isFresh(now, 10));
}

// PID 1 and the process given, neither of them ours to signal, count as alive.
VEDERIRUR_TEST_CHILD(OthersProcessesProbedAlive) {
    // 11 means the premise failed: PID 1 must exist and refuse our signal. errno is read only when
    // kill failed, because of the short-circuit.
    if (::kill(1, 0) == 0 || errno != EPERM)
        return 11;
    // The argument is the root parent's PID, which nobody may not signal either.
    return vazeSuiteIsPIDAlive(1) && vazeSuiteIsPIDAlive(std::stoi(args.at(0))) ? 0 : 12;
}

TEST(VazeSuiteLiveRecordTest, AnotherUsersProcessCountsAsAlive) {
    // Probing a process we may not signal fails with EPERM: it exists.
    if (::geteuid() != 0) {
        if (::kill(1, 0) == 0 || errno != EPERM)
            GTEST_SKIP() << "PID 1 is signalable by this user and the test is not root";
        EXPECT_TRUE(vazeSuiteIsPIDAlive(1));
        return;
    }
    // As root, a child that dropped to nobody probes PID 1 and its root parent; the exit code tells.
    EXPECT_EQ(VedeRirurTest::runChild("OthersProcessesProbedAlive", {std::to_string(::getpid())},
                                      {.user = std::pair<uid_t, gid_t>(65534, 65534)}),
              0)
        << "126: could not drop to nobody, 11: no EPERM, 12: judged dead";
}

TEST(VazeSuiteLiveRecordTest, ClampsTreatNaNAndSumsSaturate) {
    struct Case {
        double value, low, high, expected;
    };
    // NaN clamps to the low bound and infinity to the high bound.
    const Case cases[] = {
        {kNaN, 0, 1, 0}, {-3, 0, 1, 0},      {1.7, 0, 1, 1},
        {2.5, 0, 2, 2},  {0.25, 0, 1, 0.25}, {kInfinity, 0, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vazeSuiteClamp(c.value, c.low, c.high), c.expected) << c.value;
    EXPECT_EQ(vazeSuiteFloor(kNaN, 0), 0);
    // Infinity passes the floor unchanged; only NaN is replaced.
    EXPECT_EQ(vazeSuiteFloor(kInfinity, 0), kInfinity);

    // Sums past either end stay at the limit. INT64_MAX + INT64_MIN does not overflow, so it is
    // exactly -1.
    EXPECT_EQ(vazeSuiteSaturatingAdd(INT64_MAX, 1), INT64_MAX);
    EXPECT_EQ(vazeSuiteSaturatingAdd(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(vazeSuiteSaturatingAdd(INT64_MAX, INT64_MIN), -1);
    EXPECT_EQ(vazeSuiteSaturatingAdd(40, 2), 42);
}
