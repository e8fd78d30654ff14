/*
 * Checks the account-and-group rule that decides which writers a file's group has, and runs the
 * shared owned-path cases through the settings store. The group test feeds each case's faked
 * directory through `accountDirectoryOf` and compares three results of `groupWriters`. The
 * ownership test launches a child per case, handing it three callbacks: one that reads a file
 * through `openOwnedFile`, one that saves a config with `ToolsStorageService`, and one that
 * installs the case's faked directory (or none) with `useAccountDirectoryForTesting`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "FakedAccountDirectory.h"
#include "OwnedPathCases.h"
#include "studio/OwnedPath.h"
#include "studio/PrivateGroups.h"
#include "studio/ToolsStorageService.h"

using namespace VedeRirurCore;
namespace fs = std::filesystem;

namespace {

// Each case is judged for uid 1000 against its own faked directory, and every failure message
// carries the case name.
TEST(PrivateGroups, TellsAUserPrivateGroupFromASharedOne) {
    for (const auto& c : VedeRirurTest::groupRuleCases) {
        const GroupWriters writers =
            groupWriters(c.gid, 1000, VedeRirurTest::accountDirectoryOf(c.directory));
        EXPECT_EQ(writers.privateToUser, c.privateToUser) << c.name;
        EXPECT_EQ(writers.others, c.others) << c.name;
        EXPECT_EQ(writers.userUnlisted, c.userUnlisted) << c.name;
    }
}

// One case of the rule, in the child: reading by the settings store's door, and a save.
VEDERIRUR_TEST_CHILD(SettingsStoreTakesAnOwnedPathCase) {
    return VedeRirurTest::ownedPathCaseChild(
        args,
        [](const fs::path& file) -> std::optional<std::string> {
            OwnedFailure failure;
            // The root handed to `openOwnedFile` is two levels above the default settings file; on
            // refusal only an empty descriptor matters here, and `failure` is not inspected.
            const OwnedDescriptor fd = openOwnedFile(
                ToolsStorageService::defaultFileURL().parent_path().parent_path(), file, failure);
            if (!fd)
                return std::nullopt;
            // A single read of at most 4096 bytes is taken, and a count of zero or below leaves an
            // empty string rather than a resize from a negative value.
            std::string bytes(4096, '\0');
            const ssize_t n = ::read(fd.fd(), bytes.data(), bytes.size());
            bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            return bytes;
        },
        [](const fs::path& file) {
            ToolsConfig config = ToolsStorageService::defaultConfig();
            config.defaultJSONIndent = 8;
            return ToolsStorageService(file).saveConfig(config);
        },
        [](const std::optional<VedeRirurTest::FakeDirectory>& fake) {
            // With no faked directory for the case, nullopt is passed instead of a converted
            // directory.
            useAccountDirectoryForTesting(fake ? std::optional(VedeRirurTest::accountDirectoryOf(*fake))
                                               : std::nullopt);
        });
}

// The rule of ownership, case by case, through the settings store.
TEST(OwnedPath, FollowsLinksByTheRuleOfOwnership) {
    // The string must match the `VEDERIRUR_TEST_CHILD` name above, since the cases find the child
    // by that name.
    VedeRirurTest::runOwnedPathCases("SettingsStoreTakesAnOwnedPathCase");
}

} // namespace
