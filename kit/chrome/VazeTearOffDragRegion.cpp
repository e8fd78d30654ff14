/*
 * Tracks one left-button drag that starts on the region and reports when the pointer leaves or
 * re-enters its top-level window and where it is released. mousePressEvent arms tracking.
 * mouseMoveEvent pushes the closed-hand cursor after startDistance and tests the pointer against
 * the window frame widened by frameTolerance, reporting only changes of side. mouseReleaseEvent
 * reports a drop made outside. cleanUp is the only way back to idle: it stops tracking, pops the
 * cursor and reports a return inside, and every path that ends a drag calls it.
 */
#include "chrome/VazeTearOffDragRegion.h"

#include "platform/VazeHapticFeedback.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>
#include <utility>

namespace VevoZov {

VazeTearOffDragRegion::VazeTearOffDragRegion(std::function<void(bool)> stateChanged,
                                             std::function<void(const QPointF&)> dropped, QWidget* parent)
    : QWidget(parent), onTearOffStateChanged(std::move(stateChanged)), onTearOffDropped(std::move(dropped)) {
    setObjectName(QStringLiteral("tearOffDragRegion"));
    setCursor(Qt::OpenHandCursor);
}

VazeTearOffDragRegion::~VazeTearOffDragRegion() {
    cleanUp();
}

void VazeTearOffDragRegion::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    isTracking_ = true;
    isOutsideHost_ = false;
    startScreenPoint_ = event->globalPosition();
    // Moves without a button reach the region too, so a release that went elsewhere is noticed.
    setMouseTracking(true);
    // Accepted, so the press does not go on to the parent widget.
    event->accept();
}

void VazeTearOffDragRegion::mouseMoveEvent(QMouseEvent* event) {
    if (!isTracking_)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: the drag is over, and it dropped nothing.
        cleanUp();
        return;
    }
    const QPointF p = event->globalPosition();
    const QPointF travelled = p - startScreenPoint_;
    // Below 8 pixels nothing changes: no cursor, no outside test.
    if (std::hypot(travelled.x(), travelled.y()) < startDistance)
        return;
    if (!pushedCursor_) {
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        pushedCursor_ = true;
    }
    // For example, a frame at (100, 100) sized 400 by 300 widens to left 96 and right 504, so x
    // 503.9 is inside and x 504 is outside.
    const QRectF host = QRectF(window()->frameGeometry())
                            .adjusted(-frameTolerance, -frameTolerance, frameTolerance, frameTolerance);
    // Half-open, like a frame of pixels: the right and bottom edges lie outside.
    const bool outside =
        !(p.x() >= host.left() && p.x() < host.right() && p.y() >= host.top() && p.y() < host.bottom());
    // Only a change of side is reported, so the haptic and callback fire once per crossing.
    if (outside == isOutsideHost_)
        return;
    isOutsideHost_ = outside;
    if (outside)
        VazeHapticFeedback::perform(VazeHapticPattern::alignment);
    if (onTearOffStateChanged)
        onTearOffStateChanged(outside);
}

void VazeTearOffDragRegion::mouseReleaseEvent(QMouseEvent* event) {
    if (!isTracking_ || event->button() != Qt::LeftButton)
        return;
    // Read before cleanUp, which clears it and reports the way back inside first.
    const bool wasOutside = isOutsideHost_;
    const QPointF p = event->globalPosition();
    const QPointer<VazeTearOffDragRegion> self(this);
    // onTearOffStateChanged inside cleanUp may delete the region; self guards the drop report.
    cleanUp();
    if (self && wasOutside) {
        VazeHapticFeedback::perform(VazeHapticPattern::levelChange);
        if (onTearOffDropped)
            onTearOffDropped(p);
    }
}

bool VazeTearOffDragRegion::event(QEvent* event) {
    // Losing the mouse or the window's activation mid-drag: no release will come.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        cleanUp();
    return QWidget::event(event);
}

void VazeTearOffDragRegion::hideEvent(QHideEvent* event) {
    cleanUp();
    QWidget::hideEvent(event);
}

void VazeTearOffDragRegion::cleanUp() {
    isTracking_ = false;
    // Turns off the button-less moves that the press turned on.
    setMouseTracking(false);
    if (pushedCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedCursor_ = false;
    }
    if (isOutsideHost_) {
        isOutsideHost_ = false;
        if (onTearOffStateChanged)
            onTearOffStateChanged(false);
    }
}

} // namespace VevoZov
