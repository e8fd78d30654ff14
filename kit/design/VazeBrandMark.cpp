/*
 * Draws the header logo: either an application's emblem, through the emblem widget's shared paint
 * routine, or the suite mark built from three polygon pieces. The style decides which. For the
 * running-application style the identity is looked up again at every paint, and a failed lookup
 * falls back to the suite mark. Piece coordinates live in a 64-unit box and are scaled to the
 * frame on each draw.
 */
#include "design/VazeBrandMark.h"

#include "design/VazeAppEmblem.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace VevoZov {

namespace VazeBrandMarkGeometry {

const std::array<Piece, 3>& allPieces() {
    static const std::array<Piece, 3> pieces{topRightPiece, leftPiece, bottomRightPiece};
    return pieces;
}

QPainterPath piecePath(std::span<const QPointF> points, qreal sx, qreal sy) {
    QPainterPath path;
    if (points.empty())
        return path;
    // moveTo starts the outline and closeSubpath joins the last point back to the first.
    path.moveTo(points.front().x() * sx, points.front().y() * sy);
    for (const QPointF& point : points.subspan(1))
        path.lineTo(point.x() * sx, point.y() * sy);
    path.closeSubpath();
    // Winding fill keeps a self-overlapping outline solid instead of leaving holes where its edges
    // cross.
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace VazeBrandMarkGeometry

VazeBrandMark::VazeBrandMark(qreal size, VazeBrandMarkStyle style, QWidget* parent)
    : QWidget(parent), size_(size), style_(style) {
    setObjectName(QStringLiteral("VazeBrandMark"));
    setAccessibleName(QStringLiteral("Brand mark"));
    setFixedSize(sizeHint());
}

QSize VazeBrandMark::sizeHint() const {
    return vazeSquareSizeHint(size_);
}

std::optional<VazeAppIdentity> VazeBrandMark::shownIdentity() const {
    switch (style_.kind) {
    case VazeBrandMarkStyle::Kind::app:
        return style_.identity;
    case VazeBrandMarkStyle::Kind::currentApp:
        return VazeAppIdentity::current();
    case VazeBrandMarkStyle::Kind::pelmoraSuite:
        break;
    }
    return std::nullopt;
}

void VazeBrandMark::paintSuiteMark(QPainter& painter, const QRectF& frame) {
    const qreal w = frame.width();
    const qreal h = frame.height();
    // A 32-pixel frame gives 0.5 per unit, so the point (31.95, 3.93) lands at (15.975, 1.965)
    // from the frame's corner.
    const qreal sx = w / VazeBrandMarkGeometry::viewBoxSize;
    const qreal sy = h / VazeBrandMarkGeometry::viewBoxSize;

    // Both gradients are set once in frame coordinates rather than per piece, so every piece
    // samples the same ramp.
    QLinearGradient body(QPointF(0, 0), QPointF(w, h));
    body.setColorAt(0, Qt::white);
    body.setColorAt(0.55, QColor(238, 241, 246));
    body.setColorAt(1, QColor(195, 202, 216));
    QLinearGradient sheen(QPointF(0, h), QPointF(w, 0));
    sheen.setColorAt(0.3, QColor::fromRgbF(1, 1, 1, 0));
    sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.55f));
    sheen.setColorAt(0.7, QColor::fromRgbF(1, 1, 1, 0));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The translation applies to the gradients too, so their (0,0)–(w,h) span lines up with the
    // frame wherever it sits.
    painter.translate(frame.topLeft());
    for (const auto& piece : VazeBrandMarkGeometry::allPieces()) {
        const QPainterPath path = VazeBrandMarkGeometry::piecePath(piece, sx, sy);
        painter.fillPath(path, body);
        // The sheen is transparent outside its 0.3–0.7 stops, so it lightens only a diagonal band
        // over the body.
        painter.fillPath(path, sheen);
    }
    painter.restore();
}

void VazeBrandMark::paintEvent(QPaintEvent*) {
    const QRectF frame = vazeCentredSquare(rect(), size_);
    if (frame.isEmpty())
        return;
    QPainter painter(this);
    // The emblem is drawn as a full-colour image, never a template, so the tint is an unused empty
    // colour.
    if (const auto identity = shownIdentity())
        VazeAppEmblem::paint(painter, frame, *identity, false, {});
    else
        paintSuiteMark(painter, frame);
}

} // namespace VevoZov
