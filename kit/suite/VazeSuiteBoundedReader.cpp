#include "suite/VazeSuiteBoundedReader.h"

#include "platform/VazeAtomicFile.h"
#include "platform/VazeFileSystem.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {

std::optional<QByteArray> vazeSuiteReadBounded(const QString& path, qsizetype limit) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || limit < 0)
        return std::nullopt;
    // O_NONBLOCK: a FIFO planted in a file's place opens at once instead of waiting for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || info.st_size > limit)
        return std::nullopt;
    // Sized to the file; it may grow between fstat and read, so the buffer grows too, but never past one
    // byte over the limit.
    QByteArray data(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                break;
            data.resize(limit + 1);
        }
        const ssize_t got = ::read(fd, data.data() + total, static_cast<size_t>(data.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit)
        return std::nullopt;
    data.truncate(total);
    return data;
}

bool vazeSuitePreparePrivateFolder(const QString& folder) {
    constexpr mode_t folderMode = 0700;
    if (VazeFileSystem::createDirectories(folder, folderMode))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return (info.st_mode & 07777) == folderMode || ::chmod(native.constData(), folderMode) == 0;
}

bool vazeSuiteWritePrivateFile(const QString& path, const QByteArray& data) {
    // Never write what a reader refuses. Status and commands are stale within seconds, so they need no
    // flush before they replace the old file.
    if (data.size() > vazeSuiteFileLimit)
        return false;
    return vazeWriteFileAtomically(
        path, data, {.newFileMode = 0600, .resetMode = true, .replaceLink = true, .transient = true});
}

} // namespace VevoZov
