/*
 * Answers, at the moment of asking, whether either kind of tray could show an icon. The
 * StatusNotifierWatcher's IsStatusNotifierHostRegistered property is read through a blocking
 * Properties.Get. The XEmbed manager selection's owner is read over a separate xcb connection. Any
 * failure on either path reads as false.
 */
#include "VazeTrayHost.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace VevoZov::VazeTrayHost {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// A watcher that does not answer this soon is as good as gone.
constexpr int watcherTimeoutMs = 1000;

} // namespace

bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Properties.Get takes the interface name and then the property name; the watcher's interface
    // has the same name as its service.
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, watcherTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Get answers with the property wrapped in a variant, so the first argument is unwrapped from
    // QDBusVariant before toBool.
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

bool xembedTrayPresent() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // A short-lived connection of its own: two round trips, made only when asked.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    bool present = false;
    if (!xcb_connection_has_error(connection)) {
        // The name carries the default screen number that xcb_connect reported, so screen 0 gives
        // "_NET_SYSTEM_TRAY_S0".
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        // only_if_exists is 1, so an atom no client has interned comes back as XCB_ATOM_NONE. That
        // already means no tray, and no atom is created on the server.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.constData()),
            nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            present = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    // Called even when connecting failed, because xcb_connect hands back a connection object in
    // the error state too, and it must still be freed.
    xcb_disconnect(connection);
    return present;
}

} // namespace VevoZov::VazeTrayHost
