#include "platform/VazeAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {

namespace {

bool fail(QString* error, const QString& path, const QString& what, int code) {
    if (error)
        *error = QStringLiteral("Could not write \"%1\": %2 (%3)").arg(path, what, qt_error_string(code));
    return false;
}

// Where the bytes go: the end of a chain of symbolic links (also a dangling one), else the path itself.
QString resolvedTarget(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

bool writeAll(int fd, const QByteArray& data) {
    const char* cursor = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        left -= written;
    }
    return true;
}

// Only a regular file (or the link itself when links are replaced) may trade places with the new file: an
// exchange would also swap in a folder, which a rename refuses.
bool exchangeable(const QByteArray& target, bool replaceLink) {
    struct stat info {};
    if (::lstat(target.constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) || (replaceLink && S_ISLNK(info.st_mode));
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool vazeWriteFileAtomically(const QString& path, const QByteArray& data,
                             const VazeAtomicWriteOptions& options, QString* error) {
    if (path.isEmpty())
        return fail(error, path, QStringLiteral("no file name"), EINVAL);
    const QString target = options.replaceLink ? QFileInfo(path).absoluteFilePath() : resolvedTarget(path);
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (options.createDirectories && !QDir().mkpath(folder))
        return fail(error, path, QStringLiteral("cannot create its folder"), errno ? errno : EACCES);

    const QByteArray targetName = QFile::encodeName(target);
    // The temporary name starts with a dot and does not keep the extension, so folder scanners (autostart,
    // pack lists) never pick up a half-written file.
    int fd = -1;
    QByteArray temporaryName;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporaryName =
            QFile::encodeName(folder + "/." + targetInfo.fileName() + '.' +
                              QString::number(QRandomGenerator::global()->generate64(), 36) + ".tmp");
        // 0666 lets the umask decide a new file's permissions, as for any other file the user creates; a
        // private file is private from its first byte.
        fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    options.newFileMode.value_or(0666));
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return fail(error, path, QStringLiteral("cannot create a temporary file"), errno);
    }

    const auto abandon = [&](const QString& what) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(error, path, what, code);
    };
    struct stat existing {};
    const auto status = options.replaceLink ? ::lstat : ::stat;
    const bool replaces = !(options.resetMode && options.newFileMode) &&
                          status(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon(QStringLiteral("cannot keep its permissions"));
    // The umask may have narrowed the requested mode.
    if (!replaces && options.newFileMode && ::fchmod(fd, *options.newFileMode) != 0)
        return abandon(QStringLiteral("cannot set its permissions"));
    if (!writeAll(fd, data))
        return abandon(QStringLiteral("cannot write the data"));
    if (options.sync && ::fsync(fd) != 0)
        return abandon(QStringLiteral("cannot flush the data to disk"));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(QStringLiteral("cannot write the data"));
    if (options.transient && !options.sync && exchangeable(targetName, options.replaceLink)) {
        // The temporary name now holds the old file.
        if (::renameat2(AT_FDCWD, temporaryName.constData(), AT_FDCWD, targetName.constData(),
                        RENAME_EXCHANGE) == 0) {
            ::unlink(temporaryName.constData());
            return true;
        }
        // A file system without exchange renames as usual.
    }
    if (::rename(temporaryName.constData(), targetName.constData()) != 0)
        return abandon(QStringLiteral("cannot replace the file"));
    if (options.sync)
        syncFolder(QFile::encodeName(folder));
    return true;
}

} // namespace VevoZov
