#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>

namespace VevoZov {

// One process per application on the session bus: the first owns the application's well-known name
// (without queueing) and exports org.freedesktop.Application at its object path; a later launch finds the
// name taken and asks the owner to activate instead of starting a second copy.
class VazeSingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        // This process owns the name and answers Activate.
        primary,
        // Another process owns it and accepted Activate: this one should exit with success.
        activatedOther,
        // Another process owns it but Activate failed or timed out. A call that timed out stays open:
        // activatedLate() tells if the owner answers it after all.
        activationFailed,
        // No session bus: nothing guards against a second process.
        noSessionBus,
    };

    static constexpr std::chrono::milliseconds defaultTimeout{5000};
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Application");

    // activate runs in the primary process for each Activate call, with the caller's platform data. The bus
    // is the session bus unless a test hands in another connection to it.
    VazeSingleInstance(QString serviceName, QString objectPath,
                       std::function<void(const QVariantMap& platformData)> activate,
                       QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~VazeSingleInstance() override;

    // Claims the name, or activates its owner with this launch's platform data and reports how that went.
    // errorMessage (when given) receives the reason of a failure.
    Outcome claim(std::chrono::milliseconds timeout = defaultTimeout, QString* errorMessage = nullptr);

    // This launch's platform data: the startup notification id and the activation token the launcher put
    // in the environment, under the names the interface defines.
    static QVariantMap launchPlatformData();

    const QString& serviceName() const { return serviceName_; }
    const QString& objectPath() const { return objectPath_; }

    // Called by the exported interface.
    void handleActivate(const QVariantMap& platformData);

Q_SIGNALS:
    // The owner answered this launch's Activate after claim() gave up waiting (it was stopped or busy, not
    // gone): it has now come forward itself. Emitted at most once.
    void activatedLate();

private:
    QDBusConnection bus_;
    QString serviceName_;
    QString objectPath_;
    std::function<void(const QVariantMap&)> activate_;
    bool exported_ = false;
    bool owned_ = false;
};

} // namespace VevoZov
