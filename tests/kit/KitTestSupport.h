#pragma once

#include "TestSupport.h"

#include "localization/VazeLocalizationStore.h"
#include "platform/VazeBundle.h"
#include "platform/VazeUserDefaults.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace VevoZovTest {

// In a child routine: what KitEnvironment set up inside the parent's process, with the same folders (the
// parent's environment comes with the child); `resources` as the bundle's resource folder where given.
inline void enterKitEnvironment(const std::optional<QString>& resources = std::nullopt) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME"));
    VevoZov::VazeBundle::overrideLayout({resources, std::nullopt});
}

// Keeps a test away from the real home: user defaults, Application Support and the bundle live in a
// temporary folder, the locale variables are the test's own, and the shared store starts empty.
class KitEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables)
            saved_[name] = qgetenv(name);
        setenv("XDG_DATA_HOME", dataHome());
        setenv("LANGUAGE", "");
        setenv("LC_ALL", "");
        setenv("LC_MESSAGES", "");
        setenv("LANG", "");
        std::filesystem::create_directories(root_.path() / "config");
        // Both ways to the user defaults agree: QSettings' own and the path the kit checks before QSettings.
        setenv("XDG_CONFIG_HOME", (root_.path() / "config").string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, toQ(root_.path() / "config"));
        VevoZov::VazeBundle::overrideLayout({});
        resetSharedStore();
    }

    void TearDown() override {
        // A test that ended a run's saves leaves the next one saving again.
        VevoZov::VazeUserDefaults::resumeWriting();
        resetSharedStore();
        VevoZov::VazeBundle::resetLayout();
        for (const auto& [name, value] : saved_)
            qputenv(name.c_str(), value);
    }

    static void resetSharedStore() {
        VevoZov::VazeLocalizationStore::shared().clearCustomPack();
        VevoZov::VazeLocalizationStore::shared().reloadCatalogs();
    }

    static void setenv(const char* name, const std::string& value) {
        qputenv(name, QByteArray::fromStdString(value));
    }

    static QString toQ(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    std::filesystem::path path() const { return root_.path(); }
    std::string dataHome() const { return (root_.path() / "data").string(); }

    // Writes a file (creating its folders) below the temporary folder and returns its path.
    std::filesystem::path write(const std::filesystem::path& relative, const std::string& content) const {
        const auto target = root_.path() / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return target;
    }

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "LANGUAGE",
                                                 "LC_ALL",        "LC_MESSAGES",     "LANG"};
    VedeRirurTest::TempDir root_;
    std::map<std::string, QByteArray> saved_;
};

} // namespace VevoZovTest
