/*
 * Implements a wrapping row layout as two static passes over item sizes: sizeThatFits measures how
 * much room the rows need and placements finds each item's top-left corner. The QLayout hooks
 * collect the size hints of non-empty items and feed them to these passes: heightForWidth and
 * sizeHint use the sizing pass, and setGeometry uses the placing pass, then rounds the results to
 * whole pixels. The layout owns its items and deletes them in its destructor. The spacing setters
 * invalidate the layout so that Qt runs both passes again.
 */
#include "design/VazeFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace VevoZov {

QSizeF VazeFlowLayout::sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& sizes,
                                    double spacing, double lineSpacing) {
    const double maxWidth = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0, rowHeight = 0, finishedHeight = 0, widest = 0;
    for (const QSizeF& size : sizes) {
        // The x > 0 test keeps the first item of a row from wrapping, so an item wider than
        // maxWidth stays alone on its row. With maxWidth 100, spacing 8 and widths 60 and 50: x
        // becomes 68 after the first item, and 68 + 50 = 118 > 100 starts a new row.
        if (x > 0 && x + size.width() > maxWidth) {
            finishedHeight += rowHeight + lineSpacing;
            rowHeight = 0;
            x = 0;
        }
        // The row width is measured before the spacing is added, so the trailing spacing never
        // counts toward the widest row.
        widest = std::max(widest, x + size.width());
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // Empty input gives a height of 0. An infinite maxWidth never wraps, so the width is that of a
    // single row holding every item.
    return {std::isfinite(maxWidth) ? maxWidth : widest, finishedHeight + rowHeight};
}

std::vector<QPointF> VazeFlowLayout::placements(const QRectF& bounds, const std::vector<QSizeF>& sizes,
                                                double spacing, double lineSpacing) {
    std::vector<QPointF> points;
    points.reserve(sizes.size());
    double x = bounds.left(), y = bounds.top(), rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // QRectF::right() is left + width. The 0.5 slack keeps an item on its row when rounding
        // the bounds pushed its edge just past the limit that the sizing pass used.
        if (x > bounds.left() && x + size.width() > bounds.right() + 0.5) {
            y += rowHeight + lineSpacing;
            x = bounds.left();
            rowHeight = 0;
        }
        points.emplace_back(x, y);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return points;
}

VazeFlowLayout::VazeFlowLayout(qreal spacing, qreal lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

VazeFlowLayout::~VazeFlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void VazeFlowLayout::setItemSpacing(qreal spacing) {
    spacing_ = spacing;
    // invalidate drops Qt's cached geometry, so heightForWidth and setGeometry run again with the
    // new value.
    invalidate();
}

void VazeFlowLayout::setLineSpacing(qreal lineSpacing) {
    lineSpacing_ = lineSpacing;
    invalidate();
}

void VazeFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int VazeFlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* VazeFlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* VazeFlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations VazeFlowLayout::expandingDirections() const {
    // Returning no directions means the layout never asks for more room than its items' hints.
    return {};
}

bool VazeFlowLayout::hasHeightForWidth() const {
    return true;
}

std::vector<QSizeF> VazeFlowLayout::visibleSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(items_.size()));
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            sizes.emplace_back(item->sizeHint());
    return sizes;
}

int VazeFlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The width is clamped at 0 when the margins exceed it; the sizing pass then puts each item on
    // its own row.
    const double inner = std::max(0, width - m.left() - m.right());
    const QSizeF size = sizeThatFits(inner, visibleSizes(), spacing_, lineSpacing_);
    // Rounding up keeps a fractional row height from clipping the last row.
    return static_cast<int>(std::ceil(size.height())) + m.top() + m.bottom();
}

QSize VazeFlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    // With no width proposed, every item sits on one row, so this is the width of a single line.
    const QSizeF size = sizeThatFits(std::nullopt, visibleSizes(), spacing_, lineSpacing_);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize VazeFlowLayout::minimumSize() const {
    // Any width will do: an item wider than the row overflows rather than widening the layout.
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

void VazeFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect.marginsRemoved(contentsMargins()));
    std::vector<QLayoutItem*> visible;
    std::vector<QSizeF> sizes;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        visible.push_back(item);
        sizes.emplace_back(item->sizeHint());
    }
    // QRectF(QRect) keeps the real right edge (left + width), which the pure pass works on.
    const std::vector<QPointF> points = placements(bounds, sizes, spacing_, lineSpacing_);
    // placements returns one point per size, so visible, sizes and points share their indices.
    for (std::size_t i = 0; i < visible.size(); ++i)
        visible[i]->setGeometry(QRect(QPoint(static_cast<int>(std::lround(points[i].x())),
                                             static_cast<int>(std::lround(points[i].y()))),
                                      sizes[i].toSize()));
}

} // namespace VevoZov
