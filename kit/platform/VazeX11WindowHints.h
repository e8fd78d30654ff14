#pragma once

class QWindow;

// What a floating panel asks of an X11 window manager. Two wishes of the design have no X11 form: a
// "transient" window that leaves window cycling and one that may sit beside a full-screen window (X11 keeps
// an above, sticky window over full-screen ones where the manager allows it). Wayland offers none of these,
// nor lets a client place its own window: there the calls do nothing.
namespace VevoZov::VazeX11WindowHints {

// Keeps the window on every desktop, above other windows and out of the taskbar and pager
// (_NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE sticky, above, skip-taskbar, skip-pager). On a window that is
// not mapped yet the properties are written for the manager to read when it maps the window (they are
// dropped at every withdrawal, so call this before each show); on a mapped window the requests go to the
// root window. Answers false where the window is not an X11 window.
bool floatOnAllDesktops(QWindow* window);

// Whether a compositing manager draws the screen, so that transparent pixels show what lies below.
// False off X11.
bool compositingManagerRunning();

} // namespace VevoZov::VazeX11WindowHints
