// Bookmark data read back from settings that another program may have written: any bytes decode without
// crashing, and whatever decodes encodes to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "foundation/VazeSecurityBookmarkStore.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto decoded = VazeBookmarkData::decode(bytes);
    if (decoded && VazeBookmarkData::decode(decoded->encoded()) != decoded)
        std::abort();
    return 0;
}
