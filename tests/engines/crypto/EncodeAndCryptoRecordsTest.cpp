/*
 * Checks that the record types compare unequal when any single field differs. Each check copies or
 * rebuilds a record with one field changed, including an optional set to an empty string instead
 * of being left absent.
 */
#include <optional>

#include <gtest/gtest.h>

#include "../RecordExpectations.h"
#include "crypto/EncodeAndCryptoRecords.h"

using namespace VedeRirurCore;
using VedeRirurCore::Testing::expectFieldCounts;

namespace {

// Each second record differs from param in exactly one field, and the label names that field.
TEST(EncodeAndCryptoRecordsTest, QueryParamsCompareAndHashOverEveryField) {
    const URLQueryParamItem param{0, "q", "swift"};
    expectFieldCounts(param, URLQueryParamItem{1, "q", "swift"}, "param id");
    expectFieldCounts(param, URLQueryParamItem{0, "Q", "swift"}, "param key");
    expectFieldCounts(param, URLQueryParamItem{0, "q", ""}, "param value");
}

TEST(EncodeAndCryptoRecordsTest, EquatableRecordsTellAbsentFromEmpty) {
    const HashBundle noSecret{
        "d41d8cd98f00b204e9800998ecf8427e", "s1", "s256", "s384", "s512", std::nullopt, std::nullopt};
    HashBundle withSecret = noSecret;
    withSecret.hmacSHA256 = "";
    EXPECT_NE(noSecret, withSecret); // present-but-empty differs from absent

    JWTDecoded jwt{"{}",       "{}",  "sig", "HS256", Date{0},     std::nullopt,
                   Date{1e12}, false, "en",  "tr",    std::nullopt};
    JWTDecoded checked = jwt;
    checked.signatureValid = false;
    EXPECT_NE(jwt, checked);
}

} // namespace
