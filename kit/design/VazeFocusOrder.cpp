#include "design/VazeFocusOrder.h"

#include "design/VazeFocusRing.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace VevoZov::VazeFocusOrder {

namespace {

bool isStop(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled() && !widget->focusProxy();
}

// Siblings in reading order: rows from the top, a row being what starts above the middle of its topmost
// part (a caption beside a taller field, panels side by side); in a row, from the reading direction's
// start. Places inside the parent, so a scroll moves none of them against another.
void sortByReading(QList<QWidget*>& siblings, bool rightToLeft) {
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    const auto start = [rightToLeft](const QWidget* widget) {
        return rightToLeft ? -widget->geometry().right() : widget->x();
    };
    for (qsizetype first = 0; first < siblings.size();) {
        const QRect top = siblings[first]->geometry();
        const int middle = top.top() + top.height() / 2;
        qsizetype end = first + 1;
        while (end < siblings.size() && (siblings[end]->y() == top.top() || siblings[end]->y() < middle))
            ++end;
        std::stable_sort(siblings.begin() + first, siblings.begin() + end,
                         [&](const QWidget* a, const QWidget* b) { return start(a) < start(b); });
        first = end;
    }
}

void collect(QWidget* widget, const QList<QWidget*>& skipped, QWidget* anchor, QList<QWidget*>& out) {
    if (widget == anchor || isStop(widget))
        out << widget;
    QList<QWidget*> children;
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        const bool holdsAnchor = anchor && (child == anchor || child->isAncestorOf(anchor));
        if (child->isWindow() || skipped.contains(child) || (child->isHidden() && !holdsAnchor))
            continue;
        children << child;
    }
    sortByReading(children, widget->isRightToLeft());
    for (QWidget* child : std::as_const(children))
        collect(child, skipped, anchor, out);
}

} // namespace

QList<QWidget*> stops(const QList<QWidget*>& regions, QWidget* within, QWidget* anchor) {
    QList<QWidget*> present;
    for (QWidget* region : regions)
        if (region)
            present << region;
    QList<QWidget*> out;
    for (QWidget* region : std::as_const(present)) {
        QList<QWidget*> others = present;
        others.removeOne(region);
        collect(region, others, anchor, out);
    }
    if (within)
        collect(within, present, anchor, out);
    return out;
}

bool step(const QList<QWidget*>& regions, QWidget* within, bool next) {
    QWidget* current = QApplication::focusWidget();
    const QList<QWidget*> order = stops(regions, within, current);
    // Qt asks for the next control when the program hides or disables the focused one: no Tab of the user's.
    const bool leaving = current && (!current->isVisible() || !current->isEnabled());
    if (leaving) {
        QWidget* pressed = VazeFocusRing::pressedControl();
        if (VazeFocusRing::inputReason() == Qt::MouseFocusReason && pressed && pressed != current &&
            isStop(pressed) && order.contains(pressed)) {
            pressed->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    const qsizetype count = order.size();
    const qsizetype at = order.indexOf(current);
    for (qsizetype i = 1; i <= count; ++i) {
        const qsizetype index = at < 0 ? (next ? i - 1 : count - i) : (at + (next ? i : count - i)) % count;
        QWidget* candidate = order[index];
        if (candidate == current || !isStop(candidate))
            continue;
        candidate->setFocus(leaving ? VazeFocusRing::inputReason()
                            : next  ? Qt::TabFocusReason
                                    : Qt::BacktabFocusReason);
        return true;
    }
    return current && isStop(current);
}

} // namespace VevoZov::VazeFocusOrder
