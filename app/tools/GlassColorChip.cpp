/*
 * Shows one colour from the engines' ColorValue as a rounded tile, with an optional hex caption
 * centred beneath it. setColor stores the colour, replaces the caption only when hex is shown and
 * the text differs, sets the accessible name, and schedules a repaint. The size comes from the
 * tile plus a caption measured on a fixed widest string, so the chip's width does not change with
 * its colour. paintEvent centres the tile horizontally and draws the caption under it.
 */
#include "tools/GlassColorChip.h"

#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QFont captionFont() {
    return VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::colourChip);
}

} // namespace

GlassColorChip::GlassColorChip(QSize tile, qreal cornerRadius, const QColor& border, bool showsHex,
                               QWidget* parent)
    : QAbstractButton(parent), tile_(tile), cornerRadius_(cornerRadius), border_(border),
      showsHex_(showsHex) {
    setObjectName(QStringLiteral("colorChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    VevoZov::VazeFocusRing::setShape(this, cornerRadius_);
    // Starts at opaque black, so the caption and accessible name are filled before the caller sets
    // any colour.
    setColor(VedeRirurCore::ColorValue(0, 0, 0, 1));
}

QColor GlassColorChip::toQColor(const VedeRirurCore::ColorValue& color) {
    // Each channel is clamped to 0..1 before becoming a float, so 1.2 draws as 1.0 and -0.1 as 0.
    const auto channel = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(color.red), channel(color.green), channel(color.blue),
                            channel(color.alpha));
}

void GlassColorChip::setColor(const VedeRirurCore::ColorValue& color) {
    color_ = color;
    const QString hex = QString::fromStdString(color.hexString());
    // Without hex the caption stays empty, and paintEvent returns after the tile.
    if (showsHex_ && hex != caption_) {
        caption_ = hex;
        updateGeometry();
    }
    setAccessibleName(QString::fromStdString(color.hexWithOptionalAlpha()));
    update();
}

QSize GlassColorChip::sizeHint() const {
    if (!showsHex_)
        return tile_;
    // Measured on the widest caption, so a chip keeps its width whatever colour it shows.
    const QFontMetrics metrics(captionFont());
    const int captionWidth = metrics.horizontalAdvance(QStringLiteral("#DDDDDD"));
    // A 24-pixel-tall tile gives a height of 24 + 3 + the caption font's line height.
    return {std::max(tile_.width(), captionWidth), tile_.height() + captionGap + metrics.height()};
}

QRect GlassColorChip::tileRect() const {
    // The tile is centred when the caption makes the chip wider; a width of 60 and a 24-pixel tile
    // give x = 18.
    return {(width() - tile_.width()) / 2, 0, tile_.width(), tile_.height()};
}

void GlassColorChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VevoZov::VazeGlassPainter::paintShape(painter, tileRect(), cornerRadius_, toQColor(color_), border_);
    if (caption_.isEmpty())
        return;
    painter.setFont(captionFont());
    painter.setPen(VevoZov::VazeGlassTokens::textMuted());
    // A hex code reads left to right in every language ("#FFA95C", never "FFA95C#").
    painter.setLayoutDirection(Qt::LeftToRight);
    // The caption spans the chip's full width below the tile and gap, centred horizontally.
    const QRect captionRect(0, tile_.height() + captionGap, width(), height() - tile_.height() - captionGap);
    painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, caption_);
}
