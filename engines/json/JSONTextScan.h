#pragma once

#include <cstdint>
#include <cstring>

namespace VedeRirurCore::JSONTextScan {

// The first byte in [p, end) that a JSON string cannot hold as it is: a quotation mark, a backslash or a
// control character (below U+0020); `end` when there is none. Eight bytes at a time; UTF-8 sequences never
// contain these bytes, so a stop is always on a scalar boundary. Shared by the reader and the writer.
// `highBits` collects the high bits of the bytes passed over: zero when the run was all ASCII.
inline const char* findSpecial(const char* p, const char* end, std::uint64_t& highBits) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        const std::uint64_t quote = x ^ (ones * '"');
        const std::uint64_t slash = x ^ (ones * '\\');
        // Each test flags a byte's high bit; bytes with their own high bit set are masked out by ~x. Borrows
        // can only flag bytes above a true hit, so the lowest flag is exact.
        const std::uint64_t flags =
            (((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((slash - ones) & ~slash)) & highs;
        if (flags) {
            const int stop = __builtin_ctzll(flags) >> 3;
            highBits |= x & highs & ((std::uint64_t(1) << (stop * 8)) - 1);
            return p + stop;
        }
        highBits |= x & highs;
        p += 8;
    }
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20)
            return p;
        highBits |= c & 0x80;
        ++p;
    }
    return p;
}

inline const char* findSpecial(const char* p, const char* end) {
    std::uint64_t highBits = 0;
    return findSpecial(p, end, highBits);
}

} // namespace VedeRirurCore::JSONTextScan
