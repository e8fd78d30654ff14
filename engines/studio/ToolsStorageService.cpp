#include "studio/ToolsStorageService.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/StructuredValue.h"
#include "base/VedeRirurError.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

namespace VedeRirurCore {
namespace {

constexpr mode_t settingsFileMode = 0600;
constexpr mode_t settingsFolderMode = 0700;
// A save finishes within milliseconds; a temporary file this old was left by a killed one.
constexpr time_t staleTemporarySeconds = 60;
// mkstemp's random part.
constexpr std::size_t temporaryRandomLength = 6;

std::string errorText(int code) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return strerror_r(code, buffer, sizeof buffer);
}

std::string describe(const std::filesystem::path& path, const std::string& what) {
    return path.string() + ": " + what;
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Never through a link, never waiting on a FIFO or a device.
int openNoFollow(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string openFailure(int code) {
    if (code == ELOOP)
        return "is a symbolic link";
    if (code == ENXIO)
        return "is not a regular file";
    return errorText(code);
}

// Files written past RLIMIT_FSIZE fail with EFBIG instead of killing the process.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

// Where the settings bytes live: the settings file itself, or the regular file of this user's its link
// points at. Nothing (and `error`) for anything else in its place: a dangling link, a link to another
// user's file or to something that is no file, a folder, a FIFO, a device.
struct Location {
    std::filesystem::path file;
    bool exists = false;
};

std::optional<Location> locate(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return Location{path, false};
        error = describe(path, errorText(errno));
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode))
        return Location{path, true};
    if (!S_ISLNK(info.st_mode)) {
        error = describe(path, "is not a regular file");
        return std::nullopt;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        error = describe(path, "is a link to nothing");
        return std::nullopt;
    }
    std::filesystem::path target(resolved);
    std::free(resolved);
    struct stat targetInfo {};
    if (::lstat(target.c_str(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        targetInfo.st_uid != ::geteuid()) {
        error = describe(path, "links to something other than a file of yours");
        return std::nullopt;
    }
    return Location{std::move(target), true};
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
    std::string problem;
};

std::optional<ToolsConfig> decodeFile(const std::string& bytes) {
    try {
        return ToolsConfig::decoded(JSONParser(bytes).parseRoot());
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
}

Stored readStored(const Location& where) {
    using enum Stored::State;
    if (!where.exists)
        return {};
    const Descriptor file(openNoFollow(where.file, O_RDONLY));
    if (!file) {
        if (errno == ENOENT)
            return {};
        return {unusable, std::nullopt, describe(where.file, openFailure(errno))};
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        return {unusable, std::nullopt, describe(where.file, errorText(errno))};
    if (!S_ISREG(info.st_mode))
        return {unusable, std::nullopt, describe(where.file, "is not a regular file")};
    if (info.st_uid != ::geteuid())
        return {unusable, std::nullopt, describe(where.file, "belongs to another user")};
    if (static_cast<std::uintmax_t>(info.st_size) > toolsSettingsFileLimit)
        return {unusable, std::nullopt,
                describe(where.file,
                         "is larger than the " + std::to_string(toolsSettingsFileLimit) + " bytes allowed")};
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
            return {unusable, std::nullopt, describe(where.file, errorText(errno))};
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (total > toolsSettingsFileLimit)
        return {unusable, std::nullopt, describe(where.file, "is larger than allowed")};
    bytes.resize(total);
    if (auto config = decodeFile(bytes))
        return {usable, std::move(config), {}};
    return {unusable, std::nullopt, describe(where.file, "does not hold a settings record")};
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
std::string hiddenName(const std::filesystem::path& file, std::string_view suffix) {
    std::string name(1, '.');
    name += file.filename().string();
    name += suffix;
    return name;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Replaces `target` so that a reader sees either the old or the new whole file: a temporary file in the
// same folder, flushed to disk, then renamed over the target; the folder entry is flushed too. A file it
// replaces keeps its permissions; a new one is 0600.
bool writeAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& error) {
    const std::filesystem::path folder = folderOf(target);
    std::string pattern = (folder / hiddenName(target, ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = describe(folder, errorText(errno));
        return false;
    }
    struct stat existing {};
    const mode_t mode = ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                            ? existing.st_mode & 07777
                            : settingsFileMode;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(pattern.c_str(), target.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        error = describe(target, errorText(code));
        return false;
    }
    if (const Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folderFd)
        ::fsync(folderFd.fd());
    return true;
}

// Moves a settings file that cannot be used out of the way, to the first free "<name>.invalid" name.
// False when it could not be moved: the save must then not write over it.
bool keepAside(const std::filesystem::path& file, std::string& error) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::filesystem::path kept = file;
        kept += ".invalid";
        if (attempt > 1) {
            kept += '.';
            kept += std::to_string(attempt);
        }
        struct stat info {};
        if (::lstat(kept.c_str(), &info) == 0 || errno != ENOENT)
            continue;
        if (::rename(file.c_str(), kept.c_str()) == 0)
            return true;
        error = describe(file, "cannot be kept aside: " + errorText(errno));
        return false;
    }
    error = describe(file, "cannot be kept aside");
    return false;
}

// Makes the folder (and those above it) exist, new ones 0700; the folder itself must be a real folder of
// this user's, and loses group and other permissions through the opened folder.
bool prepareFolder(const std::filesystem::path& folder, std::string& error) {
    const std::string native = folder.string();
    for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
        const std::string part = native.substr(0, slash);
        struct stat info {};
        if (!part.empty() && ::mkdir(part.c_str(), settingsFolderMode) != 0 &&
            !(errno == EEXIST && ::stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
            error = describe(part, errorText(errno == EEXIST ? ENOTDIR : errno));
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    const Descriptor fd(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.fd(), &info) != 0) {
        error = describe(folder, errno == ELOOP || errno == ENOTDIR ? "is not a folder" : errorText(errno));
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        error = describe(folder, "belongs to another user");
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.fd(), info.st_mode & 0700) != 0) {
        error = describe(folder, errorText(errno));
        return false;
    }
    return true;
}

// The lock every studio saving this file holds while it reads, merges and writes.
std::optional<Descriptor> lockSettings(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path path = folderOf(file) / hiddenName(file, ".lock");
    Descriptor lock(openNoFollow(path, O_RDWR | O_CREAT, settingsFileMode));
    struct stat info {};
    if (!lock || ::fstat(lock.fd(), &info) != 0) {
        error = describe(path, openFailure(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        error = describe(path, "is not a lock file of yours");
        return std::nullopt;
    }
    while (::flock(lock.fd(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = describe(path, errorText(errno));
            return std::nullopt;
        }
    }
    return lock;
}

bool isFinite(const ToolsConfig& config) {
    return std::ranges::all_of(config.recentSwatches, [](const ColorValue& color) {
        return std::isfinite(color.red) && std::isfinite(color.green) && std::isfinite(color.blue) &&
               std::isfinite(color.alpha);
    });
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

ToolsStorageService::ToolsStorageService(std::optional<std::filesystem::path> fileURL)
    : fileURL_(fileURL ? std::move(*fileURL) : defaultFileURL()) {}

std::filesystem::path ToolsStorageService::defaultFileURL() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is ignored, as XDG base directories must be absolute.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeFolder() / ".config";
    return base / "VedeRirur" / "config.json";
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

ToolsConfig ToolsStorageService::loadConfig(std::string* problem) const {
    std::string error;
    const auto where = locate(fileURL_, error);
    Stored stored = where ? readStored(*where) : Stored{Stored::State::unusable, std::nullopt, error};
    if (problem)
        *problem = stored.problem;
    return stored.config ? std::move(*stored.config) : defaultConfig();
}

ToolsConfigSave ToolsStorageService::saveChange(const ToolsConfig& current,
                                                const std::function<void(ToolsConfig&)>& change) const {
    ignoreFileSizeSignal();
    ToolsConfigSave result;
    if (!prepareFolder(folderOf(fileURL_), result.error))
        return result;
    const auto lock = lockSettings(fileURL_, result.error);
    if (!lock)
        return result;
    const auto where = locate(fileURL_, result.error);
    if (!where)
        return result;
    const Stored stored = readStored(*where);
    ToolsConfig next = current;
    if (stored.config) {
        next = *stored.config;
        change(next);
    }
    // JSON has no text for NaN or infinities: such a record is not encoded, as an encoder would refuse it.
    if (!isFinite(next)) {
        result.error = "a colour is not a finite number";
        return result;
    }
    if (stored.state == Stored::State::unusable && !keepAside(where->file, result.error))
        return result;
    const std::string text = JSONCodec::serialize(next.encoded(), 2, true, 0, true);
    if (writeAtomically(where->file, text, result.error))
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
    const std::filesystem::path folder = folderOf(fileURL_);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const std::string prefix = hiddenName(fileURL_, ".");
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
