/*
 * Table-driven checks of StructuredValue equality and of canonicalCompare. Each case pairs two
 * values or strings with the expected outcome, and SCOPED_TRACE labels any failure with the case.
 * The equality cases establish several rules: integer and number kinds never match, signed zeros
 * match but NaN does not, object members compare in order and by count, and strings and keys
 * compare after canonical normalization.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StructuredValue.h"

using namespace VedeRirurCore;
using SV = StructuredValue;

TEST(StructuredValue, Equality) {
    const struct {
        const char* name;
        SV a;
        SV b;
        bool equal;
    } cases[] = {
        {"integer is never number", SV::integer(1), SV::number(1.0), false},
        {"zeros are equal", SV::number(0.0), SV::number(-0.0), true},
        {"NaN is unequal to itself", SV::number(std::nan("")), SV::number(std::nan("")), false},
        {"object order matters", SV::object({{"a", SV::integer(1)}, {"b", SV::integer(2)}}),
         SV::object({{"b", SV::integer(2)}, {"a", SV::integer(1)}}), false},
        {"duplicate count matters", SV::object({{"a", SV::null()}}),
         SV::object({{"a", SV::null()}, {"a", SV::null()}}), false},
        {"arrays element by element", SV::array({SV::integer(1), SV::string("x")}),
         SV::array({SV::integer(1), SV::string("x")}), true},
        {"canonical equivalence of strings", SV::string("caf\xC3\xA9"), SV::string("cafe\xCC\x81"), true},
        {"canonical equivalence of keys", SV::object({{"\xC3\xA9", SV::null()}}),
         SV::object({{"e\xCC\x81", SV::null()}}), true},
        {"different strings", SV::string("a"), SV::string("b"), false},
        {"null and empty string", SV::null(), SV::string(""), false},
        {"bool payload", SV::boolean(true), SV::boolean(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(StructuredValue, CanonicalCompareOrdersByScalar) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"B", "a", -1},
        {"a", "ab", -1},
        {"ab", "a", 1},
        {"z", "\xC3\xA9", -1},
        {"e\xCC\x81", "\xC3\xA9", 0}, // NFC of e + combining acute is the precomposed letter
        {"\xEF\xBF\xBF", "\xF0\x9F\x98\x80", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = canonicalCompare(c.a, c.b);
        // (r > 0) - (r < 0) folds whatever magnitude canonicalCompare returns into -1, 0 or 1, so
        // only the sign is checked. For example, r = 7 gives 1 - 0 = 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}
