#include "platform/VazeFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>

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
        if (!part.isEmpty() && ::mkdir(part.constData(), mode) != 0) {
            const int code = errno;
            if (!(code == EEXIST && isDirectory(part)))
                return failure(QStringLiteral("cannot create the folder"), QFile::decodeName(part), code);
        }
        if (slash < 0)
            return std::nullopt;
    }
}

} // namespace VevoZov::VazeFileSystem
