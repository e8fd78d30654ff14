/*
 * Checks how vazePreferredLanguages turns the language, LC_ALL, LC_MESSAGES and LANG values into
 * an ordered list of language tags, with codesets and modifiers such as ".UTF-8" or "@latin" cut
 * off.
 */
#include "platform/VazeSystemLanguages.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeSystemLanguages, PreferredLanguagesFromTheLocaleVariables) {
    struct Case {
        VazeLocaleEnvironment environment;
        QStringList expected;
    };
    // The colon list comes first, then the first set one of LC_ALL, LC_MESSAGES and LANG. With
    // "de::de" and LC_ALL "C" the result is just "de": empty and repeated entries drop, and "C"
    // names no language yet still hides ko and fr.
    const Case cases[] = {
        {{"", "", "", "tr_TR.UTF-8"}, {"tr_TR"}},
        {{"", "", "", "en.UTF-8"}, {"en"}},
        {{"", "", "", "de_DE.ISO-8859-15@euro"}, {"de_DE"}},
        {{"sr@latin:fr_CA:de", "", "", "en_US.UTF-8"}, {"sr", "fr_CA", "de", "en_US"}},
        {{"", "ja_JP.UTF-8", "ko_KR", "de_DE"}, {"ja_JP"}},
        {{"", "", "ko_KR.UTF-8", "de_DE"}, {"ko_KR"}},
        {{"de::de", "C", "ko", "fr"}, {"de"}},
        {{"", "POSIX", "", ""}, {}},
        {{"", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.environment.language + "|" + c.environment.lcAll + "|" + c.environment.lcMessages +
                      "|" + c.environment.lang)
                         .toStdString());
        EXPECT_EQ(vazePreferredLanguages(c.environment), c.expected);
    }
}

} // namespace
