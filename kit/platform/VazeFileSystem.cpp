#include "platform/VazeFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov::VazeFileSystem {

namespace {

bool isDirectory(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<QString> failure(const QString& what, const QString& path, int error) {
    return what + " \"" + path + "\": " + errorText(error);
}

} // namespace

QString errorText(int error) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

std::optional<QString> createDirectories(const QString& path, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return QStringLiteral("cannot create a folder without a name");
    // The common case, a folder that exists, costs one call.
    if (isDirectory(native))
        return std::nullopt;
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (!part.isEmpty() && ::mkdir(part.constData(), mode) != 0 &&
            !(errno == EEXIST && isDirectory(part)))
            return failure(QStringLiteral("cannot create the folder"), QFile::decodeName(part), errno);
        if (slash < 0)
            return std::nullopt;
    }
}

std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes, mode_t mode) {
    const QByteArray target = QFile::encodeName(path);
    thread_local std::mt19937_64 random{std::random_device{}()};
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = target + ".tmp-" + QByteArray::number(static_cast<qulonglong>(random()), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(QStringLiteral("cannot create"), QFile::decodeName(temporary), errno);
    int error = 0;
    // The umask may have narrowed the mode; the caller's mode is what the file must have.
    if (::fchmod(fd, mode) != 0)
        error = errno;
    for (qsizetype written = 0; error == 0 && written < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else
            written += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return failure(QStringLiteral("cannot write"), path, error);
    }
    return std::nullopt;
}

} // namespace VevoZov::VazeFileSystem
