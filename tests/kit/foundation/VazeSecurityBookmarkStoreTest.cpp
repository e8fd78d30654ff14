/*
 * Tests for the security bookmark store and its encoded bookmark data. decode accepts only bytes
 * laid out the way encoded() writes them. Saving standardises a local path lexically and stores it
 * as one key of a single map value, kept under a settings key in either a given INI file or the
 * application's user defaults. Resolving returns sorted URLs for entries that decode and still
 * exist, and leaves foreign or dead entries stored; removal matches exact text. The remaining
 * tests cover planted settings files (via a child run as an unprivileged user), failed saves,
 * concurrent saves from several store objects, and scoped access.
 */
#include "../KitTestSupport.h"

#include "foundation/VazeSecurityBookmarkStore.h"
#include "foundation/VazeStoreError.h"
#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// Every store in these tests uses this one key, so any two stores over the same file see the same
// map.
const QString key = QStringLiteral("com.zivureror.testBookmarks");

class VazeSecurityBookmarkStoreTest : public VevoZovTest::KitEnvironment {
protected:
    // Each test gets its own INI file inside its own temporary folder.
    void SetUp() override {
        KitEnvironment::SetUp();
        settingsFile_ = toQ(path() / "bookmarks.ini");
    }

    // A file (or, with a trailing slash, a folder) below the temporary folder; its absolute path.
    QString make(const std::string& relative) const {
        // cleanPath drops the trailing slash, so a returned folder path matches the form the store
        // keys folders by.
        if (relative.ends_with('/')) {
            fs::create_directories(path() / "files" / relative);
            return QDir::cleanPath(toQ(path() / "files" / relative));
        }
        return toQ(write(fs::path("files") / relative, "x"));
    }
    QString file(const std::string& relative) const { return toQ(path() / "files" / relative); }

    // Builds a fresh store object on every call; two calls give independent objects over the same
    // storage.
    VazeSecurityBookmarkStore store() const { return VazeSecurityBookmarkStore(key, settingsFile_); }
    // Reads the raw value through a new QSettings, not through the store, so tests see exactly
    // what was persisted; a non-map value reads as an empty map.
    QVariantMap storedMap() const {
        return QSettings(settingsFile_, QSettings::IniFormat).value(key).toMap();
    }
    // Writes any value under the key, standing in for what another program could have stored.
    void writeStored(const QVariant& value) const {
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(key, value);
    }
    static QList<QUrl> urls(const QStringList& paths) {
        QList<QUrl> out;
        for (const QString& p : paths)
            out.append(QUrl::fromLocalFile(p));
        return out;
    }

    QString settingsFile_;
};

TEST_F(VazeSecurityBookmarkStoreTest, BookmarkDataDecodesOnlyWhatWeWrite) {
    // Round-trip with a non-ASCII path and a full 64-bit field.
    const VazeBookmarkData data{QStringLiteral("/home/ayşe/notes ✓"), 0x0102030405060708ULL, 42};
    const QByteArray bytes = data.encoded();
    EXPECT_EQ(VazeBookmarkData::decode(bytes), data);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The variants start from a valid encoding. The tests treat its first 21 bytes as a fixed
    // header beginning with a 4-byte magic and followed by a UTF-8 path. Index 4 is the first byte
    // after the magic, and the path must be absolute, standardised and have no trailing slash.
    QByteArray otherVersion = bytes;
    otherVersion[4] = 2;
    QByteArray badUtf8 = bytes.left(21) + QByteArray("/a\xff", 3);
    const Case rejected[] = {
        {"empty", {}},
        {"header only", bytes.left(21)},
        {"cut in the header", bytes.left(12)},
        {"other magic", QByteArray("XZBM") + bytes.mid(4)},
        {"other version", otherVersion},
        {"relative path", bytes.left(21) + "notes"},
        {"path not standardised", bytes.left(21) + "/tmp/a/../b"},
        {"trailing slash", bytes.left(21) + "/tmp/b/"},
        {"invalid UTF-8", badUtf8},
        {"plain text", QByteArray("/tmp/b")},
    };
    for (const Case& c : rejected)
        EXPECT_EQ(VazeBookmarkData::decode(c.bytes), std::nullopt) << c.name;
}

TEST_F(VazeSecurityBookmarkStoreTest, PathsAreStandardisedLexicallyAndRemovedByExactText) {
    const QString target = make("b");
    make("a/");
    auto bookmarks = store();
    // "a/../b" is stored as ".../b" by text alone. The folder "a" exists, so either way the same
    // file is meant.
    bookmarks.saveBookmark(QUrl::fromLocalFile(file("a/../b")));
    EXPECT_EQ(storedMap().keys(), QStringList{target});
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({target}));

    // Removal compares exact stored text, so the unstandardised spelling removes nothing.
    bookmarks.removeBookmark(file("a/../b"));
    EXPECT_EQ(storedMap().keys(), QStringList{target});
    bookmarks.removeBookmark(target);
    EXPECT_TRUE(storedMap().isEmpty());
    EXPECT_TRUE(bookmarks.resolveAllBookmarks().isEmpty());

    // Symbolic links are kept as they are; folders lose their trailing slash.
    const QString folder = make("dir/");
    // The link is stored as the link's path, not its target, and both keys lose the trailing
    // slash; keys come back sorted, "dir" before "link".
    fs::create_symlink(path() / "files" / "dir", path() / "files" / "link");
    bookmarks.saveBookmark(QUrl::fromLocalFile(file("link/")));
    bookmarks.saveBookmark(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    EXPECT_EQ(storedMap().keys(), (QStringList{folder, file("link")}));
}

TEST_F(VazeSecurityBookmarkStoreTest, ResolvingSortsAndKeepsWhatNoLongerResolves) {
    const QString z = make("z");
    const QString a = make("a");
    const QString m = make("m/");
    auto bookmarks = store();
    // Saved in the order z, m, a but resolved as a, m, z, so results are sorted by path.
    for (const QString& p : {z, m, a})
        bookmarks.saveBookmark(QUrl::fromLocalFile(p));
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({a, m, z}));

    // A deleted target is left out but stays stored; one replaced at the same path (the stale case) resolves.
    QFile::remove(z);
    const QString replacement = make("m2");
    fs::remove(m.toStdString());
    fs::rename(replacement.toStdString(), m.toStdString());
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({a, m}));
    EXPECT_EQ(storedMap().size(), 3);
}

// A bookmark saved over a planted settings file resolves to nothing; a user default is kept for the process
// only. Arguments: the settings file and the bookmarked file.
VEDERIRUR_TEST_CHILD(BookmarksAndDefaultsOverAPlant) {
    // Exit codes tell the parent what failed: 1 if the bookmark resolved, 2 if the value set was
    // not read back, 3 if "kept" from the planted outside file was visible, 0 if all held.
    VevoZovTest::enterKitEnvironment();
    VazeSecurityBookmarkStore bookmarks(key, QString::fromStdString(args.at(0)));
    bookmarks.saveBookmark(QUrl::fromLocalFile(QString::fromStdString(args.at(1))));
    if (!bookmarks.resolveAllBookmarks().isEmpty())
        return 1;
    // A value set is kept for the process, never written to the plant nor read from it.
    VazeUserDefaults::setValue(QStringLiteral("planted"), 1);
    if (VazeUserDefaults::value(QStringLiteral("planted")) != QVariant(1))
        return 2;
    return VazeUserDefaults::value(QStringLiteral("kept")).isValid() ? 3 : 0;
}

// QSettings would open a planted settings file itself (waiting on a FIFO, writing through a link): the
// store and the user defaults check the path first, store nothing and answer at once.
TEST_F(VazeSecurityBookmarkStoreTest, PlantedSettingsFilesAreNotHandedToQSettings) {
    // The child runs as this user, so every folder on the way and the target itself are handed to
    // it first.
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    const QString target = make("a");
    const auto outside = write("outside.ini", "[General]\nkept=1\n");
    const fs::path defaults =
        path() / "config" / "ZivurerOr" / (QCoreApplication::applicationName().toStdString() + ".conf");
    for (const fs::path& folder : {path(), path() / "files", path() / "config", defaults.parent_path()}) {
        fs::create_directories(folder);
        user.give(folder);
    }
    user.give(target.toStdString());
    // For each kind of plant, both files are removed and the same plant is placed at each; kinds
    // this system can't plant are skipped.
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        fs::remove(settingsFile_.toStdString());
        fs::remove(defaults);
        if (!VedeRirurTest::plant(c.plant, settingsFile_.toStdString(), outside) ||
            !VedeRirurTest::plant(c.plant, defaults, outside))
            continue;
        EXPECT_EQ(
            user.run("BookmarksAndDefaultsOverAPlant", {settingsFile_.toStdString(), target.toStdString()}),
            0);
        // The outside file must be unchanged and no "outside.ini.absent" file may appear.
        EXPECT_EQ(VedeRirurTest::readFile(outside), "[General]\nkept=1\n");
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
    }
}

TEST_F(VazeSecurityBookmarkStoreTest, SavingAPathAgainKeepsOneNewerEntry) {
    const QString target = make("doc");
    auto bookmarks = store();
    bookmarks.saveBookmark(QUrl::fromLocalFile(target));
    const QString newer = make("doc.new");
    // rename replaces doc with a different file at the same path; the second save must leave one
    // key whose data equal a fresh create for the current file.
    fs::rename(newer.toStdString(), target.toStdString());
    bookmarks.saveBookmark(QUrl::fromLocalFile(target));
    const QVariantMap map = storedMap();
    ASSERT_EQ(map.keys(), QStringList{target});
    EXPECT_EQ(VazeBookmarkData::decode(map.value(target).toByteArray()), VazeBookmarkData::create(target));
}

TEST_F(VazeSecurityBookmarkStoreTest, ForeignValuesAreSkippedAndKept) {
    const QString kept = make("kept");
    const QString added = make("added");
    // A valid bookmark beside a text value and opaque bytes under other paths; only the first
    // resolves, yet all three must be kept byte for byte across a later save.
    const QVariantMap foreign{
        {kept, VazeBookmarkData::create(kept)->encoded()},
        {QStringLiteral("/from/another/program"), QStringLiteral("not data")},
        {QStringLiteral("/opaque/bytes"), QByteArray("\x00\x01", 2)},
    };
    writeStored(foreign);
    auto bookmarks = store();
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({kept}));
    bookmarks.saveBookmark(QUrl::fromLocalFile(added));
    QVariantMap expected = foreign;
    expected.insert(added, VazeBookmarkData::create(added)->encoded());
    EXPECT_EQ(storedMap(), expected);
    // Resolution is sorted, so "added" comes before "kept".
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({added, kept}));

    // A value that is no map reads as empty; removing nothing leaves it alone, a save replaces it.
    writeStored(QStringLiteral("a text"));
    EXPECT_TRUE(bookmarks.resolveAllBookmarks().isEmpty());
    bookmarks.removeBookmark(kept);
    EXPECT_EQ(QSettings(settingsFile_, QSettings::IniFormat).value(key), QStringLiteral("a text"));
    bookmarks.saveBookmark(QUrl::fromLocalFile(kept));
    EXPECT_EQ(bookmarks.resolveAllBookmarks(), urls({kept}));
}

TEST_F(VazeSecurityBookmarkStoreTest, FailedSavesStoreNothing) {
    const QString kept = make("kept");
    auto bookmarks = store();
    bookmarks.saveBookmark(QUrl::fromLocalFile(kept));
    const QVariantMap before = storedMap();
    struct Case {
        const char* name;
        QUrl url;
        VazeStoreError::Kind kind;
    };
    // A missing file, a path below a regular file, and a non-file URL must each throw with the
    // stated kind and a non-empty message, and leave the stored map unchanged.
    const Case cases[] = {
        {"missing file", QUrl::fromLocalFile(file("missing")), VazeStoreError::Kind::bookmarkTargetMissing},
        {"below a file", QUrl::fromLocalFile(kept + QStringLiteral("/inside")),
         VazeStoreError::Kind::bookmarkTargetMissing},
        {"web address", QUrl(QStringLiteral("https://example.com/a")),
         VazeStoreError::Kind::bookmarkNotLocalFile},
    };
    for (const Case& c : cases) {
        try {
            bookmarks.saveBookmark(c.url);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const VazeStoreError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
            EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty()) << c.name;
        }
        EXPECT_EQ(storedMap(), before) << c.name;
    }
}

TEST_F(VazeSecurityBookmarkStoreTest, TheMapIsOneValueSharedByStoresOverTheKey) {
    const QString first = make("one/two/first");
    const QString second = make("second");
    auto writer = store();
    auto reader = store();
    writer.saveBookmark(QUrl::fromLocalFile(first));
    // Stores share no cache: each reads the saved map, so a save by one object is seen at once by
    // the other.
    EXPECT_EQ(reader.resolveAllBookmarks(), urls({first}));
    reader.saveBookmark(QUrl::fromLocalFile(second));
    EXPECT_EQ(writer.resolveAllBookmarks(), urls({first, second}));
    // Paths never become settings groups: the file holds the one key.
    QSettings settings(settingsFile_, QSettings::IniFormat);
    // "one/two/first" has slashes that could make nested groups if a path were a settings key; the
    // file must still hold only the one key.
    EXPECT_EQ(settings.allKeys(), QStringList{key});
    EXPECT_TRUE(settings.childGroups().isEmpty());

    // The same in the application's user defaults.
    VazeSecurityBookmarkStore defaultsWriter(key);
    VazeSecurityBookmarkStore defaultsReader(key);
    defaultsWriter.saveBookmark(QUrl::fromLocalFile(second));
    EXPECT_EQ(defaultsReader.resolveAllBookmarks(), urls({second}));
    defaultsReader.removeBookmark(second);
    EXPECT_TRUE(defaultsWriter.resolveAllBookmarks().isEmpty());
}

TEST_F(VazeSecurityBookmarkStoreTest, ConcurrentSavesLoseNothing) {
    // 8 threads times 12 files gives 96 paths, all of which must be stored afterwards.
    constexpr int threads = 8;
    constexpr int perThread = 12;
    QStringList expected;
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i)
            expected.append(make("t" + std::to_string(t) + "-" + std::to_string(i)));
    expected.sort();
    // Half of the threads share one store, the others each have their own over the same key.
    auto shared = store();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::optional<VazeSecurityBookmarkStore> own;
            // Odd threads make their own store, even threads use the shared one, so lost updates
            // are checked both within one object and across objects.
            if (t % 2 == 1)
                own.emplace(key, settingsFile_);
            VazeSecurityBookmarkStore& target = own ? *own : shared;
            for (int i = 0; i < perThread; ++i)
                target.saveBookmark(
                    QUrl::fromLocalFile(file("t" + std::to_string(t) + "-" + std::to_string(i))));
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(shared.resolveAllBookmarks(), urls(expected));
}

TEST_F(VazeSecurityBookmarkStoreTest, ScopedAccessRunsTheBody) {
    const QUrl url = QUrl::fromLocalFile(make("scoped"));
    // withScopedAccess returns the body's result, runs a void body exactly once, and lets the
    // body's exception reach the caller.
    EXPECT_EQ(VazeSecurityBookmarkStore::withScopedAccess(url, [] { return 7; }), 7);
    int calls = 0;
    VazeSecurityBookmarkStore::withScopedAccess(url, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(
        VazeSecurityBookmarkStore::withScopedAccess(url, []() -> int { throw std::runtime_error("body"); }),
        std::runtime_error);
}

} // namespace
