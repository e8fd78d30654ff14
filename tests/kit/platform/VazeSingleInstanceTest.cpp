#include "platform/VazeSingleInstance.h"

#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace VevoZov;
using Outcome = VazeSingleInstance::Outcome;

namespace {

const QString service = QStringLiteral("com.zivureror.VedeRirur");
const QString objectPath = QStringLiteral("/com/zivureror/VedeRirur");

// Another process of the application: its own connection to the same bus.
struct SecondConnection {
    explicit SecondConnection(const VedeRirurTest::PrivateSessionBus& bus, const char* name)
        : name_(QString::fromLatin1(name)), connection(QDBusConnection::connectToBus(bus.address(), name_)) {}
    ~SecondConnection() { QDBusConnection::disconnectFromBus(name_); }
    QString name_;
    QDBusConnection connection;
};

class VazeSingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isConnected()) << "dbus-daemon did not start";
        savedStartupId_ = qgetenv("DESKTOP_STARTUP_ID");
        savedToken_ = qgetenv("XDG_ACTIVATION_TOKEN");
    }
    void TearDown() override {
        qputenv("DESKTOP_STARTUP_ID", savedStartupId_);
        qputenv("XDG_ACTIVATION_TOKEN", savedToken_);
    }

    VedeRirurTest::PrivateSessionBus bus;
    std::vector<QVariantMap> activations;

private:
    QByteArray savedStartupId_;
    QByteArray savedToken_;
};

TEST_F(VazeSingleInstanceTest, TheFirstOwnsTheNameAndALaterLaunchActivatesItWithItsStartupId) {
    VazeSingleInstance first(
        service, objectPath, [this](const QVariantMap& data) { activations.push_back(data); },
        bus.connection());
    ASSERT_EQ(first.claim(), Outcome::primary);
    EXPECT_EQ(bus.connection().interface()->serviceOwner(service).value(), bus.connection().baseService());
    EXPECT_TRUE(activations.empty());

    SecondConnection other(bus, "second-launch");
    qputenv("DESKTOP_STARTUP_ID", "openbox-42-host-vederirur-1_TIME1234");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    VazeSingleInstance second(
        service, objectPath, [](const QVariantMap&) { ADD_FAILURE() << "the second launch is activated"; },
        other.connection);
    QString error;
    EXPECT_EQ(second.claim(VazeSingleInstance::defaultTimeout, &error), Outcome::activatedOther)
        << error.toStdString();
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], (QVariantMap{{QStringLiteral("desktop-startup-id"),
                                            QStringLiteral("openbox-42-host-vederirur-1_TIME1234")}}));
    // The second never took the name, nor left an object behind.
    EXPECT_EQ(bus.connection().interface()->serviceOwner(service).value(), bus.connection().baseService());
    EXPECT_FALSE(other.connection.objectRegisteredAt(objectPath));
}

TEST_F(VazeSingleInstanceTest, AnOwnerThatDoesNotAnswerActivateIsAFailureWithTheReason) {
    // Something holds the name but exports no application there.
    ASSERT_TRUE(bus.connection().registerService(service));
    SecondConnection other(bus, "second-launch");
    VazeSingleInstance second(service, objectPath, {}, other.connection);
    QString error;
    EXPECT_EQ(second.claim(std::chrono::milliseconds(2000), &error), Outcome::activationFailed);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(VazeSingleInstanceTest, TheNameIsFreeAgainOnceTheOwnerIsGone) {
    {
        VazeSingleInstance first(service, objectPath, {}, bus.connection());
        ASSERT_EQ(first.claim(), Outcome::primary);
    }
    EXPECT_FALSE(bus.connection().interface()->isServiceRegistered(service).value());
    SecondConnection other(bus, "next-launch");
    VazeSingleInstance next(service, objectPath, {}, other.connection);
    EXPECT_EQ(next.claim(), Outcome::primary);
}

TEST_F(VazeSingleInstanceTest, WithoutASessionBusNothingIsGuarded) {
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
    VazeSingleInstance instance(service, objectPath, {}, nowhere);
    EXPECT_EQ(instance.claim(), Outcome::noSessionBus);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

TEST(VazeSingleInstance, TheLaunchPlatformDataCarriesWhatTheLauncherSet) {
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_TRUE(VazeSingleInstance::launchPlatformData().isEmpty());
    qputenv("XDG_ACTIVATION_TOKEN", "token-7");
    EXPECT_EQ(VazeSingleInstance::launchPlatformData(),
              (QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("token-7")}}));
    qputenv("DESKTOP_STARTUP_ID", startupId);
    qputenv("XDG_ACTIVATION_TOKEN", token);
}

} // namespace
