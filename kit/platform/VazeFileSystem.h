#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace VevoZov {

// The kit's small file-system helpers (files are written by vazeWriteFileAtomically).
namespace VazeFileSystem {

// Creates the folder and any missing parents with `mode`; folders that exist are left as they are. Answers
// nothing on success, else the system's description of what failed (and errno is that failure's).
std::optional<QString> createDirectories(const QString& path, mode_t mode);

// The description of an errno value, for messages.
QString errorText(int error);

} // namespace VazeFileSystem
} // namespace VevoZov
