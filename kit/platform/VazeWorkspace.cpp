/*
 * Wraps two desktop actions behind one place each: opening a URL, and asking the session bus's
 * file manager to show files. openUrl goes through one process-wide opener that setUrlOpener can
 * swap under a mutex. showItemsInFileManager sends an asynchronous D-Bus call and runs the
 * caller's fallback when there is no application, no bus, or an error reply.
 */
#include "platform/VazeWorkspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

#include <mutex>

namespace VevoZov::VazeWorkspace {

namespace {

std::mutex& openerMutex() {
    static std::mutex mutex;
    return mutex;
}

UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}

// A file manager that never answers must not hold the fallback back for long.
constexpr int kShowItemsTimeoutMs = 3000;

} // namespace

bool openUrl(const QUrl& url) {
    // The opener is copied under the lock and called after it is released, so an opener that calls
    // setUrlOpener or openUrl itself cannot deadlock on the mutex.
    UrlOpener opener;
    {
        std::lock_guard lock(openerMutex());
        opener = installedOpener();
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener) {
    std::lock_guard lock(openerMutex());
    installedOpener() = std::move(opener);
}

void showItemsInFileManager(const QList<QUrl>& files, std::function<void()> otherwise) {
    if (!QCoreApplication::instance()) {
        otherwise();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        otherwise();
        return;
    }
    QStringList uris;
    for (const QUrl& file : files)
        uris << file.toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService, fileManagerPath,
                                                       fileManagerInterface, QStringLiteral("ShowItems"));
    call << uris << QString();
    // The call is not awaited here; the watcher is the only owner of the pending reply and deletes
    // itself once it reports.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemsTimeoutMs));
    // The answer arrives on the application's event loop, whichever thread asked.
    watcher->moveToThread(QCoreApplication::instance()->thread());
    // `otherwise` runs on the application's thread for an error reply, but on the caller's thread
    // for the early returns above; a successful reply runs nothing.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise = std::move(otherwise)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (finished->isError())
                             otherwise();
                     });
}

} // namespace VevoZov::VazeWorkspace
