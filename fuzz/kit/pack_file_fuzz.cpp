// Arbitrary bytes as a custom language pack file, loaded the way the studio loads a language: never a
// crash, nothing from a file over the size limit, and no translation over the length limit taken. The
// first byte chooses the form (bit 0: LZFSE-compressed) and whether the file is padded with spaces to just
// under, at or just over the size limit (bits 1-2).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QString>
#include <QStringList>

#include "FuzzScratchFolder.h"
#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationPack.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const FuzzScratchFolder scratch("vederirur-fuzz-packs-");
    const std::filesystem::path& folder = scratch.path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    const bool compressed = data[0] & 1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto limit = static_cast<std::size_t>(vazeLanguagePackFileLimit);
    if (const int pad = (data[0] >> 1) % 4; pad != 0 && !compressed && bytes.size() < limit)
        bytes.resize(limit - 2 + static_cast<std::size_t>(pad), ' ');
    std::ofstream(folder / (compressed ? "de.json.lzfse" : "de.json"), std::ios::binary) << bytes;

    const auto catalog =
        vazeLoadLanguageCatalog(QStringList{QString::fromStdString(folder.string())}, QStringLiteral("de"));
    if (!catalog)
        std::abort();
    if (bytes.size() > limit && !catalog->isEmpty())
        std::abort();
    for (auto it = catalog->strings.begin(); it != catalog->strings.end(); ++it)
        if (it.value().size() > vazeTranslationLengthLimit)
            std::abort();
    return 0;
}
