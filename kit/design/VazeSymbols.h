#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

class QPainter;

// The design's system symbol names ("globe", "doc.on.doc", …) drawn with the desktop's symbolic icons:
// one table maps each name to a freedesktop icon of the Adwaita symbolic set, rendered from its SVG at
// the requested size and tinted to one colour. The few names the theme has nothing for the kit draws itself
// (VazeSymbolDrawings).
namespace VevoZov::VazeSymbols {

struct Entry {
    QString symbol;
    // The freedesktop icon name, or empty where the symbol is drawn by the kit.
    QString themeIcon;
    // The kit's drawing (see VazeSymbolDrawings) where themeIcon is empty.
    void (*draw)(QPainter&) = nullptr;
};

// Every symbol name the kit and the application use, in table order.
const std::vector<Entry>& table();

bool contains(QStringView symbol);
// The SVG file the symbol is drawn from, or empty when the kit draws it (or the theme is not installed).
QString themeFile(QStringView symbol);

// Draws the symbol fitted into rect (square, centred) in one colour, sharp at the painter's device scale.
// An unknown name draws nothing; the tests check that every name the kit and the application pass is known.
void paint(QPainter& painter, QStringView symbol, const QRectF& rect, const QColor& color);
// The symbol as a tinted pixmap of pixelSize logical pixels at the device pixel ratio; cached. Like all
// painting, GUI thread only.
QPixmap pixmap(QStringView symbol, int pixelSize, const QColor& color, qreal devicePixelRatio = 1);

// The name of one rendered symbol in the caches.
QString cacheKey(QStringView symbol, int pixelSize, const QColor& color, qreal devicePixelRatio);

// Keeps rendered symbols in the cache file at path (see VazeSymbolCache) from now on: symbols found there
// are not rendered again, and a few seconds after a symbol had to be rendered the file is written anew.
// An empty path stops using a file.
void useDiskCache(const QString& path);
// Writes the cache file now if a symbol was rendered since it was read or last written.
void saveDiskCache();

} // namespace VevoZov::VazeSymbols
