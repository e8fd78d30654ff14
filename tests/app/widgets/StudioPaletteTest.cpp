/*
 * Pins the studio accent colour to one exact RGB value.
 */
#include "widgets/StudioPalette.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VedeRirurAccent, IsTheDeepAmberAccent) {
    EXPECT_EQ(vedeRirurAccent(), QColor(0xff, 0xa9, 0x5c));
}

} // namespace
