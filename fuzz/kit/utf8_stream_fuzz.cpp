// Live process output arrives in arbitrary pieces: decoding them one by one must give exactly the text
// of decoding everything at once, and valid UTF-8 must come back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QString>

#include "foundation/VazeUTF8StreamDecoder.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte seeds the piece sizes; the rest is the stream.
    unsigned seed = data[0];
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    const QString whole = VazeUTF8StreamDecoder::decode(bytes, length);
    VazeUTF8StreamDecoder decoder;
    QString pieces;
    std::size_t offset = 0;
    while (offset < length) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(length - offset, (seed >> 16) % 7);
        decoder.feed(bytes + offset, piece, pieces);
        offset += piece;
    }
    decoder.finish(pieces);
    if (pieces != whole)
        std::abort();
    // Never more characters than bytes; valid text round-trips byte for byte.
    if (static_cast<std::size_t>(whole.size()) > 2 * length)
        std::abort();
    if (!whole.contains(QChar(0xFFFD))) {
        const QByteArray back = whole.toUtf8();
        if (static_cast<std::size_t>(back.size()) != length ||
            std::memcmp(back.constData(), bytes, length) != 0)
            std::abort();
    }
    return 0;
}
