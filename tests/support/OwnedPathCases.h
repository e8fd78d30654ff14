#pragma once

// The rule of ownership, as cases that the kit's safe-file layer and the engines' settings store each run
// through their own implementation: where a studio path leads and what may be read and written there.

#include "TestSupport.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace VedeRirurTest {

// Who owns an entry of a case's layout when the case runs as an unprivileged user.
enum class Owner {
    user,
    root,
    // A third user, neither the one running nor root.
    other
};

enum class Kind {
    folder,
    file,
    link,
    fifo
};

struct LayoutEntry {
    Kind kind;
    // Below the case's folder.
    const char* path;
    // A folder's or file's mode; a link's target ("$T" stands for the case's folder).
    mode_t mode = 0;
    const char* target = nullptr;
    Owner owner = Owner::user;
};

// A uid neither root nor the one the cases run as.
inline constexpr uid_t otherOwner = 4242;

inline LayoutEntry folder(const char* path, mode_t mode = 0700, Owner owner = Owner::user) {
    return {Kind::folder, path, mode, nullptr, owner};
}
inline LayoutEntry file(const char* path, mode_t mode = 0600, Owner owner = Owner::user) {
    return {Kind::file, path, mode, nullptr, owner};
}
inline LayoutEntry link(const char* path, const char* target) {
    return {Kind::link, path, 0, target, Owner::user};
}
inline LayoutEntry fifo(const char* path) {
    return {Kind::fifo, path, 0600, nullptr, Owner::user};
}

// What the faked account look-up says of the group of the user's folders (the user's primary group as the
// system has it): the user's private group; shared with another account named in its member list; or a
// group with no member that is not the user's primary group.
enum class GroupLookup {
    privateGroup,
    sharedGroup,
    emptyGroup
};

// A faked account directory, in plain terms each implementation turns into its own.
struct FakeAccount {
    std::string name;
    uid_t uid;
    gid_t gid;
};
struct FakeGroup {
    std::string name;
    gid_t gid;
    std::vector<std::string> members;
};
struct FakeDirectory {
    std::vector<FakeAccount> accounts;
    std::vector<FakeGroup> groups;
};

// The directory a case's look-up gives for the user `uid` whose folders have the group `gid`.
inline FakeDirectory fakeDirectory(GroupLookup lookup, uid_t uid, gid_t gid) {
    switch (lookup) {
    case GroupLookup::privateGroup:
        return {{{"me", uid, gid}, {"sharer", otherOwner, gid + 1}},
                {{"me", gid, {}}, {"staff", gid + 1, {}}}};
    case GroupLookup::sharedGroup:
        return {{{"me", uid, gid}, {"sharer", otherOwner, gid + 1}},
                {{"staff", gid, {"me", "sharer"}}, {"sharer", gid + 1, {}}}};
    case GroupLookup::emptyGroup:
        break;
    }
    return {{{"me", uid, gid + 1}}, {{"empty", gid, {}}, {"me", gid + 1, {}}}};
}

// The group rule on its own: whether a group-writable folder of group `gid` is the user 1000's alone, and
// who else the directory names in that group.
struct GroupRuleCase {
    const char* name;
    FakeDirectory directory;
    gid_t gid;
    bool privateToUser;
    std::vector<std::string> others = {};
    // The user's own account is missing from the directory.
    bool userUnlisted = false;
};

inline const std::vector<GroupRuleCase> groupRuleCases = {
    {"the user's primary group with no member listed", {{{"me", 1000, 100}}, {{"me", 100, {}}}}, 100, true},
    {"the user's primary group listing the user", {{{"me", 1000, 100}}, {{"me", 100, {"me"}}}}, 100, true},
    {"a group whose member list is exactly the user",
     {{{"me", 1000, 100}}, {{"me", 100, {}}, {"mine", 200, {"me"}}}},
     200,
     true},
    {"the user's primary group listing another member",
     {{{"me", 1000, 100}, {"bob", 1001, 101}}, {{"me", 100, {"bob"}}}},
     100,
     false,
     {"bob"}},
    {"the user's primary group that another account has as its primary group too",
     {{{"me", 1000, 100}, {"bob", 1001, 100}}, {{"users", 100, {}}}},
     100,
     false,
     {"bob"}},
    {"a group with no member that is not the user's primary group",
     {{{"me", 1000, 100}}, {{"me", 100, {}}, {"empty", 200, {}}}},
     200,
     false},
    {"a group listing the user and another",
     {{{"me", 1000, 100}, {"bob", 1001, 101}}, {{"me", 100, {}}, {"dev", 200, {"me", "bob"}}}},
     200,
     false,
     {"bob"}},
    {"a group another account has as primary, listing only the user",
     {{{"me", 1000, 100}, {"bob", 1001, 200}}, {{"me", 100, {}}, {"bob", 200, {"me"}}}},
     200,
     false,
     {"bob"}},
    {"a group the directory does not know", {{{"me", 1000, 100}}, {{"me", 100, {}}}}, 300, false},
    {"a group of two entries with the user's gid, the second listing another (alice:x:1000: and "
     "shared:x:1000:bob)",
     {{{"me", 1000, 100}, {"bob", 1001, 101}}, {{"me", 100, {}}, {"shared", 100, {"bob"}}}},
     100,
     false,
     {"bob"}},
    {"a group of two entries with the user's gid, the second listing the user",
     {{{"me", 1000, 100}}, {{"me", 100, {}}, {"again", 100, {"me"}}}},
     100,
     true},
    {"a user the directory does not know",
     {{{"bob", 1001, 100}}, {{"users", 100, {}}}},
     100,
     false,
     {"bob"},
     true},
    {"a user the directory does not know, the group naming the user",
     {{}, {{"me", 100, {"me"}}}},
     100,
     false,
     {"me"},
     true},
};

struct OwnedPathCase {
    const char* name;
    std::vector<LayoutEntry> layout;
    // Where the bytes of the studio's file (base/app/settings.json, base being the XDG folder) live, below
    // the case's folder; nothing when the rule refuses the way there.
    const char* lands;
    // Built only where the system's temp folder is writable by others (the usual /tmp).
    bool needsSharedTemp = false;
    GroupLookup groups = GroupLookup::sharedGroup;
    // A folder of the studio's that the rule tightens on the way (it loses group and other permissions).
    const char* tightened = nullptr;
};

// Every file of a layout holds this: a settings record, so that both implementations can read it as theirs.
inline constexpr char ownedCaseContent[] =
    "{\"autoDetectClipboardOnFocus\": false, \"defaultJSONIndent\": 4, \"favoriteTools\": [\"textDiff\"], "
    "\"recentSwatches\": [], \"sortJSONKeys\": true}\n";

inline std::vector<LayoutEntry> withStudioFolder(std::vector<LayoutEntry> more, bool withApp = true) {
    std::vector<LayoutEntry> all = {folder("base")};
    if (withApp)
        all.push_back(folder("base/app"));
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

inline const std::vector<OwnedPathCase> ownedPathCases = {
    {"a file of the user's in the studio's folder", withStudioFolder({file("base/app/settings.json")}),
     "base/app/settings.json"},
    {"the file linked into the user's own folder",
     withStudioFolder({folder("home"), file("home/settings.json", 0644),
                       link("base/app/settings.json", "../../home/settings.json")}),
     "home/settings.json"},
    {"the studio's folder linked into the user's own folder (a dotfile manager's)",
     withStudioFolder({folder("home"), folder("home/app", 0755), file("home/app/settings.json"),
                       link("base/app", "../home/app")},
                      false),
     "home/app/settings.json"},
    {"a link to a link to the user's own file",
     withStudioFolder({folder("home"), file("home/settings.json"),
                       link("base/app/other.json", "../../home/settings.json"),
                       link("base/app/settings.json", "other.json")}),
     "home/settings.json"},
    {"the folder linked through root's folder into the user's",
     withStudioFolder({folder("system", 0755, Owner::root), folder("system/app"),
                       file("system/app/settings.json"), link("base/app", "../system/app")},
                      false),
     "system/app/settings.json"},
    {"the folder linked into a world-writable sticky folder",
     withStudioFolder({folder("shared", 01777), folder("shared/app"), file("shared/app/settings.json"),
                       link("base/app", "../shared/app")},
                      false),
     nullptr},
    {"the folder linked into a group-writable folder",
     withStudioFolder({folder("group", 0770), folder("group/app"), file("group/app/settings.json"),
                       link("base/app", "../group/app")},
                      false),
     nullptr},
    {"the file linked into the user's folder below a world-writable one",
     withStudioFolder({folder("open", 0777), folder("open/inner"), file("open/inner/settings.json"),
                       link("base/app/settings.json", "../../open/inner/settings.json")}),
     nullptr},
    {"the folder linked to another user's folder",
     withStudioFolder({folder("theirs", 0755, Owner::other), file("theirs/settings.json", 0644, Owner::other),
                       link("base/app", "../theirs")},
                      false),
     nullptr},
    {"the file linked to another user's file in the user's folder",
     withStudioFolder({folder("home"), file("home/settings.json", 0644, Owner::other),
                       link("base/app/settings.json", "../../home/settings.json")}),
     nullptr},
    {"the file linked to root's file",
     withStudioFolder({folder("home"), file("home/settings.json", 0644, Owner::root),
                       link("base/app/settings.json", "../../home/settings.json")}),
     nullptr},
    {"an absolute link through the system's temp folder",
     withStudioFolder({folder("home"), file("home/settings.json"),
                       link("base/app/settings.json", "$T/home/settings.json")}),
     nullptr, true},
    {"a link to nothing",
     withStudioFolder({folder("home"), link("base/app/settings.json", "../../home/absent.json")}), nullptr},
    {"a loop of links",
     withStudioFolder(
         {link("base/app/settings.json", "loop.json"), link("base/app/loop.json", "settings.json")}),
     nullptr},
    {"a link to a folder in the file's place",
     withStudioFolder({folder("home"), link("base/app/settings.json", "../../home")}), nullptr},
    {"a FIFO in the file's place", withStudioFolder({fifo("base/app/settings.json")}), nullptr},
    {"the base folder writable by others",
     {folder("base", 0777), folder("base/app"), file("base/app/settings.json")},
     nullptr},
    {"the base folder writable by its group, which another user shares",
     {folder("base", 0770), folder("base/app"), file("base/app/settings.json")},
     nullptr},
    {"the base folder writable by its group, the user's private group",
     {folder("base", 0775), folder("base/app"), file("base/app/settings.json")},
     "base/app/settings.json",
     false,
     GroupLookup::privateGroup},
    {"the base folder writable by a group with no member, not the user's primary group",
     {folder("base", 0770), folder("base/app"), file("base/app/settings.json")},
     nullptr,
     false,
     GroupLookup::emptyGroup},
    {"the studio's folder writable by a shared group, tightened on the way",
     withStudioFolder({folder("base/app", 0775), file("base/app/settings.json")}, false),
     "base/app/settings.json", false, GroupLookup::sharedGroup, "base/app"},
    {"the file linked into a folder of the user's private group",
     withStudioFolder({folder("home", 0770), file("home/settings.json"),
                       link("base/app/settings.json", "../../home/settings.json")}),
     "home/settings.json", false, GroupLookup::privateGroup},
};

// Umasks under which both implementations make their own folders, and the missing folders of a base, 0700,
// so that more can be made inside: the usual one, and one that takes the owner's own write bit.
inline constexpr mode_t ownFolderUmasks[] = {022, 0277};

// The studio's file every case opens, below the case's folder; the base is "base".
inline constexpr char ownedCaseFile[] = "base/app/settings.json";

// Makes the layout in `root` and hands it to `user`; false (and why) where this process cannot.
inline bool buildLayout(const OwnedPathCase& c, const std::filesystem::path& root,
                        const UnprivilegedUser& user, std::string& why) {
    if (c.needsSharedTemp) {
        struct stat info {};
        if (::stat(std::filesystem::temp_directory_path().c_str(), &info) != 0 || (info.st_mode & 022) == 0) {
            why = "the temp folder is not writable by others";
            return false;
        }
    }
    for (const LayoutEntry& entry : c.layout)
        if (entry.owner != Owner::user && ::geteuid() != 0) {
            why = "root or another user's file is needed: run as root";
            return false;
        }
    user.give(root);
    for (const LayoutEntry& entry : c.layout) {
        const std::filesystem::path at = root / entry.path;
        switch (entry.kind) {
        case Kind::folder:
            std::filesystem::create_directory(at);
            break;
        case Kind::file:
            std::ofstream(at, std::ios::binary) << ownedCaseContent;
            break;
        case Kind::link: {
            std::string target = entry.target;
            if (target.starts_with("$T"))
                target.replace(0, 2, root.string());
            std::filesystem::create_symlink(target, at);
            break;
        }
        case Kind::fifo:
            ::mkfifo(at.c_str(), 0600);
            break;
        }
        if (entry.kind != Kind::link)
            ::chmod(at.c_str(), entry.mode);
        if (entry.owner == Owner::user)
            user.give(at);
        else if (entry.owner == Owner::other && ::lchown(at.c_str(), otherOwner, otherOwner) != 0)
            return false;
    }
    return true;
}

// Everything in a folder, links not followed: path → type, mode, owner and content or target.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0)
            continue;
        std::string state = std::to_string(info.st_mode) + ' ' + std::to_string(info.st_uid) + ' ';
        if (S_ISREG(info.st_mode))
            state += readFile(entry.path());
        else if (S_ISLNK(info.st_mode))
            state += std::filesystem::read_symlink(entry.path()).string();
        entries[entry.path().lexically_relative(root).string()] = state;
    }
    return entries;
}

// One case in the child: the account look-up faked through `useDirectory` as the case says (for the user
// the child runs as), `read` answering the file's bytes by the implementation's rule and `write` whether it
// stored new bytes. Where the rule follows the way, the bytes read are the layout's and the write lands;
// where it refuses, nothing is read. Arguments: the case's index and the file.
inline int
ownedPathCaseChild(const ChildArguments& args,
                   const std::function<std::optional<std::string>(const std::filesystem::path&)>& read,
                   const std::function<bool(const std::filesystem::path&)>& write,
                   const std::function<void(const std::optional<FakeDirectory>&)>& useDirectory) {
    const OwnedPathCase& c = ownedPathCases.at(std::stoul(args.at(0)));
    const std::filesystem::path file = args.at(1);
    useDirectory(fakeDirectory(c.groups, ::geteuid(), ::getegid()));
    const auto bytes = read(file);
    if (!c.lands) {
        if (bytes)
            return 1;
        write(file);
        return 0;
    }
    if (bytes != ownedCaseContent)
        return 2;
    return write(file) ? 0 : 3;
}

// Runs every case as an ordinary user ("nobody" when the suite runs as root), with XDG_CONFIG_HOME at the
// case's "base", through `routine`: a child routine that hands its arguments to ownedPathCaseChild. Where
// the rule follows the way, a write lands where the case says, every other entry untouched but the folder
// it tightens; where it refuses, nothing outside the studio's base changes or appears.
inline void runOwnedPathCases(const std::string& routine) {
    const UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    std::vector<std::string> skipped;
    for (std::size_t index = 0; index < ownedPathCases.size(); ++index) {
        const OwnedPathCase& c = ownedPathCases[index];
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string why;
        if (!buildLayout(c, dir.path(), user, why)) {
            skipped.push_back(std::string(c.name) + " (" + why + ")");
            continue;
        }
        const auto before = snapshot(dir.path());
        const std::filesystem::path file = dir.path() / ownedCaseFile;
        const std::string base = (dir.path() / "base").string();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        const std::optional<std::string> kept =
            previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        const int status = user.run(routine, {std::to_string(index), file.string()});
        kept ? ::setenv("XDG_CONFIG_HOME", kept->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(status, 0) << "1: read where refused, 2: not read where followed, 3: not written";
        const auto after = snapshot(dir.path());
        for (const auto& [path, state] : before) {
            const bool landed = c.lands && path == c.lands;
            const bool inStudioPlace = !c.lands && path.starts_with("base/app");
            if (c.tightened && path == c.tightened) {
                struct stat info {};
                ASSERT_EQ(::lstat((dir.path() / path).c_str(), &info), 0) << path;
                EXPECT_EQ(info.st_mode & 077, 0u) << path << " was not tightened";
            } else if (landed) {
                EXPECT_NE(after.count(path) ? after.at(path) : "", state) << path << " was not written";
                EXPECT_TRUE(
                    std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.path() / path)));
            } else if (!inStudioPlace) {
                EXPECT_EQ(after.count(path) ? after.at(path) : "(gone)", state) << path;
            }
        }
        // New entries (a lock, a new file) only in the studio's folder or beside the file written.
        const std::filesystem::path landedFolder =
            c.lands ? std::filesystem::path(c.lands).parent_path() : "base";
        for (const auto& [path, state] : after) {
            if (!before.count(path)) {
                EXPECT_TRUE(path.starts_with("base/") ||
                            std::filesystem::path(path).parent_path() == landedFolder)
                    << path << " appeared outside the studio's folder";
            }
        }
    }
    if (!skipped.empty()) {
        std::string list;
        for (const auto& name : skipped)
            list += "\n  " + name;
        std::cout << "[ SKIPPED  ] cases of the rule this process cannot build:" << list << '\n';
    }
}

} // namespace VedeRirurTest
