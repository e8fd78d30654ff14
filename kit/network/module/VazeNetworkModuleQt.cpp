// The network module: the only code that links Qt Network. It sends what the kit has built and hands back
// what came; every check and every reading of the reply stays in the kit.
#include "network/VazeNetworkModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace VevoZov {

namespace {

class QtNetworkModule final : public VazeNetworkModule {
public:
    QNetworkAccessManager* createSession(QObject* parent) override {
        return new QNetworkAccessManager(parent);
    }
    QObject* sessionObject(QNetworkAccessManager* session) override { return session; }

    void post(QNetworkAccessManager* session, VazeHttpPost post,
              std::function<void(VazeHttpReply)> done) override {
        // One manager per call without a session, living on the calling thread: calls share nothing.
        QNetworkAccessManager* own = session ? nullptr : new QNetworkAccessManager;
        QNetworkAccessManager* manager = session ? session : own;
        QNetworkRequest request(post.url);
        for (const auto& [name, value] : post.headers)
            request.setRawHeader(name, value);
        request.setTransferTimeout(manager->transferTimeout() > 0 ? manager->transferTimeout()
                                                                  : post.transferTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             post.allowRedirect ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                : QNetworkRequest::SameOriginRedirectPolicy);
        QNetworkReply* reply = manager->post(request, post.body);
        if (post.allowRedirect) {
            QObject::connect(reply, &QNetworkReply::redirected, reply,
                             [reply, allow = std::move(post.allowRedirect)](const QUrl& target) {
                                 if (allow(reply->url(), reply->url().resolved(target)))
                                     emit reply->redirectAllowed();
                                 else
                                     reply->abort();
                             });
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, own, done = std::move(done)] {
            reply->deleteLater();
            if (own)
                own->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            VazeHttpReply ended;
            if (status.isValid())
                ended.status = status.toInt();
            ended.body = reply->readAll();
            ended.error = reply->error();
            ended.errorText = reply->errorString();
            done(std::move(ended));
        });
    }
};

} // namespace

} // namespace VevoZov

extern "C" __attribute__((visibility("default"))) VevoZov::VazeNetworkModule* vazeNetworkModule() {
    static VevoZov::QtNetworkModule module;
    return &module;
}
