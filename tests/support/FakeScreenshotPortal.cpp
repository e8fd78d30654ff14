// A stand-in for the desktop portal on a test bus: owns org.freedesktop.portal.Desktop and answers
// Screenshot.PickColor with the Request/Response pattern, the way the behaviour named on the command line
// asks. It reports what it did on standard output, one line each ("ready", "pick <request path>",
// "closed <request path>").
//
//   fake_screenshot_portal color R G B    answers with the colour (any doubles)
//   fake_screenshot_portal spoof R G B    another client first sends a black "answer", then the colour
//   fake_screenshot_portal cancel         response 1 (the user cancelled)
//   fake_screenshot_portal other          response 2 (ended some other way)
//   fake_screenshot_portal nocolor        response 0 without a colour
//   fake_screenshot_portal silent         takes the request, never answers it
//   fake_screenshot_portal noreply        never answers the call itself
//   fake_screenshot_portal refuse         the call fails (no such method)
//   fake_screenshot_portal save PATH      answers FileChooser.SaveFile with PATH, after reporting what it
//                                         was asked ("save <parent> <name> <folder> modal=<b> <filter>")

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QStringList arguments) : arguments_(std::move(arguments)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("Close")) {
            say(QStringLiteral("closed ") + message.path());
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.FileChooser") &&
            message.member() == QLatin1String("SaveFile"))
            return saveFile(message, connection);
        if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") ||
            message.member() != QLatin1String("PickColor"))
            return false;
        const QString mode = arguments_.value(0);
        if (mode == QLatin1String("refuse")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                         QStringLiteral("No such method")));
            return true;
        }
        if (mode == QLatin1String("noreply")) {
            message.setDelayedReply(true);
            say(QStringLiteral("pick"));
            return true;
        }
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        say(QStringLiteral("pick ") + path);
        if (mode != QLatin1String("silent"))
            QTimer::singleShot(0, [this, connection, path, mode] { respond(connection, path, mode); });
        return true;
    }

private:
    static QString requestPath(const QDBusMessage& message, const QVariantMap& options) {
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    }

    // SaveFile(parent_window, title, options): reports the parent, proposed name, folder, modality and
    // the first filter's name and rules, then answers with the path given on the command line.
    bool saveFile(const QDBusMessage& message, const QDBusConnection& connection) {
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(2));
        const QString path = requestPath(message, options);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        QByteArray folder = options.value(QStringLiteral("current_folder")).toByteArray();
        if (folder.endsWith('\0'))
            folder.chop(1);
        QString filter;
        const auto filters = qvariant_cast<QDBusArgument>(options.value(QStringLiteral("filters")));
        filters.beginArray();
        if (!filters.atEnd()) {
            filters.beginStructure();
            QString name;
            filters >> name;
            filter = name;
            filters.beginArray();
            while (!filters.atEnd()) {
                uint kind = 0;
                QString text;
                filters.beginStructure();
                filters >> kind >> text;
                filters.endStructure();
                filter += QStringLiteral(" %1:%2").arg(kind).arg(text);
            }
            filters.endArray();
            filters.endStructure();
        }
        say(QStringLiteral("save %1 %2 %3 modal=%4 %5")
                .arg(message.arguments().value(0).toString().left(4),
                     options.value(QStringLiteral("current_name")).toString(), QString::fromUtf8(folder),
                     options.value(QStringLiteral("modal")).toBool() ? QStringLiteral("true")
                                                                     : QStringLiteral("false"),
                     filter));
        const QString chosen = arguments_.value(1);
        QTimer::singleShot(0, [connection, path, chosen] {
            const QStringList uris{QUrl::fromLocalFile(chosen).toString()};
            connection.send(response(path, 0, {{QStringLiteral("uris"), uris}}));
        });
        return true;
    }

    static QDBusMessage response(const QString& path, uint code, const QVariantMap& results) {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        return signal;
    }

    static QVariantMap colorResult(double red, double green, double blue) {
        QDBusArgument color;
        color.beginStructure();
        color << red << green << blue;
        color.endStructure();
        return {{QStringLiteral("color"), QVariant::fromValue(color)}};
    }

    void respond(QDBusConnection connection, const QString& path, const QString& mode) {
        if (mode == QLatin1String("cancel")) {
            connection.send(response(path, 1, {}));
        } else if (mode == QLatin1String("other")) {
            connection.send(response(path, 2, {}));
        } else if (mode == QLatin1String("nocolor")) {
            connection.send(response(path, 0, {}));
        } else {
            if (mode == QLatin1String("spoof")) {
                QDBusConnection impostor =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
                impostor.send(response(path, 0, colorResult(0, 0, 0)));
            }
            connection.send(
                response(path, 0,
                         colorResult(arguments_.value(1).toDouble(), arguments_.value(2).toDouble(),
                                     arguments_.value(3).toDouble())));
        }
    }

    QStringList arguments_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakePortal portal(app.arguments().mid(1));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        say(QStringLiteral("failed: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}
