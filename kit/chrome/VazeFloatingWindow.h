#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;
class QResizeEvent;
class QShowEvent;

namespace VevoZov {

// The window under every floating panel: a frameless tool window with a transparent background that stays
// above other windows, on every desktop, out of the taskbar and pager. Its content paints the panel; the
// window only cuts its corners to the content's rounded shape where no compositing manager shows
// transparency (so the corners show what lies below, never black).
class VazeFloatingWindow : public QWidget {
    Q_OBJECT

public:
    explicit VazeFloatingWindow(QWidget* parent = nullptr);

    // Told when Escape reaches the window without a child taking it.
    std::function<void()> onEscapePressed;

    // The radius of the content's rounded corners (16 by default; 0 for square ones).
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    // Whether the corners are cut with a window shape rather than drawn transparent.
    bool usesShapeForCorners() const { return shaped_; }

protected:
    // Escape unused by the content; calls onEscapePressed.
    virtual void cancelOperation();
    // The window stopped being the active window.
    virtual void resignKey() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();

    qreal cornerRadius_ = 16;
    bool shaped_ = false;
};

} // namespace VevoZov
