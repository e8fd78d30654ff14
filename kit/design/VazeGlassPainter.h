#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>

class QPainter;

// The one painting helper of the glass components: continuous ("squircle") corners, borders of width 1
// drawn inside the shape, and soft drop shadows. Sizes are logical pixels.
namespace VevoZov::VazeGlassPainter {

// A rectangle with continuous corners. A radius too large for the continuous curve to fit in half the
// shorter side eases into a circular corner, and at half the shorter side gives a capsule.
QPainterPath continuousRect(const QRectF& rect, qreal radius);
// A capsule: both ends as round as the height (or width) allows.
QPainterPath capsule(const QRectF& rect);

// Fills the rounded rectangle, then strokes its outline inside the shape with width 1. Either colour may be
// transparent to skip that step. A radius below 0 draws a capsule.
void paintShape(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& border);
// The same, for a paint event that exposed only `exposed` (in the painter's coordinates, no other
// transform): when that lies wholly inside the shape, clear of its corners and border, it is one plain
// fill of the same pixels. A keystroke repaints a text area's few rows, not its whole card.
void paintShape(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
                const QRect& exposed);

// A blurred copy of the path's silhouette behind it, the way a design tool's shadow of this blur radius
// looks (a Gaussian of sigma radius / 2), moved by offset.
void paintShadow(QPainter& painter, const QPainterPath& path, const QColor& color, qreal blurRadius,
                 const QPointF& offset);

// The base under glass that floats over any window (menus, tooltips) rather than over the ground: dark, so
// the glass on it stays legible whatever lies below.
QColor floatingBase();
// A floating glass panel: the dark base, then the inactive glass fill with the subtle border.
void paintFloatingPanel(QPainter& painter, const QRectF& rect, qreal radius);

// The device pixels per logical pixel the painter draws at (2 on a 2x screen or image).
qreal deviceScale(const QPainter& painter);

// The window shape of a rounded panel, for a window cut to it where no compositing manager shows
// transparent pixels.
QRegion windowShape(const QRectF& rect, qreal radius);

// Capsule radius marker for paintShape.
inline constexpr qreal kCapsule = -1;

} // namespace VevoZov::VazeGlassPainter
