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

// The progress of one memory offload run, carried inside the RAM status.
struct VazeRAMOffloadLiveProgress {
    QDateTime timestamp;
    bool isRunning = false;
    bool isCompletedSummary = false;
    std::int64_t stepIndex = 0;
    std::int64_t totalSteps = 0;
    double fractionCompleted = 0.0;
    QString phaseTitleEN;
    QString phaseTitleTR;
    QString detailEN;
    QString detailTR;
    std::int64_t allocatedBytes = 0;
    std::int64_t targetBytes = 0;
    QStringList frozenAppNames;
    QString livePressure;

    // Fields as read, unclamped.
    VazeRAMOffloadLiveProgress() = default;
    // totalSteps at least 1; fractionCompleted within 0...1, NaN becoming 0.
    VazeRAMOffloadLiveProgress(QDateTime timestamp, bool isRunning, bool isCompletedSummary,
                               std::int64_t stepIndex, std::int64_t totalSteps, double fractionCompleted,
                               QString phaseTitleEN, QString phaseTitleTR, QString detailEN, QString detailTR,
                               std::int64_t allocatedBytes, std::int64_t targetBytes,
                               QStringList frozenAppNames, QString livePressure);

    bool operator==(const VazeRAMOffloadLiveProgress&) const = default;

    // Nothing when a number is not finite or the time cannot be written.
    std::optional<QByteArray> toJSON() const;
    // Strict: every key present with its type; values kept as they stand.
    static std::optional<VazeRAMOffloadLiveProgress> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeRAMOffloadLiveProgress read(VazeSuiteJSONReader& reader);
};

// The live memory status of the memory application. Every field is stored as given.
struct VazeRAMLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    double usedPercent = 0.0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    QString pressureLevel;
    std::int64_t healthScore = 0;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    QStringList diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    QStringList sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    QStringList ramDiskNames;
    std::int64_t frozenAppCount = 0;
    QList<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;
    std::optional<VazeRAMOffloadLiveProgress> offloadProgress;

    bool operator==(const VazeRAMLiveStatus&) const = default;

    // Disk pools, sparse disks or RAM disks in use.
    bool hasVirtualDiskExpansion() const;
    // Disk pools plus sparse disks (RAM disks do not count), held at the int64 limits.
    std::int64_t totalVirtualPoolCapacityBytes() const;
    std::int64_t totalVirtualDiskActualBytes() const;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    // Without the offloadProgress key when there is none.
    std::optional<QByteArray> toJSON() const;
    // Strict; offloadProgress missing or null is none, a malformed one fails the status.
    static std::optional<VazeRAMLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeRAMLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
