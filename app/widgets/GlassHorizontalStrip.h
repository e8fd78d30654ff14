#pragma once

#include <QScrollArea>

class QHBoxLayout;
class QLayout;

// Keeps each control of a sideways-scrolling row no wider than the strip, so a long text is cut within the
// strip rather than scrolled through. The strip's own width: its viewport lags behind while it is hidden.
void keepStripItemsWithin(QLayout* row, int width);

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
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* row_;
};
