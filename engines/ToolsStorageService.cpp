#include "ToolsStorageService.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JSONCodec.h"
#include "JSONParser.h"
#include "StructuredValue.h"
#include "VedeRirurError.h"

namespace VedeRirurCore {
namespace {

// The bytes of a regular file; nothing for anything else. A folder, a FIFO or a device in the file's
// place would otherwise throw from the stream, block, or never end.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace();
        bytes->reserve(static_cast<std::size_t>(std::min<off_t>(status.st_size, 1 << 20)));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                bytes.reset();
                break;
            }
            if (n == 0)
                break;
            bytes->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<ToolsConfig> decodeFile(const std::string& bytes) {
    try {
        return ToolsConfig::decoded(JSONParser(bytes).parseRoot());
    } catch (const VedeRirurError&) {
        return std::nullopt;
    }
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces `target` so that a reader sees either the old or the new whole file: a temporary file in the
// same folder, flushed to disk, then renamed over the target; the folder entry is flushed too.
bool writeAtomically(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(pattern.c_str(), target.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return false;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

// Moves a settings file that cannot be read or does not decode out of the way, to the first free
// "<name>.invalid" name. False when something is there that could not be checked or moved: the save must
// then not write over it.
bool keepUnusableFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode))
        return true;
    if (const auto bytes = readWholeFile(file); bytes && decodeFile(*bytes))
        return true;
    std::error_code ec;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string suffix = ".invalid";
        if (attempt > 1) {
            suffix += '.';
            suffix += std::to_string(attempt);
        }
        std::filesystem::path kept = file;
        kept += suffix;
        if (std::filesystem::exists(kept, ec) || ec)
            continue;
        std::filesystem::rename(file, kept, ec);
        return !ec;
    }
    return false;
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

ToolsConfig ToolsStorageService::loadConfig() const {
    const auto bytes = readWholeFile(fileURL_);
    if (!bytes)
        return defaultConfig();
    if (auto config = decodeFile(*bytes))
        return std::move(*config);
    return defaultConfig();
}

bool ToolsStorageService::saveConfig(const ToolsConfig& config) const {
    std::error_code ec;
    if (fileURL_.has_parent_path()) {
        std::filesystem::create_directories(fileURL_.parent_path(), ec);
        if (ec)
            return false;
    }
    // JSON has no text for NaN or infinities: such a record is not encoded, as an encoder would refuse it.
    for (const ColorValue& color : config.recentSwatches)
        if (!std::isfinite(color.red) || !std::isfinite(color.green) || !std::isfinite(color.blue) ||
            !std::isfinite(color.alpha))
            return false;
    const std::string text = JSONCodec::serialize(config.encoded(), 2, true, 0, true);
    if (!keepUnusableFile(fileURL_))
        return false;
    return writeAtomically(fileURL_, text);
}

} // namespace VedeRirurCore
