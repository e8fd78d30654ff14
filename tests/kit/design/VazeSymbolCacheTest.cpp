/*
 * Checks the symbol cache file and how the symbol renderer uses it. encode turns named images and
 * a stamp into bytes, and decode gives them back only for a whole file of that same stamp. load
 * and save read and write such a file on disk. The format tests compare images through imageOf and
 * solid, and patch single fields of a known good file at offsets worked out from its layout. The
 * disk tests call VazeSymbols::useDiskCache, then pixmap, then saveDiskCache, and check file
 * modes, links into a world-writable folder and leftover temporary files.
 */
#include "design/VazeSymbolCache.h"
#include "design/VazeSymbols.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

using namespace VevoZov;

namespace {

// Brings every image to one premultiplied format and a ratio of 1, so rendered, decoded and
// solid() images compare pixel for pixel.
QImage imageOf(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

QImage solid(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// True only if the file opened and every byte of data was written.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Leaves the symbols without a file for the tests that follow.
struct NoDiskCacheAfterwards {
    // As a local object, this also runs when an ASSERT returns from the test early.
    ~NoDiskCacheAfterwards() { VazeSymbols::useDiskCache(QString()); }
};

TEST(VazeSymbolCache, ImagesReadBackExactlyForTheirStamp) {
    VazeSymbolCache::Images images;
    // A themed symbol, a glyph symbol and a drawn one, at two ratios: the bytes the studio paints.
    images.insert(QStringLiteral("a"), imageOf(VazeSymbols::pixmap(u"doc.on.doc", 14, QColor(10, 200, 90))));
    images.insert(QStringLiteral("b"), imageOf(VazeSymbols::pixmap(u"curlybraces", 12, Qt::white, 2)));
    images.insert(QStringLiteral("ç|ü"),
                  imageOf(VazeSymbols::pixmap(u"globe", 16, QColor(255, 169, 92, 128))));
    // The same stamp is given to encode and decode, so every entry must come back equal to what
    // went in.
    const QByteArray file = VazeSymbolCache::encode(images, "stamp-1");
    const auto read = VazeSymbolCache::decode(file, "stamp-1");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), images.size());
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(read->contains(it.key()));
        EXPECT_EQ(read->value(it.key()), it.value());
    }
    // An empty cache is a cache too.
    EXPECT_TRUE(VazeSymbolCache::decode(VazeSymbolCache::encode({}, "s"), "s"));
}

// decode must refuse every malformed or foreign input rather than return part of it.
TEST(VazeSymbolCache, AnythingButAWholeFileOfTheStampIsIgnored) {
    VazeSymbolCache::Images images;
    images.insert(QStringLiteral("one"), solid(3, 0xff102030));
    images.insert(QStringLiteral("two"), solid(2, 0x80404040));
    const QByteArray good = VazeSymbolCache::encode(images, "stamp");
    ASSERT_TRUE(VazeSymbolCache::decode(good, "stamp"));

    // Every cut short, and one byte too many.
    for (qsizetype length = 0; length < good.size(); ++length)
        EXPECT_FALSE(VazeSymbolCache::decode(good.first(length), "stamp")) << length;
    // One trailing byte is refused too, so a whole file means exactly the encoded length.
    EXPECT_FALSE(VazeSymbolCache::decode(good + '\0', "stamp"));

    // The stamp holds the start of the entries' offsets: magic 8, stamp size 4, stamp 5, count 4.
    constexpr qsizetype countAt = 8 + 4 + 5;
    // With the stamp "stamp", the count sits at byte 17 and the first entry starts at byte 21.
    constexpr qsizetype firstEntryAt = countAt + 4;
    // Copies the good file and overwrites sizeof value bytes at `at` with the value's in-memory
    // bytes.
    const auto patched = [&good](qsizetype at, auto value) {
        QByteArray copy = good;
        std::memcpy(copy.data() + at, &value, sizeof value);
        return copy;
    };
    // The width field sits after the 2-byte key size and a 3-unit key: "one" and "two" are both
    // three long, so either one first lands on the width.
    const auto keySize = static_cast<qsizetype>(sizeof(quint16));
    const struct {
        const char* what;
        QByteArray data;
        QByteArray stamp;
    } refused[] = {
        {"another stamp", good, "stamP"},
        {"another program's file", QByteArray("XZSYMC1\n") + good.mid(8), "stamp"},
        {"too many entries", patched(countAt, quint32(VazeSymbolCache::maxEntries + 1)), "stamp"},
        {"a count past the entries", patched(countAt, quint32(3)), "stamp"},
        {"a stamp size past the end", patched(8, quint32(0xffffffff)), "stamp"},
        {"a zero width", patched(firstEntryAt + keySize + 3, quint16(0)), "stamp"},
        {"a side over the limit", patched(firstEntryAt + keySize + 3, quint16(VazeSymbolCache::maxSide + 1)),
         "stamp"},
        {"a key size past the end", patched(firstEntryAt, quint16(0xffff)), "stamp"},
        {"over the file limit", good + QByteArray(VazeSymbolCache::maxFileSize, '\0'), "stamp"},
    };
    // Each row changes one thing, and decode must refuse every row.
    for (const auto& row : refused)
        EXPECT_FALSE(VazeSymbolCache::decode(row.data, row.stamp)) << row.what;
}

TEST(VazeSymbolCache, WritingKeepsWithinTheLimits) {
    VazeSymbolCache::Images images;
    for (int i = 0; i < VazeSymbolCache::maxEntries + 20; ++i)
        images.insert(QString::number(i), solid(1, 0xff000000));
    images.insert(QStringLiteral("huge"), solid(VazeSymbolCache::maxSide + 1, 0xff000000));
    // encode is given maxEntries + 20 small images plus one image a pixel over maxSide.
    const auto read = VazeSymbolCache::decode(VazeSymbolCache::encode(images, "s"), "s");
    ASSERT_TRUE(read);
    // The test expects encode to drop the oversized image and keep only maxEntries of the rest.
    EXPECT_EQ(read->size(), VazeSymbolCache::maxEntries);
    EXPECT_FALSE(read->contains(QStringLiteral("huge")));
}

TEST(VazeSymbolCache, TheStampFollowsTheProgramAndIsSteady) {
    const QByteArray stamp = VazeSymbolCache::currentStamp();
    EXPECT_TRUE(stamp.startsWith("exe:"));
    // Two calls in one run must give the same stamp, or a file written earlier in the run would be
    // refused.
    EXPECT_FALSE(stamp.startsWith("exe:-;"));
    EXPECT_EQ(VazeSymbolCache::currentStamp(), stamp);
}

TEST(VazeSymbolCache, SymbolsComeFromTheFileAndRenderedOnesAreWrittenToIt) {
    const NoDiskCacheAfterwards reset;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The nested folders don't exist yet, so saving must create them.
    const QString path = home.filePath(QStringLiteral("cache/vederirur/symbols.bin"));
    const QByteArray stamp = VazeSymbolCache::currentStamp();

    // Drawn once without a file, the symbol lands in the file written afterwards, byte for byte.
    VazeSymbols::useDiskCache(path);
    const QColor first(1, 2, 3);
    const QImage drawn = imageOf(VazeSymbols::pixmap(u"eyedropper.halffull", 15, first, 1));
    VazeSymbols::saveDiskCache();
    // The key from cacheKey with the same name, size, colour and ratio must find the rendered
    // image.
    const auto saved = VazeSymbolCache::load(path, stamp);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, first, 1)), drawn);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The file is readable and writable by its owner only, and the folder created for it has mode
    // 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(home.filePath(QStringLiteral("cache/vederirur"))).constData(), &info),
              0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // What the file holds is shown as it is, without rendering; under another stamp it is not used.
    const QColor second(4, 5, 6);
    const QColor third(7, 8, 9);
    VazeSymbolCache::Images planted;
    // A solid green 30×30 image under the key for ratio 2, so the test can tell a file hit from a
    // render.
    planted.insert(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, second, 2), solid(30, 0xff00ff00));
    ASSERT_TRUE(writeFile(path, VazeSymbolCache::encode(planted, stamp)));
    VazeSymbols::useDiskCache(path);
    // useDiskCache is called again after writing the file, so the planted entry is read in before
    // pixmap is asked.
    const QPixmap fromFile = VazeSymbols::pixmap(u"eyedropper.halffull", 15, second, 2);
    EXPECT_EQ(imageOf(fromFile), solid(30, 0xff00ff00));
    // The stored 30-pixel image is shown at ratio 2, which gives the 15-point symbol.
    EXPECT_EQ(fromFile.devicePixelRatio(), 2);

    planted.clear();
    planted.insert(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, third, 1), solid(15, 0xff00ff00));
    // The stamp of this file is not the current one, so load must ignore its entry.
    ASSERT_TRUE(writeFile(path, VazeSymbolCache::encode(planted, stamp + "old")));
    VazeSymbols::useDiskCache(path);
    const QImage rendered = imageOf(VazeSymbols::pixmap(u"eyedropper.halffull", 15, third, 1));
    // The symbol was rendered and does not match the planted green square.
    EXPECT_NE(rendered, solid(15, 0xff00ff00));
    // The stale file is replaced by this start's symbols.
    VazeSymbols::saveDiskCache();
    const auto rewritten = VazeSymbolCache::load(path, stamp);
    ASSERT_TRUE(rewritten);
    // Only the one symbol drawn after the last useDiskCache is in the file; the first colour and
    // the planted entry are gone.
    EXPECT_EQ(rewritten->size(), 1);
    EXPECT_EQ(rewritten->value(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, third, 1)), rendered);
}

// A cache written elsewhere by whoever may write there: a link to it, or the cache folder linked into that
// folder, is neither read nor written through. A link to a file is replaced itself; a linked folder refuses
// the save, and nothing appears there.
TEST(VazeSymbolCache, ACacheInAFolderOthersCanWriteIsRefused) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The cache's XDG folder, where the walk starts.
    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    const bool hadCacheHome = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    // The XDG cache folder is pointed at the temporary home, and the scope guard puts back or
    // unsets the variable on every exit.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard(
        [&] { hadCacheHome ? qputenv("XDG_CACHE_HOME", savedCacheHome) : qunsetenv("XDG_CACHE_HOME"); });
    const QString shared = home.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // 01777 makes the folder writable by anyone, with the sticky bit set.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString crafted = shared + QStringLiteral("/symbols.bin");
    const QByteArray stamp = VazeSymbolCache::currentStamp();
    VazeSymbolCache::Images images;
    images.insert(QStringLiteral("k"), solid(2, 0xff0000ff));
    const QByteArray craftedBytes = VazeSymbolCache::encode(images, stamp);
    ASSERT_TRUE(writeFile(crafted, craftedBytes));
    const auto sharedEntries = [&] {
        return QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // The file linked.
    const QString folder = home.filePath(QStringLiteral("vederirur"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/symbols.bin");
    // A relative link from the cache path to the crafted file in the shared folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("../shared/symbols.bin"), path));
    EXPECT_FALSE(VazeSymbolCache::load(path, stamp));
    // save succeeds, but by replacing the link itself, not by writing through it.
    ASSERT_TRUE(VazeSymbolCache::save(path, {}, stamp));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(VazeSymbolCache::load(path, stamp));

    // The folder linked.
    const QString linkedFolder = home.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(QStringLiteral("shared"), linkedFolder));
    const QString throughFolder = linkedFolder + QStringLiteral("/symbols.bin");
    EXPECT_FALSE(VazeSymbolCache::load(throughFolder, stamp));
    // When the folder is reached through a link, both load and save are refused.
    EXPECT_FALSE(VazeSymbolCache::save(throughFolder, {}, stamp));

    QFile file(crafted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), craftedBytes);
    // The crafted file is unchanged, and no temporary or other file was left beside it.
    EXPECT_EQ(sharedEntries(), QStringList{QStringLiteral("symbols.bin")});
}

// A writer killed between its temporary file and the rename left one behind: the next save removes it once
// it is old enough to be nobody's.
TEST(VazeSymbolCache, StaleTemporaryFilesGoWithTheNextSave) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("vederirur"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Temporary files are named after the cache file with a hidden dot prefix and a .tmp suffix.
    const QString stale = folder + QStringLiteral("/.symbols.bin.3kx9z0q.tmp");
    const QString fresh = folder + QStringLiteral("/.symbols.bin.7abc.tmp");
    ASSERT_TRUE(writeFile(stale, "half"));
    ASSERT_TRUE(writeFile(fresh, "half"));
    // Ten minutes old, for both access and modification times.
    const timespec old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    // AT_SYMLINK_NOFOLLOW sets the times on the path itself, without following a link.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), old, AT_SYMLINK_NOFOLLOW), 0);
    ASSERT_TRUE(
        VazeSymbolCache::save(folder + QStringLiteral("/symbols.bin"), {}, VazeSymbolCache::currentStamp()));
    EXPECT_FALSE(QFileInfo::exists(stale));
    // A temporary file this new may belong to a save still in progress, so it must stay.
    EXPECT_TRUE(QFileInfo::exists(fresh)) << "a save may still be writing it";
}

} // namespace
