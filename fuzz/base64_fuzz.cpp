// Base64: any bytes survive encode then decode in both alphabets, and decoding any text never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Engine::ByteView bytes(data, size);
    for (const bool urlSafe : {false, true}) {
        const std::string encoded = Engine::base64Encode(bytes, urlSafe);
        const Engine::Bytes decoded = Engine::base64DecodeData(encoded, !urlSafe);
        if (decoded.size() != size || !std::equal(decoded.begin(), decoded.end(), data))
            std::abort();
    }
    // The input as text: whatever decodes must decode to the same bytes after one more round.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Engine::Bytes once = Engine::base64DecodeData(text, false);
        if (Engine::base64DecodeData(Engine::base64Encode(once, true), false) != once)
            std::abort();
        (void)Engine::base64Decode(text, true);
    } catch (const VedeRirurError& e) {
        if (e.errorCase() != VedeRirurError::Case::invalidBase64)
            std::abort();
    }
    return 0;
}
