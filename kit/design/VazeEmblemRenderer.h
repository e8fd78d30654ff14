#pragma once

#include "design/VazeAppIdentity.h"
#include "design/VazeEmblemTone.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

namespace VevoZov {

// A rendered emblem: premultiplied ARGB pixels whose device pixel ratio makes the image measure its point
// size. A template image is a mask, tinted where it is shown.
struct VazeEmblemImage {
    QImage image;
    bool isTemplate = false;

    QSizeF size() const { return image.deviceIndependentSize(); }
};

// Turns an identity into its emblem: drawn in a 100 × 100 emblem space (y down) whose 20…80 box fills 88 %
// of the image's side, always in the white-glass tone, and kept in a process-wide cache of 256 images.
namespace VazeEmblemRenderer {

// Larger bitmaps are not made (an image or PNG of that size comes back empty).
inline constexpr int maximumPixelSize = 8192;
inline constexpr int cacheCountLimit = 256;

// Draws into a painter already in emblem space: productivity first, then the media identities, then the
// system and network family. False, with nothing drawn, when none of them draws the identity.
bool drawFlatEmblem(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone);

// The point size counts as at least 10 (10 when not a number); the scale is kept within 1 … 3 (3 when not
// a number).
qreal effectivePointSize(qreal pointSize);
// The point size times the scale, rounded half away from zero, at least 16; 0 when it cannot be made.
int pixelSize(qreal pointSize, qreal scale);
// "<raw value>_<pixel size>_glass", or "…_tpl" for the template variant.
QString cacheKey(VazeAppIdentity identity, int pixelSize, bool asTemplate);

// The cached image for the identity's pixel size and template flag, rendered on a miss. The point size is
// not part of the key: a hit measures the point size it was first made for. Empty for sizes that cannot
// be rendered. Safe from any thread.
VazeEmblemImage image(VazeAppIdentity identity, qreal pointSize, qreal scale, bool asTemplate);

// A fresh, uncached PNG of pixelSize × pixelSize pixels with alpha; empty when it cannot be made.
QByteArray pngData(VazeAppIdentity identity, int pixelSize);

// The one place that rasterises: a transparent pixelSize² image with the emblem drawn in the tone; a null
// image for sizes outside 1 … maximumPixelSize or when the pixels cannot be allocated.
QImage rasterize(VazeAppIdentity identity, int pixelSize,
                 const VazeEmblemTone& tone = VazeEmblemTone::whiteGlass());

// A template image painted in one colour, keeping its coverage.
QImage tinted(const QImage& templateImage, const QColor& color);

// For tests and memory pressure.
int cachedImageCount();
void clearCache();

} // namespace VazeEmblemRenderer
} // namespace VevoZov
