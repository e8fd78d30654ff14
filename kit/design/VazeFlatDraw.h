#pragma once

#include "design/VazeEmblemTone.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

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
