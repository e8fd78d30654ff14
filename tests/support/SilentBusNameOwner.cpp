// A hung application on the session bus: owns the name given and exports org.freedesktop.Application at
// the path given, then never returns to its event loop, so every call to it waits until the caller gives
// up. Says "ready" on standard output once it owns the name; ends when killed.
//   silent_bus_name_owner <bus name> <object path>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QVariantMap>

#include <cstdio>

#include <unistd.h>

namespace {

class Application : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public Q_SLOTS:
    void Activate(const QVariantMap&) {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bus name> <object path>\n", argv[0]);
        return 2;
    }
    Application application;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QString::fromLocal8Bit(argv[2]), &application, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QString::fromLocal8Bit(argv[1]))) {
        std::printf("failed: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Calls are delivered to this thread, which never takes them.
    for (;;)
        ::pause();
}

#include "SilentBusNameOwner.moc"
