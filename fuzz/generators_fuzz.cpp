// Texts from the user: ULID time parts, NanoID alphabets and QR messages of any bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generators/GeneratorsEngine.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto date = GeneratorsEngine::decodeULIDTimestamp(text)) {
        // Ten base-32 digits: milliseconds below 2^50, a whole number up to the rounding of seconds
        // (near 2^50 a double's step is already 1/8, so the slack grows with the value).
        const double ms = date->secondsSince1970 * 1000;
        const double slack = std::max(0.01, ms * 1e-15);
        if (!(ms >= 0 && ms < 1125899906842625.0) || std::fabs(ms - std::nearbyint(ms)) > slack)
            std::abort();
    }
    if (size <= 256) {
        const std::string id = GeneratorsEngine::generateNanoID(16, text);
        if (id.size() < 4)
            std::abort();
        const auto level = size % 4 == 0 ? "L" : size % 4 == 1 ? "M" : size % 4 == 2 ? "Q" : "H";
        if (auto image = GeneratorsEngine::generateQRCodeImage(text, 2, level)) {
            if (image->width != image->height ||
                image->pixels.size() != std::size_t(image->width) * std::size_t(image->height))
                std::abort();
        }
    }
    return 0;
}
