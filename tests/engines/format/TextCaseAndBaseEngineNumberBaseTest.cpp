/*
 * Tests the number-base side of the engine: asciiHexDump's offset-and-bytes rows, and
 * convertNumber's parsing of text in a chosen base into binary, octal, decimal and hexadecimal
 * strings. Successful rows first check that the dump field is the dump of the decimal string, then
 * compare the remaining fields whole. Error rows require a VedeRirurError of case invalidNumber
 * carrying an exact message.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::TextCaseAndBaseEngine;

namespace {

// Each row holds up to 16 bytes. It starts with an eight-digit hex offset and two spaces, then the
// bytes in two groups of eight with an extra space between the groups, then the printable form
// between bars. A short last row is padded so its bar lines up: "Hi" writes "48 69" in 5 columns,
// and 45 spaces bring it to the 50 columns that a full row uses before the bar.
TEST(TextCaseAndBaseEngineNumberBase, AsciiHexDump) {
    EXPECT_EQ(Engine::asciiHexDump(""), "");
    EXPECT_EQ(Engine::asciiHexDump("Hi"), "00000000  48 69" + std::string(45, ' ') + "|Hi|");
    EXPECT_EQ(Engine::asciiHexDump("0123456789ABCDEFG"),
              "00000000  30 31 32 33 34 35 36 37  38 39 41 42 43 44 45 46  |0123456789ABCDEF|\n"
              "00000010  47" +
                  std::string(48, ' ') + "|G|");
    // Each byte of a non-ASCII character is a full stop; control bytes too.
    EXPECT_EQ(Engine::asciiHexDump("\xC3\xA9\n~"), "00000000  C3 A9 0A 7E" + std::string(39, ' ') + "|...~|");
    // Exactly 16 bytes fill one row with no padding and no second row; no line break follows the
    // last row.
    const std::string sixteen(16, 'x');
    EXPECT_EQ(Engine::asciiHexDump(sixteen),
              "00000000  78 78 78 78 78 78 78 78  78 78 78 78 78 78 78 78  |xxxxxxxxxxxxxxxx|");
}

// Expected fields run binary, octal, decimal, upper-case hexadecimal, with no prefixes. Negative
// values keep a leading minus on the magnitude, so -0b101 gives -101 and -5. The rows also show
// that a 0X prefix is accepted, that surrounding white space is trimmed, and that underscores and
// inner spaces separate digits: 1_000 000 reads as 1000000. Values run up to 2^64−1 and, in the
// shown rows, down to −(2^63−1).
TEST(TextCaseAndBaseEngineNumberBase, ConvertNumber) {
    const struct {
        const char* text;
        NumberBase base;
        NumberBaseConversion expected; // asciiHexDump is checked separately
    } cases[] = {
        {"ff", NumberBase::hexadecimal, {"11111111", "377", "255", "FF", ""}},
        {"0XFF", NumberBase::hexadecimal, {"11111111", "377", "255", "FF", ""}},
        {"-0b101", NumberBase::binary, {"-101", "-5", "-5", "-5", ""}},
        {"1_000 000", NumberBase::decimal, {"11110100001001000000", "3641100", "1000000", "F4240", ""}},
        {"  +0o17\n", NumberBase::octal, {"1111", "17", "15", "F", ""}},
        {"0", NumberBase::decimal, {"0", "0", "0", "0", ""}},
        {"18446744073709551615",
         NumberBase::decimal,
         {std::string(64, '1'), "1777777777777777777777", "18446744073709551615", "FFFFFFFFFFFFFFFF", ""}},
        {"-9223372036854775807",
         NumberBase::decimal,
         {"-" + std::string(63, '1'), "-777777777777777777777", "-9223372036854775807", "-7FFFFFFFFFFFFFFF",
          ""}},
        {"ffffffffffffffff",
         NumberBase::hexadecimal,
         {std::string(64, '1'), "1777777777777777777777", "18446744073709551615", "FFFFFFFFFFFFFFFF", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NumberBaseConversion result = Engine::convertNumber(c.text, c.base);
        // The dump is checked against a fresh asciiHexDump of the decimal string and then cleared.
        // The table can then leave that field empty and compare everything else with one
        // EXPECT_EQ.
        EXPECT_EQ(result.asciiHexDump, Engine::asciiHexDump(result.decimal));
        result.asciiHexDump.clear();
        EXPECT_EQ(result, c.expected);
    }
    // Decimal 255 is the three bytes of "255", dumped as 32 35 35; 8 columns plus 42 spaces reach
    // the 50-column bar position.
    EXPECT_EQ(Engine::convertNumber("ff", NumberBase::hexadecimal).asciiHexDump,
              "00000000  32 35 35" + std::string(42, ' ') + "|255|");
}

// Each message quotes the raw input unchanged, leading blanks included. Rows starting with '-' get
// the signed-integer wording, while rows starting with '+' or with no sign get the number wording.
// Input made only of blanks or underscores counts as empty.
TEST(TextCaseAndBaseEngineNumberBase, ConvertNumberErrors) {
    const struct {
        std::string text;
        NumberBase base;
        std::string message;
    } cases[] = {
        {"   ", NumberBase::decimal, "Input is empty."},
        {"_ _", NumberBase::hexadecimal, "Input is empty."},
        {"12a", NumberBase::decimal, "'12a' is not a valid base-10 number."},
        {"-", NumberBase::decimal, "'-' is not a valid base-10 signed integer."},
        {"18446744073709551616", NumberBase::decimal,
         "'18446744073709551616' is not a valid base-10 number."},
        {"-9223372036854775808", NumberBase::decimal,
         "'-9223372036854775808' is not a valid base-10 signed integer."},
        {"10000000000000000", NumberBase::hexadecimal, "'10000000000000000' is not a valid base-16 number."},
        // Two signs fail with the ordinary message, whatever follows them.
        {"--9223372036854775808", NumberBase::decimal,
         "'--9223372036854775808' is not a valid base-10 signed integer."},
        {"--5", NumberBase::decimal, "'--5' is not a valid base-10 signed integer."},
        {"-+5", NumberBase::decimal, "'-+5' is not a valid base-10 signed integer."},
        {"+-5", NumberBase::decimal, "'+-5' is not a valid base-10 number."},
        {"++5", NumberBase::decimal, "'++5' is not a valid base-10 number."},
        // No leniency: a tab inside, a second prefix, a foreign prefix, a digit too large, no digits.
        {"1\t2", NumberBase::decimal, "'1\t2' is not a valid base-10 number."},
        {"0x0x5", NumberBase::hexadecimal, "'0x0x5' is not a valid base-16 number."},
        {"0x1", NumberBase::binary, "'0x1' is not a valid base-2 number."},
        {"0x10", NumberBase::decimal, "'0x10' is not a valid base-10 number."},
        {"0b", NumberBase::binary, "'0b' is not a valid base-2 number."},
        {"8", NumberBase::octal, "'8' is not a valid base-8 number."},
        {"g", NumberBase::hexadecimal, "'g' is not a valid base-16 number."},
        {"\xD9\xA1\xD9\xA2", NumberBase::decimal, "'\xD9\xA1\xD9\xA2' is not a valid base-10 number."},
        {" 12a ", NumberBase::decimal, "' 12a ' is not a valid base-10 number."},
        {"-0b2", NumberBase::binary, "'-0b2' is not a valid base-2 signed integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reaching the line after the call records a failure. Only VedeRirurError is caught, so
        // any other exception type leaves the loop and fails the test.
        try {
            Engine::convertNumber(c.text, c.base);
            ADD_FAILURE() << "no error";
        } catch (const VedeRirurError& error) {
            EXPECT_EQ(error.errorCase(), VedeRirurError::Case::invalidNumber);
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
