#include "platform/VazeAtomicFile.h"

#include "platform/VazeOwnFile.h"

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

} // namespace

bool vazeWriteFileAtomically(const QString& path, const QByteArray& data,
                             const VazeAtomicWriteOptions& options, QString* error) {
    if (path.isEmpty())
        return fail(error, path, QStringLiteral("no file name"), EINVAL);
    QString refusal;
    const auto entry = vazeLocateOwnFile(path, options.createDirectories, options.replaceLink, &refusal, {},
                                         options.refusal);
    if (!entry) {
        if (error)
            *error = QStringLiteral("Could not write \"%1\": %2").arg(path, refusal);
        return false;
    }
    const int at = entry->folder.handle.fd();
    const QByteArray& name = entry->name;
    struct stat existing {};
    const bool present = ::fstatat(at, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A followed link must end at a file of this user's: nothing else is ours to replace.
    if (entry->linked && (!present || !S_ISREG(existing.st_mode) || existing.st_uid != ::geteuid()))
        return fail(error, path, QStringLiteral("links to something other than a file of yours"), EPERM);

    // The temporary name starts with a dot and does not keep the extension, so folder scanners (autostart,
    // pack lists) never pick up a half-written file.
    int fd = -1;
    QByteArray temporaryName;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporaryName =
            '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        // 0666 lets the umask decide a new file's permissions, as for any other file the user creates; a
        // private file is private from its first byte.
        fd = ::openat(at, temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      options.newFileMode.value_or(0666));
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return fail(error, path, QStringLiteral("cannot create a temporary file"), errno);
    }

    const auto abandon = [&](const QString& what) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(at, temporaryName.constData(), 0);
        return fail(error, path, what, code);
    };
    const bool replaces = !(options.resetMode && options.newFileMode) && present && S_ISREG(existing.st_mode);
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
    // Only a regular file (or the link itself when links are replaced) may trade places with the new file:
    // an exchange would also swap in a folder, which a rename refuses.
    const bool exchangeable =
        present && (S_ISREG(existing.st_mode) || (options.replaceLink && S_ISLNK(existing.st_mode)));
    if (options.transient && !options.sync && exchangeable) {
        // The temporary name now holds the old file.
        if (::renameat2(at, temporaryName.constData(), at, name.constData(), RENAME_EXCHANGE) == 0) {
            ::unlinkat(at, temporaryName.constData(), 0);
            return true;
        }
        // A file system without exchange renames as usual.
    }
    if (::renameat(at, temporaryName.constData(), at, name.constData()) != 0)
        return abandon(QStringLiteral("cannot replace the file"));
    if (options.sync)
        ::fsync(at);
    return true;
}

} // namespace VevoZov
