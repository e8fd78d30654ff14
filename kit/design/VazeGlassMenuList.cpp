/*
 * Shows the visible actions of a menu as a scrolling popup list, measuring and painting each row
 * with that menu's own style. `popup()` must come first: it rebuilds `rows_` through
 * `layoutRows()`, places and sizes the window against the anchor, then selects and centres the
 * current entry. Row lookups (`rowIndex`, `rowAt`, `actionGeometry`) all read `rows_` and the
 * scroll offset `offset_`. Keys, hover and wheel end in `moveActive` or `scrollTo`, which repaint,
 * and highlight changes are reported to accessibility. On X11 without a compositing manager the
 * window is masked to the rounded panel.
 */
#include "design/VazeGlassMenuList.h"

#include "design/VazeAccessible.h"
#include "design/VazeGlassMenu.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "platform/VazeX11WindowHints.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWheelEvent>

#include <algorithm>

namespace VevoZov {

namespace {

// Between the anchor and the list, as a menu drops.
constexpr int kAnchorGap = 4;
// Width of the scroll thumb and its gap from the trailing edge, in logical pixels.
constexpr qreal kIndicatorWidth = 3;
constexpr qreal kIndicatorInset = 2;

} // namespace

VazeGlassMenuList::VazeGlassMenuList(QMenu* entries, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), entries_(entries) {
    // The panel's rounded corners rely on transparent pixels; where nothing composites them,
    // `updateShape` masks the window instead.
    setAttribute(Qt::WA_TranslucentBackground);
    // Needed so `mouseMoveEvent` fires with no button held, letting hover move the highlight.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    vazeInstallAccessibility();
}

// Empty until the first `popup()`, since only `layoutRows()` fills `rows_`.
std::vector<QAction*> VazeGlassMenuList::entryActions() const {
    std::vector<QAction*> actions;
    actions.reserve(rows_.size());
    for (const Row& row : rows_)
        actions.push_back(row.action);
    return actions;
}

// The accessible child index is the row's index in `rows_`, separators included. Nothing is sent
// while no row is active, the list is hidden, or no assistive client listens.
void VazeGlassMenuList::notifyActive() {
    const int row = rowIndex(active_);
    if (row < 0 || !isVisible() || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

// Widest row plus the menu's horizontal margin on each side; the height is the full content, which
// `popup` may cap.
QSize VazeGlassMenuList::sizeHint() const {
    const int margin =
        entries_ ? entries_->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, entries_) : 0;
    return {rowWidth_ + 2 * margin, contentHeight()};
}

// Row tops accumulate from the top margin. With margin 4 and rows of 24, 8, 24, the tops are 4, 28
// and 36, and `contentHeight()` gives 36 + 24 + 4 = 64. Hidden actions get no row.
void VazeGlassMenuList::layoutRows() {
    rows_.clear();
    rowWidth_ = 0;
    if (!entries_)
        return;
    QStyle* style = entries_->style();
    int top = style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, entries_);
    for (QAction* action : entries_->actions()) {
        if (!action->isVisible())
            continue;
        QStyleOptionMenuItem item;
        item.initFrom(entries_);
        item.font = entries_->font();
        item.text = action->text();
        item.menuItemType =
            action->isSeparator() ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
        const QSize size = style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(), entries_);
        rows_.push_back({action, top, size.height()});
        rowWidth_ = std::max(rowWidth_, size.width());
        top += size.height();
    }
}

// With no rows, just the two margins.
int VazeGlassMenuList::contentHeight() const {
    const int margin =
        entries_ ? entries_->style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, entries_) : 0;
    return rows_.empty() ? 2 * margin : rows_.back().top + rows_.back().height + margin;
}

void VazeGlassMenuList::popup(const QWidget* anchor, QAction* current) {
    setLayoutDirection(anchor->layoutDirection());
    layoutRows();
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QWidget* window = anchor->window();
    // Room is the anchor's window, cut to the screen's available area, or the whole screen when
    // the two do not overlap.
    QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect screenRect = bounds;
    if (const QScreen* screen = anchor->screen()) {
        screenRect = screen->availableGeometry();
        bounds &= screenRect;
        if (bounds.isEmpty())
            bounds = screenRect;
    }
    // Below the anchor unless the room above is larger and the list does not fit below.
    const int wanted = contentHeight();
    // With bounds bottom 599, anchor 470 to 499 and gap 4: below = 600 − 504 = 96, above = 466.
    // For `wanted` 300, neither test holds, so the list opens upward at full height.
    const int below = bounds.bottom() + 1 - (anchorRect.bottom() + 1 + kAnchorGap);
    const int above = anchorRect.top() - kAnchorGap - bounds.top();
    const bool down = below >= wanted || below >= above;
    // The floor is the last row plus the bottom margin (all of the content when that is less), so
    // the list stays at least that tall even when the room is smaller.
    const int smallest = rows_.empty() ? wanted : std::min(wanted, contentHeight() - rows_.back().top);
    const int height = std::max(smallest, std::min(wanted, down ? below : above));
    const int width = sizeHint().width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Leading edges align: in right-to-left the list's right edge meets the anchor's.
    int x = rtl ? anchorRect.right() + 1 - width : anchorRect.left();
    // Within the window where it is wide enough, else within the screen.
    const QRect across = width <= bounds.width() ? bounds : screenRect;
    // Clamped only when it fits; a list wider than the screen keeps the anchor-aligned x.
    if (width <= across.width())
        x = std::clamp(x, across.left(), across.right() + 1 - width);
    const int y = down ? anchorRect.bottom() + 1 + kAnchorGap : anchorRect.top() - kAnchorGap - height;
    setGeometry(x, y, width, height);
    // Reset before `show()`, and the current row is centred only after it, because `notifyActive`
    // reports nothing while hidden. `ensureVisible` reads the height that `setGeometry` just set.
    offset_ = 0;
    active_ = nullptr;
    show();
    if (const int row = rowIndex(current); row >= 0) {
        active_ = current;
        ensureVisible(row, true);
    }
    update();
    notifyActive();
}

void VazeGlassMenuList::setActiveAction(QAction* action) {
    const int row = rowIndex(action);
    if (row < 0)
        return;
    moveActive(row);
}

// `offset_` is subtracted, so rows scrolled off the top get a negative y.
QRect VazeGlassMenuList::actionGeometry(QAction* action) const {
    const int row = rowIndex(action);
    if (row < 0 || !entries_)
        return {};
    const int margin = entries_->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, entries_);
    return {margin, rows_[row].top - offset_, width() - 2 * margin, rows_[row].height};
}

int VazeGlassMenuList::rowIndex(const QAction* action) const {
    if (!action)
        return -1;
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [action](const Row& row) { return row.action == action; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// Adds the scroll offset to move from widget to content coordinates; points in the margins or
// outside the widget give -1.
int VazeGlassMenuList::rowAt(const QPoint& point) const {
    if (!rect().contains(point))
        return -1;
    const int y = point.y() + offset_;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (y >= rows_[i].top && y < rows_[i].top + rows_[i].height)
            return i;
    return -1;
}

// Stops at the first index out of range, so an out-of-range start (such as `count - 1` with no
// rows) yields -1.
int VazeGlassMenuList::choosable(int from, int step) const {
    for (int i = from; i >= 0 && i < static_cast<int>(rows_.size()); i += step)
        if (!rows_[i].action->isSeparator() && rows_[i].action->isEnabled())
            return i;
    return -1;
}

// A -1 from `choosable` leaves the highlight where it was.
void VazeGlassMenuList::moveActive(int row) {
    if (row < 0)
        return;
    active_ = rows_[row].action;
    ensureVisible(row, false);
    update();
    notifyActive();
}

void VazeGlassMenuList::scrollTo(int offset) {
    // Content 640 and height 300 allow offsets 0 to 340; a list that fits never scrolls.
    const int clamped = std::clamp(offset, 0, std::max(0, contentHeight() - height()));
    if (clamped == offset_)
        return;
    offset_ = clamped;
    update();
}

// Unless centring, scrolls the least amount that keeps the row inside the margins. Margin 4,
// height 300, row top 320 of height 24, offset 0: 344 > 296, so it scrolls to 48.
void VazeGlassMenuList::ensureVisible(int row, bool centred) {
    const int margin =
        entries_ ? entries_->style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, entries_) : 0;
    const Row& entry = rows_[row];
    if (centred)
        scrollTo(entry.top + entry.height / 2 - height() / 2);
    else if (entry.top - offset_ < margin)
        scrollTo(entry.top - margin);
    else if (entry.top + entry.height - offset_ > height() - margin)
        scrollTo(entry.top + entry.height - (height() - margin));
}

void VazeGlassMenuList::choose(int row) {
    if (row < 0 || rows_[row].action->isSeparator() || !rows_[row].action->isEnabled())
        return;
    // Closed first: the choice may rebuild what lies under the list.
    QPointer<QAction> action = rows_[row].action;
    hide();
    if (action)
        action->trigger();
}

void VazeGlassMenuList::paintEvent(QPaintEvent* event) {
    if (!entries_)
        return;
    QPainter painter(this);
    QStyle* style = entries_->style();
    QStyleOption panel;
    panel.initFrom(this);
    panel.rect = rect();
    style->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, entries_);
    const int vMargin = style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, entries_);
    // Scrolled rows are clipped to the area between the vertical margins.
    painter.setClipRect(rect().adjusted(0, vMargin, 0, -vMargin));
    for (const Row& row : rows_) {
        const QRect geometry = actionGeometry(row.action);
        if (!geometry.intersects(event->rect()))
            continue;
        QStyleOptionMenuItem item;
        item.initFrom(this);
        item.font = entries_->font();
        item.text = row.action->text();
        item.rect = geometry;
        item.menuRect = rect();
        item.menuItemType =
            row.action->isSeparator() ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
        item.checkType = row.action->isCheckable() ? QStyleOptionMenuItem::NonExclusive
                                                   : QStyleOptionMenuItem::NotCheckable;
        item.checked = row.action->isChecked();
        // Cleared after `initFrom` so only the action's enablement and the highlight decide the
        // row's look.
        item.state = QStyle::State_None;
        if (row.action->isEnabled())
            item.state |= QStyle::State_Enabled;
        if (row.action == active_)
            item.state |= QStyle::State_Selected;
        style->drawControl(QStyle::CE_MenuItem, &item, &painter, entries_);
    }
    // A thin thumb on the trailing edge says the list scrolls, and how far.
    const int content = contentHeight();
    if (content > height()) {
        painter.setClipping(false);
        painter.setRenderHint(QPainter::Antialiasing);
        // Content 640, height 300, margin 4: track 292, thumb max(24, 136.875); at offset 340 its
        // top is 4 + 155.125, so its bottom reaches 296.
        const qreal track = height() - 2.0 * vMargin;
        const qreal thumb = std::max(24.0, track * height() / content);
        const qreal top = vMargin + (track - thumb) * offset_ / (content - height());
        const qreal x = layoutDirection() == Qt::RightToLeft ? kIndicatorInset
                                                             : width() - kIndicatorInset - kIndicatorWidth;
        VazeGlassPainter::paintShape(painter, QRectF(x, top, kIndicatorWidth, thumb),
                                     VazeGlassPainter::kCapsule, VazeGlassTokens::textMuted(),
                                     Qt::transparent);
    }
}

void VazeGlassMenuList::keyPressEvent(QKeyEvent* event) {
    const int current = rowIndex(active_);
    const int count = static_cast<int>(rows_.size());
    // Rows that fit, judged by the last row's height, minus one and at least 1. Height 300 with
    // 24-pixel rows pages by 11.
    const int page = rows_.empty() ? 1 : std::max(1, height() / std::max(1, rows_.back().height) - 1);
    switch (event->key()) {
    case Qt::Key_Down:
        moveActive(current < 0 ? choosable(0, 1) : choosable(current + 1, 1));
        break;
    case Qt::Key_Up:
        moveActive(current < 0 ? choosable(count - 1, -1) : choosable(current - 1, -1));
        break;
    case Qt::Key_Home:
        moveActive(choosable(0, 1));
        break;
    case Qt::Key_End:
        moveActive(choosable(count - 1, -1));
        break;
    case Qt::Key_PageDown: {
        // Searches back from a page ahead for a choosable row; if that is not past the current
        // one, it steps to the next choosable row instead.
        const int to = choosable(std::min(count - 1, std::max(0, current) + page), -1);
        moveActive(to > current ? to : choosable(current + 1, 1));
        break;
    }
    case Qt::Key_PageUp: {
        // Mirror of Page Down: searches forward from a page back, falling back to the previous
        // choosable row.
        const int to = choosable(std::max(0, current - page), 1);
        moveActive(to >= 0 && to < current ? to : choosable(current - 1, -1));
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(current);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        // Unhandled keys go to the base class unaccepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VazeGlassMenuList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // `choosable(row, 1) == row` tests the row itself, so hovering a separator or disabled row
    // keeps the old highlight; hover never scrolls.
    if (row >= 0 && choosable(row, 1) == row && rows_[row].action != active_) {
        active_ = rows_[row].action;
        update();
        notifyActive();
    }
}

void VazeGlassMenuList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        choose(rowAt(event->position().toPoint()));
}

void VazeGlassMenuList::wheelEvent(QWheelEvent* event) {
    // Precise pixel deltas are used as given; a wheel notch of 120 angle units scrolls 60 pixels,
    // upward for a positive delta.
    const int delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 2 : event->pixelDelta().y();
    scrollTo(offset_ - delta);
    event->accept();
}

void VazeGlassMenuList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Worked out on every show, with the mask applied only on X11 without a compositing manager.
    shaped_ = QGuiApplication::platformName() == QLatin1String("xcb") &&
              !VazeX11WindowHints::compositingManagerRunning();
    updateShape();
}

void VazeGlassMenuList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

// Called on resize too, as the mask follows the window's rectangle.
void VazeGlassMenuList::updateShape() {
    if (!shaped_) {
        clearMask();
        return;
    }
    setMask(VazeGlassPainter::windowShape(QRectF(rect()), VazeGlassMenu::kPanelRadius));
}

} // namespace VevoZov
