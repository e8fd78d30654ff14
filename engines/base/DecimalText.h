#pragma once

#include <cstdint>
#include <string>

// Locale-independent number text for the engines' fixed formats (the C library's printf follows the
// process locale, which the studio sets from the environment).
namespace VedeRirurCore::DecimalText {

// The value with exactly `decimals` digits after the point (a negative count as 0), correctly rounded like
// "%.Nf". A result that shows as zero never carries a minus sign. Not-a-number prints "nan", infinities
// "inf" and "-inf".
void appendFixed(std::string& out, double value, int decimals);
std::string fixed(double value, int decimals);

void appendInteger(std::string& out, std::int64_t value);

// At least two upper-case hexadecimal digits, like "%02X".
void appendHexByte(std::string& out, std::uint64_t value);

// The value of an ASCII hexadecimal digit of either case, or -1.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace VedeRirurCore::DecimalText
