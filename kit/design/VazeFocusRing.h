#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QWidget;

// The one focus ring of the glass controls: a solid accent line edged in a dark halo, drawn just outside
// the focused control's shape, above its neighbours, wherever the keyboard focus is. It is drawn on a frame
// that follows the control (moves, resizes, scrolling) and is clipped by the scroll area that holds it, so
// controls need no painting of their own; each says only what its shape is.
namespace VevoZov::VazeFocusRing {

// The line's width and its distance from the control's shape, in logical pixels; the gap and as much again
// outside the line are the dark halo. All whole, so the ring lies on whole pixels at scale 1 and 2 around a
// control placed on whole pixels.
inline constexpr qreal lineWidth = 2;
inline constexpr qreal gap = 1;

// Starts drawing the ring in the accent for the application's keyboard focus, for as long as owner lives;
// later calls only change the colour. The ring answers the keyboard: a focus moved by a key shows it, one
// moved by a click does not (a field that takes typing shows it either way), and one moved by the program
// shows it when the user's last input was a key. A focused window, or a widget that opted out, shows no
// ring. Meanwhile a control the focus reaches by a key is scrolled into view, and Return or Enter presses a
// focused button as Space does.
void install(const QColor& accent, QObject* owner);
// The reason to give a focus the program moves for what the user just did (opening a sheet or a page):
// Tab after a key, a click after the pointer, so that the ring shows only where a key led.
Qt::FocusReason inputReason();
// The colour install() was given; invalid before.
QColor color();
// The control taking Tab that the pointer pressed last, while it lives; null before.
QWidget* pressedControl();
// Gives the control the focus without the ring until a key comes to it (where a window opens).
void focusWithoutRing(QWidget* control);

// The control's shape: its rectangle with corners of that radius; a radius below 0 is a capsule. Without
// a shape a control gets the glass button's corners.
void setShape(QWidget* control, qreal cornerRadius);
// While the control has the focus, the ring goes round frame instead: an ancestor that draws the field
// the control sits in (a well round an editor, a search capsule round its line). frame's own shape counts.
void setFrame(QWidget* control, QWidget* frame);
// A control that takes the focus but shows no ring (a panel that holds the focus for its children).
void setShown(QWidget* control, bool shown);
// A button whose window takes Return and Enter itself (a message window, which acts at the key's release):
// the ring does not press it on them.
void leaveReturnTo(QWidget* control);

// The ring's outline around a shape (its centre line), for painting and for tests.
QPainterPath path(const QRectF& shape, qreal cornerRadius);
// The control the ring is around now, or null.
QWidget* currentControl();

} // namespace VevoZov::VazeFocusRing
