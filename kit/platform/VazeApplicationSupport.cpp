#include "platform/VazeApplicationSupport.h"

#include <QDir>

namespace VevoZov {

namespace {

// An XDG base folder: the variable when it holds an absolute path (relative ones are ignored, as the XDG
// rules say), else the fallback below home.
QString xdgDirectory(const char* variable, const QString& fallbackBelowHome) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QDir::homePath() + '/' + fallbackBelowHome);
}

} // namespace

QString vazeApplicationSupportDirectory() {
    return xdgDirectory("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString vazeMakerSupportDirectory() {
    return vazeApplicationSupportDirectory() + "/ZivurerOr";
}

QString vazeUserConfigDirectory() {
    return xdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString vazeUserCacheDirectory() {
    return xdgDirectory("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

} // namespace VevoZov
