#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include "Date.h"
#include "StudioDesktopServices.h"

namespace {

QByteArray pngOfSize(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST(StudioDesktopServices, ClipboardHoldsEitherTextOrOnePNGImage) {
    const StudioServices services = makeStudioDesktopServices();
    services.clipboard->writeText(QStringLiteral("#FFA95C"));
    EXPECT_EQ(services.clipboard->readText(), QStringLiteral("#FFA95C"));

    services.clipboard->writePNG(pngOfSize(21));
    EXPECT_EQ(services.clipboard->readText(), std::nullopt) << "the image replaces the text";
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").size(), QSize(21, 21));
    EXPECT_TRUE(data->hasImage());
}

TEST(StudioDesktopServices, WallClockIsTheSystemTime) {
    const StudioServices services = makeStudioDesktopServices();
    EXPECT_NEAR(services.wallClock->now().secondsSince1970, VedeRirurCore::Date::now().secondsSince1970, 5.0);
}
