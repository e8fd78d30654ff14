/*
 * Checks the colour-picking overlay against a synthetic capture at twice the screen's logical
 * size. It covers mapping logical positions to device pixels and their colours, keeping the loupe
 * and hint on screen and off the picked pixel, and turning clicks and keys into picked or
 * cancelled signals. Each device pixel's red and green channels hold its own x and y modulo 256,
 * so an expected colour follows directly from the expected pixel.
 */
#include "platform/VazeScreenColorOverlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// A capture at twice the screen's logical size, as on a 2x screen: each logical pixel covers 2x2 device
// pixels, and every device pixel has its own colour (red = x, green = y).
QImage doubleDensityCapture(QSize logical) {
    // Multiplying by 2 doubles both sides, so a 1920x1080 logical screen gives a 3840x2160 image.
    QImage image(logical * 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0x40));
    return image;
}

TEST(VazeScreenColorOverlay, MapsLogicalPositionsToTheExactDevicePixel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    VazeScreenColorOverlay overlay(screen, doubleDensityCapture(screen->geometry().size()));
    struct Case {
        QPointF position;
        QPoint pixel;
    };
    // Each position is doubled and then floored: 10.4, 20.6 becomes 20.8, 41.2 and so pixel 20,
    // 41, while 10.5, 20.5 becomes exactly 21, 41.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{10, 20}, {20, 40}},
        {{10.4, 20.6}, {20, 41}}, // the device pixel under a fractional position, not a rounded one
        {{10.5, 20.5}, {21, 41}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlay.devicePixelAt(c.position), c.pixel) << c.position.x() << "," << c.position.y();
        EXPECT_EQ(overlay.colorAt(c.position), qRgb(c.pixel.x(), c.pixel.y(), 0x40));
    }
    // A negative x and an x equal to the screen width, one past the last logical column, both give
    // no pixel.
    EXPECT_FALSE(overlay.devicePixelAt({-0.5, 3}));
    EXPECT_FALSE(overlay.devicePixelAt(QPointF(screen->geometry().width(), 0)));
}

TEST(VazeScreenColorOverlay, LoupeFollowsThePointerAndStaysOnScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    VazeScreenColorOverlay overlay(screen, doubleDensityCapture(screen->geometry().size()));
    overlay.present();
    const QRect area = overlay.rect();
    const QPoint points[] = {{40, 40},
                             {area.right() - 2, area.bottom() - 2},
                             {area.right() - 2, 5},
                             {area.center().x(), 30},
                             {area.center().x(), area.bottom() - 30}};
    for (const QPoint& point : points) {
        QTest::mouseMove(&overlay, point);
        const QRect loupe = overlay.loupeRect();
        EXPECT_TRUE(area.contains(loupe)) << point.x() << "," << point.y();
        EXPECT_FALSE(loupe.contains(point)) << "the loupe covers the pixel being picked";
        const QRect hint = overlay.hintRect();
        EXPECT_TRUE(hint.isEmpty() || area.contains(hint)) << point.x() << "," << point.y();
        // The hint must keep an 8-pixel margin around the pointer, not just avoid covering it.
        EXPECT_FALSE(hint.adjusted(-8, -8, 8, 8).contains(point)) << "the hint covers the pixel being picked";
        EXPECT_FALSE(hint.intersects(loupe)) << point.x() << "," << point.y();
        const QRgb expected = *overlay.colorAt(point);
        // The loupe text is # followed by six upper-case hex digits; masking with 0xFFFFFF drops
        // the alpha byte and the arg call pads with zeros.
        EXPECT_EQ(overlay.loupeText(),
                  QStringLiteral("#%1").arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    }
}

TEST(VazeScreenColorOverlay, ClickPicksEscapeAndRightClickCancel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    VazeScreenColorOverlay overlay(screen, doubleDensityCapture(screen->geometry().size()));
    overlay.present();
    std::vector<QRgb> picked;
    int cancelled = 0;
    QObject::connect(&overlay, &VazeScreenColorOverlay::picked, [&](QRgb rgb) { picked.push_back(rgb); });
    QObject::connect(&overlay, &VazeScreenColorOverlay::cancelled, [&] { ++cancelled; });

    // A click at 30, 7 picks device pixel 60, 14. Moving to 3, 4 and pressing Return picks 6, 8,
    // so Return takes the colour under the pointer just as a click does.
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(30, 7));
    QTest::mouseMove(&overlay, QPoint(3, 4));
    QTest::keyClick(&overlay, Qt::Key_Return);
    EXPECT_EQ(picked, (std::vector<QRgb>{qRgb(60, 14, 0x40), qRgb(6, 8, 0x40)}));

    // Escape and a right click each emit cancelled once and add nothing to picked.
    QTest::keyClick(&overlay, Qt::Key_Escape);
    QTest::mouseClick(&overlay, Qt::RightButton, {}, QPoint(30, 7));
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(picked.size(), 2u);
}

} // namespace
