/*
 * Exercises VazeAppLogger in the per-test folder given by path(). Each test builds a logger with
 * makeLogger, whose system-log mirror records every call in mirrored_ under a mutex. The test then
 * logs and inspects the live file, the rotated files, standard error or the decoded entries. The
 * tests cover the line format and permissions, rotation at the size threshold, secret redaction,
 * reading entries back, clearing, write failures, a held lock, the end-of-process flush, shared
 * loggers per name and concurrent writers. Routines declared with VEDERIRUR_TEST_CHILD run in
 * separate processes, some as an unprivileged user, so planted files and a file size limit can be
 * tried without affecting the parent.
 */
#include "../KitTestSupport.h"

#include "foundation/VazeAppLogger.h"
#include "platform/VazeWorkspace.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// Every test logger's version callback returns this, so decoded entries can be compared with
// "2.4.1" and "318", and the plain-text export with "v2.4.1#318".
const VazeAppVersion kVersion{"2.4.1", "318"};

// Builds a logger that writes into logs and whose version callback always returns kVersion. The
// size and count defaults are the logger's own constants, so tests that don't care about rotation
// get the library's defaults.
std::unique_ptr<VazeAppLogger> loggerInto(const QString& logs,
                                          std::uint64_t maxFileBytes = VazeAppLogger::defaultMaxFileBytes,
                                          int maxRotatedFiles = VazeAppLogger::defaultMaxRotatedFiles,
                                          const QString& name = "VedeRirur") {
    return std::make_unique<VazeAppLogger>(name, logs, maxFileBytes, maxRotatedFiles,
                                           [] { return kVersion; });
}

// In a child's routine: a logger into the folder given, its system log mirror silent.
std::unique_ptr<VazeAppLogger> childLogger(const std::string& logs,
                                           std::uint64_t maxFileBytes = VazeAppLogger::defaultMaxFileBytes,
                                           int maxRotatedFiles = VazeAppLogger::defaultMaxRotatedFiles) {
    auto logger = loggerInto(QString::fromStdString(logs), maxFileBytes, maxRotatedFiles);
    logger->setSystemLogMirror([](VazeLogLevel, const QString&) {});
    return logger;
}

// Fixture whose paths spell out the file names the tests expect the logger to derive from the name
// "VedeRirur".
class VazeAppLoggerTest : public VevoZovTest::KitEnvironment {
protected:
    // The mirror appends each (level, text) pair to mirrored_. The lock is needed because threaded
    // tests call the mirror from several caller threads at once; tests read mirrored_ only after
    // those calls have returned.
    std::unique_ptr<VazeAppLogger> makeLogger(std::uint64_t maxFileBytes = VazeAppLogger::defaultMaxFileBytes,
                                              int maxRotatedFiles = VazeAppLogger::defaultMaxRotatedFiles,
                                              const QString& name = "VedeRirur") {
        auto logger = loggerInto(toQ(logs()), maxFileBytes, maxRotatedFiles, name);
        logger->setSystemLogMirror([this](VazeLogLevel level, const QString& text) {
            std::lock_guard lock(mirrorMutex_);
            mirrored_.emplace_back(level, text);
        });
        return logger;
    }

    // The live file is the lowercased name plus ".log". Rotated copies add ".1", ".2" and so on,
    // and .1 always receives the most recent live file.
    fs::path logs() const { return path() / "logs"; }
    fs::path live() const { return logs() / "vederirur.log"; }
    fs::path rotated(int n) const { return logs() / ("vederirur.log." + std::to_string(n)); }

    std::string liveBytes() const { return VedeRirurTest::readFile(live()); }

    // Guards mirrored_ against concurrent mirror calls.
    std::mutex mirrorMutex_;
    std::vector<std::pair<VazeLogLevel, QString>> mirrored_;
};

// Standard error sent to a file for the life of the object.
class StandardErrorToFile {
public:
    // Duplicates descriptor 2 before redirecting it, so the destructor can put it back. Stdio is
    // flushed first so nothing buffered earlier lands in the file. Because the redirect works on
    // the descriptor, it also catches output written from the logger's own thread while the object
    // lives.
    explicit StandardErrorToFile(const fs::path& file) : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Flushes before restoring, so text still buffered goes to the file and not to the original
    // standard error; the saved duplicate is then closed.
    ~StandardErrorToFile() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // Not copyable, so the saved descriptor is restored and closed exactly once.
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int saved_;
};

// Keeps the permission bits plus setuid, setgid and sticky; masking with 07777 drops the file-type
// bits so results compare directly with 0700 or 0600. If stat fails, info stays zeroed and the
// result is 0.
mode_t permissions(const fs::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 07777;
}

// Creating a logger is lazy. The first entry creates a private folder and file and writes exactly
// one newline-terminated JSON line. It also sends "[category] message" to the mirror once.
TEST_F(VazeAppLoggerTest, FirstEntryCreatesFolderAndOneLine) {
    auto logger = makeLogger();
    EXPECT_FALSE(fs::exists(logs())) << "creating a logger touches nothing";
    logger->info("launched", "lifecycle");
    const std::string bytes = liveBytes();
    ASSERT_FALSE(bytes.empty());
    // One newline in the whole file means exactly one line was written.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(permissions(logs()), 0700u);
    EXPECT_EQ(permissions(live()), 0600u);

    const auto entry = vazeDecodeLogLine(QByteArray::fromStdString(bytes));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->level, VazeLogLevel::info);
    EXPECT_EQ(entry->category, "lifecycle");
    EXPECT_EQ(entry->message, "launched");
    EXPECT_EQ(entry->version, "2.4.1");
    EXPECT_EQ(entry->build, "318");
    // The id must be an uppercase version-4 UUID: the third group starts with 4 and the fourth
    // with 8, 9, A or B.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(entry->id)
                    .hasMatch())
        << entry->id.toStdString();
    // The timestamp is UTC in ISO 8601 form with exactly three fractional digits and a trailing Z.
    EXPECT_TRUE(
        QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)").match(entry->timestamp).hasMatch())
        << entry->timestamp.toStdString();

    ASSERT_EQ(mirrored_.size(), 1u);
    EXPECT_EQ(mirrored_[0].first, VazeLogLevel::info);
    EXPECT_EQ(mirrored_[0].second, "[lifecycle] launched");
}

// With no folder given (std::nullopt), logs go to dataHome()/ZivurerOr/<name>/logs. The file name
// is the name lowercased with its space turned into a hyphen: "Release Notes" gives
// release-notes.log. Limits of 0 bytes and 0 files are raised to 4096 bytes and one rotated file.
TEST_F(VazeAppLoggerTest, DefaultFolderAndFileName) {
    VazeAppLogger logger("Release Notes", std::nullopt, 0, 0, [] { return kVersion; });
    EXPECT_EQ(logger.logDirectoryPath(),
              QString::fromStdString(dataHome()) + "/ZivurerOr/Release Notes/logs");
    EXPECT_EQ(logger.currentLogFilePath(), logger.logDirectoryPath() + "/release-notes.log");
    EXPECT_EQ(logger.rotatedLogFilePath(2), logger.logDirectoryPath() + "/release-notes.log.2");
    EXPECT_EQ(logger.maxFileBytes(), 4096u);
    EXPECT_EQ(logger.maxRotatedFiles(), 1);
    logger.setSystemLogMirror([](VazeLogLevel, const QString&) {});
    // The first entry is what creates the folders, so the permission check below needs it.
    logger.warn("w", "c");
    // Only the folders the logger made are private; the data home it was given stays as it was.
    EXPECT_EQ(permissions(fs::path(dataHome()) / "ZivurerOr"), 0700u);
    EXPECT_EQ(logger.recentEntries(5, VazeLogLevel::debug).size(), 1u);
}

// Table-driven rotation cases. Each case rebuilds the folder and seeds a live file of liveSize
// bytes that begins with "live". It seeds numbered files holding their own number, logs one entry,
// then checks which numbered files exist and how each begins.
TEST_F(VazeAppLoggerTest, RotationEdges) {
    struct Case {
        const char* name;
        std::uint64_t maxFileBytes;
        int maxRotatedFiles;
        std::uint64_t liveSize;          // bytes in the live file before the entry
        std::vector<int> existingBefore; // numbered files present, each holding "<n>"
        bool rotates;
        std::map<int, std::string> after; // numbered file -> content afterwards
    };
    // Take "files shift by one": threshold 4096, three kept, live already 4096 bytes, .1 and .2
    // present. The size is not below the threshold, so live becomes .1, .1 becomes .2, .2 becomes
    // .3, and the entry starts a new live file. Take "a gap at the end": .2 and .3 present, three
    // kept. Old .3 is dropped, .2 moves to .3 and live to .1, and .2 stays absent.
    const Case cases[] = {
        {"one byte below the threshold appends", 4096, 5, 4095, {}, false, {}},
        {"exactly the threshold rotates first", 4096, 5, 4096, {}, true, {{1, "live"}}},
        {"threshold below 4096 works as 4096", 100, 5, 4095, {}, false, {}},
        {"zero rotated files keep one", 8192, 0, 9000, {1}, true, {{1, "live"}}},
        {"one rotated file: .1 replaced", 4096, 1, 5000, {1}, true, {{1, "live"}}},
        {"files shift by one", 4096, 3, 4096, {1, 2}, true, {{1, "live"}, {2, "1"}, {3, "2"}}},
        {"the oldest is dropped", 4096, 3, 4096, {1, 2, 3}, true, {{1, "live"}, {2, "1"}, {3, "2"}}},
        {"a gap stays a gap, shifted", 4096, 5, 4096, {1, 3}, true, {{1, "live"}, {2, "1"}, {4, "3"}}},
        {"a gap at the end", 4096, 3, 4096, {2, 3}, true, {{1, "live"}, {3, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the folder so no file from the previous case survives into this one.
        fs::remove_all(logs());
        fs::create_directories(logs());
        {
            std::string content = "live";
            // Pads "live" with 'x' up to liveSize; for 4096 that is "live" followed by 4092 x's.
            content.resize(c.liveSize, 'x');
            std::ofstream(live(), std::ios::binary) << content;
        }
        for (int n : c.existingBefore)
            std::ofstream(rotated(n), std::ios::binary) << n;
        // A fresh logger per case, so state from the previous case's logger cannot carry over.
        auto logger = makeLogger(c.maxFileBytes, c.maxRotatedFiles);
        logger->info("entry", "test");

        const std::string bytes = liveBytes();
        if (c.rotates) {
            // After a rotation the live file holds only the new entry, which is a JSON object
            // starting with "{".
            EXPECT_EQ(bytes.substr(0, 1), "{") << "the entry starts a new live file";
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);
        } else {
            // Without a rotation the entry is appended: the file grows and keeps its "live"
            // prefix.
            EXPECT_EQ(bytes.size() > c.liveSize, true);
            EXPECT_EQ(bytes.substr(0, 4), "live") << "the entry was appended";
        }
        // Checks .1 to .6, one past the largest kept count in the table (5), so a file shifted too
        // far would be caught.
        for (int n = 1; n <= 6; ++n) {
            const auto expected = c.after.find(n);
            if (expected == c.after.end()) {
                // A file not listed in after must be gone if the case rotates. Without a rotation,
                // only files that were never seeded must be absent.
                if (c.rotates || std::find(c.existingBefore.begin(), c.existingBefore.end(), n) ==
                                     c.existingBefore.end()) {
                    EXPECT_FALSE(fs::exists(rotated(n))) << "file ." << n;
                }
                continue;
            }
            ASSERT_TRUE(fs::exists(rotated(n))) << "file ." << n;
            // Only the prefix is compared, because the old live file moved to .1 still carries its
            // 'x' padding after "live".
            EXPECT_EQ(VedeRirurTest::readFile(rotated(n)).substr(0, expected->second.size()),
                      expected->second)
                << "file ." << n;
        }
    }
}

// Each case checks redactSecrets on its own, then logs the message at error level into a freshly
// cleared file. It verifies that the secret text never reached the file.
TEST_F(VazeAppLoggerTest, RedactionRules) {
    struct Case {
        QString message;
        QString redacted;
        QString secret; // must not reach the file; empty where nothing is redacted
    };
    // What the rows require. A bearer token of eight or more characters from letters, digits, '.',
    // '_' and '-' is redacted, matched case-insensitively even inside a word; seven are kept. A
    // lowercase sk- key or an exactly-cased AIza key is replaced by [REDACTED_KEY] only when no
    // letter precedes it and it is long enough. For api_key, password, token and secret words
    // followed by '=' or ':' with optional spaces, the value is redacted up to a comma, semicolon,
    // quote or space. A quoted value stays.
    const Case cases[] = {
        {"Authorization: Bearer abcdefgh12", "Authorization: Bearer [REDACTED]", "abcdefgh12"},
        {"BEARER\t\tA.b_c-d.e_f", "BEARER\t\t[REDACTED]", "A.b_c-d.e_f"},
        {"xbearer 12345678", "xbearer [REDACTED]", "12345678"},
        {"bearer 1234567 is too short", "bearer 1234567 is too short", ""},
        {"key sk-abcdefghij0 here", "key [REDACTED_KEY] here", "sk-abcdefghij0"},
        {"sk-abc_def-ghij", "[REDACTED_KEY]", "sk-abc_def-ghij"},
        {"sk-short123", "sk-short123", ""},
        {"ask-abcdefghijklmnop", "ask-abcdefghijklmnop", ""},
        {"SK-abcdefghijklmnop", "SK-abcdefghijklmnop", ""},
        {"AIzaSyA1234567890abcdefgh!", "[REDACTED_KEY]!", "AIzaSyA1234567890abcdefgh"},
        {"aiza1234567890123456", "aiza1234567890123456", ""},
        {"xAIza1234567890123456", "xAIza1234567890123456", ""},
        {"AIza123456789012345", "AIza123456789012345", ""},
        {"api_key=abc123, next", "api_key=[REDACTED], next", "abc123"},
        {"API-KEY : \"quoted\"", "API-KEY : \"quoted\"", ""},
        {"apikey:   value;rest", "apikey:   [REDACTED];rest", "value"},
        {"password = hunter2 and token:xyz", "password = [REDACTED] and token:[REDACTED]", "hunter2"},
        {"mySecret=s3cr3t'", "mySecret=[REDACTED]'", "s3cr3t"},
        {"token is here", "token is here", ""},
        {"Bearer abcdefgh token=Bearer", "Bearer [REDACTED] token=[REDACTED]", "abcdefgh"},
        {"x: sk-abcdefghijklmnop and password:pw1", "x: [REDACTED_KEY] and password:[REDACTED]",
         "sk-abcdefghijklmnop"},
        {QString::fromUtf8("şifre token=çok-gizli ✓"), QString::fromUtf8("şifre token=[REDACTED] ✓"),
         QString::fromUtf8("çok-gizli")},
        // Letters that fold to ASCII ones (the Kelvin sign, the long s) still make a rule's word.
        {QString::fromUtf8("to\u212Aen=abc123"), QString::fromUtf8("to\u212Aen=[REDACTED]"), "abc123"},
        {QString::fromUtf8("PA\u017F\u017FWORD: pw1"), QString::fromUtf8("PA\u017F\u017FWORD: [REDACTED]"),
         "pw1"},
        {"VedeRirur initialized (favorites=3, offlineOnly=true)",
         "VedeRirur initialized (favorites=3, offlineOnly=true)", ""},
        {"", "", ""},
    };
    // One logger serves every case; clear() before each entry leaves only that entry's line in the
    // file.
    auto logger = makeLogger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(VazeAppLogger::redactSecrets(c.message), c.redacted);
        logger->clear();
        logger->error(c.message, "crypto");
        const std::string bytes = liveBytes();
        // Rows with an empty secret only check the redacted string, since an empty search would
        // match anything.
        if (!c.secret.isEmpty()) {
            EXPECT_EQ(bytes.find(c.secret.toStdString()), std::string::npos) << c.secret.toStdString();
        }
    }
    // The mirror gets the redacted text too.
    for (const auto& [level, text] : mirrored_)
        EXPECT_FALSE(text.contains("hunter2"));
}

// Eight entries cycle through debug, info, warn and error (m0 debug, m1 info, m2 warn, m3 error,
// m4 debug and so on). Hand-made bad lines follow, then a final error "last". Only well-formed
// entries come back, newest first.
TEST_F(VazeAppLoggerTest, RecentEntriesFilterAndSkipBadLines) {
    auto logger = makeLogger();
    const VazeLogLevel levels[] = {VazeLogLevel::debug, VazeLogLevel::info, VazeLogLevel::warn,
                                   VazeLogLevel::error};
    for (int i = 0; i < 8; ++i)
        logger->log(levels[i % 4], "c", "m" + QString::number(i));
    // Hand-made lines: one without an id, broken JSON, a torn multi-byte character, a blank line.
    {
        // Written straight into the live file behind the logger, so the readers must cope with
        // lines it never produced.
        std::ofstream out(live(), std::ios::binary | std::ios::app);
        out << R"({"build":"1","category":"c","level":"error","message":"no id","timestamp":"t","version":"v"})"
            << "\n{broken\n\n";
        out << R"({"build":"1","category":"c","id":"X","level":"error","message":"torn )"
            << "\xe2\x82"
            << R"(","timestamp":"t","version":"v"})"
            << "\n";
    }
    logger->error("last", "c");

    auto messages = [](const std::vector<VazeLogEntry>& entries) {
        QStringList list;
        for (const auto& e : entries)
            list << e.message;
        return list;
    };
    // With a debug threshold all nine good entries return and every bad line is skipped, including
    // the one that lacks an id.
    EXPECT_EQ(messages(logger->recentEntries(120, VazeLogLevel::debug)),
              QStringList({"last", "m7", "m6", "m5", "m4", "m3", "m2", "m1", "m0"}));
    // A warn threshold keeps the warn and error entries: m2, m3, m6, m7 and last.
    EXPECT_EQ(messages(logger->recentEntries(120, VazeLogLevel::warn)),
              QStringList({"last", "m7", "m6", "m3", "m2"}));
    // The count limit applies after filtering, so the two newest of those five are returned.
    EXPECT_EQ(messages(logger->recentEntries(2, VazeLogLevel::warn)), QStringList({"last", "m7"}));
    EXPECT_EQ(messages(logger->recentEntries(1, VazeLogLevel::error)), QStringList({"last"}));

    // The error filter gives last, m7 and m3. The three lines are joined without a trailing
    // newline, so there are two '\n'.
    EXPECT_EQ(logger->exportPlainText(3, VazeLogLevel::error).count('\n'), 2);
    const auto newest = logger->recentEntries(1, VazeLogLevel::debug).front();
    // The plain-text form is "[timestamp] [LEVEL] [vVERSION#BUILD] [category] message".
    EXPECT_EQ(logger->exportPlainText(1, VazeLogLevel::debug),
              "[" + newest.timestamp + "] [ERROR] [v2.4.1#318] [c] last");
    const QString two = logger->exportPlainText(2, VazeLogLevel::debug);
    EXPECT_TRUE(two.startsWith("[")) << two.toStdString();
    // The export lists entries oldest first, the reverse of recentEntries.
    EXPECT_TRUE(two.contains("] [ERROR] [v2.4.1#318] [c] m7\n[")) << "oldest first";
    EXPECT_FALSE(two.endsWith('\n'));
}

// .1 holds a valid error line. With no live file, both readers still return nothing, so only the
// live file is read.
TEST_F(VazeAppLoggerTest, RotatedFilesAreNeverRead) {
    auto logger = makeLogger(4096, 2);
    fs::create_directories(logs());
    std::ofstream(rotated(1), std::ios::binary)
        << vazeLogLine({"I", "t", VazeLogLevel::error, "c", "old", "v", "b"}).toStdString();
    EXPECT_TRUE(logger->recentEntries(10, VazeLogLevel::debug).empty());
    EXPECT_EQ(logger->exportPlainText(10, VazeLogLevel::debug), "");
}

// Seeds .1 to .4 while three files are kept. Clear removes the live file and .1 to .3 but keeps
// the folder and .4.
TEST_F(VazeAppLoggerTest, ClearDeletesEveryFileAndLoggingStartsAfresh) {
    auto logger = makeLogger(4096, 3);
    fs::create_directories(logs());
    for (int n = 1; n <= 4; ++n)
        std::ofstream(rotated(n)) << n;
    logger->info("before", "c");
    logger->clear();
    EXPECT_TRUE(fs::is_directory(logs()));
    EXPECT_FALSE(fs::exists(live()));
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(fs::exists(rotated(n)));
    EXPECT_TRUE(fs::exists(rotated(4))) << "beyond the kept count: not the logger's file";
    EXPECT_TRUE(logger->recentEntries(10, VazeLogLevel::debug).empty());
    // After clearing, the next entry creates a new live file that holds only itself.
    logger->info("after", "c");
    ASSERT_EQ(logger->recentEntries(10, VazeLogLevel::debug).size(), 1u);
    EXPECT_EQ(logger->recentEntries(10, VazeLogLevel::debug).front().message, "after");
}

// A regular file placed at logs() blocks the folder's creation, so the first write fails. The
// failure is reported on standard error with the "[VazeAppLogger:<name>] write failed: " prefix
// and ends with a newline.
TEST_F(VazeAppLoggerTest, WriteFailureGoesToStandardErrorAndLaterEntriesRetry) {
    fs::create_directories(path());
    std::ofstream(logs()) << "a file where the folder belongs";
    auto logger = makeLogger();
    testing::internal::CaptureStderr();
    logger->info("lost", "c");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[VazeAppLogger:VedeRirur] write failed: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_EQ(mirrored_.size(), 1u) << "the mirror runs before the write";

    // Once the blocking file is removed, the next entry succeeds, so a failure does not stop later
    // logging.
    fs::remove(logs());
    logger->info("kept", "c");
    ASSERT_EQ(logger->recentEntries(10, VazeLogLevel::debug).size(), 1u);
}

// Another program holding the folder's lock (another open of the lock file here): an entry never waits for
// it. Entries wait in order for the lock; freed within the wait, they reach the file. Held past the wait,
// they go to standard error with the reason, as do later entries at once while it stays held, and entries
// reach the file again once it is free.
TEST_F(VazeAppLoggerTest, AHeldLockNeverStopsTheCallerAndEntriesGoToStandardErrorPastTheWait) {
    auto logger = makeLogger();
    logger->info("first", "c");
    // The lock file is the live file's name with a leading dot and ".lock", and the first entry
    // creates it.
    const fs::path lockFile = logs() / ".vederirur.log.lock";
    ASSERT_TRUE(fs::exists(lockFile));
    int holder = -1;
    // Opens a second descriptor on the lock file. flock locks belong to the open file description,
    // so this conflicts with the logger's own lock even inside this process.
    const auto hold = [&] {
        holder = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    };
    // Closing the descriptor drops the flock; std::exchange also resets holder to -1 so it is not
    // closed twice.
    const auto release = [&] { ::close(std::exchange(holder, -1)); };
    // Turns recentEntries (newest first) into oldest-first messages for easy comparison.
    const auto messages = [&] {
        std::vector<std::string> texts;
        const auto entries = logger->recentEntries(100, VazeLogLevel::debug);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            texts.push_back(it->message.toStdString());
        return texts;
    };
    // The caller comes back while the lock is held, or the lock is let go so that the test ends.
    const auto logWithoutWaiting = [&](const QString& message) {
        std::atomic<bool> done = false;
        std::thread caller([&] {
            logger->info(message, "c");
            done = true;
        });
        QElapsedTimer since;
        since.start();
        while (!done && since.elapsed() < 1000)
            std::this_thread::yield();
        const bool answered = done;
        if (!answered)
            release();
        caller.join();
        return answered;
    };

    hold();
    EXPECT_TRUE(logWithoutWaiting("waited a"));
    EXPECT_TRUE(logWithoutWaiting("waited b"));
    // Both entries were accepted while the lock was held, but neither is in the file yet.
    EXPECT_EQ(messages(), std::vector<std::string>{"first"});
    release();
    // Once the lock is free, the queued entries reach the file in the order they were logged.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages().size() == 3; }, 10000))
        << "the waiting lines written";
    EXPECT_EQ(messages(), (std::vector<std::string>{"first", "waited a", "waited b"}));

    const fs::path errors = path() / "standard-error";
    const auto errorText = [&] { return VedeRirurTest::readFile(errors); };
    {
        // Redirected at descriptor level so output from the logger's thread lands in the errors
        // file.
        const StandardErrorToFile redirected(errors);
        hold();
        // This time the lock stays held past the logger's wait. The entry goes to standard error
        // as its JSON line, along with the reason naming the lock file.
        EXPECT_TRUE(logWithoutWaiting("timed out"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return errorText().find(R"("message":"timed out")") != std::string::npos; }, 10000))
            << errorText();
        EXPECT_NE(errorText().find(".vederirur.log.lock: is held by another program"), std::string::npos)
            << errorText();
        EXPECT_TRUE(logWithoutWaiting("while held"));
        // Checked at once without qWaitFor: while the lock is still held, a later entry goes to
        // standard error without waiting again.
        EXPECT_NE(errorText().find(R"("message":"while held")"), std::string::npos) << "not sent at once";
        release();
        // Once the lock is released this entry reaches the file, and the check below confirms it
        // is not on standard error.
        logger->info("free again", "c");
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{"first", "waited a", "waited b", "free again"}));
    EXPECT_EQ(errorText().find("free again"), std::string::npos);
}

// At the process's end (finish), entries still waiting for a held lock go to standard error at once and the
// logger's thread has ended; at most the cap's entries wait, the oldest dropped, and one entry says how many.
TEST_F(VazeAppLoggerTest, EntriesWaitingAtTheEndGoToStandardErrorAndTheWaitIsCapped) {
    auto logger = makeLogger();
    // A small cap: all the entries are logged long before the lock's wait runs out, however slow the run.
    const std::size_t cap = 50;
    // With 50 waiting entries allowed, the 55 logged below overflow the queue by 5.
    logger->setMaxWaitingEntries(cap);
    logger->info("first", "c");
    const fs::path lockFile = logs() / ".vederirur.log.lock";
    // Held from another open file description so every entry logged below has to wait.
    const int holder = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const fs::path errors = path() / "standard-error";
    // 55 entries are logged into a queue of 50. The oldest five ("waiting 0" to "waiting 4") are
    // dropped, and one entry reports that 5 older entries were dropped.
    const std::size_t extra = 5;
    {
        const StandardErrorToFile redirected(errors);
        for (std::size_t i = 0; i < cap + extra; ++i)
            logger->info(QStringLiteral("waiting %1").arg(i), "c");
        // A deadline of now leaves no more time for the lock. The waiting entries go to standard
        // error and the logger's thread ends.
        logger->finish(std::chrono::steady_clock::now());
        // Logged after finish, so it goes straight to standard error, after everything that was
        // flushed.
        logger->info("after the end", "c");
    }
    ::close(holder);
    const std::string text = VedeRirurTest::readFile(errors);
    const auto at = [&text](const std::string& message) {
        // Position of an entry's JSON "message" field in the captured text, or npos.
        return text.find("\"message\":\"" + message + '"');
    };
    const auto waiting = [](std::size_t i) { return "waiting " + std::to_string(i); };
    EXPECT_NE(at(std::to_string(extra) + " older log entries were dropped while waiting for the log's lock"),
              std::string::npos)
        << text.substr(0, 2000);
    EXPECT_EQ(at(waiting(extra - 1)), std::string::npos) << "the oldest are dropped";
    EXPECT_NE(at(waiting(extra)), std::string::npos);
    const std::size_t last = at(waiting(cap + extra - 1));
    EXPECT_NE(last, std::string::npos);
    // Comparing offsets proves the order: the last queued entry was written before the one logged
    // after finish.
    EXPECT_LT(last, at("after the end")) << "later entries go to standard error at once";
    EXPECT_NE(at("after the end"), std::string::npos);
    // The file holds only the entry written before the lock was taken.
    const auto entries = logger->recentEntries(10, VazeLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "first");
}

// Both the version callback and the mirror throw, and the size limit is 0. The entry is still
// written, with the version from VazeAppVersion::current() instead.
TEST_F(VazeAppLoggerTest, LogNeverThrows) {
    VazeAppLogger logger("VedeRirur", toQ(logs()), 0, 1,
                         []() -> VazeAppVersion { throw std::runtime_error("x"); });
    logger.setSystemLogMirror([](VazeLogLevel, const QString&) { throw std::runtime_error("mirror"); });
    EXPECT_NO_THROW(logger.info("kept", "c"));
    const auto entries = logger.recentEntries(1, VazeLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version, VazeAppVersion::current().shortVersion);
}

TEST_F(VazeAppLoggerTest, SharedLoggerPerName) {
    // Including the test folder's name makes the shared name unique, so shared loggers from other
    // tests cannot be returned here.
    const QString name = "Shared Logger Test " + QString::fromStdString(path().filename().string());
    auto first = VazeAppLogger::shared(name, [] { return VazeAppVersion{"9.9.9", "1"}; });
    auto second = VazeAppLogger::shared(name, [] { return VazeAppVersion{"0.0.1", "2"}; });
    // The same name yields the same instance. The second call's version callback is not used, as
    // the "9.9.9" check below shows.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(VazeAppLogger::shared(name.toLower()).get(), first.get()) << "names are case-sensitive";
    // Shared loggers use 2,097,152 bytes (2 × 1024 × 1024) and keep five rotated files.
    EXPECT_EQ(first->maxFileBytes(), 2'097'152u);
    EXPECT_EQ(first->maxRotatedFiles(), 5);
    // Setting the mirror through first also silences second, because they are the same object.
    first->setSystemLogMirror([](VazeLogLevel, const QString&) {});
    second->info("x", "c");
    EXPECT_EQ(first->recentEntries(1, VazeLogLevel::debug).front().version, "9.9.9");

    // Many threads asking at once still get one logger.
    const QString racing = name + " race";
    std::vector<std::thread> threads;
    std::vector<VazeAppLogger*> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { seen[t] = VazeAppLogger::shared(racing).get(); });
    for (auto& thread : threads)
        thread.join();
    // Eight concurrent first requests for one name must all get one pointer.
    EXPECT_EQ(std::set<VazeAppLogger*>(seen.begin(), seen.end()).size(), 1u);
}

TEST_F(VazeAppLoggerTest, EightThreadsLoseAndTearNoLine) {
    constexpr int kThreads = 8;
    constexpr int kLines = 10'000;
    // Room for every line across the live and rotated files, with rotations on the way.
    auto logger = makeLogger(1'000'000, 40);
    logger->setSystemLogMirror([](VazeLogLevel, const QString&) {});
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                logger->log(VazeLogLevel::info, "thread", QString("%1:%2 token=secret").arg(t).arg(i));
        });
    for (auto& thread : threads)
        thread.join();

    std::set<std::string> messages;
    int rotatedFiles = 0;
    // Every file in the folder is read; each of its lines must decode, and each message must have
    // its token redacted.
    for (const auto& file : fs::directory_iterator(logs())) {
        rotatedFiles += file.path() != live();
        std::ifstream in(file.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const auto entry = vazeDecodeLogLine(QByteArray::fromStdString(line));
            ASSERT_TRUE(entry) << "torn line: " << line;
            EXPECT_TRUE(entry->message.endsWith("token=[REDACTED]"));
            messages.insert(entry->message.toStdString());
        }
    }
    // Every "t:i" message is unique, so 80,000 distinct messages means no line was lost.
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kLines));
    EXPECT_GT(rotatedFiles, 3);
}

// Every line of the live and rotated files, each of which must decode.
std::multiset<std::string> loggedMessages(const fs::path& folder, const std::string& liveName) {
    std::multiset<std::string> messages;
    for (const auto& file : fs::directory_iterator(folder)) {
        if (file.path().filename().string().rfind(liveName, 0) != 0)
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const auto entry = vazeDecodeLogLine(QByteArray::fromStdString(line));
            EXPECT_TRUE(entry) << "torn line in " << file.path() << ": " << line;
            if (entry)
                messages.insert(entry->message.toStdString());
        }
    }
    return messages;
}

// Three entries into the folder given, none of which can be read back.
VEDERIRUR_TEST_CHILD(LogsOverAPlant) {
    auto logger = childLogger(args.at(0));
    for (int i = 0; i < 3; ++i)
        logger->info("entry", "test");
    // Exit code 0 only when nothing could be read back, meaning every entry was refused.
    return logger->recentEntries(10, VazeLogLevel::debug).empty() ? 0 : 1;
}

// A planted FIFO, device, socket, link or another user's file at the log path: the entry is lost (and said
// so on standard error) but logging returns at once, and nothing outside the log folder changes.
TEST_F(VazeAppLoggerTest, PlantedFilesAtTheLogPathAreRefused) {
    // The planted cases need a user without root's rights, because root would bypass the ownership
    // checks being tested.
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    const fs::path outside = path() / "profile";
    // A file outside the log folder that a planted link can point at; it must stay unchanged.
    std::ofstream(outside) << "export PATH\n";
    user.give(path());
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        user.freshFolder(logs());
        // A plant that cannot be made on this system skips its case.
        if (!VedeRirurTest::plant(c.plant, live(), outside))
            continue;
        EXPECT_EQ(user.run("LogsOverAPlant", {logs().string()}), 0);
        EXPECT_EQ(VedeRirurTest::readFile(outside), "export PATH\n");
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
        // The log path must not have been replaced by a regular file, except where the planted
        // file was already a regular file owned by someone else.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(live())) &&
                     c.plant != VedeRirurTest::Plant::foreignFile);
    }
}

// Lines "p<process>-<i> x…" logged into the folder given, rotating at 64 KiB, waiting as long as it takes
// for the lock. Arguments: the folder, the process's number and how many lines.
VEDERIRUR_TEST_CHILD(LogsRotatingLines) {
    auto logger = childLogger(args.at(0), 65536, 100);
    // A five-minute lock wait keeps both writers off the standard-error path, so every line should
    // reach the files.
    logger->setLockWait(std::chrono::minutes(5));
    const int process = std::stoi(args.at(1));
    for (int i = 0, lines = std::stoi(args.at(2)); i < lines; ++i)
        logger->info(QStringLiteral("p%1-%2 ").arg(process).arg(i) + QString(120, u'x'), "race");
    return 0;
}

// Two processes logging into one folder and rotating at 64 KiB: with room for every rotated file, each line
// is there exactly once and none is torn. The writers take turns at the lock; on a crowded machine a turn
// can come later than the usual wait, which is not what this test is about.
TEST_F(VazeAppLoggerTest, TwoProcessesLoggingAndRotatingLoseNoLine) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    constexpr int kLines = 1500;
    fs::create_directories(logs());
    // The child processes run as the unprivileged user and need write access to the folder.
    user.give(path());
    user.give(logs());
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process)
        children.push_back(VedeRirurTest::startChild(
            "LogsRotatingLines", {logs().string(), std::to_string(process), std::to_string(kLines)},
            user.childOptions()));
    for (const pid_t child : children)
        EXPECT_EQ(VedeRirurTest::waitForChild(child), 0);
    const auto messages = loggedMessages(logs(), "vederirur.log");
    // 2 × 1500 = 3000 lines in total across the live and rotated files.
    EXPECT_EQ(messages.size(), 2u * kLines);
    for (int process = 0; process < 2; ++process)
        for (int i = 0; i < kLines; ++i) {
            const auto key =
                QStringLiteral("p%1-%2 ").arg(process).arg(i).toStdString() + std::string(120, 'x');
            ASSERT_EQ(messages.count(key), 1u) << key;
        }
    // 100 files are kept, so none is dropped, and reaching .10 shows many rotations happened.
    EXPECT_TRUE(fs::exists(rotated(10))) << "the lines went through many rotations";
}

// Forty long entries into the folder given with the file size limit at 3000 bytes, and one after it is
// lifted: 0 where standard error reported EFBIG.
VEDERIRUR_TEST_CHILD(LogsPastTheFileSizeLimit) {
    auto logger = childLogger(args.at(0));
    // Saves the current limit so it can be restored once the entries are logged.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered to 3000 bytes; the hard limit stays, so setrlimit can raise
    // it back.
    const rlimit tight{3000, limit.rlim_max};
    testing::internal::CaptureStderr();
    ::setrlimit(RLIMIT_FSIZE, &tight);
    // At over 200 bytes each, the forty entries pass 3000 bytes after a handful, so most writes
    // hit EFBIG.
    for (int i = 0; i < 40; ++i)
        logger->info(QStringLiteral("entry %1 ").arg(i) + QString(200, u'y'), "full");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string err = testing::internal::GetCapturedStderr();
    // Logged after the limit is lifted; the parent checks that it is the last decoded line.
    logger->info("after", "full");
    // In the process locale's words: the suite also runs under Turkish and German.
    return err.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1;
}

// Past the file size limit (as a full disk): the process is not killed by SIGXFSZ, a line that does not
// fit is rolled back, and once there is room again every line decodes. A line already cut by someone
// else is not glued to the next entry.
TEST_F(VazeAppLoggerTest, FullFileSizeLimitLeavesNoTornLine) {
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    fs::create_directories(logs());
    // A partial line without a newline, left as if a writer had been cut off.
    std::ofstream(live(), std::ios::binary) << R"({"id":"cut)";
    user.give(path());
    user.give(logs());
    user.give(live());
    EXPECT_EQ(user.run("LogsPastTheFileSizeLimit", {logs().string()}), 0)
        << "killed by a signal, or no EFBIG reported";
    std::ifstream in(live(), std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The cut line stays on its own: the next entry began on a new line and was not appended to
    // it.
    EXPECT_EQ(line, R"({"id":"cut)");
    std::vector<QString> messages;
    while (std::getline(in, line)) {
        const auto entry = vazeDecodeLogLine(QByteArray::fromStdString(line));
        ASSERT_TRUE(entry) << "torn line: " << line;
        messages.push_back(entry->message);
    }
    // At least one entry that fit plus "after", and fewer than 40 because some did not fit.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_LT(messages.size(), 40u);
    EXPECT_EQ(messages.back(), "after");
    // The 400 bytes above the limit leave room for the "after" line written once the limit is
    // lifted.
    EXPECT_LE(fs::file_size(live()), 3000u + 400u);
}

// What a process killed mid-write left (before the log wrote in place) goes with the first entry.
TEST_F(VazeAppLoggerTest, FirstEntryRemovesStaleTemporaryFiles) {
    fs::create_directories(logs());
    const fs::path stale = logs() / ".vederirur.log.3k9d0a.tmp";
    const fs::path fresh = logs() / ".vederirur.log.8fz1.tmp";
    std::ofstream(stale) << "{";
    std::ofstream(fresh) << "{";
    // Only the aged temporary file is removed; the fresh one may still belong to another writer.
    VedeRirurTest::age(stale, 120);
    auto logger = makeLogger();
    logger->info("launched", "lifecycle");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh)) << "a writer may still be busy with it";
}

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Collects every URI passed to ShowItems so the test can check what was asked to be shown.
    QStringList shownItems;
public slots:
    // Exported through ExportAllSlots; the slot's name and signature make it the D-Bus method of
    // the same name.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shownItems += uris;
    }
};

TEST_F(VazeAppLoggerTest, RevealShowsTheFileOrOpensTheFolder) {
    QList<QUrl> opened;
    // Records URLs instead of opening them, and reports success.
    VazeWorkspace::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Restores the default opener when the test ends, even if an assertion returns early.
    auto restore = qScopeGuard([] { VazeWorkspace::setUrlOpener({}); });
    auto logger = makeLogger();

    // No live file yet: the folder is created and opened.
    logger->revealInFinder();
    // With no live file, the folder is created and opened rather than shown.
    EXPECT_TRUE(fs::is_directory(logs()));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(toQ(logs())));

    logger->info("x", "c");
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        GTEST_SKIP() << "no D-Bus session bus (run under dbus-run-session)";
    // A real service on the bus would answer instead of the fake and change the outcomes checked
    // below.
    if (session.interface()->isServiceRegistered(VazeWorkspace::fileManagerService))
        GTEST_SKIP() << "a real file manager owns the name on this bus";

    // Without the service: the folder is opened.
    opened.clear();
    logger->revealInFinder();
    // The fallback happens asynchronously, so the test waits for the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; })) << "the folder opened";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(toQ(logs())));

    // With a file manager on the bus: it is asked to show the live file, and nothing else opens.
    QDBusConnection fakeBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-manager");
    auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("fake-file-manager"); });
    FakeFileManager fake;
    ASSERT_TRUE(
        fakeBus.registerObject(VazeWorkspace::fileManagerPath, &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(fakeBus.registerService(VazeWorkspace::fileManagerService));
    opened.clear();
    logger->revealInFinder();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.shownItems.size() == 1; })) << "the file shown";
    ASSERT_EQ(fake.shownItems.size(), 1);
    // The file manager receives the live file's URL in string form.
    EXPECT_EQ(fake.shownItems[0], QUrl::fromLocalFile(toQ(live())).toString());
    // Processes pending events so that a late fallback to opening the folder would show up in
    // opened.
    QTest::qWait(0);
    EXPECT_TRUE(opened.isEmpty());
    fakeBus.unregisterService(VazeWorkspace::fileManagerService);
}

} // namespace

#include "VazeAppLoggerTest.moc"
