/*
 * Checks three tables behind the X11 hotkey grabber: Carbon key names to Carbon key codes, those
 * codes to X11 keysyms, and Carbon modifier flags to X11 modifier masks. Each test walks a table
 * of cases, and the second test also proves that no two letters, digits or function keys share a
 * code.
 */
#include "platform/VazeX11KeyGrabber.h"

#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

using namespace VevoZov;

namespace {

TEST(VazeX11KeyGrabberTest, CarbonKeyCodesMapToKeysyms) {
    const struct {
        const char* name;
        std::uint32_t keyCode;
        std::optional<std::uint32_t> keysym;
    } cases[] = {
        // The studio's two hotkeys.
        {"T", 0x11, XK_t},
        {"P", 0x23, XK_p},
        {"A", 0x00, XK_a},
        {"Z", 0x06, XK_z},
        {"0", 0x1D, XK_0},
        {"5", 0x17, XK_5},
        {"9", 0x19, XK_9},
        {"F1", 0x7A, XK_F1},
        {"F5", 0x60, XK_F5},
        {"F12", 0x6F, XK_F12},
        {"F20", 0x5A, XK_F20},
        {"LeftArrow", 0x7B, XK_Left},
        {"RightArrow", 0x7C, XK_Right},
        {"DownArrow", 0x7D, XK_Down},
        {"UpArrow", 0x7E, XK_Up},
        {"Space", 0x31, XK_space},
        {"Return", 0x24, XK_Return},
        {"Escape", 0x35, XK_Escape},
        {"Tab", 0x30, XK_Tab},
        {"Delete", 0x33, XK_BackSpace},
        {"ForwardDelete", 0x75, XK_Delete},
        {"Keypad7", 0x59, XK_KP_7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vazeCarbonKeyCode(c.name), c.keyCode) << c.name;
        EXPECT_EQ(vazeKeysymForCarbonKeyCode(c.keyCode), c.keysym) << c.name;
    }
    // Modifier keys (command 0x37, shift 0x38, option 0x3A) and codes outside the table map to nothing.
    for (const std::uint32_t keyCode : {0x37u, 0x38u, 0x3Au, 0x7Fu, 0xFFFFFFFFu})
        EXPECT_EQ(vazeKeysymForCarbonKeyCode(keyCode), std::nullopt) << keyCode;
    // Name lookup is case-sensitive: lower-case "t" finds nothing, while "T" gives 0x11.
    EXPECT_EQ(vazeCarbonKeyCode("t"), std::nullopt);
}

TEST(VazeX11KeyGrabberTest, EveryLetterAndDigitHasItsOwnKey) {
    std::set<std::uint32_t> keyCodes;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const auto keyCode = vazeCarbonKeyCode(std::string(1, c));
        ASSERT_TRUE(keyCode) << c;
        // Letter keysyms run on from XK_a, so 'C' must give XK_a + 2, which is the lower-case
        // keysym even though the name is upper-case.
        EXPECT_EQ(vazeKeysymForCarbonKeyCode(*keyCode), std::uint32_t(c - 'A' + XK_a)) << c;
        keyCodes.insert(*keyCode);
    }
    for (char c = '0'; c <= '9'; ++c) {
        const auto keyCode = vazeCarbonKeyCode(std::string(1, c));
        ASSERT_TRUE(keyCode) << c;
        // A digit's keysym equals its ASCII code: '5' is 0x35, which is XK_5.
        EXPECT_EQ(vazeKeysymForCarbonKeyCode(*keyCode), std::uint32_t(c)) << c;
        keyCodes.insert(*keyCode);
    }
    for (int f = 1; f <= 20; ++f) {
        const auto keyCode = vazeCarbonKeyCode("F" + std::to_string(f));
        ASSERT_TRUE(keyCode) << f;
        // Function keysyms are consecutive, so F12 must give XK_F1 + 11.
        EXPECT_EQ(vazeKeysymForCarbonKeyCode(*keyCode), std::uint32_t(XK_F1 + f - 1)) << f;
        keyCodes.insert(*keyCode);
    }
    // The 26 letters, 10 digits and 20 function keys give 56 distinct codes only if no two names
    // share one.
    EXPECT_EQ(keyCodes.size(), 26u + 10u + 20u);
}

TEST(VazeX11KeyGrabberTest, CarbonModifiersMapToX11Masks) {
    // Each Carbon flag sets one X11 mask, and combined flags give combined masks: 0x900 is 0x800 |
    // 0x100, so it yields Mod1 | Mod4. No flags, or only flags without a mask, give zero.
    const struct {
        std::uint32_t carbon;
        std::uint16_t x11;
    } cases[] = {
        {0x100, XCB_MOD_MASK_4},
        {0x200, XCB_MOD_MASK_SHIFT},
        {0x800, XCB_MOD_MASK_1},
        {0x1000, XCB_MOD_MASK_CONTROL},
        {0x900, XCB_MOD_MASK_4 | XCB_MOD_MASK_1},
        {0x300, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT},
        {0, 0},
        // Caps Lock and the right-hand variants carry no chord of their own.
        {0x400 | 0x2000 | 0x4000 | 0x8000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vazeX11ModifiersForCarbon(c.carbon), c.x11) << c.carbon;
}

} // namespace
