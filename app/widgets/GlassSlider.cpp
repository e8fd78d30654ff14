/*
 * Draws a horizontal slider itself while QSlider keeps all input. The range and steps are set
 * once. Each paint asks the style where the handle is, then draws a capsule track, an accent fill
 * up to the knob, and a shadowed round knob at that place.
 */
#include "widgets/GlassSlider.h"

#include "widgets/StudioPalette.h"

#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace Painter = VevoZov::VazeGlassPainter;
namespace Tokens = VevoZov::VazeGlassTokens;

GlassSlider::GlassSlider(int minimum, int maximum, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("slider"));
    setRange(minimum, maximum);
    setSingleStep(1);
    // The page keys move 4 values and the arrow keys move 1.
    setPageStep(4);
    setTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GlassSlider::sizeHint() const {
    // The height is the knob's 16 px plus 4, which makes 20.
    return {160, knobDiameter + 4};
}

QSize GlassSlider::minimumSizeHint() const {
    return {60, knobDiameter + 4};
}

void GlassSlider::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The knob sits where the style takes presses on its handle, so a drag starts where it is drawn.
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const qreal radius = knobDiameter / 2.0;
    const qreal centreY = height() / 2.0;
    // The handle's centre is clamped so the whole knob stays inside the widget: at width 160 and
    // radius 8, knobX stays within 8 to 152.
    const qreal knobX = std::clamp<qreal>(handle.center().x() + 0.5, radius, width() - radius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track runs from radius to width minus radius, so its ends lie under the knob's centre at
    // either extreme.
    const QRectF track(radius, centreY - trackHeight / 2, width() - 2 * radius, trackHeight);
    Painter::paintShape(painter, track, Painter::kCapsule, Tokens::surface3(), Qt::transparent);
    QColor accent = vedeRirurAccent();
    // A disabled slider dims only the fill, to 40% opacity. The track and knob keep their colours.
    if (!isEnabled())
        accent.setAlphaF(0.4F);
    // The fill runs from the minimum's end, which a right-to-left slider has on the right.
    const QRectF filled = option.upsideDown
                              ? QRectF(knobX, track.top(), track.right() - knobX, trackHeight)
                              : QRectF(track.left(), track.top(), knobX - track.left(), trackHeight);
    Painter::paintShape(painter, filled, Painter::kCapsule, accent, Qt::transparent);
    const QRectF knob(knobX - radius, centreY - radius, knobDiameter, knobDiameter);
    Painter::paintShadow(painter, Painter::capsule(knob), Tokens::shadowKnob(), 4, QPointF(0, 1));
    Painter::paintShape(painter, knob, Painter::kCapsule, Tokens::textPrimary(), Tokens::borderStrong());
}
