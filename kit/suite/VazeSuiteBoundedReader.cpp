#include "suite/VazeSuiteBoundedReader.h"

#include "platform/VazeAtomicFile.h"
#include "platform/VazeOwnFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace VevoZov {
namespace {

// A writer killed between its temporary file and the rename leaves the temporary behind: this process's
// first write of a file removes those that are old enough to be nobody's.
void removeStaleTemporariesOnce(const QString& path) {
    static QMutex mutex;
    static QSet<QString> cleared;
    const QMutexLocker lock(&mutex);
    if (cleared.contains(path))
        return;
    cleared.insert(path);
    const QFileInfo info(path);
    vazeRemoveStaleTemporaryFiles(info.path(), info.fileName());
}

} // namespace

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
    removeStaleTemporariesOnce(path);
    return vazeWriteFileAtomically(
        path, data, {.newFileMode = 0600, .resetMode = true, .replaceLink = true, .transient = true});
}

} // namespace VevoZov
