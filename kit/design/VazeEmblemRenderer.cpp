/*
 * Rasterises app emblems and keeps them in a process-wide cache. image() turns a point size and
 * scale into a pixel size and looks up the key in a mutex-guarded QCache. On a miss it calls
 * rasterize(), which maps emblem space onto a transparent image and has drawFlatEmblem() pick the
 * family whose artwork draws the identity. The lock is released while drawing, so two threads can
 * render the same key; the later one returns the copy that is already cached. pngData() and
 * tinted() work on the same pixels outside the cache.
 */
#include "design/VazeEmblemRenderer.h"

#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QBuffer>
#include <QCache>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace VevoZov::VazeEmblemRenderer {

namespace {

// The cache and the mutex that every access to it takes. QCache owns the images inserted into it
// and evicts entries beyond cacheCountLimit.
struct ImageCache {
    std::mutex mutex;
    QCache<QString, VazeEmblemImage> images{cacheCountLimit};
};

// A function-local static, built on the first call, so all callers share one cache.
ImageCache& imageCache() {
    static ImageCache cache;
    return cache;
}

// The media emblem composed here rather than in its family: a play triangle and a dot on a screen.
void drawPlay(QPainter& painter, const VazeEmblemTone& tone) {
    VazeFlatDraw::displayFrame(painter, tone);
    QPainterPath triangle({44, 36.5});
    triangle.lineTo(60, 44.5);
    triangle.lineTo(44, 52.5);
    triangle.closeSubpath();
    VazeFlatDraw::fill(painter, triangle, tone.primary());
    VazeFlatDraw::fillEllipse(painter, {27.8, 30.3, 6.4, 6.4}, tone.accent());
}

} // namespace

// Returns at the first family that draws the identity. vazePlay is drawn here before the media
// artwork is asked. Any identity outside productivity and media falls to the system and network
// artwork, whose result is returned.
bool drawFlatEmblem(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    if (VazeEmblemArtworkProductivity::draw(identity, painter, tone))
        return true;
    if (emblemFamily(identity) == VazeEmblemFamily::media) {
        if (identity == VazeAppIdentity::vazePlay) {
            drawPlay(painter, tone);
            return true;
        }
        return VazeEmblemArtworkMedia::draw(identity, painter, tone);
    }
    return VazeEmblemArtworkSystemNet::draw(identity, painter, tone);
}

qreal effectivePointSize(qreal pointSize) {
    return std::isnan(pointSize) ? 10 : std::max<qreal>(pointSize, 10);
}

int pixelSize(qreal pointSize, qreal scale) {
    const qreal clampedScale = std::isnan(scale) ? 3 : std::clamp<qreal>(scale, 1, 3);
    // Example: point size 16 at scale 2 gives 32. Point size 4 at scale 0.5 counts as 10 × 1 = 10
    // and is raised to 16 below.
    const qreal pixels = std::round(effectivePointSize(pointSize) * clampedScale);
    // Written as a negated test so that an infinite point size, which makes pixels infinite, also
    // yields 0.
    if (!(pixels <= maximumPixelSize))
        return 0;
    return std::max(int(pixels), 16);
}

QString cacheKey(VazeAppIdentity identity, int pixelSize, bool asTemplate) {
    QString key;
    key.reserve(32);
    key.append(identity.rawValueView()).append(u'_').append(QString::number(pixelSize));
    key.append(asTemplate ? QStringView(u"_tpl") : QStringView(u"_glass"));
    return key;
}

QImage rasterize(VazeAppIdentity identity, int pixelSize, const VazeEmblemTone& tone) {
    if (pixelSize < 1 || pixelSize > maximumPixelSize)
        return {};
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // The fresh transparent image is the emblem's own layer: cut-outs erase only what the emblem drew.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The 20…80 box onto 88 % of the side; emblem space is y down like the image, so no flip.
    const qreal k = pixelSize * 0.88 / 60;
    painter.translate(pixelSize / 2.0, pixelSize / 2.0);
    painter.scale(k, k);
    painter.translate(-50, -50);
    drawFlatEmblem(identity, painter, tone);
    return image;
}

VazeEmblemImage image(VazeAppIdentity identity, qreal pointSize, qreal scale, bool asTemplate) {
    const int pixels = pixelSize(pointSize, scale);
    if (pixels == 0)
        return {QImage(), asTemplate};
    const QString key = cacheKey(identity, pixels, asTemplate);
    ImageCache& cache = imageCache();
    {
        // Only the lookup holds the lock. The hit is copied before the lock is released, since
        // QCache may delete its objects on later inserts.
        std::lock_guard lock(cache.mutex);
        if (const VazeEmblemImage* hit = cache.images.object(key))
            return *hit;
    }
    // Drawn without the lock, in the default white-glass tone. The template flag changes only the
    // key and the flag, not the pixels.
    VazeEmblemImage made{rasterize(identity, pixels), asTemplate};
    if (made.image.isNull())
        return made;
    // Pixels per point: 16 px for a 10 pt emblem gives 1.6, so size() reports 10 × 10.
    made.image.setDevicePixelRatio(pixels / effectivePointSize(pointSize));
    std::lock_guard lock(cache.mutex);
    // Another thread may have made the same key meanwhile: every caller gets the one cached image.
    if (const VazeEmblemImage* hit = cache.images.object(key))
        return *hit;
    // QCache takes ownership of the heap copy, and the caller gets its own copy.
    cache.images.insert(key, new VazeEmblemImage(made));
    return made;
}

QByteArray pngData(VazeAppIdentity identity, int pixelSize) {
    // Not cached and given no device pixel ratio.
    const QImage image = rasterize(identity, pixelSize);
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return data;
}

QImage tinted(const QImage& templateImage, const QColor& color) {
    if (templateImage.isNull())
        return {};
    // SourceIn keeps each pixel's existing alpha and replaces its colour, so the mask's coverage
    // and antialiasing survive in the new colour. The rectangle is in device-independent units,
    // the units the painter uses on an image with a pixel ratio.
    QImage result = templateImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), color);
    return result;
}

int cachedImageCount() {
    std::lock_guard lock(imageCache().mutex);
    return int(imageCache().images.count());
}

// Images already returned stay valid, since callers hold their own copies.
void clearCache() {
    std::lock_guard lock(imageCache().mutex);
    imageCache().images.clear();
}

} // namespace VevoZov::VazeEmblemRenderer
