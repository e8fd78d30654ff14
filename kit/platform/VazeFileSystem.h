#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace VevoZov {

// The kit's small file-system helpers (files are written by vazeWriteFileAtomically).
namespace VazeFileSystem {

// Creates the folder and any missing parents with `mode`, whatever the umask; folders that exist are left as
// they are. Answers nothing on success, else the system's description of what failed (and errno is that
// failure's).
std::optional<QString> createDirectories(const QString& path, mode_t mode);

// Makes the folder `name` in the folder `at` (AT_FDCWD: a path) with exactly the permissions `mode`, whatever
// the umask. False, with errno (EEXIST where something was there already), when it was not made so.
bool makeFolderAt(int at, const char* name, mode_t mode);

// The description of an errno value, for messages.
QString errorText(int error);

} // namespace VazeFileSystem
} // namespace VevoZov
