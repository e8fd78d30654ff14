/*
 * Checks VazeGlassPainter's shape paths and painting. The continuousRect and capsule paths are
 * checked by their bounds and by whether points lie inside them, paintShape by the pixels it
 * leaves in an image, and paintShadow by alpha sampled around a capsule. Each test makes its own
 * image and painter, so no state is shared between them. One test passes an exposed rectangle to
 * paintShape and compares a clipped repaint with a whole one.
 */
#include "design/VazeGlassPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace VevoZov;

namespace {

// Each case gives a rectangle and radius; cornerCut says whether the points 0.3 in from each
// corner fall outside the path. With radius 0 the corners stay square, so those points are inside.
TEST(VazeGlassPainter, ContinuousCornersStayInsideTheRectangle) {
    const struct {
        const char* name;
        QRectF rect;
        qreal radius;
        bool cornerCut;
    } cases[] = {
        {"card", {10, 20, 200, 120}, 16, true},
        {"button", {0, 0, 80, 28}, 8, true},
        {"no radius", {0, 0, 50, 30}, 0, false},
        {"radius beyond half the height: a capsule", {0, 0, 120, 30}, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = VazeGlassPainter::continuousRect(c.rect, c.radius);
        const QRectF bounds = path.boundingRect();
        // A 1e-9 tolerance on all four sides means the path reaches each edge of the rectangle
        // exactly, for the oversized-radius case too.
        EXPECT_NEAR(bounds.left(), c.rect.left(), 1e-9);
        EXPECT_NEAR(bounds.top(), c.rect.top(), 1e-9);
        EXPECT_NEAR(bounds.right(), c.rect.right(), 1e-9);
        EXPECT_NEAR(bounds.bottom(), c.rect.bottom(), 1e-9);
        EXPECT_TRUE(path.contains(c.rect.center()));
        const QPointF nearCorners[] = {
            c.rect.topLeft() + QPointF(0.3, 0.3), c.rect.topRight() + QPointF(-0.3, 0.3),
            c.rect.bottomLeft() + QPointF(0.3, -0.3), c.rect.bottomRight() + QPointF(-0.3, -0.3)};
        for (const QPointF& p : nearCorners)
            EXPECT_EQ(path.contains(p), !c.cornerCut) << p.x() << "," << p.y();
        // Edge midpoints lie on straight edges.
        EXPECT_TRUE(path.contains(QPointF(c.rect.center().x(), c.rect.top() + 0.3)));
        // The left-edge point is checked as well as the top one, so a radius larger than half the
        // height must still leave the middle of the short side filled.
        EXPECT_TRUE(path.contains(QPointF(c.rect.left() + 0.3, c.rect.center().y())));
    }
}

TEST(VazeGlassPainter, CapsuleEndsAreHalfCircles) {
    const QRectF rect(0, 0, 100, 30);
    const QPainterPath capsule = VazeGlassPainter::capsule(rect);
    // On the left end's circle (centre 15,15, radius 15) at 45°: just inside is in, just outside is out.
    const qreal d = 15 / std::sqrt(2.0);
    // d ≈ 10.607 puts the 45° circle point at about (4.393, 4.393). Moving 0.4 inward gives a
    // distance from the centre of about 14.44, which is in; moving 0.4 outward gives about 15.57,
    // which is out.
    EXPECT_TRUE(capsule.contains(QPointF(15 - d + 0.4, 15 - d + 0.4)));
    EXPECT_FALSE(capsule.contains(QPointF(15 - d - 0.4, 15 - d - 0.4)));
}

TEST(VazeGlassPainter, BorderIsDrawnInsideTheShape) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With a transparent fill only the white border adds alpha, so the alpha channel alone shows
    // where the stroke lies.
    VazeGlassPainter::paintShape(painter, QRectF(5, 5, 30, 20), 4, Qt::transparent, Qt::white);
    painter.end();
    // The stroke covers the shape's outermost pixel row and column, and nothing outside them.
    EXPECT_EQ(qAlpha(image.pixel(20, 5)), 255);
    EXPECT_EQ(qAlpha(image.pixel(5, 15)), 255);
    // Row 4 and column 4 lie just outside the shape, which starts at 5. Row 6 is the second row
    // inside. So at the top edge the stroke covers row 5 and nothing else.
    EXPECT_EQ(qAlpha(image.pixel(20, 4)), 0);
    EXPECT_EQ(qAlpha(image.pixel(4, 15)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 6)), 0);
}

// A repaint of part of a shape (clipped to it, as a paint event is) gives the pixels a whole repaint gives
// there, whether the part lies inside the shape, across a corner or on the border, at scale 1 and 2.
TEST(VazeGlassPainter, APartRepaintedGivesTheWholeShapesPixels) {
    const QRectF shape(0, 0, 200, 160);
    const QColor fill(40, 60, 90, 110);
    const QColor border(255, 255, 255, 40);
    // The parts are an interior block, an inset 8 that crosses all four 12-radius corners, a
    // corner square, a piece of the right edge, a strip along the top border and an inset 2 that
    // covers nearly everything.
    const QRect parts[] = {{20, 20, 160, 120}, {8, 8, 184, 144}, {0, 0, 30, 30},
                           {170, 60, 30, 20},  {60, 0, 40, 4},   {2, 2, 196, 156}};
    for (const qreal scale : {1.0, 2.0}) {
        const auto painted = [&](const QRect& exposed) {
            // The image is sized in device pixels (400x320 at scale 2) and carries the ratio, so
            // painter coordinates stay in the shape's logical units.
            QImage image((shape.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setClipRect(exposed);
            VazeGlassPainter::paintShape(painter, shape, 12, fill, border, exposed);
            return image;
        };
        const QImage whole = painted(shape.toRect());
        for (const QRect& part : parts) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " part " << part.x() << "," << part.y()
                                            << " " << part.width() << "x" << part.height());
            const QImage repainted = painted(part);
            // The part is given in logical units and scaled to device pixels for the comparison.
            // For example, {170,60,30,20} at scale 2 compares x 340..399 and y 120..159.
            const QRect pixels(part.topLeft() * scale, part.size() * scale);
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    ASSERT_EQ(repainted.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(VazeGlassPainter, ShadowFallsBelowTheShape) {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF capsule(20, 20, 80, 30);
    VazeGlassPainter::paintShadow(painter, VazeGlassPainter::capsule(capsule), QColor(0, 0, 0, 89), 12,
                                  {0, 4});
    painter.end();
    // y 16 lies 4 above the capsule's top at 20, and y 54 lies 4 below its bottom at 50. (1,1) is
    // far from it, and (60,35) is its centre.
    const int above = qAlpha(image.pixel(60, 16));
    const int below = qAlpha(image.pixel(60, 54));
    EXPECT_GT(below, above);
    EXPECT_GT(above, 0); // soft: it reaches past the top edge too
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    // Drawn alone, the shadow never goes past its colour's alpha of 89, even under the shape's
    // centre.
    EXPECT_LE(qAlpha(image.pixel(60, 35)), 89);
}

} // namespace
