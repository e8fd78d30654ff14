#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace VevoZov {

// The kit's small file-system helpers. Each answers nothing on success or the system's description of what
// failed.
namespace VazeFileSystem {

// Creates the folder and any missing parents with `mode`; folders that exist are left as they are.
std::optional<QString> createDirectories(const QString& path, mode_t mode);

// Writes the whole file atomically: a new file in the same folder, flushed, then renamed over `path`, so a
// reader sees the old content or the new, never a part. The file gets `mode`.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes, mode_t mode);

// The description of an errno value, for messages.
QString errorText(int error);

} // namespace VazeFileSystem
} // namespace VevoZov
