#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

// Rendered symbols kept on disk between starts, so the first window draws them without parsing the
// theme's SVGs or loading the fonts of the glyph symbols. The file is a cache: anything that does not read
// whole and for this build, scale and theme is ignored and written again.
namespace VevoZov::VazeSymbolCache {

inline constexpr int maxEntries = 512;
inline constexpr int maxSide = 256;
inline constexpr qsizetype maxFileSize = 4 << 20;

// Symbol key (name, size, colour, ratio) → its image, ARGB32 premultiplied.
using Images = QHash<QString, QImage>;

// The images of a cache file written for `stamp`, or nothing when the file is of another stamp, damaged or
// over the limits.
std::optional<Images> decode(const QByteArray& data, const QByteArray& stamp);
// The file for `images` (the first maxEntries of them whose images are within the limits).
QByteArray encode(const Images& images, const QByteArray& stamp);

// What a cache file must match: this executable's file, the icon theme's files and the font families the
// glyph symbols use. Empty when the executable's file cannot be told: no cache is used then.
QByteArray currentStamp();

// The cache file in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
QString defaultPath();

// Reads the file at path for `stamp`: nothing when absent, unsafe or unusable.
std::optional<Images> load(const QString& path, const QByteArray& stamp);
// Writes images to path (its folder made the user's own first); whether it was written.
bool save(const QString& path, const Images& images, const QByteArray& stamp);

} // namespace VevoZov::VazeSymbolCache
