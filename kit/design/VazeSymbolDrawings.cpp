/*
 * Draws the application's symbols as vector paths on a 16 by 16 grid, each public function
 * painting one symbol in the colour of the caller's current brush. SymbolInk reads that colour
 * once and provides the shared ways to paint it: stroked outlines, solid fills, font glyphs, and
 * knock-outs that cut a widened mark out of a filled shape. All coordinates are grid units, so to
 * get another size a caller scales the painter first.
 */
#include "design/VazeSymbolDrawings.h"

#include "design/VazeFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace VevoZov::VazeSymbolDrawings {

namespace {

// The 16 by 16 box every drawing is laid out in; its centre (8, 8) is where glyphs and crosses are
// placed.
const QRectF grid(0, 0, 16, 16);

// The pieces the drawings share, in the ink the painter's brush holds when the drawing starts.
class SymbolInk {
public:
    // The ink is taken from the brush before any method changes the pen or brush, so a later
    // outline() or solid() call does not alter it.
    explicit SymbolInk(QPainter& p) : p_(p), ink_(p.brush().color()) {}

    QPainter& painter() { return p_; }
    const QColor& ink() const { return ink_; }

    // Strokes in the ink with round ends, nothing filled.
    void outline(qreal width = 1.6) {
        // The pen and brush stay set after the call and nothing restores them, so the caller's
        // following draw calls use this style.
        p_.setPen(QPen(ink_, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::NoBrush);
    }
    // Fills in the ink, no stroke.
    void solid() {
        p_.setPen(Qt::NoPen);
        p_.setBrush(ink_);
    }
    // fillPath uses the ink directly and ignores the current pen and brush, so it works whichever
    // style was set last.
    void fill(const QPainterPath& path) { p_.fillPath(path, ink_); }

    // A glyph of the design's font centred in the grid, for the code-like symbols.
    void glyph(const QString& text, qreal size, QFont::Weight weight, bool mono) {
        fill(centredText(text, mono ? VazeFonts::monospaced(size, weight) : VazeFonts::system(size, weight)));
    }
    // Cuts the shape's inner drawing out of a filled shape, like a ".fill" symbol's knocked-out mark.
    void knockOut(const QPainterPath& shape, const QPainterPath& mark) {
        // The mark is widened into a 1.8-unit band with round ends before it is subtracted, so
        // even an open path such as a cross cuts a gap of that width.
        QPainterPathStroker stroker;
        stroker.setWidth(1.8);
        stroker.setCapStyle(Qt::RoundCap);
        fill(shape.subtracted(stroker.createStroke(mark)));
    }
    // A mark of one to two characters in a rounded square or a circle: filled with the mark cut out, or
    // an outlined frame around the mark.
    void glyphTile(const QString& text, qreal size, bool filled, bool round) {
        QPainterPath frame;
        if (round)
            frame.addEllipse(grid.adjusted(1, 1, -1, -1));
        else
            frame.addRoundedRect(grid.adjusted(1, 1, -1, -1), 3.5, 3.5);
        const QPainterPath mark = centredText(text, VazeFonts::monospaced(size, QFont::Bold));
        if (filled) {
            // Here the glyph outline itself is subtracted, not a widened stroke, so the mark shows
            // through at the font's own stroke width.
            fill(frame.subtracted(mark));
            return;
        }
        outline(1.4);
        QPainterPath ring;
        // The ring sits 1.2 in from the grid edge, so half of the 1.4 pen (0.7) puts its outer
        // edge at 0.5 and keeps it inside the grid.
        if (round)
            ring.addEllipse(grid.adjusted(1.2, 1.2, -1.2, -1.2));
        else
            ring.addRoundedRect(grid.adjusted(1.2, 1.2, -1.2, -1.2), 3.3, 3.3);
        p_.drawPath(ring);
        fill(mark);
    }

private:
    // Hinting is turned off so the outline is not snapped for one pixel size. addText puts the
    // baseline at y 0, so without the translation the glyph would sit above the grid; the
    // translation moves the bounding-box centre onto (8, 8).
    static QPainterPath centredText(const QString& text, QFont font) {
        font.setHintingPreference(QFont::PreferNoHinting);
        QPainterPath path;
        path.addText(0, 0, font, text);
        path.translate(grid.center() - path.boundingRect().center());
        return path;
    }

    QPainter& p_;
    QColor ink_;
};

// A four-pointed star with curved sides.
QPainterPath sparkle(QPointF c, qreal r) {
    // Four quadratic curves run from the top to the right, bottom, left and back to the top. Each
    // bends toward a control point 0.16 r from the centre on a diagonal, so the sides pinch
    // inward; with r 6 that point is 0.96 off the centre on each axis.
    QPainterPath s;
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x() + r * 0.16, c.y() - r * 0.16, c.x() + r, c.y());
    s.quadTo(c.x() + r * 0.16, c.y() + r * 0.16, c.x(), c.y() + r);
    s.quadTo(c.x() - r * 0.16, c.y() + r * 0.16, c.x() - r, c.y());
    s.quadTo(c.x() - r * 0.16, c.y() - r * 0.16, c.x(), c.y() - r);
    return s;
}

// Two separate strokes from corner to corner of a 2r square through c. The path encloses no area,
// so it shows only when stroked or widened.
QPainterPath cross(QPointF c, qreal r) {
    QPainterPath x;
    x.moveTo(c.x() - r, c.y() - r);
    x.lineTo(c.x() + r, c.y() + r);
    x.moveTo(c.x() + r, c.y() - r);
    x.lineTo(c.x() - r, c.y() + r);
    return x;
}

QPainterPath disc() {
    QPainterPath path;
    path.addEllipse(grid.adjusted(0.5, 0.5, -0.5, -0.5));
    return path;
}

} // namespace

void xmarkCircleFill(QPainter& p) {
    SymbolInk(p).knockOut(disc(), cross(grid.center(), 3));
}

void arrowDownCircleFill(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(8, 4);
    arrow.lineTo(8, 11.6);
    arrow.moveTo(4.8, 8.6);
    arrow.lineTo(8, 11.8);
    arrow.lineTo(11.2, 8.6);
    SymbolInk(p).knockOut(disc(), arrow);
}

void xmarkOctagonFill(QPainter& p) {
    QPainterPath octagon;
    // k is where each cut corner ends, so the straight edges run from 4.7 to 11.3 along every
    // side, 0.5 in from the grid edge.
    const qreal k = 4.7;
    octagon.moveTo(k, 0.5);
    octagon.lineTo(16 - k, 0.5);
    octagon.lineTo(15.5, k);
    octagon.lineTo(15.5, 16 - k);
    octagon.lineTo(16 - k, 15.5);
    octagon.lineTo(k, 15.5);
    octagon.lineTo(0.5, 16 - k);
    octagon.lineTo(0.5, k);
    octagon.closeSubpath();
    SymbolInk(p).knockOut(octagon, cross(grid.center(), 3));
}

void sparkles(QPainter& p) {
    SymbolInk(p).solid();
    p.drawPath(sparkle({6.5, 9.5}, 6));
    p.drawPath(sparkle({12.5, 3.5}, 3.2));
    p.drawPath(sparkle({13, 12.5}, 2.2));
}

void wandAndStars(QPainter& p) {
    QPainterPath wand;
    wand.moveTo(1.8, 14.2);
    wand.lineTo(10, 6);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    SymbolInk(p).solid();
    // The wand's 2.2-wide stroke is turned into a filled shape, so it paints with the same solid
    // brush as the stars.
    p.drawPath(stroker.createStroke(wand));
    p.drawPath(sparkle({12.2, 3.6}, 3.4));
    p.drawPath(sparkle({5.2, 3.2}, 2));
    p.drawPath(sparkle({13, 10.6}, 2));
}

void macWindow(QPainter& p) {
    // A generic window: an outlined frame under a filled title bar.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 2, 14, 12), 2.2, 2.2);
    QPainterPath inside;
    inside.addRect(QRectF(2.5, 6, 11, 6.5));
    // Subtracting the inner rectangle leaves walls 1.5 wide at the sides and bottom and a 4-unit
    // title bar on top, because the frame spans y 2 to 14 and the hole spans y 6 to 12.5.
    SymbolInk(p).fill(frame.subtracted(inside));
}

void dice(QPainter& p) {
    QPainterPath face;
    face.addRoundedRect(QRectF(1, 1, 14, 14), 3.5, 3.5);
    QPainterPath pips;
    for (QPointF c :
         {QPointF(4.8, 4.8), QPointF(11.2, 4.8), QPointF(8, 8), QPointF(4.8, 11.2), QPointF(11.2, 11.2)})
        pips.addEllipse(c, 1.45, 1.45);
    SymbolInk(p).fill(face.subtracted(pips));
}

void ladybugFill(QPainter& p) {
    QPainterPath body;
    body.addEllipse(QRectF(2, 4.2, 12, 11.3));
    QPainterPath head;
    head.addEllipse(QRectF(5, 1, 6, 5));
    QPainterPath marks;
    marks.moveTo(8, 6);
    marks.lineTo(8, 15.5);
    QPainterPathStroker stroker;
    stroker.setWidth(1.3);
    QPainterPath spots;
    for (QPointF c : {QPointF(5.2, 8.6), QPointF(10.8, 8.6), QPointF(5.4, 12.3), QPointF(10.6, 12.3)})
        spots.addEllipse(c, 1.15, 1.15);
    SymbolInk ink(p);
    ink.fill(head);
    // The head is filled whole, then the body minus a 1.3-wide centre line and four spots. The
    // centre line starts at y 6, so where the head overlaps the body it stays filled.
    ink.fill(body.subtracted(stroker.createStroke(marks)).subtracted(spots));
}

void waveformPathECG(QPainter& p) {
    SymbolInk(p).outline();
    QPainterPath ecg;
    ecg.moveTo(0.8, 8.5);
    ecg.lineTo(4, 8.5);
    ecg.lineTo(5.6, 5);
    ecg.lineTo(7.8, 13.6);
    ecg.lineTo(10.2, 2.4);
    ecg.lineTo(12, 8.5);
    ecg.lineTo(15.2, 8.5);
    p.drawPath(ecg);
}

void chartBarXAxis(QPainter& p) {
    SymbolInk(p).solid();
    p.drawRoundedRect(QRectF(2, 8, 3, 5), 0.8, 0.8);
    p.drawRoundedRect(QRectF(6.5, 3, 3, 10), 0.8, 0.8);
    p.drawRoundedRect(QRectF(11, 6, 3, 7), 0.8, 0.8);
    p.drawRoundedRect(QRectF(0.5, 14, 15, 1.5), 0.75, 0.75);
}

void thermometerMedium(QPainter& p) {
    QPainterPath tube;
    tube.addRoundedRect(QRectF(5.6, 0.8, 4.8, 10.5), 2.4, 2.4);
    tube.addEllipse(QRectF(3.8, 8.2, 8.4, 7.4));
    // Winding fill makes the overlapping tube and bulb one solid area, and simplified() merges
    // them, so subtracting the inner shape leaves one continuous wall.
    tube.setFillRule(Qt::WindingFill);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(7, 2.2, 2, 8), 1, 1);
    inner.addEllipse(QRectF(5.3, 9.7, 5.4, 4.4));
    inner.setFillRule(Qt::WindingFill);
    QPainterPath level;
    level.addRoundedRect(QRectF(7, 5.8, 2, 5), 1, 1);
    level.addEllipse(QRectF(5.3, 9.7, 5.4, 4.4));
    level.setFillRule(Qt::WindingFill);
    SymbolInk ink(p);
    ink.fill(tube.simplified().subtracted(inner.simplified()));
    ink.fill(level.simplified());
}

void globe(QPainter& p) {
    SymbolInk(p).outline(1.3);
    p.drawEllipse(QPointF(8, 8), 6.9, 6.9);
    // A 3.1 by 6.9 ellipse draws the meridian. With the 6.9 radius the 1.3 pen reaches 8 + 6.9 +
    // 0.65 = 15.55, still inside the grid.
    p.drawEllipse(QPointF(8, 8), 3.1, 6.9);
    p.drawLine(QPointF(1.1, 8), QPointF(14.9, 8));
    QPainterPath latitudes;
    latitudes.moveTo(2.6, 4.4);
    latitudes.quadTo(8, 5.6, 13.4, 4.4);
    latitudes.moveTo(2.6, 11.6);
    latitudes.quadTo(8, 10.4, 13.4, 11.6);
    p.drawPath(latitudes);
}

void curlyBraces(QPainter& p) {
    SymbolInk(p).glyph(QStringLiteral("{ }"), 15, QFont::DemiBold, false);
}

void chevronLeftForwardSlashChevronRight(QPainter& p) {
    SymbolInk(p).glyph(QStringLiteral("</>"), 12.5, QFont::Bold, true);
}

void curlyBracesSquareFill(QPainter& p) {
    SymbolInk(p).glyphTile(QStringLiteral("{}"), 9.5, true, false);
}

void numberSquare(QPainter& p) {
    SymbolInk(p).glyphTile(QStringLiteral("#"), 9.5, false, false);
}

void asteriskCircle(QPainter& p) {
    SymbolInk(p).glyphTile(QStringLiteral("*"), 13, false, true);
}

void swift(QPainter& p) {
    SymbolInk(p).glyphTile(QStringLiteral("S"), 9.5, true, false);
}

} // namespace VevoZov::VazeSymbolDrawings
