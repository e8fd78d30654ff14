#include "platform/VazeApplicationSupport.h"

#include <QDir>

namespace VevoZov {

QString vazeApplicationSupportDirectory() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QDir::homePath() + "/.local/share");
}

QString vazeMakerSupportDirectory() {
    return vazeApplicationSupportDirectory() + "/ZivurerOr";
}

} // namespace VevoZov
