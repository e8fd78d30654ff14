#pragma once

#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace VevoZov {

class VazeWindowButtons;

// The chrome of a frameless, client-side-decorated window: the kit-drawn window buttons at its leading edge,
// resizing from every edge through the window manager, and the titlebar metrics measured from the buttons,
// kept current on resize, full screen and screen changes. One per window, a child of it.
class VazeUnifiedTitlebar : public QObject {
    Q_OBJECT
    Q_PROPERTY(VevoZov::VazeUnifiedTitlebarMetrics metrics READ metrics NOTIFY metricsChanged)

public:
    // The height of the plain title strip in which fullHeightSidebar centres the buttons.
    static constexpr double plainTitleStripHeight = 28;
    // Width of the invisible band along the edges that resizes the window.
    static constexpr int resizeMargin = 6;

    // Makes the window frameless with the kit's buttons (configure before showing it). Configuring a window
    // again keeps its one chrome and applies the new mode and lengths.
    static VazeUnifiedTitlebar*
    configure(QWidget* window, VazeUnifiedTitlebarMode mode,
              double fullscreenLeading = VazeUnifiedTitlebarMetrics::fullscreenLeadingMargin,
              double trafficLightGap = VazeUnifiedTitlebarMetrics::trafficLightGap);
    // The chrome of the widget's window, or null for a window without one.
    static VazeUnifiedTitlebar* of(const QWidget* widget);

    VazeUnifiedTitlebarMode mode() const { return mode_; }
    QWidget* window() const { return window_; }
    VazeWindowButtons* windowButtons() const { return buttons_; }

    // The last published metrics (the defaults before the first measurement).
    VazeUnifiedTitlebarMetrics metrics() const { return metrics_; }
    // Measures the window now, without publishing.
    VazeUnifiedTitlebarMetrics measure() const;

    // The edges a press at this point of the window would resize (none in full screen, maximised or
    // fixed-size).
    Qt::Edges resizeEdgesAt(QPoint windowPosition) const;

signals:
    // Only real changes: equal metrics are never published twice in a row.
    void metricsChanged(const VevoZov::VazeUnifiedTitlebarMetrics& metrics);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VazeUnifiedTitlebar(QWidget* window);
    void apply(VazeUnifiedTitlebarMode mode, double fullscreenLeading, double trafficLightGap);
    void layoutButtons();
    void report();
    void watchWindowHandle();
    bool handleWindowMouse(QEvent* event);

    QWidget* window_;
    VazeWindowButtons* buttons_;
    VazeUnifiedTitlebarMode mode_ = VazeUnifiedTitlebarMode::unifiedHeader;
    double fullscreenLeading_ = VazeUnifiedTitlebarMetrics::fullscreenLeadingMargin;
    double trafficLightGap_ = VazeUnifiedTitlebarMetrics::trafficLightGap;
    VazeUnifiedTitlebarMetrics metrics_;
    bool reported_ = false;
    QPointer<QWindow> watchedHandle_;
    bool edgeCursorShown_ = false;
};

// vazeUnifiedTitlebarWindow: the studio's form, a unified header with a full-screen margin of 16 and a gap of
// 14 by default.
VazeUnifiedTitlebar*
vazeUnifiedTitlebarWindow(QWidget* window,
                          VazeUnifiedTitlebarMode mode = VazeUnifiedTitlebarMode::unifiedHeader,
                          double fullscreenLeading = VazeUnifiedTitlebarMetrics::fullscreenLeadingMargin,
                          double trafficLightGap = VazeUnifiedTitlebarMetrics::trafficLightGap);

// Calls apply with the metrics of the view's window now and on every change, following the view into
// another window; a window without chrome gives the default metrics. Stops with the view.
void vazeFollowTitlebarMetrics(QWidget* view, std::function<void(const VazeUnifiedTitlebarMetrics&)> apply);

// Pads the top of the view's contents by extraTop plus the window's sidebar top clearance.
void vazeSidebarTitlebarClearance(QWidget* view, double extraTop = 0);

} // namespace VevoZov
