#include "chrome/VazeUnifiedHeaderBar.h"

#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowDragArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace VevoZov {

namespace {
int pixels(double length) {
    return static_cast<int>(std::ceil(length));
}
} // namespace

VazeUnifiedHeaderBar::VazeUnifiedHeaderBar(const Options& options, QWidget* parent)
    : QWidget(parent), options_(options), layout_(new QHBoxLayout(this)),
      dragArea_(new VazeWindowDragArea(this)) {
    setObjectName(QStringLiteral("unifiedHeaderBar"));
    setMinimumHeight(pixels(options.minHeight));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Behind every control of the row.
    dragArea_->lower();
    // A press on a label passes up to the bar and drags the window too.
    dragArea_->takeUnusedMouseEventsOf(this);
    vazeFollowTitlebarMetrics(this,
                              [this](const VazeUnifiedTitlebarMetrics& metrics) { applyMetrics(metrics); });
}

void VazeUnifiedHeaderBar::applyMetrics(const VazeUnifiedTitlebarMetrics& metrics) {
    leadingClearance_ = metrics.leadingClearance;
    applyMargins();
}

void VazeUnifiedHeaderBar::applyMargins() {
    const int vertical = pixels(options_.verticalPadding);
    const int leading = pixels(leadingClearance_);
    const int trailing = pixels(options_.trailingPadding);
    // A layout's margins are physical: in right to left the leading clearance is the right margin.
    if (isRightToLeft())
        layout_->setContentsMargins(trailing, vertical, leading, vertical);
    else
        layout_->setContentsMargins(leading, vertical, trailing, vertical);
}

void VazeUnifiedHeaderBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        applyMargins();
    QWidget::changeEvent(event);
}

void VazeUnifiedHeaderBar::paintEvent(QPaintEvent*) {
    if (options_.backgroundColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), options_.backgroundColor);
}

void VazeUnifiedHeaderBar::resizeEvent(QResizeEvent* event) {
    dragArea_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace VevoZov
