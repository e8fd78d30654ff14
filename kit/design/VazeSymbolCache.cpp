/*
 * Reads and writes the symbol cache as one binary blob: a magic tag, a length-prefixed stamp, an
 * entry count, then for each entry a key, its width and height, and raw premultiplied ARGB32 rows.
 * Numbers are stored in host byte order. currentStamp fingerprints the executable, the Adwaita
 * theme files and the font families, and decode refuses a blob whose stamp differs by even one
 * byte. load and save wrap decode and encode with the platform's own-file reading and atomic
 * writing.
 */
#include "design/VazeSymbolCache.h"

#include "design/VazeFonts.h"
#include "platform/VazeApplicationSupport.h"
#include "platform/VazeAtomicFile.h"
#include "platform/VazeOwnFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstring>

namespace VevoZov::VazeSymbolCache {

namespace {

// Eight bytes with no terminator, compared with memcmp, so a file of any other format fails at the
// first read.
constexpr char magic[8] = {'V', 'Z', 'S', 'Y', 'M', 'C', '1', '\n'};

// A bounds-checked cursor over the blob. Each read either takes exactly size bytes and moves
// forward, or fails and leaves the position unchanged.
class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}
    bool read(void* out, qsizetype size) {
        // The check subtracts the position from the size instead of adding size to the position,
        // so a very large size cannot overflow the comparison.
        if (size < 0 || data_.size() - at_ < size)
            return false;
        if (size > 0)
            std::memcpy(out, data_.data() + at_, static_cast<std::size_t>(size));
        at_ += size;
        return true;
    }
    template <typename T>
    bool number(T& out) {
        return read(&out, sizeof out);
    }
    bool bytes(QByteArray& out, qsizetype size) {
        if (size < 0 || data_.size() - at_ < size)
            return false;
        out = data_.sliced(at_, size).toByteArray();
        at_ += size;
        return true;
    }
    bool atEnd() const { return at_ == data_.size(); }

private:
    QByteArrayView data_;
    qsizetype at_ = 0;
};

// Writes the value's raw bytes, the same layout Reader::number copies back.
template <typename T>
void append(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Appends "dev:ino:size:sec.nsec;" for the file, or "-;" when stat fails, so a file that is absent
// and the same file present give different stamps.
bool stampFile(QByteArray& stamp, const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        stamp += "-;";
        return false;
    }
    stamp += QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ':' +
             QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ':' +
             QByteArray::number(static_cast<qlonglong>(info.st_size)) + ':' +
             QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec)) + '.' +
             QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_nsec)) + ';';
    return true;
}

} // namespace

std::optional<Images> decode(const QByteArray& data, const QByteArray& stamp) {
    // Checked first, so an oversized blob is refused before any parsing.
    if (data.size() > maxFileSize)
        return std::nullopt;
    Reader reader(data);
    char head[sizeof magic];
    quint32 stampSize = 0;
    QByteArray fileStamp;
    quint32 count = 0;
    if (!reader.read(head, sizeof head) || std::memcmp(head, magic, sizeof magic) != 0 ||
        !reader.number(stampSize) || !reader.bytes(fileStamp, stampSize) || fileStamp != stamp ||
        !reader.number(count) || count > maxEntries)
        return std::nullopt;
    Images images;
    images.reserve(static_cast<qsizetype>(count));
    for (quint32 i = 0; i < count; ++i) {
        quint16 keySize = 0;
        QByteArray key;
        quint16 width = 0;
        quint16 height = 0;
        // Zero sides and sides over maxSide are refused. With maxSide 256, one image holds at most
        // 256 × 256 × 4 = 262144 bytes.
        if (!reader.number(keySize) || !reader.bytes(key, keySize) || !reader.number(width) ||
            !reader.number(height) || width == 0 || height == 0 || width > maxSide || height > maxSide)
            return std::nullopt;
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        // Each row is copied straight into the image's scan line, width × 4 bytes, the same layout
        // encode wrote.
        for (int y = 0; y < height; ++y)
            if (!reader.read(image.scanLine(y), qsizetype(width) * 4))
                return std::nullopt;
        // A repeated key replaces the image stored earlier under it.
        images.insert(QString::fromUtf8(key), std::move(image));
    }
    // Trailing bytes make the whole file unusable, so a blob is accepted only when it reads
    // exactly to its end.
    if (!reader.atEnd())
        return std::nullopt;
    return images;
}

QByteArray encode(const Images& images, const QByteArray& stamp) {
    QByteArray entries;
    quint32 count = 0;
    // Entries beyond maxEntries are dropped, and which ones are kept follows QHash's iteration
    // order.
    for (auto it = images.constBegin(); it != images.constEnd() && count < maxEntries; ++it) {
        const QByteArray key = it.key().toUtf8();
        const QImage image = it.value().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Skipped entries are not counted, so count matches the number of entries actually
        // written.
        if (key.size() > 0xffff || image.isNull() || image.width() > maxSide || image.height() > maxSide)
            continue;
        append(entries, static_cast<quint16>(key.size()));
        entries += key;
        append(entries, static_cast<quint16>(image.width()));
        append(entries, static_cast<quint16>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            entries.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                           qsizetype(image.width()) * 4);
        ++count;
    }
    // The header is built after the entries because the count is known only once the entries have
    // been filtered.
    QByteArray out(magic, sizeof magic);
    append(out, static_cast<quint32>(stamp.size()));
    out += stamp;
    append(out, count);
    out += entries;
    return out;
}

QByteArray currentStamp() {
    QByteArray stamp = "exe:";
    // Without the program's own file a cache could outlive the build that drew it: none is used then.
    if (!stampFile(stamp, QStringLiteral("/proc/self/exe")))
        return {};
    stamp += "theme:";
    // Each data root adds the stat result of its Adwaita index.theme, present or not, so
    // installing or updating the theme in any root changes the stamp.
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    roots << QStringLiteral("/usr/share");
    for (const QString& root : roots)
        stampFile(stamp, root + QStringLiteral("/icons/Adwaita/index.theme"));
    stamp += "fonts:" + VazeFonts::systemFamily().toUtf8() + ';' + VazeFonts::monospacedFamily().toUtf8();
    return stamp;
}

QString defaultPath() {
    return vazeUserCacheDirectory() + QStringLiteral("/vederirur/symbols.bin");
}

// A refusal is logged only when something exists at the path, so a first start with no cache file
// stays quiet.
std::optional<Images> load(const QString& path, const QByteArray& stamp) {
    QString failure;
    const auto data = vazeReadOwnFile(path, maxFileSize, {}, &failure);
    if (!data) {
        if (const QFileInfo there(path); there.exists() || there.isSymLink())
            vazeLogFileRefusal(QStringLiteral("Symbol cache refused: ") + failure);
        return std::nullopt;
    }
    return decode(*data, stamp);
}

bool save(const QString& path, const Images& images, const QByteArray& stamp) {
    const QFileInfo file(path);
    if (const auto failure = vazePrepareOwnFolder(file.absolutePath())) {
        vazeLogFileRefusal(QStringLiteral("Symbol cache refused: ") + *failure);
        return false;
    }
    // A writer killed between its temporary file and the rename left it behind.
    vazeRemoveStaleTemporaryFiles(file.absolutePath(), file.fileName());
    VazeAtomicWriteOptions options;
    options.newFileMode = 0600;
    options.resetMode = true;
    options.replaceLink = true;
    return vazeWriteFileAtomically(path, encode(images, stamp), options);
}

} // namespace VevoZov::VazeSymbolCache
