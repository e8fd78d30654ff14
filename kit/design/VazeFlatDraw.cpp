/*
 * Provides the primitives the emblem artwork draws with, plus a few shared shapes. Path builders
 * only return geometry. fill, stroke and their ellipse forms each go through element(), which
 * saves the painter, turns a VazeFlatPaint into a colour or a destination-out knock-out, sets pen
 * or brush, draws and restores. A knock-out erases only what earlier elements put on the same
 * layer, so a shared shape draws its base before the details that cut into it.
 */
#include "design/VazeFlatDraw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace VevoZov::VazeFlatDraw {

namespace {

// Sets the paint's colour and blend mode on a painter whose state the caller has saved.
QColor applyPaint(QPainter& painter, const VazeFlatPaint& paint) {
    // A colour paint leaves the composition mode as the painter had it.
    if (paint.kind == VazeFlatPaint::Kind::color)
        return paint.colorValue;
    // Under destination-out only the source alpha counts: it removes that fraction of the coverage
    // below, so the black itself is never seen.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // A NaN or infinite alpha erases nothing; any other alpha is kept within 0 … 1.
    const qreal alpha = std::isfinite(paint.cutoutAlpha) ? std::clamp(paint.cutoutAlpha, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// One element: its own bracket, one paint, filled (no pen) or stroked (round caps and joins, no brush).
template <typename Draw>
void element(QPainter& painter, const VazeFlatPaint& paint, std::optional<qreal> strokeWidth, Draw draw) {
    painter.save();
    const QColor color = applyPaint(painter, paint);
    // A width makes a stroke with no brush. Without one the shape is filled with no pen, so a
    // filled outline gets no extra border.
    if (strokeWidth) {
        painter.setPen(QPen(color, *strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    }
    draw();
    painter.restore();
}

} // namespace

void fill(QPainter& painter, const QPainterPath& path, const VazeFlatPaint& paint) {
    // A copy, so the caller's path keeps its own rule. Qt paths default to odd-even, which would
    // leave holes where subpaths overlap, such as those from joined().
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    element(painter, paint, std::nullopt, [&] { painter.drawPath(winding); });
}

void stroke(QPainter& painter, const QPainterPath& path, qreal width, const VazeFlatPaint& paint) {
    element(painter, paint, width, [&] { painter.drawPath(path); });
}

void fillEllipse(QPainter& painter, const QRectF& rect, const VazeFlatPaint& paint) {
    element(painter, paint, std::nullopt, [&] { painter.drawEllipse(rect); });
}

void strokeEllipse(QPainter& painter, const QRectF& rect, qreal width, const VazeFlatPaint& paint) {
    element(painter, paint, width, [&] { painter.drawEllipse(rect); });
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QRectF circle(QPointF centre, qreal radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed) {
    QPainterPath path;
    // An empty list gives an empty path, which also keeps begin() + 1 from running past the end.
    if (points.size() == 0)
        return path;
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath arc(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees) {
    QPainterPath path;
    const QRectF box = circle(centre, radius);
    // arcMoveTo places the start on the circle, so the path holds only the arc.
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, sweepDegrees);
    return path;
}

QPainterPath joined(std::initializer_list<QPainterPath> paths) {
    QPainterPath all;
    for (const QPainterPath& path : paths)
        all.addPath(path);
    return all;
}

QPainterPath shieldHalf(const QRectF& box, bool left, qreal gap) {
    // Drawn from the left edge; the right half is the mirror image across the centre line.
    const auto x = [&](qreal fromEdge) { return left ? box.left() + fromEdge : box.right() - fromEdge; };
    const qreal inner = box.width() / 2 - gap / 2, h = box.height(), top = box.top();
    QPainterPath half({x(inner), top});
    half.lineTo(x(0), top + 0.158 * h);
    half.cubicTo(x(0), top + 0.5 * h, x(0.148 * box.width()), top + 0.8 * h, x(inner), top + h);
    half.closeSubpath();
    return half;
}

QPainterPath shield(const QRectF& box) {
    const qreal h = box.height(), top = box.top(), w = box.width();
    // Runs from the top centre down to the left shoulder and curves to the bottom centre, then
    // mirrors back up to the right shoulder. The close draws the top-right edge back to the start.
    QPainterPath outline({box.center().x(), top});
    outline.lineTo(box.left(), top + 0.158 * h);
    outline.cubicTo(box.left(), top + 0.5 * h, box.left() + 0.148 * w, top + 0.8 * h, box.center().x(),
                    top + h);
    outline.cubicTo(box.right() - 0.148 * w, top + 0.8 * h, box.right(), top + 0.5 * h, box.right(),
                    top + 0.158 * h);
    outline.closeSubpath();
    return outline;
}

VazeFlatPaint knockOutOrAccent(const VazeEmblemTone& tone, qreal alpha) {
    // Unlike tone.cutout(), the alpha is used as given, without the 1.15 factor or the 0.55 floor.
    return tone.isWhiteGlass ? VazeFlatPaint::cutout(alpha) : tone.accent();
}

void displayFrame(QPainter& painter, const VazeEmblemTone& tone) {
    // Filled with the soft paint first and stroked after, so the 3-unit outline lies over the
    // fill; the bar below it is the stand.
    const QPainterPath screen = roundedRect({21, 25, 58, 39}, 8.5);
    fill(painter, screen, tone.soft());
    stroke(painter, screen, 3, tone.primary());
    fill(painter, roundedRect({38, 70, 24, 4.6}, 2.3), tone.primaryAlpha(0.82));
}

void foldedSheet(QPainter& painter, const VazeEmblemTone& tone) {
    QPainterPath sheet({33, 22});
    sheet.lineTo(56, 22);
    sheet.lineTo(73, 39);
    sheet.lineTo(73, 72);
    sheet.cubicTo(73, 75.3, 70.3, 78, 67, 78);
    sheet.lineTo(33, 78);
    sheet.cubicTo(29.7, 78, 27, 75.3, 27, 72);
    sheet.lineTo(27, 28);
    sheet.cubicTo(27, 24.7, 29.7, 22, 33, 22);
    sheet.closeSubpath();
    fill(painter, sheet, tone.primary());

    // The fold triangle lies on the sheet's cut corner. Drawing it after the sheet lets a
    // white-glass knock-out erase 0.55 of the sheet there, while a flat tone paints it in the
    // accent colour.
    QPainterPath fold({56, 22});
    fold.lineTo(56, 34);
    fold.cubicTo(56, 36.8, 58.2, 39, 61, 39);
    fold.lineTo(73, 39);
    fold.closeSubpath();
    fill(painter, fold, knockOutOrAccent(tone, 0.55));
}

void splitShield(QPainter& painter, const VazeEmblemTone& tone) {
    // The halves stand 2.6 units apart about x = 50 (48.7 and 51.3). The right half uses the mid
    // paint, so the two read as different shades of the primary.
    QPainterPath left({48.7, 23});
    left.lineTo(27, 31.4);
    left.cubicTo(27, 49.4, 33.8, 65.4, 48.7, 76);
    left.closeSubpath();
    fill(painter, left, tone.primary());

    QPainterPath right({51.3, 23});
    right.lineTo(73, 31.4);
    right.cubicTo(73, 49.4, 66.2, 65.4, 51.3, 76);
    right.closeSubpath();
    fill(painter, right, tone.mid());
}

} // namespace VevoZov::VazeFlatDraw
