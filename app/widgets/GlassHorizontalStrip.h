#pragma once

#include <QScrollArea>

class QHBoxLayout;

// A one-row strip of controls that scrolls sideways when they do not fit: no scroll bars, the mouse wheel
// (either direction) moves it, and at either end the wheel goes on to the page around it.
class GlassHorizontalStrip : public QScrollArea {
    Q_OBJECT

public:
    explicit GlassHorizontalStrip(int spacing, QWidget* parent = nullptr);

    // The row the controls go into, left to right.
    QHBoxLayout* row() const { return row_; }
    // Its height is the row's.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QHBoxLayout* row_;
};
