#include "platform/VazeSingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>

#include <limits>

namespace VevoZov {

namespace {

// The bus's own reading of "no timeout".
constexpr int noReplyTimeout = std::numeric_limits<int>::max();

// The freedesktop application interface. Only Activate is exported: an application without documents or
// named actions has nothing for Open and ActivateAction to do.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationAdaptor(QObject* holder, VazeSingleInstance& instance)
        : QDBusAbstractAdaptor(holder), instance_(instance) {}

public slots:
    void Activate(const QVariantMap& platformData) { instance_.handleActivate(platformData); }

private:
    VazeSingleInstance& instance_;
};

} // namespace

VazeSingleInstance::VazeSingleInstance(QString serviceName, QString objectPath,
                                       std::function<void(const QVariantMap&)> activate, QDBusConnection bus,
                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)), serviceName_(std::move(serviceName)),
      objectPath_(std::move(objectPath)), activate_(std::move(activate)) {}

VazeSingleInstance::~VazeSingleInstance() {
    if (owned_)
        bus_.unregisterService(serviceName_);
    if (exported_)
        bus_.unregisterObject(objectPath_);
}

QVariantMap VazeSingleInstance::launchPlatformData() {
    QVariantMap data;
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    return data;
}

void VazeSingleInstance::handleActivate(const QVariantMap& platformData) {
    if (activate_)
        activate_(platformData);
}

VazeSingleInstance::Outcome VazeSingleInstance::claim(std::chrono::milliseconds timeout,
                                                      QString* errorMessage) {
    QDBusConnection& bus = bus_;
    if (!bus.isConnected()) {
        if (errorMessage)
            *errorMessage = bus.lastError().message();
        return Outcome::noSessionBus;
    }
    // The object is in place before the name is owned, so an Activate that races our start finds it.
    if (!exported_) {
        new ApplicationAdaptor(this, *this);
        exported_ = bus.registerObject(objectPath_, this);
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(serviceName_, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        owned_ = true;
        return Outcome::primary;
    }
    if (exported_) {
        bus.unregisterObject(objectPath_);
        exported_ = false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName_, objectPath_, interfaceName, QStringLiteral("Activate"));
    call << launchPlatformData();
    // Sent once and never given up on: an owner that was stopped answers it when it goes on.
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, noReplyTimeout), this);
    // Events keep flowing while it waits, so an owner in this very process (a test) can answer.
    if (!pending->isFinished()) {
        QEventLoop wait;
        QTimer::singleShot(timeout, &wait, &QEventLoop::quit);
        connect(pending, &QDBusPendingCallWatcher::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    if (!pending->isFinished()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("no answer to Activate within %1 ms").arg(timeout.count());
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
            pending->deleteLater();
            if (!pending->isError())
                Q_EMIT activatedLate();
        });
        return Outcome::activationFailed;
    }
    pending->deleteLater();
    if (!pending->isError())
        return Outcome::activatedOther;
    if (errorMessage) {
        const QDBusError failure = pending->error();
        *errorMessage = failure.message().isEmpty() ? failure.name() : failure.message();
    }
    return Outcome::activationFailed;
}

} // namespace VevoZov

#include "VazeSingleInstance.moc"
