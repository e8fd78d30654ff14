/*
 * Tests InspectAndTestEngine's line diff, where diffLines aligns two texts into numbered removed,
 * added and unchanged rows with counts, and diffLinesWithin runs the same alignment under a step
 * budget and a stop callback. expectLines checks every row and the three counters against a table
 * of expected rows, and the edge-case test feeds it empty texts, line endings, ties and
 * canonically equivalent text. Generated texts either share sparse lines or share only letters in
 * random order, so that the table aligner, the search aligner and the too-many-differences
 * fallback each get exercised. Two tests compare results with the system diff tool through popen
 * and skip when it is absent; hunkCommands turns a result into diff's normal-format commands for
 * that comparison.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

namespace {

using Kind = DiffLineKind;

// One expected row: left and right are 1-based line numbers, with nullopt on the side the row does
// not exist on (left for added, right for removed).
struct Expected {
    Kind kind;
    std::optional<std::int64_t> left;
    std::optional<std::int64_t> right;
    std::string text;
};

// The row count is checked with ASSERT first so that indexing result.lines below stays in range.
// Each row's id must equal its position, and the expected kinds are tallied to check the result's
// counters; for example {removed, added, unchanged} must give one of each.
void expectLines(const DiffResult& result, const std::vector<Expected>& expected) {
    ASSERT_EQ(result.lines.size(), expected.size());
    std::int64_t added = 0, removed = 0, unchanged = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        const DiffLine& line = result.lines[k];
        EXPECT_EQ(line.id, static_cast<std::int64_t>(k));
        EXPECT_EQ(line.kind, expected[k].kind);
        EXPECT_EQ(line.leftLineNumber, expected[k].left);
        EXPECT_EQ(line.rightLineNumber, expected[k].right);
        EXPECT_EQ(line.text, expected[k].text);
        (expected[k].kind == Kind::added ? added : expected[k].kind == Kind::removed ? removed : unchanged)++;
    }
    EXPECT_EQ(result.addedCount, added);
    EXPECT_EQ(result.removedCount, removed);
    EXPECT_EQ(result.unchangedCount, unchanged);
}

// The empty-text cases show an empty string yields no lines while "x\n" yields two ("x" and an
// empty line), so a trailing line feed always adds one empty row.
TEST(InspectAndTestEngineDiff, EdgeCases) {
    const auto none = std::nullopt;
    const struct {
        const char* name;
        std::string left;
        std::string right;
        std::vector<Expected> lines;
    } cases[] = {
        {"two empty texts", "", "", {}},
        {"empty left", "", "x", {{Kind::added, none, 1, "x"}}},
        {"empty right", "x\n", "", {{Kind::removed, 1, none, "x"}, {Kind::removed, 2, none, ""}}},
        {"identical", "a\nb", "a\nb", {{Kind::unchanged, 1, 1, "a"}, {Kind::unchanged, 2, 2, "b"}}},
        {"trailing line feed adds an empty line",
         "a\nb",
         "a\nb\n",
         {{Kind::unchanged, 1, 1, "a"}, {Kind::unchanged, 2, 2, "b"}, {Kind::added, none, 3, ""}}},
        {"CR LF reads as LF", "a\r\nb", "a\nb", {{Kind::unchanged, 1, 1, "a"}, {Kind::unchanged, 2, 2, "b"}}},
        {"a lone CR stays in its line",
         "a\rb",
         "a\nb",
         {{Kind::removed, 1, none, "a\rb"}, {Kind::added, none, 1, "a"}, {Kind::added, none, 2, "b"}}},
        {"a line feed alone is two empty lines",
         "\n",
         "\n",
         {{Kind::unchanged, 1, 1, ""}, {Kind::unchanged, 2, 2, ""}}},
        {"changed middle line",
         "a\nb\nc",
         "a\nx\nc",
         {{Kind::unchanged, 1, 1, "a"},
          {Kind::removed, 2, none, "b"},
          {Kind::added, none, 2, "x"},
          {Kind::unchanged, 3, 3, "c"}}},
        {"swap: the tie removes first",
         "x\ny",
         "y\nx",
         {{Kind::removed, 1, none, "x"}, {Kind::unchanged, 2, 1, "y"}, {Kind::added, none, 2, "x"}}},
        {"suffix never overlaps the prefix",
         "a\na",
         "a\na\na",
         {{Kind::unchanged, 1, 1, "a"}, {Kind::unchanged, 2, 2, "a"}, {Kind::added, none, 3, "a"}}},
        {"canonically equivalent lines are equal; the left text is shown",
         "caf\xC3\xA9",
         "cafe\xCC\x81",
         {{Kind::unchanged, 1, 1, "caf\xC3\xA9"}}},
        {"walk in the middle",
         "p\na\nb\nc\nd\ns",
         "p\nb\nx\nd\ns",
         {{Kind::unchanged, 1, 1, "p"},
          {Kind::removed, 2, none, "a"},
          {Kind::unchanged, 3, 2, "b"},
          {Kind::removed, 4, none, "c"},
          {Kind::added, none, 3, "x"},
          {Kind::unchanged, 5, 4, "d"},
          {Kind::unchanged, 6, 5, "s"}}},
    };
    // Every case compares the whole row list, and SCOPED_TRACE labels any failure with the case
    // name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLines(InspectAndTestEngine::diffLines(c.left, c.right), c.lines);
    }
}

// Lines 50, 150, 250, … are the same on both sides, so the walk has something to find.
std::string numberedLines(const char* prefix, int count) {
    // Lines are joined without a trailing line feed, so count lines give exactly count rows. With
    // 1,500 lines the shared ones are 50, 150, …, 1450, which is 15 lines; with 1,414 they stop at
    // 1350, which is 14 lines, matching the counts the tests expect.
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += '\n';
        text += k % 100 == 50 ? "shared " + std::to_string(k) : prefix + std::to_string(k);
    }
    return text;
}

// Two long texts of the same 26 lines in unrelated orders, each after the same first line.
std::pair<std::string, std::string> unrelatedOrders() {
    // A fixed seed keeps both texts, and so the test, the same on every run. Each text is 30,000
    // one-letter lines, each ending in a line feed.
    std::mt19937 random(5);
    std::string texts[2];
    for (std::string& text : texts)
        for (int k = 0; k < 30'000; ++k)
            text += std::string(1, static_cast<char>('a' + random() % 26)) + "\n";
    return {"same\n" + texts[0], "same\n" + texts[1]};
}

TEST(InspectAndTestEngineDiff, LargeTextsAreAlignedBySearchUnlessTheyDifferTooMuch) {
    // 1,500 x 1,500 lines is over the table's bound: the search finds the shared lines all the same.
    const DiffResult searched =
        InspectAndTestEngine::diffLines(numberedLines("left ", 1500), numberedLines("right ", 1500));
    EXPECT_FALSE(searched.tooManyDifferences);
    // The 15 shared lines are kept, and every other line on each side is removed or added.
    EXPECT_EQ(searched.unchangedCount, 15);
    EXPECT_EQ(searched.removedCount, 1500 - 15);
    EXPECT_EQ(searched.addedCount, 1500 - 15);

    // 1,414 x 1,414 is under it: the table finds the same.
    const DiffResult walked =
        InspectAndTestEngine::diffLines(numberedLines("left ", 1414), numberedLines("right ", 1414));
    EXPECT_FALSE(walked.tooManyDifferences);
    EXPECT_EQ(walked.unchangedCount, 14);

    // Two long texts of the same 26 lines in unrelated orders: aligning them would take too long, so the
    // whole range is shown as changed and the result says so.
    const auto [left, right] = unrelatedOrders();
    // Each side has 30,002 lines: "same", 30,000 letters and the empty line after the last line
    // feed.
    const DiffResult tooMany = InspectAndTestEngine::diffLines(left, right);
    EXPECT_TRUE(tooMany.tooManyDifferences);
    EXPECT_EQ(tooMany.unchangedCount, 2); // the common first and last lines
    EXPECT_EQ(tooMany.removedCount, 30'000);
    EXPECT_EQ(tooMany.addedCount, 30'000);
    // Row 0 is "same" and rows 1 to 30,000 are the removed block, so the added block starts right
    // after it at row 30,001.
    EXPECT_EQ(tooMany.lines[30'000].kind, Kind::removed);
    EXPECT_EQ(tooMany.lines[30'001].kind, Kind::added);
}

// A caller in a hurry gives the search fewer steps: within them it gets diffLines' own result, beyond them
// nothing (never the changed-middle result, which only the whole budget may give).
TEST(InspectAndTestEngineDiff, ASmallerSearchBudgetGivesTheSameDiffOrNothing) {
    const auto [unrelatedLeft, unrelatedRight] = unrelatedOrders();
    // 1,500 lines each side, the shared ones in opposite orders: a short search over them.
    std::string reversed;
    for (int k = 0; k < 1500; ++k)
        reversed +=
            (k % 100 == 50 ? "shared " + std::to_string(1500 - k) : "right " + std::to_string(k)) + "\n";
    struct Case {
        const char* name;
        std::string left;
        std::string right;
        std::uint64_t steps;
        bool answers;
        // The caller asks the search to stop.
        bool stop = false;
    };
    // A step count of 0 still answers when no search is needed. Passing diffSearchSteps or
    // anything larger must match diffLines, including its changed-middle result.
    const Case cases[] = {
        {"equal texts need no search", "a\nb", "a\nb", 0, true},
        {"a middle within the table needs no search", numberedLines("left ", 1414),
         numberedLines("right ", 1414), 0, true},
        {"a short search within its budget", numberedLines("left ", 1500), reversed, 100'000, true},
        {"the same search without a step", numberedLines("left ", 1500), reversed, 0, false},
        {"unrelated orders spend a frame's budget", unrelatedLeft, unrelatedRight, 2'000'000, false},
        {"the whole budget shows them as changed", unrelatedLeft, unrelatedRight,
         InspectAndTestEngine::diffSearchSteps, true},
        {"a bigger budget is the whole budget", unrelatedLeft, unrelatedRight,
         std::numeric_limits<std::uint64_t>::max(), true},
        {"a stop asked for ends even the whole budget's search with nothing", unrelatedLeft, unrelatedRight,
         InspectAndTestEngine::diffSearchSteps, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback captures the case by reference and reports its stop flag. Whenever an
        // answer comes back, it must compare equal to the unbudgeted result.
        const std::optional<DiffResult> within =
            InspectAndTestEngine::diffLinesWithin(c.left, c.right, c.steps, [&c] { return c.stop; });
        ASSERT_EQ(within.has_value(), c.answers);
        if (within) {
            EXPECT_EQ(*within, InspectAndTestEngine::diffLines(c.left, c.right));
        }
    }
}

// The result's changed rows in `diff`'s normal-format commands ("12c12", "40a41", "70,71d70").
std::vector<std::string> hunkCommands(const DiffResult& result) {
    std::vector<std::string> commands;
    auto range = [](std::int64_t first, std::int64_t last) {
        return first == last ? std::to_string(first) : std::to_string(first) + "," + std::to_string(last);
    };
    std::int64_t lastLeft = 0, lastRight = 0;
    for (std::size_t k = 0; k < result.lines.size();) {
        if (result.lines[k].kind == Kind::unchanged) {
            // Unchanged rows carry both line numbers, so both dereferences hold.
            lastLeft = *result.lines[k].leftLineNumber;
            lastRight = *result.lines[k].rightLineNumber;
            ++k;
            continue;
        }
        std::int64_t removed = 0, added = 0;
        for (; k < result.lines.size() && result.lines[k].kind != Kind::unchanged; ++k)
            (result.lines[k].kind == Kind::removed ? removed : added)++;
        if (removed > 0 && added > 0)
            commands.push_back(range(lastLeft + 1, lastLeft + removed) + "c" +
                               range(lastRight + 1, lastRight + added));
        else if (removed > 0)
            commands.push_back(range(lastLeft + 1, lastLeft + removed) + "d" + std::to_string(lastRight));
        else
            commands.push_back(std::to_string(lastLeft) + "a" + range(lastRight + 1, lastRight + added));
        lastLeft += removed;
        lastRight += added;
    }
    return commands;
}

// A 125,448-line service log against itself with one line changed, one inserted and one deleted.
TEST(InspectAndTestEngineDiff, AFewEditsInALongLogAreTheEditsDiffFinds) {
    // std::system returns nonzero when the diff command cannot run, and the test is then skipped
    // rather than failed.
    if (std::system("diff --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "diff (diffutils) not found";
    static const char* const levels[] = {"INFO ", "DEBUG", "WARN ", "INFO ", "ERROR"};
    static const char* const paths[] = {"/api/orders", "/api/users/me", "/healthz", "/api/search?q=lamp"};
    std::string left, right;
    for (int k = 0; k < 125'448; ++k) {
        // Each line is built from k, so the log varies from line to line.
        const std::string line =
            "2026-03-10T10:" + std::to_string(10 + k / 6000 % 50) + ":" + std::to_string(10 + k / 100 % 50) +
            "." + std::to_string(100 + k % 100) + "Z " + levels[k % 5] + " [worker-" + std::to_string(k % 8) +
            "] GET " + paths[k % 4] + " id=" + std::to_string(k * 7919 % 1'000'003) + " status=200\n";
        left += line;
        if (k == 20'000)
            right += "2026-03-10T10:13:30.100Z ERROR [worker-0] GET /api/orders id=1 status=500\n";
        else if (k != 90'000)
            right += line;
        if (k == 60'000)
            right += "2026-03-10T10:20:10.100Z WARN  [worker-0] slow response took=2400ms\n";
    }
    VedeRirurTest::TempDir dir;
    const std::string leftPath = (dir.path() / "left.log").string();
    const std::string rightPath = (dir.path() / "right.log").string();
    std::ofstream(leftPath, std::ios::binary) << left;
    std::ofstream(rightPath, std::ios::binary) << right;
    // In diff's normal output only command lines start with a digit, so the loop keeps those and
    // cuts each one at its line feed.
    FILE* pipe = ::popen(("diff " + leftPath + " " + rightPath).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> expected;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (buffer[0] >= '0' && buffer[0] <= '9')
            expected.emplace_back(buffer, std::strcspn(buffer, "\n"));
    ::pclose(pipe);

    const DiffResult result = InspectAndTestEngine::diffLines(left, right);
    EXPECT_FALSE(result.tooManyDifferences);
    EXPECT_EQ(result.removedCount, 2);
    EXPECT_EQ(result.addedCount, 2);
    EXPECT_EQ(hunkCommands(result), expected);
    // Fixing diff's own output here keeps the comparison above from passing on an empty or
    // unexpected list.
    EXPECT_EQ(expected, (std::vector<std::string>{"20001c20001", "60001a60002", "90001d90001"}));
}

TEST(InspectAndTestEngineDiff, OneInsertedLineInALongTextIsFoundExactly) {
    std::string left, right;
    // Both texts end in a line feed, so the left side has 100,001 lines and the right side
    // 100,002.
    for (int k = 0; k < 100'000; ++k) {
        const std::string line = "line " + std::to_string(k) + "\n";
        left += line;
        right += line;
        if (k == 50'000)
            right += "inserted\n";
    }
    const DiffResult result = InspectAndTestEngine::diffLines(left, right);
    EXPECT_EQ(result.addedCount, 1);
    EXPECT_EQ(result.removedCount, 0);
    EXPECT_EQ(result.unchangedCount, 100'001); // with the empty line after the last line feed
    EXPECT_EQ(result.lines[50'001].kind, Kind::added);
    EXPECT_EQ(result.lines[50'001].rightLineNumber, 50'002);
    EXPECT_EQ(result.lines[50'001].text, "inserted");
    EXPECT_EQ(result.lines.back().leftLineNumber, 100'001);
    EXPECT_EQ(result.lines.back().rightLineNumber, 100'002);
}

// The number of lines `diff --minimal` keeps is the length of a longest common subsequence; both aligners
// must keep exactly as many, and its unchanged lines must pair equal lines in order.
TEST(InspectAndTestEngineDiff, UnchangedCountIsTheLongestCommonSubsequence) {
    if (std::system("diff --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "diff (diffutils) not found";
    VedeRirurTest::TempDir dir;
    const std::string leftPath = (dir.path() / "left").string();
    const std::string rightPath = (dir.path() / "right").string();
    // A fixed seed keeps every pair reproducible; with only six letters, lines repeat often and
    // there are many possible alignments.
    std::mt19937 random(11);
    // Small pairs go through the table, the last few (over its bound) through the search.
    for (int pair = 0; pair < 64; ++pair) {
        std::vector<std::string> sides[2];
        for (auto& side : sides) {
            // The first 60 pairs have 1 to 80 lines a side; the last 4 have 1,500 to 1,999 lines,
            // which is past the table's bound.
            const int count =
                pair < 60 ? 1 + static_cast<int>(random() % 80) : 1500 + static_cast<int>(random() % 500);
            for (int k = 0; k < count; ++k)
                side.push_back(std::string(1, static_cast<char>('a' + random() % 6)));
        }
        std::string texts[2];
        for (int s = 0; s < 2; ++s) {
            for (const std::string& line : sides[s])
                texts[s] += line + "\n";
            std::ofstream(s == 0 ? leftPath : rightPath, std::ios::binary) << texts[s];
        }
        FILE* pipe = ::popen(("diff --minimal " + leftPath + " " + rightPath).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::int64_t removedByDiff = 0;
        char buffer[256];
        // Each line diff prints with '<' is a removed left line, so the left size minus their
        // number is the length of a longest common subsequence.
        while (std::fgets(buffer, sizeof buffer, pipe))
            removedByDiff += buffer[0] == '<';
        ::pclose(pipe);

        // The full texts are only short enough to print for the small pairs.
        SCOPED_TRACE(pair < 60 ? texts[0] + "|" + texts[1] : "pair " + std::to_string(pair));
        // Both texts end in a line feed, so each has one more (empty, equal) line here than for diff.
        const DiffResult result = InspectAndTestEngine::diffLines(texts[0], texts[1]);
        const auto lcs = static_cast<std::int64_t>(sides[0].size()) - removedByDiff;
        // The extra unchanged line is the empty one after the last line feed on both sides.
        EXPECT_EQ(result.unchangedCount, lcs + 1);
        EXPECT_EQ(result.unchangedCount + result.removedCount,
                  static_cast<std::int64_t>(sides[0].size()) + 1);
        EXPECT_EQ(result.unchangedCount + result.addedCount, static_cast<std::int64_t>(sides[1].size()) + 1);
        std::int64_t lastLeft = 0, lastRight = 0;
        for (const DiffLine& line : result.lines) {
            if (line.kind != Kind::unchanged)
                continue;
            // Unchanged rows must increase strictly on both sides, so they pair lines in order and
            // never reuse one.
            EXPECT_GT(*line.leftLineNumber, lastLeft);
            EXPECT_GT(*line.rightLineNumber, lastRight);
            lastLeft = *line.leftLineNumber;
            lastRight = *line.rightLineNumber;
            // A right line number past the generated lines can only be the trailing empty line.
            const std::size_t index = static_cast<std::size_t>(lastRight - 1);
            EXPECT_EQ(line.text, index < sides[1].size() ? sides[1][index] : "");
        }
    }
}

} // namespace
