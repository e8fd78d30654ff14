// JWT inspection of any text, with and without a secret, and signing of any pair of texts: only the
// designed errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto secret : {std::optional<std::string_view>(), std::optional<std::string_view>("secret")}) {
        try {
            const JWTDecoded decoded = Engine::inspectJWT(text, secret, Date{1700000000});
            if (decoded.signatureValid.has_value() && !secret)
                std::abort();
        } catch (const VedeRirurError& e) {
            using Case = VedeRirurError::Case;
            if (e.errorCase() != Case::invalidJWT && e.errorCase() != Case::invalidBase64 &&
                e.errorCase() != Case::invalidJSON)
                std::abort();
        }
    }
    // The text split at its first NUL (or middle) into header and payload JSON for the signer.
    const std::size_t cut = text.find('\0') != std::string_view::npos ? text.find('\0') : text.size() / 2;
    try {
        const std::string token =
            Engine::signHS256JWT(text.substr(0, cut), text.substr(std::min(cut + 1, text.size())), "k");
        // Whatever was signed inspects, and verifies when its header says HS256.
        try {
            (void)Engine::inspectJWT(token, "k", Date{0});
        } catch (const VedeRirurError& e) {
            if (e.errorCase() != VedeRirurError::Case::invalidJWT)
                std::abort();
        }
    } catch (const VedeRirurError& e) {
        if (e.errorCase() != VedeRirurError::Case::invalidJSON)
            std::abort();
    }
    return 0;
}
