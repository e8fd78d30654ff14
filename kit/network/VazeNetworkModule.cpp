#include "network/VazeNetworkModule.h"

#include "foundation/VazeAppLogger.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>

namespace VevoZov::VazeNetwork {

namespace {

struct Opened {
    VazeNetworkModule* module = nullptr;
    QString error;
};

Opened open() {
    // A program that links the module (the tests do) already has its factory.
    void* factory = ::dlsym(RTLD_DEFAULT, vazeNetworkModuleFactoryName);
    if (!factory) {
        // Installed and built alike, the module lies at the same place relative to the program's folder.
        const QString path = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path() +
                             QStringLiteral("/" VEVOZOV_NETWORK_MODULE);
        // Kept open for the process's life: the sessions it makes live on.
        void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return {nullptr, QString::fromLocal8Bit(::dlerror())};
        factory = ::dlsym(library, vazeNetworkModuleFactoryName);
        if (!factory)
            return {nullptr, QStringLiteral("no entry point in ") + path};
    }
    return {reinterpret_cast<VazeNetworkModuleFactory>(factory)(), {}};
}

// A missing module is a fault of the installation, not of the network: the loader's reason goes to the log
// once, and messages only say that the part is missing.
Opened openAndLog() {
    Opened opened = open();
    if (!opened.module) {
        const QString appName = QCoreApplication::applicationName();
        VazeAppLogger::shared(appName.isEmpty() ? QStringLiteral("VevoZov") : appName)
            ->error(QStringLiteral("Network module not loaded: ") + opened.error, QStringLiteral("network"));
    }
    return opened;
}

} // namespace

VazeNetworkModule* module(QString* error) {
    static const Opened opened = openAndLog();
    if (!opened.module && error)
        *error = opened.error;
    return opened.module;
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

} // namespace VevoZov::VazeNetwork
