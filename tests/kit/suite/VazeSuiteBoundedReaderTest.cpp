#include "../KitTestSupport.h"

#include "suite/VazeSuiteBoundedReader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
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

// The record given, of the size given in bytes of 'r', written once by a fresh process.
VEDERIRUR_TEST_CHILD(WritesTheRecordOnce) {
    return vazeSuiteWritePrivateFile(QString::fromStdString(args.at(0)),
                                     QByteArray(std::stoi(args.at(1)), 'r'))
               ? 0
               : 1;
}

// Copies of this process write the record given (bytes of 'r', of the size given) again and again, each
// killed at a random point: after each kill the record reads whole. 10: no copy could be made, 11: the
// record did not read whole.
VEDERIRUR_TEST_CHILD(WritersKilledAtRandomPoints) {
    const QString record = QString::fromStdString(args.at(0));
    const QByteArray bytes(std::stoi(args.at(1)), 'r');
    return VedeRirurTest::killCopiesAtRandomPoints(
        5000,
        [&] {
            for (;;)
                vazeSuiteWritePrivateFile(record, bytes);
        },
        [&](int kill) {
            if (vazeSuiteReadBounded(record) == bytes)
                return 0;
            std::fprintf(stderr, "the record did not read whole after kill %d\n", kill);
            return 11;
        });
}

// A process publishing a record in a loop, killed with SIGKILL at random points a few hundred times: the
// record always reads whole, and the temporary files the kills left are gone after the next process's
// first write.
TEST(VazeSuiteBoundedReaderTest, KilledWritersLeaveNoTemporaryFileAfterTheNextStart) {
    VedeRirurTest::TempDir dir;
    const QString record = QString::fromStdString((dir.path() / "live.json").string());
    const QByteArray bytes(2048, 'r');
    const VedeRirurTest::ChildArguments writing{record.toStdString(), std::to_string(bytes.size())};
    // Written by hand: a write from the process that forks the writers would mark the folder cleared in each.
    std::ofstream(dir.path() / "live.json", std::ios::binary) << bytes.toStdString();
    ASSERT_EQ(::chmod((dir.path() / "live.json").c_str(), 0600), 0);
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "live.json")
                names.push_back(entry.path().filename().string());
        return names;
    };
    ASSERT_EQ(VedeRirurTest::runChild("WritersKilledAtRandomPoints", writing), 0)
        << "10: no writer could be forked, 11: the record did not read whole after a kill";
    for (const auto& name : temporaries())
        VedeRirurTest::age(dir.path() / name, 120);
    EXPECT_EQ(VedeRirurTest::runChild("WritesTheRecordOnce", writing), 0);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}
