#include "platform/VazeFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov::VazeFileSystem {

namespace {

bool isDirectory(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// errno stays the failed call's.
std::optional<QString> failure(const QString& what, const QString& path, int error) {
    QString text = what + " \"" + path + "\": " + errorText(error);
    errno = error;
    return text;
}

} // namespace

// The umask may take the owner's own bits (0277 leaves 0500 of 0700, in which nothing can be made): the
// mode is set after, through a descriptor that needs none of the folder's bits (O_PATH), by its /proc name,
// so it is the folder made and no link put in its place.
bool makeFolderAt(int at, const char* name, mode_t mode) {
    if (::mkdirat(at, name, mode) != 0)
        return false;
    int fd = -1;
    do
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info {};
    bool made = ::fstat(fd, &info) == 0;
    if (made && (info.st_mode & 0777) != (mode & 0777))
        made = ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), mode) == 0;
    const int code = errno;
    ::close(fd);
    errno = code;
    return made;
}

QString errorText(int error) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

std::optional<QString> createDirectories(const QString& path, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        errno = ENOENT;
        return QStringLiteral("cannot create a folder without a name");
    }
    // The common case, a folder that exists, costs one call.
    if (isDirectory(native))
        return std::nullopt;
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (!part.isEmpty() && !makeFolderAt(AT_FDCWD, part.constData(), mode)) {
            const int code = errno;
            if (!(code == EEXIST && isDirectory(part)))
                return failure(QStringLiteral("cannot create the folder"), QFile::decodeName(part), code);
        }
        if (slash < 0)
            return std::nullopt;
    }
}

} // namespace VevoZov::VazeFileSystem
