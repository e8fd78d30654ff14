// HTML entities: decoding any text never crashes, encoded text holds no raw special character, and
// decoding undoes encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Engine::htmlEntitiesDecode(text);
    const std::string encoded = Engine::htmlEntitiesEncode(text);
    if (encoded.find_first_of("<>\"'") != std::string::npos)
        std::abort();
    // Every '&' in the output must start one of the five entities, so raw ampersands must be
    // escaped as well. Searching from amp + 1 visits each one once.
    for (std::size_t amp = encoded.find('&'); amp != std::string::npos; amp = encoded.find('&', amp + 1)) {
        const std::string_view rest = std::string_view(encoded).substr(amp);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
            !rest.starts_with("&quot;") && !rest.starts_with("&#39;"))
            std::abort();
    }
    // Decoding must restore the input byte for byte.
    if (Engine::htmlEntitiesDecode(encoded) != text)
        std::abort();
    return 0;
}
