#include "studio/OwnedPath.h"

#include "studio/PrivateGroups.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VedeRirurCore {
namespace {

constexpr mode_t ownFolderMode = 0700;
constexpr int linkBudget = 40;

using Fault = OwnedFault::Kind;

OwnedFault systemFault(int code) {
    return {Fault::systemError, code};
}

template <typename Call>
int again(Call call) {
    int result = -1;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

std::optional<std::string> readLink(int folder, const std::string& name) {
    std::string target(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<std::size_t>(size) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(size));
    return target;
}

// Makes the folder `name` in `at` (AT_FDCWD: a path) 0700 whatever the umask: mkdirat applies it, and 0277
// would leave 0500, in which nothing can be made. The mode is set through a descriptor that needs none of
// the folder's bits (O_PATH) by its /proc name, so it is the folder made and no link put in its place. False
// (errno EEXIST where something was there already) when it was not made.
bool makeOwnFolder(int at, const char* name) {
    if (::mkdirat(at, name, ownFolderMode) != 0)
        return false;
    const OwnedDescriptor made(
        again([&] { return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
    struct stat info {};
    if (!made || ::fstat(made.fd(), &info) != 0)
        return false;
    if ((info.st_mode & 0777) == ownFolderMode)
        return true;
    return ::chmod(("/proc/self/fd/" + std::to_string(made.fd())).c_str(), ownFolderMode) == 0;
}

// A missing base (a fresh ~/.config) is made private like the studio's own folders, not with the umask's
// mode; folders that exist are left as they are. A failure shows when the base is opened.
void makeMissingFolders(const std::filesystem::path& path) {
    std::filesystem::path at;
    for (const std::filesystem::path& part : path) {
        at /= part;
        if (!makeOwnFolder(AT_FDCWD, at.c_str()) && errno != EEXIST)
            return;
    }
}

std::deque<std::string> componentsOf(const std::string& path) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.emplace_back(path, start, end - start);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// One component still to enter, whether the store's own path names it (not a link's target), and whether
// it lies below the base (the store's own folder, not one on the way from the root).
struct Pending {
    std::string name;
    bool named;
    bool own = false;
};

// The walk from the base folder.
class Resolver {
public:
    OwnedFolder at;
    OwnedFailure failure;
    OwnedRefusal refusal;
    int linksLeft = linkBudget;

    // The base: the environment's choice, so it may be reached through links; it is judged like any other.
    bool start(const std::filesystem::path& base, bool create) {
        int fd = again([&] { return ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0 && errno == ENOENT && create) {
            makeMissingFolders(base);
            fd = again([&] { return ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        }
        if (fd < 0)
            return refuse(base, systemFault(errno));
        return judge(OwnedDescriptor(fd), base, Tighten::never);
    }

    // Walks `pending` down to its end; `create` makes missing folders the path names.
    bool walk(std::deque<Pending> pending, bool create, bool lastIsOwn) {
        while (!pending.empty()) {
            const Pending part = std::move(pending.front());
            pending.pop_front();
            if (part.name == ".")
                continue;
            if (part.name == "..") {
                const int fd =
                    again([&] { return ::openat(at.fd.fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
                if (fd < 0)
                    return refuse(at.resolved / "..", systemFault(errno));
                if (!judge(OwnedDescriptor(fd), at.resolved.parent_path(), Tighten::never))
                    return false;
                continue;
            }
            const std::filesystem::path shown = at.resolved / part.name;
            int fd = again([&] {
                return ::openat(at.fd.fd(), part.name.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            });
            if (fd < 0 && errno == ENOENT && create && part.named) {
                if (!makeOwnFolder(at.fd.fd(), part.name.c_str()) && errno != EEXIST)
                    return refuse(shown, {Fault::cannotCreateFolder, errno});
                fd = again([&] {
                    return ::openat(at.fd.fd(), part.name.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                });
            }
            if (fd >= 0) {
                // The store's own folders are tightened on reading as on writing; a folder made or
                // prepared for the store's file becomes private whatever it was.
                const bool own = part.own && !at.linked;
                const Tighten tighten = !own                                     ? Tighten::never
                                        : create && pending.empty() && lastIsOwn ? Tighten::exact
                                                                                 : Tighten::loose;
                if (!judge(OwnedDescriptor(fd), shown, tighten))
                    return false;
                continue;
            }
            const int code = errno;
            if (code != ELOOP && code != ENOTDIR)
                return refuse(shown, systemFault(code));
            const auto target = readLink(at.fd.fd(), part.name);
            if (!target)
                return refuse(shown, {Fault::notAFolder});
            if (!enterLink(*target, shown))
                return false;
            auto parts = componentsOf(*target);
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                pending.push_front({std::move(*it), false});
        }
        return true;
    }

    // Notes a link to follow; an absolute one starts again at the root.
    bool enterLink(const std::string& target, const std::filesystem::path& shown) {
        if (--linksLeft < 0)
            return refuse(shown, {Fault::tooManyLinks});
        if (target.empty())
            return refuse(shown, {Fault::linkToNothing});
        at.linked = true;
        return target.front() != '/' || start("/", false);
    }

private:
    enum class Tighten {
        never,
        loose,
        exact
    };

    bool refuse(const std::filesystem::path& path, OwnedFault fault,
                OwnedRefusal::Reason reason = OwnedRefusal::Reason::unusable) {
        failure = {path, fault};
        refusal = {reason, path, false, {}, {}, fault};
        return false;
    }

    // Who besides this user may write the folder: nothing when no one.
    static std::optional<OwnedRefusal> othersWriting(const struct stat& info) {
        if ((info.st_mode & S_IWOTH) != 0)
            return OwnedRefusal{
                OwnedRefusal::Reason::othersMayChange, {}, true, {}, {}, {Fault::othersMayChange}};
        if ((info.st_mode & S_IWGRP) == 0)
            return std::nullopt;
        GroupWriters writers = groupWritersOf(info.st_gid);
        if (writers.privateToUser)
            return std::nullopt;
        return OwnedRefusal{OwnedRefusal::Reason::othersMayChange,
                            {},
                            false,
                            std::move(writers.group),
                            std::move(writers.others),
                            {Fault::othersMayChange},
                            writers.userUnlisted};
    }

    bool judge(OwnedDescriptor next, const std::filesystem::path& shown, Tighten tighten) {
        struct stat info {};
        if (::fstat(next.fd(), &info) != 0)
            return refuse(shown, systemFault(errno));
        if (!S_ISDIR(info.st_mode))
            return refuse(shown, {Fault::notAFolder});
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            return refuse(shown, {Fault::otherOwner}, OwnedRefusal::Reason::otherOwner);
        const bool mine = tighten != Tighten::never && info.st_uid == ::geteuid();
        if (mine && tighten == Tighten::exact && (info.st_mode & 077) != 0) {
            if (::fchmod(next.fd(), info.st_mode & 0700) != 0)
                return refuse(shown, systemFault(errno));
        } else if (auto others = othersWriting(info)) {
            if (!mine) {
                refuse(shown, {Fault::othersMayChange});
                others->path = shown;
                refusal = std::move(*others);
                return false;
            }
            if (::fchmod(next.fd(), info.st_mode & 0700) != 0)
                return refuse(shown, systemFault(errno));
        }
        at.fd = std::move(next);
        at.resolved = shown;
        return true;
    }
};

// The part of `path` below `base`, or the whole path from the root when it does not lie there.
std::pair<std::filesystem::path, std::deque<Pending>> split(const std::filesystem::path& base,
                                                            const std::filesystem::path& path) {
    const std::filesystem::path normalBase = std::filesystem::absolute(base).lexically_normal();
    const std::filesystem::path normalPath = std::filesystem::absolute(path).lexically_normal();
    std::filesystem::path below = normalPath.lexically_relative(normalBase);
    const bool inside = !below.empty() && *below.begin() != "..";
    std::deque<Pending> parts;
    for (const std::string& name : componentsOf((inside ? below : normalPath).string()))
        if (name != ".")
            parts.push_back({name, true, inside});
    return {inside || normalPath == normalBase ? normalBase : std::filesystem::path("/"), std::move(parts)};
}

} // namespace

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OwnedDescriptor::~OwnedDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string ownedErrorText(int code) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return strerror_r(code, buffer, sizeof buffer);
}

std::string ownedFaultText(const OwnedFault& fault) {
    switch (fault.kind) {
    case Fault::systemError:
        return ownedErrorText(fault.code);
    case Fault::cannotCreateFolder:
        return "cannot create the folder: " + ownedErrorText(fault.code);
    case Fault::notAFolder:
        return "is not a folder";
    case Fault::isAFolder:
        return "is a folder, not a file";
    case Fault::notARegularFile:
        return "is not a regular file";
    case Fault::symbolicLink:
        return "is a symbolic link";
    case Fault::linkToNothing:
        return "is a link to nothing";
    case Fault::tooManyLinks:
        return "leads through too many links";
    case Fault::otherOwner:
        return "belongs to another user";
    case Fault::othersMayChange:
        return "may be changed by other users";
    case Fault::tooLarge:
        return "is larger than the " + std::to_string(fault.limit) + " bytes allowed";
    case Fault::noSettingsRecord:
        return "does not hold a settings record";
    case Fault::cannotKeepAside:
        return "cannot be kept aside: " + ownedErrorText(fault.code);
    case Fault::notALockFile:
        return "is not a lock file of yours";
    case Fault::heldByAnotherProgram:
        return "is held by another program";
    case Fault::colourNotFinite:
        return "a colour is not a finite number";
    }
    return ownedErrorText(fault.code);
}

std::string OwnedFailure::text() const {
    return path.empty() ? ownedFaultText(fault) : path.string() + ": " + ownedFaultText(fault);
}

std::optional<OwnedFolder> openOwnedFolder(const std::filesystem::path& base,
                                           const std::filesystem::path& folder, bool create,
                                           OwnedFailure& failure, OwnedRefusal* refusal) {
    auto [start, parts] = split(base, folder);
    Resolver resolver;
    if (!resolver.start(start, create) || !resolver.walk(std::move(parts), create, true)) {
        failure = resolver.failure;
        if (refusal)
            *refusal = resolver.refusal;
        return std::nullopt;
    }
    return std::move(resolver.at);
}

std::optional<OwnedEntry> locateOwnedFile(const std::filesystem::path& base,
                                          const std::filesystem::path& file, bool createFolders,
                                          OwnedFailure& failure, OwnedRefusal* refusal) {
    auto [start, parts] = split(base, file);
    Resolver resolver;
    const auto refused = [&] {
        failure = resolver.failure;
        if (refusal)
            *refusal = resolver.refusal;
        return std::nullopt;
    };
    // The entry the way ends at cannot be used.
    const auto unusable = [&](const std::filesystem::path& path, OwnedFault fault) {
        resolver.failure = {path, fault};
        resolver.refusal = {OwnedRefusal::Reason::unusable, path, false, {}, {}, fault};
        return refused();
    };
    if (parts.empty())
        return unusable(file, {Fault::isAFolder});
    OwnedEntry entry;
    entry.name = std::move(parts.back().name);
    parts.pop_back();
    if (!resolver.start(start, createFolders) || !resolver.walk(std::move(parts), createFolders, false))
        return refused();
    // A link in the file's place: its folders by the same rule, then the entry it names.
    while (const auto target = readLink(resolver.at.fd.fd(), entry.name)) {
        const std::filesystem::path shown = resolver.at.resolved / entry.name;
        auto targetParts = componentsOf(*target);
        entry.linked = true;
        if (targetParts.empty() || targetParts.back() == "." || targetParts.back() == ".." ||
            target->back() == '/')
            return unusable(shown, {Fault::notARegularFile});
        entry.name = std::move(targetParts.back());
        targetParts.pop_back();
        std::deque<Pending> folders;
        for (auto& name : targetParts)
            folders.push_back({std::move(name), false});
        if (!resolver.enterLink(*target, shown) || !resolver.walk(std::move(folders), false, false))
            return refused();
        struct stat info {};
        if (::fstatat(resolver.at.fd.fd(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return unusable(shown, {Fault::linkToNothing});
    }
    entry.folder = std::move(resolver.at);
    return entry;
}

OwnedDescriptor openOwnedEntry(int folder, const std::string& name, const std::filesystem::path& shown,
                               int flags, OwnedFailure& failure) {
    OwnedDescriptor file(again([&] {
        return ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }));
    if (!file) {
        const int code = errno;
        // O_NOFOLLOW answers ELOOP for a link; a FIFO without a reader or a socket answers ENXIO.
        failure = {shown, code == ELOOP   ? OwnedFault{Fault::symbolicLink}
                          : code == ENXIO ? OwnedFault{Fault::notARegularFile}
                                          : systemFault(code)};
        errno = code;
        return file;
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        failure = {shown, systemFault(errno)};
        return OwnedDescriptor();
    }
    if (!S_ISREG(info.st_mode)) {
        failure = {shown, {Fault::notARegularFile}};
        return OwnedDescriptor();
    }
    if (info.st_uid != ::geteuid()) {
        failure = {shown, {Fault::otherOwner}};
        return OwnedDescriptor();
    }
    // Reads of a regular file never wait anyway; clearing the flag keeps them ordinary.
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

OwnedDescriptor openOwnedFile(const std::filesystem::path& base, const std::filesystem::path& file,
                              OwnedFailure& failure) {
    const auto entry = locateOwnedFile(base, file, false, failure);
    if (!entry)
        return OwnedDescriptor();
    return openOwnedEntry(entry->folder.fd.fd(), entry->name, entry->folder.resolved / entry->name, O_RDONLY,
                          failure);
}

} // namespace VedeRirurCore
