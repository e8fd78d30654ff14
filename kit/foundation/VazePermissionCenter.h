#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <array>
#include <optional>

namespace VevoZov {

// The privacy permissions an application built on the kit may need.
enum class VazeSystemPermissionKind {
    accessibility,
    screenRecording,
    systemAudio
};

inline constexpr std::array<VazeSystemPermissionKind, 3> allVazeSystemPermissionKinds{
    VazeSystemPermissionKind::accessibility, VazeSystemPermissionKind::screenRecording,
    VazeSystemPermissionKind::systemAudio};

// "accessibility", "screenRecording", "systemAudio"; also the kind's identifier.
QString rawValue(VazeSystemPermissionKind kind);
QString id(VazeSystemPermissionKind kind);
// Exactly the raw values, case-sensitive.
std::optional<VazeSystemPermissionKind> fromRawValue(QStringView raw);
// The desktop settings page that grants the permission. X11 has no such pages (it grants every client
// these abilities), so there is none.
std::optional<QUrl> settingsURL(VazeSystemPermissionKind kind);

namespace VazePermissionCenter {

// X11 asks no permission to read input or the screen: both answer true. `prompt` never shows anything.
bool isAccessibilityGranted(bool prompt);
bool isScreenRecordingGranted();
// Opens the kind's settings page where the desktop has one; does nothing otherwise.
void openSystemSettings(VazeSystemPermissionKind kind);

} // namespace VazePermissionCenter
} // namespace VevoZov
