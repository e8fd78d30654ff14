/*
 * Tests VazeHotkeyDescriptor's JSON encoding and decoding, and its equality and hash. Encoding
 * writes keyCode before carbonModifiers. Decoding accepts extra keys and either key order, but
 * needs both fields as integral numbers from 0 to 4294967295.
 */
#include "foundation/VazeHotkeyDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

using namespace VevoZov;

namespace {

TEST(VazeHotkeyDescriptorTest, EncodesKeyCodeThenModifiers) {
    EXPECT_EQ(VazeHotkeyDescriptor::cmdShiftFlag, 768u);
    // 768 is 0x300 and 2304 is 0x900; the equality test below writes 0x900 directly for
    // cmdOptionFlag.
    EXPECT_EQ(VazeHotkeyDescriptor::cmdOptionFlag, 2304u);
    const struct {
        VazeHotkeyDescriptor descriptor;
        const char* json;
    } cases[] = {
        {{0x11, VazeHotkeyDescriptor::cmdOptionFlag}, R"({"keyCode":17,"carbonModifiers":2304})"},
        {{0, 0}, R"({"keyCode":0,"carbonModifiers":0})"},
        {{4294967295u, 4294967295u}, R"({"keyCode":4294967295,"carbonModifiers":4294967295})"},
    };
    // The extremes 0 and 4294967295 check that both fields survive encoding as full unsigned
    // 32-bit numbers, and each encoding must decode back to an equal descriptor.
    for (const auto& c : cases) {
        EXPECT_EQ(c.descriptor.toJSON().toStdString(), c.json);
        EXPECT_EQ(VazeHotkeyDescriptor::fromJSON(c.descriptor.toJSON()), c.descriptor) << c.json;
    }
}

TEST(VazeHotkeyDescriptorTest, DecodingNeedsBothKeysAsUnsigned32BitNumbers) {
    const struct {
        const char* json;
        std::optional<VazeHotkeyDescriptor> expected;
    } cases[] = {
        {R"({"carbonModifiers":768,"keyCode":35})", VazeHotkeyDescriptor{35, 768}},
        {R"({"keyCode":35,"carbonModifiers":768,"label":"colour sampler","keyCodeX":1})",
         VazeHotkeyDescriptor{35, 768}},
        {R"({"keyCode":35.0,"carbonModifiers":768})", VazeHotkeyDescriptor{35, 768}},
        {R"({"keyCode":35})", std::nullopt},
        {R"({"carbonModifiers":768})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"keyCode":null,"carbonModifiers":768})", std::nullopt},
        {R"({"keyCode":"35","carbonModifiers":768})", std::nullopt},
        {R"({"keyCode":-1,"carbonModifiers":768})", std::nullopt},
        {R"({"keyCode":4294967296,"carbonModifiers":768})", std::nullopt},
        {R"({"keyCode":1.5,"carbonModifiers":768})", std::nullopt},
        {R"({"keyCode":1e30,"carbonModifiers":768})", std::nullopt},
        {R"([35,768])", std::nullopt},
        {R"({"keyCode":35,"carbonModifiers":768)", std::nullopt},
        {"", std::nullopt},
    };
    // 35.0 is accepted as integral. Negatives, 1.5, 4294967296, 1e30, strings, null, arrays,
    // truncated text and empty input all give nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(VazeHotkeyDescriptor::fromJSON(c.json), c.expected) << c.json;
}

TEST(VazeHotkeyDescriptorTest, EqualityAndHashUseBothFields) {
    const VazeHotkeyDescriptor t{0x11, VazeHotkeyDescriptor::cmdOptionFlag};
    const VazeHotkeyDescriptor p{0x23, VazeHotkeyDescriptor::cmdOptionFlag};
    const VazeHotkeyDescriptor shiftT{0x11, VazeHotkeyDescriptor::cmdShiftFlag};
    EXPECT_NE(t, p);
    EXPECT_NE(t, shiftT);
    EXPECT_EQ(t, (VazeHotkeyDescriptor{0x11, 0x900}));
    // t is listed twice, so equality and hash together must leave three elements.
    const std::unordered_set<VazeHotkeyDescriptor> set{t, p, shiftT, t};
    EXPECT_EQ(set.size(), 3u);
    // Swapped fields are a different hotkey and should not collide.
    EXPECT_NE(std::hash<VazeHotkeyDescriptor>{}({1, 2}), std::hash<VazeHotkeyDescriptor>{}({2, 1}));
}

} // namespace
