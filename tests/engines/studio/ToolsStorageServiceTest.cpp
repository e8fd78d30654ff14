#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OwnedPathCases.h"
#include "TestSupport.h"
#include "base/StructuredValue.h"
#include "studio/PrivateGroups.h"
#include "studio/ToolsStorageService.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A stored record with every field away from its default.
const char* const storedRecord = R"({
  "autoDetectClipboardOnFocus": false,
  "defaultJSONIndent": 4,
  "favoriteTools": ["textDiff", "jsonStudio", "textDiff"],
  "recentSwatches": [{"red": 0.5, "green": 0, "blue": 1, "alpha": 0.25}],
  "sortJSONKeys": true
})";

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Entries of the folder besides the settings lock file, which stays between saves.
std::size_t entryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::ranges::count_if(fs::directory_iterator(folder), [](const auto& entry) {
            return entry.path().filename() != ".config.json.lock";
        }));
}

// Temporary files of the settings file's name left in a folder.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (const std::string name = entry.path().filename().string();
            name.starts_with(".config.json.") && name != ".config.json.lock")
            names.push_back(name);
    return names;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

ToolsConfig withIndent(std::int64_t indent) {
    ToolsConfig config = ToolsStorageService::defaultConfig();
    config.defaultJSONIndent = indent;
    return config;
}

} // namespace

TEST(ToolsStorageService, DefaultsWithoutAFileAndFirstSaveCreatesIt) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "VedeRirur" / "config.json";
    const ToolsStorageService storage(file);
    EXPECT_EQ(storage.fileURL(), file);

    const ToolsConfig loaded = storage.loadConfig();
    EXPECT_EQ(loaded, ToolsStorageService::defaultConfig());
    EXPECT_FALSE(fs::exists(dir.path() / "VedeRirur"));
    EXPECT_EQ(loaded.favoriteTools, (std::vector{ToolIdentifier::jsonStudio, ToolIdentifier::jwtInspector,
                                                 ToolIdentifier::colorAndWCAG, ToolIdentifier::regexTester}));
    ASSERT_EQ(loaded.recentSwatches.size(), 4u);
    EXPECT_EQ(loaded.recentSwatches[1], ColorValue(0.278, 0.902, 0.757, 1.0));
    EXPECT_TRUE(loaded.autoDetectClipboardOnFocus);
    EXPECT_EQ(loaded.defaultJSONIndent, 2);
    EXPECT_FALSE(loaded.sortJSONKeys);

    storage.saveConfig(loaded);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(storage.loadConfig(), loaded);
    // Nothing but the file is left in the folder (no temporary file).
    EXPECT_EQ(entryCount(file.parent_path()), 1u);
}

// A configuration folder that does not exist yet (a fresh ~/.config, its parent too) is made private as the
// studio's own folders are, whatever the umask; one that exists keeps the mode its owner gave it.
TEST(ToolsStorageService, AMissingConfigurationFolderIsMadePrivateUnderAnyUmask) {
    const struct {
        const char* name;
        std::optional<mode_t> existing;
        mode_t expected;
    } cases[] = {
        {"missing", std::nullopt, 0700},
        {"there, writable by the user's private group", 0775, 0775},
    };
    for (const auto& c : cases) {
        for (const mode_t mask : VedeRirurTest::ownFolderUmasks) {
            SCOPED_TRACE(std::string(c.name) + ", umask " + std::to_string(mask));
            VedeRirurTest::TempDir dir;
            const fs::path home = dir.path() / "home";
            const fs::path base = home / ".config";
            if (c.existing) {
                fs::create_directories(base);
                ::chmod(home.c_str(), 0700);
                ::chmod(base.c_str(), *c.existing);
            }
            const ScopedEnv xdg("XDG_CONFIG_HOME", base.c_str());
            useAccountDirectoryForTesting(
                AccountDirectory{{{"me", ::geteuid(), ::getegid()}}, {{"me", ::getegid(), {}}}});
            const mode_t previous = ::umask(mask);
            std::string error;
            const bool saved = ToolsStorageService().saveConfig(withIndent(8), &error);
            ::umask(previous);
            useAccountDirectoryForTesting(std::nullopt);
            ASSERT_TRUE(saved) << error;
            EXPECT_EQ(fs::status(base).permissions(), fs::perms(c.expected));
            EXPECT_EQ(fs::status(home).permissions(), fs::perms(0700));
            EXPECT_EQ(fs::status(base / "VedeRirur").permissions(), fs::perms(0700));
        }
    }
}

TEST(ToolsStorageService, SavedFileIsPrettyWithSortedKeysAtEveryLevel) {
    VedeRirurTest::TempDir dir;
    const ToolsStorageService storage(dir.path() / "config.json");
    ToolsConfig config = ToolsStorageService::defaultConfig();
    config.recentSwatches = {ColorValue(1.0, 0.663, 0.361, 1.0)};
    config.favoriteTools = {ToolIdentifier::generators};
    storage.saveConfig(config);
    EXPECT_EQ(VedeRirurTest::readFile(storage.fileURL()), R"({
  "autoDetectClipboardOnFocus": true,
  "defaultJSONIndent": 2,
  "favoriteTools": [
    "generators"
  ],
  "recentSwatches": [
    {
      "alpha": 1.0,
      "blue": 0.361,
      "green": 0.663,
      "red": 1.0
    }
  ],
  "sortJSONKeys": false
})");
}

TEST(ToolsStorageService, StoredRecordsLoadAsStored) {
    const struct {
        const char* name;
        std::string text;
        std::int64_t indent;
    } cases[] = {
        {"record", storedRecord, 4},
        {"extra key", std::string(storedRecord).replace(1, 0, "\"theme\": \"dark\","), 4},
        {"indent 0", std::string(storedRecord).replace(std::string(storedRecord).find(": 4"), 3, ": 0"), 0},
        {"indent 12", std::string(storedRecord).replace(std::string(storedRecord).find(": 4"), 3, ": 12"),
         12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const ToolsStorageService storage(dir.path() / "config.json");
        writeFile(storage.fileURL(), c.text);
        const ToolsConfig loaded = storage.loadConfig();
        EXPECT_EQ(loaded.defaultJSONIndent, c.indent);
        EXPECT_EQ(loaded.favoriteTools, (std::vector{ToolIdentifier::textDiff, ToolIdentifier::jsonStudio,
                                                     ToolIdentifier::textDiff}));
        EXPECT_EQ(loaded.recentSwatches, std::vector{ColorValue::unclamped(0.5, 0, 1, 0.25)});
        EXPECT_FALSE(loaded.autoDetectClipboardOnFocus);
        EXPECT_TRUE(loaded.sortJSONKeys);
        // Saved back unchanged, without the unknown key.
        storage.saveConfig(loaded);
        EXPECT_EQ(storage.loadConfig(), loaded);
        EXPECT_EQ(VedeRirurTest::readFile(storage.fileURL()).find("theme"), std::string::npos);
    }
}

TEST(ToolsStorageService, UndecodableFilesGiveTheWholeDefaultRecord) {
    const std::string record = storedRecord;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = record;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"missing indent", replaced("\"defaultJSONIndent\": 4,", "")},
        {"unknown tool", replaced("\"jsonStudio\"", "\"jsonstudio\"")},
        {"colour without alpha", replaced(", \"alpha\": 0.25", "")},
        {"colour channel as text", replaced("\"red\": 0.5", "\"red\": \"0.5\"")},
        {"indent with a fraction", replaced(": 4", ": 4.5")},
        {"indent as text", replaced(": 4", ": \"4\"")},
        {"switch as number", replaced("\"sortJSONKeys\": true", "\"sortJSONKeys\": 1")},
        {"tools not a list", replaced("[\"textDiff\", \"jsonStudio\", \"textDiff\"]", "\"textDiff\"")},
        {"not JSON", record.substr(0, record.size() - 1)},
        {"empty file", ""},
        {"array root", "[" + record + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const ToolsStorageService storage(dir.path() / "config.json");
        writeFile(storage.fileURL(), c.text);
        EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());
        // Loading never touches the file.
        EXPECT_EQ(VedeRirurTest::readFile(storage.fileURL()), c.text);
    }
}

TEST(ToolsStorageService, SaveKeepsAnUndecodableFileBesideIt) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "config.json";
    const ToolsStorageService storage(file);
    writeFile(file, "{\"favoriteTools\": [\"jsonStudio\"]");
    EXPECT_TRUE(storage.saveConfig(storage.loadConfig()));
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid"),
              "{\"favoriteTools\": [\"jsonStudio\"]");
    EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());

    // A good file is simply replaced; a second bad one does not overwrite the first kept copy.
    storage.saveConfig(storage.loadConfig());
    writeFile(file, "oops");
    storage.saveConfig(storage.loadConfig());
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid"),
              "{\"favoriteTools\": [\"jsonStudio\"]");
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid.2"), "oops");
    EXPECT_FALSE(fs::exists(dir.path() / "config.json.invalid.3"));
}

TEST(ToolsStorageService, SaveFailuresAreReportedNotThrown) {
    VedeRirurTest::TempDir dir;
    writeFile(dir.path() / "plain-file", "x");
    const ToolsStorageService storage(dir.path() / "plain-file" / "VedeRirur" / "config.json");
    bool saved = true;
    EXPECT_NO_THROW(saved = storage.saveConfig(ToolsStorageService::defaultConfig()));
    EXPECT_FALSE(saved);
    EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());
}

// Another program holding the settings lock (here another open of the lock file): a save gives up after
// its wait, writes nothing and says which lock is held; once the lock is free the next save goes through.
TEST(ToolsStorageService, AHeldLockFailsTheSaveAfterItsWait) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "config.json";
    writeFile(file, storedRecord);
    const ToolsStorageService storage(file);
    const struct {
        const char* name;
        std::chrono::milliseconds wait;
    } cases[] = {{"tried once", std::chrono::milliseconds(0)},
                 {"tried for a while", std::chrono::milliseconds(60)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int holder =
            ::open((dir.path() / ".config.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        const ToolsConfigSave result = storage.saveChange(
            withIndent(8), [](ToolsConfig& config) { config.defaultJSONIndent = 8; }, c.wait);
        EXPECT_FALSE(result.saved);
        EXPECT_TRUE(result.lockBusy);
        EXPECT_NE(result.error.find(".config.json.lock"), std::string::npos) << result.error;
        EXPECT_EQ(VedeRirurTest::readFile(file), storedRecord);
        EXPECT_TRUE(temporaryFiles(dir.path()).empty());
        ::close(holder);
    }
    const ToolsConfigSave freed = storage.saveChange(
        withIndent(8), [](ToolsConfig& config) { config.defaultJSONIndent = 8; },
        std::chrono::milliseconds(0));
    ASSERT_TRUE(freed.saved) << freed.error;
    EXPECT_FALSE(freed.lockBusy);
    EXPECT_EQ(storage.loadConfig().defaultJSONIndent, 8);
}

// Two saves in a row of the file given, indents 3 then 5, under the umask given: 1 where one failed (why on
// standard error), 2 where the file does not load back with indent 5.
VEDERIRUR_TEST_CHILD(SavesTwiceUnderUmask) {
    ::umask(static_cast<mode_t>(std::stoul(args.at(1))));
    const ToolsStorageService storage(args.at(0));
    for (const std::int64_t indent : {3, 5}) {
        std::string error;
        if (!storage.saveConfig(withIndent(indent), &error)) {
            std::cerr << "save of indent " << indent << ": " << error << '\n';
            return 1;
        }
    }
    return storage.loadConfig().defaultJSONIndent == 5 ? 0 : 2;
}

// Under any umask, one that takes the owner's own write bit too, every save works, not only the one that made
// the lock: it is made 0600, and one an earlier run left 0400 is given that mode back and used. The saves run
// as an ordinary user: root opens a 0400 file for writing anyway, so as root they would show nothing.
TEST(ToolsStorageService, EverySaveWorksUnderAnyUmask) {
    const VedeRirurTest::UnprivilegedUser user;
    ASSERT_TRUE(user.available()) << "no ordinary user (\"nobody\") to save as";
    const struct {
        const char* name;
        std::optional<mode_t> leftLock;
    } cases[] = {
        {"no lock yet", std::nullopt},
        {"a lock left 0400", 0400},
    };
    for (const auto& c : cases) {
        for (const mode_t mask : VedeRirurTest::ownFolderUmasks) {
            SCOPED_TRACE(std::string(c.name) + ", umask " + std::to_string(mask));
            VedeRirurTest::TempDir dir;
            const fs::path folder = dir.path() / "VedeRirur";
            const fs::path lock = folder / ".config.json.lock";
            user.give(dir.path());
            if (c.leftLock) {
                fs::create_directory(folder);
                ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
                std::ofstream{lock};
                ASSERT_EQ(::chmod(lock.c_str(), *c.leftLock), 0);
                user.give(folder);
                user.give(lock);
            }
            EXPECT_EQ(
                user.run("SavesTwiceUnderUmask", {(folder / "config.json").string(), std::to_string(mask)}),
                0)
                << "1: a save failed, 2: the second save is not in the file";
            EXPECT_EQ(fs::status(lock).permissions(), fs::perms(0600));
        }
    }
}

// The defaults load from the file given, and a save of indent 8 succeeds: 1 where something else loaded, 2
// where the save failed.
VEDERIRUR_TEST_CHILD(LoadsDefaultsAndSavesIndent8) {
    const ToolsStorageService storage(args.at(0));
    if (storage.loadConfig() != ToolsStorageService::defaultConfig())
        return 1;
    return storage.saveConfig(withIndent(8)) ? 0 : 2;
}

// The file given loads as the defaults with the indent given.
VEDERIRUR_TEST_CHILD(LoadsIndent) {
    return ToolsStorageService(args.at(0)).loadConfig() == withIndent(std::stoll(args.at(1))) ? 0 : 1;
}

// A settings file the user cannot read (made unreadable, or left private to root by an earlier sudo run)
// loads as the defaults, and a save keeps it aside before writing; where it cannot be kept aside, the save
// writes nothing and says so.
TEST(ToolsStorageService, SaveKeepsAnUnreadableFileAside) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    const bool asRoot = ::geteuid() == 0;
    const struct {
        const char* name;
        bool ownedByRoot;
        mode_t fileMode;
        mode_t folderMode;
        bool saved;
    } cases[] = {
        {"unreadable by its owner", false, 0000, 0755, true},
        {"private to root", true, 0600, 0755, true},
        {"unreadable in a read-only folder", false, 0000, 0555, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownedByRoot && !asRoot)
            continue; // only root can leave such a file
        VedeRirurTest::TempDir dir;
        const fs::path folder = dir.path() / "VedeRirur";
        const fs::path file = folder / "config.json";
        writeFile(file, storedRecord);
        if (asRoot) {
            ASSERT_EQ(::chown(dir.path().c_str(), user.uid(), user.gid()), 0);
            ASSERT_EQ(::chown(folder.c_str(), user.uid(), user.gid()), 0);
            if (!c.ownedByRoot) {
                ASSERT_EQ(::chown(file.c_str(), user.uid(), user.gid()), 0);
            }
        }
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        const int status = user.run("LoadsDefaultsAndSavesIndent8", {file.string()});
        ::chmod(folder.c_str(), 0755);
        ::chmod(file.c_str(), 0600);
        ::chmod((folder / "config.json.invalid").c_str(), 0600);
        if (c.saved) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(VedeRirurTest::readFile(folder / "config.json.invalid"), storedRecord);
            // Read back by its owner: root refuses another user's settings file.
            EXPECT_EQ(user.run("LoadsIndent", {file.string(), "8"}), 0);
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(VedeRirurTest::readFile(file), storedRecord);
            EXPECT_EQ(entryCount(folder), 1u);
        }
    }
}

// Something other than a file in the settings file's place: loading neither throws nor blocks, and a
// save that cannot replace it leaves nothing behind.
TEST(ToolsStorageService, NoFileInItsPlaceGivesTheDefaults) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
    } cases[] = {
        {"folder", [](const fs::path& path) { fs::create_directories(path / "inner"); }},
        {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const ToolsStorageService storage(dir.path() / "config.json");
        c.make(storage.fileURL());
        ToolsConfig loaded = ToolsStorageService::defaultConfig();
        EXPECT_NO_THROW(loaded = storage.loadConfig());
        EXPECT_EQ(loaded, ToolsStorageService::defaultConfig());
        if (fs::is_directory(storage.fileURL())) {
            EXPECT_NO_THROW(storage.saveConfig(loaded));
            EXPECT_TRUE(fs::is_directory(storage.fileURL() / "inner"));
            EXPECT_EQ(entryCount(dir.path()), 1u);
        }
    }
}

TEST(ToolsStorageService, DefaultLocationFollowsXDGConfigHome) {
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-config");
        EXPECT_EQ(ToolsStorageService::defaultFileURL(), fs::path("/tmp/xdg-config/VedeRirur/config.json"));
        EXPECT_EQ(ToolsStorageService().fileURL(), fs::path("/tmp/xdg-config/VedeRirur/config.json"));
    }
    const ScopedEnv home("HOME", "/home/someone");
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        const ScopedEnv xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(ToolsStorageService::defaultFileURL(),
                  fs::path("/home/someone/.config/VedeRirur/config.json"));
    }
}

// A settings file kept elsewhere and linked in (as dotfile managers do): read through the link, written to
// its target in the target's folder, and the link stays a link.
TEST(ToolsStorageService, ALinkToTheUsersOwnFileIsFollowedAndStays) {
    VedeRirurTest::TempDir dir;
    const fs::path dotfiles = dir.path() / "dotfiles";
    const fs::path kept = dotfiles / "vederirur.json";
    writeFile(kept, storedRecord);
    ::chmod(kept.c_str(), 0644);
    const fs::path file = dir.path() / "VedeRirur" / "config.json";
    fs::create_directories(file.parent_path());
    fs::create_symlink("../dotfiles/vederirur.json", file);
    const ToolsStorageService storage(file);
    std::string problem;
    const ToolsConfig loaded = storage.loadConfig(&problem);
    EXPECT_EQ(loaded.defaultJSONIndent, 4) << problem;
    EXPECT_TRUE(problem.empty());

    std::string error;
    ASSERT_TRUE(storage.saveConfig(withIndent(8), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/vederirur.json");
    EXPECT_EQ(ToolsStorageService(kept).loadConfig().defaultJSONIndent, 8);
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0644)) << "the user's file keeps its permissions";
    EXPECT_TRUE(temporaryFiles(dotfiles).empty());
    EXPECT_EQ(entryCount(dotfiles), 1u);
}

// The plant at the file given loads as the defaults with a reason; a save is refused with one, or, where
// the plant is another user's file ("foreign"), moves it aside and saves.
VEDERIRUR_TEST_CHILD(RefusesThePlant) {
    const ToolsStorageService storage(args.at(0));
    std::string problem;
    if (storage.loadConfig(&problem) != ToolsStorageService::defaultConfig() || problem.empty())
        return 1;
    std::string error;
    const bool saved = storage.saveConfig(withIndent(8), &error);
    // Another user's file in our folder is moved aside like any unusable file; the rest is refused.
    if (args.at(1) == "foreign")
        return saved && storage.loadConfig().defaultJSONIndent == 8 ? 0 : 2;
    return !saved && !error.empty() ? 0 : 3;
}

// Anything else at the settings path is refused: loading gives the defaults and says why, a save writes
// nothing and says why, and nothing outside changes.
TEST(ToolsStorageService, OtherLinksAndSpecialFilesAreRefused) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const fs::path outside = dir.path() / "outside.json";
        writeFile(outside, storedRecord);
        user.give(dir.path());
        const fs::path folder = dir.path() / "VedeRirur";
        user.freshFolder(folder);
        const fs::path file = folder / "config.json";
        const bool linksOut = c.plant == VedeRirurTest::Plant::linkToOutside;
        if (linksOut && ::geteuid() != 0)
            continue; // the outside file would be the user's own: the followed link above
        if (!VedeRirurTest::plant(c.plant, file, outside))
            continue;
        const bool foreign = c.plant == VedeRirurTest::Plant::foreignFile;
        EXPECT_EQ(user.run("RefusesThePlant", {file.string(), foreign ? "foreign" : "refused"}), 0);
        EXPECT_EQ(VedeRirurTest::readFile(outside), storedRecord);
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
    }
}

// What is planted at the settings file or at its lock fails a save with a code that says what it is, at the
// path where it was found: a refusal of the way says the same.
TEST(ToolsStorageService, ASaveThatCannotGoAheadSaysWhyByCode) {
    using VedeRirurTest::Plant;
    using Kind = OwnedFault::Kind;
    const struct {
        const char* name;
        Plant plant;
        bool atLock;
        Kind kind;
        bool refused;
    } cases[] = {
        {"a FIFO at the file", Plant::fifo, false, Kind::notARegularFile, false},
        {"a socket at the file", Plant::socket, false, Kind::notARegularFile, false},
        {"a link to nothing at the file", Plant::danglingLink, false, Kind::linkToNothing, true},
        {"a FIFO at the lock", Plant::fifo, true, Kind::notALockFile, false},
        {"a socket at the lock", Plant::socket, true, Kind::notALockFile, false},
        {"a link to nothing at the lock", Plant::danglingLink, true, Kind::symbolicLink, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VedeRirurTest::TempDir dir;
        const fs::path file = dir.path() / "config.json";
        const fs::path at = c.atLock ? dir.path() / ".config.json.lock" : file;
        // A link to nothing beside it: one through the shared temp folder would be refused for that.
        if (c.plant == Plant::danglingLink)
            fs::create_symlink("absent.json", at);
        else
            ASSERT_TRUE(VedeRirurTest::plant(c.plant, at, dir.path() / "outside"));
        const ToolsConfigSave result = ToolsStorageService(file).saveChange(
            withIndent(8), [](ToolsConfig& config) { config.defaultJSONIndent = 8; },
            std::chrono::milliseconds(0));
        EXPECT_FALSE(result.saved);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->fault.kind, c.kind) << result.error;
        EXPECT_EQ(result.failure->path, at);
        EXPECT_EQ(result.error, result.failure->text());
        EXPECT_EQ(result.refusal.has_value(), c.refused);
        if (result.refusal) {
            EXPECT_EQ(result.refusal->path, at);
            EXPECT_EQ(result.refusal->fault, result.failure->fault);
        }
    }
}

// A file over the size limit is judged from its size alone: the defaults load, and the first save keeps it
// aside byte for byte and writes the record.
TEST(ToolsStorageService, AFileOverTheLimitIsKeptAsideUnread) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "config.json";
    std::string big = storedRecord;
    big.insert(big.size() - 1, ", \"padding\": \"" + std::string(toolsSettingsFileLimit, 'p') + "\"");
    writeFile(file, big);
    const ToolsStorageService storage(file);
    std::string problem;
    EXPECT_EQ(storage.loadConfig(&problem), ToolsStorageService::defaultConfig());
    EXPECT_NE(problem.find("larger than the 1048576 bytes allowed"), std::string::npos) << problem;
    ASSERT_TRUE(storage.saveConfig(withIndent(6)));
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid"), big);
    EXPECT_EQ(storage.loadConfig().defaultJSONIndent, 6);

    // At the limit it is still read.
    std::string atLimit = storedRecord;
    atLimit.resize(toolsSettingsFileLimit, ' ');
    writeFile(file, atLimit);
    EXPECT_EQ(storage.loadConfig().defaultJSONIndent, 4);
}

// A settings folder handed to an ordinary user ("nobody" when the suite runs as root), who runs the saves.
class ToolsStorageAsUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (!user.available())
            GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
        fs::create_directories(folder);
        user.give(dir.path());
        user.give(folder);
    }

    const VedeRirurTest::UnprivilegedUser user;
    VedeRirurTest::TempDir dir;
    const fs::path folder = dir.path() / "VedeRirur";
    const fs::path file = folder / "config.json";
};

// A save to the file given fails with a reason that names the folder given and the system's word for EACCES.
VEDERIRUR_TEST_CHILD(SaveRefusedInTheFolder) {
    std::string error;
    if (ToolsStorageService(args.at(0)).saveConfig(withIndent(8), &error))
        return 1;
    const std::string& folder = args.at(1);
    return error.starts_with(folder) && error.size() > folder.size() + 2 ? 0 : 2;
}

// A read-only settings folder: nothing is written and the reason says where and why.
TEST_F(ToolsStorageAsUser, AReadOnlyFolderSaysWhy) {
    writeFile(file, storedRecord);
    user.give(file);
    ::chmod(folder.c_str(), 0500);
    const int status = user.run("SaveRefusedInTheFolder", {file.string(), folder.string()});
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(VedeRirurTest::readFile(file), storedRecord);
}

// The tools each of two processes pins.
const std::vector<ToolIdentifier> ownTools[2] = {
    {ToolIdentifier::yamlJsonConverter, ToolIdentifier::sqlFormatter, ToolIdentifier::textAndCase,
     ToolIdentifier::numberBase},
    {ToolIdentifier::encoders, ToolIdentifier::hashAndHMAC, ToolIdentifier::cronParser,
     ToolIdentifier::timestampConverter},
};

// Process 0 or 1 (the second argument) pins, unpins and pins again each of its own tools in the file
// given: the last state is pinned, 30 saves each, every save merged into what is stored.
VEDERIRUR_TEST_CHILD(PinsItsOwnTools) {
    const ToolsStorageService storage(args.at(0));
    ToolsConfig mine = storage.loadConfig();
    for (int round = 0; round < 10; ++round)
        for (const bool pinned : {true, false, true})
            for (const ToolIdentifier tool : ownTools[std::stoi(args.at(1))]) {
                const auto change = [tool, pinned](ToolsConfig& config) {
                    std::erase(config.favoriteTools, tool);
                    if (pinned)
                        config.favoriteTools.push_back(tool);
                };
                change(mine);
                if (!storage.saveChange(mine, change).saved)
                    return 1;
            }
    return 0;
}

// How many of both processes' tools the file given does not list exactly once.
VEDERIRUR_TEST_CHILD(CountsToolsNotPinnedOnce) {
    const ToolsConfig stored = ToolsStorageService(args.at(0)).loadConfig();
    int count = 0;
    for (const auto& tools : ownTools)
        for (const ToolIdentifier tool : tools)
            count += std::ranges::count(stored.favoriteTools, tool) != 1;
    return count;
}

// Two processes each pin their own tools, one save per change: the file ends with both sets, as each save
// merges its one change into what the other stored.
TEST_F(ToolsStorageAsUser, TwoProcessesSavingMergeTheirChanges) {
    std::vector<pid_t> children;
    for (const char* process : {"0", "1"})
        children.push_back(
            VedeRirurTest::startChild("PinsItsOwnTools", {file.string(), process}, user.childOptions()));
    for (const pid_t child : children)
        EXPECT_EQ(VedeRirurTest::waitForChild(child), 0);
    // Read back by its owner: root refuses another user's settings file.
    EXPECT_EQ(user.run("CountsToolsNotPinnedOnce", {file.string()}), 0) << "tools not pinned exactly once";
}

// Saves indent 0 to the file given.
VEDERIRUR_TEST_CHILD(SavesIndent0) {
    return ToolsStorageService(args.at(0)).saveConfig(withIndent(0)) ? 0 : 1;
}

// Copies of this process save to the file given with indents 0 to 7 in turn, on and on, each killed at a
// random point. 10: no copy could be made.
VEDERIRUR_TEST_CHILD(SavesKilledAtRandomPoints) {
    const ToolsStorageService storage(args.at(0));
    return VedeRirurTest::killCopiesAtRandomPoints(
        40000,
        [&] {
            for (std::int64_t indent = 0;; indent = (indent + 1) % 8)
                storage.saveConfig(withIndent(indent));
        },
        [](int) { return 0; });
}

// As the studio starts: stale temporary files removed, and the file given loads without a problem.
VEDERIRUR_TEST_CHILD(RemovesStaleFilesAndLoads) {
    const ToolsStorageService storage(args.at(0));
    storage.removeStaleTemporaryFiles();
    std::string problem;
    storage.loadConfig(&problem);
    return problem.empty() ? 0 : 1;
}

// A helper process saving in a loop, killed with SIGKILL at random points a few hundred times: the file
// always decodes, and whatever temporary files the kills left are gone after the next start.
TEST_F(ToolsStorageAsUser, KilledSavesLeaveNoTemporaryFileAfterTheNextStart) {
    ASSERT_EQ(user.run("SavesIndent0", {file.string()}), 0);
    ASSERT_EQ(user.run("SavesKilledAtRandomPoints", {file.string()}), 0) << "10: no saver could be forked";
    for (const auto& name : temporaryFiles(folder))
        VedeRirurTest::age(folder / name, 120);
    EXPECT_EQ(user.run("RemovesStaleFilesAndLoads", {file.string()}), 0);
    EXPECT_TRUE(temporaryFiles(folder).empty());
    EXPECT_TRUE(fs::exists(file)) << "left in the folder: " << testing::PrintToString(folderEntries(folder));
}

TEST(ToolsStorageService, OnlyStaleTemporaryFilesOfOursAreRemoved) {
    VedeRirurTest::TempDir dir;
    const fs::path file = dir.path() / "config.json";
    writeFile(file, storedRecord);
    for (const char* name : {".config.json.aB3xY9", ".config.json.Zz0001", ".config.json.toolong1",
                             ".config.json.a-b_cd", ".other.json.aB3xY9"})
        writeFile(dir.path() / name, "{");
    VedeRirurTest::age(dir.path() / ".config.json.aB3xY9", 120);
    VedeRirurTest::age(dir.path() / ".config.json.toolong1", 120);
    VedeRirurTest::age(dir.path() / ".config.json.a-b_cd", 120);
    VedeRirurTest::age(dir.path() / ".other.json.aB3xY9", 120);
    EXPECT_EQ(ToolsStorageService(file).removeStaleTemporaryFiles(), 1);
    EXPECT_FALSE(fs::exists(dir.path() / ".config.json.aB3xY9"));
    EXPECT_TRUE(fs::exists(dir.path() / ".config.json.Zz0001")) << "a save may still be writing it";
    EXPECT_TRUE(fs::exists(dir.path() / ".config.json.toolong1"));
    EXPECT_TRUE(fs::exists(dir.path() / ".config.json.a-b_cd"));
    EXPECT_TRUE(fs::exists(dir.path() / ".other.json.aB3xY9"));
}

// A link in the settings file's place to a file of the user's that holds no settings (a shell profile): that
// file is never renamed or written; the link itself is kept aside and the save goes to a new file of ours.
TEST(ToolsStorageService, ALinkToAnotherFormatIsKeptAsideAndItsTargetUntouched) {
    VedeRirurTest::TempDir dir;
    const fs::path profile = dir.path() / "home" / ".profile";
    writeFile(profile, "export PATH=$HOME/bin:$PATH\n");
    ::chmod(profile.c_str(), 0644);
    const fs::path file = dir.path() / "VedeRirur" / "config.json";
    fs::create_directories(file.parent_path());
    fs::create_symlink("../home/.profile", file);
    const ToolsStorageService storage(file);
    std::string problem;
    EXPECT_EQ(storage.loadConfig(&problem), ToolsStorageService::defaultConfig());
    EXPECT_NE(problem.find("does not hold a settings record"), std::string::npos) << problem;
    std::string error;
    ASSERT_TRUE(storage.saveConfig(withIndent(8), &error)) << error;
    EXPECT_EQ(VedeRirurTest::readFile(profile), "export PATH=$HOME/bin:$PATH\n");
    EXPECT_EQ(fs::status(profile).permissions(), fs::perms(0644));
    EXPECT_EQ(folderEntries(profile.parent_path()), std::vector<std::string>{".profile"});
    ASSERT_TRUE(fs::is_symlink(file.string() + ".invalid"));
    EXPECT_EQ(fs::read_symlink(file.string() + ".invalid"), "../home/.profile");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(ToolsStorageService(file).loadConfig().defaultJSONIndent, 8);
}

// Dotfile managers link the whole settings folder into the user's repository: a pin is saved through the
// link and read back by a new store (as after a restart); the link stays a link.
TEST(ToolsStorageService, ALinkedSettingsFolderIsSavedThrough) {
    VedeRirurTest::TempDir dir;
    const ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "config").c_str());
    const fs::path repository = dir.path() / "dotfiles" / "VedeRirur";
    fs::create_directories(repository);
    fs::create_directories(dir.path() / "config");
    ::chmod((dir.path() / "config").c_str(), 0700);
    ::chmod(repository.c_str(), 0755);
    fs::create_directory_symlink("../dotfiles/VedeRirur", dir.path() / "config" / "VedeRirur");
    const auto pin = [](ToolsConfig& config) { config.favoriteTools.push_back(ToolIdentifier::cronParser); };
    ToolsConfig current = ToolsStorageService().loadConfig();
    pin(current);
    const ToolsConfigSave saved = ToolsStorageService().saveChange(current, pin);
    ASSERT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(
        std::ranges::count(ToolsStorageService().loadConfig().favoriteTools, ToolIdentifier::cronParser), 1);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "config" / "VedeRirur"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(repository / "config.json")));
    EXPECT_EQ(fs::status(repository).permissions(), fs::perms(0755)) << "the user's folder is not changed";
}
