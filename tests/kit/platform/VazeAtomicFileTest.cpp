/*
 * Tests vazeWriteFileAtomically against the fixture's folder. It checks that content is replaced
 * whole under each option set, that a replaced file keeps its permissions, and that newFileMode is
 * applied exactly whatever the umask. It also checks that missing folders are made only with
 * createDirectories, that symbolic links are followed or, with replaceLink, replaced, and that a
 * failed write leaves the target and folder as they were. Paths are built with at(), and entries()
 * lists every name, hidden ones too, so a leftover temporary file shows up as an extra entry.
 */
#include "../KitTestSupport.h"

#include "platform/VazeAtomicFile.h"

#include <QDir>

#include <sys/stat.h>

using namespace VevoZov;

namespace {

class VazeAtomicFileTest : public ::testing::Test {
protected:
    // Joins with '/', so at({}) is the folder path with a trailing slash, which QDir accepts.
    QString at(const QString& relative) const {
        return QString::fromStdString(dir_.path().string()) + '/' + relative;
    }
    std::string read(const QString& file) const { return VedeRirurTest::readFile(file.toStdString()); }
    // Everything in the folder, hidden files included: no temporary file may stay behind.
    QStringList entries(const QString& folder = {}) const {
        // An empty argument means the fixture's own folder.
        return QDir(folder.isEmpty() ? at({}) : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Google Test builds a new fixture object for each test, so each test has its own dir_.
    VedeRirurTest::TempDir dir_;
};

TEST_F(VazeAtomicFileTest, WritesNewAndReplacesExistingFiles) {
    // Designated initialisers leave every other option at its default, so each case turns on one
    // option alone.
    const struct {
        const char* name;
        VazeAtomicWriteOptions options;
    } cases[] = {
        {"plain", {}},
        {"sync", {.sync = true}},
        {"transient", {.transient = true}},
    };
    QStringList names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name goes into the file name, e.g. "notes sync.txt", so the three cases write
        // three different files.
        const QString file = at(QStringLiteral("notes %1.txt").arg(QLatin1StringView(c.name)));
        names << QFileInfo(file).fileName();
        QString error;
        ASSERT_TRUE(vazeWriteFileAtomically(file, "first", c.options, &error)) << error.toStdString();
        EXPECT_EQ(read(file), "first");
        // The explicit length 11 keeps the embedded NUL; the plain char-pointer constructor would
        // stop at it and give "second".
        ASSERT_TRUE(vazeWriteFileAtomically(file, QByteArray("second\0line", 11), c.options, &error));
        EXPECT_EQ(read(file), std::string("second\0line", 11));
        // An empty payload must still shrink the existing 11-byte file to zero bytes.
        ASSERT_TRUE(vazeWriteFileAtomically(file, {}, c.options));
        EXPECT_EQ(read(file), "");
    }
    // entries() sorts by name, so names is sorted too; equality proves exactly the three targets
    // remain and no temporary file.
    names.sort();
    EXPECT_EQ(entries(), names);
}

TEST_F(VazeAtomicFileTest, KeepsPermissionsOfTheFileItReplaces) {
    const QString file = at("secret.json");
    ASSERT_TRUE(vazeWriteFileAtomically(file, "{}"));
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(vazeWriteFileAtomically(file, "{\"a\":1}"));
    struct stat info {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(VazeAtomicFileTest, NewFilesGetTheAskedModeWhateverTheUmask) {
    // umask returns the old mask, put back at the end so later tests see it unchanged.
    const mode_t savedMask = ::umask(022);
    const auto mode = [](const QString& file) {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_mode & 07777;
    };
    const QString file = at("private.log");
    ASSERT_TRUE(vazeWriteFileAtomically(file, "a", {.newFileMode = 0600}));
    // Under umask 022 a 0600 request is not narrowed anyway; the 077 step below is the one that
    // would narrow it.
    EXPECT_EQ(mode(file), 0600u);
    // A file that exists keeps its own permissions.
    ::chmod(QFile::encodeName(file).constData(), 0640);
    ASSERT_TRUE(vazeWriteFileAtomically(file, "b", {.newFileMode = 0600}));
    // Without resetMode the file's own 0640 wins over newFileMode 0600; the private-files test
    // below shows the opposite with resetMode.
    EXPECT_EQ(mode(file), 0640u);
    // The mode is exact, also where the umask would narrow it.
    ::umask(077);
    // Umask 077 would turn a plain 0640 creation into 0600, so getting 0640 shows the umask did
    // not apply to newFileMode.
    ASSERT_TRUE(vazeWriteFileAtomically(at("shared.log"), "c", {.newFileMode = 0640}));
    EXPECT_EQ(mode(at("shared.log")), 0640u);
    ::umask(savedMask);
}

TEST_F(VazeAtomicFileTest, CreatesMissingFoldersOnlyWhenAsked) {
    // Neither "a" nor "a/b" exists yet.
    const QString file = at("a/b/c.txt");
    QString error;
    EXPECT_FALSE(vazeWriteFileAtomically(file, "x", {}, &error));
    // The error message must name the full target path.
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    // A failed write must not create even the first missing folder.
    EXPECT_FALSE(QFileInfo::exists(at("a")));
    ASSERT_TRUE(vazeWriteFileAtomically(file, "x", {.createDirectories = true}));
    EXPECT_EQ(read(file), "x");
}

TEST_F(VazeAtomicFileTest, FollowsSymbolicLinks) {
    ASSERT_TRUE(QDir().mkpath(at("real")));
    ASSERT_TRUE(vazeWriteFileAtomically(at("real/config.txt"), "old"));
    // The link holds a relative target, resolved against the link's own folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/config.txt"), at("config.txt")));
    ASSERT_TRUE(vazeWriteFileAtomically(at("config.txt"), "new"));
    // The write goes through the link: the link stays a link, and the new data lands in the real
    // file.
    EXPECT_TRUE(QFileInfo(at("config.txt")).isSymLink());
    EXPECT_EQ(read(at("real/config.txt")), "new");
    // Any temporary file made beside the real file is gone; only config.txt remains there.
    EXPECT_EQ(entries(at("real")), QStringList({"config.txt"}));
}

TEST_F(VazeAtomicFileTest, PrivateFilesResetModeAndReplaceLinksThemselves) {
    // lstat, unlike stat in the umask test, reports a link itself when one sits at the path.
    const auto mode = [](const QString& file) {
        struct stat info {};
        ::lstat(QFile::encodeName(file).constData(), &info);
        return info.st_mode & 07777;
    };
    // Both the rename path and the transient path must reset the mode and replace links.
    for (const bool transient : {false, true}) {
        SCOPED_TRACE(transient ? "transient" : "renamed");
        const VazeAtomicWriteOptions options{
            .newFileMode = 0600, .resetMode = true, .replaceLink = true, .transient = transient};
        const QString file = at("command.json");
        // Written with default options so the file exists and its mode can be set to 0666.
        ASSERT_TRUE(vazeWriteFileAtomically(file, "old"));
        ::chmod(QFile::encodeName(file).constData(), 0666);
        ASSERT_TRUE(vazeWriteFileAtomically(file, "new", options));
        // With resetMode the existing 0666 is replaced by newFileMode 0600.
        EXPECT_EQ(mode(file), 0600u);

        // A link in the file's place is replaced; what it pointed at stays as it was.
        ASSERT_TRUE(vazeWriteFileAtomically(at("elsewhere.txt"), "keep"));
        // The regular file is removed so a link can take its name.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::link(at("elsewhere.txt"), file));
        ASSERT_TRUE(vazeWriteFileAtomically(file, "command", options));
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(read(file), "command");
        EXPECT_EQ(read(at("elsewhere.txt")), "keep");
        // No temporary file is left, and elsewhere.txt is still a separate file.
        EXPECT_EQ(entries(), QStringList({"command.json", "elsewhere.txt"}));
        // Removed so the next pass starts with the target absent.
        ASSERT_TRUE(QFile::remove(file));
    }
}

TEST_F(VazeAtomicFileTest, FailureLeavesTheTargetAndNoTemporaryFile) {
    // A folder in the way: the rename fails after the data was written, and an exchange never swaps a
    // folder out.
    ASSERT_TRUE(QDir().mkpath(at("taken/inner")));
    // One pass syncs and the other is transient, so both write paths must fail cleanly on a
    // folder.
    for (const VazeAtomicWriteOptions& options :
         {VazeAtomicWriteOptions{.sync = true}, VazeAtomicWriteOptions{.transient = true}}) {
        QString error;
        EXPECT_FALSE(vazeWriteFileAtomically(at("taken"), "data", options, &error));
        EXPECT_FALSE(error.isEmpty());
        // The inner folder survives, so the folder in the way was neither replaced nor emptied.
        EXPECT_TRUE(QFileInfo(at("taken/inner")).isDir());
        EXPECT_EQ(entries(), QStringList({"taken"}));
    }
    // An empty path fails; no error pointer is passed here.
    EXPECT_FALSE(vazeWriteFileAtomically({}, "data"));
}

} // namespace
