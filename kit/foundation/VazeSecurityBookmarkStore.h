#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace VevoZov {

// Our bookmark data: the standardised path of a file or folder with the device and inode it had when it
// was remembered, stored as a small versioned record.
struct VazeBookmarkData {
    QString path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    // The record of what now exists at the standardised path; nothing when the path does not exist.
    static std::optional<VazeBookmarkData> create(const QString& standardizedPath);
    QByteArray encoded() const;
    // The record, or nothing for bytes that are not bookmark data of this version.
    static std::optional<VazeBookmarkData> decode(const QByteArray& bytes);
    bool operator==(const VazeBookmarkData&) const = default;
};

// Remembers files and folders the user chose, as one path → bookmark data map under the caller's key in
// the user defaults (or in a settings file the caller names). It keeps no copy: every call reads the
// current value, so stores over the same key see each other's writes. Values in the map that are not
// bookmark data (written by another program) are skipped and kept as they are.
class VazeSecurityBookmarkStore {
public:
    explicit VazeSecurityBookmarkStore(QString storageKey);
    VazeSecurityBookmarkStore(QString storageKey, QString settingsFile);
    VazeSecurityBookmarkStore(const VazeSecurityBookmarkStore&) = delete;
    VazeSecurityBookmarkStore& operator=(const VazeSecurityBookmarkStore&) = delete;

    // Stores the bookmark of a local file or folder under its standardised path, replacing an older entry
    // of that path. Throws VazeStoreError for a URL that is not a local file or a path that does not exist;
    // nothing is stored then.
    void saveBookmark(const QUrl& url);
    // The remembered files and folders that still exist, sorted by path. A moved-away or deleted target is
    // left out but stays stored; a replaced one (another device or inode at the path) is returned as well.
    QList<QUrl> resolveAllBookmarks() const;
    // Removes the entry stored under exactly this path text (it is not standardised).
    void removeBookmark(const QString& path);

    // Runs the body and returns its result or passes its exception on. Linux has no security scope to
    // enter, so the body simply runs.
    template <class Body>
    static decltype(auto) withScopedAccess(const QUrl& url, Body&& body) {
        static_cast<void>(url);
        return std::forward<Body>(body)();
    }

    // The path the URL is stored under: absolute, "." and ".." resolved lexically, no trailing slash,
    // symbolic links left as they are.
    static QString standardizedPath(const QUrl& url);

private:
    // The stored map; empty when the key is absent or holds something else.
    QVariantMap readMap() const;
    void writeMap(const QVariantMap& map) const;
    bool settingsFileUsable() const;

    QString storageKey_;
    std::optional<QString> settingsFile_;
    // Shared by every store over the same key and domain, so their read-modify-write cycles never interleave.
    std::shared_ptr<std::mutex> lock_;
};

} // namespace VevoZov
