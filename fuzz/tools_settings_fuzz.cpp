// Arbitrary bytes as the settings file, read the way the studio reads it at start: never a crash, a record
// only from a file within the size limit, and a record read back re-encodes to itself. The first byte
// chooses whether the rest is padded with spaces to just under, at or just over the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratchFolder.h"
#include "studio/ToolsStorageService.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const FuzzScratchFolder folder("vederirur-fuzz-settings-");
    const std::filesystem::path file = folder.path() / "config.json";
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (const int pad = data[0] % 4; pad != 0 && bytes.size() < toolsSettingsFileLimit)
        bytes.resize(toolsSettingsFileLimit - 2 + static_cast<std::size_t>(pad), ' ');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    std::string problem;
    const ToolsConfig config = ToolsStorageService(file).loadConfig(&problem);
    if (bytes.size() > toolsSettingsFileLimit && problem.empty())
        std::abort();
    if (problem.empty()) {
        const std::string text = JSONCodec::serialize(config.encoded(), 2, true, 0, true);
        const auto again = ToolsConfig::decoded(JSONParser(text).parseRoot());
        if (!again || !(*again == config))
            std::abort();
    }
    return 0;
}
