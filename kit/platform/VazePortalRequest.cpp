#include "platform/VazePortalRequest.h"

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

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

} // namespace

VazePortalRequest::VazePortalRequest(QDBusConnection bus, std::chrono::milliseconds replyTimeout,
                                     std::chrono::milliseconds responseTimeout, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), replyTimeout_(replyTimeout), responseTimeout_(responseTimeout),
      responseTimer_(new QTimer(this)) {
    responseTimer_->setSingleShot(true);
    connect(responseTimer_, &QTimer::timeout, this, [this] {
        // The portal took the request but never answered: end it rather than wait for ever.
        closeRequest();
        report(Outcome::timedOut);
    });
}

VazePortalRequest::~VazePortalRequest() {
    handler_ = nullptr;
    closeRequest();
    unwatch();
}

bool VazePortalRequest::isAvailable(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QString::fromLatin1(kService);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

void VazePortalRequest::start(const QString& interface, const QString& method, const QVariantList& arguments,
                              QVariantMap options, Handler handler) {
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

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
                                                       QString::fromLatin1(kObjectPath), interface, method);
    options.insert(QStringLiteral("handle_token"), token);
    QVariantList all = arguments;
    all << options;
    call.setArguments(all);
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, static_cast<int>(replyTimeout_.count())), this);
    // Open from now on: a request ended before the reply arrives must still close what the portal shows.
    requestOpen_ = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!handler_)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            closeRequest(); // a portal that answers late must not show its window beside our fallback
            report(Outcome::unavailable);
            return;
        }
        const QString path = reply.value().path();
        if (path != requestPath_)
            watch(path); // an older portal picks its own path
        responseTimer_->start(responseTimeout_);
    });
}

void VazePortalRequest::close() {
    handler_ = nullptr;
    responseTimer_->stop();
    closeRequest();
    unwatch();
}

void VazePortalRequest::watch(const QString& path) {
    unwatch();
    requestPath_ = path;
    // Naming the portal's service makes the bus deliver only signals sent by the portal's owner: no other
    // client on the bus can answer in its place.
    watching_ = bus_.connect(QString::fromLatin1(kService), path, QString::fromLatin1(kRequestInterface),
                             QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void VazePortalRequest::unwatch() {
    if (!watching_)
        return;
    bus_.disconnect(QString::fromLatin1(kService), requestPath_, QString::fromLatin1(kRequestInterface),
                    QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    watching_ = false;
}

void VazePortalRequest::closeRequest() {
    if (!requestOpen_ || !bus_.isConnected())
        return;
    requestOpen_ = false;
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(kService), requestPath_,
                                             QString::fromLatin1(kRequestInterface), QStringLiteral("Close")),
              QDBus::NoBlock);
}

void VazePortalRequest::onResponse(uint response, const QVariantMap& results) {
    if (!handler_)
        return;
    requestOpen_ = false; // the portal closes a request once it has answered
    report(Outcome::answered, response, results);
}

void VazePortalRequest::report(Outcome outcome, uint response, const QVariantMap& results) {
    responseTimer_->stop();
    unwatch();
    if (auto handler = std::exchange(handler_, nullptr))
        handler(outcome, response, results);
}

} // namespace VevoZov
