#pragma once

#include "platform/VazeFileFault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include <sys/types.h>

namespace VevoZov {

// An open file descriptor, closed when the handle goes.
class VazeFileHandle {
public:
    VazeFileHandle() = default;
    explicit VazeFileHandle(int fd) : fd_(fd) {}
    VazeFileHandle(VazeFileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    VazeFileHandle& operator=(VazeFileHandle&& other) noexcept;
    VazeFileHandle(const VazeFileHandle&) = delete;
    VazeFileHandle& operator=(const VazeFileHandle&) = delete;
    ~VazeFileHandle();

    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Why the rule of ownership refused a path, for a message the user can act on (the error text says it in
// English for logs).
struct VazeFileRefusal {
    enum class Reason {
        // A folder (or file) others may write: every user (`everyone`), or the group `group` with `others`.
        othersMayChange,
        otherOwner,
        // Not a folder or regular file of the kind needed, a link to nothing, a system error: `fault`.
        unusable
    };
    Reason reason = Reason::unusable;
    QString path;
    bool everyone = false;
    QString group;
    QStringList others;
    VazeFileFault fault;
    // Who shares `group` cannot be told: the user's own account is not in the system's account listing.
    bool userUnlisted = false;
    bool operator==(const VazeFileRefusal&) const = default;
};

struct VazeOwnFileOptions {
    // Create a missing file (0600); the other flags of the open are O_RDONLY, O_WRONLY|O_APPEND or O_RDWR.
    bool create = false;
    // Also accept a file of the system's (root's): packs installed with the studio.
    bool acceptSystemFiles = false;
    // Refuse a file that others may write (files other programs hand over); its group may when the group is
    // this user's own.
    bool refuseSharedWritable = false;
    // The folder the path is resolved from; empty: vazeOwnBaseFolder(path).
    QString base = {};
    // Where given, why the file was refused (left as it was when it was not): every failure of an open fills
    // it.
    VazeFileRefusal* refusal = nullptr;
};

// The rule of ownership, for every file the studio keeps in its own folders. A path is resolved one
// component at a time from its base folder (openat without following links, readlinkat for a link), and
// every folder on the resolved path, the base included, must belong to this user or root and be writable by
// no one else: world-writable (sticky or not) is refused, and group-writable is refused unless the group is
// this user's own (a user private group, VazeAccountGroups.h). The studio's own folders below the base,
// reached without a link, are tightened instead of refused, on reading as on writing; the base and the
// folders the studio shares with other programs (the autostart folder) are never changed. A link, to a file
// or to a folder, is followed wherever it points when the folders it leads through pass that test and it ends
// at something that exists; the file itself must be a regular file of this user's. So a dotfile manager's
// links into the user's own folders are served, and a link into a folder another user can write is refused
// like a planted one. Running as root, "this user" is root: only root's files and folders count.

// Where a path of the studio's starts: the XDG base folder (config, cache, data, state, runtime) that holds
// it, else the folder the file is in.
QString vazeOwnBaseFolder(const QString& path);

// A folder reached by the rule of ownership, opened.
struct VazeOwnFolder {
    VazeFileHandle handle;
    // Where it was found: the real path, links resolved (for messages).
    QString resolvedPath;
    // Whether a link was followed on the way.
    bool linked = false;
};

// Opens `folder` by the rule of ownership. With `create`, missing folders named by the path (never those a
// link names) are made 0700 and the folder itself, when it is the studio's own, loses every group and other
// permission; a folder reached through a link is never changed. Nothing, and `error` and `refusal` (when
// given) say why, when a folder is refused.
std::optional<VazeOwnFolder> vazeOpenOwnFolder(const QString& folder, bool create, QString* error = nullptr,
                                               const QString& base = {}, VazeFileRefusal* refusal = nullptr);

// Where the bytes of the file at `path` live by the rule of ownership: its folder opened and the name of
// the entry there. A link at the file's place is followed as the rule says (`linked` is then set), unless
// `keepLink`, where the link itself is the entry. The entry may be absent. Nothing (and `error`) when the
// rule refuses the way there.
struct VazeOwnEntry {
    VazeOwnFolder folder;
    QByteArray name;
    bool linked = false;
};
std::optional<VazeOwnEntry> vazeLocateOwnFile(const QString& path, bool createFolders, bool keepLink,
                                              QString* error = nullptr, const QString& base = {},
                                              VazeFileRefusal* refusal = nullptr);

// The one way to open a file in the studio's own folders: by the rule of ownership, never waiting on a FIFO
// or device (O_NONBLOCK), and only a regular file owned by this user is kept (root's too with
// acceptSystemFiles). A file it creates is 0600 whatever the umask; it is never created through a link.
// Anything else is refused: an invalid handle, and `error` (when given) says why.
VazeFileHandle vazeOpenOwnFile(const QString& path, int accessFlags, const VazeOwnFileOptions& options = {},
                               QString* error = nullptr);

// The whole content of an own file of at most `limit` bytes. A larger file is refused from its size before
// a byte is read, and no more than `limit` + 1 bytes are ever read from one that grows.
std::optional<QByteArray> vazeReadOwnFile(const QString& path, qsizetype limit,
                                          const VazeOwnFileOptions& options = {}, QString* error = nullptr);

// The same for a file already opened: its size checked against `limit` first.
std::optional<QByteArray> vazeReadOpenFile(int fd, qsizetype limit, const QString& path, QString* error);

// Whether a file that Qt is about to open itself (QSettings, its QLockFile) is safe to hand over: absent in
// a folder the rule of ownership accepts, or a regular file of this user's reached by the rule (not a FIFO or
// device; checked with a non-blocking open). Nothing when it is, else why not (and `refusal`, when given).
std::optional<QString> vazeCheckSettingsFile(const QString& path, VazeFileRefusal* refusal = nullptr);

// Makes the folder (and those above it) exist: vazeOpenOwnFolder with `create`. Nothing on success, else
// why not (and `refusal`, when given).
std::optional<QString> vazePrepareOwnFolder(const QString& folder, VazeFileRefusal* refusal = nullptr);

// Files written past RLIMIT_FSIZE fail with EFBIG instead of killing the process: SIGXFSZ is ignored from
// the first call on.
void vazeIgnoreFileSizeSignal();

// Removes our temporary files of `fileName` left in `folder` by a process that died while writing:
// ".<fileName>.<letters and digits>.tmp", regular, ours, and last changed more than `minimumAgeSeconds`
// ago (a live writer finishes within milliseconds). Answers how many went.
int vazeRemoveStaleTemporaryFiles(const QString& folder, const QString& fileName, int minimumAgeSeconds = 60);

// Writes a refusal of one of the studio's files to the application's log.
void vazeLogFileRefusal(const QString& message);

} // namespace VevoZov
