#pragma once

#include <QByteArray>
#include <QString>

namespace VevoZov {

struct VazeAtomicWriteOptions {
    // Flush the data and the folder entry to disk before answering (for files that must survive a crash).
    bool sync = false;
    // Create the missing folders above the file first.
    bool createDirectories = false;
};

// The kit's one file writer. Writes `data` to a temporary file in the target's folder and renames it over
// `path`, so readers see the old file or the new one, never a part. A symbolic link at `path` is followed and
// its target replaced; an existing file keeps its permissions, a new one gets the default ones (umask).
// Answers whether the file was written; on failure the old file is untouched, no temporary file is left
// and `error` (when given) says why.
bool vazeWriteFileAtomically(const QString& path, const QByteArray& data,
                             const VazeAtomicWriteOptions& options = {}, QString* error = nullptr);

} // namespace VevoZov
