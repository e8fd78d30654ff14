#pragma once

#include <QString>

#include <optional>

namespace VevoZov::VazeDesktopSettings {

// The desktop's chosen title-bar double-click action ("toggle-maximize", "minimize", "none", "lower", …),
// read from GSettings (GNOME, Cinnamon, MATE) at each call; nothing where no installed schema has the key.
std::optional<QString> titlebarDoubleClickAction();

} // namespace VevoZov::VazeDesktopSettings
