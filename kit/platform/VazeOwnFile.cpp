#include "platform/VazeOwnFile.h"

#include "foundation/VazeAppLogger.h"
#include "platform/VazeFileSystem.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {

namespace {

constexpr mode_t kOwnFileMode = 0600;
constexpr mode_t kOwnFolderMode = 0700;

void setError(QString* error, const QString& path, const QString& what) {
    if (error)
        *error = QStringLiteral("\"%1\": %2").arg(path, what);
}

QString openFailure(int code) {
    // O_NOFOLLOW answers ELOOP for a link; a FIFO without a reader or a socket answers ENXIO.
    if (code == ELOOP)
        return QStringLiteral("is a symbolic link");
    if (code == ENXIO)
        return QStringLiteral("is not a regular file");
    return VazeFileSystem::errorText(code);
}

int openNoFollow(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do
        fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Letters and digits only: the random part of our temporary names.
bool isAlphanumeric(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

} // namespace

VazeFileHandle& VazeFileHandle::operator=(VazeFileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

VazeFileHandle::~VazeFileHandle() {
    if (fd_ >= 0)
        ::close(fd_);
}

VazeFileHandle vazeOpenOwnFile(const QString& path, int accessFlags, const VazeOwnFileOptions& options,
                               QString* error) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        setError(error, path, QStringLiteral("no file name"));
        return {};
    }
    bool created = false;
    int fd = openNoFollow(native, accessFlags);
    // Another process may create or remove the file between the two opens: a few rounds settle it.
    for (int round = 0; fd < 0 && errno == ENOENT && options.create && round < 8; ++round) {
        fd = openNoFollow(native, accessFlags | O_CREAT | O_EXCL, kOwnFileMode);
        if (fd >= 0)
            created = true;
        else if (errno == EEXIST)
            fd = openNoFollow(native, accessFlags);
    }
    if (fd < 0) {
        setError(error, path, openFailure(errno));
        return {};
    }
    VazeFileHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, path, VazeFileSystem::errorText(errno));
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, path, QStringLiteral("is not a regular file"));
        return {};
    }
    if (info.st_uid != ::geteuid() && !(options.acceptSystemFiles && info.st_uid == 0)) {
        setError(error, path, QStringLiteral("belongs to another user"));
        return {};
    }
    if (options.refuseSharedWritable && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        setError(error, path, QStringLiteral("may be changed by other users"));
        return {};
    }
    // The umask may have narrowed the mode further; a private file is exactly 0600.
    if (created && (info.st_mode & 07777) != kOwnFileMode && ::fchmod(fd, kOwnFileMode) != 0) {
        setError(error, path, VazeFileSystem::errorText(errno));
        return {};
    }
    // Reads and writes of a regular file never wait anyway; clearing the flag keeps them ordinary.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

std::optional<QByteArray> vazeReadOpenFile(int fd, qsizetype limit, const QString& path, QString* error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, path, VazeFileSystem::errorText(errno));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        setError(error, path,
                 QStringLiteral("is larger than the %1 bytes allowed").arg(QString::number(limit)));
        return std::nullopt;
    };
    if (info.st_size > limit)
        return tooLarge();
    // Sized to the file; it may grow between fstat and read, so the buffer grows too, but never past one
    // byte over the limit.
    QByteArray data(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                break;
            data.resize(std::min<qsizetype>(limit + 1, total * 2 + 4096));
        }
        const ssize_t got = ::read(fd, data.data() + total, static_cast<size_t>(data.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            setError(error, path, VazeFileSystem::errorText(errno));
            return std::nullopt;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit)
        return tooLarge();
    data.truncate(total);
    return data;
}

std::optional<QByteArray> vazeReadOwnFile(const QString& path, qsizetype limit,
                                          const VazeOwnFileOptions& options, QString* error) {
    if (limit < 0) {
        setError(error, path, QStringLiteral("no size allowed"));
        return std::nullopt;
    }
    VazeOwnFileOptions reading = options;
    reading.create = false;
    const VazeFileHandle file = vazeOpenOwnFile(path, O_RDONLY, reading, error);
    if (!file)
        return std::nullopt;
    return vazeReadOpenFile(file.fd(), limit, path, error);
}

std::optional<QString> vazeCheckSettingsFile(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
        return std::nullopt;
    QString failure;
    if (!vazeOpenOwnFile(path, O_RDONLY, {}, &failure))
        return failure;
    return std::nullopt;
}

std::optional<QString> vazePrepareOwnFolder(const QString& folder) {
    if (auto failure = VazeFileSystem::createDirectories(folder, kOwnFolderMode))
        return failure;
    const QByteArray native = QFile::encodeName(folder);
    int fd = -1;
    do
        fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        return QStringLiteral("\"%1\": %2")
            .arg(folder, code == ELOOP || code == ENOTDIR ? QStringLiteral("is not a folder of its own")
                                                          : VazeFileSystem::errorText(code));
    }
    const VazeFileHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return QStringLiteral("\"%1\": %2").arg(folder, VazeFileSystem::errorText(errno));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("\"%1\": belongs to another user").arg(folder);
    if ((info.st_mode & 07777) != kOwnFolderMode && ::fchmod(fd, kOwnFolderMode) != 0)
        return QStringLiteral("\"%1\": %2").arg(folder, VazeFileSystem::errorText(errno));
    return std::nullopt;
}

void vazeIgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

int vazeRemoveStaleTemporaryFiles(const QString& folder, const QString& fileName, int minimumAgeSeconds) {
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return 0;
    const QString prefix = u'.' + fileName + u'.';
    const QLatin1StringView suffix(".tmp");
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(suffix) ||
            !isAlphanumeric(QStringView(name).mid(prefix.size()).chopped(suffix.size())))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || now - info.st_mtime <= minimumAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void vazeLogFileRefusal(const QString& message) {
    const QString appName = QCoreApplication::applicationName();
    VazeAppLogger::shared(appName.isEmpty() ? QStringLiteral("VevoZov") : appName)
        ->warn(message, QStringLiteral("files"));
}

} // namespace VevoZov
