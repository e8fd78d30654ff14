#pragma once

#include "../KitTestSupport.h"

#include "suite/VazeSuiteApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

namespace VevoZovTest {

// A kit environment in which only the test's own desktop entries count as installed: $XDG_DATA_HOME is
// <tmp>/data and $XDG_DATA_DIRS is <tmp>/system, each with an empty applications/ folder.
class SuiteEnvironment : public KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QByteArray((path() / "system").string().c_str()));
        std::filesystem::create_directories(path() / "data" / "applications");
        std::filesystem::create_directories(path() / "system" / "applications");
    }
    void TearDown() override {
        qputenv("XDG_DATA_DIRS", savedDataDirs_);
        KitEnvironment::TearDown();
    }

    // A desktop entry for `app` under `root`/applications whose Exec runs `exec`.
    std::filesystem::path installEntry(const std::filesystem::path& root, VevoZov::VazeSuiteApp app,
                                       const std::string& exec) {
        const auto entry =
            root / "applications" / (VevoZov::bundleIdentifier(app).toStdString() + ".desktop");
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName="
                             << VevoZov::rawValue(app).toStdString() << "\nExec=" << exec << "\n";
        return entry;
    }

private:
    QByteArray savedDataDirs_;
};

// dbus-monitor on a test bus, watching the signals of one suite interface (on the suite's one object path).
class SuiteSignalMonitor {
public:
    SuiteSignalMonitor(const QString& address, const QString& interface) : interface_(interface) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--address"), address,
                        QStringLiteral("type='signal',interface='%1'").arg(interface)});
        // Its first line says it is connected.
        process_.waitForReadyRead(10000);
    }
    ~SuiteSignalMonitor() {
        process_.kill();
        process_.waitForFinished();
    }
    QString output() {
        text_ += QString::fromUtf8(process_.readAll());
        return text_;
    }
    // Everything seen up to a marker signal sent now: the monitor shows signals in the bus's order.
    QString outputUntilMarker(QDBusConnection connection) {
        const QString member = QStringLiteral("marker%1").arg(++markers_);
        connection.send(
            QDBusMessage::createSignal(QStringLiteral("/com/zivureror/suite"), interface_, member));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return output().contains(QStringLiteral("member=") + member); }, 10000))
            << "the monitor saw " << member.toStdString();
        return output();
    }

private:
    QString interface_;
    QProcess process_;
    QString text_;
    int markers_ = 0;
};

} // namespace VevoZovTest
