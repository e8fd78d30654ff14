/*
 * Tests the brand mark. They cover the three-piece suite mark's geometry and painting, how
 * VazeBrandMarkStyle chooses between a fixed identity, the suite mark and the running application,
 * and how the emblem view uses the emblem renderer's cache. The identity source and the emblem
 * cache are process-wide, so tests that change either use the VazeBrandMarkTest fixture, whose
 * TearDown resets both before the next test runs.
 */
#include "design/VazeBrandMark.h"
#include "design/VazeAppEmblem.h"
#include "design/VazeEmblemRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

class VazeBrandMarkTest : public ::testing::Test {
protected:
    void TearDown() override {
        VazeAppIdentity::setBundleValuesSource({});
        VazeEmblemRenderer::clearCache();
    }
    // The lambda captures a copy of values, so the installed source stays valid after the caller's
    // argument is gone.
    static void identifyAs(VazeAppIdentity::BundleValues values) {
        VazeAppIdentity::setBundleValuesSource([values] { return values; });
    }
};

// piecePath multiplies the table coordinates by separate x and y factors. At factor 1 they are the
// 64-unit table values, so the left piece's leftmost x of 1.81 becomes 1.81 × 0.25 = 0.4525 for a
// 16-unit mark.
TEST(VazeBrandMarkGeometry, PiecesScaleByEachAxis) {
    using namespace VazeBrandMarkGeometry;
    const auto& pieces = allPieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], topRightPiece);
    EXPECT_EQ(pieces[1], leftPiece);
    EXPECT_EQ(pieces[2], bottomRightPiece);
    // Comparing addresses shows allPieces returns one shared array rather than a new copy on each
    // call.
    EXPECT_EQ(&allPieces(), &pieces);

    // At 64 the table coordinates as they stand; at 16 the left piece starts 0.4525 from the edge.
    const QPainterPath at64 = piecePath(leftPiece, 1, 1);
    EXPECT_EQ(at64.elementCount(), 9); // eight corners and the closing line
    EXPECT_EQ(QPointF(at64.elementAt(5)), QPointF(1.81, 51.66));
    EXPECT_DOUBLE_EQ(piecePath(leftPiece, 16 / 64.0, 16 / 64.0).boundingRect().left(), 0.4525);
    // With x scaled by 2 and y by 0.5, the top-right piece's left edge doubles and its top edge
    // halves.
    const QRectF wide = piecePath(topRightPiece, 2, 0.5).boundingRect();
    EXPECT_DOUBLE_EQ(wide.left(), 20.96 * 2);
    EXPECT_DOUBLE_EQ(wide.top(), 3.93 * 0.5);
    // A default-constructed piece yields an empty path.
    EXPECT_TRUE(piecePath({}, 1, 1).isEmpty());
}

// The mark is painted into a 256 square and sampled through at(), which takes 64-unit mark
// coordinates and multiplies by 4.
TEST(VazeBrandMarkSuite, SilverBodyLightestTopLeft) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VazeBrandMark::paintSuiteMark(painter, QRectF(0, 0, 256, 256));
    painter.end();
    auto at = [&image](qreal x, qreal y) { return image.pixel(int(x * 4), int(y * 4)); };
    const QRgb topLeft = at(18, 20);     // the left piece's upper part
    const QRgb bottomRight = at(58, 50); // the bottom-right piece, far from the sheen
    EXPECT_EQ(qAlpha(topLeft), 255);
    EXPECT_EQ(qAlpha(bottomRight), 255);
    // Lighter top-left than bottom-right shows the silver fill is shaded rather than flat.
    EXPECT_GT(qGray(topLeft), qGray(bottomRight));
    EXPECT_LT(qRed(bottomRight), qBlue(bottomRight)); // a cool silver
    EXPECT_EQ(qAlpha(at(2, 2)), 0);
    EXPECT_EQ(qAlpha(at(32, 36)), 0); // between the pieces

    // Non-square frames scale the two axes apart.
    QImage wide(128, 32, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::transparent);
    QPainter widePainter(&wide);
    VazeBrandMark::paintSuiteMark(widePainter, QRectF(0, 0, 128, 32));
    widePainter.end();
    // In the 128×32 frame x scales by 2 and y by 0.5, so pixel (118, 24) is mark point (59, 48).
    EXPECT_EQ(qAlpha(wide.pixel(118, 24)), 255); // (59, 48) of the box in the bottom-right piece
    EXPECT_EQ(qAlpha(wide.pixel(2, 2)), 0);
}

// app() shows its given identity whatever is running. pelmoraSuite() shows none even when the
// running app would resolve. currentApp() resolves the running bundle values and shows none when
// they do not resolve. Every mark is a square of the given side.
TEST_F(VazeBrandMarkTest, StyleChoosesWhatIsShown) {
    struct Case {
        const char* what;
        VazeBrandMarkStyle style;
        VazeAppIdentity::BundleValues running;
        std::optional<VazeAppIdentity> shown;
    };
    const Case cases[] = {
        {"app", VazeBrandMarkStyle::app(VazeAppIdentity::vazeMail), {}, VazeAppIdentity::vazeMail},
        {"suite", VazeBrandMarkStyle::pelmoraSuite(), {"com.zivureror.VedeRirur", {}, {}, {}}, std::nullopt},
        {"current app",
         VazeBrandMarkStyle::currentApp(),
         {"com.zivureror.VedeRirur", {}, {}, {}},
         VazeAppIdentity::vedeRirur},
        {"unknown current app",
         VazeBrandMarkStyle::currentApp(),
         {"org.example.X", "Other", "Other", "other"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        identifyAs(c.running);
        const VazeBrandMark mark(28, c.style);
        EXPECT_EQ(mark.shownIdentity(), c.shown) << c.what;
        EXPECT_EQ(mark.size(), QSize(28, 28)) << c.what;
    }
}

// With nothing resolved, a currentApp mark paints the same pixels as the suite mark.
TEST_F(VazeBrandMarkTest, UnidentifiedCurrentAppDrawsTheSuiteMark) {
    identifyAs({"org.example.X", "Other", "Other", "other"});
    VazeBrandMark mark(64, VazeBrandMarkStyle::currentApp());
    const QImage shown = mark.grab().toImage();
    QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    VazeBrandMark::paintSuiteMark(painter, QRectF(0, 0, 64, 64));
    painter.end();
    // The silver of the left piece, where the studio emblem has nothing.
    EXPECT_EQ(shown.pixel(18, 20), expected.pixel(18, 20));
    EXPECT_EQ(qAlpha(expected.pixel(18, 20)), 255);

    // The source changes after the mark is built and the next grab differs, so the mark reads the
    // identity when it paints, not when it is constructed.
    identifyAs({"com.zivureror.VedeRirur", {}, {}, {}});
    const QImage studio = mark.grab().toImage();
    EXPECT_NE(studio.pixel(18, 20), expected.pixel(18, 20));
}

// The view renders at twice its point size in pixels, raised to a floor: 18 points asks for 36
// pixels, but 4 points asks for 20 rather than 8. Asking the renderer for that pixel count at
// scale 1 reuses the view's entry, and the returned image is half the pixel count on each side.
TEST_F(VazeBrandMarkTest, EmblemViewAsksForTwiceItsSize) {
    struct Case {
        qreal size;
        int pixels;
        QSizeF imageSize;
    };
    const Case cases[] = {{18, 36, {18, 18}}, {4, 20, {10, 10}}};
    for (const Case& c : cases) {
        // The cache is cleared per case, so the count of one proves the view made exactly one
        // entry.
        VazeEmblemRenderer::clearCache();
        VazeAppEmblem view(VazeAppIdentity::vedeRirur, c.size, false);
        EXPECT_EQ(view.sizeHint(), QSize(int(c.size), int(c.size)));
        view.grab();
        EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 1);
        // Asking for the same pixels at another point size hits the entry the view made.
        EXPECT_EQ(VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, c.pixels, 1, false).size(),
                  c.imageSize);
        EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 1);
    }
}

// A template emblem (third argument true) takes the palette's WindowText colour, so setting pure
// green makes the emblem green.
TEST_F(VazeBrandMarkTest, TemplateEmblemTakesTheTextColour) {
    VazeAppEmblem view(VazeAppIdentity::vedeRirur, 100, true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 200, 0));
    view.setPalette(palette);
    const QImage shown = view.grab().toImage();
    // The wrench head, upper right.
    const QColor head = shown.pixelColor(int(50 + 100 * 0.88 / 60 * 13), int(50 - 100 * 0.88 / 60 * 19));
    EXPECT_LT(head.red(), 10); // the grab's window ground shows through the emblem's 2 % transparency
    EXPECT_GT(head.green(), 190);
    EXPECT_LT(head.blue(), 10);
}

} // namespace
