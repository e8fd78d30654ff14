/*
 * Appends fixed-point, integer and hexadecimal text of numbers to a string through std::to_chars
 * and a digit table, so no output depends on the process locale; fixed() wraps appendFixed() in a
 * new string.
 */
#include "base/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace VedeRirurCore::DecimalText {

void appendFixed(std::string& out, double value, int decimals) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // A negative count is treated as 0, so -3 prints like "%.0f".
    decimals = decimals < 0 ? 0 : decimals;
    // Fixed notation of a double needs a sign, at most 309 integer digits, the point and the decimals.
    char stackBuffer[352];
    std::string heapBuffer;
    char* buffer = stackBuffer;
    std::size_t capacity = sizeof stackBuffer;
    // The 352-byte stack buffer covers up to 41 decimals; more moves to a heap string of decimals
    // + 311 bytes, e.g. 50 decimals take 361.
    if (static_cast<std::size_t>(decimals) + 311 > capacity) {
        capacity = static_cast<std::size_t>(decimals) + 311;
        heapBuffer.resize(capacity);
        buffer = heapBuffer.data();
    }
    const auto result = std::to_chars(buffer, buffer + capacity, value, std::chars_format::fixed, decimals);
    const char* begin = buffer;
    // A negative value that rounds to all zeros drops its sign: -0.001 with 2 decimals gives
    // "-0.00", then "0.00".
    if (*begin == '-') {
        bool allZero = true;
        for (const char* p = begin + 1; p != result.ptr; ++p)
            allZero = allZero && (*p == '0' || *p == '.');
        if (allZero)
            ++begin;
    }
    out.append(begin, static_cast<std::size_t>(result.ptr - begin));
}

std::string fixed(double value, int decimals) {
    std::string out;
    appendFixed(out, value, decimals);
    return out;
}

void appendInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Digits are collected lowest first, padded to two, then written back reversed: 0xA gives "0A",
// 0x1F3 gives "1F3".
void appendHexByte(std::string& out, std::uint64_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char buffer[16];
    int n = 0;
    do {
        buffer[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (n < 2)
        buffer[n++] = '0';
    while (n > 0)
        out += buffer[--n];
}

} // namespace VedeRirurCore::DecimalText
