#include "design/VazeSymbolCache.h"
#include "design/VazeSymbols.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace VevoZov;

namespace {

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

bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Leaves the symbols without a file for the tests that follow.
struct NoDiskCacheAfterwards {
    ~NoDiskCacheAfterwards() { VazeSymbols::useDiskCache(QString()); }
};

TEST(VazeSymbolCache, ImagesReadBackExactlyForTheirStamp) {
    VazeSymbolCache::Images images;
    // A themed symbol, a glyph symbol and a drawn one, at two ratios: the bytes the studio paints.
    images.insert(QStringLiteral("a"), imageOf(VazeSymbols::pixmap(u"doc.on.doc", 14, QColor(10, 200, 90))));
    images.insert(QStringLiteral("b"), imageOf(VazeSymbols::pixmap(u"curlybraces", 12, Qt::white, 2)));
    images.insert(QStringLiteral("ç|ü"),
                  imageOf(VazeSymbols::pixmap(u"globe", 16, QColor(255, 169, 92, 128))));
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

TEST(VazeSymbolCache, AnythingButAWholeFileOfTheStampIsIgnored) {
    VazeSymbolCache::Images images;
    images.insert(QStringLiteral("one"), solid(3, 0xff102030));
    images.insert(QStringLiteral("two"), solid(2, 0x80404040));
    const QByteArray good = VazeSymbolCache::encode(images, "stamp");
    ASSERT_TRUE(VazeSymbolCache::decode(good, "stamp"));

    // Every cut short, and one byte too many.
    for (qsizetype length = 0; length < good.size(); ++length)
        EXPECT_FALSE(VazeSymbolCache::decode(good.first(length), "stamp")) << length;
    EXPECT_FALSE(VazeSymbolCache::decode(good + '\0', "stamp"));

    // The stamp holds the start of the entries' offsets: magic 8, stamp size 4, stamp 5, count 4.
    constexpr qsizetype countAt = 8 + 4 + 5;
    constexpr qsizetype firstEntryAt = countAt + 4;
    const auto patched = [&good](qsizetype at, auto value) {
        QByteArray copy = good;
        std::memcpy(copy.data() + at, &value, sizeof value);
        return copy;
    };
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
    for (const auto& row : refused)
        EXPECT_FALSE(VazeSymbolCache::decode(row.data, row.stamp)) << row.what;
}

TEST(VazeSymbolCache, WritingKeepsWithinTheLimits) {
    VazeSymbolCache::Images images;
    for (int i = 0; i < VazeSymbolCache::maxEntries + 20; ++i)
        images.insert(QString::number(i), solid(1, 0xff000000));
    images.insert(QStringLiteral("huge"), solid(VazeSymbolCache::maxSide + 1, 0xff000000));
    const auto read = VazeSymbolCache::decode(VazeSymbolCache::encode(images, "s"), "s");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), VazeSymbolCache::maxEntries);
    EXPECT_FALSE(read->contains(QStringLiteral("huge")));
}

TEST(VazeSymbolCache, TheStampFollowsTheProgramAndIsSteady) {
    const QByteArray stamp = VazeSymbolCache::currentStamp();
    EXPECT_TRUE(stamp.startsWith("exe:"));
    EXPECT_FALSE(stamp.startsWith("exe:-;"));
    EXPECT_EQ(VazeSymbolCache::currentStamp(), stamp);
}

TEST(VazeSymbolCache, SymbolsComeFromTheFileAndRenderedOnesAreWrittenToIt) {
    const NoDiskCacheAfterwards reset;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath(QStringLiteral("cache/vederirur/symbols.bin"));
    const QByteArray stamp = VazeSymbolCache::currentStamp();

    // Drawn once without a file, the symbol lands in the file written afterwards, byte for byte.
    VazeSymbols::useDiskCache(path);
    const QColor first(1, 2, 3);
    const QImage drawn = imageOf(VazeSymbols::pixmap(u"eyedropper.halffull", 15, first, 1));
    VazeSymbols::saveDiskCache();
    const auto saved = VazeSymbolCache::load(path, stamp);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, first, 1)), drawn);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(home.filePath(QStringLiteral("cache/vederirur"))).constData(), &info),
              0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // What the file holds is shown as it is, without rendering; under another stamp it is not used.
    const QColor second(4, 5, 6);
    const QColor third(7, 8, 9);
    VazeSymbolCache::Images planted;
    planted.insert(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, second, 2), solid(30, 0xff00ff00));
    ASSERT_TRUE(writeFile(path, VazeSymbolCache::encode(planted, stamp)));
    VazeSymbols::useDiskCache(path);
    const QPixmap fromFile = VazeSymbols::pixmap(u"eyedropper.halffull", 15, second, 2);
    EXPECT_EQ(imageOf(fromFile), solid(30, 0xff00ff00));
    EXPECT_EQ(fromFile.devicePixelRatio(), 2);

    planted.clear();
    planted.insert(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, third, 1), solid(15, 0xff00ff00));
    ASSERT_TRUE(writeFile(path, VazeSymbolCache::encode(planted, stamp + "old")));
    VazeSymbols::useDiskCache(path);
    const QImage rendered = imageOf(VazeSymbols::pixmap(u"eyedropper.halffull", 15, third, 1));
    EXPECT_NE(rendered, solid(15, 0xff00ff00));
    // The stale file is replaced by this start's symbols.
    VazeSymbols::saveDiskCache();
    const auto rewritten = VazeSymbolCache::load(path, stamp);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->size(), 1);
    EXPECT_EQ(rewritten->value(VazeSymbols::cacheKey(u"eyedropper.halffull", 15, third, 1)), rendered);
}

TEST(VazeSymbolCache, APlantedLinkIsNeitherReadNorFollowed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("vederirur"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere.bin"));
    const QByteArray stamp = VazeSymbolCache::currentStamp();
    VazeSymbolCache::Images images;
    images.insert(QStringLiteral("k"), solid(2, 0xff0000ff));
    ASSERT_TRUE(writeFile(elsewhere, VazeSymbolCache::encode(images, stamp)));
    const QString path = folder + QStringLiteral("/symbols.bin");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);

    EXPECT_FALSE(VazeSymbolCache::load(path, stamp));
    ASSERT_TRUE(VazeSymbolCache::save(path, {}, stamp));
    // The link itself was replaced; the file it pointed to is as it was.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(VazeSymbolCache::load(path, stamp));
    const auto untouched = VazeSymbolCache::load(elsewhere, stamp);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->size(), 1);
}

} // namespace
