#pragma once

#include "design/VazeProductPalette.h"

#include <QWidget>

namespace VevoZov {

// The full-window palette ground: a diagonal gradient through the palette's three stops with a soft white
// glow from the top-leading corner. Clicks pass through it to whatever lies below.
class VazeGroundBackground : public QWidget {
    Q_OBJECT

public:
    explicit VazeGroundBackground(VazeProductPalette palette = VazeProductPalette::deepAmber,
                                  QWidget* parent = nullptr);

    VazeProductPalette palette() const { return palette_; }
    void setPalette(VazeProductPalette palette);

    // Paints the ground into rect; for widgets and images that draw the ground themselves.
    static void paint(QPainter& painter, const QRectF& rect, VazeProductPalette palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VazeProductPalette palette_;
};

} // namespace VevoZov
