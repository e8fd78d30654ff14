/*
 * Gives a frameless window its own chrome. configure removes the frame and creates a single
 * VazeUnifiedTitlebar as a direct child of the window, and that chrome owns the window buttons. It
 * filters events from both the window widget and its native QWindow handle. Show, resize,
 * direction, state and screen changes re-place the buttons and measure them again, and report then
 * emits metricsChanged only when the result differs from the last one. Mouse moves and left
 * presses on the handle set edge cursors and start a system resize. TitlebarMetricsFollower lets
 * any view track the metrics of whatever window it sits in now.
 */
#include "chrome/VazeUnifiedTitlebar.h"

#include "chrome/VazeWindowButtons.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace VevoZov {

namespace {

// Opposite corners share a diagonal: top-left and bottom-right take the falling one, and top-right
// and bottom-left take the rising one. A single edge takes the horizontal or vertical arrow, and
// an empty set also ends on the vertical arrow.
Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge;
    const bool right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge;
    const bool bottom = edges & Qt::BottomEdge;
    if ((top && left) || (bottom && right))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left))
        return Qt::SizeBDiagCursor;
    return (left || right) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// Corners take a wider band so a diagonal resize is easy to hit.
constexpr int kCornerReach = 2 * VazeUnifiedTitlebar::resizeMargin;

} // namespace

// The chrome is a child of the window, which is where of() looks for it. The native handle may not
// exist yet, so watchWindowHandle runs again on WinIdChange and Show.
VazeUnifiedTitlebar::VazeUnifiedTitlebar(QWidget* window)
    : QObject(window), window_(window), buttons_(new VazeWindowButtons(window)) {
    setObjectName(QStringLiteral("unifiedTitlebar"));
    window->installEventFilter(this);
    watchWindowHandle();
}

// Reusing the chrome found by of keeps one chrome per window. A second configure only reapplies
// the mode and lengths, adding no buttons or filters.
VazeUnifiedTitlebar* VazeUnifiedTitlebar::configure(QWidget* window, VazeUnifiedTitlebarMode mode,
                                                    double fullscreenLeading, double trafficLightGap) {
    Q_ASSERT(window && window->isWindow());
    VazeUnifiedTitlebar* chrome = of(window);
    if (!chrome) {
        // Changing the flags of a visible window hides it, so visibility is read before the change
        // and restored after it.
        const bool wasVisible = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (wasVisible)
            window->show(); // changing the flags hides a shown window
        chrome = new VazeUnifiedTitlebar(window);
    }
    chrome->apply(mode, fullscreenLeading, trafficLightGap);
    return chrome;
}

// Only direct children of the widget's top-level window are searched, so a window that was never
// configured gives null.
VazeUnifiedTitlebar* VazeUnifiedTitlebar::of(const QWidget* widget) {
    if (!widget)
        return nullptr;
    return widget->window()->findChild<VazeUnifiedTitlebar*>(QString(), Qt::FindDirectChildrenOnly);
}

// The lengths are stored before layoutButtons and report run, because measure reads
// fullscreenLeading_ and trafficLightGap_.
void VazeUnifiedTitlebar::apply(VazeUnifiedTitlebarMode mode, double fullscreenLeading,
                                double trafficLightGap) {
    mode_ = mode;
    fullscreenLeading_ = fullscreenLeading;
    trafficLightGap_ = trafficLightGap;
    layoutButtons();
    report();
}

void VazeUnifiedTitlebar::layoutButtons() {
    // The buttons centre at 26, half of 52, in unifiedHeader mode, and at 14, half of the plain
    // strip's 28, in fullHeightSidebar mode.
    const double strip = mode_ == VazeUnifiedTitlebarMode::unifiedHeader
                             ? VazeUnifiedTitlebarMetrics::standardHeight
                             : plainTitleStripHeight;
    buttons_->placeAt(strip / 2);
    // Full screen has no title strip: the buttons go, and the metrics give the content the whole width.
    buttons_->setVisible(!window_->isFullScreen());
    buttons_->raise();
}

VazeUnifiedTitlebarMetrics VazeUnifiedTitlebar::measure() const {
    // Example of the mirroring: in a window 800 wide, a frame at x 776 to 790 moves to 10 to 24,
    // its distance from the right edge.
    std::vector<QRectF> frames = buttons_->buttonFrames();
    // The metrics measure from the leading edge, which is the right one in a right-to-left window.
    if (window_->isRightToLeft())
        for (QRectF& frame : frames)
            frame.moveLeft(window_->width() - frame.right());
    return VazeUnifiedTitlebarMetrics::measure(frames, window_->isFullScreen(), fullscreenLeading_,
                                               trafficLightGap_);
}

// reported_ makes the first measurement emit even when it equals the default metrics_. After that,
// only real changes go out.
void VazeUnifiedTitlebar::report() {
    const VazeUnifiedTitlebarMetrics measured = measure();
    if (reported_ && measured == metrics_)
        return;
    reported_ = true;
    metrics_ = measured;
    emit metricsChanged(metrics_);
}

// Returns early while the handle is unchanged, so repeated Show events add no second filter and no
// second screenChanged connection. watchedHandle_ is a QPointer, so a destroyed handle reads as
// null here.
void VazeUnifiedTitlebar::watchWindowHandle() {
    QWindow* handle = window_->windowHandle();
    if (handle == watchedHandle_)
        return;
    if (watchedHandle_)
        watchedHandle_->removeEventFilter(this);
    watchedHandle_ = handle;
    if (!handle)
        return;
    // Mouse events reach the window before any child, so the edge band works over every widget.
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, [this] {
        layoutButtons();
        report();
    });
}

// Example with resizeMargin 6 and kCornerReach 12: the point (3, 10) is near the left edge and
// above 12, so it gives left plus top, a diagonal. The point (3, 100) gives left only.
Qt::Edges VazeUnifiedTitlebar::resizeEdgesAt(QPoint p) const {
    const Qt::WindowStates state = window_->windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return {};
    // Equal minimum and maximum sizes mean a fixed-size window, which gets no resize band.
    if (window_->minimumSize() == window_->maximumSize())
        return {};
    const int w = window_->width();
    const int h = window_->height();
    if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
        return {};
    Qt::Edges edges;
    const bool nearLeft = p.x() < resizeMargin;
    const bool nearRight = p.x() >= w - resizeMargin;
    const bool nearTop = p.y() < resizeMargin;
    const bool nearBottom = p.y() >= h - resizeMargin;
    if (!(nearLeft || nearRight || nearTop || nearBottom))
        return {};
    if (nearLeft || ((nearTop || nearBottom) && p.x() < kCornerReach))
        edges |= Qt::LeftEdge;
    if (nearRight || ((nearTop || nearBottom) && p.x() >= w - kCornerReach))
        edges |= Qt::RightEdge;
    if (nearTop || ((nearLeft || nearRight) && p.y() < kCornerReach))
        edges |= Qt::TopEdge;
    if (nearBottom || ((nearLeft || nearRight) && p.y() >= h - kCornerReach))
        edges |= Qt::BottomEdge;
    return edges;
}

// Only moves with no button held change the cursor, so a drag already in progress keeps its
// cursor. The cursor is set on the native handle, so edgeCursorShown_ records that it must be
// handed back on leaving the band.
bool VazeUnifiedTitlebar::handleWindowMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        const Qt::Edges edges = resizeEdgesAt(p);
        if (edges) {
            watchedHandle_->setCursor(cursorFor(edges));
            edgeCursorShown_ = true;
        } else if (edgeCursorShown_) {
            // Back to the cursor of whatever lies under the pointer.
            QWidget* under = window_->childAt(p);
            watchedHandle_->setCursor((under ? under : window_)->cursor());
            edgeCursorShown_ = false;
        }
        // Moves are never consumed; they still reach the widgets.
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        const Qt::Edges edges = resizeEdgesAt(p);
        // The press is consumed only when the window manager accepted the resize. Otherwise it
        // goes on to the widget under the pointer.
        return edges && watchedHandle_->startSystemResize(edges);
    }
    return false;
}

// One filter serves two objects: for the native handle it acts only on mouse events, and for the
// window widget on geometry and state changes. It never blocks an event of the window widget.
bool VazeUnifiedTitlebar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedHandle_) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)
            return handleWindowMouse(event);
        return false;
    }
    if (watched != window_)
        return false;
    switch (event->type()) {
    // A new native handle appears with WinIdChange or at the first show. The filter therefore
    // moves to it, and the buttons are placed and measured again.
    case QEvent::WinIdChange:
    case QEvent::Show:
        watchWindowHandle();
        layoutButtons();
        report();
        break;
    case QEvent::ChildAdded:
        // Content added after the buttons must not cover them.
        buttons_->raise();
        break;
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
        // The buttons keep to the leading edge, which moves with the right edge in right to left.
        layoutButtons();
        report();
        break;
    case QEvent::ActivationChange:
        // Only the window itself hears of its activation; the buttons take its look from it.
        buttons_->repaintButtons();
        break;
    // Maximising changes the maximize button's glyph and accessible name, and full screen hides
    // the buttons and changes the metrics, so all of these are refreshed.
    case QEvent::WindowStateChange:
        layoutButtons();
        buttons_->retranslate();
        buttons_->repaintButtons();
        report();
        break;
    default:
        break;
    }
    return false;
}

VazeUnifiedTitlebar* vazeUnifiedTitlebarWindow(QWidget* window, VazeUnifiedTitlebarMode mode,
                                               double fullscreenLeading, double trafficLightGap) {
    return VazeUnifiedTitlebar::configure(window, mode, fullscreenLeading, trafficLightGap);
}

namespace {

// Follows a view's window and its chrome's metrics, like an environment value of the view.
class TitlebarMetricsFollower : public QObject {
public:
    // Parented to the view, so it is destroyed with it. The forced refresh calls apply at once,
    // even when the view's window has no chrome yet.
    TitlebarMetricsFollower(QWidget* view, std::function<void(const VazeUnifiedTitlebarMetrics&)> apply)
        : QObject(view), view_(view), apply_(std::move(apply)) {
        view->installEventFilter(this);
        refresh(true);
    }

protected:
    // ParentChange, Show and Resize are the moments at which the view may have moved into another
    // window. refresh returns early when the chrome found is unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
        case QEvent::Resize:
            refresh(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Drops the connection to the previous chrome before connecting the new one, so apply never
    // listens to two windows. A destroyed chrome reads as null through the QPointer and is
    // skipped. Each switch applies the new window's metrics at once, or the defaults when it has
    // no chrome.
    void refresh(bool force) {
        VazeUnifiedTitlebar* chrome = VazeUnifiedTitlebar::of(view_);
        if (chrome == chrome_ && !force)
            return;
        if (chrome_)
            disconnect(chrome_, nullptr, this, nullptr);
        chrome_ = chrome;
        if (chrome)
            connect(chrome, &VazeUnifiedTitlebar::metricsChanged, this,
                    [this](const VazeUnifiedTitlebarMetrics& metrics) { apply_(metrics); });
        apply_(chrome ? chrome->metrics() : VazeUnifiedTitlebarMetrics{});
    }

    QWidget* view_;
    std::function<void(const VazeUnifiedTitlebarMetrics&)> apply_;
    QPointer<VazeUnifiedTitlebar> chrome_;
};

} // namespace

void vazeFollowTitlebarMetrics(QWidget* view, std::function<void(const VazeUnifiedTitlebarMetrics&)> apply) {
    new TitlebarMetricsFollower(view, std::move(apply));
}

void vazeSidebarTitlebarClearance(QWidget* view, double extraTop) {
    // base is captured once, so each change recomputes the top from the original margins instead
    // of adding to the last result. Example: base top 4, extraTop 2 and clearance 37 give 4 +
    // ceil(39) = 43.
    const QMargins base = view->contentsMargins();
    vazeFollowTitlebarMetrics(view, [view, base, extraTop](const VazeUnifiedTitlebarMetrics& metrics) {
        QMargins margins = base;
        margins.setTop(base.top() + static_cast<int>(std::ceil(extraTop + metrics.sidebarTopClearance)));
        view->setContentsMargins(margins);
    });
}

} // namespace VevoZov
