/*
 * Checks the RAM live status and its offload progress. Records are built from the shared samples,
 * written with toJSON, edited as a QJsonObject and read back with fromJSON. The progress
 * initialiser clamps step counts and fractions, while reading keeps them raw. Reading refuses any
 * missing, mistyped or out-of-range field, treats a missing or null progress as none and ignores
 * unknown keys. The derived virtual-disk figures saturate at the int64 limits.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

namespace {

// Only totalSteps and fractionCompleted vary, and every other field takes a fixed value. The
// clamping under test is therefore the only thing that differs between cases.
VazeRAMOffloadLiveProgress progressWith(std::int64_t totalSteps, double fractionCompleted) {
    return {sampleTime(), true, false, 0, totalSteps, fractionCompleted, {}, {}, {}, {}, 0, 0, {}, {}};
}

} // namespace

TEST(VazeRAMLiveStatusTest, ProgressInitialiserClampsButReadingKeepsRawValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::int64_t totalSteps;
        double fraction;
        std::int64_t heldSteps;
        double heldFraction;
    };
    const Case cases[] = {
        {0, 0.0, 1, 0.0}, {-3, -3.0, 1, 0.0}, {1, nan, 1, 0.0},
        {2, 1.7, 2, 1.0}, {7, 2.5, 7, 1.0},   {3, 0.25, 3, 0.25},
    };
    for (const Case& c : cases) {
        const VazeRAMOffloadLiveProgress built = progressWith(c.totalSteps, c.fraction);
        EXPECT_EQ(built.totalSteps, c.heldSteps) << c.totalSteps;
        EXPECT_EQ(built.fractionCompleted, c.heldFraction) << c.fraction;
        // JSON has no NaN, so those cases stop after checking the initialiser.
        if (std::isnan(c.fraction))
            continue;
        // The raw inputs are put back into the written object, which bypasses the initialiser.
        // This shows that fromJSON stores them unclamped: totalSteps -3 and fraction 2.5 read back
        // as -3 and 2.5.
        QJsonObject object = objectOf(*built.toJSON());
        object[QStringLiteral("totalSteps")] = static_cast<qint64>(c.totalSteps);
        object[QStringLiteral("fractionCompleted")] = c.fraction;
        const auto read = VazeRAMOffloadLiveProgress::fromJSON(bytesOf(object));
        ASSERT_TRUE(read) << c.totalSteps;
        EXPECT_EQ(read->totalSteps, c.totalSteps);
        EXPECT_EQ(read->fractionCompleted, c.fraction);
    }
}

// Each case changes one field of an otherwise valid status, and each change alone must make
// fromJSON return nothing.
TEST(VazeRAMLiveStatusTest, ReadingIsStrict) {
    const QJsonObject full = objectOf(*sampleRAMStatus().toJSON());
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
    };
    // Builds a change that edits a key inside the nested offloadProgress object, where an
    // undefined value removes the key. The object is copied out, edited and stored back because
    // toObject returns a copy.
    const auto nested = [](const char* key, const QJsonValue& value) {
        return [key, value](QJsonObject& object) {
            QJsonObject progress = object[QStringLiteral("offloadProgress")].toObject();
            if (value.isUndefined())
                progress.remove(QLatin1String(key));
            else
                progress[QLatin1String(key)] = value;
            object[QStringLiteral("offloadProgress")] = progress;
        };
    };
    // 2^31 is one past the largest int32, so a senderPID that large is out of range. Timestamps
    // must be whole seconds with a zone: a fractional second or a missing zone is refused.
    const Case cases[] = {
        {"no swapEncrypted", [](QJsonObject& o) { o.remove(QStringLiteral("swapEncrypted")); }},
        {"senderPID as text", [](QJsonObject& o) { o[QStringLiteral("senderPID")] = QStringLiteral("42"); }},
        {"senderPID beyond int32", [](QJsonObject& o) { o[QStringLiteral("senderPID")] = qint64(1) << 31; }},
        {"12.5 swap files", [](QJsonObject& o) { o[QStringLiteral("swapFileCount")] = 12.5; }},
        {"null health score", [](QJsonObject& o) { o[QStringLiteral("healthScore")] = QJsonValue::Null; }},
        {"percent as text",
         [](QJsonObject& o) { o[QStringLiteral("usedPercent")] = QStringLiteral("62.5"); }},
        {"bool as 1", [](QJsonObject& o) { o[QStringLiteral("swapEncrypted")] = 1; }},
        {"names not a list",
         [](QJsonObject& o) { o[QStringLiteral("ramDiskNames")] = QStringLiteral("RAM Disk"); }},
        {"a name not a text",
         [](QJsonObject& o) {
             // A single non-text element fails the whole name list.
             o[QStringLiteral("diskPoolNames")] = QJsonArray{QStringLiteral("a"), 1};
         }},
        {"a PID with a fraction",
         [](QJsonObject& o) {
             // An entry of 2.5 fails the PID list, which takes whole numbers within int32 only.
             o[QStringLiteral("frozenPIDs")] = QJsonArray{1, 2.5};
         }},
        {"a PID beyond int32",
         [](QJsonObject& o) { o[QStringLiteral("frozenPIDs")] = QJsonArray{qint64(1) << 32}; }},
        {"time with a fraction",
         [](QJsonObject& o) { o[QStringLiteral("timestamp")] = QStringLiteral("2026-12-08T06:04:20.5Z"); }},
        {"time without zone",
         [](QJsonObject& o) { o[QStringLiteral("timestamp")] = QStringLiteral("2026-12-08T06:04:20"); }},
        {"progress not an object",
         [](QJsonObject& o) { o[QStringLiteral("offloadProgress")] = QJsonArray{}; }},
        {"progress with 12.5 steps", nested("totalSteps", 12.5)},
        {"progress with a null text", nested("detailTR", QJsonValue::Null)},
    };
    for (const Case& c : cases) {
        QJsonObject object = full;
        c.change(object);
        EXPECT_FALSE(VazeRAMLiveStatus::fromJSON(bytesOf(object))) << c.name;
    }
    // A progress object lacking any one of its 14 keys fails the status as a whole.
    const QStringList progressKeys = full[QStringLiteral("offloadProgress")].toObject().keys();
    // Confirms that the sample's progress really holds all 14 keys, so the loop below tries every
    // one of them.
    ASSERT_EQ(progressKeys.size(), 14);
    for (const QString& key : progressKeys) {
        QJsonObject object = full;
        // A progress that lacks one key is not taken as an absent progress; the whole status fails
        // instead.
        nested(key.toLatin1().constData(), QJsonValue(QJsonValue::Undefined))(object);
        EXPECT_FALSE(VazeRAMLiveStatus::fromJSON(bytesOf(object))) << key.toStdString();
    }
    // And so does a status lacking any one of its 26 required keys.
    for (const QString& key : full.keys()) {
        // offloadProgress is skipped because it may be left out, as the next test shows.
        if (key == QLatin1String("offloadProgress"))
            continue;
        QJsonObject object = full;
        object.remove(key);
        EXPECT_FALSE(VazeRAMLiveStatus::fromJSON(bytesOf(object))) << key.toStdString();
    }
    // Empty input, a non-object, a null, a truncated object and an object with almost no keys all
    // read as nothing.
    for (const char* text : {"", "[]", "null", "{", "{\"timestamp\":1}"})
        EXPECT_FALSE(VazeRAMLiveStatus::fromJSON(QByteArray(text))) << text;
}

// A reset progress is not written at all. Reading accepts a null progress and keys it does not
// know.
TEST(VazeRAMLiveStatusTest, ProgressMissingOrNullIsNoneAndUnknownKeysAreIgnored) {
    VazeRAMLiveStatus status = sampleRAMStatus();
    status.offloadProgress.reset();
    const QByteArray written = *status.toJSON();
    EXPECT_FALSE(written.contains("offloadProgress"));
    QJsonObject object = objectOf(written);
    object[QStringLiteral("offloadProgress")] = QJsonValue::Null;
    object[QStringLiteral("futureKey")] = QJsonArray{1, QStringLiteral("x")};
    const auto read = VazeRAMLiveStatus::fromJSON(bytesOf(object));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->offloadProgress);
    // A time with an offset names the same instant; an integer stands for a double.
    object[QStringLiteral("timestamp")] = QStringLiteral("2026-12-08T09:04:20+03:00");
    object[QStringLiteral("usedPercent")] = 62;
    const auto offset = VazeRAMLiveStatus::fromJSON(bytesOf(object));
    ASSERT_TRUE(offset);
    // wholeSecond drops the sample's sub-second part, so the instant given with +03:00 compares
    // equal to the sample time in UTC.
    EXPECT_EQ(offset->timestamp, wholeSecond(sampleTime()));
    EXPECT_EQ(offset->usedPercent, 62.0);
}

// Checks hasVirtualDiskExpansion and the two byte sums on statuses built by hand.
TEST(VazeRAMLiveStatusTest, DerivedValues) {
    struct Case {
        const char* name;
        std::int64_t pools, sparse, ramDisks;
        bool expansion;
    };
    // Any positive count among pools, sparse disks and RAM disks means expansion. Negative counts
    // give false, just as zero does.
    const Case cases[] = {
        {"none", 0, 0, 0, false},
        {"only a RAM disk", 0, 0, 1, true},
        {"only a pool", 1, 0, 0, true},
        {"only a sparse disk", 0, 1, 0, true},
        {"negative counts", -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        VazeRAMLiveStatus status;
        status.activeDiskPoolCount = c.pools;
        status.mountedSparseDiskCount = c.sparse;
        status.mountedRAMDiskCount = c.ramDisks;
        // ramDiskTotalBytes is set to 1 GiB to show that RAM-disk bytes stay out of both sums,
        // which remain 0.
        status.ramDiskTotalBytes = 1 << 30;
        EXPECT_EQ(status.hasVirtualDiskExpansion(), c.expansion) << c.name;
        // RAM disks count towards the expansion, never towards the sums.
        EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), 0) << c.name;
        EXPECT_EQ(status.totalVirtualDiskActualBytes(), 0) << c.name;
    }
    VazeRAMLiveStatus status;
    status.diskPoolVirtualBytes = 3000;
    status.sparseDiskVirtualBytes = 500;
    status.diskPoolActualDiskBytes = 40;
    status.sparseDiskActualBytes = 2;
    // Worked sums: 3000 + 500 = 3500 virtual bytes, and 40 + 2 = 42 actual bytes.
    EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), 3500);
    EXPECT_EQ(status.totalVirtualDiskActualBytes(), 42);
    // Figures from another process's file: the sums hold at the limits.
    status.diskPoolVirtualBytes = INT64_MAX;
    status.sparseDiskActualBytes = INT64_MIN;
    status.diskPoolActualDiskBytes = -1;
    // sparseDiskVirtualBytes is still 500, so INT64_MAX + 500 is held at INT64_MAX. Likewise -1 +
    // INT64_MIN is held at INT64_MIN. The sums saturate instead of wrapping.
    EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), INT64_MAX);
    EXPECT_EQ(status.totalVirtualDiskActualBytes(), INT64_MIN);
}
