#pragma once

#include <QByteArray>
#include <QString>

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

struct VazeOwnFileOptions {
    // Create a missing file (0600); the other flags of the open are O_RDONLY, O_WRONLY|O_APPEND or O_RDWR.
    bool create = false;
    // Also accept a file of the system's (root's): packs installed with the studio.
    bool acceptSystemFiles = false;
    // Refuse a file that group or others may write (files other programs hand over).
    bool refuseSharedWritable = false;
};

// The one way to open a file in the studio's own folders: never through a symbolic link
// (O_NOFOLLOW), never waiting on a FIFO or device (O_NONBLOCK), and only a regular file owned by this user
// is kept. A file it creates is 0600 whatever the umask. Anything else is refused: an invalid handle, and
// `error` (when given) says why.
VazeFileHandle vazeOpenOwnFile(const QString& path, int accessFlags, const VazeOwnFileOptions& options = {},
                               QString* error = nullptr);

// The whole content of an own file of at most `limit` bytes. A larger file is refused from its size before
// a byte is read, and no more than `limit` + 1 bytes are ever read from one that grows.
std::optional<QByteArray> vazeReadOwnFile(const QString& path, qsizetype limit,
                                          const VazeOwnFileOptions& options = {}, QString* error = nullptr);

// The same for a file already opened: its size checked against `limit` first.
std::optional<QByteArray> vazeReadOpenFile(int fd, qsizetype limit, const QString& path, QString* error);

// Whether a settings file that QSettings is about to open itself is safe to hand over: absent, or a regular
// file of this user's (not a link, FIFO or device; checked with lstat and a non-blocking open). Nothing when
// it is, else why not.
std::optional<QString> vazeCheckSettingsFile(const QString& path);

// Makes the folder (and those above it) exist; the folder itself must be a real folder (not a link) owned
// by this user, and its permissions become 0700 through the opened folder, never by path. Nothing on
// success, else why not.
std::optional<QString> vazePrepareOwnFolder(const QString& folder);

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
