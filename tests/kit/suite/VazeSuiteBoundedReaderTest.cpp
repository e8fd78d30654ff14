#include "../KitTestSupport.h"

#include "suite/VazeSuiteBoundedReader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace VevoZov;

TEST(VazeSuiteBoundedReaderTest, ReadsPrivateFilesUpToTheLimit) {
    VedeRirurTest::TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
        qsizetype limit;
        mode_t mode;
        bool read;
    };
    const Case cases[] = {
        {"empty", 0, 16, 0600, true},
        {"at the limit", 16, 16, 0600, true},
        {"one byte over", 17, 16, 0600, false},
        {"read-only for others", 8, 16, 0644, true},
        {"the default limit", 64 * 1024, vazeSuiteFileLimit, 0600, true},
        {"over the default limit", 64 * 1024 + 1, vazeSuiteFileLimit, 0600, false},
        {"writable by others", 8, 16, 0602, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / c.name;
        const std::string content(c.size, 'k');
        std::ofstream(file, std::ios::binary) << content;
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const auto read = vazeSuiteReadBounded(QString::fromStdString(file.string()), c.limit);
        EXPECT_EQ(read.has_value(), c.read);
        if (read) {
            EXPECT_EQ(read->toStdString(), content);
        }
    }
    EXPECT_EQ(vazeSuiteReadBounded(QString::fromStdString((dir.path() / "absent").string())), std::nullopt);
    EXPECT_EQ(vazeSuiteReadBounded(QString()), std::nullopt);
}

// A process publishing a record in a loop, killed with SIGKILL at random points a few hundred times: the
// record always reads whole, and the temporary files the kills left are gone after the next process's
// first write.
TEST(VazeSuiteBoundedReaderTest, KilledWritersLeaveNoTemporaryFileAfterTheNextStart) {
    VedeRirurTest::TempDir dir;
    const QString record = QString::fromStdString((dir.path() / "live.json").string());
    const QByteArray bytes(2048, 'r');
    // Written by hand: a write from this process would mark the folder cleared in every child forked below.
    std::ofstream(dir.path() / "live.json", std::ios::binary) << bytes.toStdString();
    ASSERT_EQ(::chmod((dir.path() / "live.json").c_str(), 0600), 0);
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "live.json")
                names.push_back(entry.path().filename().string());
        return names;
    };
    std::mt19937 random(20261213);
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                vazeSuiteWritePrivateFile(record, bytes);
        }
        ::usleep(static_cast<useconds_t>(random() % 5000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_EQ(vazeSuiteReadBounded(record), bytes) << "after kill " << kill;
    }
    for (const auto& name : temporaries())
        VedeRirurTest::age(dir.path() / name, 120);
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    if (next == 0)
        ::_exit(vazeSuiteWritePrivateFile(record, bytes) ? 0 : 1);
    int status = -1;
    ::waitpid(next, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}
