#pragma once

#include "suite/VazeSuiteApp.h"
#include "suite/VazeSuiteCommandEnvelope.h"
#include "suite/VazeSuiteCommandKind.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace VevoZov {

class VazeSuiteCommandListener;

// What became of a command handed to the bus, for a sender that tells its user why one failed.
enum class VazeSuiteSendResult : std::uint8_t {
    // Written, and the running target woken or the installed one started.
    handedOver,
    // A target PID below 2.
    invalidTargetPID,
    // Not running, and not to be launched.
    notRunning,
    // Neither running nor installed (also an installation gone before the start).
    notInstalled,
    // The command folder or file could not be written.
    writeFailed,
    // The wake-up signal could not be sent.
    wakeFailed,
    // The installed application could not be started.
    launchFailed,
};

// Carries a command envelope from one suite application of this user to another: the envelope is written as
// the receiver's one pending command file (a newer command replaces it), then a running receiver is woken
// by a session-bus signal and one that is not running is started and collects the file when it listens.
// There is no reply: the sender learns only whether the command was handed over. Reading and writing are
// synchronous and safe from any thread; the files are the only state.
class VazeSuiteCommandBus : public QObject {
    Q_OBJECT

public:
    // What a listener accepts: a command issued at most this long before or after its delivery.
    static constexpr double listenMaxAgeSeconds = 25;

    // The wake-up signal: this path and interface, the member named by `signalMember`, no arguments.
    static constexpr const char* signalPath = "/com/zivureror/suite";
    static constexpr const char* signalInterface = "com.zivureror.suite.command";

    // The process-wide bus: the default folder and the session bus.
    static VazeSuiteCommandBus& shared();

    // A bus over `<baseDirectory>/Commands`, or without one the maker's "SuiteTelemetry/Commands" folder
    // (read afresh at each call); signals go over `connection`, the session bus when absent. Nothing is
    // created until the first write.
    explicit VazeSuiteCommandBus(std::optional<QString> baseDirectory = std::nullopt,
                                 std::optional<QDBusConnection> connection = std::nullopt,
                                 QObject* parent = nullptr);
    ~VazeSuiteCommandBus() override;

    // "com.zivureror.suite.command.vazeram": the signal's interface and member joined by a dot.
    static QString notificationName(VazeSuiteApp app);
    // The raw value in lower case ("vazeram").
    static QString signalMember(VazeSuiteApp app);

    QString commandsDirectory() const;
    // "<commandsDirectory>/vazeram-cmd.json".
    QString commandFilePath(VazeSuiteApp app) const;

    // Writes the envelope as its target's pending command, atomically, in a folder of this user alone (0700,
    // tightened when broader), as a file only this user may read or write (0600). False, with nothing left
    // behind, when the folder cannot be made private, the write fails or the envelope is larger than readers
    // accept.
    bool enqueue(const VazeSuiteCommandEnvelope& envelope) const;

    // Hands a command over: false at once for a PID below 2; false when the target is not running unless
    // asked to launch it and it is installed. Writes the envelope (new id, now), then wakes the running
    // target with the signal (and asks it to come forward when `bringToFront`), or starts the installed one
    // (`bringToFront` false cannot keep a started application from taking the focus). True once the signal
    // is sent or the start succeeded; the receiver's reaction is not known.
    bool send(VazeSuiteCommandKind kind, VazeSuiteApp from, VazeSuiteApp to,
              std::optional<std::int32_t> targetPID = std::nullopt,
              std::optional<QString> targetName = std::nullopt, std::optional<QString> payload = std::nullopt,
              bool launchIfNeeded = true, bool bringToFront = false) const;
    // The same, telling why a command was not handed over.
    VazeSuiteSendResult sendReportingResult(VazeSuiteCommandKind kind, VazeSuiteApp from, VazeSuiteApp to,
                                            std::optional<std::int32_t> targetPID = std::nullopt,
                                            std::optional<QString> targetName = std::nullopt,
                                            std::optional<QString> payload = std::nullopt,
                                            bool launchIfNeeded = true, bool bringToFront = false) const;

    // `app`'s pending command if it reads as one addressed to `app` and stamped at most `maxAgeSeconds`
    // from `now` either way; the file stays.
    std::optional<VazeSuiteCommandEnvelope> peekPendingCommand(VazeSuiteApp app, const QDateTime& now,
                                                               double maxAgeSeconds) const;
    // The same, but the pending file is taken whatever it holds: of racing consumers exactly one gets a
    // command, and a command written meanwhile stays for the next consume. Claims left behind by a consumer
    // that died are removed too.
    std::optional<VazeSuiteCommandEnvelope> consumePendingCommand(VazeSuiteApp app, const QDateTime& now,
                                                                  double maxAgeSeconds) const;

    // Handles an envelope on the GUI thread. Its PID, name and payload come from another program: check
    // them before use and never pass them unchecked into a shell, SQL or a path.
    using Handler = std::function<void(const VazeSuiteCommandEnvelope&)>;

    // Call on the GUI thread. Delivers `app`'s commands to `handler` on the GUI thread: at each wake-up
    // signal and once 350 ms from now (a command written before the application ran), each a consume with
    // `listenMaxAgeSeconds`. Delivery stops when the listener is dropped or this bus is destroyed. Nothing
    // when called off the GUI thread.
    std::unique_ptr<VazeSuiteCommandListener> startListening(VazeSuiteApp app, Handler handler);

private:
    QDBusConnection connection() const;

    std::optional<QString> baseDirectory_;
    std::optional<QDBusConnection> connection_;
};

// Delivers one application's commands while it lives (see VazeSuiteCommandBus::startListening).
class VazeSuiteCommandListener : public QObject {
    Q_OBJECT

public:
    ~VazeSuiteCommandListener() override;

    // Whether wake-up signals reach it; without a session bus only the start-up check delivers.
    bool receivesSignals() const { return subscribed_; }

private slots:
    void deliver();

private:
    friend class VazeSuiteCommandBus;
    VazeSuiteCommandListener(VazeSuiteCommandBus* bus, VazeSuiteApp app, VazeSuiteCommandBus::Handler handler,
                             QDBusConnection connection);

    QPointer<VazeSuiteCommandBus> bus_;
    VazeSuiteApp app_;
    VazeSuiteCommandBus::Handler handler_;
    QDBusConnection connection_;
    QTimer startup_;
    bool subscribed_ = false;
};

} // namespace VevoZov
