#pragma once

#include <QSlider>

// A horizontal slider on the glass look: a thin capsule track, filled in the accent up to a round light
// knob. Dragging, clicking and keys behave as the platform's slider; only the drawing is the studio's.
class GlassSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr int knobDiameter = 16;
    static constexpr qreal trackHeight = 4;

    GlassSlider(int minimum, int maximum, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
