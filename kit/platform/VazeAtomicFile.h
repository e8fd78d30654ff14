#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace VevoZov {

struct VazeFileRefusal;

struct VazeAtomicWriteOptions {
    // Flush the data and the folder entry to disk before answering (for files that must survive a crash).
    bool sync = false;
    // Create the missing folders above the file first (0700, as vazeOpenOwnFolder makes them).
    bool createDirectories = false;
    // The exact permissions of a file that does not exist yet (0600 for private files); the temporary file
    // never has more. Absent: 0666 narrowed by the umask.
    std::optional<mode_t> newFileMode = std::nullopt;
    // Give the file `newFileMode` also when it replaces one with other permissions.
    bool resetMode = false;
    // Replace a symbolic link at the path itself instead of the file it points to, whether or not the rule
    // of ownership would follow it (the link goes, its target stays as it is).
    bool replaceLink = false;
    // Short-lived data that a crash may lose (live status, commands): an existing file is replaced by
    // exchanging names with the new one, then the old one is removed. Readers still see one whole file or
    // the other; ext4 forces the new blocks to disk before a rename over a file (hundreds of microseconds
    // to milliseconds), an exchange does not.
    bool transient = false;
    // Where given, why the rule of ownership refused the way (left as it was when it did not).
    VazeFileRefusal* refusal = nullptr;
};

// The kit's one file writer, for files in the studio's own folders. The path is resolved by the rule of
// ownership (vazeLocateOwnFile): a folder or link it refuses writes nothing. Writes `data` to a temporary
// file in the target's folder and renames it over the target, so readers see the old file or the new one,
// never a part. A link at `path` that the rule follows has its target replaced (unless `replaceLink`); it
// must end at a regular file of this user's. An existing file keeps its permissions (unless `resetMode`), a
// new one gets `newFileMode` or the default ones (umask). Answers whether the file was written; on failure
// the old file is untouched, no temporary file is left and `error` (when given) says why.
bool vazeWriteFileAtomically(const QString& path, const QByteArray& data,
                             const VazeAtomicWriteOptions& options = {}, QString* error = nullptr);

} // namespace VevoZov
