/*
 * Turns presses and drags on an area of a frameless window into window moves, and double clicks
 * into the desktop's title-bar action. handleMouseEvent serves both the area's own events (through
 * event) and those of widgets it filters (through eventFilter). A left press records the global
 * point, and a move past the drag distance asks the window system to move the window. Where the
 * system refuses, the area moves the window itself from a stored cursor offset until release.
 * Release and double click clear both points, and a double click reads its action afresh through
 * the replaceable reader.
 */
#include "chrome/VazeWindowDragArea.h"

#include "platform/VazeDesktopSettings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace VevoZov {

// The comparison is case-sensitive, so "Minimize" or an empty string falls through to maximize, as
// does a missing setting.
VazeTitlebarDoubleClickAction vazeTitlebarDoubleClickAction(const std::optional<QString>& desktopValue) {
    if (!desktopValue)
        return VazeTitlebarDoubleClickAction::maximize;
    if (*desktopValue == QLatin1String("minimize"))
        return VazeTitlebarDoubleClickAction::minimize;
    if (*desktopValue == QLatin1String("none"))
        return VazeTitlebarDoubleClickAction::none;
    if (*desktopValue == QLatin1String("lower"))
        return VazeTitlebarDoubleClickAction::lower;
    return VazeTitlebarDoubleClickAction::maximize;
}

void vazeToggleMaximized(QWidget* window) {
    if (!window || window->isFullScreen())
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

VazeWindowDragArea::VazeWindowDragArea(QWidget* parent)
    : QWidget(parent), actionReader_([] {
          return vazeTitlebarDoubleClickAction(VazeDesktopSettings::titlebarDoubleClickAction());
      }) {
    setObjectName(QStringLiteral("windowDragArea"));
}

void VazeWindowDragArea::setDoubleClickActionReader(ActionReader reader) {
    actionReader_ = std::move(reader);
}

bool VazeWindowDragArea::handleMouseEvent(QMouseEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        // A third click of a quick series arrives as a plain press, so it drags like the first.
        pressGlobal_ = event->globalPosition().toPoint();
        manualMoveOffset_.reset();
        return true;
    case QEvent::MouseMove: {
        // After a system move has begun, pressGlobal_ is empty, so the rest of that press's moves
        // are not taken here.
        if (!(event->buttons() & Qt::LeftButton) || !pressGlobal_)
            return false;
        const QPoint global = event->globalPosition().toPoint();
        if (manualMoveOffset_) {
            window()->move(global - *manualMoveOffset_);
            return true;
        }
        // Small moves are taken but do nothing; with a drag distance of 10, a move of 4 right and
        // 3 down (length 7) leaves the window where it is.
        if ((global - *pressGlobal_).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Moving only once the pointer has travelled keeps clicks and double clicks with the application.
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            // The window system now drives the move, so the press is forgotten.
            pressGlobal_.reset();
        } else {
            // For example, a press at (500,300) with the frame's corner at (400,280) gives offset
            // (100,20); a cursor at (530,310) then puts the frame at (430,290), and so on for each
            // later move.
            manualMoveOffset_ = *pressGlobal_ - window()->frameGeometry().topLeft();
            window()->move(global - *manualMoveOffset_);
        }
        // Emitted once per drag, whichever way the move was started.
        emit windowMoveStarted();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton)
            return false;
        pressGlobal_.reset();
        manualMoveOffset_.reset();
        return true;
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton)
            return false;
        // Clearing both points keeps a move right after the double click from starting a drag.
        pressGlobal_.reset();
        manualMoveOffset_.reset();
        runDoubleClickAction();
        return true;
    default:
        return false;
    }
}

void VazeWindowDragArea::runDoubleClickAction() {
    QWidget* target = window();
    // An empty reader acts as maximize.
    switch (actionReader_ ? actionReader_() : VazeTitlebarDoubleClickAction::maximize) {
    case VazeTitlebarDoubleClickAction::maximize:
        vazeToggleMaximized(target);
        break;
    case VazeTitlebarDoubleClickAction::minimize:
        target->showMinimized();
        break;
    case VazeTitlebarDoubleClickAction::lower:
        target->lower();
        break;
    case VazeTitlebarDoubleClickAction::none:
        break;
    }
}

namespace {
bool isMouseButtonEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
} // namespace

void VazeWindowDragArea::takeUnusedMouseEventsOf(QWidget* widget) {
    // The filter sees the widget's mouse events before the widget does, and an event
    // handleMouseEvent takes never reaches it.
    widget->installEventFilter(this);
}

bool VazeWindowDragArea::event(QEvent* event) {
    // Events the drag rule leaves go on to the ordinary widget handling.
    if (isMouseButtonEvent(event) && handleMouseEvent(static_cast<QMouseEvent*>(event)))
        return true;
    return QWidget::event(event);
}

bool VazeWindowDragArea::eventFilter(QObject* watched, QEvent* event) {
    // The area's own events are skipped here so that, if it filters itself, they pass through
    // handleMouseEvent only once, via event.
    if (watched != this && isMouseButtonEvent(event))
        return handleMouseEvent(static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

} // namespace VevoZov
