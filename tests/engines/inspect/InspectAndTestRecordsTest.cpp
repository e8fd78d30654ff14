/*
 * Checks the value semantics of the inspect records: equality and hashing across their fields,
 * DiffLine as an unordered_set element, the raw strings of DiffLineKind, and equality of
 * RegexFlags and CronSummary. Each expectFieldCounts call gets a record, a copy differing in one
 * field, and a label for the failure.
 */
#include <optional>
#include <unordered_set>

#include <gtest/gtest.h>

#include "../RecordExpectations.h"
#include "inspect/InspectAndTestRecords.h"

using namespace VedeRirurCore;
using VedeRirurCore::Testing::expectFieldCounts;

namespace {

TEST(InspectAndTestRecordsTest, ListRecordsCompareAndHashOverEveryField) {
    const RegexMatchItem match{0, "ab", 3, 2, {"a", ""}};
    expectFieldCounts(match, RegexMatchItem{1, "ab", 3, 2, {"a", ""}}, "match id");
    expectFieldCounts(match, RegexMatchItem{0, "ab", 4, 2, {"a", ""}}, "match location");
    expectFieldCounts(match, RegexMatchItem{0, "ab", 3, 2, {"a"}}, "capture count");
    // The same captures in another order count as a different record, so the groups list is
    // compared by position.
    expectFieldCounts(match, RegexMatchItem{0, "ab", 3, 2, {"", "a"}}, "capture order");

    const RegexPreset preset{"email", "Email", "E-posta", "\\S+@\\S+", "a@b.c"};
    expectFieldCounts(preset, RegexPreset{"mail", "Email", "E-posta", "\\S+@\\S+", "a@b.c"}, "preset id");
    expectFieldCounts(preset, RegexPreset{"email", "Email", "E-posta", "\\S+@\\S+", ""}, "preset sample");

    // Fields are index, kind, left line number, right line number and text. Each number is
    // optional: an added line has no left number and a removed line has no right number.
    const DiffLine unchanged{0, DiffLineKind::unchanged, 1, 1, "same"};
    expectFieldCounts(unchanged, DiffLine{1, DiffLineKind::unchanged, 1, 1, "same"}, "line id");
    expectFieldCounts(unchanged, DiffLine{0, DiffLineKind::added, 1, 1, "same"}, "line kind");
    expectFieldCounts(unchanged, DiffLine{0, DiffLineKind::unchanged, std::nullopt, 1, "same"},
                      "left absent");
    // An absent number is not the same as a present one of any value, zero included.
    expectFieldCounts(DiffLine{0, DiffLineKind::added, std::nullopt, 1, "x"},
                      DiffLine{0, DiffLineKind::added, 0, 1, "x"}, "absent versus zero");
}

TEST(InspectAndTestRecordsTest, ListRecordsWorkAsSetElements) {
    std::unordered_set<DiffLine> lines;
    lines.insert({0, DiffLineKind::added, std::nullopt, 1, "new"});
    lines.insert({1, DiffLineKind::removed, 1, std::nullopt, "old"});
    // An identical third insert is a duplicate, so the set keeps two elements.
    lines.insert({0, DiffLineKind::added, std::nullopt, 1, "new"});
    EXPECT_EQ(lines.size(), 2u);
}

TEST(InspectAndTestRecordsTest, DiffLineKindRawValues) {
    struct Case {
        const char* raw;
        std::optional<DiffLineKind> kind;
    };
    // Raw values must match exactly: a capital letter, a trailing space or an empty string gives
    // no kind, and each valid kind turns back into the same string.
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

TEST(InspectAndTestRecordsTest, EquatableRecordsCompareFlagsListsAndDates) {
    RegexFlags a;
    RegexFlags b;
    EXPECT_EQ(a, b);
    b.dotMatchesLineSeparators = true;
    EXPECT_NE(a, b);

    CronSummary cron{"0 * * * *", true,           std::nullopt, "Every hour",
                     "Her saat",  {"Every hour"}, {"Her saat"}, {Date{60}, Date{3660}}};
    CronSummary later = cron;
    // Moving one run time by half a second makes the summaries differ, so dates are compared at
    // full precision.
    later.nextRuns[1] = Date{3660.5};
    EXPECT_NE(cron, later);
}

} // namespace
