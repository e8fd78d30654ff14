// Arbitrary bytes read as a language pack file, compressed or not: loading never crashes, and the catalog
// it yields answers lookups for any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationPack.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the form (odd: LZFSE-compressed) and is not part of the file.
    const bool compressed = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto catalog = vazeCatalogFromPackData(bytes, compressed);
    if (!catalog)
        std::abort();

    // Look up every key and template pattern of the pack, and a few of their variations.
    const QString probes[] = {QString::fromUtf8(bytes.left(64)), QStringLiteral("Copied 12 items"),
                              QStringLiteral("3 files"), QStringLiteral("ab")};
    for (const QString& probe : probes)
        (void)catalog->lookup(std::nullopt, probe);
    for (auto it = catalog->strings.begin(); it != catalog->strings.end(); ++it)
        if (catalog->lookup(it.key(), it.key()) != it.value())
            std::abort();
    for (const auto* buckets : {&catalog->byPrefix, &catalog->bySuffix})
        for (const auto& [key, bucket] : *buckets)
            for (const CompiledTemplate& compiled : bucket) {
                QString sample;
                for (std::size_t i = 0; i < compiled.sourceLiterals.size(); ++i) {
                    if (i > 0)
                        sample += QStringLiteral("v%1").arg(i);
                    sample += compiled.sourceLiterals[i];
                }
                (void)catalog->lookup(std::nullopt, sample);
            }
    return 0;
}
