#pragma once

#include <filesystem>
#include <optional>

#include "ToolsConfig.h"

namespace VedeRirurCore {

// The tool settings file: pretty JSON with sorted keys, replaced atomically on every save.
class ToolsStorageService {
public:
    // The given file, or defaultFileURL() when none is given.
    explicit ToolsStorageService(std::optional<std::filesystem::path> fileURL = std::nullopt);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // $XDG_CONFIG_HOME/VedeRirur/config.json; without an absolute XDG_CONFIG_HOME, ~/.config instead.
    static std::filesystem::path defaultFileURL();
    // What loadConfig() returns when there is no readable stored record.
    static ToolsConfig defaultConfig();

    // The stored record, or defaultConfig() when the file is missing, unreadable or does not decode.
    // Never fails and never writes.
    ToolsConfig loadConfig() const;
    // Writes the whole record (creating missing folders); false when nothing was written. A file already
    // there that cannot be read or does not decode is first kept beside it as "<name>.invalid", so a save
    // never destroys settings the user may want back; where it cannot be kept aside, nothing is written.
    bool saveConfig(const ToolsConfig& config) const;

private:
    std::filesystem::path fileURL_;
};

} // namespace VedeRirurCore
