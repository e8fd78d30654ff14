/*
 * Checks that a kill status without a focus profile name is written without that key and still
 * reads back, keeping negative counts such as -5 and INT64_MIN as given. A null profile name reads
 * as absent, while a number fails the read. Removing autoFrozenPIDs as well makes the read fail,
 * so that key is required even though the profile name is not.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

using namespace VevoZov;
using namespace VevoZovTest;

TEST(VazeKillLiveStatusTest, NoProfileIsLeftOutAndOddFiguresStayAsGiven) {
    VazeKillLiveStatus status = sampleKillStatus();
    status.activeFocusProfileName.reset();
    status.totalProcessCount = -5;
    status.problematicCount = INT64_MIN;
    const QByteArray written = *status.toJSON();
    EXPECT_FALSE(written.contains("activeFocusProfileName")) << written.constData();
    const auto back = VazeKillLiveStatus::fromJSON(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->totalProcessCount, -5);
    EXPECT_EQ(back->problematicCount, INT64_MIN);

    QJsonObject object = objectOf(written);
    object[QStringLiteral("activeFocusProfileName")] = QJsonValue::Null;
    ASSERT_TRUE(VazeKillLiveStatus::fromJSON(bytesOf(object)));
    EXPECT_FALSE(VazeKillLiveStatus::fromJSON(bytesOf(object))->activeFocusProfileName);
    object[QStringLiteral("activeFocusProfileName")] = 3;
    EXPECT_FALSE(VazeKillLiveStatus::fromJSON(bytesOf(object)));
    object.remove(QStringLiteral("activeFocusProfileName"));
    object.remove(QStringLiteral("autoFrozenPIDs"));
    EXPECT_FALSE(VazeKillLiveStatus::fromJSON(bytesOf(object)));
}
