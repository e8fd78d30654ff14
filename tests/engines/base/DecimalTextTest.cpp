/*
 * Checks DecimalText's fixed-point formatting, including very long outputs, and its uppercase hex
 * and integer appenders.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/DecimalText.h"

using namespace VedeRirurCore;

namespace {

TEST(DecimalTextTest, FixedMatchesPrintfWithoutLocaleOrNegativeZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.125 is exact in binary and its tie goes to even, giving 0.12. Values that round to zero
    // from below print without a minus sign, yet -1.5 still gives -2.
    const Case cases[] = {
        {0.5, 2, "0.50"},
        {0.998, 2, "1.00"},
        {0.994, 2, "0.99"},
        {0.125, 2, "0.12"}, // binary 0.125 is a tie: even
        {0.375, 2, "0.38"},
        {28, 0, "28"},
        {359.7, 0, "360"},
        {-0.0, 2, "0.00"},
        {-0.004, 2, "0.00"},
        {-0.5, 0, "0"},
        {-1.5, 0, "-2"},
        {1e21, 0, "1000000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {-std::numeric_limits<double>::infinity(), 0, "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalText::fixed(c.value, c.decimals), c.text);
    }
    // Long forms: every digit of the largest double, and more decimals than a small buffer holds.
    const std::string largest = DecimalText::fixed(-std::numeric_limits<double>::max(), 2);
    EXPECT_EQ(largest.substr(0, 6), "-17976");
    // The largest double has 309 integer digits, so the sign, those digits, the point and two
    // decimals make 313 characters.
    EXPECT_EQ(largest.size(), 1 + 309 + 3u);
    EXPECT_EQ(DecimalText::fixed(0.5, 400), "0.5" + std::string(399, '0'));
    // A negative decimal count must act like 0, and the tie 2.5 goes to even 2.
    EXPECT_EQ(DecimalText::fixed(2.5, -1), "2");
}

TEST(DecimalTextTest, HexBytesAreUpperCaseAndPadded) {
    struct Case {
        std::uint64_t value;
        const char* text;
    };
    // Values under 16 get a leading zero; values above 0xFF keep all their digits rather than
    // being cut to one byte.
    const Case cases[] = {{0, "00"}, {9, "09"}, {0xAB, "AB"}, {0x17F, "17F"}};
    for (const Case& c : cases) {
        std::string out;
        DecimalText::appendHexByte(out, c.value);
        EXPECT_EQ(out, c.text);
    }
    std::string out;
    DecimalText::appendInteger(out, -42);
    EXPECT_EQ(out, "-42");
}

} // namespace
