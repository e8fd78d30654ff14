/*
 * Maps the permission kinds to their raw strings and back. The checks always answer granted, and
 * settingsURL never gives a page, so openSystemSettings opens nothing.
 */
#include "foundation/VazePermissionCenter.h"

#include <QDesktopServices>

namespace VevoZov {

QString rawValue(VazeSystemPermissionKind kind) {
    switch (kind) {
    case VazeSystemPermissionKind::accessibility:
        return QStringLiteral("accessibility");
    case VazeSystemPermissionKind::screenRecording:
        return QStringLiteral("screenRecording");
    case VazeSystemPermissionKind::systemAudio:
        return QStringLiteral("systemAudio");
    }
    // A value outside the three enumerators gives an empty string, which fromRawValue matches to
    // no kind.
    return {};
}

QString id(VazeSystemPermissionKind kind) {
    return rawValue(kind);
}

std::optional<VazeSystemPermissionKind> fromRawValue(QStringView raw) {
    for (const VazeSystemPermissionKind kind : allVazeSystemPermissionKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::optional<QUrl> settingsURL(VazeSystemPermissionKind) {
    return std::nullopt;
}

namespace VazePermissionCenter {

bool isAccessibilityGranted(bool) {
    return true;
}

bool isScreenRecordingGranted() {
    return true;
}

// settingsURL always returns nothing here, so the branch is never taken.
void openSystemSettings(VazeSystemPermissionKind kind) {
    if (const auto url = settingsURL(kind))
        QDesktopServices::openUrl(*url);
}

} // namespace VazePermissionCenter
} // namespace VevoZov
