/*
 * Checks Date ordering, exact differences, -0.0 equal to 0, and a now() later than 1.7e9 seconds.
 */
#include <gtest/gtest.h>

#include "base/Date.h"

using namespace VedeRirurCore;

namespace {

TEST(DateTest, DatesOrderAndMeasureInFractionalSeconds) {
    const Date early{1.25};
    const Date late{1e11};
    EXPECT_LT(early, late);
    EXPECT_EQ(late.timeIntervalSince(early), 1e11 - 1.25);
    EXPECT_EQ(Date{-0.0}, Date{0});
    EXPECT_GT(Date::now(), Date{1.7e9});
}

} // namespace
