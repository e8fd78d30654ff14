#pragma once

#include "design/VazeAppIdentity.h"

#include <QImage>
#include <QWidget>

namespace VevoZov {

// The square a side × side view asks for, and where it draws inside its bounds (centred; empty when no
// side fits).
QSize vazeSquareSizeHint(qreal side);
QRectF vazeCentredSquare(const QRect& bounds, qreal side);

// An application's emblem as a size × size view. The image is always asked for at scale 2, whatever the
// display, and stretched smoothly; a template emblem takes the widget's text colour.
class VazeAppEmblem : public QWidget {
    Q_OBJECT
public:
    VazeAppEmblem(VazeAppIdentity app, qreal size, bool asTemplate, QWidget* parent = nullptr);

    VazeAppIdentity app() const { return app_; }
    qreal emblemSize() const { return size_; }
    bool asTemplate() const { return asTemplate_; }

    QSize sizeHint() const override;

    // Paints the emblem stretched over the target, as the view shows it; a template in the tint colour.
    static void paint(QPainter& painter, const QRectF& target, VazeAppIdentity app, bool asTemplate,
                      const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VazeAppIdentity app_;
    qreal size_;
    bool asTemplate_;
};

} // namespace VevoZov
