/*
 * Checks the symbol table and renderer. Each listed name must resolve and be drawn either by the
 * kit's own draw function or by an icon-theme SVG, and must fill a pixmap of the asked size and
 * ratio in the tint. Coverage counts pixels with alpha of 128 or more and allows each channel to
 * be up to 8 off the tint. Other tests cover painting through a 2x painter, unknown names, and a
 * scan of the kit's sources for names missing from the table.
 */
#include "design/VazeSymbols.h"

#include "SymbolLiteralScan.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Opaque-enough pixels of a rendered symbol, and whether every one of them carries the tint.
struct Coverage {
    int inked = 0;
    bool allTinted = true;
};

Coverage coverage(const QPixmap& pixmap, const QColor& tint) {
    Coverage result;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint antialiased edge pixels are skipped, so only solid ink is checked against the
            // tint.
            if (c.alpha() < 128)
                continue;
            ++result.inked;
            // Up to 8 off per channel is allowed for blending, so 255,169,92 still matches
            // 250,165,95.
            if (std::abs(c.red() - tint.red()) > 8 || std::abs(c.green() - tint.green()) > 8 ||
                std::abs(c.blue() - tint.blue()) > 8)
                result.allTinted = false;
        }
    return result;
}

TEST(VazeSymbols, EveryNameResolvesAndDrawsInTheTint) {
    // A default-constructed renderer has no file, so it must report invalid.
    ASSERT_FALSE(QSvgRenderer().isValid()); // the Svg module is linked
    QSet<QString> seen;
    const QColor tint(255, 169, 92);
    for (const VazeSymbols::Entry& entry : VazeSymbols::table()) {
        SCOPED_TRACE(entry.symbol.toStdString());
        EXPECT_FALSE(seen.contains(entry.symbol)) << "listed twice";
        seen.insert(entry.symbol);
        EXPECT_TRUE(VazeSymbols::contains(entry.symbol));
        // Exactly one source per entry: a draw function with no theme icon, or a theme icon with
        // no draw function.
        EXPECT_EQ(entry.draw != nullptr, entry.themeIcon.isEmpty())
            << "drawn by the kit or the theme, not both";
        if (!entry.themeIcon.isEmpty()) {
            const QString file = VazeSymbols::themeFile(entry.symbol);
            ASSERT_FALSE(file.isEmpty()) << "the icon theme has no " << entry.themeIcon.toStdString();
            EXPECT_TRUE(QFileInfo(file).fileName().startsWith(entry.themeIcon));
            EXPECT_TRUE(QSvgRenderer(file).isValid());
        }
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = VazeSymbols::pixmap(entry.symbol, 16, tint, ratio);
            EXPECT_EQ(pixmap.size(), QSize(16, 16) * ratio);
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            const Coverage c = coverage(pixmap, tint);
            // The minimum grows with the pixel area: 14 inked pixels at 1x and 56 at 2x.
            EXPECT_GE(c.inked, static_cast<int>(14 * ratio * ratio)) << "hardly anything drawn";
            EXPECT_TRUE(c.allTinted);
        }
    }
    // The toast's and the language picker's symbols are among them.
    for (const char* name :
         {"globe", "checkmark", "doc.on.doc", "exclamationmark.triangle.fill", "checkmark.circle.fill"})
        EXPECT_TRUE(VazeSymbols::contains(QString::fromLatin1(name))) << name;
}

TEST(VazeSymbols, PaintUsesThePaintersDeviceScale) {
    // Drawn into a 2x image, a symbol is the 2x pixmap itself, not the 1x one scaled up.
    QImage image(QSize(16, 16) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VazeSymbols::paint(painter, u"doc.on.doc", QRectF(0, 0, 16, 16), Qt::white);
    painter.end();
    const QImage expected = VazeSymbols::pixmap(u"doc.on.doc", 16, Qt::white, 2)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both ratios are set to 1 so the comparison looks only at pixels and size.
    image.setDevicePixelRatio(1);
    QImage plain = expected;
    plain.setDevicePixelRatio(1);
    EXPECT_EQ(image, plain);
}

TEST(VazeSymbols, UnknownNamesAreNotResolvedAndDrawNothing) {
    EXPECT_FALSE(VazeSymbols::contains(u"no.such.symbol"));
    EXPECT_TRUE(VazeSymbols::themeFile(u"no.such.symbol").isEmpty());
    // An unknown name still gives a pixmap of the asked size, but fully transparent.
    const QPixmap pixmap = VazeSymbols::pixmap(u"no.such.symbol", 16, Qt::white);
    EXPECT_EQ(pixmap.size(), QSize(16, 16));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(VazeSymbols, EveryNameTheKitSpellsOutIsInTheTable) {
    // Scans the kit's sources for symbol names; any name not in the table is listed in
    // scan.unknown.
    const VevoZovTest::SymbolScan scan = VevoZovTest::scanSymbolNames(VedeRirurTest::sourceDir() / "kit");
    EXPECT_THAT(scan.unknown, ::testing::IsEmpty());
    // The scan sees a direct call, a call with a choice of two and a named constant.
    for (const char* name :
         {"globe", "checkmark.seal.fill", "xmark", "bubble.left.and.exclamationmark.bubble.right"})
        EXPECT_TRUE(scan.names.contains(name)) << name << " was not found by the scan";
}

} // namespace
