/*
 * Asks an X11 window manager, through EWMH window properties and client messages, to float a Qt
 * window on every desktop, and reports whether a compositing manager is running. Both public
 * functions first take the XCB connection from Qt's X11 native interface, and they give up where
 * there is none. floatOnAllDesktops interns the atoms it needs. It then either rewrites the
 * window's own properties, when the window is not yet visible, or sends requests to the root
 * window, when it is. It flushes at the end. compositingManagerRunning checks, screen by screen,
 * who owns each screen's compositing selection.
 */
#include "platform/VazeX11WindowHints.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace VevoZov::VazeX11WindowHints {

namespace {

// XCB reply structures are allocated with malloc and must be released with free; Reply wraps them
// so every return path releases them.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kStateAdd = 1;
// Requests from an ordinary application (EWMH source indication).
constexpr std::uint32_t kSourceApplication = 1;

// Null without a QGuiApplication, without the QX11Application interface (any non-X11 platform) or
// on a connection in error state, so callers need only one null check.
xcb_connection_t* x11Connection() {
    auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = application ? application->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

// One round trip to the server; only_if_exists is 0, so a missing atom is created. Errors are
// discarded (null error pointer), so a failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A failed query-tree request yields XCB_WINDOW_NONE, which is 0, so the caller's `if` treats it
// as no root.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// EWMH requests are 32-bit ClientMessages about `window`, sent to the root with substructure
// redirect and notify so that the window manager receives them; propagate is 0.
void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::uint32_t d0, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3) {
    xcb_client_message_event_t message;
    // Zeroing clears the sequence field, the padding and the unused fifth data word.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

bool floatOnAllDesktops(QWindow* window) {
    xcb_connection_t* connection = x11Connection();
    if (!window || !connection)
        return false;
    // QWindow::winId() creates the native window if needed, so a window that was never shown still
    // has an id to write properties on.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    // Order matters: the mapped branch sends these atoms two per request, in this order.
    std::vector<xcb_atom_t> wanted;
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"})
        wanted.push_back(internAtom(connection, name));

    if (!window->isVisible()) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                            &kAllDesktops);
        // Qt merges its own states into what it finds here when it maps the window.
        std::vector<xcb_atom_t> atoms;
        // Offset 0 and length 1024, both in 32-bit units, read the whole existing state list in
        // one request.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
        // Only an ATOM list of format 32 is reused; a missing or differently typed property starts
        // from an empty list.
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            // The value length is in bytes, so dividing by 4 gives the atom count: for example, 12
            // bytes give 3 atoms.
            atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        // Adds only atoms that are absent, keeping the existing states and avoiding duplicates:
        // {ABOVE, X} becomes {ABOVE, X, STICKY, SKIP_TASKBAR, SKIP_PAGER}.
        for (const xcb_atom_t a : wanted)
            if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
                atoms.push_back(a);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    } else if (const xcb_window_t root = rootOf(connection, id)) {
        // The desktop message carries the desktop index and then the source. The state messages
        // carry add, two atoms and the source: with four atoms, i = 0 and i = 2 send (STICKY,
        // ABOVE) and (SKIP_TASKBAR, SKIP_PAGER).
        sendToRoot(connection, root, id, desktop, kAllDesktops, kSourceApplication, 0, 0);
        // Two states per request.
        for (std::size_t i = 0; i < wanted.size(); i += 2)
            sendToRoot(connection, root, id, state, kStateAdd, wanted[i], wanted[i + 1], kSourceApplication);
    }
    // XCB buffers requests, and neither property writes nor send_event wait for a reply, so
    // without a flush they could stay queued.
    xcb_flush(connection);
    return true;
}

// Under EWMH, a compositing manager owns the selection _NET_WM_CM_Sn for screen n; the name is
// built per screen, for example "_NET_WM_CM_S0".
bool compositingManagerRunning() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    // The screen count comes from the connection setup, so each screen of the display is checked.
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const xcb_atom_t selection = internAtom(connection, "_NET_WM_CM_S" + QByteArray::number(screen));
        Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr));
        // The first owned selection on any screen answers true. A failed reply counts as no owner.
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    return false;
}

} // namespace VevoZov::VazeX11WindowHints
