#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "studio/OwnedPath.h"
#include "studio/ToolsConfig.h"

namespace VedeRirurCore {

// The largest settings file read: a record is a few hundred bytes, so anything near this is no record of
// ours, and it is kept aside without being parsed.
inline constexpr std::uintmax_t toolsSettingsFileLimit = 1024 * 1024;
// How long a save waits at most for another studio's lock on the settings file.
inline constexpr std::chrono::milliseconds toolsSettingsLockWait{2000};

// The answer of a save: the record now stored, or why nothing was written (`failure`, and in English for logs
// `error`).
struct ToolsConfigSave {
    std::optional<ToolsConfig> saved;
    std::optional<OwnedFailure> failure;
    std::string error;
    // Where the rule of ownership refused the way to the file: what the user can act on.
    std::optional<OwnedRefusal> refusal;
    // Another program held the lock for the whole wait: nothing was read or written, and a later try may
    // succeed.
    bool lockBusy = false;
};

// The tool settings file: pretty JSON with sorted keys, replaced atomically on every save. The path is
// resolved from the configuration folder by the rule of ownership (OwnedPath.h), the file is opened without
// waiting on a FIFO, and only a regular file of this user's of at most toolsSettingsFileLimit bytes is read.
// So a dotfile manager's links (the settings file, or its whole folder, linked into the user's own folders)
// are read and saved through: the target is replaced in its own folder and the link stays. Studios sharing
// the file save under a lock file beside it (".<name>.lock", in the settings folder as resolved), each
// merging its own change into what is stored.
class ToolsStorageService {
public:
    // The given file, or defaultFileURL() when none is given.
    explicit ToolsStorageService(std::optional<std::filesystem::path> fileURL = std::nullopt);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // $XDG_CONFIG_HOME/VedeRirur/config.json; without an absolute XDG_CONFIG_HOME, ~/.config instead.
    static std::filesystem::path defaultFileURL();
    // What loadConfig() returns when there is no readable stored record.
    static ToolsConfig defaultConfig();

    // The stored record, or defaultConfig() when the file is missing, refused, unreadable, too large or does
    // not decode; `problem` (when given) then says why (empty for a missing file), and `refusal` (when
    // given) holds why the rule of ownership refused the way. Never fails and writes nothing (the store's
    // own folder may be tightened, as the rule says).
    ToolsConfig loadConfig(std::string* problem = nullptr,
                           std::optional<OwnedRefusal>* refusal = nullptr) const;

    // Applies `change` to the record stored now (re-read under the lock, so another studio's saves since are
    // kept) and writes the result, creating missing folders. Where no usable record is stored, `current`
    // (which already holds the change) is written instead. A file there that cannot be read, is too large or
    // does not decode is first kept beside it as "<name>.invalid", judged from the one read, so a save never
    // destroys settings the user may want back; a link whose target is no settings record is kept aside
    // itself, its target never renamed or written. Where it cannot be kept aside, or the rule of ownership
    // refuses the way (a link into a folder others can write, to another user's file, to nothing), nothing
    // is written and `failure` says why. Another studio's lock is waited for at most `lockWait` (zero: tried
    // once); held longer, the save fails with `lockBusy`.
    ToolsConfigSave saveChange(const ToolsConfig& current, const std::function<void(ToolsConfig&)>& change,
                               std::chrono::milliseconds lockWait = toolsSettingsLockWait) const;
    // Writes the whole record the same way, waiting toolsSettingsLockWait at most for the lock; false (and
    // `error`, when given, says why) when nothing was written.
    bool saveConfig(const ToolsConfig& config, std::string* error = nullptr) const;

    // Removes temporary files a save killed midway left beside the settings file (ours by name, regular,
    // owned by this user, older than a minute). Answers how many went.
    int removeStaleTemporaryFiles() const;

private:
    ToolsConfigSave saveInto(const ToolsConfig& current, const std::function<void(ToolsConfig&)>& change,
                             std::chrono::milliseconds lockWait) const;

    std::filesystem::path fileURL_;
};

} // namespace VedeRirurCore
