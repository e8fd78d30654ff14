/*
 * Checks the value records the engines return. A SmartDetectMatch id must be built from its kind
 * and the first 32 characters of its input. List and report records must compare and hash over
 * every field, with absent optionals distinct from present ones. A shared helper checks that a
 * copy stays equal and hash-equal while a one-field change breaks both. DiffLineKind's raw-value
 * mapping is checked in both directions.
 */
#include <functional>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "base/EngineRecords.h"

using namespace VedeRirurCore;

namespace {

// Fixes every field except kind and rawInput, so cases differ only where the id depends on them.
SmartDetectMatch matchOf(SmartDetectKind kind, std::string rawInput) {
    return SmartDetectMatch(kind, ToolIdentifier::colorAndWCAG, 0.9, "Color", "Renk", "A colour", "Bir renk",
                            std::move(rawInput));
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(EngineRecordsTest, SmartDetectMatchIdTakesWholeCharacters) {
    // 👩‍👩‍👧 is five scalars (18 bytes) forming one character; é below is e + U+0301.
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string flag = "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7"; // 🇹🇷: two regional indicators
    const std::string combining = "e\xCC\x81";
    struct Case {
        const char* name;
        SmartDetectKind kind;
        std::string rawInput;
        std::string id;
    };
    // The id must be the kind's name, a hyphen, and at most the first 32 user-perceived characters
    // of the input. A multi-scalar character counts once and is never split, and a 33rd character
    // is dropped whole.
    const Case cases[] = {
        {"empty input", SmartDetectKind::json, "", "json-"},
        {"shorter than the cut", SmartDetectKind::color, "#FFA95C", "color-#FFA95C"},
        {"exactly 32", SmartDetectKind::uuid, std::string(32, 'a'), "uuid-" + std::string(32, 'a')},
        {"longer ASCII", SmartDetectKind::jwt, std::string(40, 'x'), "jwt-" + std::string(32, 'x')},
        {"family emoji at the cut", SmartDetectKind::base64, std::string(31, 'a') + family + "tail",
         "base64-" + std::string(31, 'a') + family},
        {"emoji after the cut", SmartDetectKind::sql, std::string(32, 'b') + family,
         "sql-" + std::string(32, 'b')},
        {"flags", SmartDetectKind::urlWithQuery, repeat(flag, 40), "urlWithQuery-" + repeat(flag, 32)},
        {"combining marks", SmartDetectKind::htmlEntities, repeat(combining, 33),
         "htmlEntities-" + repeat(combining, 32)},
        {"CR LF is one character", SmartDetectKind::cron, repeat("\r\n", 33), "cron-" + repeat("\r\n", 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchOf(c.kind, c.rawInput).id, c.id);
    }
}

// The two inputs share their first 32 characters, so their ids match, while equality and hash
// still see the full input. tool also takes part in both.
TEST(EngineRecordsTest, SmartDetectMatchesAgreeingInTheirHeadShareAnId) {
    const SmartDetectMatch a = matchOf(SmartDetectKind::json, std::string(32, 'k') + "{\"a\":1}");
    const SmartDetectMatch b = matchOf(SmartDetectKind::json, std::string(32, 'k') + "[2]");
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<SmartDetectMatch>()(a), std::hash<SmartDetectMatch>()(b));

    const SmartDetectMatch again = matchOf(SmartDetectKind::json, a.rawInput);
    EXPECT_EQ(a, again);
    EXPECT_EQ(std::hash<SmartDetectMatch>()(a), std::hash<SmartDetectMatch>()(again));

    SmartDetectMatch otherTool = again;
    otherTool.tool = ToolIdentifier::jsonStudio;
    EXPECT_NE(a, otherTool);
    EXPECT_NE(std::hash<SmartDetectMatch>()(a), std::hash<SmartDetectMatch>()(otherTool));
}

// Two values of a list record that differ in one field are unequal and hash apart.
template <typename Record>
void expectFieldCounts(const Record& base, const Record& changed, const char* field) {
    SCOPED_TRACE(field);
    // Record(base) is a copy, which must compare and hash equal to the original.
    EXPECT_EQ(base, Record(base));
    EXPECT_EQ(std::hash<Record>()(base), std::hash<Record>()(Record(base)));
    EXPECT_NE(base, changed);
    EXPECT_NE(std::hash<Record>()(base), std::hash<Record>()(changed));
}

TEST(EngineRecordsTest, ListRecordsCompareAndHashOverEveryField) {
    const URLQueryParamItem param{0, "q", "swift"};
    expectFieldCounts(param, URLQueryParamItem{1, "q", "swift"}, "param id");
    expectFieldCounts(param, URLQueryParamItem{0, "Q", "swift"}, "param key");
    expectFieldCounts(param, URLQueryParamItem{0, "q", ""}, "param value");

    const RegexMatchItem match{0, "ab", 3, 2, {"a", ""}};
    expectFieldCounts(match, RegexMatchItem{1, "ab", 3, 2, {"a", ""}}, "match id");
    expectFieldCounts(match, RegexMatchItem{0, "ab", 4, 2, {"a", ""}}, "match location");
    expectFieldCounts(match, RegexMatchItem{0, "ab", 3, 2, {"a"}}, "capture count");
    // The same captures in swapped order must differ, so capture lists compare in sequence.
    expectFieldCounts(match, RegexMatchItem{0, "ab", 3, 2, {"", "a"}}, "capture order");

    const RegexPreset preset{"email", "Email", "E-posta", "\\S+@\\S+", "a@b.c"};
    expectFieldCounts(preset, RegexPreset{"mail", "Email", "E-posta", "\\S+@\\S+", "a@b.c"}, "preset id");
    expectFieldCounts(preset, RegexPreset{"email", "Email", "E-posta", "\\S+@\\S+", ""}, "preset sample");

    const DiffLine unchanged{0, DiffLineKind::unchanged, 1, 1, "same"};
    expectFieldCounts(unchanged, DiffLine{1, DiffLineKind::unchanged, 1, 1, "same"}, "line id");
    expectFieldCounts(unchanged, DiffLine{0, DiffLineKind::added, 1, 1, "same"}, "line kind");
    expectFieldCounts(unchanged, DiffLine{0, DiffLineKind::unchanged, std::nullopt, 1, "same"},
                      "left absent");
    // An absent number is not the same as a present one of any value, zero included.
    expectFieldCounts(DiffLine{0, DiffLineKind::added, std::nullopt, 1, "x"},
                      DiffLine{0, DiffLineKind::added, 0, 1, "x"}, "absent versus zero");
}

TEST(EngineRecordsTest, ListRecordsWorkAsSetElements) {
    // The third insert repeats the first record field for field, so the set keeps two elements;
    // this relies on equal records hashing equally.
    std::unordered_set<DiffLine> lines;
    lines.insert({0, DiffLineKind::added, std::nullopt, 1, "new"});
    lines.insert({1, DiffLineKind::removed, 1, std::nullopt, "old"});
    lines.insert({0, DiffLineKind::added, std::nullopt, 1, "new"});
    EXPECT_EQ(lines.size(), 2u);
}

TEST(EngineRecordsTest, DiffLineKindRawValues) {
    struct Case {
        const char* raw;
        std::optional<DiffLineKind> kind;
    };
    // Only the exact lowercase names map to a kind. A capital letter, empty text or a trailing
    // space gives nullopt, and for each valid name rawValue must give the text back.
    const Case cases[] = {{"unchanged", DiffLineKind::unchanged},
                          {"added", DiffLineKind::added},
                          {"removed", DiffLineKind::removed},
                          {"Added", std::nullopt},
                          {"", std::nullopt},
                          {"added ", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(fromRawValue<DiffLineKind>(c.raw), c.kind);
        if (c.kind) {
            EXPECT_EQ(rawValue(*c.kind), c.raw);
        }
    }
}

TEST(EngineRecordsTest, EquatableRecordsCompareOptionalsListsAndNumbers) {
    const HashBundle noSecret{
        "d41d8cd98f00b204e9800998ecf8427e", "s1", "s256", "s384", "s512", std::nullopt, std::nullopt};
    HashBundle withSecret = noSecret;
    withSecret.hmacSHA256 = "";
    EXPECT_NE(noSecret, withSecret); // present-but-empty differs from absent

    RegexFlags a;
    RegexFlags b;
    EXPECT_EQ(a, b);
    // One flag differing from its default is enough to break equality.
    b.dotMatchesLineSeparators = true;
    EXPECT_NE(a, b);

    CronSummary cron{"0 * * * *", true,           std::nullopt, "Every hour",
                     "Her saat",  {"Every hour"}, {"Her saat"}, {Date{60}, Date{3660}}};
    CronSummary later = cron;
    // Only the second run time differs, by half a second, so the Date list must be compared
    // element by element with exact values.
    later.nextRuns[1] = Date{3660.5};
    EXPECT_NE(cron, later);

    const ColorValue grey(0.5, 0.5, 0.5, 1);
    WCAGContrastReport report{grey, ColorValue(1, 1, 1, 1), 0.214, 1, 3.977, false, true, false, false, grey,
                              3.977};
    WCAGContrastReport other = report;
    EXPECT_EQ(report, other);
    // ratio differs from 3.977 by 1e-10, and the records must still be unequal: doubles compare
    // exactly, with no tolerance.
    other.ratio = 3.9770000001;
    EXPECT_NE(report, other);

    JWTDecoded jwt{"{}",       "{}",  "sig", "HS256", Date{0},     std::nullopt,
                   Date{1e12}, false, "en",  "tr",    std::nullopt};
    JWTDecoded checked = jwt;
    checked.signatureValid = false;
    EXPECT_NE(jwt, checked);
}

// The same checks as in DateTest, run under this suite's name.
TEST(EngineRecordsTest, DatesOrderAndMeasureInFractionalSeconds) {
    const Date early{1.25};
    const Date late{1e11};
    EXPECT_LT(early, late);
    EXPECT_EQ(late.timeIntervalSince(early), 1e11 - 1.25);
    EXPECT_EQ(Date{-0.0}, Date{0});
    EXPECT_GT(Date::now(), Date{1.7e9});
}

} // namespace
