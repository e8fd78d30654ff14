/*
 * Remembers chosen files as small binary records in a settings map keyed by standardized path.
 * VazeBookmarkData::create stats a path to capture its device and inode, encoded packs them behind
 * a header, and decode checks and unpacks them. Save, resolve and remove each read the map and,
 * for changes, write it back under a mutex. That mutex is shared by every store with the same
 * settings file and key through a process-wide registry. The map lives in an INI QSettings file,
 * checked before each use, or in VazeUserDefaults when no file is given.
 */
#include "foundation/VazeSecurityBookmarkStore.h"

#include "foundation/VazeStoreError.h"
#include "foundation/VazeUTF8StreamDecoder.h"
#include "platform/VazeOwnFile.h"
#include "platform/VazeUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtEndian>

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace VevoZov {
namespace {

// "VZBM", a version byte, the device and the inode (big-endian), then the path in UTF-8.
constexpr char magic[] = {'V', 'Z', 'B', 'M'};
constexpr char version = 1;
// 4 magic bytes, 1 version, 8 device, 8 inode: 21 bytes, putting the device at offset 5 and the
// inode at 13.
constexpr qsizetype headerSize = 4 + 1 + 8 + 8;

void appendU64(QByteArray& out, std::uint64_t value) {
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}

// Entries are never removed, so one mutex per (domain, key) lives for the whole process. The
// user-defaults constructor passes an empty domain.
std::shared_ptr<std::mutex> lockFor(const QString& domain, const QString& key) {
    static std::mutex registryLock;
    static std::map<std::pair<QString, QString>, std::shared_ptr<std::mutex>> locks;
    const std::lock_guard guard(registryLock);
    auto& lock = locks[{domain, key}];
    if (!lock)
        lock = std::make_shared<std::mutex>();
    return lock;
}

} // namespace

std::optional<VazeBookmarkData> VazeBookmarkData::create(const QString& standardizedPath) {
    struct stat info {};
    // An empty path, which standardizedPath returns for a non-local URL, is refused before stat.
    // stat follows symbolic links, so the device and inode are the target's.
    if (standardizedPath.isEmpty() || ::stat(QFile::encodeName(standardizedPath).constData(), &info) != 0)
        return std::nullopt;
    return VazeBookmarkData{standardizedPath, static_cast<std::uint64_t>(info.st_dev),
                            static_cast<std::uint64_t>(info.st_ino)};
}

QByteArray VazeBookmarkData::encoded() const {
    const QByteArray pathBytes = path.toUtf8();
    QByteArray out;
    out.reserve(headerSize + pathBytes.size());
    out.append(magic, sizeof magic);
    out.append(version);
    appendU64(out, device);
    appendU64(out, inode);
    out.append(pathBytes);
    return out;
}

std::optional<VazeBookmarkData> VazeBookmarkData::decode(const QByteArray& bytes) {
    // Using <= rejects a record of exactly 21 bytes, meaning one with an empty path.
    if (bytes.size() <= headerSize || !bytes.startsWith(QByteArrayView(magic, sizeof magic)) ||
        bytes[4] != version)
        return std::nullopt;
    // The path is everything after the header; text that decodeValid cannot decode drops the
    // record.
    const auto path = VazeUTF8StreamDecoder::decodeValid(bytes.constData() + headerSize,
                                                         static_cast<std::size_t>(bytes.size() - headerSize));
    // Only a path we could have written: absolute and already standardised.
    if (!path || !path->startsWith(QLatin1Char('/')) || QDir::cleanPath(*path) != *path)
        return std::nullopt;
    return VazeBookmarkData{*path, qFromBigEndian<std::uint64_t>(bytes.constData() + 5),
                            qFromBigEndian<std::uint64_t>(bytes.constData() + 13)};
}

// Stores in user defaults share locks by key alone; stores in a file share them by file path and
// key.
VazeSecurityBookmarkStore::VazeSecurityBookmarkStore(QString storageKey)
    : storageKey_(std::move(storageKey)), lock_(lockFor({}, storageKey_)) {}

VazeSecurityBookmarkStore::VazeSecurityBookmarkStore(QString storageKey, QString settingsFile)
    : storageKey_(std::move(storageKey)), settingsFile_(std::move(settingsFile)),
      lock_(lockFor(*settingsFile_, storageKey_)) {}

// absoluteFilePath resolves a relative path against the current folder, and cleanPath removes "."
// and ".." parts and doubled slashes without resolving links.
QString VazeSecurityBookmarkStore::standardizedPath(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
}

QVariantMap VazeSecurityBookmarkStore::readMap() const {
    if (!settingsFileUsable())
        return {};
    // Anything but a map under the key, including nothing, reads as empty, so a later save
    // replaces it.
    const QVariant stored = settingsFile_ ? QSettings(*settingsFile_, QSettings::IniFormat).value(storageKey_)
                                          : VazeUserDefaults::value(storageKey_);
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    return stored.toMap();
}

// QSettings opens the file itself: the path is checked first (the user defaults check their own).
bool VazeSecurityBookmarkStore::settingsFileUsable() const {
    if (!settingsFile_)
        return true;
    const auto refusal = vazeCheckSettingsFile(*settingsFile_);
    if (refusal)
        vazeLogFileRefusal(QStringLiteral("Bookmark store refused: ") + *refusal);
    return !refusal;
}

void VazeSecurityBookmarkStore::writeMap(const QVariantMap& map) const {
    // A refused file is logged in settingsFileUsable and the write is then skipped without error.
    if (!settingsFileUsable())
        return;
    if (settingsFile_) {
        QSettings settings(*settingsFile_, QSettings::IniFormat);
        settings.setValue(storageKey_, map);
        settings.sync();
    } else {
        VazeUserDefaults::setValue(storageKey_, map);
    }
}

// Checks and encoding happen before the lock is taken. Saving a path again replaces its earlier
// record.
void VazeSecurityBookmarkStore::saveBookmark(const QUrl& url) {
    if (!url.isLocalFile())
        throw VazeStoreError(VazeStoreError::Kind::bookmarkNotLocalFile, url.toDisplayString());
    const QString path = standardizedPath(url);
    const auto data = VazeBookmarkData::create(path);
    if (!data)
        throw VazeStoreError(VazeStoreError::Kind::bookmarkTargetMissing, path);
    const QByteArray bytes = data->encoded();
    const std::lock_guard guard(*lock_);
    QVariantMap map = readMap();
    map.insert(path, bytes);
    writeMap(map);
}

QList<QUrl> VazeSecurityBookmarkStore::resolveAllBookmarks() const {
    QVariantMap map;
    {
        // Only the read is locked; decoding and the existence checks run on the copy.
        const std::lock_guard guard(*lock_);
        map = readMap();
    }
    QList<QUrl> resolved;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QByteArray)
            continue;
        const auto data = VazeBookmarkData::decode(it.value().toByteArray());
        // A target replaced since (another device or inode) is the stale case and still resolves.
        if (data && QFileInfo::exists(data->path))
            resolved.append(QUrl::fromLocalFile(data->path));
    }
    // Sorts by path text, so the result does not depend on the stored map's order.
    std::stable_sort(resolved.begin(), resolved.end(),
                     [](const QUrl& a, const QUrl& b) { return a.path() < b.path(); });
    return resolved;
}

// The path must equal the stored key exactly, which is the standardized form; any other spelling
// removes nothing.
void VazeSecurityBookmarkStore::removeBookmark(const QString& path) {
    const std::lock_guard guard(*lock_);
    QVariantMap map = readMap();
    // Only a change is written: a value of another shape under the key stays as it was.
    if (map.remove(path) > 0)
        writeMap(map);
}

} // namespace VevoZov
