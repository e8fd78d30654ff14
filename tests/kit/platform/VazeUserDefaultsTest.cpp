#include "../KitTestSupport.h"

#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QObject>
#include <QTest>

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Another program holding a lock of the file: the studios' own (taken with flock, as by another studio
// stopped mid-save) or QSettings' (taken by QLockFile, as QSettings does). A pick answers at once and is read
// back from memory. Freed within the wait, it is written; held throughout, the pick's outcome is the lock's
// name, and the next pick once it is free is written.
TEST_F(VazeUserDefaultsTest, AHeldLockNeverStopsAPickAndItsFailureIsToldPastTheWait) {
    const struct {
        const char* name;
        bool qtLock;
        bool freedDuringTheWait;
    } cases[] = {{"own lock, freed", false, true},
                 {"own lock, held", false, false},
                 {"QSettings' lock, freed", true, true},
                 {"QSettings' lock, held", true, false}};
    const fs::path ownLock = folder() / ("." + defaultsFile().filename().string() + ".lock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        fs::create_directories(folder());
        int holder = -1;
        QLockFile qtHolder(QString::fromStdString(lockFile().string()));
        if (c.qtLock) {
            ASSERT_TRUE(qtHolder.tryLock(0));
        } else {
            holder = ::open(ownLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        const auto release = [&] {
            qtHolder.unlock();
            if (holder >= 0)
                ::close(std::exchange(holder, -1));
        };
        QObject context;
        std::optional<std::optional<QString>> outcome;
        const auto record = [&outcome](std::optional<QString> failure) { outcome = failure; };

        VazeLanguage::setCurrent(VazeLanguage::fr);
        EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr);
        VazeUserDefaults::whenSaved(VazeLanguage::defaultsKey, &context, record);
        EXPECT_FALSE(outcome) << "told before the wait";
        if (c.freedDuringTheWait) {
            release();
            QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
            EXPECT_EQ(*outcome, std::nullopt);
            EXPECT_NE(
                VedeRirurTest::readFile(defaultsFile()).find(VazeLanguage::defaultsKey.toStdString() + "=fr"),
                std::string::npos);
            continue;
        }
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
        ASSERT_TRUE(*outcome);
        EXPECT_TRUE((*outcome)->contains(QStringLiteral("is held by another program")))
            << (*outcome)->toStdString();
        EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr) << "the pick is kept in memory";
        EXPECT_FALSE(fs::exists(defaultsFile()));
        // Asked again later, the outcome is the same failure.
        outcome.reset();
        VazeUserDefaults::whenSaved(VazeLanguage::defaultsKey, &context, record);
        ASSERT_TRUE(outcome && *outcome);

        release();
        VazeLanguage::setCurrent(VazeLanguage::de);
        outcome.reset();
        VazeUserDefaults::whenSaved(VazeLanguage::defaultsKey, &context, record);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, std::nullopt);
        EXPECT_NE(
            VedeRirurTest::readFile(defaultsFile()).find(VazeLanguage::defaultsKey.toStdString() + "=de"),
            std::string::npos);
    }
}

// A write that fails as on a full disk (the file size limit of the process here, which holds as root too):
// the pick's outcome says so at once, and the pick is kept in memory.
TEST_F(VazeUserDefaultsTest, AFullDiskFailsThePickAtOnce) {
    fs::create_directories(folder());
    QObject context;
    std::optional<std::optional<QString>> outcome;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit tight{1, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    VazeLanguage::setCurrent(VazeLanguage::ja);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    VazeUserDefaults::whenSaved(VazeLanguage::defaultsKey, &context,
                                [&outcome](std::optional<QString> failure) { outcome = failure; });
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_TRUE((*outcome)->contains(QStringLiteral("could not be written"))) << (*outcome)->toStdString();
    EXPECT_EQ(VazeLanguage::current(), VazeLanguage::ja);
    EXPECT_EQ(VedeRirurTest::readFile(defaultsFile()).find("=ja"), std::string::npos);
}

} // namespace
