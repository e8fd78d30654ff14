#pragma once

#include "../KitTestSupport.h"

#include "suite/VazeSuiteApp.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace VevoZovTest {

// A kit environment in which only the test's own desktop entries count as installed: $XDG_DATA_HOME is
// <tmp>/data and $XDG_DATA_DIRS is <tmp>/system, each with an empty applications/ folder.
class SuiteEnvironment : public KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QByteArray((path() / "system").string().c_str()));
        std::filesystem::create_directories(path() / "data" / "applications");
        std::filesystem::create_directories(path() / "system" / "applications");
    }
    void TearDown() override {
        qputenv("XDG_DATA_DIRS", savedDataDirs_);
        KitEnvironment::TearDown();
    }

    // A desktop entry for `app` under `root`/applications whose Exec runs `exec`.
    std::filesystem::path installEntry(const std::filesystem::path& root, VevoZov::VazeSuiteApp app,
                                       const std::string& exec) {
        const auto entry =
            root / "applications" / (VevoZov::bundleIdentifier(app).toStdString() + ".desktop");
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName="
                             << VevoZov::rawValue(app).toStdString() << "\nExec=" << exec << "\n";
        return entry;
    }

private:
    QByteArray savedDataDirs_;
};

} // namespace VevoZovTest
