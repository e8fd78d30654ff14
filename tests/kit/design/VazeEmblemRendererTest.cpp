/*
 * Tests for VazeEmblemRenderer, the emblem artwork families and the shared flat shapes. The tests
 * check how point size and scale become a pixel size and a cache key, and how cached images are
 * shared, evicted and made under several threads. They also check the PNG output, and that the
 * white-glass and flat tones agree in geometry but differ in how cut-outs are drawn. Pixels are
 * sampled through emblem-space points, with (50, 50) as the centre. Tests using the shared cache
 * clear it before and after, so counts and cache keys start from empty.
 */
#include "design/VazeEmblemRenderer.h"
#include "design/VazeBrandMark.h"
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace VevoZov;

namespace {

// A flat tone shared by the tests. Its accent, (120, 60, 30), is the colour several flat-tone
// expectations below look for.
const VazeEmblemTone flatTone = VazeEmblemTone::flatLight(QColor(255, 169, 92), QColor(120, 60, 30));

// The pixel an emblem-space point lands on in an n-pixel image.
QRgb pixelAt(const QImage& image, QPointF emblemPoint) {
    const qreal n = image.width();
    // Sixty emblem units span 88 % of the width, centred on (50, 50). At n = 64, k ≈ 0.939, so
    // units 20 to 80 fall on pixels 3.84 to 60.16.
    const qreal k = n * 0.88 / 60;
    return image.pixel(int(std::floor(n / 2 + k * (emblemPoint.x() - 50))),
                       int(std::floor(n / 2 + k * (emblemPoint.y() - 50))));
}

// True at the first pixel with any alpha. The images tested start transparent, so any alpha means
// something was painted.
bool anyDrawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

class VazeEmblemRendererTest : public ::testing::Test {
protected:
    // The renderer's cache is static, so entries left by one test would change another's counts
    // and cache keys.
    void SetUp() override { VazeEmblemRenderer::clearCache(); }
    void TearDown() override { VazeEmblemRenderer::clearCache(); }
};

TEST(VazeEmblemRendererSizes, PointSizeToPixelSize) {
    const qreal nan = std::nan("");
    struct Case {
        qreal pointSize;
        qreal scale;
        int pixels;
    };
    // The rows show the clamping. A NaN point size counts as 10 and a NaN scale as 3, so 20 @ NaN
    // gives 60. A negative size is raised to 10 and then to the 16-pixel floor. Results up to 8192
    // pixels pass, and 8193 or infinity give 0.
    const Case cases[] = {
        {5, 1, 16}, // the point size counts as 10, the pixel size at least 16
        {20, 2, 40},   {20.3, 2, 41},  {10, 0.5, 16}, // scale below 1 counts as 1
        {10, 4, 30},                                  // scale above 3 counts as 3
        {10, 2.5, 25}, {12.25, 2, 25},                // 24.5 rounds away from zero
        {nan, 2, 20},  {20, nan, 60},  {-50, 1, 16},  {8192, 1, 8192}, {8193, 1, 0}, {INFINITY, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VazeEmblemRenderer::pixelSize(c.pointSize, c.scale), c.pixels)
            << c.pointSize << " @" << c.scale;
    // The key is the lowercase identity name, the pixel size, and "glass" or "tpl" for the
    // template flag.
    EXPECT_EQ(VazeEmblemRenderer::cacheKey(VazeAppIdentity::vedeRirur, 40, false), "vederirur_40_glass");
    EXPECT_EQ(VazeEmblemRenderer::cacheKey(VazeAppIdentity::vazeRAM, 512, true), "vazeram_512_tpl");
}

TEST_F(VazeEmblemRendererTest, ImagesMeasureTheirFirstPointSize) {
    const VazeEmblemImage small = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 5, 1, false);
    EXPECT_EQ(small.image.size(), QSize(16, 16));
    // The reported size comes from the point size as clamped, 10, not from the 5 that was asked
    // for.
    EXPECT_EQ(small.size(), QSizeF(10, 10));
    EXPECT_FALSE(small.isTemplate);
    EXPECT_EQ(small.image.format(), QImage::Format_ARGB32_Premultiplied);

    // 20 points at scale 2 and 40 points at scale 1 share the 40-pixel entry made for the first.
    const VazeEmblemImage first = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 20, 2, false);
    const VazeEmblemImage second = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 40, 1, false);
    EXPECT_EQ(second.image.cacheKey(), first.image.cacheKey());
    EXPECT_EQ(second.size(), QSizeF(20, 20));
    // There are two entries: the 16-pixel one and the 40-pixel one.
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 2);

    // The template variant is an entry of its own with the same pixels.
    const VazeEmblemImage tpl = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 20, 2, true);
    EXPECT_TRUE(tpl.isTemplate);
    EXPECT_NE(tpl.image.cacheKey(), first.image.cacheKey());
    EXPECT_EQ(tpl.image, first.image);
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 3);

    // A point size with no pixel size gives a null image and adds no entry, so the count stays at
    // 3.
    EXPECT_TRUE(VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, INFINITY, 2, false).image.isNull());
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 3);
}

TEST_F(VazeEmblemRendererTest, CacheKeepsTheSameImageAndEvictsBeyondItsLimit) {
    const qint64 first = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 16, 1, false).image.cacheKey();
    EXPECT_EQ(VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 16, 1, false).image.cacheKey(), first);
    // This adds cacheCountLimit new sizes on top of the 16-point entry, one more than the cache
    // holds.
    for (int size = 17; size < 17 + VazeEmblemRenderer::cacheCountLimit; ++size)
        VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, size, 1, false);
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), VazeEmblemRenderer::cacheCountLimit);
    // The least recently used entry went first; asking again renders it anew.
    EXPECT_NE(VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 16, 1, false).image.cacheKey(), first);
    // Rendering 16 anew pushes out another entry, so the count stays at the limit.
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), VazeEmblemRenderer::cacheCountLimit);
}

TEST_F(VazeEmblemRendererTest, ThreadsAskingForOneKeyShareOneImage) {
    std::vector<qint64> keys(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        threads.emplace_back([&keys, i] {
            // 64 points at scale 2 is one 128-pixel key. Every thread must get the one image, and
            // the call after the joins must find it cached.
            keys[i] = VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 64, 2, false).image.cacheKey();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const qint64 cached =
        VazeEmblemRenderer::image(VazeAppIdentity::vedeRirur, 64, 2, false).image.cacheKey();
    for (const qint64 key : keys)
        EXPECT_EQ(key, cached);
    EXPECT_EQ(VazeEmblemRenderer::cachedImageCount(), 1);
}

TEST(VazeEmblemRendererPng, SixtyFourPixelsWithTheArtworkInsideTheInnerBox) {
    const QByteArray png = VazeEmblemRenderer::pngData(VazeAppIdentity::vedeRirur, 64);
    // The PNG signature is checked before decoding, so a wrong format fails here and not in the
    // reader.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    QBuffer buffer;
    buffer.setData(png);
    const QImage image = QImageReader(&buffer, "PNG").read();
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_TRUE(image.hasAlphaChannel());
    // The 60-unit box covers the central 56.32 pixels: 3.84 to 60.16.
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!qAlpha(image.pixel(x, y)))
                continue;
            ++drawn;
            // The bounds 3 and 60 are the pixels holding 3.84 and 60.16, where antialiased edges
            // may still leave some alpha.
            EXPECT_TRUE(x >= 3 && x <= 60 && y >= 3 && y <= 60) << x << "," << y;
        }
    }
    // Without this floor, an almost empty image would also satisfy the bounds check above.
    EXPECT_GT(drawn, 500);

    EXPECT_TRUE(VazeEmblemRenderer::pngData(VazeAppIdentity::vedeRirur, 0).isEmpty());
    EXPECT_TRUE(VazeEmblemRenderer::pngData(VazeAppIdentity::vedeRirur, -3).isEmpty());
    // A zero, a negative, or a 1 << 20 (1048576) pixel size gives no PNG bytes.
    EXPECT_TRUE(VazeEmblemRenderer::pngData(VazeAppIdentity::vedeRirur, 1 << 20).isEmpty());
}

TEST(VazeEmblemRendererStudio, CutOutsEraseInWhiteGlassAndPaintInAFlatTone) {
    const QImage glass = VazeEmblemRenderer::rasterize(VazeAppIdentity::vedeRirur, 512);
    const QImage flat = VazeEmblemRenderer::rasterize(VazeAppIdentity::vedeRirur, 512, flatTone);
    // The jaw slot, 6 units from the head's centre towards the upper right, and the crossing gap on the
    // screwdriver 4.7 units beside the wrench's axis (between its edge at 3.9 and the band's at 5.5).
    const qreal d = 6 / std::sqrt(2.0);
    const qreal g = 4.7 / std::sqrt(2.0);
    struct Case {
        const char* what;
        QPointF point;
    };
    const Case cutouts[] = {{"jaw slot", {67 + d, 33 - d}},
                            {"crossing gap", {50 + g, 50 + g}},
                            {"crossing gap, other side", {50 - g, 50 - g}}};
    for (const Case& c : cutouts) {
        EXPECT_EQ(qAlpha(pixelAt(glass, c.point)), 0) << c.what;
        // In the flat tone a cut-out is painted opaque in the light cut-out colour, 0xEE 0xF1
        // 0xF7, instead of being erased.
        EXPECT_EQ(pixelAt(flat, c.point), qRgba(238, 241, 247, 255)) << c.what;
    }
    // Same geometry: everything white glass covers, the flat tone covers too.
    for (int y = 0; y < 512; y += 3) {
        for (int x = 0; x < 512; x += 3) {
            // The threshold of 8 leaves out the faintest antialiased edge pixels of the glass
            // image.
            if (qAlpha(glass.pixel(x, y)) > 8) {
                ASSERT_GT(qAlpha(flat.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
    // The wrench body in white glass is white at alpha 0.98, the screwdriver's at 0.72.
    EXPECT_EQ(pixelAt(glass, {47, 53}), qRgba(250, 250, 250, 250));
    EXPECT_EQ(pixelAt(glass, {35, 35}), qRgba(184, 184, 184, 184));
}

TEST(VazeEmblemRendererStudio, NotUpsideDown) {
    const QImage image = VazeEmblemRenderer::rasterize(VazeAppIdentity::vedeRirur, 100);
    // The wrench head is upper right; its mirror image across the horizontal centre line is empty.
    EXPECT_EQ(qAlpha(pixelAt(image, {63, 29})), 250);
    // At 100 pixels, (63, 71) is (63, 29) mirrored about y = 50.
    EXPECT_EQ(qAlpha(pixelAt(image, {63, 71})), 0);
    // The screwdriver knob is upper left.
    EXPECT_GT(qAlpha(pixelAt(image, {28, 28})), 150);
    EXPECT_EQ(qAlpha(pixelAt(image, {28, 50})), 0);
}

TEST(VazeEmblemRendererDispatch, RoutinesRestoreThePainterState) {
    const VazeEmblemTone tones[] = {VazeEmblemTone::whiteGlass(), flatTone};
    for (const VazeEmblemTone& tone : tones) {
        for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
            SCOPED_TRACE(identity.rawValue().toStdString());
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The emblem space is centred on 50, so a scale of 0.64 brings it into the 64-pixel
            // image. The pen, brush and opacity are set to non-default values, so a routine that
            // resets or leaks them shows up.
            painter.scale(0.64, 0.64);
            painter.setPen(QPen(Qt::red, 2));
            painter.setBrush(Qt::blue);
            painter.setOpacity(0.9);
            const QTransform transform = painter.transform();
            const bool drew = VazeEmblemRenderer::drawFlatEmblem(identity, painter, tone);
            EXPECT_EQ(painter.transform(), transform);
            EXPECT_EQ(painter.pen(), QPen(Qt::red, 2));
            EXPECT_EQ(painter.brush(), QBrush(Qt::blue));
            // The composition mode was never set, so it must come back as the default SourceOver
            // for both tones.
            EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
            EXPECT_EQ(painter.opacity(), 0.9);
            painter.end();
            EXPECT_TRUE(drew);
            EXPECT_TRUE(anyDrawn(image));
        }
    }
}

TEST(VazeEmblemRendererDispatch, FamiliesAnswerOnlyForTheirOwnPositions) {
    for (const VazeAppIdentity identity : VazeAppIdentity::allCases()) {
        SCOPED_TRACE(identity.rawValue().toStdString());
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const VazeEmblemFamily family = emblemFamily(identity);
        // A family's draw must refuse any identity outside its family, returning false and
        // painting nothing. The identity's own family is skipped.
        if (family != VazeEmblemFamily::productivity) {
            EXPECT_FALSE(VazeEmblemArtworkProductivity::draw(identity, painter, flatTone));
        }
        if (family != VazeEmblemFamily::media) {
            EXPECT_FALSE(VazeEmblemArtworkMedia::draw(identity, painter, flatTone));
        }
        if (family != VazeEmblemFamily::systemNet) {
            EXPECT_FALSE(VazeEmblemArtworkSystemNet::draw(identity, painter, flatTone));
        }
        painter.end();
        EXPECT_FALSE(anyDrawn(image));
    }
    // These positions in allCases order are the borders between families: productivity up to 26,
    // media from 27 to 42, and systemNet from 43.
    EXPECT_EQ(emblemFamily(VazeAppIdentity::allCases()[26]), VazeEmblemFamily::productivity);
    EXPECT_EQ(emblemFamily(VazeAppIdentity::allCases()[27]), VazeEmblemFamily::media);
    EXPECT_EQ(emblemFamily(VazeAppIdentity::allCases()[42]), VazeEmblemFamily::media);
    EXPECT_EQ(emblemFamily(VazeAppIdentity::allCases()[43]), VazeEmblemFamily::systemNet);
}

TEST(VazeEmblemRendererMedia, ComposedPlayEmblem) {
    const QImage glass = VazeEmblemRenderer::rasterize(VazeAppIdentity::vazePlay, 200);
    const QImage flat = VazeEmblemRenderer::rasterize(VazeAppIdentity::vazePlay, 200, flatTone);
    // Inside the triangle and on the screen's outline (both over its faint fill), on the faint fill alone,
    // on the stand, on the dot.
    EXPECT_EQ(qAlpha(pixelAt(glass, {48, 44.5})), 251);
    // On the fill alone the alpha is 0.16 × 255 ≈ 41, within one step.
    EXPECT_NEAR(qAlpha(pixelAt(glass, {70, 55})), 0.16 * 255, 1);
    EXPECT_EQ(qAlpha(pixelAt(glass, {50, 25.5})), 251);
    EXPECT_NEAR(qAlpha(pixelAt(glass, {50, 72})), 0.82 * 255, 1);
    // The flat tone paints this part in its accent, opaque.
    EXPECT_EQ(pixelAt(flat, {31, 33.5}), qRgb(120, 60, 30));
    EXPECT_EQ(qAlpha(pixelAt(glass, {50, 67})), 0); // between screen and stand
}

TEST(VazeFlatDraw, SharedShapes) {
    struct Case {
        const char* what;
        void (*draw)(QPainter&, const VazeEmblemTone&);
        QPointF body;    // painted with primary
        QPointF detail;  // the fold knocked out of the sheet, or the shield's mid half
        int glassAlpha;  // the detail's alpha in white glass
        QRgb flatDetail; // the detail's colour in the flat tone
        QPointF outside; // beside the shape, or in the shield's centre gap
    };
    const Case cases[] = {
        {"foldedSheet", &VazeFlatDraw::foldedSheet, {40, 60}, {60, 34}, 112, qRgb(120, 60, 30), {75, 25}},
        {"splitShield", &VazeFlatDraw::splitShield, {40, 40}, {60, 40}, 117, qRgb(255, 169, 92), {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const VazeEmblemTone& tone : {VazeEmblemTone::whiteGlass(), flatTone}) {
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(2, 2);
            c.draw(painter, tone);
            painter.end();
            // The lookup maps units to pixels by the same factor of 2 as the painter's scale.
            auto at = [&image](QPointF p) { return image.pixel(int(p.x() * 2), int(p.y() * 2)); };
            EXPECT_EQ(qAlpha(at(c.body)), tone.isWhiteGlass ? 250 : 255);
            EXPECT_EQ(qAlpha(at(c.outside)), 0);
            // pixelColor unpremultiplies the pixel, so the flat detail's RGB can be compared apart
            // from its alpha, within 2 for rounding.
            const QColor detail = image.pixelColor(int(c.detail.x() * 2), int(c.detail.y() * 2));
            if (tone.isWhiteGlass) {
                EXPECT_NEAR(detail.alpha(), c.glassAlpha, 2);
            } else {
                EXPECT_NEAR(detail.red(), qRed(c.flatDetail), 2);
                EXPECT_NEAR(detail.green(), qGreen(c.flatDetail), 2);
                EXPECT_NEAR(detail.blue(), qBlue(c.flatDetail), 2);
            }
        }
    }
}

TEST(VazeEmblemRendererTint, TemplateTakesTheColourAndKeepsItsCoverage) {
    const QImage mask = VazeEmblemRenderer::rasterize(VazeAppIdentity::vedeRirur, 64);
    const QImage red = VazeEmblemRenderer::tinted(mask, Qt::red);
    ASSERT_EQ(red.size(), mask.size());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor m = mask.pixelColor(x, y);
            const QColor r = red.pixelColor(x, y);
            // Tinting keeps every pixel's alpha exactly. RGB is checked only where alpha is at
            // least 250.
            ASSERT_EQ(r.alpha(), m.alpha());
            if (m.alpha() >= 250) {
                ASSERT_EQ(r.rgb(), qRgb(255, 0, 0));
            }
        }
    }
    // A null image in gives a null image out.
    EXPECT_TRUE(VazeEmblemRenderer::tinted(QImage(), Qt::red).isNull());
}

} // namespace

namespace {

// The given emblems and the brand mark at every size the kit uses, on the studio's deepAmber ground.
// Written to $VEDERIRUR_SCREENSHOT_DIR/emblems-given.png when that is set.
TEST(VazeEmblemRendererSheet, ContactSheetOfTheGivenEmblems) {
    const int sizes[] = {16, 32, 64, 128, 256, 512};
    // Every row is 548 pixels tall to fit a 512-pixel emblem and its spacing. The sheet is 230 +
    // 1088 + 6 × 28 = 1486 pixels wide and 64 + 5 × 548 = 2804 tall.
    const int labelWidth = 230, gap = 28, top = 64, rowHeight = 512 + 36;
    // Sizes below 64 still get a 64-pixel column.
    const auto cellWidth = [](int size) { return std::max(size, 64); };
    // Amber on the amber ground, with a light accent.
    const VazeEmblemTone sheetFlat = VazeEmblemTone::flatLight(QColor(255, 169, 92), QColor(255, 208, 160));
    struct Row {
        QString label;
        std::function<void(QPainter&, int x, int y, int size)> paint;
    };
    auto emblem = [](VazeAppIdentity identity, const VazeEmblemTone& tone) {
        // Identity and tone are captured by value, so each row's callback keeps its own copies
        // after the outer lambda returns.
        return [identity, tone](QPainter& painter, int x, int y, int size) {
            painter.drawImage(x, y, VazeEmblemRenderer::rasterize(identity, size, tone));
        };
    };
    const std::vector<Row> rows = {
        {"vedeRirur · white glass", emblem(VazeAppIdentity::vedeRirur, VazeEmblemTone::whiteGlass())},
        {"vedeRirur · flat tone", emblem(VazeAppIdentity::vedeRirur, sheetFlat)},
        {"vazePlay · white glass", emblem(VazeAppIdentity::vazePlay, VazeEmblemTone::whiteGlass())},
        {"vazePlay · flat tone", emblem(VazeAppIdentity::vazePlay, sheetFlat)},
        {"brand mark · suite", [](QPainter& painter, int x, int y, int size) {
             VazeBrandMark::paintSuiteMark(painter, QRectF(x, y, size, size));
         }}};
    int width = labelWidth;
    for (const int size : sizes)
        width += cellWidth(size) + gap;
    QImage sheet(width, top + int(rows.size()) * rowHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    // The deepAmber ground: three stops from the top-left to the bottom-right corner, and a soft white glow
    // from the top-left corner.
    QLinearGradient ground(0, 0, sheet.width(), sheet.height());
    ground.setColorAt(0, QColor(120, 60, 30));
    ground.setColorAt(0.5, QColor(74, 37, 21));
    ground.setColorAt(1, QColor(36, 19, 12));
    painter.fillRect(sheet.rect(), ground);
    // The radial glow from the top-left corner fades from white at 0.09 to nothing over 520
    // pixels, with a 20-pixel focal radius.
    QRadialGradient glow(QPointF(0, 0), 520, QPointF(0, 0), 20);
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.09f));
    glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(sheet.rect(), glow);

    QFont font;
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.86f));
    int x = labelWidth;
    for (const int size : sizes) {
        painter.drawText(QRect(x, 20, cellWidth(size), 24), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("%1 px").arg(size));
        x += cellWidth(size) + gap;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int rowTop = top + int(r) * rowHeight;
        // The middle of the 512-pixel cell is the row's centre line. Each emblem is placed at
        // centreY - size / 2 and centred in its column, so all sizes share that line.
        const int centreY = rowTop + 256;
        painter.drawText(QRect(20, centreY - 12, labelWidth - 30, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         rows[r].label);
        x = labelWidth;
        for (const int size : sizes) {
            rows[r].paint(painter, x + (cellWidth(size) - size) / 2, centreY - size / 2, size);
            x += cellWidth(size) + gap;
        }
    }
    painter.end();
    // The ground is opaque everywhere: nothing of the sheet is left transparent by a cut-out.
    for (int y = 0; y < sheet.height(); y += 7) {
        for (int xx = 0; xx < sheet.width(); xx += 7) {
            ASSERT_EQ(qAlpha(sheet.pixel(xx, y)), 255);
        }
    }
    const QByteArray folder = qgetenv("VEDERIRUR_SCREENSHOT_DIR");
    // The sheet is written only when the variable is set, so ordinary runs leave no file.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(folder) + "/emblems-given.png"));
    }
}

} // namespace
