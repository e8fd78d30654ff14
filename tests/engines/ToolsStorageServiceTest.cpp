/*
 * Exercises ToolsStorageService against real files in per-test temporary folders. Loading a
 * missing, undecodable, unreadable or non-file path gives defaultConfig(). Saving writes a pretty,
 * key-sorted record and first moves an undecodable or unreadable file aside to a numbered .invalid
 * name. Helpers write fixture text, swap an environment variable for one scope, run a body as a
 * user without root's rights, and count folder entries. The permission test does its chown and
 * chmod setup before UnprivilegedUser::run and widens the modes again afterwards, so the checks
 * that follow can read the files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "JSONParser.h"
#include "StructuredValue.h"
#include "TestSupport.h"
#include "ToolsStorageService.h"

using namespace VedeRirurCore;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so fixtures can sit in nested paths. The temporary
// stream is closed, and so flushed, at the end of the statement, before the service reads the
// file.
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
    // Records the old value only when the variable is set, so the destructor can tell unset from
    // empty. A null value unsets the variable instead of setting it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A recorded value is set back; otherwise the variable is removed, so a variable that was
    // unset before stays unset.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive this object; the string
    // literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

// A user without root's right to read and rename any file: "nobody" when the suite runs as root (as in CI),
// else the user running it.
class UnprivilegedUser {
public:
    // Without root, the current effective user and group are used as they are. As root, the ids
    // come from the passwd entry for nobody. If there is no such entry, both stay empty and
    // available() reports false.
    UnprivilegedUser() {
        if (::geteuid() != 0) {
            uid_ = ::geteuid();
            gid_ = ::getegid();
        } else if (const passwd* nobody = ::getpwnam("nobody")) {
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
        }
    }
    bool available() const { return uid_.has_value(); }
    // Dereferences the optional, so callers must check available() first.
    uid_t uid() const { return *uid_; }
    gid_t gid() const { return *gid_; }

    // The exit status of `body` run as this user: in a forked child that drops root's rights, or here.
    template <typename Body>
    int run(Body body) const {
        // Not root: there are no rights to drop, so body runs in this process and its return value
        // is the status.
        if (::geteuid() != 0)
            return body();
        const pid_t child = ::fork();
        // In the child, supplementary groups are cleared and setgid runs before setuid, because
        // once the user id is dropped the group ids can no longer be changed. Any failure exits
        // with 100, which is distinct from the statuses the test bodies return. _exit keeps the
        // child from running the parent's atexit handlers.
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(*gid_) != 0 || ::setuid(*uid_) != 0)
                ::_exit(100);
            ::_exit(body());
        }
        int status = 0;
        // A failed fork, a failed wait, or a child ended by a signal all give -1, which no case
        // expects. Otherwise the child's exit code is returned, e.g. 2 when the save reported
        // failure.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    // Set together or left empty together; available() looks only at uid_.
    std::optional<uid_t> uid_;
    std::optional<gid_t> gid_;
};

// Counts the direct entries of a folder, without recursing, as the distance from a
// directory_iterator to the end iterator. The tests use it to see that no temporary or kept-aside
// file remains.
std::size_t entryCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

// Constructing the service and loading must create nothing on disk; only the first save creates
// the missing VedeRirur folder and the file.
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

// Keys must come out alphabetically at the top level and inside each swatch, even though an
// encoded colour lists red, green, blue, alpha. The expected text also fixes two-space indentation
// and numbers such as 1.0 written with a fraction.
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

// Each case writes a fresh file in its own TempDir. The extra-key case inserts a theme member
// right after the opening brace. The indent cases replace the first ": 4", which belongs to
// defaultJSONIndent, so 0 and 12 must load as stored.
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
        // Decoded swatches are compared with ColorValue::unclamped values, matching decoding that
        // keeps channel values as stored.
        EXPECT_EQ(loaded.recentSwatches, std::vector{ColorValue::unclamped(0.5, 0, 1, 0.25)});
        EXPECT_FALSE(loaded.autoDetectClipboardOnFocus);
        EXPECT_TRUE(loaded.sortJSONKeys);
        // Saved back unchanged, without the unknown key.
        storage.saveConfig(loaded);
        EXPECT_EQ(storage.loadConfig(), loaded);
        EXPECT_EQ(VedeRirurTest::readFile(storage.fileURL()).find("theme"), std::string::npos);
    }
}

// Each case breaks the stored record in one place and expects the whole default record, not a
// merge of the fields that did decode. The replaced lambda changes the first match of from in a
// copy of the record.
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
    // Saving over an undecodable file succeeds and first keeps the old text, byte for byte, beside
    // it as config.json.invalid.
    EXPECT_TRUE(storage.saveConfig(storage.loadConfig()));
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid"),
              "{\"favoriteTools\": [\"jsonStudio\"]");
    EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());

    // A good file is simply replaced; a second bad one does not overwrite the first kept copy.
    storage.saveConfig(storage.loadConfig());
    writeFile(file, "oops");
    // The first kept-aside name is already taken, so this bad text must go to the next number,
    // .invalid.2.
    storage.saveConfig(storage.loadConfig());
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid"),
              "{\"favoriteTools\": [\"jsonStudio\"]");
    EXPECT_EQ(VedeRirurTest::readFile(dir.path() / "config.json.invalid.2"), "oops");
    EXPECT_FALSE(fs::exists(dir.path() / "config.json.invalid.3"));
}

// The settings path runs through an ordinary file, so its folder can never be created. saveConfig
// must return false rather than throw, and a later load still gives the defaults.
TEST(ToolsStorageService, SaveFailuresAreReportedNotThrown) {
    VedeRirurTest::TempDir dir;
    writeFile(dir.path() / "plain-file", "x");
    const ToolsStorageService storage(dir.path() / "plain-file" / "VedeRirur" / "config.json");
    bool saved = true;
    EXPECT_NO_THROW(saved = storage.saveConfig(ToolsStorageService::defaultConfig()));
    EXPECT_FALSE(saved);
    EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());
}

// A settings file the user cannot read (made unreadable, or left private to root by an earlier sudo run)
// loads as the defaults, and a save keeps it aside before writing; where it cannot be kept aside, the save
// writes nothing and says so.
TEST(ToolsStorageService, SaveKeepsAnUnreadableFileAside) {
    // Skipped only when running as root without a nobody account, since there is then no user to
    // drop to.
    const UnprivilegedUser user;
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
        // As root, the temporary folder and the settings folder are handed to the unprivileged
        // user so that user may create and rename entries there. In the private-to-root case, the
        // file itself stays root's.
        if (asRoot) {
            ASSERT_EQ(::chown(dir.path().c_str(), user.uid(), user.gid()), 0);
            ASSERT_EQ(::chown(folder.c_str(), user.uid(), user.gid()), 0);
            if (!c.ownedByRoot) {
                ASSERT_EQ(::chown(file.c_str(), user.uid(), user.gid()), 0);
            }
        }
        // Mode 0000 leaves the file unreadable even to its owner. Mode 0555 on the folder stops
        // the user from adding or renaming entries, which is the case where the save must fail.
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        ToolsConfig changed = ToolsStorageService::defaultConfig();
        changed.defaultJSONIndent = 8;
        // The body runs as the unprivileged user. Status 1 means the unreadable file did not load
        // as the defaults, 2 means the save reported failure, and 0 means both behaved.
        const int status = user.run([&] {
            const ToolsStorageService storage(file);
            if (storage.loadConfig() != ToolsStorageService::defaultConfig())
                return 1;
            return storage.saveConfig(changed) ? 0 : 2;
        });
        ::chmod(folder.c_str(), 0755);
        ::chmod(file.c_str(), 0600);
        ::chmod((folder / "config.json.invalid").c_str(), 0600);
        if (c.saved) {
            EXPECT_EQ(status, 0);
            // The kept copy must hold the original record, and the new file must carry the changed
            // indent of 8.
            EXPECT_EQ(VedeRirurTest::readFile(folder / "config.json.invalid"), storedRecord);
            EXPECT_EQ(ToolsStorageService(file).loadConfig(), changed);
        } else {
            EXPECT_EQ(status, 2);
            // With the folder read-only, nothing may be written: the original file is untouched
            // and is the folder's only entry.
            EXPECT_EQ(VedeRirurTest::readFile(file), storedRecord);
            EXPECT_EQ(entryCount(folder), 1u);
        }
    }
}

// Something other than a file in the settings file's place: loading neither throws nor blocks, and a
// save that cannot replace it leaves nothing behind.
TEST(ToolsStorageService, NoFileInItsPlaceGivesTheDefaults) {
    // Each case puts a folder holding an entry, or a FIFO, where the file belongs. Opening a FIFO
    // for reading with no writer blocks, so a load that opened it would hang the test.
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
        // Only the folder case saves. Afterwards, the folder and its entry must remain and the
        // temporary folder must hold nothing else.
        if (fs::is_directory(storage.fileURL())) {
            EXPECT_NO_THROW(storage.saveConfig(loaded));
            EXPECT_TRUE(fs::is_directory(storage.fileURL() / "inner"));
            EXPECT_EQ(entryCount(dir.path()), 1u);
        }
    }
}

// The inner block restores XDG_CONFIG_HOME before the HOME cases start. With an absolute value,
// the path is that folder plus VedeRirur/config.json, for both the static defaultFileURL and a
// default-constructed service.
TEST(ToolsStorageService, DefaultLocationFollowsXDGConfigHome) {
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-config");
        EXPECT_EQ(ToolsStorageService::defaultFileURL(), fs::path("/tmp/xdg-config/VedeRirur/config.json"));
        EXPECT_EQ(ToolsStorageService().fileURL(), fs::path("/tmp/xdg-config/VedeRirur/config.json"));
    }
    const ScopedEnv home("HOME", "/home/someone");
    // Unset, empty and relative values of XDG_CONFIG_HOME must all fall back to HOME/.config. The
    // nullptr is cast so the braced list deduces const char* for every element.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        const ScopedEnv xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(ToolsStorageService::defaultFileURL(),
                  fs::path("/home/someone/.config/VedeRirur/config.json"));
    }
}
