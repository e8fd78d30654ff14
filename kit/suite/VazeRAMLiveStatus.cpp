/*
 * Defines two records: the progress of one memory offload run, and the RAM status that may carry
 * one. Each round-trips through a write() and read() pair with matching keys. The status nests the
 * progress through writer.record() and reader.optionalRecord(), so the progress's own read() runs
 * inside the status's. Only the progress's value constructor normalises anything; read() on either
 * record keeps wire values unchanged. Three status helpers summarise the virtual disks.
 */
#include "suite/VazeRAMLiveStatus.h"

#include <algorithm>

namespace VevoZov {

// totalSteps is raised to at least 1, so 0 or -3 becomes 1. stepIndex and the byte counts are
// stored as passed and are not checked against totalSteps or each other.
VazeRAMOffloadLiveProgress::VazeRAMOffloadLiveProgress(QDateTime timestamp, bool isRunning,
                                                       bool isCompletedSummary, std::int64_t stepIndex,
                                                       std::int64_t totalSteps, double fractionCompleted,
                                                       QString phaseTitleEN, QString phaseTitleTR,
                                                       QString detailEN, QString detailTR,
                                                       std::int64_t allocatedBytes, std::int64_t targetBytes,
                                                       QStringList frozenAppNames, QString livePressure)
    : timestamp(std::move(timestamp)), isRunning(isRunning), isCompletedSummary(isCompletedSummary),
      stepIndex(stepIndex), totalSteps(std::max<std::int64_t>(totalSteps, 1)),
      fractionCompleted(vazeSuiteClamp(fractionCompleted, 0.0, 1.0)), phaseTitleEN(std::move(phaseTitleEN)),
      phaseTitleTR(std::move(phaseTitleTR)), detailEN(std::move(detailEN)), detailTR(std::move(detailTR)),
      allocatedBytes(allocatedBytes), targetBytes(targetBytes), frozenAppNames(std::move(frozenAppNames)),
      livePressure(std::move(livePressure)) {}

// The key order and spelling must match read() below for the record to survive a round trip.
void VazeRAMOffloadLiveProgress::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.boolean("isRunning", isRunning);
    writer.boolean("isCompletedSummary", isCompletedSummary);
    writer.integer("stepIndex", stepIndex);
    writer.integer("totalSteps", totalSteps);
    writer.number("fractionCompleted", fractionCompleted);
    writer.string("phaseTitleEN", phaseTitleEN);
    writer.string("phaseTitleTR", phaseTitleTR);
    writer.string("detailEN", detailEN);
    writer.string("detailTR", detailTR);
    writer.integer("allocatedBytes", allocatedBytes);
    writer.integer("targetBytes", targetBytes);
    writer.stringList("frozenAppNames", frozenAppNames);
    writer.string("livePressure", livePressure);
}

VazeRAMOffloadLiveProgress VazeRAMOffloadLiveProgress::read(VazeSuiteJSONReader& reader) {
    // Starts from the default constructor, so a totalSteps of 0 or a fraction outside 0...1 from
    // the wire is kept.
    VazeRAMOffloadLiveProgress progress;
    progress.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    progress.isRunning = reader.requiredBool(QStringLiteral("isRunning"));
    progress.isCompletedSummary = reader.requiredBool(QStringLiteral("isCompletedSummary"));
    progress.stepIndex = reader.requiredInteger(QStringLiteral("stepIndex"));
    progress.totalSteps = reader.requiredInteger(QStringLiteral("totalSteps"));
    progress.fractionCompleted = reader.requiredNumber(QStringLiteral("fractionCompleted"));
    progress.phaseTitleEN = reader.requiredString(QStringLiteral("phaseTitleEN"));
    progress.phaseTitleTR = reader.requiredString(QStringLiteral("phaseTitleTR"));
    progress.detailEN = reader.requiredString(QStringLiteral("detailEN"));
    progress.detailTR = reader.requiredString(QStringLiteral("detailTR"));
    progress.allocatedBytes = reader.requiredInteger(QStringLiteral("allocatedBytes"));
    progress.targetBytes = reader.requiredInteger(QStringLiteral("targetBytes"));
    progress.frozenAppNames = reader.requiredStringList(QStringLiteral("frozenAppNames"));
    progress.livePressure = reader.requiredString(QStringLiteral("livePressure"));
    return progress;
}

std::optional<QByteArray> VazeRAMOffloadLiveProgress::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeRAMOffloadLiveProgress> VazeRAMOffloadLiveProgress::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeRAMOffloadLiveProgress>(json);
}

// Only positive counts count. For example, no pools and no sparse disks but one RAM disk gives
// true, even though RAM disks are left out of both byte totals below.
bool VazeRAMLiveStatus::hasVirtualDiskExpansion() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

// The saturating add keeps a huge sum at the limit instead of wrapping. For example, INT64_MAX
// plus 1 stays INT64_MAX.
std::int64_t VazeRAMLiveStatus::totalVirtualPoolCapacityBytes() const {
    return vazeSuiteSaturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

// The same sum over actual on-disk bytes, so it can be set against the virtual capacity above.
std::int64_t VazeRAMLiveStatus::totalVirtualDiskActualBytes() const {
    return vazeSuiteSaturatingAdd(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

void VazeRAMLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.integer("physicalTotalBytes", physicalTotalBytes);
    writer.integer("physicalUsedBytes", physicalUsedBytes);
    writer.integer("compressedBytes", compressedBytes);
    writer.number("usedPercent", usedPercent);
    writer.integer("swapTotalBytes", swapTotalBytes);
    writer.integer("swapUsedBytes", swapUsedBytes);
    writer.integer("swapFileCount", swapFileCount);
    writer.boolean("swapEncrypted", swapEncrypted);
    writer.string("pressureLevel", pressureLevel);
    writer.integer("healthScore", healthScore);
    writer.integer("activeDiskPoolCount", activeDiskPoolCount);
    writer.integer("diskPoolVirtualBytes", diskPoolVirtualBytes);
    writer.integer("diskPoolActualDiskBytes", diskPoolActualDiskBytes);
    writer.stringList("diskPoolNames", diskPoolNames);
    writer.integer("mountedSparseDiskCount", mountedSparseDiskCount);
    writer.integer("sparseDiskVirtualBytes", sparseDiskVirtualBytes);
    writer.integer("sparseDiskActualBytes", sparseDiskActualBytes);
    writer.stringList("sparseDiskNames", sparseDiskNames);
    writer.integer("mountedRAMDiskCount", mountedRAMDiskCount);
    writer.integer("ramDiskTotalBytes", ramDiskTotalBytes);
    writer.stringList("ramDiskNames", ramDiskNames);
    writer.integer("frozenAppCount", frozenAppCount);
    // Written as an int32 list to match the element type of frozenPIDs; read() uses the matching
    // requiredInt32List.
    writer.int32List("frozenPIDs", frozenPIDs);
    writer.integer("reclaimedFromFrozenBytes", reclaimedFromFrozenBytes);
    // With no offload run the key is left out entirely, and read() turns the missing key back into
    // none.
    if (offloadProgress)
        writer.record("offloadProgress", *offloadProgress);
}

// Every key but offloadProgress is required, and the values are kept as they stand, with no
// clamping.
VazeRAMLiveStatus VazeRAMLiveStatus::read(VazeSuiteJSONReader& reader) {
    VazeRAMLiveStatus status;
    status.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    status.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    status.physicalTotalBytes = reader.requiredInteger(QStringLiteral("physicalTotalBytes"));
    status.physicalUsedBytes = reader.requiredInteger(QStringLiteral("physicalUsedBytes"));
    status.compressedBytes = reader.requiredInteger(QStringLiteral("compressedBytes"));
    status.usedPercent = reader.requiredNumber(QStringLiteral("usedPercent"));
    status.swapTotalBytes = reader.requiredInteger(QStringLiteral("swapTotalBytes"));
    status.swapUsedBytes = reader.requiredInteger(QStringLiteral("swapUsedBytes"));
    status.swapFileCount = reader.requiredInteger(QStringLiteral("swapFileCount"));
    status.swapEncrypted = reader.requiredBool(QStringLiteral("swapEncrypted"));
    status.pressureLevel = reader.requiredString(QStringLiteral("pressureLevel"));
    status.healthScore = reader.requiredInteger(QStringLiteral("healthScore"));
    status.activeDiskPoolCount = reader.requiredInteger(QStringLiteral("activeDiskPoolCount"));
    status.diskPoolVirtualBytes = reader.requiredInteger(QStringLiteral("diskPoolVirtualBytes"));
    status.diskPoolActualDiskBytes = reader.requiredInteger(QStringLiteral("diskPoolActualDiskBytes"));
    status.diskPoolNames = reader.requiredStringList(QStringLiteral("diskPoolNames"));
    status.mountedSparseDiskCount = reader.requiredInteger(QStringLiteral("mountedSparseDiskCount"));
    status.sparseDiskVirtualBytes = reader.requiredInteger(QStringLiteral("sparseDiskVirtualBytes"));
    status.sparseDiskActualBytes = reader.requiredInteger(QStringLiteral("sparseDiskActualBytes"));
    status.sparseDiskNames = reader.requiredStringList(QStringLiteral("sparseDiskNames"));
    status.mountedRAMDiskCount = reader.requiredInteger(QStringLiteral("mountedRAMDiskCount"));
    status.ramDiskTotalBytes = reader.requiredInteger(QStringLiteral("ramDiskTotalBytes"));
    status.ramDiskNames = reader.requiredStringList(QStringLiteral("ramDiskNames"));
    status.frozenAppCount = reader.requiredInteger(QStringLiteral("frozenAppCount"));
    status.frozenPIDs = reader.requiredInt32List(QStringLiteral("frozenPIDs"));
    status.reclaimedFromFrozenBytes = reader.requiredInteger(QStringLiteral("reclaimedFromFrozenBytes"));
    // The nested object is decoded through VazeRAMOffloadLiveProgress::read(), so it too is kept
    // unclamped.
    status.offloadProgress =
        reader.optionalRecord<VazeRAMOffloadLiveProgress>(QStringLiteral("offloadProgress"));
    return status;
}

std::optional<QByteArray> VazeRAMLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeRAMLiveStatus> VazeRAMLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeRAMLiveStatus>(json);
}

} // namespace VevoZov
