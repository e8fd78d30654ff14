/*
 * Stores one system-health snapshot as given and carries it through JSON. write() and read() share
 * the same fourteen keys in the same order. Six figures (the three temperatures, fan speed,
 * wattage and NVMe health) are optionals handled by the writer's optional() and the reader's
 * optional getters; the other eight are required. headlineTempCelsius() picks one temperature for
 * display.
 */
#include "suite/VazePulseLiveStatus.h"

namespace VevoZov {

// Presence decides, not value, so a CPU reading of 0.0 still wins. For example, no CPU, SoC 48 and
// GPU 52 gives 48; with all three absent, the empty GPU optional is returned.
std::optional<double> VazePulseLiveStatus::headlineTempCelsius() const {
    if (cpuTempCelsius)
        return cpuTempCelsius;
    if (socTempCelsius)
        return socTempCelsius;
    return gpuTempCelsius;
}

void VazePulseLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.number("cpuTotalPercent", cpuTotalPercent);
    writer.number("gpuTotalPercent", gpuTotalPercent);
    writer.number("memoryUsedPercent", memoryUsedPercent);
    writer.integer("swapUsedBytes", swapUsedBytes);
    // optional() is passed the writer method that suits the value type: number for the double
    // figures, integer for the int64 ones.
    writer.optional("cpuTempCelsius", cpuTempCelsius, &VazeSuiteJSONWriter::number);
    writer.optional("gpuTempCelsius", gpuTempCelsius, &VazeSuiteJSONWriter::number);
    writer.optional("socTempCelsius", socTempCelsius, &VazeSuiteJSONWriter::number);
    writer.optional("fanMaxRPM", fanMaxRPM, &VazeSuiteJSONWriter::integer);
    writer.optional("systemWatts", systemWatts, &VazeSuiteJSONWriter::number);
    writer.integer("healthScore", healthScore);
    writer.string("thermalState", thermalState);
    // Like fanMaxRPM, this is written with integer, so read() must use optionalInteger for both.
    writer.optional("nvmeHealthPercent", nvmeHealthPercent, &VazeSuiteJSONWriter::integer);
}

VazePulseLiveStatus VazePulseLiveStatus::read(VazeSuiteJSONReader& reader) {
    VazePulseLiveStatus status;
    status.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    // The PID is read as int32 to match the field; the other whole numbers are int64.
    status.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    status.cpuTotalPercent = reader.requiredNumber(QStringLiteral("cpuTotalPercent"));
    status.gpuTotalPercent = reader.requiredNumber(QStringLiteral("gpuTotalPercent"));
    status.memoryUsedPercent = reader.requiredNumber(QStringLiteral("memoryUsedPercent"));
    // swapUsedBytes and healthScore are required integers, unlike the optional integer figures
    // below.
    status.swapUsedBytes = reader.requiredInteger(QStringLiteral("swapUsedBytes"));
    status.cpuTempCelsius = reader.optionalNumber(QStringLiteral("cpuTempCelsius"));
    status.gpuTempCelsius = reader.optionalNumber(QStringLiteral("gpuTempCelsius"));
    status.socTempCelsius = reader.optionalNumber(QStringLiteral("socTempCelsius"));
    status.fanMaxRPM = reader.optionalInteger(QStringLiteral("fanMaxRPM"));
    status.systemWatts = reader.optionalNumber(QStringLiteral("systemWatts"));
    status.healthScore = reader.requiredInteger(QStringLiteral("healthScore"));
    status.thermalState = reader.requiredString(QStringLiteral("thermalState"));
    status.nvmeHealthPercent = reader.optionalInteger(QStringLiteral("nvmeHealthPercent"));
    return status;
}

// The same generic helpers serve the RAM and music records, so this record needs only its write()
// and read() pair.
std::optional<QByteArray> VazePulseLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazePulseLiveStatus> VazePulseLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazePulseLiveStatus>(json);
}

} // namespace VevoZov
