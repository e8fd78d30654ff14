#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Feeding several fields to one hash value, in the order given.
namespace VedeRirurCore::Hashing {

inline void combine(std::size_t& seed, std::size_t value) {
    // 64-bit variant of the boost mixer: spreads small differences across all bits.
    seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 12) + (seed >> 4);
}

template <typename T>
void feed(std::size_t& seed, const T& value) {
    combine(seed, std::hash<T>()(value));
}

// An optional as a presence marker, then the value when present.
template <typename T>
void feed(std::size_t& seed, const std::optional<T>& value) {
    combine(seed, value ? 1 : 0);
    if (value)
        feed(seed, *value);
}

// A list as its count, then its elements.
template <typename T>
void feed(std::size_t& seed, const std::vector<T>& values) {
    combine(seed, values.size());
    for (const T& value : values)
        feed(seed, value);
}

template <typename... Fields>
std::size_t hashFields(const Fields&... fields) {
    std::size_t seed = 0;
    (feed(seed, fields), ...);
    return seed;
}

} // namespace VedeRirurCore::Hashing
