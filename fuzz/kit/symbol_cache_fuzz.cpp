// Symbol cache files from the user's cache folder: any bytes give images within the limits or nothing, and
// what is accepted writes back to a file that reads as the same images.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "design/VazeSymbolCache.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto images = VazeSymbolCache::decode(bytes, "fuzz");
    if (!images)
        return 0;
    if (images->size() > VazeSymbolCache::maxEntries)
        std::abort();
    for (const QImage& image : *images)
        if (image.width() > VazeSymbolCache::maxSide || image.height() > VazeSymbolCache::maxSide ||
            image.format() != QImage::Format_ARGB32_Premultiplied)
            std::abort();
    const auto again = VazeSymbolCache::decode(VazeSymbolCache::encode(*images, "fuzz"), "fuzz");
    if (!again || *again != *images)
        std::abort();
    return 0;
}
