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

QSize VazeAppEmblem::sizeHint() const {
    const int side = std::isfinite(size_) ? int(std::ceil(std::max<qreal>(size_, 0))) : 0;
    return {side, side};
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
    QPainter painter(this);
    const qreal side = std::min<qreal>(size_, std::min(width(), height()));
    if (!(side > 0))
        return;
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    paint(painter, target, app_, asTemplate_, palette().color(QPalette::WindowText));
}

} // namespace VevoZov
