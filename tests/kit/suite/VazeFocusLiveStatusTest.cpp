/*
 * Tests how focus live status records are read and built. Only timestamp and senderPID are
 * required: other keys that are missing or null read as the defaults, while keys that are present
 * go through floors and ceilings that differ from those defaults. A wrong type anywhere makes the
 * whole read fail. The constructor clamps the same fields, and progress() is worked out from
 * remaining and total seconds.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

namespace {

// A focus file with only the two required keys, plus `extra`.
std::optional<VazeFocusLiveStatus> readFocus(const QJsonObject& extra = {}) {
    return readRequiredKeysAnd<VazeFocusLiveStatus>(extra);
}

} // namespace

TEST(VazeFocusLiveStatusTest, OnlyTheRequiredKeysReadAsTheDefaults) {
    const auto focus = readFocus();
    ASSERT_TRUE(focus);
    // The defaults: mode "pomodoro25", 1500 of 1500 seconds left, no task, and zero or false
    // elsewhere; the timestamp is sampleTime cut to whole seconds.
    const VazeFocusLiveStatus expected(
        wholeSecond(sampleTime()), 42, false, false, QStringLiteral("pomodoro25"), 1500, 1500, QString(),
        std::nullopt, std::nullopt, std::nullopt, false, 0, 0, false, false, 0, 0, 0, 0.0, false);
    EXPECT_EQ(*focus, expected);
    // With remaining equal to total, nothing has elapsed, so progress is 0.
    EXPECT_EQ(focus->progress(), 0.0);
    // Null is absence too, for every key but the two required ones.
    QJsonObject nulls;
    // The keys come from a fully written sample, so every optional key the writer emits is nulled;
    // 18 is what is left once the two required keys are skipped.
    for (const QString& key : objectOf(*sampleFocusStatus().toJSON()).keys())
        if (key != QLatin1String("timestamp") && key != QLatin1String("senderPID"))
            nulls[key] = QJsonValue::Null;
    EXPECT_EQ(nulls.size(), 18);
    EXPECT_EQ(readFocus(nulls), expected);
}

TEST(VazeFocusLiveStatusTest, PresentValuesPassTheFloorsWhichAreNotTheDefaults) {
    struct Case {
        const char* key;
        QJsonValue value;
        std::function<double(const VazeFocusLiveStatus&)> field;
        double expected;
    };
    // Each case sets one present key: the score is held to 0..100, total seconds to at least 1 (0
    // reads as 1, not the default 1500), and remaining, locked apps and productive seconds to at
    // least 0; 9 and 12 pass unchanged.
    const Case cases[] = {
        {"focusScorePercent", 140, [](auto& f) { return f.focusScorePercent; }, 100},
        {"focusScorePercent", -5, [](auto& f) { return f.focusScorePercent; }, 0},
        {"totalSeconds", 0, [](auto& f) { return f.totalSeconds; }, 1},
        {"remainingSeconds", -30, [](auto& f) { return f.remainingSeconds; }, 0},
        {"lockedAppsCount", -2, [](auto& f) { return f.lockedAppsCount; }, 0},
        {"currentStreakDays", 9, [](auto& f) { return f.currentStreakDays; }, 9},
        {"todayProductiveSeconds", -0.5, [](auto& f) { return f.todayProductiveSeconds; }, 0},
        {"todayProductiveSeconds", 12, [](auto& f) { return f.todayProductiveSeconds; }, 12},
    };
    for (const Case& c : cases) {
        const auto focus = readFocus({{QLatin1String(c.key), c.value}});
        ASSERT_TRUE(focus) << c.key;
        EXPECT_EQ(c.field(*focus), c.expected) << c.key;
    }
    // An empty string is a present value, so the mode stays empty instead of falling back to
    // "pomodoro25".
    const auto emptyMode = readFocus({{QStringLiteral("sessionModeRaw"), QString()}});
    ASSERT_TRUE(emptyMode);
    EXPECT_EQ(emptyMode->sessionModeRaw, QString());
    EXPECT_EQ(readFocus({{QStringLiteral("isRunning"), QJsonValue::Null}})->isRunning, false);
    EXPECT_EQ(readFocus({{QStringLiteral("isRunning"), true}})->isRunning, true);
}

TEST(VazeFocusLiveStatusTest, WrongTypesAndMissingRequiredKeysStillFail) {
    // Each object has one value of the wrong type, or a null in a required key; 12.5 for an
    // integer count fails instead of being rounded.
    const QJsonObject cases[] = {
        {{QStringLiteral("isRunning"), QStringLiteral("yes")}},
        {{QStringLiteral("remainingSeconds"), 12.5}},
        {{QStringLiteral("activeTaskID"), 7}},
        {{QStringLiteral("todayProductiveSeconds"), QStringLiteral("0")}},
        {{QStringLiteral("senderPID"), QStringLiteral("42")}},
        {{QStringLiteral("senderPID"), QJsonValue::Null}},
        {{QStringLiteral("timestamp"), QJsonValue::Null}},
        {{QStringLiteral("timestamp"), QStringLiteral("yesterday")}},
    };
    for (const QJsonObject& extra : cases)
        EXPECT_FALSE(readFocus(extra)) << bytesOf(extra).constData();
    // Raw JSON holding just one of the two required keys is rejected either way round.
    EXPECT_FALSE(VazeFocusLiveStatus::fromJSON(QByteArray("{\"timestamp\":\"2026-12-08T06:04:20Z\"}")));
    EXPECT_FALSE(VazeFocusLiveStatus::fromJSON(QByteArray("{\"senderPID\":42}")));
}

TEST(VazeFocusLiveStatusTest, InitialiserClampsAndProgress) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The constructor clamps like the reader: remaining -30 becomes 0, total 0 becomes 1, the
    // score 140 becomes 100, negative counts become 0 and NaN productive seconds become 0.
    const VazeFocusLiveStatus clamped(sampleTime(), 1, true, false, {}, -30, 0, {}, {}, {}, {}, false, -1, -2,
                                      false, false, 140, -3, -4, nan, false);
    EXPECT_EQ(clamped.remainingSeconds, 0);
    EXPECT_EQ(clamped.totalSeconds, 1);
    EXPECT_EQ(clamped.lockedAppsCount, 0);
    EXPECT_EQ(clamped.blockedDomainsCount, 0);
    EXPECT_EQ(clamped.focusScorePercent, 100);
    EXPECT_EQ(clamped.completedSessionsToday, 0);
    EXPECT_EQ(clamped.currentStreakDays, 0);
    EXPECT_EQ(clamped.todayProductiveSeconds, 0.0);

    struct Case {
        std::int64_t remaining, total;
        double progress;
    };
    // 900 left of 1500 gives 1 - 900/1500 = 0.4; more left than total gives 0; nothing left gives
    // 1, even with a total of 0 or a negative remainder; INT64_MAX left of 1 gives 0.
    for (const Case c : {Case{900, 1500, 0.4}, Case{2000, 1500, 0.0}, Case{0, 1, 1.0}, Case{0, 0, 1.0},
                         Case{-10, 100, 1.0}, Case{INT64_MAX, 1, 0.0}}) {
        // Direct assignment skips the constructor's clamps, so progress() itself must cope with a
        // zero total and out-of-range values.
        VazeFocusLiveStatus focus = sampleFocusStatus();
        focus.remainingSeconds = c.remaining;
        focus.totalSeconds = c.total;
        EXPECT_DOUBLE_EQ(focus.progress(), c.progress) << c.remaining << " of " << c.total;
    }
}
