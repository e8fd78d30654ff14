#include "../KitTestSupport.h"

#include "suite/VazeSuiteBoundedReader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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
