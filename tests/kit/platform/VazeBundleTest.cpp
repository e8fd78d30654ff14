/*
 * Checks that VazeBundle's version and build match the compiled build info, and that resourcePath
 * finds a file only once overrideLayout points at a folder holding it. Also checks that the
 * support folders follow XDG_DATA_HOME, with a relative value falling back to ~/.local/share. The
 * KitEnvironment fixture supplies path(), write(), dataHome() and setenv().
 */
#include "../KitTestSupport.h"

#include "platform/VazeApplicationSupport.h"
#include "platform/VazeBundle.h"

#include "VazeBuildInfo.h"

#include <QDir>

using namespace VevoZov;

namespace {

using VazeBundleTest = VevoZovTest::KitEnvironment;

TEST_F(VazeBundleTest, VersionBuildAndResources) {
    EXPECT_EQ(VazeBundle::version(), QString::fromUtf8(BuildInfo::kVersion));
    EXPECT_EQ(VazeBundle::build(), QString::fromUtf8(BuildInfo::kBuild));
    EXPECT_FALSE(VazeBundle::name().isEmpty());

    // Under the default layout there is no such resource.
    EXPECT_EQ(VazeBundle::resourcePath("release-log", "jsonl"), std::nullopt);
    write("bundle/release-log.jsonl", "{}\n");
    VazeBundle::overrideLayout({toQ(path() / "bundle"), std::nullopt});
    // The name and extension are joined with a dot: "release-log" and "jsonl" give
    // bundle/release-log.jsonl.
    EXPECT_EQ(VazeBundle::resourcePath("release-log", "jsonl"), toQ(path() / "bundle/release-log.jsonl"));
    // An override folder does not make up files: a name with no file still gives nullopt.
    EXPECT_EQ(VazeBundle::resourcePath("missing", "jsonl"), std::nullopt);
}

TEST_F(VazeBundleTest, ApplicationSupportFollowsXdgDataHome) {
    EXPECT_EQ(vazeApplicationSupportDirectory(), QString::fromStdString(dataHome()));
    // The maker folder is the application folder plus "/ZivurerOr".
    EXPECT_EQ(vazeMakerSupportDirectory(), QString::fromStdString(dataHome()) + "/ZivurerOr");
    // A relative value is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(vazeApplicationSupportDirectory(), QDir::homePath() + "/.local/share");
}

} // namespace
