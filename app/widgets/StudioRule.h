#pragma once

#include <QColor>
#include <QWidget>

// A hairline rule 0.5 pixels thick, horizontal or vertical, in one colour; it occupies one layout pixel
// and draws the half pixel at its leading edge (a full device pixel on a 2x screen).
class StudioRule : public QWidget {
    Q_OBJECT

public:
    StudioRule(Qt::Orientation orientation, const QColor& color, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    QColor color_;
};
