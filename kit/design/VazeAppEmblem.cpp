/*
 * Draws an application's emblem as a fixed square widget and offers the same drawing as a static
 * routine other widgets call. The two free helpers turn a side length into the size hint and into
 * a centred square inside the bounds the widget actually gets. paintEvent takes that square and
 * hands it to paint(), which asks the renderer for an image at twice the target width and
 * stretches it over the square.
 */
#include "design/VazeAppEmblem.h"

#include "design/VazeEmblemRenderer.h"

#include <QPainter>

#include <cmath>

namespace VevoZov {

VazeAppEmblem::VazeAppEmblem(VazeAppIdentity app, qreal size, bool asTemplate, QWidget* parent)
    : QWidget(parent), app_(app), size_(size), asTemplate_(asTemplate) {
    setObjectName(QStringLiteral("VazeAppEmblem"));
    setAccessibleName(app.rawValue());
    setFixedSize(sizeHint());
}

QSize vazeSquareSizeHint(qreal side) {
    // A negative side counts as 0, a NaN or infinite one gives an empty size, and a fraction
    // rounds up: 20.5 asks for 21 × 21.
    const int pixels = std::isfinite(side) ? int(std::ceil(std::max<qreal>(side, 0))) : 0;
    return {pixels, pixels};
}

QRectF vazeCentredSquare(const QRect& bounds, qreal side) {
    // The square shrinks to the shorter bound: side 32 in a 40 × 24 rect gives a 24-pixel square
    // at x offset 8.
    const qreal fitted = std::min<qreal>(side, std::min(bounds.width(), bounds.height()));
    if (!(fitted > 0))
        return {};
    return {bounds.x() + (bounds.width() - fitted) / 2, bounds.y() + (bounds.height() - fitted) / 2, fitted,
            fitted};
}

QSize VazeAppEmblem::sizeHint() const {
    return vazeSquareSizeHint(size_);
}

void VazeAppEmblem::paint(QPainter& painter, const QRectF& target, VazeAppIdentity app, bool asTemplate,
                          const QColor& tint) {
    const VazeEmblemImage emblem = VazeEmblemRenderer::image(app, target.width(), 2, asTemplate);
    if (emblem.image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, asTemplate ? VazeEmblemRenderer::tinted(emblem.image, tint) : emblem.image);
    painter.restore();
}

void VazeAppEmblem::paintEvent(QPaintEvent*) {
    const QRectF target = vazeCentredSquare(rect(), size_);
    if (target.isEmpty())
        return;
    QPainter painter(this);
    paint(painter, target, app_, asTemplate_, palette().color(QPalette::WindowText));
}

} // namespace VevoZov
