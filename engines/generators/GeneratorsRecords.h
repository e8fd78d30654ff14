#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records the generators tool hands to the studio; each compares over all its fields.
namespace VedeRirurCore {

struct PasswordGenerationResult {
    std::string password;
    double entropyBits = 0;
    std::string strengthEN;
    std::string strengthTR;

    bool operator==(const PasswordGenerationResult&) const = default;
};

namespace GeneratorsEngine {

// A rendered QR code: 8-bit grey pixels, row by row, 0 for dark modules and 255 for light ones.
struct QRCodeImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const QRCodeImage&) const = default;
};

} // namespace GeneratorsEngine
} // namespace VedeRirurCore
