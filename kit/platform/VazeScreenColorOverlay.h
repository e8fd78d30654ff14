#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QWidget>

#include <optional>

#include <QScreen>

namespace VevoZov {

// A full-screen window over one screen that shows a still capture of it, with a crosshair cursor and a
// loupe: a zoomed grid of the captured pixels around the pointer, the centre pixel outlined and its hex
// value below. A left click picks the centre pixel exactly; Escape or a right click cancels. The arrow
// keys move the pointer one pixel, Return picks.
class VazeScreenColorOverlay : public QWidget {
    Q_OBJECT

public:
    // Pixels shown across the loupe (odd, so one pixel is the centre) and the size of each, logical px.
    static constexpr int kLoupePixels = 17;
    static constexpr int kLoupeCell = 9;

    // capture: the screen's pixels, in device pixels (its size may differ from the screen's logical size).
    VazeScreenColorOverlay(QScreen* screen, QImage capture, QWidget* parent = nullptr);

    // Shows the overlay full screen over its screen.
    void present();

    // The captured pixel under a point in this window (logical pixels), or nothing outside the capture.
    std::optional<QPoint> devicePixelAt(QPointF position) const;
    std::optional<QRgb> colorAt(QPointF position) const;
    // Where the loupe is drawn, or an empty rectangle while the pointer is not over this screen.
    QRect loupeRect() const;
    // Where the hint ("Click to pick…") is drawn: at the top of the screen under the pointer, at the bottom
    // while the pointer is near the top; empty while the pointer is not over this screen.
    QRect hintRect() const;
    QString hintText() const { return hint_; }
    // The hex text the loupe shows for the pixel under the pointer ("#RRGGBB"), empty when hidden.
    QString loupeText() const;
    const QImage& capture() const { return capture_; }
    QScreen* targetScreen() const { return screen_; }

Q_SIGNALS:
    void picked(QRgb color);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void track(std::optional<QPointF> position);
    QRect loupeRectFor(QPointF position) const;
    QRect hintRectFor(QPointF position) const;
    void paintLoupe(QPainter& painter) const;
    void paintHint(QPainter& painter) const;

    QPointer<QScreen> screen_;
    QImage capture_;
    QString hint_;
    QSize hintSize_;
    double scale_ = 1; // device pixels per logical pixel of the capture
    std::optional<QPointF> pointer_;
    bool pressed_ = false;
};

} // namespace VevoZov
