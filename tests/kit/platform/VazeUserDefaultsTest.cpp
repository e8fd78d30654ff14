#include "../KitTestSupport.h"
#include "FullDisk.h"

#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QObject>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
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

// Two picks read back at once, and a removal leaves no value.
VEDERIRUR_TEST_CHILD(PicksAnswerOverAPlant) {
    VevoZovTest::enterKitEnvironment();
    for (const VazeLanguage language : {VazeLanguage::fr, VazeLanguage::de}) {
        VazeLanguage::setCurrent(language);
        if (VazeLanguage::current() != language)
            return 1;
    }
    VazeUserDefaults::removeValue(VazeLanguage::defaultsKey);
    return VazeUserDefaults::value(VazeLanguage::defaultsKey).isValid() ? 2 : 0;
}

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
            EXPECT_EQ(user.run("PicksAnswerOverAPlant"), 0);
            EXPECT_EQ(VedeRirurTest::readFile(outside), "[General]\nlanguage=ja\n");
            EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
            struct stat info {};
            EXPECT_EQ(::lstat(place.at.c_str(), &info), 0) << "the plant was replaced or removed";
            EXPECT_FALSE(S_ISREG(info.st_mode) && info.st_uid == user.uid());
        }
    }
}

// What is planted at the file or at a lock fails a pick with a code that says what it is, at the path where
// it was found; where the rule refused the file, its refusal says the same.
TEST_F(VazeUserDefaultsTest, AFailedPickSaysWhyByCode) {
    using VedeRirurTest::Plant;
    using Kind = VazeFileFault::Kind;
    const fs::path ownLock = folder() / ("." + defaultsFile().filename().string() + ".lock");
    const struct {
        const char* name;
        Plant plant;
        fs::path at;
        Kind kind;
        bool refused;
    } cases[] = {
        {"a FIFO at the file", Plant::fifo, defaultsFile(), Kind::notARegularFile, true},
        {"a link to nothing at the file", Plant::danglingLink, defaultsFile(), Kind::linkToNothing, true},
        {"a FIFO at Qt's lock", Plant::fifo, lockFile(), Kind::notARegularFile, true},
        {"a FIFO at the studios' lock", Plant::fifo, ownLock, Kind::notARegularFile, false},
        {"a link to nothing at the studios' lock", Plant::danglingLink, ownLock, Kind::linkToNothing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(folder());
        for (const fs::path& file : {defaultsFile(), lockFile(), ownLock})
            fs::remove(file);
        // A link to nothing beside it: one through the shared temp folder would be refused for that.
        if (c.plant == Plant::danglingLink)
            fs::create_symlink("absent.conf", c.at);
        else
            ASSERT_TRUE(VedeRirurTest::plant(c.plant, c.at, path() / "outside"));
        VazeLanguage::setCurrent(VazeLanguage::fr);
        QObject context;
        std::optional<std::optional<VazeFileFailure>> outcome;
        VazeUserDefaults::whenSaved(
            VazeLanguage::defaultsKey, &context,
            [&outcome](std::optional<VazeFileFailure> failure) { outcome = failure; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000)) << "the save's outcome";
        ASSERT_TRUE(*outcome);
        const VazeFileFailure& failure = **outcome;
        EXPECT_EQ(failure.fault.kind, c.kind) << failure.text().toStdString();
        EXPECT_EQ(failure.path.toStdString(), c.at.string());
        const auto refusal = VazeUserDefaults::refusal();
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->path, failure.path);
            EXPECT_EQ(refusal->fault, failure.fault);
        }
        fs::remove(c.at);
        // Written once the file can take it, the pick fails no more.
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_TRUE(VazeUserDefaults::unsaved().empty());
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

VEDERIRUR_TEST_CHILD(PickKeptInMemory) {
    VevoZovTest::enterKitEnvironment();
    VazeLanguage::setCurrent(VazeLanguage::ko);
    return VazeLanguage::current() == VazeLanguage::ko ? 0 : 1;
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
    EXPECT_EQ(user.run("PickKeptInMemory"), 0);
    EXPECT_FALSE(fs::exists(defaultsFile()));
    ::chmod(folder().c_str(), 0700);
}

// Another program holding a lock of the file: the studios' own (taken with flock, as by another studio
// stopped mid-save) or QSettings' (taken by QLockFile, as QSettings does). A pick answers at once and is read
// back from memory. Freed within the wait, it is written. Held past it, the pick still waits: the observer is
// told once, with the lock, and once the lock is free the pick is written with no further change.
TEST_F(VazeUserDefaultsTest, AHeldLockNeverStopsAPickAndThePickIsWrittenOnceItIsFree) {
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
        std::optional<std::optional<VevoZov::VazeFileFailure>> outcome;
        const auto record = [&outcome](std::optional<VevoZov::VazeFileFailure> failure) {
            outcome = failure;
        };
        std::vector<std::pair<QStringList, QString>> told;
        VazeUserDefaults::setWaitingObserver(
            [&told](const QStringList& keys, const QString& lock) { told.emplace_back(keys, lock); });
        const auto written = [this](const char* code) {
            return VedeRirurTest::readFile(defaultsFile())
                       .find(VazeLanguage::defaultsKey.toStdString() + "=" + code) != std::string::npos;
        };

        VazeLanguage::setCurrent(VazeLanguage::fr);
        EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr);
        VazeUserDefaults::whenSaved(VazeLanguage::defaultsKey, &context, record);
        EXPECT_FALSE(outcome) << "told before the wait";
        if (c.freedDuringTheWait) {
            release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
            EXPECT_EQ(*outcome, std::nullopt);
            EXPECT_TRUE(written("fr"));
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 1u; }, 10000));
        EXPECT_EQ(told[0].first, QStringList{VazeLanguage::defaultsKey});
        EXPECT_EQ(told[0].second.toStdString(), (c.qtLock ? lockFile() : ownLock).string());
        EXPECT_FALSE(outcome) << "a pick waiting for a lock has not failed";
        const auto unsaved = VazeUserDefaults::unsaved();
        ASSERT_EQ(unsaved.size(), 1u);
        EXPECT_TRUE(unsaved[0].waiting);
        EXPECT_EQ(unsaved[0].heldLock, told[0].second);
        EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr) << "the pick is kept in memory";
        EXPECT_FALSE(fs::exists(defaultsFile()));

        release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        EXPECT_EQ(*outcome, std::nullopt);
        EXPECT_TRUE(written("fr"));
        EXPECT_TRUE(VazeUserDefaults::unsaved().empty());
        EXPECT_EQ(told.size(), 1u) << "told once";
        VazeUserDefaults::setWaitingObserver({});
    }
}

// Once writes stop (the last try at quit has told what was not kept), a pick waiting for a lock stays
// unwritten when the lock frees: neither its timer, nor a try out of turn, nor a later pick writes it.
// Resumed, it is written.
TEST_F(VazeUserDefaultsTest, APickToldAsNotKeptIsNeverWrittenAfterWritesStop) {
    fs::create_directories(folder());
    const fs::path ownLock = folder() / ("." + defaultsFile().filename().string() + ".lock");
    int holder = ::open(ownLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const auto written = [this](const std::string& line) {
        return VedeRirurTest::readFile(defaultsFile()).find(line) != std::string::npos;
    };
    const std::string language = VazeLanguage::defaultsKey.toStdString() + "=fr";

    VazeLanguage::setCurrent(VazeLanguage::fr);
    ASSERT_EQ(VazeUserDefaults::unsaved().size(), 1u);
    VazeUserDefaults::stopWriting();
    ::close(std::exchange(holder, -1));
    // The retry set before the stop is due first: a timer set after it, no shorter, fires after it.
    bool retryDue = false;
    QTimer::singleShot(200, [&] { retryDue = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return retryDue; }, 10000));
    VazeUserDefaults::writeWaitingNow();
    VazeUserDefaults::setValue(QStringLiteral("later"), 1);
    EXPECT_FALSE(written(language));
    EXPECT_FALSE(written("later=1"));
    EXPECT_EQ(VazeLanguage::current(), VazeLanguage::fr) << "still kept in memory";
    EXPECT_EQ(VazeUserDefaults::unsaved().size(), 2u);

    VazeUserDefaults::resumeWriting();
    EXPECT_TRUE(written(language));
    EXPECT_TRUE(written("later=1"));
    EXPECT_TRUE(VazeUserDefaults::unsaved().empty());
}

// A lock file of QSettings' that no live process holds is no lock: one left empty by `flock FILE true`, one
// naming a process that has ended. One that a live process holds by flock, or names while running, is.
TEST_F(VazeUserDefaultsTest, ALockFileWithoutALiveHolderNeverBlocksAPick) {
    const pid_t ended = VedeRirurTest::endedProcessId();
    ASSERT_GT(ended, 0);
    const std::string host = QSysInfo::machineHostName().toStdString();
    // QLockFile's own check compares the program's name too.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    const struct {
        const char* name;
        std::string content;
        bool flockHeld;
        bool blocks;
    } cases[] = {
        {"empty, nobody holds it", "", false, false},
        {"names a process that ended", std::to_string(ended) + "\n" + program + "\n" + host + "\n", false,
         false},
        {"empty, held by flock", "", true, true},
        {"names this running process", std::to_string(::getpid()) + "\n" + program + "\n" + host + "\n",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(lockFile(), std::ios::binary) << c.content;
        int holder = -1;
        if (c.flockHeld) {
            holder = ::open(lockFile().c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        QObject context;
        std::optional<std::optional<VevoZov::VazeFileFailure>> outcome;
        const VazeLanguage pick = VazeLanguage::it;
        VazeLanguage::setCurrent(pick);
        VazeUserDefaults::whenSaved(
            VazeLanguage::defaultsKey, &context,
            [&outcome](std::optional<VevoZov::VazeFileFailure> failure) { outcome = failure; });
        const bool written = VedeRirurTest::readFile(defaultsFile())
                                 .find(VazeLanguage::defaultsKey.toStdString() + "=" +
                                       pick.rawValue().toStdString()) != std::string::npos;
        EXPECT_EQ(written, !c.blocks) << "written at once";
        EXPECT_EQ(outcome.has_value(), !c.blocks);
        if (holder >= 0)
            ::close(holder);
        fs::remove(lockFile());
        ASSERT_TRUE(QTest::qWaitFor([&] { return VazeUserDefaults::unsaved().empty(); }, 10000));
    }
}

// A write that fails as on a full disk (the file size limit of the process here, which holds as root too):
// the pick's outcome says so at once, and the pick is kept in memory.
TEST_F(VazeUserDefaultsTest, AFullDiskFailsThePickAtOnce) {
    fs::create_directories(folder());
    QObject context;
    std::optional<std::optional<VevoZov::VazeFileFailure>> outcome;
    ASSERT_TRUE(VedeRirurTest::withFullDisk([] { VazeLanguage::setCurrent(VazeLanguage::ja); }));
    VazeUserDefaults::whenSaved(
        VazeLanguage::defaultsKey, &context,
        [&outcome](std::optional<VevoZov::VazeFileFailure> failure) { outcome = failure; });
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->fault.kind, VevoZov::VazeFileFault::Kind::notWritten)
        << (*outcome)->text().toStdString();
    EXPECT_EQ((*outcome)->path.toStdString(), defaultsFile().string());
    EXPECT_EQ(VazeLanguage::current(), VazeLanguage::ja);
    EXPECT_EQ(VedeRirurTest::readFile(defaultsFile()).find("=ja"), std::string::npos);
}

} // namespace
