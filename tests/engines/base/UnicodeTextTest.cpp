#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/UnicodeText.h"

using namespace VedeRirurCore;

namespace {

const char* kGraphemeBreakTest = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

// Each line of Unicode's own test data: "÷ 0020 × 0308 ÷" — code points with a break (÷) or none (×).
TEST(UnicodeText, GraphemeBreakTestFromUnicode) {
    std::ifstream in(kGraphemeBreakTest);
    if (!in)
        GTEST_SKIP() << kGraphemeBreakTest << " not found (Debian package unicode-data)";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::istringstream tokens(line);
        std::string token, text;
        std::vector<std::size_t> clusterEnds; // byte offsets after each expected cluster
        std::string previous;
        while (tokens >> token) {
            if (token == "\xC3\xB7") { // ÷
                if (!text.empty())
                    clusterEnds.push_back(text.size());
            } else if (token != "\xC3\x97") { // not ×
                UnicodeText::appendUTF8(text, static_cast<char32_t>(std::stoul(token, nullptr, 16)));
            }
        }
        SCOPED_TRACE(line);
        ASSERT_TRUE(UnicodeText::isValidUTF8(text) || text.find("\xED") != std::string::npos);
        EXPECT_EQ(UnicodeText::graphemeCount(text), clusterEnds.size());
        for (std::size_t k = 0; k < clusterEnds.size(); ++k)
            EXPECT_EQ(UnicodeText::graphemePrefix(text, k + 1).size(), clusterEnds[k]);
        std::vector<std::size_t> visitedEnds;
        UnicodeText::forEachGrapheme(text, [&](std::size_t, std::size_t end) { visitedEnds.push_back(end); });
        EXPECT_EQ(visitedEnds, clusterEnds);
        // The ASCII fast path must agree when the case sits between ASCII text (a tab always breaks).
        EXPECT_EQ(UnicodeText::graphemeCount("ab\t" + text + "\tcd"), clusterEnds.size() + 6);
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

TEST(UnicodeText, GraphemeCounts) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb", 3},
        {"\r\n\r\n", 2},
        {"h\xC3\xA9llo", 5},  // é precomposed
        {"he\xCC\x81llo", 5}, // e + combining acute
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1}, // family emoji (ZWJ)
        {"\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2},         // two flags
        {"a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", 3}, // thumbs up + skin tone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnicodeText::graphemeCount(c.text), c.count);
    }
}

TEST(UnicodeText, GraphemeCountUpToStopsEarly) {
    std::string big(1'000'000, 'x');
    EXPECT_EQ(UnicodeText::graphemeCountUpTo(big, 10), 11u);
    EXPECT_EQ(UnicodeText::graphemeCountUpTo("abc", 10), 3u);
    EXPECT_EQ(UnicodeText::graphemeCountUpTo("abc", 3), 3u);
    EXPECT_EQ(UnicodeText::graphemeCountUpTo("abcd", 3), 4u);
}

TEST(UnicodeText, GraphemeCountOfLongStretchesWithoutShortcut) {
    // Hangul syllables and combining marks join by rules the pair shortcut leaves to ICU; runs longer than
    // its stretch go to ICU with the rest of the text.
    std::string hangul;
    for (int i = 0; i < 5000; ++i)
        hangul += "\xED\x95\x9C"; // U+D55C, one syllable each
    EXPECT_EQ(UnicodeText::graphemeCount(hangul + "ab\r\n" + hangul), 10003u);
    EXPECT_EQ(UnicodeText::graphemeCountUpTo(hangul + hangul, 7000), 7001u);
    std::string marks = "a";
    for (int i = 0; i < 5000; ++i)
        marks += "\xCC\x81"; // U+0301
    EXPECT_EQ(UnicodeText::graphemeCount(marks + "b" + marks), 3u);
    // Letters of class Other and controls break without ICU; invalid bytes are one cluster each, as in ICU.
    EXPECT_EQ(UnicodeText::graphemeCount("\xC3\xA9\xE4\xB8\xAD\xD8\xB9\x01\xC3\xA9"), 5u);
    EXPECT_EQ(UnicodeText::graphemeCount("a\xFF"
                                         "b\xC3"),
              4u);
}

// Counting with its shortcuts against ICU's own boundaries, on random mixes of every kind of joining.
TEST(UnicodeText, GraphemeCountAgreesWithICUOnRandomText) {
    const std::vector<std::string> pieces = {
        "a",
        "Z",
        " ",
        "\r",
        "\n",
        "\x01",
        "\xC3\xA9",
        "\xE4\xB8\xAD", // Other, CR, LF, Control
        "\xCC\x81",
        "\xE2\x80\x8D",
        "\xEF\xB8\x8F", // Extend, ZWJ, VS16
        "\xF0\x9F\x91\xA8",
        "\xF0\x9F\x87\xB9", // pictograph, regional indicator
        "\xE1\x84\x80",
        "\xE1\x85\xA1",
        "\xE1\x86\xA8",
        "\xEA\xB0\x80",
        "\xED\x95\x9C", // Hangul L, V, T, LV, LVT
        "\xD8\x80",
        "\xE0\xA4\x83",
        "\xC2\xAD", // Prepend, SpacingMark, soft hyphen
    };
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 40)(random);
        for (int k = 0; k < length; ++k)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        std::size_t expected = 0;
        while (UnicodeText::graphemePrefix(text, expected).size() < text.size())
            ++expected;
        SCOPED_TRACE(text);
        ASSERT_EQ(UnicodeText::graphemeCount(text), expected);
        ASSERT_EQ(UnicodeText::graphemeCountUpTo(text, expected / 2), expected == 0 ? 0 : expected / 2 + 1);
    }
}

TEST(UnicodeText, GraphemePrefixNeverCutsACluster) {
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    EXPECT_EQ(UnicodeText::graphemePrefix("ab" + family + "c", 3), "ab" + family);
    EXPECT_EQ(UnicodeText::graphemePrefix("ab", 5), "ab");
    EXPECT_EQ(UnicodeText::graphemePrefix("ab", 0), "");
}

TEST(UnicodeText, Trimming) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\r\v\fx\n", "x"},
        {"\xC2\xA0x\xE2\x80\xA8", "x"},     // no-break space, line separator
        {"\xE3\x80\x80x\xC2\x85", "x"},     // ideographic space, next line
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"}, // zero-width space is not white space
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnicodeText::trimmed(c.text), c.trimmed);
    }
}

TEST(UnicodeText, TrimmingWhitespaceKeepsLineBreaks) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {" \ta b\t ", "a b"},
        {"\xC2\xA0\xE3\x80\x80x\xE2\x80\xAF", "x"}, // no-break, ideographic, narrow no-break space
        {"\r\nx\n", "\r\nx\n"},
        {"\xC2\x85x\xE2\x80\xA8", "\xC2\x85x\xE2\x80\xA8"}, // next line, line separator
        {" \t ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnicodeText::trimmedWhitespace(c.text), c.trimmed);
    }
}

TEST(UnicodeText, StrictUTF8) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ascii text that is long enough for the wide path", true},
        {"h\xC3\xA9llo", true},
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xC3", false},             // truncated
        {"abcdefgh\xFF", false},
        {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeText::isValidUTF8(c.bytes), c.valid) << c.bytes;
}

TEST(UnicodeText, UTF16Offsets) {
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z"; // a é 😀 z
    EXPECT_EQ(UnicodeText::utf16Length(text), 5u);
    EXPECT_EQ(UnicodeText::utf16OffsetOfByte(text, 3), 2u);
    EXPECT_EQ(UnicodeText::utf16OffsetOfByte(text, 7), 4u);
    EXPECT_EQ(UnicodeText::byteOffsetOfUTF16(text, 4), 7u);
    EXPECT_EQ(UnicodeText::byteOffsetOfUTF16(text, 2), 3u);
    EXPECT_EQ(UnicodeText::fromUTF16(UnicodeText::toUTF16(text)), text);
    EXPECT_EQ(UnicodeText::toUTF16(text).size(), 5u);
}

// On bytes that are not UTF-8 the offsets must still describe the text toUTF16 makes of them (one
// U+FFFD per bad byte), or ranges mapped back and forth land in the wrong place.
TEST(UnicodeText, UTF16OffsetsOfInvalidTextFollowTheConvertedText) {
    const std::string cases[] = {
        "a\x80"
        "b", // stray continuation byte
        "a\xE2\x82"
        "b",            // truncated three-byte scalar
        "\xF0\x9F\x98", // truncated four-byte scalar at the end
        "\xF8\xF5\xFF"
        "z",                            // bytes that never start a scalar
        "\xED\xA0\x80\xF0\x9F\x98\x80", // an encoded surrogate, then a valid emoji
        "\xC0\xAF\xC3\xA9",             // overlong slash, then é
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const std::u16string units = UnicodeText::toUTF16(text);
        EXPECT_EQ(UnicodeText::utf16Length(text), units.size());
        // Walk the text as toUTF16 does; each scalar start maps to its unit offset and back.
        std::size_t pos = 0;
        std::size_t unit = 0;
        while (pos < text.size()) {
            EXPECT_EQ(UnicodeText::utf16OffsetOfByte(text, pos), unit);
            EXPECT_EQ(UnicodeText::byteOffsetOfUTF16(text, unit), pos);
            unit += UnicodeText::decodeScalar(text, pos) >= 0x10000 ? 2 : 1;
        }
        EXPECT_EQ(unit, units.size());
        EXPECT_EQ(UnicodeText::byteOffsetOfUTF16(text, units.size()), text.size());
    }
}

} // namespace

namespace {

TEST(UnicodeText, SplitLines) {
    const struct {
        const char* text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"1\x0B"
         "2\x0C"
         "3\xC2\x85"
         "4\xE2\x80\xA8"
         "5\xE2\x80\xA9"
         "6",
         {"1", "2", "3", "4", "5", "6"}},
        // Bytes that only start a line break stay in the line.
        {"\xC2\xA0x\xE2\x80\x83y", {"\xC2\xA0x\xE2\x80\x83y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnicodeText::splitLines(c.text), c.lines);
    }
}

} // namespace
