/*
 * Encodes and decodes a config holding a negative indent, no favourites and an out-of-range
 * colour, expecting it back unchanged, and expects an array not to decode.
 */
#include <gtest/gtest.h>

#include "base/StructuredValue.h"
#include "studio/ToolsConfig.h"
#include "studio/ToolsStorageService.h"

using namespace VedeRirurCore;

TEST(ToolsConfig, CodingRoundTrip) {
    ToolsConfig config = ToolsStorageService::defaultConfig();
    config.defaultJSONIndent = -3;
    config.favoriteTools.clear();
    config.recentSwatches.push_back(ColorValue::unclamped(1.5, -0.25, 0, 2));
    const auto decoded = ToolsConfig::decoded(config.encoded());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, config);
    EXPECT_FALSE(ToolsConfig::decoded(StructuredValue::array()));
}
