/*
 * Exercises VazeProcessRunner with real child processes: sh, python3 and standard tools. It covers
 * output capture limits, exit codes and signals, environment overlays, byte-exact arguments,
 * descriptor inheritance, launch errors, live decoded output, cancellation, concurrent runs and
 * error texts. It also covers the binary locator's search order and the UTF-8 stream decoder.
 * Helpers wrap sh -c and python3 -c, build a recognisable byte pattern, and read open descriptors
 * and peak memory from /proc, so these tests assume Linux.
 */
#include "../KitTestSupport.h"

#include "foundation/VazeProcessRunner.h"
#include "foundation/VazeUTF8StreamDecoder.h"
#include "localization/VazeLanguage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// Fixed absolute paths, so these tests do not depend on the binary locator.
const QString sh = QStringLiteral("/bin/sh");
const QString python = QStringLiteral("/usr/bin/python3");

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

VazeProcessResult shell(const QString& script, const VazeProcessRunner::Options& options = {}) {
    return VazeProcessRunner::run(sh, {QStringLiteral("-c"), script}, options);
}

// Extra arguments come after the code, so Python sees them in sys.argv[1:].
VazeProcessResult py(const QString& code, const QStringList& extra = {},
                     const VazeProcessRunner::Options& options = {}) {
    return VazeProcessRunner::run(python, QStringList{QStringLiteral("-c"), code} + extra, options);
}

// The bytes 0, 1, …, 250, 0, 1, … so a tail is recognisable by its position.
QByteArray pattern(int size) {
    // The same sequence the Python snippets write, so right(n) of it equals the last n bytes the
    // child sent.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// Snapshots the descriptor numbers this process has open, so a test can compare before and after.
std::set<std::string> openDescriptors() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
        names.insert(entry.path().filename().string());
    return names;
}

// VmHWM is the peak resident set size in KiB; the function returns -1 when the line is missing.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void makeExecutable(const fs::path& path, bool executable = true) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    // With executable false the file gets only owner read and write, so running it fails with
    // EACCES.
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

class VazeProcessRunnerTest : public VevoZovTest::KitEnvironment {};

} // namespace

TEST_F(VazeProcessRunnerTest, StreamsKeepTheirNewestBytesUnlessAllOfStdoutIsAsked) {
    struct Case {
        const char* name;
        const char* stream;
        int size;
        bool full;
        int kept;
    };
    // Without captureFullStdout each stream keeps only its last 32,768 bytes; for example, 100,000
    // bytes of stdout keep bytes 67,232 to 99,999. stderr is capped even when stdout is kept
    // whole.
    const Case cases[] = {
        {"stdout over the limit keeps its tail", "stdout", 100000, false, 32768},
        {"stdout in full when asked", "stdout", 100000, true, 100000},
        {"stderr keeps its tail", "stderr", 40000, false, 32768},
        {"stderr keeps its tail even when stdout is kept whole", "stderr", 40000, true, 32768},
        {"short output is kept whole", "stdout", 1000, false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazeProcessRunner::Options options;
        options.captureFullStdout = c.full;
        const auto result =
            py(QStringLiteral("import sys; sys.%1.buffer.write(bytes(i % 251 for i in range(%2)))")
                   .arg(QLatin1String(c.stream))
                   .arg(c.size),
               {}, options);
        // Picks the captured stream that the case wrote to.
        const QByteArray& kept =
            QLatin1String(c.stream) == QLatin1String("stdout") ? result.standardOutput : result.standardError;
        EXPECT_EQ(kept, pattern(c.size).right(c.kept));
        EXPECT_EQ(result.exitCode, 0);
    }
}

TEST_F(VazeProcessRunnerTest, ExitCodesAndSignals) {
    EXPECT_EQ(shell(QStringLiteral("exit 3")).exitCode, 3);
    // A child killed by a signal reports the signal number as its exit code: 9 for SIGKILL, 15 for
    // SIGTERM.
    EXPECT_EQ(shell(QStringLiteral("kill -9 $$")).exitCode, 9);
    EXPECT_EQ(shell(QStringLiteral("kill -TERM $$")).exitCode, 15);
    // Input is the null device: cat ends at once.
    const auto cat = VazeProcessRunner::run(QStringLiteral("/bin/cat"), {});
    EXPECT_EQ(cat.exitCode, 0);
    EXPECT_TRUE(cat.standardOutput.isEmpty());
}

TEST_F(VazeProcessRunnerTest, EnvironmentOverlayReplacesOnlyItsKeys) {
    VazeProcessRunner::Options options;
    // The overlay replaces PATH for the child only.
    options.environment.insert(QStringLiteral("PATH"), QStringLiteral("/nowhere"));
    const auto overlaid = VazeProcessRunner::run(QStringLiteral("/usr/bin/env"), {}, options);
    const auto plain = VazeProcessRunner::run(QStringLiteral("/usr/bin/env"), {});
    auto lines = [](const QByteArray& out) {
        auto list = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        list.sort();
        return list;
    };
    // Built from the plain run by swapping only its PATH line, so any other difference between the
    // two environments fails the comparison.
    QStringList expected;
    for (const QString& line : lines(plain.standardOutput))
        expected << (line.startsWith(QStringLiteral("PATH=")) ? QStringLiteral("PATH=/nowhere") : line);
    expected.sort();
    EXPECT_EQ(lines(overlaid.standardOutput), expected);
    // An empty map leaves the environment as it is.
    EXPECT_EQ(lines(VazeProcessRunner::run(QStringLiteral("/usr/bin/env"), {}, {}).standardOutput),
              lines(plain.standardOutput));
}

TEST_F(VazeProcessRunnerTest, ArgumentsArriveByteExactWithoutAShell) {
    VedeRirurTest::TempDir folder;
    VazeProcessRunner::Options options;
    // Runs in a fresh folder, so a file that a shell would create from "$(touch x)" or "; touch y"
    // would show up here.
    options.workingDirectory = q(folder.path());
    // Covers spaces, quotes, shell syntax, an empty argument, non-ASCII text, a glob and a
    // backslash.
    const QStringList arguments = {QStringLiteral("two words"),
                                   QStringLiteral("\"quoted\" 'single'"),
                                   QStringLiteral("$(touch x)"),
                                   QStringLiteral("; touch y"),
                                   QString(),
                                   QStringLiteral("çğİ € 😀"),
                                   QStringLiteral("*"),
                                   QStringLiteral("back\\slash")};
    // Python joins its arguments with NUL bytes, so splitting the output on NUL must give back the
    // same list, the empty argument included.
    const auto result = py(
        QStringLiteral("import sys; sys.stdout.buffer.write(b'\\0'.join(a.encode('utf-8', 'surrogateescape') "
                       "for a in sys.argv[1:]))"),
        arguments, options);
    EXPECT_EQ(QString::fromUtf8(result.standardOutput).split(QChar(0)), arguments);
    EXPECT_FALSE(fs::exists(folder.path() / "x"));
    EXPECT_FALSE(fs::exists(folder.path() / "y"));

    // The working directory also applies to the child; the comparison uses the canonical path
    // because the temporary folder may lie behind a symlink.
    const auto pwd = VazeProcessRunner::run(QStringLiteral("/bin/pwd"), {}, options);
    EXPECT_EQ(pwd.stdoutString().trimmed(), q(fs::canonical(folder.path())));
}

TEST_F(VazeProcessRunnerTest, ChildInheritsNoDescriptorBeyondTheStandardThree) {
    VedeRirurTest::TempDir folder;
    // Deliberately without O_CLOEXEC: the runner itself must keep it from the child.
    const int leaky = ::open((folder.path() / "leak").c_str(), O_CREAT | O_RDWR, 0600);
    // A number of 3 or above is not a standard stream, so the child must not see it.
    ASSERT_GE(leaky, 3);
    // The shell lists which of 0, 1, 2 and the leaky number exist in its own /proc fd folder; the
    // final true keeps the exit status at zero when the last check fails.
    const auto result =
        shell(QStringLiteral("for fd in 0 1 2 %1; do [ -e /proc/$$/fd/$fd ] && printf '%s ' $fd; done; true")
                  .arg(leaky));
    ::close(leaky);
    EXPECT_EQ(result.stdoutString(), QStringLiteral("0 1 2 "));
}

TEST_F(VazeProcessRunnerTest, LaunchFailuresThrowTheSystemErrorAndLeaveNothingOpen) {
    VedeRirurTest::TempDir folder;
    makeExecutable(folder.path() / "plain", false);
    struct Case {
        const char* name;
        QString executable;
        std::optional<QString> workingDirectory;
        int error;
    };
    // Each failure must surface with the system error number: a missing program, a file without
    // execute permission, or a working folder that does not exist.
    const Case cases[] = {
        {"missing program", q(folder.path() / "missing"), std::nullopt, ENOENT},
        {"not executable", q(folder.path() / "plain"), std::nullopt, EACCES},
        {"missing working folder", QStringLiteral("/bin/true"), q(folder.path() / "nowhere"), ENOENT},
    };
    // Comparing descriptor snapshots before and after shows that failed launches close every
    // descriptor they opened.
    const auto before = openDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazeProcessRunner::Options options;
        options.workingDirectory = c.workingDirectory;
        try {
            VazeProcessRunner::run(c.executable, {}, options);
            // Reached only if run returned, which none of these cases may do.
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), c.error);
        }
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(VazeProcessRunnerTest, LiveOutputIsDecodedPerStreamWithEveryByteOnce) {
    struct Case {
        const char* name;
        const char* code;
    };
    // The live text passed to onOutput must equal the final decoded stdout when a character is
    // split across writes, when the stream ends in 0xFF or inside a character, and when invalid
    // bytes sit mid-stream.
    const Case cases[] = {
        {"a character written in two halves",
         "import sys, time; o = sys.stdout.buffer; o.write(b'\\xf0\\x9f'); o.flush(); time.sleep(0.1); "
         "o.write(b'\\x98\\x80!'); o.flush()"},
        {"a stream ending in 0xFF", "import sys; sys.stdout.buffer.write(b'ok \\xff')"},
        {"a stream ending inside a character", "import sys; sys.stdout.buffer.write(b'ok \\xe2\\x82')"},
        {"invalid bytes in the middle",
         "import sys; sys.stdout.buffer.write(b'a\\xc0\\xafb\\xed\\xa0\\x80c')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString live;
        VazeProcessRunner::Options options;
        // Concatenating every callback's text must reproduce the whole output once, with nothing
        // repeated or dropped.
        options.onOutput = [&](const QString& text) { live += text; };
        const auto result = py(QString::fromLatin1(c.code), {}, options);
        EXPECT_EQ(live, result.stdoutString());
    }
    QString halves;
    QStringList pieces;
    VazeProcessRunner::Options options;
    // The first case again, this time keeping the pieces: a character split across two flushed
    // writes must arrive whole.
    options.onOutput = [&](const QString& text) { pieces << text; };
    py(QString::fromLatin1(cases[0].code), {}, options);
    EXPECT_EQ(pieces.join(QString()), QStringLiteral("😀!"));
    // No piece may contain U+FFFD, which proves the split character was held back until its second
    // half arrived rather than replaced.
    for (const QString& piece : pieces)
        EXPECT_FALSE(piece.contains(QChar(0xFFFD))) << piece.toStdString();

    // Standard error reaches onOutput too, its remainder included.
    QString both;
    VazeProcessRunner::Options errOptions;
    errOptions.onOutput = [&](const QString& text) { both += text; };
    // stderr ends inside a three-byte character, so the held remainder has to be flushed as U+FFFD
    // when the run ends.
    shell(QStringLiteral("printf out; printf 'err\\342\\202' >&2"), errOptions);
    EXPECT_TRUE(both.contains(QStringLiteral("out")));
    EXPECT_TRUE(both.contains(QStringLiteral("err") + QChar(0xFFFD)));
}

TEST_F(VazeProcessRunnerTest, ATailCutInsideACharacterDecodesWithAReplacement) {
    // 20,000 "é" then "z": the kept 32,768 bytes start on the second byte of an "é".
    const auto result =
        py(QStringLiteral("import sys; sys.stdout.buffer.write('é'.encode() * 20000 + b'z')"));
    const QString text = result.stdoutString();
    // 20,000 two-byte é plus z make 40,001 bytes; dropping 7,233 of them, an odd number, leaves
    // the tail starting on a continuation byte.
    ASSERT_EQ(result.standardOutput.size(), 32768);
    // That lone continuation byte decodes to one U+FFFD, followed by 16,383 é and the z: 1 +
    // 32,766 + 1 = 32,768 bytes.
    EXPECT_EQ(text, QString(QChar(0xFFFD)) + QString(16383, QChar(0xE9)) + QLatin1Char('z'));
}

TEST_F(VazeProcessRunnerTest, HugeOutputKeepsMemoryFlat) {
    const long before = peakResidentKiB();
    // head copies 200,000,000 zero bytes, of which only the last 32,768 should be kept.
    const auto result = VazeProcessRunner::run(
        QStringLiteral("/usr/bin/head"),
        {QStringLiteral("-c"), QStringLiteral("200000000"), QStringLiteral("/dev/zero")});
    const long after = peakResidentKiB();
    EXPECT_EQ(result.standardOutput, QByteArray(32768, '\0'));
    // Peak RSS may grow by less than 16 MiB against roughly 190 MiB of output, so the runner has
    // to drop old bytes as it reads.
    EXPECT_LT(after - before, 16 * 1024) << "peak RSS grew by " << (after - before) << " KiB";
}

TEST_F(VazeProcessRunnerTest, CancelledBeforeTheStartRunsNothing) {
    VedeRirurTest::TempDir folder;
    auto token = std::make_shared<VazeProcessCancellation>();
    // Cancelling twice is harmless; the token stays cancelled.
    token->cancel();
    token->cancel();
    VazeProcessRunner::Options options;
    options.cancellation = token;
    try {
        // The touch would leave a file if the child ran at all.
        shell(QStringLiteral("touch '%1'").arg(q(folder.path() / "ran")), options);
        ADD_FAILURE() << "no error";
    } catch (const VazeProcessError& error) {
        EXPECT_EQ(error.kind(), VazeProcessError::Kind::cancelled);
    }
    EXPECT_FALSE(fs::exists(folder.path() / "ran"));
}

TEST_F(VazeProcessRunnerTest, CancelFromAnotherThreadEndsTheRun) {
    using Clock = std::chrono::steady_clock;
    VedeRirurTest::TempDir folder;
    const QString told = q(folder.path() / "told");
    struct Case {
        const char* name;
        QString script;
        bool ignoresTerminate;
    };
    // The first child writes the file from its trap, so the file shows that SIGTERM reached it;
    // the second child ignores SIGTERM and can only be ended by SIGKILL.
    const Case cases[] = {
        // It says it was told, so the test knows SIGTERM ended it, not SIGKILL after the grace period.
        {"a child that obeys SIGTERM",
         QStringLiteral("trap 'echo > \"%1\"; exit 0' TERM; echo started; while :; do sleep 0.05; done")
             .arg(told),
         false},
        {"a child that ignores SIGTERM",
         QStringLiteral("trap '' TERM; echo started; while :; do sleep 0.05; done"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = std::make_shared<VazeProcessCancellation>();
        std::promise<void> started;
        VazeProcessRunner::Options options;
        options.cancellation = token;
        bool signalled = false;
        // The child prints started only after its trap is set, so cancellation never comes before
        // the trap exists. The flag keeps set_value from running twice, which would throw.
        options.onOutput = [&](const QString& text) {
            if (!signalled && text.contains(QStringLiteral("started"))) {
                signalled = true;
                started.set_value();
            }
        };
        Clock::time_point cancelledAt;
        // Waits on another thread for that signal, records the moment and cancels while run is
        // still blocked on the main thread.
        std::thread canceller([&, future = started.get_future()]() mutable {
            future.wait();
            cancelledAt = Clock::now();
            token->cancel();
        });
        // A cancelled run throws VazeProcessError rather than returning a result.
        EXPECT_THROW(shell(c.script, options), VazeProcessError);
        const auto ended = Clock::now();
        canceller.join();
        EXPECT_TRUE(token->isCancelled());
        if (c.ignoresTerminate) {
            // A child that ignores SIGTERM must last at least terminateGraceMilliseconds after the
            // cancel, since SIGKILL only follows that wait.
            EXPECT_GE(std::chrono::duration<double>(ended - cancelledAt).count(),
                      VazeProcessRunner::terminateGraceMilliseconds / 1000.0)
                << "SIGKILL only after the grace period";
        } else {
            EXPECT_TRUE(fs::exists(told.toStdString())) << "SIGTERM reached the child";
        }
    }
}

TEST_F(VazeProcessRunnerTest, AGrandchildHoldingThePipesDoesNotBlockTheRun) {
    // The background sleep inherits the shell's output pipes; run must still return once the shell
    // exits, without waiting for those pipes to close.
    const auto result = shell(QStringLiteral("sleep 1000 & echo $!; exit 0"));
    EXPECT_EQ(result.exitCode, 0);
    // The grandchild's pid is read back so the test can kill it afterwards.
    const pid_t grandchild = result.stdoutString().trimmed().toInt();
    ASSERT_GT(grandchild, 0);
    ::kill(grandchild, SIGKILL);
}

TEST_F(VazeProcessRunnerTest, ConcurrentRunsAllFinish) {
    std::vector<std::future<VazeProcessResult>> runs;
    // Eight runs at once on separate threads, each with its own stdout, stderr and exit code, so
    // output crossed or lost between runs shows up.
    for (int i = 0; i < 8; ++i)
        runs.push_back(std::async(std::launch::async, [i] {
            return shell(QStringLiteral("printf %1; printf e%1 >&2; exit %1").arg(i));
        }));
    for (int i = 0; i < 8; ++i) {
        const auto result = runs[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(result.exitCode, i);
        EXPECT_EQ(result.stdoutString(), QString::number(i));
        EXPECT_EQ(result.stderrString(), QStringLiteral("e") + QString::number(i));
    }
}

TEST_F(VazeProcessRunnerTest, ErrorTextsFollowTheCurrentLanguage) {
    struct Case {
        VazeProcessError error;
        const char* en;
        const char* tr;
    };
    // nonZeroExit gives the trimmed stderr text when there is any, and otherwise a fixed message
    // with the code that stays English; binaryNotFound and cancelled are translated.
    const Case cases[] = {
        {VazeProcessError::binaryNotFound(QStringLiteral("ffmpeg")),
         "Required executable 'ffmpeg' was not found.", "Gerekli 'ffmpeg' aracı bulunamadı."},
        {VazeProcessError::nonZeroExit(1, QStringLiteral("  \n boom \n\t")), "boom", "boom"},
        {VazeProcessError::nonZeroExit(2, QStringLiteral(" \n ")), "Process exited with code 2.",
         "Process exited with code 2."},
        {VazeProcessError::nonZeroExit(-1, QString()), "Process exited with code -1.",
         "Process exited with code -1."},
        {VazeProcessError::cancelled(), "Operation cancelled.", "İşlem iptal edildi."},
    };
    for (const auto& c : cases) {
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.en));
        // The text is made when read, so a language change in between shows.
        VazeLanguage::setCurrent(VazeLanguage::tr);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.tr));
        // what() follows the current language as well, here Turkish.
        EXPECT_STREQ(c.error.what(), c.tr);
    }
}

TEST_F(VazeProcessRunnerTest, LocatorSearchesItsPlacesInOrder) {
    VedeRirurTest::TempDir root;
    const fs::path resources = root.path() / "resources";
    const fs::path extra = root.path() / "extra";
    const fs::path onPath = root.path() / "onpath";
    const fs::path cwd = root.path() / "cwd";
    makeExecutable(resources / "bin" / "env"); // also in /usr/bin: the bundle wins
    makeExecutable(resources / "flat-tool");   // in the resource folder itself
    makeExecutable(extra / "extra-tool");
    makeExecutable(extra / "not-executable", false);
    fs::create_directories(extra / "a-folder");
    makeExecutable(onPath / "path-tool");
    makeExecutable(onPath / "not-executable");
    makeExecutable(onPath / "a-folder");
    makeExecutable(cwd / "relative" / "cwd-tool");
    makeExecutable(cwd / "cwd-tool");

    const QByteArray savedPath = qgetenv("PATH");
    const fs::path savedCwd = fs::current_path();
    fs::current_path(cwd);
    // PATH holds a missing folder, an empty entry, a relative entry, "." and the real folder;
    // cwd-tool sits under both cwd and cwd/relative and is never found, so relative and empty
    // entries are not searched.
    qputenv("PATH", QByteArray("/nonexistent::relative:.:") + onPath.string().c_str());
    // Points the bundle's resource folder at the test folder and leaves the second member unset.
    VazeBundle::overrideLayout({q(resources), std::nullopt});

    struct Case {
        const char* name;
        std::optional<fs::path> expected;
    };
    // Search order runs from the bundle's bin folder and its top level, to the extra folders, then
    // to PATH. In extra the non-executable file and the folder are passed over, so the PATH copies
    // win. sh comes from /usr/bin even though PATH leaves that folder out. An empty name, a name
    // with a slash and an unknown name find nothing.
    const Case cases[] = {
        {"env", resources / "bin" / "env"},
        {"flat-tool", resources / "flat-tool"},
        {"extra-tool", extra / "extra-tool"},
        {"path-tool", onPath / "path-tool"},
        {"not-executable", onPath / "not-executable"},
        {"a-folder", onPath / "a-folder"},
        {"cwd-tool", std::nullopt},
        {"sh", fs::path("/usr/bin/sh")},
        {"", std::nullopt},
        {"bin/env", std::nullopt},
        {"vederirur-no-such-tool", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = VazeBinaryLocator::locate(QString::fromUtf8(c.name), {q(extra)});
        EXPECT_EQ(found, c.expected ? std::optional<QString>(q(*c.expected)) : std::nullopt);
    }
    // Without a resource folder the bundle is skipped.
    VazeBundle::overrideLayout({std::nullopt, std::nullopt});
    EXPECT_EQ(VazeBinaryLocator::locate(QStringLiteral("env")),
              std::optional<QString>(QStringLiteral("/usr/bin/env")));
    // flat-tool existed only in the bundle, so without a resource folder it is not found.
    EXPECT_EQ(VazeBinaryLocator::locate(QStringLiteral("flat-tool"), {q(extra)}), std::nullopt);

    // Restores the process-wide cwd and PATH for the tests that follow.
    fs::current_path(savedCwd);
    qputenv("PATH", savedPath);
}

TEST(VazeUTF8StreamDecoderTest, PiecesDecodeAsTheWhole) {
    // Valid multi-byte text, a run of invalid sequences ending in a truncated one, and truncated
    // sequences between ASCII letters.
    const QByteArray inputs[] = {
        QByteArray("plain ascii"),
        QByteArray("\xf0\x9f\x98\x80 \xc3\xa9 \xe2\x82\xac"),
        QByteArray("\xff\xfe\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf0\x9f\x98"),
        QByteArray("a\xe2\x82"
                   "b\xf0\x9f"
                   "c"),
    };
    for (const QByteArray& input : inputs) {
        const QString whole =
            VazeUTF8StreamDecoder::decode(input.constData(), static_cast<std::size_t>(input.size()));
        // Qt agrees on valid text; invalid stretches follow the maximal-subpart rule.
        if (QString::fromUtf8(input).toUtf8() == input) {
            EXPECT_EQ(whole, QString::fromUtf8(input));
        }
        // At every cut point, including 0 and the full length, feeding two pieces and then calling
        // finish must equal decoding the whole at once.
        for (qsizetype cut = 0; cut <= input.size(); ++cut) {
            VazeUTF8StreamDecoder decoder;
            QString pieces;
            decoder.feed(input.constData(), static_cast<std::size_t>(cut), pieces);
            decoder.feed(input.constData() + cut, static_cast<std::size_t>(input.size() - cut), pieces);
            decoder.finish(pieces);
            EXPECT_EQ(pieces, whole) << "cut at " << cut;
        }
    }
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Each invalid stretch below turns into one or more U+FFFD characters.
    const QString r(QChar(0xFFFD));
    const Case cases[] = {
        {QByteArray("\xc0\xaf"), r + r},         // overlong lead: each byte alone
        {QByteArray("\xe0\x80\xaf"), r + r + r}, // E0 80 is not a prefix
        {QByteArray("\xed\xa0\x80"), r + r + r}, // a surrogate
        {QByteArray("\xf0\x9f\x98"), r},         // one maximal subpart at the end
        {QByteArray("\xe2\x82"
                    "A"),
         r + QStringLiteral("A")},                       // cut short by ASCII
        {QByteArray("\xf4\x90\x80\x80"), r + r + r + r}, // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            VazeUTF8StreamDecoder::decode(c.bytes.constData(), static_cast<std::size_t>(c.bytes.size())),
            c.text)
            << c.bytes.toHex().toStdString();
}
