#pragma once

#include "chrome/VazeCustomDragTrackingView.h"

#include <QPointF>
#include <QWidget>

#include <functional>

namespace VevoZov {

// A region that notices a drag leaving its window (a tear-off) and a drop outside it. It shows the open
// hand; a drag of 8 pixels or more shows the closed hand while the button is held. The pointer counts as
// outside once it is more than 4 pixels beyond the window's frame: the state change calls
// onTearOffStateChanged (true, with the alignment haptic; false when it comes back), and a release outside
// reports the way back inside and then the drop point in global coordinates. A region that is hidden,
// destroyed or loses the mouse mid-drag returns to inside without a drop. It paints nothing of its own.
class VazeTearOffDragRegion : public QWidget, public VazeCustomDragTrackingView {
    Q_OBJECT

public:
    static constexpr double startDistance = 8;
    static constexpr double frameTolerance = 4;

    VazeTearOffDragRegion(std::function<void(bool)> onTearOffStateChanged,
                          std::function<void(const QPointF&)> onTearOffDropped, QWidget* parent = nullptr);
    ~VazeTearOffDragRegion() override;

    // Replaced by a caller that rebuilds its closures; the region always calls the current ones.
    std::function<void(bool)> onTearOffStateChanged;
    std::function<void(const QPointF&)> onTearOffDropped;

    bool isTracking() const { return isTracking_; }
    bool isOutsideHost() const { return isOutsideHost_; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cleanUp();

    bool isTracking_ = false;
    bool isOutsideHost_ = false;
    QPointF startScreenPoint_;
    bool pushedCursor_ = false;
};

} // namespace VevoZov
