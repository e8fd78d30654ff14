#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <vector>

class QDBusServiceWatcher;

namespace VevoZov {

// Tells when a tray host may have come since it was made: a StatusNotifierWatcher took its name on the
// session bus or registered a host there, or an XEmbed tray took its manager selection on the X display.
// What is there is then asked of VazeTrayHost; nothing is polled meanwhile.
class VazeTrayHostWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit VazeTrayHostWatcher(QObject* parent = nullptr);
    ~VazeTrayHostWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void hostMayHaveAppeared();

private Q_SLOTS:
    void statusNotifierHostRegistered();

private:
    QDBusServiceWatcher* services_;
    std::uint32_t managerAtom_ = 0;
    // One tray selection per X screen.
    std::vector<std::uint32_t> traySelections_;
    bool filtering_ = false;
};

} // namespace VevoZov
