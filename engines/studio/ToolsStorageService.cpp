#include "studio/ToolsStorageService.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/StructuredValue.h"
#include "base/VedeRirurError.h"
#include "studio/OwnedPath.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

namespace VedeRirurCore {
namespace {

constexpr mode_t settingsFileMode = 0600;
// A save finishes within milliseconds; a temporary file this old was left by a killed one.
constexpr time_t staleTemporarySeconds = 60;
// The random part of a temporary name.
constexpr std::size_t temporaryRandomLength = 6;

using Fault = OwnedFault::Kind;

OwnedFailure systemFailure(const std::filesystem::path& path, int code) {
    return {path, {Fault::systemError, code}};
}

// Files written past RLIMIT_FSIZE fail with EFBIG instead of killing the process.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path configHome() {
    // A relative XDG_CONFIG_HOME is ignored, as XDG base directories must be absolute.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    return homeFolder() / ".config";
}

// Where the settings path is resolved from: the configuration folder holding it, else its own folder.
std::filesystem::path baseFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = std::filesystem::absolute(folderOf(file)).lexically_normal();
    const std::filesystem::path below = folder.lexically_relative(configHome().lexically_normal());
    if (!below.empty() && below != "." && *below.begin() != "..")
        return configHome();
    return folder;
}

// The stored record, judged from one read: absent, usable, or unusable (unreadable, another user's, too
// large, or not a record) and then never read again.
struct Stored {
    enum class State {
        absent,
        usable,
        unusable
    } state = State::absent;
    std::optional<ToolsConfig> config;
    std::optional<OwnedFailure> problem;
};

std::optional<ToolsConfig> decodeFile(const std::string& bytes) {
    try {
        return ToolsConfig::decoded(JSONParser(bytes).parseRoot());
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
}

Stored readStored(const OwnedEntry& where) {
    using enum Stored::State;
    const std::filesystem::path shown = where.folder.resolved / where.name;
    OwnedFailure failure;
    const OwnedDescriptor file = openOwnedEntry(where.folder.fd.fd(), where.name, shown, O_RDONLY, failure);
    if (!file) {
        if (failure.fault == OwnedFault{Fault::systemError, ENOENT})
            return {};
        return {unusable, std::nullopt, failure};
    }
    const OwnedFailure tooLarge{shown, {Fault::tooLarge, 0, toolsSettingsFileLimit}};
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        return {unusable, std::nullopt, systemFailure(shown, errno)};
    if (static_cast<std::uintmax_t>(info.st_size) > toolsSettingsFileLimit)
        return {unusable, std::nullopt, tooLarge};
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t total = 0;
    // One byte over the limit at most, should the file grow after fstat.
    while (total <= toolsSettingsFileLimit) {
        if (total == bytes.size())
            bytes.resize(std::min<std::size_t>(toolsSettingsFileLimit + 1, total * 2));
        const ssize_t n = ::read(file.fd(), bytes.data() + total, bytes.size() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {unusable, std::nullopt, systemFailure(shown, errno)};
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (total > toolsSettingsFileLimit)
        return {unusable, std::nullopt, tooLarge};
    bytes.resize(total);
    if (auto config = decodeFile(bytes))
        return {usable, std::move(config), {}};
    return {unusable, std::nullopt, OwnedFailure{shown, {Fault::noSettingsRecord}}};
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// ".<file's name><suffix>", the hidden names beside the settings file. Appended piece by piece: GCC 12's
// -Wrestrict misjudges `"." + std::string` at -O3.
std::string hiddenName(std::string_view file, std::string_view suffix) {
    std::string name(1, '.');
    name += file;
    name += suffix;
    return name;
}

// A new hidden file beside `name`, ".<name>.<six letters or digits>", made 0600 and opened for writing; the
// caller closes it.
std::optional<std::pair<int, std::string>> temporaryBeside(int folder, const std::string& name) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = hiddenName(name, ".");
        for (std::size_t i = 0; i < temporaryRandomLength; ++i)
            temporary += letters[random() % (sizeof letters - 1)];
        const int fd = ::openat(folder, temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, settingsFileMode);
        if (fd >= 0)
            return std::pair{fd, std::move(temporary)};
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// Replaces the entry `name` of an opened folder so that a reader sees either the old or the new whole file: a
// temporary file beside it, flushed to disk, then renamed over it; the folder is flushed too. A file it
// replaces keeps its permissions; a new one is 0600.
bool writeAtomically(const OwnedFolder& folder, const std::string& name, const std::string& bytes,
                     std::optional<OwnedFailure>& failure) {
    const std::filesystem::path shown = folder.resolved / name;
    auto temporary = temporaryBeside(folder.fd.fd(), name);
    if (!temporary) {
        failure = systemFailure(folder.resolved, errno);
        return false;
    }
    const auto& [fd, temporaryName] = *temporary;
    struct stat existing {};
    const mode_t mode = ::fstatat(folder.fd.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISREG(existing.st_mode)
                            ? existing.st_mode & 07777
                            : settingsFileMode;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::renameat(folder.fd.fd(), temporaryName.c_str(), folder.fd.fd(), name.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlinkat(folder.fd.fd(), temporaryName.c_str(), 0);
        failure = systemFailure(shown, code);
        return false;
    }
    ::fsync(folder.fd.fd());
    return true;
}

// Moves the entry at the settings file's place (the file itself, or the link in its place, never the
// link's target) out of the way, to the first free "<name>.invalid" name. False when it could not be moved:
// the save must then not write over it.
bool keepAside(const OwnedFolder& folder, const std::string& name, std::optional<OwnedFailure>& failure) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string kept = name + ".invalid";
        if (attempt > 1)
            kept += '.' + std::to_string(attempt);
        if (::renameat2(folder.fd.fd(), name.c_str(), folder.fd.fd(), kept.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    failure = OwnedFailure{folder.resolved / name, {Fault::cannotKeepAside, errno}};
    return false;
}

// The lock every studio saving this file holds while it reads, merges and writes, beside the settings file.
// Tried without blocking and again every few milliseconds until `wait` has passed: a studio stopped mid-save
// (or a slow network home) costs a bounded wait, then `busy` and nothing written.
std::optional<OwnedDescriptor> lockSettings(const OwnedFolder& folder, const std::string& name,
                                            std::chrono::milliseconds wait, bool& busy,
                                            std::optional<OwnedFailure>& failure) {
    const std::string lockName = hiddenName(name, ".lock");
    const std::filesystem::path shown = folder.resolved / lockName;
    const auto openLock = [&](int flags) {
        return OwnedDescriptor(::openat(folder.fd.fd(), lockName.c_str(),
                                        flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                        settingsFileMode));
    };
    const auto isOwnFile = [](const struct stat& info) {
        return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    };
    // Read-write even though only locked: on an NFS home an exclusive flock needs a file open for writing.
    bool created = false;
    OwnedDescriptor lock = openLock(O_RDWR);
    // Another studio may make or remove it between the two opens: a few rounds settle it.
    for (int round = 0; !lock && errno == ENOENT && round < 8; ++round) {
        lock = openLock(O_RDWR | O_CREAT | O_EXCL);
        if (lock)
            created = true;
        else if (errno == EEXIST)
            lock = openLock(O_RDWR);
    }
    // A lock made under a umask that took the owner's write bit (0400) is the user's own: given its mode
    // back through a descriptor of that very file, and opened again.
    if (!lock && errno == EACCES) {
        const OwnedDescriptor readOnly = openLock(O_RDONLY);
        struct stat info {};
        if (readOnly && ::fstat(readOnly.fd(), &info) == 0 && isOwnFile(info) &&
            ::fchmod(readOnly.fd(), settingsFileMode) == 0)
            lock = openLock(O_RDWR);
        else
            errno = EACCES;
    }
    if (!lock) {
        // O_NOFOLLOW answers ELOOP for a link; a socket answers ENXIO.
        const int code = errno;
        failure = code == ELOOP   ? OwnedFailure{shown, {Fault::symbolicLink}}
                  : code == ENXIO ? OwnedFailure{shown, {Fault::notALockFile}}
                                  : systemFailure(shown, code);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(lock.fd(), &info) != 0) {
        failure = systemFailure(shown, errno);
        return std::nullopt;
    }
    if (!isOwnFile(info)) {
        failure = OwnedFailure{shown, {Fault::notALockFile}};
        return std::nullopt;
    }
    // The umask may have narrowed the mode it was made with.
    if (created && (info.st_mode & 07777) != settingsFileMode && ::fchmod(lock.fd(), settingsFileMode) != 0) {
        failure = systemFailure(shown, errno);
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(lock.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            failure = systemFailure(shown, errno);
            return std::nullopt;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            busy = true;
            failure = OwnedFailure{shown, {Fault::heldByAnotherProgram}};
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return lock;
}

bool isFinite(const ToolsConfig& config) {
    return std::ranges::all_of(config.recentSwatches, [](const ColorValue& color) {
        return std::isfinite(color.red) && std::isfinite(color.green) && std::isfinite(color.blue) &&
               std::isfinite(color.alpha);
    });
}

} // namespace

ToolsStorageService::ToolsStorageService(std::optional<std::filesystem::path> fileURL)
    : fileURL_(fileURL ? std::move(*fileURL) : defaultFileURL()) {}

std::filesystem::path ToolsStorageService::defaultFileURL() {
    return configHome() / "VedeRirur" / "config.json";
}

ToolsConfig ToolsStorageService::defaultConfig() {
    return ToolsConfig{
        {ToolIdentifier::jsonStudio, ToolIdentifier::jwtInspector, ToolIdentifier::colorAndWCAG,
         ToolIdentifier::regexTester},
        {ColorValue(1.0, 0.663, 0.361, 1.0), ColorValue(0.278, 0.902, 0.757, 1.0),
         ColorValue(0.361, 0.769, 1.0, 1.0), ColorValue(0.663, 0.545, 1.0, 1.0)},
        true,
        2,
        false,
    };
}

ToolsConfig ToolsStorageService::loadConfig(std::string* problem,
                                            std::optional<OwnedRefusal>* refusal) const {
    OwnedFailure failure;
    OwnedRefusal refused;
    const auto where = locateOwnedFile(baseFolderOf(fileURL_), fileURL_, false, failure, &refused);
    Stored stored = where ? readStored(*where) : Stored{Stored::State::unusable, std::nullopt, failure};
    // A folder not made yet is no problem: nothing was saved.
    if (!where && !std::filesystem::exists(std::filesystem::symlink_status(folderOf(fileURL_))))
        stored = {};
    if (problem)
        *problem = stored.problem ? stored.problem->text() : std::string();
    if (refusal)
        *refusal = !where && stored.problem ? std::optional(std::move(refused)) : std::nullopt;
    return stored.config ? std::move(*stored.config) : defaultConfig();
}

ToolsConfigSave ToolsStorageService::saveChange(const ToolsConfig& current,
                                                const std::function<void(ToolsConfig&)>& change,
                                                std::chrono::milliseconds lockWait) const {
    ToolsConfigSave result = saveInto(current, change, lockWait);
    if (result.failure)
        result.error = result.failure->text();
    return result;
}

ToolsConfigSave ToolsStorageService::saveInto(const ToolsConfig& current,
                                              const std::function<void(ToolsConfig&)>& change,
                                              std::chrono::milliseconds lockWait) const {
    ignoreFileSizeSignal();
    ToolsConfigSave result;
    const std::filesystem::path base = baseFolderOf(fileURL_);
    OwnedRefusal refused;
    OwnedFailure failure;
    const auto folder = openOwnedFolder(base, folderOf(fileURL_), true, failure, &refused);
    if (!folder) {
        result.failure = std::move(failure);
        result.refusal = std::move(refused);
        return result;
    }
    const std::string name = fileURL_.filename().string();
    const auto lock = lockSettings(*folder, name, lockWait, result.lockBusy, result.failure);
    if (!lock)
        return result;
    auto where = locateOwnedFile(base, fileURL_, false, failure, &refused);
    if (!where) {
        result.failure = std::move(failure);
        result.refusal = std::move(refused);
        return result;
    }
    const Stored stored = readStored(*where);
    ToolsConfig next = current;
    if (stored.config) {
        next = *stored.config;
        change(next);
    }
    // JSON has no text for NaN or infinities: such a record is not encoded, as an encoder would refuse it.
    if (!isFinite(next)) {
        result.failure = OwnedFailure{{}, {Fault::colourNotFinite}};
        return result;
    }
    const std::string text = JSONCodec::serialize(next.encoded(), 2, true, 0, true);
    // What the settings file's place holds and the studio cannot use is set aside whole, a link as a link
    // (its target untouched), and a new file of ours takes the place.
    const bool aside = stored.state == Stored::State::unusable;
    if (aside) {
        // A folder, FIFO or device there is not a file to keep: nothing is written.
        struct stat info {};
        if (::fstatat(folder->fd.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
            result.failure = stored.problem;
            return result;
        }
        if (!keepAside(*folder, name, result.failure))
            return result;
    }
    if (aside ? writeAtomically(*folder, name, text, result.failure)
              : writeAtomically(where->folder, where->name, text, result.failure))
        result.saved = std::move(next);
    return result;
}

bool ToolsStorageService::saveConfig(const ToolsConfig& config, std::string* error) const {
    ToolsConfigSave result = saveChange(config, [&config](ToolsConfig& stored) { stored = config; });
    if (error)
        *error = result.error;
    return result.saved.has_value();
}

int ToolsStorageService::removeStaleTemporaryFiles() const {
    OwnedFailure ignored;
    const auto folder = openOwnedFolder(baseFolderOf(fileURL_), folderOf(fileURL_), false, ignored);
    const int listed = folder ? ::dup(folder->fd.fd()) : -1;
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    const std::string prefix = hiddenName(fileURL_.filename().string(), ".");
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + temporaryRandomLength || !name.starts_with(prefix) ||
            !std::ranges::all_of(name.substr(prefix.size()),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtime <= staleTemporarySeconds)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace VedeRirurCore
