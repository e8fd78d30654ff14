/*
 * Checks how VazeAppVersion builds a version from a map of bundle keys, and how it turns that
 * version into a tag, a detailed display string and a semantic version. Each table case runs
 * twice. One run passes explicit fallbacks, which the expectations keep untrimmed. The other uses
 * the defaults, which give "1.0.0" and "100". The last test ties the no-argument call to the
 * build's version constant.
 */
#include "foundation/VazeAppVersion.h"

#include "VazeBuildInfo.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeAppVersionTest, BundleValuesAndFallbacks) {
    // Each key falls back on its own. In "blank version, good build" the version falls back to "
    // 1.0.0" while the build number "7" is kept.
    struct Case {
        const char* name;
        QVariantMap info;
        VazeAppVersion withPassedFallbacks;
        VazeAppVersion withKitFallbacks;
    };
    const Case cases[] = {
        {"both present",
         {{"CFBundleShortVersionString", "2.4.1"}, {"CFBundleVersion", "318"}},
         {"2.4.1", "318"},
         {"2.4.1", "318"}},
        {"trimmed",
         {{"CFBundleShortVersionString", "  2.0.1\n"}, {"CFBundleVersion", "\t7 "}},
         {"2.0.1", "7"},
         {"2.0.1", "7"}},
        {"empty and blank fall back",
         {{"CFBundleShortVersionString", ""}, {"CFBundleVersion", "   "}},
         {" 1.0.0", "100 "},
         {"1.0.0", "100"}},
        {"numbers are not text",
         {{"CFBundleShortVersionString", 2.5}, {"CFBundleVersion", 318}},
         {" 1.0.0", "100 "},
         {"1.0.0", "100"}},
        {"missing", {}, {" 1.0.0", "100 "}, {"1.0.0", "100"}},
        {"blank version, good build",
         {{"CFBundleShortVersionString", " "}, {"CFBundleVersion", "7"}},
         {" 1.0.0", "7"},
         {"1.0.0", "7"}},
        {"good version, build not text",
         {{"CFBundleShortVersionString", "3.0"}, {"CFBundleVersion", 7}},
         {"3.0", "100 "},
         {"3.0", "100"}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name, since both checks share one loop.
        SCOPED_TRACE(c.name);
        // Fallbacks are used as passed, untrimmed.
        EXPECT_EQ(VazeAppVersion::current(c.info, " 1.0.0", "100 "), c.withPassedFallbacks);
        EXPECT_EQ(VazeAppVersion::current(c.info), c.withKitFallbacks);
    }
}

TEST(VazeAppVersionTest, DisplaysAndSemVer) {
    const VazeAppVersion version{"2.4.1", "318"};
    EXPECT_EQ(version.tag(), "v2.4.1");
    EXPECT_EQ(version.detailedDisplay(), "v2.4.1 (318)");
    // Only a three-part version parses, so "2.4.1" gives {2, 4, 1}.
    EXPECT_EQ(version.semVer(), (VazeSemVer{2, 4, 1}));

    const VazeAppVersion twoPart{"2.0", "5"};
    // "2.0" gives no semantic version, yet the tag and display still use the string as it stands.
    EXPECT_EQ(twoPart.semVer(), std::nullopt);
    EXPECT_EQ(twoPart.tag(), "v2.0");
    EXPECT_EQ(twoPart.detailedDisplay(), "v2.0 (5)");
}

TEST(VazeAppVersionTest, RunningVersionComesFromTheBuild) {
    // BuildInfo::kVersion must be three-part, or the has_value check fails.
    const VazeAppVersion running = VazeAppVersion::current();
    EXPECT_EQ(running.shortVersion, QString::fromUtf8(BuildInfo::kVersion));
    EXPECT_TRUE(running.semVer().has_value());
    EXPECT_FALSE(running.buildNumber.isEmpty());
}

} // namespace
