/*
 * Turns three events into hostMayHaveAppeared: the watcher's bus name being registered, its
 * StatusNotifierHostRegistered signal, and an X MANAGER client message naming one of the tray
 * selections. The bus side is always connected. The X side is set up only with a working X11
 * connection from Qt; its atoms are interned once and this object is installed as a native event
 * filter, which the destructor removes only if it was installed.
 */
#include "platform/VazeTrayHostWatcher.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace VevoZov {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    // only_if_exists is 0, so the atom is created if needed, and a tray that appears later
    // announces the same value.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

VazeTrayHostWatcher::VazeTrayHostWatcher(QObject* parent)
    : QObject(parent), services_(new QDBusServiceWatcher(watcherService, QDBusConnection::sessionBus(),
                                                         QDBusServiceWatcher::WatchForRegistration, this)) {
    connect(services_, &QDBusServiceWatcher::serviceRegistered, this,
            &VazeTrayHostWatcher::hostMayHaveAppeared);
    // Connected by slot name, so the private slot statusNotifierHostRegistered relays the bus
    // signal as hostMayHaveAppeared.
    QDBusConnection::sessionBus().connect(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                          watcherService, QStringLiteral("StatusNotifierHostRegistered"),
                                          this, SLOT(statusNotifierHostRegistered()));

    // An XEmbed tray announces itself with a MANAGER message to the root window, which Qt's connection
    // already listens to.
    auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = application ? application->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return;
    managerAtom_ = internAtom(connection, QByteArrayLiteral("MANAGER"));
    int screen = 0;
    // Screens come in setup order from 0, matching the _NET_SYSTEM_TRAY_S<n> names, so
    // traySelections_[n] is screen n's selection.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        traySelections_.push_back(
            internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen++)));
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
}

VazeTrayHostWatcher::~VazeTrayHostWatcher() {
    if (filtering_)
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
}

void VazeTrayHostWatcher::statusNotifierHostRegistered() {
    Q_EMIT hostMayHaveAppeared();
}

bool VazeTrayHostWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message || managerAtom_ == XCB_ATOM_NONE)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, as a tray's MANAGER broadcast is, so it
    // is masked off before the type is compared.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // MANAGER messages carry 32-bit data, with a timestamp in data32[0] and the selection atom in
    // data32[1].
    if (client->format != 32 || client->type != managerAtom_)
        return false;
    if (std::find(traySelections_.begin(), traySelections_.end(), client->data.data32[1]) !=
        traySelections_.end())
        // Once Qt has dispatched the event: whoever answers asks the display again.
        QMetaObject::invokeMethod(this, &VazeTrayHostWatcher::hostMayHaveAppeared, Qt::QueuedConnection);
    // Always false, so the event still reaches Qt and any other filter.
    return false;
}

} // namespace VevoZov
