#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/VazeOwnFile.h"

namespace VevoZov {

// Whether the studio starts when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/com.zivureror.VedeRirur.desktop, that starts the running executable.
namespace VazeLaunchAtLogin {

inline constexpr char desktopID[] = "com.zivureror.VedeRirur";

// True when the entry exists, is not Hidden=true and its Exec starts this very executable. Where its folder
// is refused, the entry is still read (not through a link, a regular file of the size allowed), as the
// desktop reads it at login.
bool isEnabled();
// Writes (atomically) or removes the entry. Answers whether that worked; nothing is thrown or logged.
bool setEnabled(bool enabled);
// Why the rule of ownership refuses the way to the entry (the autostart folder, or a folder above it);
// nothing when it passes or the folder is not made yet. Where it refuses, the studio may not change the
// entry.
std::optional<VazeFileRefusal> refusal();

// Where the entry lives, read afresh from the environment.
QString autostartEntryPath();
// The absolute path of the running executable, as the entry names it.
QString executablePath();
// The entry's text for a given executable; nothing when the path cannot be written in an Exec line.
std::optional<QByteArray> autostartEntry(const QString& executable);

} // namespace VazeLaunchAtLogin
} // namespace VevoZov
