// A stand-in for the desktop's file manager on the session bus: owns org.freedesktop.FileManager1 and
// reports each ShowItems call on standard output, one line per item ("show <uri>"), after "ready".

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) {
        for (const QString& uri : uris)
            say(QStringLiteral("show ") + uri);
    }
    void ShowFolders(const QStringList& uris, const QString&) {
        for (const QString& uri : uris)
            say(QStringLiteral("folder ") + uri);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FileManager manager;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        say(QStringLiteral("failed: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "FakeFileManager.moc"
