/*
 * Checks the error type's factories: each case's description is a fixed prefix followed by the
 * given message, what() returns that same text, and equality needs both the case and the message
 * to match.
 */
#include <gtest/gtest.h>

#include "base/VedeRirurError.h"

using namespace VedeRirurCore;

// The empty JSON message shows that the prefix is kept even when nothing follows it, and
// invalidBase64 takes no message at all.
TEST(VedeRirurError, DescriptionsCarryTheirPrefix) {
    const struct {
        VedeRirurError error;
        const char* description;
    } cases[] = {
        {VedeRirurError::invalidInput("Plain message"), "Plain message"},
        {VedeRirurError::invalidJSON("Unexpected end"), "JSON Error: Unexpected end"},
        {VedeRirurError::invalidJSON(""), "JSON Error: "},
        {VedeRirurError::invalidYAML("bad"), "YAML Error: bad"},
        {VedeRirurError::invalidJWT("bad"), "JWT Error: bad"},
        {VedeRirurError::invalidColor("bad"), "Color Error: bad"},
        {VedeRirurError::invalidTimestamp("bad"), "Timestamp Error: bad"},
        {VedeRirurError::invalidNumber("x"), "Number Error: x"},
        {VedeRirurError::invalidBase64(), "Invalid Base64 / Base64URL input."},
    };
    // Both accessors must give the identical text, so what() cannot drift from errorDescription().
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), c.description);
        EXPECT_STREQ(c.error.what(), c.description);
    }
}

TEST(VedeRirurError, EqualityComparesCaseAndMessage) {
    EXPECT_EQ(VedeRirurError::invalidJSON("a"), VedeRirurError::invalidJSON("a"));
    EXPECT_FALSE(VedeRirurError::invalidJSON("a") == VedeRirurError::invalidYAML("a"));
    EXPECT_FALSE(VedeRirurError::invalidJSON("a") == VedeRirurError::invalidJSON("b"));
    // errorCase() reports which factory built the error.
    EXPECT_EQ(VedeRirurError::invalidBase64().errorCase(), VedeRirurError::Case::invalidBase64);
}
