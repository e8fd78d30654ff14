#pragma once

#include "chrome/VazeFloatingWindow.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <functional>

class QMouseEvent;
class QWindow;

namespace VevoZov {

// A floating panel that the user moves by dragging anywhere on it, except over controls that track the
// mouse themselves (text fields and editors, sliders, scroll bars, VazeCustomDragTrackingView widgets). The
// panel moves itself: its window's mouse events are watched before any widget sees them, and once the
// pointer has travelled 4 pixels from the press the panel follows it and the content sees no more of the
// press. The release that ends a drag reaches the pressed widget far outside it, so a button under the press
// does not fire. Escape, deactivation, hiding and destruction cancel a drag.
class VazeDraggableFloatingPanel : public VazeFloatingWindow {
    Q_OBJECT

public:
    static constexpr double dragThreshold = 4;

    explicit VazeDraggableFloatingPanel(QWidget* parent = nullptr);
    ~VazeDraggableFloatingPanel() override;

    // The panel's frame at the drag's start and after each move; its top-left origin when the drag ends.
    std::function<void(const QRect&)> onDragBegan;
    std::function<void(const QRect&)> onDragMoved;
    std::function<void(const QPoint&)> onDragEnded;
    std::function<void()> onDragCancelled;
    // The pointer in global (screen) coordinates, read at the press and at each move; QCursor::pos() unless
    // the caller supplies it.
    std::function<QPointF()> screenMouseLocationProvider;

    bool isDragging() const { return didStartDragging_; }

    // Whether the widget, or a widget it sits in, tracks drags itself.
    static bool tracksDragsItself(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void cancelOperation() override;
    void resignKey() override;

private:
    void watchWindow();
    bool handleMouse(QWindow* window, QMouseEvent* event);
    void resetDragState(bool notifyCancel);
    QPointF pointer() const;

    QPointer<QWindow> watched_;
    bool trackingPotentialDrag_ = false;
    bool didStartDragging_ = false;
    bool pushedClosedHandCursor_ = false;
    QPointF dragStartScreenPoint_;
    QPoint dragStartWindowOrigin_;
};

} // namespace VevoZov
