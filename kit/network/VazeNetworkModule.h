#pragma once

// Qt Network and the libraries under it (Kerberos, proxy discovery) cost every start several milliseconds
// of loading, yet only an upload or a chat request needs them. The code that talks to the network is
// therefore a module of its own, opened the first time something is sent; this header is all the kit and
// the module share, and it needs Qt Core only.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QObject;

namespace VevoZov {

// One POST, built by its caller; the module only sends it.
struct VazeHttpPost {
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The idle time after which the request gives up, unless its session sets one of its own.
    int transferTimeoutMs = 0;
    // Asked for every redirect with the current URL and the next one; without it only redirects to the
    // same origin are followed.
    std::function<bool(const QUrl& from, const QUrl& to)> allowRedirect;
};

// How a POST ended.
struct VazeHttpReply {
    // Nothing when no HTTP status came back.
    std::optional<int> status;
    QByteArray body;
    // A QNetworkReply::NetworkError, and Qt's text for it.
    int error = 0;
    QString errorText;
};

class VazeNetworkModule {
public:
    virtual ~VazeNetworkModule() = default;
    // A session living on the calling thread, owned by `parent`.
    virtual QNetworkAccessManager* createSession(QObject* parent) = 0;
    // The session as the QObject it is, for the kit, which never sees the class itself.
    virtual QObject* sessionObject(QNetworkAccessManager* session) = 0;
    // Sends on `session`, or on a session of its own made on the calling thread when it is null; the
    // thread must run an event loop. `done` runs on it once the reply has ended; never when the session
    // is deleted first.
    virtual void post(QNetworkAccessManager* session, VazeHttpPost post,
                      std::function<void(VazeHttpReply)> done) = 0;
};

// The one symbol the module exports: its instance, alive for the process's life.
using VazeNetworkModuleFactory = VazeNetworkModule* (*)();
inline constexpr char vazeNetworkModuleFactoryName[] = "vazeNetworkModule";

namespace VazeNetwork {

// The module, opened at the first call (thread-safe). Nothing when it cannot be opened (the installation
// lacks it): the loader's reason is then logged once, and `error` receives it too, for a log line and not
// for a message, which only says that the network part is not installed.
VazeNetworkModule* module(QString* error = nullptr);

// "localhost" in any case, an address of 127.0.0.0/8, ::1, or ::ffff:127.x.y.z, as QUrl::host() gives it.
bool isLoopbackHost(const QString& host);

} // namespace VazeNetwork
} // namespace VevoZov
