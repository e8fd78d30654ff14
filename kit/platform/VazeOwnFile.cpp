#include "platform/VazeOwnFile.h"

#include "foundation/VazeAppLogger.h"
#include "platform/VazeAccountGroups.h"
#include "platform/VazeApplicationSupport.h"
#include "platform/VazeFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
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
// As the kernel's own limit on links in one lookup.
constexpr int kMaxLinks = 40;

using Fault = VazeFileFault::Kind;

VazeFileFault systemFault(int code) {
    return {Fault::systemError, code};
}

void setError(QString* error, const QString& path, const VazeFileFault& fault) {
    if (error)
        *error = VazeFileFailure{path, fault}.text();
}

// The path itself cannot be used: `error` and, when given, `refusal` say why.
void setFailure(QString* error, VazeFileRefusal* refusal, const QString& path, const VazeFileFault& fault) {
    setError(error, path, fault);
    if (refusal)
        *refusal = {VazeFileRefusal::Reason::unusable, path, false, {}, {}, fault};
}

VazeFileFault openFailure(int code) {
    // O_NOFOLLOW answers ELOOP for a link; a FIFO without a reader or a socket answers ENXIO.
    if (code == ELOOP)
        return {Fault::symbolicLink};
    if (code == ENXIO)
        return {Fault::notARegularFile};
    return systemFault(code);
}

int retrying(auto call) {
    int fd = -1;
    do
        fd = call();
    while (fd < 0 && errno == EINTR);
    return fd;
}

int openFolderAt(int at, const char* name) {
    return retrying([&] { return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
}

// The link's target, or nothing when the entry is no link (or is gone).
std::optional<QByteArray> linkTarget(int at, const QByteArray& name) {
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size =
        ::readlinkat(at, name.constData(), target.data(), static_cast<size_t>(target.size()));
    if (size < 0 || size >= target.size())
        return std::nullopt;
    target.truncate(size);
    return target;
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

QString joined(const QString& folder, const QByteArray& name) {
    return (folder == u'/' ? folder : folder + u'/') + QFile::decodeName(name);
}

// Who besides this user may write the entry: nothing when no one.
std::optional<VazeFileRefusal> othersWriting(const struct stat& info, const QString& path) {
    const VazeFileFault fault{Fault::othersMayChange};
    if ((info.st_mode & S_IWOTH) != 0)
        return VazeFileRefusal{VazeFileRefusal::Reason::othersMayChange, path, true, {}, {}, fault};
    if ((info.st_mode & S_IWGRP) == 0)
        return std::nullopt;
    VazeGroupWriters writers = vazeGroupWritersOf(info.st_gid);
    if (writers.privateToUser)
        return std::nullopt;
    return VazeFileRefusal{VazeFileRefusal::Reason::othersMayChange,
                           path,
                           false,
                           std::move(writers.group),
                           std::move(writers.others),
                           fault,
                           writers.userUnlisted};
}

// Who may change it, for a log line: " (every user)", " (group staff: alice, bob)".
QString writersText(const VazeFileRefusal& refusal) {
    if (refusal.everyone)
        return QStringLiteral(" (every user)");
    return QStringLiteral(" (group %1%2)")
        .arg(refusal.group, refusal.others.isEmpty()
                                ? QString()
                                : QStringLiteral(": ") + refusal.others.join(QStringLiteral(", ")));
}

// The walk from the base folder: the folder reached so far and how.
struct Walk {
    VazeFileHandle folder;
    QString resolvedPath;
    bool linked = false;
    int links = 0;
    QString failure = {};
    VazeFileRefusal refusal = {};
    // The failure is a folder the path itself names that does not exist (no link on the way).
    bool missing = false;

    // `message` for the log, where it says more than "<path>: <fault>".
    bool fail(const QString& path, const VazeFileFault& fault, const QString& message = {},
              VazeFileRefusal::Reason reason = VazeFileRefusal::Reason::unusable) {
        failure = message.isEmpty() ? VazeFileFailure{path, fault}.text() : message;
        refusal = {reason, path, false, {}, {}, fault};
        return false;
    }

    bool systemFailure(const QString& path, int code) { return fail(path, systemFault(code)); }

    // The rule for every folder on the way; `own` (a folder of the studio's that it reached without a link)
    // is tightened instead of refused; `exact` (the folder prepared for the studio) loses every group and
    // other bit.
    bool accept(VazeFileHandle next, const QString& path, bool own, bool exact) {
        struct stat info {};
        if (::fstat(next.fd(), &info) != 0)
            return systemFailure(path, errno);
        if (!S_ISDIR(info.st_mode))
            return fail(path, {Fault::notAFolder});
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            return fail(path, {Fault::otherOwner},
                        QStringLiteral("leads through \"%1\", which belongs to another user").arg(path),
                        VazeFileRefusal::Reason::otherOwner);
        const bool mine = own && info.st_uid == ::geteuid();
        const mode_t mode = info.st_mode & 07777;
        if (mine && exact && (mode & 077) != 0) {
            if (::fchmod(next.fd(), mode & ~mode_t(077)) != 0)
                return systemFailure(path, errno);
        } else if (auto others = othersWriting(info, path)) {
            if (!mine) {
                fail(path, others->fault,
                     QStringLiteral("leads through \"%1\", which other users may change%2")
                         .arg(path, writersText(*others)));
                refusal = std::move(*others);
                return false;
            }
            if (::fchmod(next.fd(), mode & ~mode_t(077)) != 0)
                return systemFailure(path, errno);
        }
        folder = std::move(next);
        resolvedPath = path;
        return true;
    }

    bool startAt(const QString& path, bool create) {
        const QByteArray native = QFile::encodeName(path);
        int fd = retrying([&] { return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0 && errno == ENOENT && create) {
            if (const auto failed = VazeFileSystem::createDirectories(path, kOwnFolderMode))
                return fail(path, {Fault::cannotCreateFolder, errno}, *failed);
            fd = retrying([&] { return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        }
        if (fd < 0) {
            missing = errno == ENOENT && !linked;
            return systemFailure(path, errno);
        }
        return accept(VazeFileHandle(fd), path, false, false);
    }

    // Enters one component. `create` makes a missing folder (0700); `named` marks a component of the
    // studio's path (not of a link's target), `own` one of the studio's own folders (below the base, not
    // shared with other programs), `last` the folder the caller asked for.
    bool enter(const QByteArray& name, bool create, bool named, bool own, bool last) {
        if (name.isEmpty() || name == ".")
            return true;
        if (name == "..") {
            const int fd = openFolderAt(folder.fd(), "..");
            if (fd < 0)
                return systemFailure(resolvedPath + QStringLiteral("/.."), errno);
            const qsizetype slash = resolvedPath.lastIndexOf(u'/');
            return accept(VazeFileHandle(fd), slash > 0 ? resolvedPath.left(slash) : QStringLiteral("/"),
                          false, false);
        }
        const QString path = joined(resolvedPath, name);
        for (int round = 0;; ++round) {
            const int fd = openFolderAt(folder.fd(), name.constData());
            if (fd >= 0)
                return accept(VazeFileHandle(fd), path, own && named && !linked,
                              create && own && last && !linked);
            const int code = errno;
            if (code == ENOENT && create && named && round < 8) {
                if (!VazeFileSystem::makeFolderAt(folder.fd(), name.constData(), kOwnFolderMode) &&
                    errno != EEXIST)
                    return fail(path, {Fault::cannotCreateFolder, errno});
                continue;
            }
            missing = code == ENOENT && named && !linked;
            if (code != ELOOP && code != ENOTDIR)
                return systemFailure(path, code);
            const auto target = linkTarget(folder.fd(), name);
            if (!target)
                return fail(path, {Fault::notAFolder});
            return follow(*target, path);
        }
    }

    // Goes where a link at `path` points: every component a folder, by the same rule.
    bool follow(const QByteArray& target, const QString& path) {
        if (++links > kMaxLinks)
            return fail(path, {Fault::tooManyLinks});
        linked = true;
        if (target.isEmpty())
            return fail(path, {Fault::linkToNothing});
        if (target.startsWith('/') && !startAt(QStringLiteral("/"), false))
            return false;
        for (const QByteArray& part : target.split('/'))
            if (!enter(part, false, false, false, false))
                return false;
        return true;
    }
};

// Whether `path` is `folder` or lies in it (both clean and absolute).
bool liesIn(const QString& path, const QString& folder) {
    return path.startsWith(folder) &&
           (path.size() == folder.size() || folder.endsWith(u'/') || path[folder.size()] == u'/');
}

// The base folder a path starts from, the components below it, and how many of them lead to a folder the
// studio shares with other programs (never tightened; a path outside the base has no folder of its own).
struct Split {
    QString base;
    QList<QByteArray> parts;
    qsizetype shared = 0;
};

// Folders in the XDG bases that other programs use too, below the base that holds them.
qsizetype sharedDepth(const QString& base, const QList<QByteArray>& parts) {
    const bool autostart = base == QDir::cleanPath(vazeUserConfigDirectory()) && !parts.isEmpty() &&
                           parts.first() == "autostart";
    return autostart ? 1 : 0;
}

// A path outside the base starts at "/".
Split splitFromBase(const QString& path, const QString& givenBase) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString base = QDir::cleanPath(givenBase.isEmpty() ? vazeOwnBaseFolder(absolute) : givenBase);
    const bool inside = liesIn(absolute, base);
    QList<QByteArray> parts;
    for (const QString& part : absolute.mid(inside ? base.size() : 0).split(u'/', Qt::SkipEmptyParts))
        parts.append(QFile::encodeName(part));
    const qsizetype shared = inside ? sharedDepth(base, parts) : parts.size();
    return {inside ? base : QStringLiteral("/"), parts, shared};
}

// `missing`, when given, tells a folder the path names that does not exist yet from a refusal.
// `exactLast`: the folder reached is the studio's own folder (private), not only the one a file is in.
std::optional<VazeOwnFolder> walkTo(const Split& split, bool create, bool exactLast, QString* error,
                                    const QString& shownPath, VazeFileRefusal* refusal,
                                    bool* missing = nullptr) {
    Walk walk;
    const QList<QByteArray>& parts = split.parts;
    bool ok = walk.startAt(split.base, create);
    for (qsizetype i = 0; ok && i < parts.size(); ++i)
        ok = walk.enter(parts[i], create, true, i >= split.shared, exactLast && i + 1 == parts.size());
    if (missing)
        *missing = !ok && walk.missing;
    if (!ok) {
        if (error)
            *error = walk.failure.startsWith(u'"')
                         ? walk.failure
                         : QStringLiteral("\"%1\": %2").arg(shownPath, walk.failure);
        if (refusal) {
            *refusal = walk.refusal;
            if (refusal->path.isEmpty())
                refusal->path = shownPath;
        }
        return std::nullopt;
    }
    return VazeOwnFolder{std::move(walk.folder), walk.resolvedPath, walk.linked};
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

QString vazeOwnBaseFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString candidates[] = {
        vazeUserConfigDirectory(),
        vazeApplicationSupportDirectory(),
        vazeUserCacheDirectory(),
        QDir::isAbsolutePath(qEnvironmentVariable("XDG_RUNTIME_DIR"))
            ? QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"))
            : QString(),
    };
    QString best;
    for (const QString& base : candidates)
        if (!base.isEmpty() && base.size() > best.size() && absolute != base && liesIn(absolute, base))
            best = base;
    return best.isEmpty() ? QFileInfo(absolute).path() : best;
}

std::optional<VazeOwnFolder> vazeOpenOwnFolder(const QString& folder, bool create, QString* error,
                                               const QString& base, VazeFileRefusal* refusal) {
    if (folder.isEmpty()) {
        setFailure(error, refusal, folder, {Fault::noName});
        return std::nullopt;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A folder's base is the XDG folder holding it, else the folder above it.
    const QString from = base.isEmpty() ? vazeOwnBaseFolder(absolute) : base;
    return walkTo(splitFromBase(absolute, from), create, true, error, absolute, refusal);
}

namespace {

std::optional<VazeOwnEntry> locate(const QString& path, bool createFolders, bool keepLink, QString* error,
                                   const QString& base, VazeFileRefusal* refusal, bool* missing = nullptr) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty()) {
        setFailure(error, refusal, path, {Fault::noName});
        return std::nullopt;
    }
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    Split split = splitFromBase(absolute, base.isEmpty() ? vazeOwnBaseFolder(absolute) : base);
    if (split.parts.isEmpty()) {
        setFailure(error, refusal, path, {Fault::isAFolder});
        return std::nullopt;
    }
    QByteArray name = split.parts.takeLast();
    auto folder = walkTo(split, createFolders, false, error, absolute, refusal, missing);
    if (!folder)
        return std::nullopt;
    VazeOwnEntry entry{std::move(*folder), std::move(name), false};
    if (keepLink)
        return entry;
    Walk walk{std::move(entry.folder.handle), entry.folder.resolvedPath, entry.folder.linked};
    // The link at `shown` cannot be used; the log names the path asked for too.
    const auto refuseLink = [&](const QString& shown, const VazeFileFault& fault) {
        if (error)
            *error = QStringLiteral("\"%1\": \"%2\" %3").arg(path, shown, vazeFileFaultText(fault));
        if (refusal)
            *refusal = {VazeFileRefusal::Reason::unusable, shown, false, {}, {}, fault};
        return std::nullopt;
    };
    for (;;) {
        const auto target = linkTarget(walk.folder.fd(), entry.name);
        if (!target)
            break;
        const QString shown = joined(walk.resolvedPath, entry.name);
        const qsizetype slash = target->lastIndexOf('/');
        const QByteArray last = target->mid(slash + 1);
        entry.linked = true;
        if (last.isEmpty() || last == "." || last == "..")
            return refuseLink(shown, {Fault::notARegularFile});
        if (!walk.follow(slash < 0 ? QByteArray(".") : target->left(std::max<qsizetype>(slash, 1)), shown)) {
            if (error)
                *error = QStringLiteral("\"%1\": %2").arg(path, walk.failure);
            if (refusal)
                *refusal = walk.refusal;
            return std::nullopt;
        }
        entry.name = last;
        struct stat info {};
        if (::fstatat(walk.folder.fd(), entry.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return refuseLink(shown, {Fault::linkToNothing});
    }
    entry.folder = VazeOwnFolder{std::move(walk.folder), walk.resolvedPath, walk.linked};
    return entry;
}

} // namespace

std::optional<VazeOwnEntry> vazeLocateOwnFile(const QString& path, bool createFolders, bool keepLink,
                                              QString* error, const QString& base, VazeFileRefusal* refusal) {
    return locate(path, createFolders, keepLink, error, base, refusal);
}

VazeFileHandle vazeOpenOwnFile(const QString& path, int accessFlags, const VazeOwnFileOptions& options,
                               QString* error) {
    const auto entry = vazeLocateOwnFile(path, false, false, error, options.base, options.refusal);
    if (!entry)
        return {};
    // Every refusal past the folders, with why.
    const auto refuse = [&](const VazeFileFault& fault,
                            VazeFileRefusal::Reason reason =
                                VazeFileRefusal::Reason::unusable) -> VazeFileHandle {
        setError(error, path, fault);
        if (options.refusal)
            *options.refusal = {reason, path, false, {}, {}, fault};
        return {};
    };
    const int at = entry->folder.handle.fd();
    const char* name = entry->name.constData();
    const auto openHere = [&](int flags, mode_t mode = 0) {
        return retrying(
            [&] { return ::openat(at, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode); });
    };
    bool created = false;
    int fd = openHere(accessFlags);
    // Another process may create or remove the file between the two opens: a few rounds settle it. A link
    // leads to a file that exists; one that is gone now is not made anew in the link's place.
    for (int round = 0; fd < 0 && errno == ENOENT && options.create && !entry->linked && round < 8; ++round) {
        fd = openHere(accessFlags | O_CREAT | O_EXCL, kOwnFileMode);
        if (fd >= 0)
            created = true;
        else if (errno == EEXIST)
            fd = openHere(accessFlags);
    }
    if (fd < 0)
        return refuse(openFailure(errno));
    VazeFileHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refuse(systemFault(errno));
    if (!S_ISREG(info.st_mode))
        return refuse({Fault::notARegularFile});
    if (info.st_uid != ::geteuid() && !(options.acceptSystemFiles && info.st_uid == 0))
        return refuse({Fault::otherOwner}, VazeFileRefusal::Reason::otherOwner);
    if (options.refuseSharedWritable) {
        if (auto others = othersWriting(info, path)) {
            if (error)
                *error = VazeFileFailure{path, others->fault}.text() + writersText(*others);
            if (options.refusal)
                *options.refusal = std::move(*others);
            return {};
        }
    }
    // The umask may have narrowed the mode further; a private file is exactly 0600.
    if (created && (info.st_mode & 07777) != kOwnFileMode && ::fchmod(fd, kOwnFileMode) != 0)
        return refuse(systemFault(errno));
    // Reads and writes of a regular file never wait anyway; clearing the flag keeps them ordinary.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

std::optional<QByteArray> vazeReadOpenFile(int fd, qsizetype limit, const QString& path, QString* error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, path, systemFault(errno));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        setError(error, path, {Fault::tooLarge, 0, limit});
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
            setError(error, path, systemFault(errno));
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
        if (error)
            *error = QStringLiteral("\"%1\": no size allowed").arg(path);
        return std::nullopt;
    }
    VazeOwnFileOptions reading = options;
    reading.create = false;
    const VazeFileHandle file = vazeOpenOwnFile(path, O_RDONLY, reading, error);
    if (!file)
        return std::nullopt;
    return vazeReadOpenFile(file.fd(), limit, path, error);
}

std::optional<QString> vazeCheckSettingsFile(const QString& path, VazeFileRefusal* refusal) {
    QString failure;
    bool missing = false;
    const auto entry = locate(path, false, false, &failure, {}, refusal, &missing);
    // A folder not made yet holds nothing to refuse: Qt makes it, as we would.
    if (!entry)
        return missing ? std::nullopt : std::optional(failure);
    struct stat info {};
    if (::fstatat(entry->folder.handle.fd(), entry->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT)
        return std::nullopt;
    if (!vazeOpenOwnFile(path, O_RDONLY, {.refusal = refusal}, &failure))
        return failure;
    return std::nullopt;
}

std::optional<QString> vazePrepareOwnFolder(const QString& folder, VazeFileRefusal* refusal) {
    QString failure;
    if (!vazeOpenOwnFolder(folder, true, &failure, {}, refusal))
        return failure;
    return std::nullopt;
}

void vazeIgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

int vazeRemoveStaleTemporaryFiles(const QString& folder, const QString& fileName, int minimumAgeSeconds) {
    // The folder as the file's own writes reach it.
    const auto opened = vazeLocateOwnFile(folder + u'/' + fileName, false, true);
    const int listed = opened ? ::dup(opened->folder.handle.fd()) : -1;
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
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
