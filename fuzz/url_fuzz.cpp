// URL coding and breakdown: no crash on any text, and percent-encoding round-trips UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const URLParsedBreakdown parts = Engine::parseURL(text);
        // Query items must carry their own position as id.
        for (std::size_t i = 0; i < parts.queryItems.size(); ++i)
            if (parts.queryItems[i].id != static_cast<std::int64_t>(i))
                std::abort();
    } catch (const VedeRirurError& e) {
        // invalidInput is the only failure parseURL may raise here.
        if (e.errorCase() != VedeRirurError::Case::invalidInput)
            std::abort();
    }
    const std::string decoded = Engine::urlDecode(text);
    // Decoding may leave the text as it was, but any changed result must be valid UTF-8.
    if (decoded != text && !UnicodeText::isValidUTF8(decoded))
        std::abort();
    // Encoding then decoding must give back any valid UTF-8 text unchanged.
    if (UnicodeText::isValidUTF8(text) && Engine::urlDecode(Engine::urlEncode(text)) != text)
        std::abort();
    return 0;
}
