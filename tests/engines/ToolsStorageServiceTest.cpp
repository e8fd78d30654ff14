#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "JSONParser.h"
#include "StructuredValue.h"
#include "TestSupport.h"
#include "ToolsStorageService.h"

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
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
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
    storage.saveConfig(storage.loadConfig());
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

TEST(ToolsStorageService, SaveFailuresAreSilent) {
    VedeRirurTest::TempDir dir;
    writeFile(dir.path() / "plain-file", "x");
    const ToolsStorageService storage(dir.path() / "plain-file" / "VedeRirur" / "config.json");
    EXPECT_NO_THROW(storage.saveConfig(ToolsStorageService::defaultConfig()));
    EXPECT_EQ(storage.loadConfig(), ToolsStorageService::defaultConfig());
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
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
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
