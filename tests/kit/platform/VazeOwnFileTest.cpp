#include "../FakedAccountGroups.h"
#include "../KitTestSupport.h"
#include "OwnedPathCases.h"

#include "platform/VazeAccountGroups.h"
#include "platform/VazeAtomicFile.h"
#include "platform/VazeOwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
using VevoZovTest::directoryOf;
using VevoZovTest::FakedGroups;
using VevoZovTest::qList;
using VevoZovTest::useFakeDirectory;
namespace fs = std::filesystem;

namespace {

TEST(VazeAccountGroups, TellsAUserPrivateGroupFromASharedOne) {
    for (const auto& c : VedeRirurTest::groupRuleCases) {
        const VazeGroupWriters writers = vazeGroupWriters(c.gid, 1000, directoryOf(c.directory));
        EXPECT_EQ(writers.privateToUser, c.privateToUser) << c.name;
        EXPECT_EQ(writers.others, qList(c.others)) << c.name;
        EXPECT_EQ(writers.userUnlisted, c.userUnlisted) << c.name;
    }
}

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The plant at the file is refused for appending, with a reason, and for reading.
VEDERIRUR_TEST_CHILD(OwnFileRefusesThePlant) {
    const QString file = QString::fromStdString(args.at(0));
    QString error;
    if (vazeOpenOwnFile(file, O_RDWR | O_APPEND, {.create = true}, &error) || error.isEmpty())
        return 1;
    return vazeReadOwnFile(file, 1024) ? 2 : 0;
}

// Every plant is refused for reading and for appending, at once, by an ordinary user; nothing outside
// changes and a dangling link's target is not created.
TEST(VazeOwnFile, RefusesEverythingButAnOwnRegularFile) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const fs::path folder = dir.path() / "own";
        const fs::path outside = dir.path() / "outside.txt";
        std::ofstream(outside) << "outside\n";
        user.give(dir.path());
        user.freshFolder(folder);
        const fs::path file = folder / "file";
        if (!VedeRirurTest::plant(c.plant, file, outside))
            continue;
        EXPECT_EQ(user.run("OwnFileRefusesThePlant", {file.string()}), 0);
        EXPECT_EQ(VedeRirurTest::readFile(outside), "outside\n");
        EXPECT_EQ(modeOf(outside), 0644u);
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
    }
}

// One case of the rule, in the child: reading through the kit's door, and writing as the kit's one writer
// does (missing folders made).
VEDERIRUR_TEST_CHILD(KitTakesAnOwnedPathCase) {
    return VedeRirurTest::ownedPathCaseChild(
        args,
        [](const fs::path& file) -> std::optional<std::string> {
            const auto bytes = vazeReadOwnFile(q(file), 1 << 20);
            return bytes ? std::optional(bytes->toStdString()) : std::nullopt;
        },
        [](const fs::path& file) {
            return vazeWriteFileAtomically(q(file), "written by the kit\n", {.createDirectories = true});
        },
        useFakeDirectory);
}

// The rule of ownership, case by case, through the kit's door.
TEST(VazeOwnFile, FollowsLinksByTheRuleOfOwnership) {
    VedeRirurTest::runOwnedPathCases("KitTakesAnOwnedPathCase");
}

// Run as root, only root's files and folders count as the user's: a link into an ordinary user's folder is
// refused like one into a stranger's.
TEST(VazeOwnFile, AsRootOnlyRootsFilesAreTheUsers) {
    const VedeRirurTest::UnprivilegedUser user;
    if (::geteuid() != 0 || !user.available())
        GTEST_SKIP() << "needs root and an unprivileged user (\"nobody\") to own the linked folder";
    VedeRirurTest::TempDir dir;
    fs::create_directories(dir.path() / "base");
    ::chmod((dir.path() / "base").c_str(), 0700);
    user.freshFolder(dir.path() / "theirs");
    std::ofstream(dir.path() / "theirs" / "settings.json") << "x";
    fs::create_directory_symlink("../theirs", dir.path() / "base" / "app");
    QString error;
    EXPECT_EQ(vazeReadOwnFile(q(dir.path() / "base/app/settings.json"), 16, {.base = q(dir.path() / "base")},
                              &error),
              std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user"))) << error.toStdString();
}

// Preparing the folder fails.
VEDERIRUR_TEST_CHILD(OwnFolderRefused) {
    return vazePrepareOwnFolder(QString::fromStdString(args.at(0))) ? 0 : 1;
}

TEST(VazeOwnFile, MakesPrivateFilesAndFolders) {
    VedeRirurTest::TempDir dir;
    const mode_t previous = ::umask(0);
    const fs::path file = dir.path() / "new.log";
    {
        QString error;
        const VazeFileHandle created = vazeOpenOwnFile(q(file), O_RDWR | O_APPEND, {.create = true}, &error);
        ASSERT_TRUE(created) << error.toStdString();
        EXPECT_EQ(::write(created.fd(), "x", 1), 1);
    }
    EXPECT_EQ(modeOf(file), 0600u);
    // A file of ours keeps the mode the user gave it.
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(vazeOpenOwnFile(q(file), O_RDWR | O_APPEND, {.create = true}));
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(vazeReadOwnFile(q(file), 1), QByteArray("x"));
    EXPECT_FALSE(vazeReadOwnFile(q(file), 1, {.refuseSharedWritable = true}) == std::nullopt);
    ::chmod(file.c_str(), 0660);
    {
        const FakedGroups shared(VedeRirurTest::GroupLookup::sharedGroup);
        VazeFileRefusal refusal;
        EXPECT_EQ(vazeReadOwnFile(q(file), 1, {.refuseSharedWritable = true, .refusal = &refusal}),
                  std::nullopt);
        EXPECT_EQ(refusal.reason, VazeFileRefusal::Reason::othersMayChange);
        EXPECT_EQ(refusal.group, QStringLiteral("staff"));
        EXPECT_EQ(refusal.others, QStringList{QStringLiteral("sharer")});
    }
    {
        const FakedGroups own(VedeRirurTest::GroupLookup::privateGroup);
        EXPECT_EQ(vazeReadOwnFile(q(file), 1, {.refuseSharedWritable = true}), QByteArray("x"));
    }

    const fs::path nested = dir.path() / "a" / "b";
    EXPECT_EQ(vazePrepareOwnFolder(q(nested)), std::nullopt);
    EXPECT_EQ(modeOf(nested), 0700u);
    fs::create_directories(dir.path() / "loose");
    ::chmod((dir.path() / "loose").c_str(), 0777);
    EXPECT_EQ(vazePrepareOwnFolder(q(dir.path() / "loose")), std::nullopt);
    EXPECT_EQ(modeOf(dir.path() / "loose"), 0700u);
    ::umask(previous);

    // A link in the folder's place to a folder of the user's is followed, and the folder it points at keeps
    // its mode; to a folder others may change, it is refused.
    const fs::path dotfiles = dir.path() / "dotfiles";
    fs::create_directories(dotfiles);
    ::chmod(dotfiles.c_str(), 0755);
    fs::create_directory_symlink("dotfiles", dir.path() / "linked");
    EXPECT_EQ(vazePrepareOwnFolder(q(dir.path() / "linked")), std::nullopt);
    EXPECT_EQ(modeOf(dotfiles), 0755u);
    ::chmod(dotfiles.c_str(), 0775);
    {
        const FakedGroups shared(VedeRirurTest::GroupLookup::sharedGroup);
        EXPECT_NE(vazePrepareOwnFolder(q(dir.path() / "linked")), std::nullopt);
    }
    EXPECT_EQ(modeOf(dotfiles), 0775u);
    {
        const FakedGroups own(VedeRirurTest::GroupLookup::privateGroup);
        EXPECT_EQ(vazePrepareOwnFolder(q(dir.path() / "linked")), std::nullopt);
    }
    EXPECT_EQ(modeOf(dotfiles), 0775u);
    EXPECT_TRUE(fs::is_empty(dotfiles));
    std::ofstream(dir.path() / "plain") << "x";
    EXPECT_NE(vazePrepareOwnFolder(q(dir.path() / "plain")), std::nullopt);

    if (::geteuid() == 0) {
        const VedeRirurTest::UnprivilegedUser user;
        const fs::path roots = dir.path() / "roots";
        fs::create_directories(roots);
        ::chmod(roots.c_str(), 0777);
        user.give(dir.path());
        EXPECT_EQ(user.run("OwnFolderRefused", {roots.string()}), 0);
        EXPECT_EQ(modeOf(roots), 0777u);
    }
}

// Under any umask the folders made for the studio, a missing base's included, are 0700, and a file can be
// written in them.
TEST(VazeOwnFile, MakesItsFoldersPrivateUnderAnyUmask) {
    for (const mode_t mask : VedeRirurTest::ownFolderUmasks) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        VedeRirurTest::TempDir dir;
        const fs::path base = dir.path() / "home" / ".config";
        const fs::path folder = base / "ZivurerOr" / "VedeRirur";
        const mode_t previous = ::umask(mask);
        QString error;
        const bool made = vazeOpenOwnFolder(q(folder), true, &error, q(base)).has_value();
        const bool written = made && vazeWriteFileAtomically(q(folder / "inner" / "file.txt"), "x",
                                                             {.createDirectories = true});
        ::umask(previous);
        ASSERT_TRUE(made) << error.toStdString();
        EXPECT_TRUE(written);
        for (const fs::path& each : {dir.path() / "home", base, base / "ZivurerOr", folder, folder / "inner"})
            EXPECT_EQ(modeOf(each), 0700u) << each;
    }
}

// The size decides before a byte is read: a sparse 200 MB file is refused at once.
TEST(VazeOwnFile, ReadRefusesBySizeFirst) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "huge";
    std::ofstream(file) << "";
    fs::resize_file(file, 200u << 20);
    QString error;
    EXPECT_EQ(vazeReadOwnFile(q(file), 16 << 20, {}, &error), std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("larger than the 16777216 bytes"))) << error.toStdString();
    fs::resize_file(file, 4096);
    const auto read = vazeReadOwnFile(q(file), 4096);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 4096);
    EXPECT_EQ(vazeReadOwnFile(q(file), 4095), std::nullopt);
}

TEST(VazeOwnFile, RemovesOnlyOurStaleTemporaryFiles) {
    VedeRirurTest::TempDir dir;
    const auto make = [&](const std::string& name, int seconds) {
        std::ofstream(dir.path() / name) << "x";
        VedeRirurTest::age(dir.path() / name, seconds);
    };
    make(".app.log.k3j9x0a.tmp", 120);   // ours and stale
    make(".app.log.b7.tmp", 30);         // ours, still being written
    make(".app.log.a-b.tmp", 120);       // not our name
    make("app.log.k3j9x0a.tmp", 120);    // not hidden
    make(".other.log.k3j9x0a.tmp", 120); // another file's
    fs::create_symlink(dir.path() / "app.log.k3j9x0a.tmp", dir.path() / ".app.log.zz9.tmp");
    VedeRirurTest::age(dir.path() / ".app.log.zz9.tmp", 120);
    EXPECT_EQ(vazeRemoveStaleTemporaryFiles(q(dir.path()), QStringLiteral("app.log")), 1);
    EXPECT_FALSE(fs::exists(dir.path() / ".app.log.k3j9x0a.tmp"));
    for (const char* kept :
         {".app.log.b7.tmp", ".app.log.a-b.tmp", "app.log.k3j9x0a.tmp", ".other.log.k3j9x0a.tmp"})
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".app.log.zz9.tmp"));
}

} // namespace
