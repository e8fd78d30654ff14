/*
 * Checks that the screen rectangle's initialisers clamp a negative or NaN width or height to zero,
 * including when built from a QRectF. rect() gives the same values back. Reading from JSON keeps a
 * negative size exactly as written.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VevoZov;
using namespace VevoZovTest;

TEST(VazeScreenRectTest, InitialisersClampTheSizeButReadingDoesNot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(VazeScreenRect(5, 6, -40, 30), VazeScreenRect(5, 6, 0, 30));
    EXPECT_EQ(VazeScreenRect(-5, -6, nan, 2.5).width, 0.0);
    // A platform rectangle's negative size is taken as it stands, then clamped.
    EXPECT_EQ(VazeScreenRect(QRectF(10, 20, -40, -30)), VazeScreenRect(10, 20, 0, 0));
    EXPECT_EQ(VazeScreenRect(1.5, 2.5, 3, 4).rect(), QRectF(1.5, 2.5, 3, 4));
    const auto read = VazeScreenRect::fromJSON(QByteArray(R"({"x":5,"y":6,"width":-40,"height":30})"));
    ASSERT_TRUE(read);
    // fromJSON keeps the -40 that the initialiser would have turned into 0.
    EXPECT_EQ(read->width, -40.0);
}
