/*
 * Pins WCAGContrastReport equality to exact field comparison: a copy compares equal, but moving
 * ratio by just 1e-10 makes the two reports unequal.
 */
#include <gtest/gtest.h>

#include "design/DesignAndColorRecords.h"

using namespace VedeRirurCore;

namespace {

TEST(DesignAndColorRecordsTest, ContrastReportsCompareEveryNumberExactly) {
    const ColorValue grey(0.5, 0.5, 0.5, 1);
    WCAGContrastReport report{grey, ColorValue(1, 1, 1, 1), 0.214, 1, 3.977, false, true, false, false, grey,
                              3.977};
    WCAGContrastReport other = report;
    EXPECT_EQ(report, other);
    other.ratio = 3.9770000001;
    EXPECT_NE(report, other);
}

} // namespace
