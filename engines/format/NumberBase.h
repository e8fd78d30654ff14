#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace VedeRirurCore {

// The bases of the number tool; the raw value is the radix.
enum class NumberBase {
    binary = 2,
    octal = 8,
    decimal = 10,
    hexadecimal = 16,
};

inline constexpr std::array allNumberBases{NumberBase::binary, NumberBase::octal, NumberBase::decimal,
                                           NumberBase::hexadecimal};

inline int rawValue(NumberBase base) {
    return static_cast<int>(base);
}
inline int id(NumberBase base) {
    return rawValue(base);
}
// Exactly 2, 8, 10 and 16 name a base.
std::optional<NumberBase> numberBaseFromRawValue(long long raw);
// "BIN (2)", "OCT (8)", "DEC (10)", "HEX (16)".
std::string_view label(NumberBase base);

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::NumberBase> {
    std::size_t operator()(VedeRirurCore::NumberBase v) const noexcept {
        return std::hash<int>()(int(v) + 400);
    }
};
