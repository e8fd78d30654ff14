#pragma once

#include <QList>

class QWidget;

// The order Tab follows: the screen's, however late a part of a window was built or shown. Each region
// is read whole before the next; inside one, rows from top to bottom and, within a row, in the reading
// direction, a part that holds others being read through before its next neighbour.
namespace VevoZov::VazeFocusOrder {

// The controls Tab stops at in each region in turn, then in the rest of within (none when null).
// anchor, when given and inside them, is listed in its place even where it is no stop (hidden, a panel),
// so that a step can start from it.
QList<QWidget*> stops(const QList<QWidget*>& regions, QWidget* within, QWidget* anchor = nullptr);

// Tab (next) or Backtab along stops() from the focus, round. A focused control the program hides or
// disables hands the focus to the control the pointer just pressed when that is a stop, else to the one
// after it, showing the ring only where a key led. False when there is no stop.
bool step(const QList<QWidget*>& regions, QWidget* within, bool next);

} // namespace VevoZov::VazeFocusOrder
