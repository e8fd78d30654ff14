/*
 * Checks how a SmartDetectMatch builds its id and how equality and std::hash treat it. The id is
 * the kind's raw name, a hyphen and the first 32 characters of the raw input. Here a character is
 * what a reader sees as one, so a cut never splits an emoji sequence, a flag, a base letter from
 * its combining mark, or CR from LF. Two matches can share an id yet still differ as values and as
 * hashes, because the whole input and the tool are compared too.
 */
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "studio/SmartDetectMatch.h"

using namespace VedeRirurCore;

namespace {

// Fixes the tool and the other arguments, so only the kind and the raw input vary between the
// cases below.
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

TEST(SmartDetectMatchTest, IdTakesWholeCharacters) {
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
    // Worked cuts: 40 'x' keep 32. With 31 'a' followed by the 18-byte family, the family stays
    // whole as character 32 and 'tail' is dropped. 40 flags of 8 bytes each keep 32 flags, which
    // is 256 bytes.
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

TEST(SmartDetectMatchTest, MatchesAgreeingInTheirHeadShareAnId) {
    // Both inputs start with the same 32 'k', so they differ only after the cut.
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

} // namespace
