#include "platform/VazeScreenColorPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QRandomGenerator>

#include <utility>

namespace VevoZov {

namespace {

constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// The portal reports the colour as a (ddd) structure inside the results' variant.
std::optional<VazeSampledColor> colorFrom(const QVariantMap& results) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    VazeSampledColor color;
    argument.beginStructure();
    argument >> color.red >> color.green >> color.blue;
    argument.endStructure();
    return color;
}

} // namespace

VazeScreenColorPortal::VazeScreenColorPortal(QDBusConnection bus, std::chrono::milliseconds replyTimeout,
                                             std::chrono::milliseconds responseTimeout, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), replyTimeout_(replyTimeout), responseTimeout_(responseTimeout),
      responseTimer_(new QTimer(this)) {
    responseTimer_->setSingleShot(true);
    connect(responseTimer_, &QTimer::timeout, this, [this] {
        // The portal took the request but never answered: end it rather than wait for ever.
        closeRequest();
        report(Outcome::cancelled);
    });
}

VazeScreenColorPortal::~VazeScreenColorPortal() {
    handler_ = nullptr;
    closeRequest();
    unwatch();
}

bool VazeScreenColorPortal::isAvailable(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QString::fromLatin1(kService);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

void VazeScreenColorPortal::start(Handler handler) {
    handler_ = std::move(handler);
    if (!bus_.isConnected()) {
        QTimer::singleShot(0, this, [this] { report(Outcome::unavailable); });
        return;
    }
    // Subscribe before calling, on the path the portal derives from our name and token, so a response
    // sent before the call's reply is not missed.
    const QString token = QStringLiteral("vederirur%1").arg(QRandomGenerator::global()->generate());
    QString sender = bus_.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    watch(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kScreenshotInterface), QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, static_cast<int>(replyTimeout_.count())), this);
    // Open from now on: a pick ended before the reply arrives must still close what the portal shows.
    requestOpen_ = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!handler_)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            closeRequest(); // a portal that answers late must not show its picker beside the overlay
            report(Outcome::unavailable);
            return;
        }
        const QString path = reply.value().path();
        if (path != requestPath_)
            watch(path); // an older portal picks its own path
        responseTimer_->start(responseTimeout_);
    });
}

void VazeScreenColorPortal::watch(const QString& path) {
    unwatch();
    requestPath_ = path;
    // Naming the portal's service makes the bus deliver only signals sent by the portal's owner: no other
    // client on the bus can answer in its place.
    watching_ = bus_.connect(QString::fromLatin1(kService), path, QString::fromLatin1(kRequestInterface),
                             QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void VazeScreenColorPortal::unwatch() {
    if (!watching_)
        return;
    bus_.disconnect(QString::fromLatin1(kService), requestPath_, QString::fromLatin1(kRequestInterface),
                    QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    watching_ = false;
}

void VazeScreenColorPortal::closeRequest() {
    if (!requestOpen_ || !bus_.isConnected())
        return;
    requestOpen_ = false;
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(kService), requestPath_,
                                             QString::fromLatin1(kRequestInterface), QStringLiteral("Close")),
              QDBus::NoBlock);
}

void VazeScreenColorPortal::onResponse(uint response, const QVariantMap& results) {
    if (!handler_)
        return;
    requestOpen_ = false; // the portal closes a request once it has answered
    switch (response) {
    case 0: {
        const auto color = colorFrom(results);
        report(color ? Outcome::picked : Outcome::cancelled, color);
        return;
    }
    case 1:
        report(Outcome::cancelled);
        return;
    default:
        // Ended some other way: the portal's back end could not pick (none installed, refused).
        report(Outcome::unavailable);
        return;
    }
}

void VazeScreenColorPortal::report(Outcome outcome, std::optional<VazeSampledColor> color) {
    responseTimer_->stop();
    unwatch();
    if (auto handler = std::exchange(handler_, nullptr))
        handler(outcome, color);
}

} // namespace VevoZov
