/*
 * Checks single-instance launching over a private session bus. The first instance to claim the
 * service name becomes primary. A later launch on its own connection calls Activate on that owner,
 * passing the launcher's startup data, instead of taking the name. Further cases cover an owner
 * with no application exported, one that answers only after the timeout, the name freeing when the
 * primary is destroyed, a connection with no bus, and how launch data is read from the
 * environment. The fixture saves the two launcher variables the tests change and puts them back.
 */
#include "platform/VazeSingleInstance.h"

#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QSignalSpy>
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
    // name_ is declared before connection, so it is initialized first and can be passed to
    // connectToBus. The distinct connection name gives this connection its own unique bus name,
    // like a separate process.
    explicit SecondConnection(const VedeRirurTest::PrivateSessionBus& bus, const char* name)
        : name_(QString::fromLatin1(name)), connection(QDBusConnection::connectToBus(bus.address(), name_)) {}
    // Disconnecting by name lets a later case reuse the same connection name.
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
    // Collects the data each activation hands to the primary's callback.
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
    // The primary holds the name under its own unique connection name.
    EXPECT_EQ(bus.connection().interface()->serviceOwner(service).value(), bus.connection().baseService());
    EXPECT_TRUE(activations.empty());

    SecondConnection other(bus, "second-launch");
    // Only the startup id is set, so the owner should receive exactly one desktop-startup-id entry
    // and no activation-token.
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
    // The name's owner is unchanged and no object was registered on the second connection, so the
    // second launch only made a call.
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

// An owner that takes Activate and answers only later, as a stopped process does once it goes on.
class LateOwner : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // Keeps the incoming Activate call so the test can answer it later.
    QDBusMessage held;

public Q_SLOTS:
    void Activate(const QVariantMap&) {
        // setDelayedReply stops Qt D-Bus from replying automatically when the slot returns.
        setDelayedReply(true);
        held = message();
    }
};

// The launch gives up waiting and says so; when the owner answers after all, it is told once, and an owner
// that answers with an error tells nothing.
TEST_F(VazeSingleInstanceTest, AnOwnerThatAnswersAfterTheTimeoutIsReportedLate) {
    // Runs once answering with a reply and once with an error, on a freshly registered owner each
    // time.
    for (const bool answersWithError : {false, true}) {
        SCOPED_TRACE(answersWithError ? "an error" : "a reply");
        LateOwner owner;
        ASSERT_TRUE(bus.connection().registerObject(objectPath, &owner, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.connection().registerService(service));
        SecondConnection other(bus, "second-launch");
        VazeSingleInstance second(service, objectPath, {}, other.connection);
        QSignalSpy late(&second, &VazeSingleInstance::activatedLate);
        QString error;
        // The 300 ms timeout passes before any answer, so claim fails while the owner still holds
        // the call.
        EXPECT_EQ(second.claim(std::chrono::milliseconds(300), &error), Outcome::activationFailed);
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(owner.held.type(), QDBusMessage::MethodCallMessage) << "the owner took the call";
        EXPECT_EQ(late.count(), 0);

        bus.connection().send(answersWithError
                                  ? owner.held.createErrorReply(QDBusError::Failed, QStringLiteral("busy"))
                                  : owner.held.createReply());
        // An owner that fails (or ends) has not come forward.
        EXPECT_EQ(late.wait(answersWithError ? 500 : 5000), !answersWithError);
        EXPECT_EQ(late.count(), answersWithError ? 0 : 1);
        // Releasing the name and object lets the next iteration register them again.
        bus.connection().unregisterService(service);
        bus.connection().unregisterObject(objectPath);
    }
}

TEST_F(VazeSingleInstanceTest, TheNameIsFreeAgainOnceTheOwnerIsGone) {
    {
        VazeSingleInstance first(service, objectPath, {}, bus.connection());
        ASSERT_EQ(first.claim(), Outcome::primary);
    }
    // Destroying the primary releases the name, so the next launch on another connection becomes
    // primary.
    EXPECT_FALSE(bus.connection().interface()->isServiceRegistered(service).value());
    SecondConnection other(bus, "next-launch");
    VazeSingleInstance next(service, objectPath, {}, other.connection);
    EXPECT_EQ(next.claim(), Outcome::primary);
}

TEST_F(VazeSingleInstanceTest, WithoutASessionBusNothingIsGuarded) {
    // A socket path that does not exist gives a connection that never connects, which claim
    // reports as noSessionBus.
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
    // With both variables unset the data is empty; the activation token alone maps to
    // activation-token.
    EXPECT_TRUE(VazeSingleInstance::launchPlatformData().isEmpty());
    qputenv("XDG_ACTIVATION_TOKEN", "token-7");
    EXPECT_EQ(VazeSingleInstance::launchPlatformData(),
              (QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("token-7")}}));
    // Restores what the environment held before the test.
    qputenv("DESKTOP_STARTUP_ID", startupId);
    qputenv("XDG_ACTIVATION_TOKEN", token);
}

} // namespace

#include "VazeSingleInstanceTest.moc"
