#include "../KitTestSupport.h"

#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>

#include <sys/stat.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

class VazeUserDefaultsTest : public VevoZovTest::KitEnvironment {
protected:
    fs::path folder() const { return path() / "config" / VazeUserDefaults::organizationName; }
    fs::path defaultsFile() const {
        return folder() / (QCoreApplication::applicationName().toStdString() + ".conf");
    }
    fs::path lockFile() const { return defaultsFile().string() + ".lock"; }

    // A valid defaults file of exactly `bytes` bytes that stores German.
    void writeDefaults(std::size_t bytes) const {
        const std::string head = "[General]\n" + VazeLanguage::defaultsKey.toStdString() + "=de\npadding=";
        fs::create_directories(folder());
        std::ofstream(defaultsFile(), std::ios::binary)
            << head << std::string(bytes - head.size() - 1, 'p') << '\n';
        ASSERT_EQ(fs::file_size(defaultsFile()), bytes);
    }
};

// Something planted at the file or at its lock: a language pick still answers and the choice is kept (in
// memory, as the file cannot take it), and nothing outside changes.
TEST_F(VazeUserDefaultsTest, APickAnswersWithTheFileOrItsLockPlanted) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    const auto outside = write("outside.ini", "[General]\nlanguage=ja\n");
    for (const fs::path& own : {path(), path() / "config", folder()}) {
        fs::create_directories(own);
        user.give(own);
    }
    const struct {
        const char* name;
        fs::path at;
    } places[] = {{"the file", defaultsFile()}, {"its lock", lockFile()}};
    for (const auto& place : places) {
        for (const auto& c : VedeRirurTest::plantCases) {
            SCOPED_TRACE(std::string(place.name) + ", " + c.name);
            fs::remove(defaultsFile());
            fs::remove(lockFile());
            if (!VedeRirurTest::plant(c.plant, place.at, outside))
                continue;
            const int status = user.run([] {
                for (const VazeLanguage language : {VazeLanguage::fr, VazeLanguage::de}) {
                    VazeLanguage::setCurrent(language);
                    if (VazeLanguage::current() != language)
                        return 1;
                }
                VazeUserDefaults::removeValue(VazeLanguage::defaultsKey);
                return VazeUserDefaults::value(VazeLanguage::defaultsKey).isValid() ? 2 : 0;
            });
            EXPECT_EQ(status, 0);
            EXPECT_EQ(VedeRirurTest::readFile(outside), "[General]\nlanguage=ja\n");
            EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
            struct stat info {};
            EXPECT_EQ(::lstat(place.at.c_str(), &info), 0) << "the plant was replaced or removed";
            EXPECT_FALSE(S_ISREG(info.st_mode) && info.st_uid == user.uid());
        }
    }
}

// A file over the limit is refused from its size: not read, and not rewritten by a pick, which is kept in
// memory. One at the limit is read.
TEST_F(VazeUserDefaultsTest, AFileOverTheLimitIsRefusedBySize) {
    writeDefaults(VazeUserDefaults::maxFileBytes);
    EXPECT_EQ(VazeUserDefaults::string(VazeLanguage::defaultsKey), QStringLiteral("de"));

    writeDefaults(VazeUserDefaults::maxFileBytes + 1);
    const auto before = VedeRirurTest::readFile(defaultsFile());
    EXPECT_EQ(VazeUserDefaults::string(VazeLanguage::defaultsKey), std::nullopt);
    VazeLanguage::setCurrent(VazeLanguage::fr);
    EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr);
    EXPECT_TRUE(VedeRirurTest::readFile(defaultsFile()) == before) << "the oversized file was rewritten";

    // Once the file is usable again, the next pick is written to it and read back from there.
    fs::remove(defaultsFile());
    VazeLanguage::setCurrent(VazeLanguage::it);
    EXPECT_EQ(VazeUserDefaults::string(VazeLanguage::defaultsKey), QStringLiteral("it"));
    EXPECT_NE(VedeRirurTest::readFile(defaultsFile()).find(VazeLanguage::defaultsKey.toStdString() + "=it"),
              std::string::npos);
}

// A folder the user cannot write (as an ordinary user: root writes anyway): QSettings fails to save, and
// the pick is kept in memory all the same.
TEST_F(VazeUserDefaultsTest, AnUnwritableFolderKeepsThePickInMemory) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    for (const fs::path& own : {path(), path() / "config", folder()}) {
        fs::create_directories(own);
        user.give(own);
    }
    ASSERT_EQ(::chmod(folder().c_str(), 0500), 0);
    const int status = user.run([] {
        VazeLanguage::setCurrent(VazeLanguage::ko);
        return VazeLanguage::current() == VazeLanguage::ko ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(defaultsFile()));
    ::chmod(folder().c_str(), 0700);
}

} // namespace
