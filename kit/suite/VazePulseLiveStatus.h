#pragma once

#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace VevoZov {

// The live system health of the health monitor. Every field is stored as given.
struct VazePulseLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    double cpuTotalPercent = 0.0;
    double gpuTotalPercent = 0.0;
    double memoryUsedPercent = 0.0;
    std::int64_t swapUsedBytes = 0;
    std::optional<double> cpuTempCelsius;
    std::optional<double> gpuTempCelsius;
    std::optional<double> socTempCelsius;
    std::optional<std::int64_t> fanMaxRPM;
    std::optional<double> systemWatts;
    std::int64_t healthScore = 0;
    QString thermalState;
    std::optional<std::int64_t> nvmeHealthPercent;

    bool operator==(const VazePulseLiveStatus&) const = default;

    // CPU, else system-on-chip, else GPU temperature (the SoC before the GPU), or none.
    std::optional<double> headlineTempCelsius() const;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    // Strict; the six optional figures missing or null are none.
    static std::optional<VazePulseLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazePulseLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
