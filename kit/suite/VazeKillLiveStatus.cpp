/*
 * Converts the process monitor's live status to and from JSON through the shared suite writer and
 * reader. No value is clamped or checked, so counts are kept as sent, negatives included. write
 * and read use the same keys, and toJSON and fromJSON route through the shared encode and decode
 * helpers.
 */
#include "suite/VazeKillLiveStatus.h"

namespace VevoZov {

void VazeKillLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.integer("totalProcessCount", totalProcessCount);
    writer.integer("unresponsiveCount", unresponsiveCount);
    writer.integer("problematicCount", problematicCount);
    writer.stringList("unresponsiveAppNames", unresponsiveAppNames);
    writer.integer("memoryLeakCount", memoryLeakCount);
    // Written as a 32-bit integer list, matching requiredInt32List in read.
    writer.int32List("autoFrozenPIDs", autoFrozenPIDs);
    writer.optional("activeFocusProfileName", activeFocusProfileName, &VazeSuiteJSONWriter::string);
    writer.integer("reclaimedFocusBytes", reclaimedFocusBytes);
    writer.integer("listeningPortCount", listeningPortCount);
}

// Fills a default-constructed status field by field. Every key uses a required call except
// activeFocusProfileName, so a missing count or list fails the record through the reader.
VazeKillLiveStatus VazeKillLiveStatus::read(VazeSuiteJSONReader& reader) {
    VazeKillLiveStatus status;
    status.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    status.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    status.totalProcessCount = reader.requiredInteger(QStringLiteral("totalProcessCount"));
    status.unresponsiveCount = reader.requiredInteger(QStringLiteral("unresponsiveCount"));
    status.problematicCount = reader.requiredInteger(QStringLiteral("problematicCount"));
    status.unresponsiveAppNames = reader.requiredStringList(QStringLiteral("unresponsiveAppNames"));
    status.memoryLeakCount = reader.requiredInteger(QStringLiteral("memoryLeakCount"));
    status.autoFrozenPIDs = reader.requiredInt32List(QStringLiteral("autoFrozenPIDs"));
    status.activeFocusProfileName = reader.optionalString(QStringLiteral("activeFocusProfileName"));
    status.reclaimedFocusBytes = reader.requiredInteger(QStringLiteral("reclaimedFocusBytes"));
    status.listeningPortCount = reader.requiredInteger(QStringLiteral("listeningPortCount"));
    return status;
}

std::optional<QByteArray> VazeKillLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeKillLiveStatus> VazeKillLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeKillLiveStatus>(json);
}

} // namespace VevoZov
