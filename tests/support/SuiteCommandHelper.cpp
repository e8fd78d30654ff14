// A suite application on a test bus, for the command-bus tests. Reads commands for the application whose raw
// value it is given, from the command folder under $XDG_DATA_HOME, and writes each envelope it gets as one
// JSON line (to standard output, or appended to --out FILE).
//
//   suite_command_helper listen VazeRAM [--bus ADDRESS] [--out FILE]
//       owns the application's bus name, listens, then says "ready <pid>"; quits after a minute
//   suite_command_helper consume VazeRAM --out FILE --stop FILE
//       says "ready <pid>", then consumes in a loop (any age) until the stop file exists
//   suite_command_helper publish VazeRAM --bus ADDRESS --base FOLDER
//       publishes a memory status sent by itself into the telemetry folder, wakes the peers, says
//       "ready <pid>"; quits after a minute

#include "suite/VazeSuiteCommandBus.h"
#include "suite/VazeSuiteTelemetryBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace VevoZov;

namespace {

class Output {
public:
    explicit Output(const QString& path) {
        if (path.isEmpty()) {
            file_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        } else {
            file_.setFileName(path);
            file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        }
    }
    void line(const QByteArray& text) {
        file_.write(text + '\n');
        file_.flush();
    }

private:
    QFile file_;
};

QString option(const QStringList& arguments, const QString& name) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

void ready() {
    std::printf("ready %d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const auto app = arguments.size() > 2 ? vazeSuiteAppFromRawValue(arguments[2]) : std::nullopt;
    if (!app)
        return 2;
    Output output(option(arguments, QStringLiteral("--out")));

    if (arguments[1] == QLatin1String("consume")) {
        const QString stop = option(arguments, QStringLiteral("--stop"));
        const VazeSuiteCommandBus bus(std::nullopt, QDBusConnection(QString()));
        ready();
        while (!QFileInfo::exists(stop))
            if (const auto envelope = bus.consumePendingCommand(*app, QDateTime::currentDateTimeUtc(), 1e9))
                output.line(envelope->toJSON());
        return 0;
    }

    if (arguments[1] == QLatin1String("publish")) {
        const QDBusConnection connection = QDBusConnection::connectToBus(
            option(arguments, QStringLiteral("--bus")), QStringLiteral("helper"));
        const VazeSuiteTelemetryBus bus(option(arguments, QStringLiteral("--base")), connection);
        VazeRAMLiveStatus status;
        status.timestamp = QDateTime::currentDateTimeUtc();
        status.senderPID = static_cast<std::int32_t>(::getpid());
        status.physicalTotalBytes = 16'000'000'000;
        status.physicalUsedBytes = 9'000'000'000;
        status.pressureLevel = QStringLiteral("warning");
        bus.publishRAMStatus(status, true);
        ready();
        QTimer::singleShot(60000, &application, &QCoreApplication::quit);
        return application.exec();
    }

    if (arguments[1] != QLatin1String("listen"))
        return 2;
    const QString address = option(arguments, QStringLiteral("--bus"));
    QDBusConnection connection = address.isEmpty()
                                     ? QDBusConnection::sessionBus()
                                     : QDBusConnection::connectToBus(address, QStringLiteral("helper"));
    if (!connection.registerService(bundleIdentifier(*app)))
        return 3;
    VazeSuiteCommandBus bus(std::nullopt, connection);
    const auto listener = bus.startListening(
        *app, [&](const VazeSuiteCommandEnvelope& envelope) { output.line(envelope.toJSON()); });
    if (!listener || !listener->receivesSignals())
        return 4;
    ready();
    // Never outlives a test that forgot it.
    QTimer::singleShot(60000, &application, &QCoreApplication::quit);
    return application.exec();
}
