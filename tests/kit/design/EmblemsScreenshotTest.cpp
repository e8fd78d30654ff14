/*
 * Draws sheets of the application emblems and saves them at 1x and 2x: English and Turkish on the
 * deepAmber ground in white glass, and English in a flat amber tone on a light card. Each sheet
 * shows every identity at 64 and then 16 pixels, split into three families with headings, each
 * emblem over its product name. emblemSheet computes the image height from the same constants by
 * which it later advances y, so the two must change together. saveSheet checks that sampled pixels
 * are fully opaque before it writes each file.
 */
#include "WidgetTestSupport.h"

#include "design/VazeEmblemArtwork.h"
#include "design/VazeEmblemRenderer.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace VevoZov;

namespace {

// The identity's product name: its raw value with the capitals of its case name.
QString productName(VazeAppIdentity identity) {
    // Where each case name has a capital after its first letter.
    static const std::vector<std::pair<VazeAppIdentity::Case, std::vector<int>>> capitals = {
        {VazeAppIdentity::noteLoom, {4}},
        {VazeAppIdentity::quillPad, {5}},
        {VazeAppIdentity::tallyBook, {5}},
        {VazeAppIdentity::slideMint, {5}},
        {VazeAppIdentity::planDeck, {4}},
        {VazeAppIdentity::vedeRirur, {4}},
        {VazeAppIdentity::vazeDB, {4, 5}},
        {VazeAppIdentity::vazeRAM, {4, 5, 6}},
        {VazeAppIdentity::vazeDNS, {4, 5, 6}},
        {VazeAppIdentity::vazeVM, {4, 5}},
        {VazeAppIdentity::vazeSMART, {4, 5, 6, 7, 8}},
        {VazeAppIdentity::vazeVPN, {4, 5, 6}}};
    // The first character is always upper-cased. Then the table's positions are upper-cased, or
    // position 4 for an identity the table lacks; {4, 5, 6} upper-cases the fifth to seventh
    // characters. Each position must lie inside the raw value.
    QString name = identity.rawValue();
    name[0] = name[0].toUpper();
    std::vector<int> upper = {4};
    // The loop has no break, so if an identity matched twice, the last match would win.
    for (const auto& [which, positions] : capitals) {
        if (identity == which)
            upper = positions;
    }
    for (const int position : upper)
        name[position] = name[position].toUpper();
    return name;
}

// The texts that change with the language. The family names are indexed in the same order as the
// three slices in emblemSheet.
struct SheetTexts {
    QString title;
    QString sizeHeading; // %1: the pixel size
    QString families[3];
};

// Both language sets share one look and one layout. Only the strings differ.
const SheetTexts english{"Application emblems", "%1 px", {"Productivity", "Media", "System and network"}};
const SheetTexts turkish{"Uygulama amblemleri", "%1 piksel", {"Verimlilik", "Medya", "Sistem ve ağ"}};

// Where the sheet draws its emblems and on what: the dark ground with white glass, or a light card with a
// flat tone.
struct SheetLook {
    std::function<void(QPainter&, const QRectF&)> ground;
    VazeEmblemTone tone;
    QColor heading;
    QColor caption;
};

// Sizes in logical pixels. Ten cells of 104 in a row make the sheet 2 * 28 + 10 * 104 = 1096 wide.
constexpr int kColumns = 10, kCell = 104, kMargin = 28, kTitle = 52, kHeading = 34, kSizeHeading = 42;

// Ceiling division: 27 gives (27 + 9) / 10 = 3 rows, 16 gives 2, 32 gives 4 and 0 gives 0.
int rowsOf(int count) {
    return (count + kColumns - 1) / kColumns;
}

// The extra 30 holds the 4-pixel top offset, the 8-pixel gap and the 16-pixel caption. A row is 94
// tall at 64 and 46 tall at 16.
int rowHeight(int emblemSize) {
    return emblemSize + 30;
}

// All 75 at 64 px, then again at 16 px, each size grouped by family under its heading, every emblem over
// its name.
QImage emblemSheet(const SheetTexts& texts, const SheetLook& look, qreal ratio) {
    // The slices cover indices 0–26 (27), 27–42 (16) and 43 to the end, which needs allCases to
    // hold at least 43 identities. With 75, the last family has 32.
    const std::vector<VazeAppIdentity> families[3] = {
        {VazeAppIdentity::allCases().begin(), VazeAppIdentity::allCases().begin() + 27},
        {VazeAppIdentity::allCases().begin() + 27, VazeAppIdentity::allCases().begin() + 43},
        {VazeAppIdentity::allCases().begin() + 43, VazeAppIdentity::allCases().end()}};
    const int sizes[] = {64, 16};
    // With families of 27, 16 and 32, the 64-pixel block is 42 + 316 + 222 + 410 = 990 and the
    // 16-pixel block is 42 + 172 + 126 + 218 = 558. Adding the margins and title gives 28 + 52 +
    // 990 + 558 + 28 = 1656.
    int height = kMargin + kTitle;
    for (const int size : sizes) {
        height += kSizeHeading;
        for (const auto& family : families)
            height += kHeading + rowsOf(int(family.size())) * rowHeight(size);
    }
    height += kMargin;
    const int width = 2 * kMargin + kColumns * kCell;

    // The buffer is sized in device pixels, and the device pixel ratio lets the painting below use
    // logical coordinates. Filling it black first leaves no uninitialised pixels where the ground
    // does not paint.
    QImage sheet(QSize(width, height) * ratio, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    look.ground(painter, QRectF(0, 0, width, height));

    painter.setPen(look.heading);
    painter.setFont(VazeFonts::system(20, QFont::DemiBold));
    painter.drawText(QRectF(kMargin, kMargin, width - 2 * kMargin, kTitle - 12),
                     Qt::AlignLeft | Qt::AlignVCenter, texts.title);
    qreal y = kMargin + kTitle;
    for (const int size : sizes) {
        painter.setPen(look.heading);
        painter.setFont(VazeFonts::system(16, QFont::DemiBold));
        painter.drawText(QRectF(kMargin, y, width, kSizeHeading - 10), Qt::AlignLeft | Qt::AlignBottom,
                         texts.sizeHeading.arg(size));
        y += kSizeHeading;
        for (int f = 0; f < 3; ++f) {
            painter.setPen(look.caption);
            painter.setFont(VazeFonts::system(13, QFont::DemiBold));
            painter.drawText(QRectF(kMargin, y, width, kHeading - 8), Qt::AlignLeft | Qt::AlignBottom,
                             texts.families[f]);
            y += kHeading;
            for (std::size_t i = 0; i < families[f].size(); ++i) {
                const VazeAppIdentity identity = families[f][i];
                const qreal cellX = kMargin + qreal(i % kColumns) * kCell;
                const qreal cellY = y + qreal(i / kColumns) * rowHeight(size);
                // The emblem is rasterised at device size, so at ratio 2 a 16-pixel emblem is 32
                // pixels wide. Its ratio is set to match, so it is drawn 16 logical pixels wide,
                // centred with an offset of (104 - 16) / 2 = 44.
                QImage emblem = VazeEmblemRenderer::rasterize(identity, int(size * ratio), look.tone);
                emblem.setDevicePixelRatio(ratio);
                painter.drawImage(QPointF(cellX + (kCell - size) / 2.0, cellY + 4), emblem);
                painter.setPen(look.caption);
                painter.setFont(VazeFonts::system(11));
                painter.drawText(QRectF(cellX, cellY + size + 8, kCell, 16), Qt::AlignHCenter | Qt::AlignTop,
                                 productName(identity));
            }
            // Advances by the rows the family used, the same amount the height computation added
            // for it.
            y += rowsOf(int(families[f].size())) * rowHeight(size);
        }
    }
    // The painter is ended before the image is returned, so painting is complete when the copy is
    // taken.
    painter.end();
    return sheet;
}

void saveSheet(const SheetTexts& texts, const SheetLook& look, const QString& name) {
    const QString folder = VedeRirurTest::screenshotFolder();
    QDir().mkpath(folder);
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage sheet = emblemSheet(texts, look, ratio);
        // Nothing of the sheet is left transparent by a knock-out.
        for (int y = 0; y < sheet.height(); y += 5) {
            for (int x = 0; x < sheet.width(); x += 5)
                ASSERT_EQ(qAlpha(sheet.pixel(x, y)), 255);
        }
        const QString file = name + (ratio == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
        EXPECT_TRUE(sheet.save(QDir(folder).filePath(file)));
    }
}

// One look serves both languages, so the English and Turkish sheets differ only in their strings.
TEST(EmblemsScreenshot, AllSeventyFiveOnTheAmberGroundInWhiteGlass) {
    const SheetLook glass{[](QPainter& painter, const QRectF& rect) {
                              VazeGroundBackground::paint(painter, rect, VazeProductPalette::deepAmber);
                          },
                          VazeEmblemTone::whiteGlass(), VazeGlassTokens::textPrimary(),
                          VazeGlassTokens::textSecondary()};
    saveSheet(english, glass, QStringLiteral("emblems-en"));
    saveSheet(turkish, glass, QStringLiteral("emblems-tr"));
}

TEST(EmblemsScreenshot, AllSeventyFiveInAFlatToneOnALightCard) {
    // The studio's amber, deepened to read on white, with a lighter amber accent.
    const QColor amber = VazeProductPalette(VazeProductPalette::deepAmber).accentColor();
    // A grey-blue fill, then a card inset 10 pixels with 16-pixel corners. The emblems, headings
    // and captions are drawn over the card.
    const SheetLook flat{[](QPainter& painter, const QRectF& rect) {
                             painter.fillRect(rect, QColor(214, 219, 229));
                             painter.setPen(Qt::NoPen);
                             // The card in the colour a flat tone paints its knock-outs with.
                             painter.setBrush(VazeEmblemTone::lightCutoutColor());
                             painter.drawRoundedRect(rect.adjusted(10, 10, -10, -10), 16, 16);
                         },
                         VazeEmblemTone::flatLight(amber.darker(150), amber), QColor(30, 32, 38),
                         QColor(86, 90, 102)};
    saveSheet(english, flat, QStringLiteral("emblems-flat-en"));
}

} // namespace
