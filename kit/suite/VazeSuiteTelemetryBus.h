#pragma once

#include "suite/VazeFocusLiveStatus.h"
#include "suite/VazeKillLiveStatus.h"
#include "suite/VazeLiveActivityTile.h"
#include "suite/VazeMixerLiveStatus.h"
#include "suite/VazeMusicLiveStatus.h"
#include "suite/VazePulseLiveStatus.h"
#include "suite/VazeRAMLiveStatus.h"
#include "suite/VazeSuiteApp.h"
#include "suite/VazeTaskLiveStatus.h"
#include "suite/VazeVirtualMemorySummary.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace VevoZov {

class VazeSuiteTelemetryObserver;

// The suite's shared live status: each application publishes its latest record as one file in the suite
// folder and may wake its peers with a session-bus signal; a reader takes a record only while it is fresh
// and its sender still runs. Every operation is synchronous, safe from any thread, and swallows its
// failures: a publish keeps the previous file, a read finds nothing. The files come from other programs:
// they are read only through the suite's bounded reader (this user's regular files, no links, 64 KiB).
class VazeSuiteTelemetryBus {
public:
    // The signals: this path and interface, members `telemetryUpdatedMember` (no arguments) and
    // `focusDockHoverMember` (one text: "mini", "studio" or "none").
    static constexpr const char* signalPath = "/com/zivureror/suite";
    static constexpr const char* signalInterface = "com.zivureror.suite";
    static constexpr const char* telemetryUpdatedMember = "telemetryUpdated";
    static constexpr const char* focusDockHoverMember = "focusDockHover";
    // How old a memory status may be for the virtual-memory summary to use it.
    static constexpr double virtualMemoryStatusMaxAgeSeconds = 18;

    // The process-wide bus: the default folder, the session bus, this machine.
    static VazeSuiteTelemetryBus& shared();

    // A bus over `baseDirectory` itself, or without one the maker's "SuiteTelemetry" folder (read afresh at
    // each call); signals over `connection`, the session bus when absent; the summary read from `sources`,
    // this machine when absent. Nothing is created until the first publish.
    explicit VazeSuiteTelemetryBus(std::optional<QString> baseDirectory = std::nullopt,
                                   std::optional<QDBusConnection> connection = std::nullopt,
                                   std::optional<VazeVirtualMemorySources> sources = std::nullopt);

    QString baseDirectory() const;
    // The status file of the seven applications that publish one ("vivivod-live.json" …), else nothing.
    static std::optional<QString> statusFileName(VazeSuiteApp app);

    // Writes the record as its application's one status file (a newer publish replaces it whole). With
    // `notifyPeers` the update signal is sent whether or not the write succeeded.
    void publishRAMStatus(const VazeRAMLiveStatus& status, bool notifyPeers) const;
    void publishMixerStatus(const VazeMixerLiveStatus& status, bool notifyPeers) const;
    void publishMusicStatus(const VazeMusicLiveStatus& status, bool notifyPeers) const;
    void publishFocusStatus(const VazeFocusLiveStatus& status, bool notifyPeers) const;
    void publishTaskStatus(const VazeTaskLiveStatus& status, bool notifyPeers) const;
    // Peers learn of these only by reading: no signal.
    void publishPulseStatus(const VazePulseLiveStatus& status) const;
    void publishKillStatus(const VazeKillLiveStatus& status) const;

    // The record when its file reads as one, stamped at most `maxAgeSeconds` from `now` either way, from a
    // sender that still runs; else nothing.
    std::optional<VazeRAMLiveStatus> readRAMStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazePulseLiveStatus> readPulseStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazeKillLiveStatus> readKillStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazeMixerLiveStatus> readMixerStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazeMusicLiveStatus> readMusicStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazeFocusLiveStatus> readFocusStatus(const QDateTime& now, double maxAgeSeconds) const;
    std::optional<VazeTaskLiveStatus> readTaskStatus(const QDateTime& now, double maxAgeSeconds) const;

    // Removes the application's status file; nothing for an application without one.
    void clearStatus(VazeSuiteApp app) const;

    // "<baseDirectory>/LiveTiles": one tile file per application.
    QString liveTilesDirectory() const;
    // The application's raw value in lower case followed by ".json" ("vazeram.json").
    static QString liveTileFileName(VazeSuiteApp app);
    // Writes the tile as its application's one tile file. A tile that cannot be written (a progress that is
    // not finite) changes nothing and sends nothing; otherwise, with `notifyPeers`, the update signal is sent
    // whether or not the write succeeded.
    void publishLiveTile(const VazeLiveActivityTile& tile, bool notifyPeers) const;
    // Every tile file ("*.json" in any letter case, hidden ones aside) that reads as a fresh tile: higher
    // priority first, then the later timestamp, then the file name. Files that do not count stay on disk.
    QList<VazeLiveActivityTile> readLiveTiles(const QDateTime& now, double maxAgeSeconds) const;
    // Removes the application's tile file; sends nothing.
    void clearLiveTile(VazeSuiteApp app) const;

    // The kernel's figures merged with the memory application's status when it is at most 18 s old and its
    // sender runs; without one, the sparse disks found mounted.
    VazeVirtualMemorySummary readVirtualMemorySummary(const QDateTime& now) const;

    // Call on the GUI thread (else nothing). The handler runs on the GUI thread at each update signal from
    // any sender, until the observer is dropped.
    std::unique_ptr<VazeSuiteTelemetryObserver> observeTelemetryUpdates(std::function<void()> handler) const;
    // Sends the dock-hover signal with the target, or "none" without one.
    void postFocusDockHoverTarget(const std::optional<QString>& target) const;
    // As observeTelemetryUpdates; the handler gets "mini" or "studio" exactly as sent, anything else (another
    // word, another letter case, no text at all) as nothing.
    std::unique_ptr<VazeSuiteTelemetryObserver>
    observeFocusDockHover(std::function<void(std::optional<QString>)> handler) const;

    // Where a dragged window would dock: "mini" when the mini panel takes it, else "studio", else nothing. A
    // target takes it when both frames are wider and higher than 1 and the target holds the dragged frame's
    // centre (left and top edges in, right and bottom out) or covers at least 22 % of its area. Frames with a
    // negative size are turned round first; frames that only touch do not overlap.
    static std::optional<QString> detectDockDropTarget(const QRectF& draggedFrame,
                                                       const std::optional<QRectF>& miniFrame,
                                                       const std::optional<QRectF>& studioFrame);

    static bool isPIDAlive(std::int32_t pid);

private:
    template <typename Record>
    bool writeStatus(VazeSuiteApp app, const Record& record) const;
    template <typename Record>
    std::optional<Record> readStatus(VazeSuiteApp app, const QDateTime& now, double maxAgeSeconds) const;
    void postTelemetryUpdated() const;
    QDBusConnection connection() const;

    std::optional<QString> baseDirectory_;
    std::optional<QDBusConnection> connection_;
    std::optional<VazeVirtualMemorySources> sources_;
};

// Delivers one kind of suite signal to its handler while it lives.
class VazeSuiteTelemetryObserver : public QObject {
    Q_OBJECT

public:
    ~VazeSuiteTelemetryObserver() override;

    // Whether signals reach it (false without a session bus).
    bool isSubscribed() const { return subscribed_; }

private slots:
    void deliver(const QDBusMessage& message);

private:
    friend class VazeSuiteTelemetryBus;
    VazeSuiteTelemetryObserver(QDBusConnection connection, QString member,
                               std::function<void(const QDBusMessage&)> handler);

    QDBusConnection connection_;
    QString member_;
    std::function<void(const QDBusMessage&)> handler_;
    bool subscribed_ = false;
};

} // namespace VevoZov
