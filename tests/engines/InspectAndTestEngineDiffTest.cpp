/*
 * Tests the line diff of InspectAndTestEngine. It covers a table of edge cases with the exact
 * expected rows, the size bound that chooses between a full alignment and plain removed-then-added
 * blocks, one insertion in a 100,000-line text, and a random comparison with diff --minimal
 * showing that the unchanged count is a longest common subsequence. Rows are checked through
 * expectLines or by direct counts.
 */
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InspectAndTestEngine.h"
#include "TestSupport.h"

using namespace VedeRirurCore;

namespace {

using Kind = DiffLineKind;

// One expected diff row, with 1-based line numbers; an added row has no left number and a removed
// row has no right number.
struct Expected {
    Kind kind;
    std::optional<std::int64_t> left;
    std::optional<std::int64_t> right;
    std::string text;
};

// Compares every field of each row, requires each id to equal its row index, and recounts the
// kinds from the expectation so that the result's three totals are checked against the same list.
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
    // The trace names the case, so a failure inside expectLines points to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLines(InspectAndTestEngine::diffLines(c.left, c.right), c.lines);
    }
}

// Lines 50, 150, 250, … are the same on both sides, so the walk has something to find.
std::string numberedLines(const char* prefix, int count) {
    // Lines are joined without a trailing line feed, so there is no extra empty line, and two
    // texts with different prefixes share count/100 lines rounded by where the 50s fall: 1,414
    // lines share 50 through 1,350, which is 14, and 1,000 share 10.
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += '\n';
        text += k % 100 == 50 ? "shared " + std::to_string(k) : prefix + std::to_string(k);
    }
    return text;
}

// The sizes fit a bound on the product of the line counts: 1,000 x 2,000 = 2,000,000 and 1,414 x
// 1,414 = 1,999,396 are walked, while 1,000 x 2,001 = 2,001,000 and 1,500 x 1,500 = 2,250,000 are
// not.
TEST(InspectAndTestEngineDiff, TableBoundDecidesBetweenWalkAndBlocks) {
    // 1,500 x 1,500 lines is over the bound: all removals, then all additions, shared lines included.
    const DiffResult big =
        InspectAndTestEngine::diffLines(numberedLines("left ", 1500), numberedLines("right ", 1500));
    EXPECT_EQ(big.removedCount, 1500);
    EXPECT_EQ(big.addedCount, 1500);
    EXPECT_EQ(big.unchangedCount, 0);
    // Row 1499 is the last of the 1,500 removals and row 1500 the first addition, so the two
    // blocks are not interleaved.
    EXPECT_EQ(big.lines[1499].kind, Kind::removed);
    EXPECT_EQ(big.lines[1500].kind, Kind::added);

    // 1,414 x 1,414 is under it: the walk finds the shared lines.
    const DiffResult walked =
        InspectAndTestEngine::diffLines(numberedLines("left ", 1414), numberedLines("right ", 1414));
    // Apart from the 14 shared lines every line differs, so 1,400 are removed and 1,400 added.
    EXPECT_EQ(walked.unchangedCount, 14);
    EXPECT_EQ(walked.removedCount, 1414 - 14);
    EXPECT_EQ(walked.addedCount, 1414 - 14);

    // The bound itself: 1,000 x 2,000 is still walked, 1,000 x 2,001 is not.
    EXPECT_EQ(InspectAndTestEngine::diffLines(numberedLines("left ", 1000), numberedLines("right ", 2000))
                  .unchangedCount,
              10);
    EXPECT_EQ(InspectAndTestEngine::diffLines(numberedLines("left ", 1000), numberedLines("right ", 2001))
                  .unchangedCount,
              0);
}

// Both texts are about 100,000 lines, far past the product bound, yet the single insertion must be
// reported exactly and not as whole blocks.
TEST(InspectAndTestEngineDiff, OneInsertedLineInALongTextIsFoundExactly) {
    std::string left, right;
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
    // The last row is the empty line after the final line feed; the right side has one line more
    // than the left.
    EXPECT_EQ(result.lines.back().leftLineNumber, 100'001);
    EXPECT_EQ(result.lines.back().rightLineNumber, 100'002);
}

// The number of lines `diff --minimal` keeps is the length of a longest common subsequence; the walk
// must keep exactly as many, and its unchanged lines must pair equal lines in order.
TEST(InspectAndTestEngineDiff, UnchangedCountIsTheLongestCommonSubsequence) {
    // std::system returns non-zero when diff cannot be run, and the test then skips rather than
    // fails.
    if (std::system("diff --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "diff (diffutils) not found";
    VedeRirurTest::TempDir dir;
    const std::string leftPath = (dir.path() / "left").string();
    const std::string rightPath = (dir.path() / "right").string();
    // The fixed seed makes the 60 random pairs the same on every run.
    std::mt19937 random(11);
    for (int pair = 0; pair < 60; ++pair) {
        std::vector<std::string> sides[2];
        for (auto& side : sides) {
            // Each side has 1 to 80 lines drawn from six one-letter values, so lines repeat often
            // and the alignment has real choices to make.
            const int count = 1 + static_cast<int>(random() % 80);
            for (int k = 0; k < count; ++k)
                side.push_back(std::string(1, static_cast<char>('a' + random() % 6)));
        }
        std::string texts[2];
        for (int s = 0; s < 2; ++s) {
            for (const std::string& line : sides[s])
                texts[s] += line + "\n";
            std::ofstream(s == 0 ? leftPath : rightPath, std::ios::binary) << texts[s];
        }
        // diff --minimal gives a smallest edit, so the number of its output lines starting with <
        // is the number of left lines removed, and the left size minus that count is the common
        // subsequence length.
        FILE* pipe = ::popen(("diff --minimal " + leftPath + " " + rightPath).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::int64_t removedByDiff = 0;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            removedByDiff += buffer[0] == '<';
        ::pclose(pipe);

        SCOPED_TRACE(texts[0] + "|" + texts[1]);
        // Both texts end in a line feed, so each has one more (empty, equal) line here than for diff.
        const DiffResult result = InspectAndTestEngine::diffLines(texts[0], texts[1]);
        const auto lcs = static_cast<std::int64_t>(sides[0].size()) - removedByDiff;
        EXPECT_EQ(result.unchangedCount, lcs + 1);
        EXPECT_EQ(result.unchangedCount + result.removedCount,
                  static_cast<std::int64_t>(sides[0].size()) + 1);
        EXPECT_EQ(result.unchangedCount + result.addedCount, static_cast<std::int64_t>(sides[1].size()) + 1);
        std::int64_t lastLeft = 0, lastRight = 0;
        for (const DiffLine& line : result.lines) {
            if (line.kind != Kind::unchanged)
                continue;
            // Strictly increasing numbers on both sides show that the unchanged rows pair lines in
            // order. Each row's text must equal the right line it names; an index past the right
            // list means the final empty line.
            EXPECT_GT(*line.leftLineNumber, lastLeft);
            EXPECT_GT(*line.rightLineNumber, lastRight);
            lastLeft = *line.leftLineNumber;
            lastRight = *line.rightLineNumber;
            const std::size_t index = static_cast<std::size_t>(lastRight - 1);
            EXPECT_EQ(line.text, index < sides[1].size() ? sides[1][index] : "");
        }
    }
}

} // namespace
