#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>

namespace VevoZov {

// One call to a desktop portal (org.freedesktop.portal.Desktop) in its Request/Response pattern: the call
// names a request object, and the portal answers later with that object's Response signal. The outcome
// arrives once, from the event loop.
class VazePortalRequest : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        answered,    // the Response arrived: its code (0 done, 1 cancelled, 2 ended otherwise) and results
        unavailable, // no portal took the call
        timedOut,    // the portal took it but did not answer in time; the request is closed
    };
    using Handler = std::function<void(Outcome, uint response, const QVariantMap& results)>;

    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";

    // replyTimeout bounds the call itself; responseTimeout the wait for the Response once the call is taken.
    VazePortalRequest(QDBusConnection bus, std::chrono::milliseconds replyTimeout,
                      std::chrono::milliseconds responseTimeout, QObject* parent = nullptr);
    // Closes a request still open on the portal, without reporting an outcome.
    ~VazePortalRequest() override;

    // Whether a portal is on the bus or can be started by it.
    static bool isAvailable(const QDBusConnection& bus);

    // Calls interface.method with the arguments, then the options with a handle_token of ours added.
    void start(const QString& interface, const QString& method, const QVariantList& arguments,
               QVariantMap options, Handler handler);
    // Ends an open request on the portal (what it shows goes away) without reporting an outcome.
    void close();

    // The request object path the portal is expected to answer on (known once start() ran).
    QString requestPath() const { return requestPath_; }

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    void watch(const QString& path);
    void unwatch();
    void closeRequest();
    void report(Outcome outcome, uint response = 2, const QVariantMap& results = {});

    QDBusConnection bus_;
    std::chrono::milliseconds replyTimeout_;
    std::chrono::milliseconds responseTimeout_;
    Handler handler_;
    QString requestPath_;
    bool watching_ = false;
    bool requestOpen_ = false;
    QTimer* responseTimer_ = nullptr;
};

} // namespace VevoZov
