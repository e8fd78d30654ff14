#pragma once

#include "design/VazeEmblemTone.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;

namespace VevoZov {

// The drawing vocabulary of the emblems, in emblem space (100 × 100 units, y down). Every element is drawn
// in its own save/restore bracket with one paint, so nothing carries over to the next element.
namespace VazeFlatDraw {

// Fills with the non-zero winding rule.
void fill(QPainter& painter, const QPainterPath& path, const VazeFlatPaint& paint);
// Strokes with round caps and joins.
void stroke(QPainter& painter, const QPainterPath& path, qreal width, const VazeFlatPaint& paint);
void fillEllipse(QPainter& painter, const QRectF& rect, const VazeFlatPaint& paint);
void strokeEllipse(QPainter& painter, const QRectF& rect, qreal width, const VazeFlatPaint& paint);

QPainterPath line(QPointF from, QPointF to);
// Equal corner width and height.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
// The square around a circle.
QRectF circle(QPointF centre, qreal radius);
// Straight segments through the points, closed into a polygon when asked.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false);
// A circular arc; degrees from three o'clock, counter-clockwise on screen as Qt counts them.
QPainterPath arc(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees);
// Several subpaths as one element.
QPainterPath joined(std::initializer_list<QPainterPath> paths);
// A shield in the box, cut in two down its centre line with the given gap; one half or both.
QPainterPath shieldHalf(const QRectF& box, bool left, qreal gap = 0);
QPainterPath shield(const QRectF& box);

// A fixed knock-out in white glass, painted in the accent colour in a flat tone.
VazeFlatPaint knockOutOrAccent(const VazeEmblemTone& tone, qreal alpha);

// Shapes shared by several emblems.
// A screen on a stand.
void displayFrame(QPainter& painter, const VazeEmblemTone& tone);
// A page with a folded upper-right corner.
void foldedSheet(QPainter& painter, const VazeEmblemTone& tone);
// A shield in two halves with a gap on the centre line.
void splitShield(QPainter& painter, const VazeEmblemTone& tone);

} // namespace VazeFlatDraw
} // namespace VevoZov
