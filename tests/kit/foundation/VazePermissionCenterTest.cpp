/*
 * Pins the order and raw strings of the permission kinds and the X11 behaviour of the permission
 * center: every permission reads as granted, and no kind has a settings URL.
 */
#include "foundation/VazePermissionCenter.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazePermissionCenterTest, KindsAndTheirRawValues) {
    const struct {
        VazeSystemPermissionKind kind;
        const char* raw;
    } cases[] = {
        {VazeSystemPermissionKind::accessibility, "accessibility"},
        {VazeSystemPermissionKind::screenRecording, "screenRecording"},
        {VazeSystemPermissionKind::systemAudio, "systemAudio"},
    };
    // The sizes must match, so adding a kind without adding a case here fails.
    ASSERT_EQ(allVazeSystemPermissionKinds.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allVazeSystemPermissionKinds[i], cases[i].kind) << "order at " << i;
        EXPECT_EQ(rawValue(cases[i].kind), cases[i].raw);
        EXPECT_EQ(id(cases[i].kind), cases[i].raw);
        EXPECT_EQ(fromRawValue(QString::fromLatin1(cases[i].raw)), cases[i].kind);
    }
    // Raw values match exactly: a different case, a trailing space and empty text are all
    // rejected.
    for (const char* raw : {"Accessibility", "screenrecording", "systemAudio ", ""})
        EXPECT_EQ(fromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
}

TEST(VazePermissionCenterTest, X11GrantsEverythingAndHasNoSettingsPages) {
    // Granted whatever the boolean argument says.
    EXPECT_TRUE(VazePermissionCenter::isAccessibilityGranted(false));
    EXPECT_TRUE(VazePermissionCenter::isAccessibilityGranted(true));
    EXPECT_TRUE(VazePermissionCenter::isScreenRecordingGranted());
    for (const VazeSystemPermissionKind kind : allVazeSystemPermissionKinds) {
        EXPECT_EQ(settingsURL(kind), std::nullopt);
        // Called for every kind, even though none has a page; it only has to return.
        VazePermissionCenter::openSystemSettings(kind);
    }
}

} // namespace
