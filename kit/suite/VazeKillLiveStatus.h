/*
 * Declares the process monitor's live record: counts, unresponsive names and frozen PIDs, plus a
 * timestamp and sender PID for freshness checks and a JSON round trip.
 */
#pragma once

#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VevoZov {

// The live state of the process monitor. Every field is stored as given.
struct VazeKillLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    QStringList unresponsiveAppNames;
    std::int64_t memoryLeakCount = 0;
    QList<std::int32_t> autoFrozenPIDs;
    std::optional<QString> activeFocusProfileName;
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    // The defaulted comparison compares every field in declaration order, list order included, so
    // two equal lists in different orders differ.
    bool operator==(const VazeKillLiveStatus&) const = default;

    // Freshness depends only on timestamp and senderPID, through the shared suite helper.
    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    // Strict; activeFocusProfileName missing or null is none.
    static std::optional<VazeKillLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeKillLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
