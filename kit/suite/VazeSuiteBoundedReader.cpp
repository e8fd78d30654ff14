#include "suite/VazeSuiteBoundedReader.h"

#include "platform/VazeAtomicFile.h"
#include "platform/VazeOwnFile.h"

namespace VevoZov {

std::optional<QByteArray> vazeSuiteReadBounded(const QString& path, qsizetype limit) {
    return vazeReadOwnFile(path, limit, {.refuseSharedWritable = true});
}

bool vazeSuitePreparePrivateFolder(const QString& folder) {
    const auto failure = vazePrepareOwnFolder(folder);
    if (failure)
        vazeLogFileRefusal(QStringLiteral("Suite folder refused: ") + *failure);
    return !failure;
}

bool vazeSuiteWritePrivateFile(const QString& path, const QByteArray& data) {
    // Never write what a reader refuses. Status and commands are stale within seconds, so they need no
    // flush before they replace the old file.
    if (data.size() > vazeSuiteFileLimit)
        return false;
    return vazeWriteFileAtomically(
        path, data, {.newFileMode = 0600, .resetMode = true, .replaceLink = true, .transient = true});
}

} // namespace VevoZov
