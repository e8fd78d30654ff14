/*
 * Produces a hex dump of text and rewrites an integer from one base into all four. convertNumber
 * cleans the input and strips its sign and base prefix. parseMagnitude then checks each digit
 * against the radix through digitValue and caps the magnitude. digitsOf writes that magnitude in
 * each base with the sign put back, and the decimal text is also dumped with asciiHexDump.
 */
#include "format/TextCaseAndBaseEngine.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

// The number-base tool: hex dumps and conversions between the four bases.
namespace VedeRirurCore::TextCaseAndBaseEngine {

std::string asciiHexDump(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    if (text.empty())
        return out;
    // Rounds up to whole rows, so 17 bytes make two rows with one byte in the second; a row with
    // its line break stays under the 80 reserved.
    const std::size_t rows = (text.size() + 15) / 16;
    out.reserve(rows * 80);
    for (std::size_t row = 0; row < rows; ++row) {
        if (row > 0)
            out.push_back('\n');
        const std::size_t offset = row * 16;
        // The offset: eight digits, more if it ever needs them.
        char digits[16];
        int count = 0;
        // Goes on until the value is spent and at least eight digits are written, so row 3 gives
        // 00000030 and a larger offset simply gets more digits.
        for (std::size_t v = offset; v != 0 || count < 8; v >>= 4)
            digits[count++] = kHex[v & 0xF];
        while (count > 0)
            out.push_back(digits[--count]);
        out.append("  ");
        const std::size_t rowBytes = std::min<std::size_t>(16, text.size() - offset);
        for (std::size_t k = 0; k < 16; ++k) {
            if (k == 8)
                out.append("  ");
            else if (k > 0)
                out.push_back(' ');
            if (k < rowBytes) {
                const auto b = static_cast<unsigned char>(text[offset + k]);
                out.push_back(kHex[b >> 4]);
                out.push_back(kHex[b & 0xF]);
            } else {
                // Blank cells keep a short last row's ASCII column lined up with the full rows.
                out.append("  ");
            }
        }
        out.append("  |");
        for (std::size_t k = 0; k < rowBytes; ++k) {
            const auto b = static_cast<unsigned char>(text[offset + k]);
            // Any byte outside printable ASCII shows as a dot, including UTF-8 lead and
            // continuation bytes.
            out.push_back(b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.');
        }
        out.push_back('|');
    }
    return out;
}

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Not below any radix passed here, so parseMagnitude rejects the character.
    return 99;
}

// Digits only: no sign, no blank, no second prefix; nothing on overflow past `limit`.
std::optional<std::uint64_t> parseMagnitude(std::string_view digits, int radix, std::uint64_t limit) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = digitValue(c);
        if (d >= radix)
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(d);
        // Checks before multiplying that value * radix + digit stays within limit, so nothing
        // wraps. With a limit of 255 and radix 10, value 25 takes digit 5 because 250 / 10 = 25 is
        // not below it, but refuses digit 6 because 249 / 10 = 24.
        if (value > (limit - digit) / static_cast<std::uint64_t>(radix))
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + digit;
    }
    return value;
}

std::string digitsOf(std::uint64_t value, int radix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[64];
    int count = 0;
    // A do-while, so zero still yields the single digit 0.
    do {
        buffer[count++] = kDigits[value % static_cast<std::uint64_t>(radix)];
        value /= static_cast<std::uint64_t>(radix);
    } while (value != 0);
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    while (count > 0)
        out.push_back(buffer[--count]);
    return out;
}

} // namespace

NumberBaseConversion convertNumber(std::string_view text, NumberBase base) {
    std::string cleaned;
    // Underscores and spaces are dropped after trimming, so 1_000 and 1 000 both read as 1000.
    for (char c : UnicodeText::trimmed(text))
        if (c != '_' && c != ' ')
            cleaned.push_back(c);
    if (cleaned.empty())
        throw VedeRirurError::invalidNumber("Input is empty.");

    const bool negative = cleaned[0] == '-';
    std::string_view digits = cleaned;
    // A plus sign is dropped with no effect; only a leading minus makes the result negative.
    if (digits[0] == '-' || digits[0] == '+')
        digits.remove_prefix(1);
    const char prefixLetter = base == NumberBase::binary ? 'b' : base == NumberBase::octal ? 'o' : 'x';
    // prefixLetter - 32 is the same letter in capitals, so 0X1F is taken as well as 0x1F. In
    // decimal no prefix is stripped.
    if (base != NumberBase::decimal && digits.size() >= 2 && digits[0] == '0' &&
        (digits[1] == prefixLetter || digits[1] == prefixLetter - 32))
        digits.remove_prefix(2);

    const int radix = rawValue(base);
    // A second sign, a blank or any other non-digit fails the parse, so two minus signs fail here too.
    const auto magnitude = parseMagnitude(digits, radix,
                                          negative ? static_cast<std::uint64_t>(INT64_MAX)
                                                   : static_cast<std::uint64_t>(UINT64_MAX));
    if (!magnitude)
        throw VedeRirurError::invalidNumber("'" + std::string(text) + "' is not a valid base-" +
                                            std::to_string(radix) +
                                            (negative ? " signed integer." : " number."));

    // The sign is put back on each text, so -0x1F read as hexadecimal gives -11111, -37, -31 and
    // -1F.
    const std::string sign = negative ? "-" : "";
    NumberBaseConversion result;
    result.binary = sign + digitsOf(*magnitude, 2);
    result.octal = sign + digitsOf(*magnitude, 8);
    result.decimal = sign + digitsOf(*magnitude, 10);
    result.hexadecimal = sign + digitsOf(*magnitude, 16);
    result.asciiHexDump = asciiHexDump(result.decimal);
    return result;
}

} // namespace VedeRirurCore::TextCaseAndBaseEngine
