/*
 * Tests launch at login against a throwaway XDG config home. The fixture points XDG_CONFIG_HOME at
 * a folder inside a temporary directory whose name holds a space, and restores the old value
 * afterwards. Its helpers write the autostart entry by hand and, when desktop-file-validate is
 * installed, check it with that tool. The tests drive setEnabled, isEnabled, autostartEntry and
 * refusal, then inspect the entry on disk: its Exec line, which hand-written entries count as
 * enabled, how FIFOs and links in its place are treated, how an entry in a refused folder reads,
 * and that a failed write answers false.
 */
#include "foundation/VazeLaunchAtLogin.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

using namespace VevoZov;

namespace {

// A temporary XDG_CONFIG_HOME whose path holds a space.
class VazeLaunchAtLoginTest : public ::testing::Test {
protected:
    // Saves both the value and whether the variable was set at all, because an unset variable and
    // an empty one differ and TearDown must bring back the exact earlier state.
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        hadValue_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // The space in "config home" means every path built under the config home, and every path
        // that gets quoted, carries a space.
        configHome_ = QString::fromStdString(dir_.path().string()) + "/config home";
        qputenv("XDG_CONFIG_HOME", configHome_.toUtf8());
    }
    // Unsets the variable when it was unset before, rather than leaving it set to an empty value.
    void TearDown() override {
        if (hadValue_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // The path where the tests expect the entry to live; EnableReadBackDisable checks that
    // autostartEntryPath agrees, so the other tests can write here directly.
    QString entryPath() const { return configHome_ + "/autostart/com.zivureror.VedeRirur.desktop"; }

    void writeEntry(const QByteArray& text) const {
        // The fixture's config home does not exist until something creates it, so the folder is
        // made first.
        QDir().mkpath(QFileInfo(entryPath()).path());
        QFile file(entryPath());
        // An ASSERT inside a void helper ends only the helper, so a failed open records the
        // failure while the calling test keeps running.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // desktop-file-validate's complaints about a file, or nothing when it has none.
    static std::optional<QString> validationProblems(const QString& file) {
        // Merges stdout and stderr so a message on either stream counts as a problem.
        QProcess validator;
        validator.setProcessChannelMode(QProcess::MergedChannels);
        validator.start(QStringLiteral("desktop-file-validate"), {file});
        // A validator that hangs is stopped after one minute, and the timeout is reported as a
        // problem rather than a pass.
        if (!validator.waitForFinished(60000))
            return QStringLiteral("desktop-file-validate did not finish");
        const QString output = QString::fromUtf8(validator.readAll()).trimmed();
        // Any abnormal exit, non-zero code or non-empty output is a problem; a silent failure is
        // reported as "failed", so the result is never empty for it.
        if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0 || !output.isEmpty())
            return output.isEmpty() ? QStringLiteral("failed") : output;
        return std::nullopt;
    }

    // Callers skip the test, or drop the validation check, when the tool is not on PATH.
    static bool haveValidator() {
        return !QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty();
    }

    // Owns the temporary directory that holds the config home; it is constructed before SetUp
    // runs, so SetUp can read its path.
    VedeRirurTest::TempDir dir_;
    QString configHome_;
    QByteArray saved_;
    // Tells TearDown whether to put saved_ back or to unset the variable.
    bool hadValue_ = false;
};

TEST_F(VazeLaunchAtLoginTest, EnableReadBackDisable) {
    EXPECT_EQ(VazeLaunchAtLogin::autostartEntryPath(), entryPath());
    EXPECT_TRUE(QFileInfo(VazeLaunchAtLogin::executablePath()).isAbsolute());
    // The fresh config home has no entry, so the feature starts off.
    EXPECT_FALSE(VazeLaunchAtLogin::isEnabled());

    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(VazeLaunchAtLogin::isEnabled());
    // Exactly one file, hidden files included, so enabling leaves no temporary or backup file
    // beside the entry.
    EXPECT_EQ(QDir(configHome_ + "/autostart").entryList(QDir::Files | QDir::Hidden),
              QStringList{"com.zivureror.VedeRirur.desktop"});
    const std::string text = VedeRirurTest::readFile(entryPath().toStdString());
    // The entry's Exec line holds the executable path in double quotes, followed directly by a
    // newline.
    EXPECT_NE(text.find("Exec=\"" + VazeLaunchAtLogin::executablePath().toStdString() + "\"\n"),
              std::string::npos)
        << text;
    if (haveValidator()) {
        EXPECT_EQ(validationProblems(entryPath()), std::nullopt);
    }
    // Enabling twice keeps one entry.
    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(true));
    // A second enable still succeeds and still reads as enabled.
    EXPECT_TRUE(VazeLaunchAtLogin::isEnabled());

    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(false));
    // Disabling removes the file itself; the autostart folder may stay.
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    EXPECT_FALSE(VazeLaunchAtLogin::isEnabled());
    // Disabling when nothing is enabled still answers true.
    EXPECT_TRUE(VazeLaunchAtLogin::setEnabled(false));
}

TEST_F(VazeLaunchAtLoginTest, OnlyAnEntryThatStartsThisExecutableCounts) {
    const QByteArray exec = "Exec=\"" + VazeLaunchAtLogin::executablePath().toUtf8() + "\"";
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=VedeRirur\n";
    // Each case writes a whole entry and checks isEnabled. An Exec naming this executable counts,
    // quoted or not and with or without arguments. Hidden=true, another program, no Exec, an Exec
    // outside the [Desktop Entry] group, an unclosed quote and an empty file do not count.
    const struct {
        const char* name;
        QByteArray text;
        bool enabled;
    } cases[] = {
        {"ours", head + exec + "\n", true},
        {"with arguments", head + exec + " --hidden\n", true},
        {"unquoted", head + "Exec=" + VazeLaunchAtLogin::executablePath().toUtf8() + "\n", true},
        {"Hidden=false", head + exec + "\nHidden=false\n", true},
        {"Hidden=true", head + exec + "\nHidden=true\n", false},
        {"another program", head + "Exec=/usr/bin/true\n", false},
        {"no Exec", head, false},
        {"Exec in another group", head + "[Desktop Action x]\n" + exec + "\n", false},
        {"broken quoting", head + "Exec=\"" + VazeLaunchAtLogin::executablePath().toUtf8() + "\n", false},
        {"empty file", "", false},
    };
    for (const auto& c : cases) {
        // writeEntry truncates, so nothing from the previous case survives into the next.
        writeEntry(c.text);
        EXPECT_EQ(VazeLaunchAtLogin::isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(VazeLaunchAtLoginTest, EntriesForAwkwardPathsValidate) {
    if (!haveValidator())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    // The paths hold a space, shell and desktop-entry special characters, and non-ASCII text; the
    // entry generated for each must pass desktop-file-validate without complaint.
    for (const char* program :
         {"/opt/Vede Rirur/bin/vederirur", "/home/o'neil/\"quoted\"/$HOME/`x`/a\\b/100%/v",
          "/home/ğüşi/ストゥディオ/vederirur"}) {
        const auto entry = VazeLaunchAtLogin::autostartEntry(QString::fromUtf8(program));
        ASSERT_TRUE(entry) << program;
        writeEntry(*entry);
        EXPECT_EQ(validationProblems(entryPath()), std::nullopt) << program;
    }
    // A relative path, or one holding a line break, yields no entry at all.
    EXPECT_EQ(VazeLaunchAtLogin::autostartEntry("relative/vederirur"), std::nullopt);
    EXPECT_EQ(VazeLaunchAtLogin::autostartEntry("/tmp/line\nbreak"), std::nullopt);
}

// A FIFO in the entry's place is no entry and is never waited on. A link to another program's entry is
// replaced itself when enabling, the file it points at untouched; a link to an entry of ours (a dotfile
// manager's) is written through and stays a link.
TEST_F(VazeLaunchAtLoginTest, PlantsAndLinksInTheEntrysPlace) {
    ASSERT_TRUE(QDir().mkpath(configHome_ + "/autostart"));
    // Opening a named pipe for reading blocks until a writer appears, so an isEnabled that returns
    // false here never opened it that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(entryPath()).constData(), 0600), 0);
    EXPECT_FALSE(VazeLaunchAtLogin::isEnabled());
    ASSERT_TRUE(QFile::remove(entryPath()));

    const std::filesystem::path other = dir_.path() / "other.desktop";
    const std::string otherText = "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other\n";
    std::ofstream(other) << otherText;
    // The relative target is resolved from the autostart folder: two levels up reaches the
    // temporary directory, where other.desktop lives.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../other.desktop"), entryPath()));
    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(VazeLaunchAtLogin::isEnabled());
    // The link itself has been replaced by a regular file.
    EXPECT_FALSE(QFileInfo(entryPath()).isSymLink());
    EXPECT_EQ(VedeRirurTest::readFile(other), otherText);
    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(false));
    // Disabling removes our entry and still leaves the other program's file as it was.
    EXPECT_EQ(VedeRirurTest::readFile(other), otherText);

    const std::filesystem::path ours = dir_.path() / "dotfiles.desktop";
    // An entry named for this studio whose Exec points at another path, standing in for a dotfile
    // manager's copy.
    std::ofstream(ours) << "[Desktop Entry]\nType=Application\nName=VedeRirur\nExec=/opt/old/vederirur\n";
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles.desktop"), entryPath()));
    // The Exec names a different executable, so the entry does not count yet.
    EXPECT_FALSE(VazeLaunchAtLogin::isEnabled());
    ASSERT_TRUE(VazeLaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(VazeLaunchAtLogin::isEnabled());
    // Enabling wrote through the link rather than replacing it.
    EXPECT_TRUE(QFileInfo(entryPath()).isSymLink());
    // The file behind the link now names the current executable.
    EXPECT_NE(VedeRirurTest::readFile(ours).find(VazeLaunchAtLogin::executablePath().toStdString()),
              std::string::npos);
}

// Where the autostart folder is refused (here every user may write it), the studio may not change the entry,
// yet the desktop still starts what it names: it reads as on when it starts this executable and is not
// hidden, read without following a link, waiting on a FIFO or reading past the size allowed.
TEST_F(VazeLaunchAtLoginTest, AnEntryInARefusedFolderReadsAsTheDesktopReadsIt) {
    const QString folder = configHome_ + "/autostart";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The executable path is absolute (the first test checks this), so an entry is produced and
    // the dereference is sound.
    const QByteArray ours = *VazeLaunchAtLogin::autostartEntry(VazeLaunchAtLogin::executablePath());
    const std::filesystem::path elsewhere = dir_.path() / "elsewhere.desktop";
    // A copy of our entry outside the autostart folder, used as the target of the link case.
    std::ofstream(elsewhere) << ours.toStdString();
    const struct {
        const char* name;
        std::function<void()> place;
        bool enabled;
    } cases[] = {
        {"ours", [&] { writeEntry(ours); }, true},
        {"hidden", [&] { writeEntry(ours + "Hidden=true\n"); }, false},
        {"another program", [&] { writeEntry("[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n"); },
         false},
        {"a link to ours", [&] { QFile::link(QString::fromStdString(elsewhere.string()), entryPath()); },
         false},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(entryPath()).constData(), 0600); }, false},
        {"over the size allowed", [&] { writeEntry(ours + "X-Padding=" + QByteArray(1 << 20, 'p') + "\n"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left in the entry's place, whether a file, a link or a
        // FIFO.
        QFile::remove(entryPath());
        c.place();
        // Mode 0777 makes the folder writable by every user, which refusal must report.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        ASSERT_TRUE(VazeLaunchAtLogin::refusal());
        EXPECT_EQ(VazeLaunchAtLogin::isEnabled(), c.enabled);
        // Back to 0700 so refusal clears and the next case's remove works in a folder the studio
        // accepts.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        EXPECT_EQ(VazeLaunchAtLogin::refusal(), std::nullopt);
    }
}

TEST_F(VazeLaunchAtLoginTest, FailureToWriteAnswersFalse) {
    // A file where the autostart folder should be.
    QDir().mkpath(configHome_);
    // A regular file named autostart means the folder cannot be created, so the write has to fail.
    QFile blocker(configHome_ + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(VazeLaunchAtLogin::setEnabled(true));
    // The failed enable leaves nothing that reads as enabled.
    EXPECT_FALSE(VazeLaunchAtLogin::isEnabled());
}

} // namespace
