// A stand-in for a desktop's StatusNotifierItem host on the session bus: owns org.kde.StatusNotifierWatcher,
// says a host is registered, and records the items that register. Its control object lets a test click an
// item the way a host does, by calling the item's Activate. It reports on standard output, one line each
// ("ready", "item <service> <path>", "activate <service> <path>").

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

struct Item {
    QString service;
    QString path;
};

class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList registeredItems() const {
        QStringList names;
        for (const Item& item : items)
            names << item.service + item.path;
        return names;
    }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    std::vector<Item> items;

public Q_SLOTS:
    // The argument is a bus name (the item sits at /StatusNotifierItem) or an object path of the caller.
    void RegisterStatusNotifierItem(const QString& serviceOrPath) {
        Item item = serviceOrPath.startsWith(u'/')
                        ? Item{message().service(), serviceOrPath}
                        : Item{serviceOrPath, QStringLiteral("/StatusNotifierItem")};
        say(QStringLiteral("item %1 %2").arg(item.service, item.path));
        items.push_back(item);
        Q_EMIT StatusNotifierItemRegistered(item.service + item.path);
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zivureror.test.FakeStatusNotifierWatcher")

public:
    explicit Control(Watcher& watcher) : watcher_(watcher) {}

public Q_SLOTS:
    // Activates every item, as a host does on a left click at (x, y); answers without waiting for them.
    int ActivateItems(int x, int y) {
        for (const Item& item : watcher_.items) {
            QDBusMessage call = QDBusMessage::createMethodCall(item.service, item.path,
                                                               QStringLiteral("org.kde.StatusNotifierItem"),
                                                               QStringLiteral("Activate"));
            call << x << y;
            QDBusConnection::sessionBus().send(call);
            say(QStringLiteral("activate %1 %2").arg(item.service, item.path));
        }
        return static_cast<int>(watcher_.items.size());
    }

private:
    Watcher& watcher_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Watcher watcher;
    Control control(watcher);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerObject(QStringLiteral("/Control"), &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        say(QStringLiteral("failed: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "FakeStatusNotifierWatcher.moc"
