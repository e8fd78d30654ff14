#include "design/VazeGlassPainter.h"

#include "design/VazeGlassTokens.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace VevoZov::VazeGlassPainter {

namespace {

// How far a continuous corner reaches along each edge, in radii.
constexpr qreal kReach = 1.52866483;

// One corner as seen from the top-right: (distance from the right edge, distance from the top edge) in
// radii, from the point on the top edge to the point on the right edge. The curve is symmetric about the
// corner's diagonal. Segments: cubic, line, cubic, line, cubic.
struct CornerPoint {
    qreal a;
    qreal b;
};
constexpr std::array<CornerPoint, 12> kCorner{{
    {kReach, 0},
    {1.08849323, 0},
    {0.86840689, 0},
    {0.66993427, 0.06549600},
    {0.63149399, 0.07491100},
    {0.37282392, 0.16905899},
    {0.16905899, 0.37282392},
    {0.07491100, 0.63149399},
    {0.06549600, 0.66993427},
    {0, 0.86840689},
    {0, 1.08849323},
    {0, kReach},
}};

// Adds one corner. `map` turns (along the incoming edge, along the outgoing edge) distances into a point.
template <typename Map>
void addCorner(QPainterPath& path, qreal r, Map map) {
    auto p = [&](int i) {
        return map(kCorner[static_cast<std::size_t>(i)].a * r, kCorner[static_cast<std::size_t>(i)].b * r);
    };
    path.lineTo(p(0));
    path.cubicTo(p(1), p(2), p(3));
    path.lineTo(p(4));
    path.cubicTo(p(5), p(6), p(7));
    path.lineTo(p(8));
    path.cubicTo(p(9), p(10), p(11));
}

// Circular corners of radius r (Qt's own rounded rectangle).
QPainterPath circularRect(const QRectF& rect, qreal r) {
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

QPainterPath continuousRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    radius = std::clamp(radius, qreal(0), half);
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    // The continuous curve needs kReach × r of straight edge per corner; where it does not fit, the corner
    // is circular (a capsule's ends are half circles).
    if (radius * kReach > half)
        return circularRect(rect, radius);
    const qreal l = rect.left(), t = rect.top(), rr = rect.right(), bb = rect.bottom();
    path.moveTo(l + radius * kReach, t);
    addCorner(path, radius, [&](qreal a, qreal b) { return QPointF(rr - a, t + b); });
    addCorner(path, radius, [&](qreal a, qreal b) { return QPointF(rr - b, bb - a); });
    addCorner(path, radius, [&](qreal a, qreal b) { return QPointF(l + a, bb - b); });
    addCorner(path, radius, [&](qreal a, qreal b) { return QPointF(l + b, t + a); });
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return continuousRect(rect, std::min(rect.width(), rect.height()) / 2);
}

void paintShape(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& border) {
    const bool isCapsule = radius < 0;
    const auto shape = [&](const QRectF& r, qreal rad) {
        return isCapsule ? capsule(r) : continuousRect(r, rad);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0)
        painter.fillPath(shape(rect, radius), fill);
    if (border.alpha() > 0) {
        // A width-1 stroke centred on an outline inset by half a pixel lies wholly inside the shape.
        QPen pen(border, 1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(qreal(0), radius - 0.5)));
    }
    painter.restore();
}

void paintShape(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
                const QRect& exposed) {
    // Pixels a pixel clear of the border's inner edge are wholly covered by the fill and untouched by the
    // border: there the shape is one plain fill.
    if (radius >= 0 && !exposed.isEmpty() &&
        continuousRect(rect.adjusted(1, 1, -1, -1), std::max(qreal(0), radius - 1))
            .contains(QRectF(exposed).adjusted(-1, -1, 1, 1))) {
        if (fill.alpha() > 0)
            painter.fillRect(exposed, fill);
        return;
    }
    paintShape(painter, rect, radius, fill, border);
}

qreal deviceScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    return scale > 0 ? scale : 1;
}

namespace {

// Three box blurs approximate a Gaussian; one pass over each row and each column of the alpha channel.
void boxBlurAlpha(QImage& image, int radius) {
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k)
                line[static_cast<std::size_t>(k)] = at(i, k);
            int sum = 0;
            const int window = 2 * radius + 1;
            for (int k = -radius; k <= radius; ++k)
                sum += (k >= 0 && k < length) ? line[static_cast<std::size_t>(k)] : 0;
            for (int k = 0; k < length; ++k) {
                at(i, k) = sum / window;
                const int out = k - radius, in = k + radius + 1;
                if (out >= 0)
                    sum -= line[static_cast<std::size_t>(out)];
                if (in < length)
                    sum += line[static_cast<std::size_t>(in)];
            }
        }
    };
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) -> uchar& { return bits[y * stride + x]; });
        pass(w, h, [&](int x, int y) -> uchar& { return bits[y * stride + x]; });
    }
}

} // namespace

void paintShadow(QPainter& painter, const QPainterPath& path, const QColor& color, qreal blurRadius,
                 const QPointF& offset) {
    const qreal scale = deviceScale(painter);
    const qreal margin = std::ceil(blurRadius * 1.5) + 1;
    const QRectF bounds = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize size(static_cast<int>(std::ceil(bounds.width() * scale)),
                     static_cast<int>(std::ceil(bounds.height() * scale)));
    if (size.isEmpty())
        return;
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.fillPath(path, Qt::black);
    }
    // A box of width 2r+1 three times has the variance of a Gaussian of sigma ≈ r; sigma is half the radius.
    boxBlurAlpha(mask, static_cast<int>(std::lround(blurRadius / 2 * scale)));
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(color);
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    shadow.setDevicePixelRatio(scale);
    painter.drawImage(bounds.topLeft() + offset, shadow);
}

QColor floatingBase() {
    return QColor::fromRgbF(0.09f, 0.09f, 0.11f, 0.96f);
}

void paintFloatingPanel(QPainter& painter, const QRectF& rect, qreal radius) {
    paintShape(painter, rect, radius, floatingBase(), Qt::transparent);
    paintShape(painter, rect, radius, VazeGlassTokens::surface2(), VazeGlassTokens::borderSubtle());
}

QRegion windowShape(const QRectF& rect, qreal radius) {
    return QRegion(continuousRect(rect, radius).toFillPolygon().toPolygon());
}

} // namespace VevoZov::VazeGlassPainter
