/*
 * Moves a frameless floating panel when the user presses and drags anywhere on it, except over
 * controls that track the mouse themselves. An event filter on the panel's native window sees
 * press, move and release before any widget does. handleMouse arms a possible drag on a left
 * press, turns it into a real drag once the pointer has travelled dragThreshold pixels, and ends
 * it on the left release. The drag flags and the override cursor go back to idle only through
 * resetDragState. Escape, deactivation, hiding and destruction call it with notifyCancel set.
 * watchWindow must run whenever the native window is made or replaced, so the filter follows the
 * current one.
 */
#include "chrome/VazeDraggableFloatingPanel.h"

#include "chrome/VazeCustomDragTrackingView.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWindow>

#include <cmath>

namespace VevoZov {

namespace {
// Where the release that ends a drag reaches the pressed widget: outside any control.
constexpr QPointF kFarAway(-10000, -10000);
} // namespace

VazeDraggableFloatingPanel::VazeDraggableFloatingPanel(QWidget* parent)
    : VazeFloatingWindow(parent), screenMouseLocationProvider([] { return QPointF(QCursor::pos()); }) {
    setObjectName(QStringLiteral("draggableFloatingPanel"));
}

VazeDraggableFloatingPanel::~VazeDraggableFloatingPanel() {
    // Passing true reports a running drag through onDragCancelled and pops the closed-hand cursor,
    // so the override-cursor stack stays balanced.
    resetDragState(true);
    if (watched_)
        watched_->removeEventFilter(this);
}

// Walks from the widget up through its parents and stops at the first window, so parents beyond
// that window never count. A widget whose meta-object carries a vazeTextCommands class info counts
// like a text editor.
bool VazeDraggableFloatingPanel::tracksDragsItself(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
            qobject_cast<const QScrollBar*>(w) || dynamic_cast<const VazeCustomDragTrackingView*>(w) ||
            w->metaObject()->indexOfClassInfo("vazeTextCommands") >= 0)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool VazeDraggableFloatingPanel::event(QEvent* event) {
    // The window is made at the first show, and made again when the panel's flags change.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
        watchWindow();
    return VazeFloatingWindow::event(event);
}

void VazeDraggableFloatingPanel::watchWindow() {
    QWindow* handle = windowHandle();
    // Nothing to do while the handle is unchanged, including both being null.
    if (handle == watched_)
        return;
    // The old window's filter is removed first, so events of a replaced window no longer reach
    // this panel.
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = handle;
    if (handle)
        handle->installEventFilter(this);
}

QPointF VazeDraggableFloatingPanel::pointer() const {
    return screenMouseLocationProvider ? screenMouseLocationProvider() : QPointF(QCursor::pos());
}

bool VazeDraggableFloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // A true result swallows the event, so widgets never see the drag's moves or the
            // release that ends it.
            return handleMouse(watched_, static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            // Escape ends a drag before the pressed control (a button cancels its own press on it) sees it.
            if (didStartDragging_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                cancelOperation();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return VazeFloatingWindow::eventFilter(watched, event);
}

bool VazeDraggableFloatingPanel::handleMouse(QWindow* window, QMouseEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Other buttons pass through and leave any tracking as it is.
        if (event->button() != Qt::LeftButton)
            return false;
        // Clears leftovers silently, without onDragCancelled, before a new press is judged.
        resetDragState(false);
        // Window coordinates are the panel's own: it is the window's top widget.
        const QWidget* hit = childAt(event->position().toPoint());
        if (hit && tracksDragsItself(hit))
            return false;
        trackingPotentialDrag_ = true;
        // Both starts are kept, so each move places the panel at its start origin plus the total
        // travel, and rounding never builds up.
        dragStartScreenPoint_ = pointer();
        dragStartWindowOrigin_ = pos();
        return false;
    }
    case QEvent::MouseMove: {
        if (!trackingPotentialDrag_)
            return false;
        if (!(event->buttons() & Qt::LeftButton)) {
            // The release went elsewhere (a grab taken away): the press is over.
            resetDragState(true);
            return false;
        }
        const QPointF delta = pointer() - dragStartScreenPoint_;
        // For example, a travel of (3, 2) is about 3.6 pixels, so the press still belongs to the
        // content; (3, 3) is about 4.24 and starts the drag. After that, every move follows the
        // pointer.
        if (!didStartDragging_ && std::hypot(delta.x(), delta.y()) < dragThreshold)
            return false;
        const bool began = !didStartDragging_;
        if (began) {
            didStartDragging_ = true;
            // The flag pairs this push with exactly one restore in resetDragState.
            if (!pushedClosedHandCursor_) {
                QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
                pushedClosedHandCursor_ = true;
            }
        }
        // For example, origin (100, 200) with travel (10.6, -3.2) rounds to (11, -3) and moves the
        // panel to (111, 197).
        move(dragStartWindowOrigin_ + delta.toPoint());
        // A callback may close the panel.
        const QPointer<VazeDraggableFloatingPanel> self(this);
        if (began && onDragBegan)
            onDragBegan(frameGeometry());
        // didStartDragging_ is read again because onDragBegan may have cancelled the drag.
        if (self && didStartDragging_ && onDragMoved)
            onDragMoved(frameGeometry());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton)
            return false;
        // A press that never passed the threshold is an ordinary click: the release goes on to the
        // content untouched.
        if (!didStartDragging_) {
            trackingPotentialDrag_ = false;
            return false;
        }
        // Read before the reset; onDragEnded gets the final top-left.
        const QPoint origin = pos();
        // False: a normal end is not a cancel. The cursor is still restored.
        resetDragState(false);
        // The widget that took the press sees it end far outside itself, so it does not fire.
        QMouseEvent farRelease(QEvent::MouseButtonRelease, kFarAway, kFarAway, window->mapToGlobal(kFarAway),
                               Qt::LeftButton, Qt::NoButton, event->modifiers(), event->pointingDevice());
        farRelease.setTimestamp(event->timestamp());
        const QPointer<VazeDraggableFloatingPanel> self(this);
        // Delivered at once and back through this filter. With the state already reset,
        // handleMouse lets it pass to the pressed widget.
        QCoreApplication::sendEvent(window, &farRelease);
        if (self && onDragEnded)
            onDragEnded(origin);
        return true;
    }
    default:
        return false;
    }
}

void VazeDraggableFloatingPanel::resetDragState(bool notifyCancel) {
    // Read before clearing, since only a drag that passed the threshold is reported as cancelled;
    // a merely armed press is not.
    const bool wasDragging = didStartDragging_;
    trackingPotentialDrag_ = false;
    didStartDragging_ = false;
    if (pushedClosedHandCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedClosedHandCursor_ = false;
    }
    if (notifyCancel && wasDragging && onDragCancelled)
        onDragCancelled();
}

void VazeDraggableFloatingPanel::cancelOperation() {
    resetDragState(true);
    // The base then calls onEscapePressed, so Escape during a drag both cancels it and reaches
    // that callback.
    VazeFloatingWindow::cancelOperation();
}

void VazeDraggableFloatingPanel::resignKey() {
    resetDragState(true);
}

void VazeDraggableFloatingPanel::hideEvent(QHideEvent* event) {
    resetDragState(true);
    VazeFloatingWindow::hideEvent(event);
}

} // namespace VevoZov
