/*
 * Draws a checkable button as a small rounded box followed by its label. The constructor makes it
 * checkable and fixed in size. sizeHint and paintEvent lay out the box and the label from the same
 * two constants, so the measured size matches what is painted. While checked, the box takes the
 * accent fill and a tick; otherwise it takes the surface fill and a strong border.
 */
#include "tools/GlassCheckBox.h"

#include "widgets/StudioPalette.h"

#include "design/VazeColors.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace VevoZov;

namespace {

// Box side and box-to-label gap in pixels, shared by the size hint and the painter.
constexpr qreal checkBoxSide = 14;
constexpr qreal checkBoxGap = 6;

} // namespace

GlassCheckBox::GlassCheckBox(const QString& text, const QFont& font, const QColor& textColor, QWidget* parent)
    : QAbstractButton(parent), textColor_(textColor) {
    setObjectName(QStringLiteral("checkBox"));
    setCheckable(true);
    setFont(font);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassCheckBox::sizeHint() const {
    const QFontMetricsF metrics(font());
    // With a text advance of 40, the width is ceil(14 + 6 + 40) = 60. The height is at least the
    // box plus one pixel above and below (16), or the font's line height if that is taller.
    return {static_cast<int>(std::ceil(checkBoxSide + checkBoxGap + metrics.horizontalAdvance(text()))),
            static_cast<int>(std::ceil(std::max(checkBoxSide + 2, metrics.height())))};
}

void GlassCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled box is drawn at half opacity and a pressed one at 0.78.
    painter.setOpacity(isEnabled() ? (isDown() ? 0.78 : 1.0) : 0.5);
    const QRectF box(0.5, (height() - checkBoxSide) / 2, checkBoxSide, checkBoxSide);
    if (isChecked()) {
        VazeGlassPainter::paintShape(painter, box, 4, vedeRirurAccent(), withAlpha(Qt::black, 0.2));
        QPainterPath tick;
        // The tick's points are fractions of the box side; for side 14 they sit at (3.64, 7.28),
        // (6.16, 9.8) and (10.64, 4.48) from the box's corner.
        tick.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.70);
        tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
        painter.setPen(QPen(QColor(0x1c, 0x12, 0x0c), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        VazeGlassPainter::paintShape(painter, box, 4, VazeGlassTokens::surface2(),
                                     VazeGlassTokens::borderStrong());
    }
    painter.setFont(font());
    painter.setPen(textColor_);
    // The label takes the width right of box and gap and stays on one line, so a narrower widget
    // clips it.
    const QRectF label(box.right() + checkBoxGap, 0, width() - box.right() - checkBoxGap, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
