#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fstream>
#include <memory>

namespace VedeRirurTest {

// A session bus of the test's own, with no services that the bus could start: nothing on it answers but
// what the test puts there, whatever the machine has installed.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const auto config = dir_.path() / "bus.conf";
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:dir=" << dir_.path().string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>";
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--config-file=") + QString::fromStdString(config.string())});
        if (!daemon_.waitForStarted(10000) || !daemon_.waitForReadyRead(10000))
            return;
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        name_ = QStringLiteral("vederirur-test-bus-%1").arg(++counter());
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, name_));
    }

    ~PrivateSessionBus() {
        for (auto& process : helpers_) {
            process->kill();
            process->waitForFinished();
        }
        connection_.reset();
        QDBusConnection::disconnectFromBus(name_);
        daemon_.kill();
        daemon_.waitForFinished();
    }

    bool isConnected() const { return connection_ && connection_->isConnected(); }
    QDBusConnection connection() const { return *connection_; }
    QString address() const { return address_; }

    // Starts a program with this bus as its session bus and waits for its first output line, which it
    // returns (empty when the program wrote none).
    QProcess& startHelper(const QString& program, const QStringList& arguments, QString* firstLine) {
        auto& process = *helpers_.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        process.waitForReadyRead(10000);
        if (firstLine)
            *firstLine = QString::fromUtf8(process.readLine().trimmed());
        return process;
    }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }

    TempDir dir_;
    QProcess daemon_;
    QString address_;
    QString name_;
    std::unique_ptr<QDBusConnection> connection_;
    std::vector<std::unique_ptr<QProcess>> helpers_;
};

} // namespace VedeRirurTest
