/*
 * Shows a QR code image on a white rounded card, or a placeholder fill with a wrapped muted label
 * when there is no image. setImage drops the cached scaled copy and shows or hides the label.
 * paintEvent fits the image into the code square through codeRect, and rescales it only when the
 * device size changes.
 */
#include "widgets/GlassQRPreview.h"

#include "widgets/GlassLabel.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Painter = VevoZov::VazeGlassPainter;

namespace {
constexpr qreal cornerRadius = 12;
}

GlassQRPreview::GlassQRPreview(QWidget* parent)
    : QWidget(parent),
      placeholder_(makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                                  VevoZov::VazeGlassTokens::textMuted(), QStringLiteral("qrPlaceholderText"),
                                  this)) {
    setObjectName(QStringLiteral("qrPreview"));
    setFixedSize(side, side);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(placeholder_);
}

void GlassQRPreview::setImage(const QImage& image) {
    image_ = image;
    // Clearing the cache makes the next paint rescale from the new image, even when the size is
    // the same.
    scaled_ = QImage();
    placeholder_->setVisible(image_.isNull());
    update();
}

void GlassQRPreview::setPlaceholderText(const QString& text) {
    placeholder_->setText(text);
}

QRect GlassQRPreview::codeRect() const {
    if (image_.isNull())
        return {};
    // Fitted into the square, keeping the image's shape, centred.
    const QSize fitted = image_.size().scaled(codeSide, codeSide, Qt::KeepAspectRatio);
    // The space left in the square is split evenly on both sides: a 100 × 50 image fits as 220 ×
    // 110, placed at (12, 67).
    return {padding + (codeSide - fitted.width()) / 2, padding + (codeSide - fitted.height()) / 2,
            fitted.width(), fitted.height()};
}

void GlassQRPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0, 0, side, side);
    if (image_.isNull()) {
        painter.fillPath(Painter::continuousRect(outer, cornerRadius),
                         VevoZov::VazeGlassTokens::wellPlaceholder());
        return;
    }
    painter.fillPath(Painter::continuousRect(outer, cornerRadius), Qt::white);
    // Scaled once per device size with the nearest module, then drawn pixel for pixel: every pixel of the
    // code is black or white, at scale 1 and 2 alike.
    const QRect target = codeRect();
    const qreal scale = Painter::deviceScale(painter);
    // The logical size times the device scale, rounded, gives the pixel size: 220 at scale 1.5
    // becomes 330 pixels.
    const QSize deviceSize(static_cast<int>(std::lround(target.width() * scale)),
                           static_cast<int>(std::lround(target.height() * scale)));
    if (scaled_.size() != deviceSize) {
        // Nearest-neighbour scaling keeps module edges hard. The device pixel ratio makes
        // drawImage place the image at its logical size.
        scaled_ = image_.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled_.setDevicePixelRatio(scale);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target.topLeft(), scaled_);
}
