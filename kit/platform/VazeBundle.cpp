/*
 * Answers the application's name, version and build from Qt and the compiled-in build info, and
 * finds its resource folders. layout() returns the layout set by overrideLayout() when there is
 * one, else a fresh disk search by discoveredLayout(), made on every call and never cached;
 * resetLayout() goes back to searching. The override sits in a function-local static guarded by a
 * mutex. resourcePath() builds a file path inside the resource folder and answers it only when
 * that file exists.
 */
#include "platform/VazeBundle.h"

#include "VazeBuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace VevoZov::VazeBundle {

namespace {

std::mutex& layoutMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Layout>& layoutOverride() {
    static std::optional<Layout> value;
    return value;
}

bool isDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString name() {
    const QString appName = QCoreApplication::applicationName();
    // An application name that was never set reads as empty, hence the fixed fallback.
    return appName.isEmpty() ? QStringLiteral("VedeRirur") : appName;
}

QString version() {
    return QString::fromUtf8(BuildInfo::kVersion);
}

QString build() {
    return QString::fromUtf8(BuildInfo::kBuild);
}

// Candidates are tried in order and the first existing one wins, cleaned. The executable-relative
// one is only added when a QCoreApplication exists. The development folder is set without checking
// that it exists.
Layout discoveredLayout() {
    Layout found;
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/vederirur");
    // The build tree is a fallback of development builds only: a release binary, installed or copied, must
    // not read data from wherever it happened to be built.
    if constexpr (BuildInfo::kDevelopmentBuild)
        candidates << QString::fromUtf8(BuildInfo::kBuildResourceDir);
    candidates << QString::fromUtf8(BuildInfo::kInstallResourceDir);
    for (const QString& candidate : candidates) {
        if (isDirectory(candidate)) {
            found.resourceDirectory = QDir::cleanPath(candidate);
            break;
        }
    }
    if (BuildInfo::kDevelopmentBuild)
        found.developmentResourceDirectory = QString::fromUtf8(BuildInfo::kSourceDir) + "/resources";
    return found;
}

// The lock covers only the read of the override, so the disk search runs unlocked.
Layout layout() {
    {
        std::lock_guard lock(layoutMutex());
        if (layoutOverride())
            return *layoutOverride();
    }
    return discoveredLayout();
}

void overrideLayout(const Layout& layout) {
    std::lock_guard lock(layoutMutex());
    layoutOverride() = layout;
}

void resetLayout() {
    std::lock_guard lock(layoutMutex());
    layoutOverride().reset();
}

std::optional<QString> resourceDirectory() {
    return layout().resourceDirectory;
}

std::optional<QString> developmentResourceDirectory() {
    return layout().developmentResourceDirectory;
}

std::optional<QString> resourcePath(const QString& name, const QString& extension) {
    const auto folder = resourceDirectory();
    if (!folder)
        return std::nullopt;
    // For example, "release-log" and "jsonl" give "<folder>/release-log.jsonl"; a directory by
    // that name does not count.
    const QString path = *folder + '/' + name + '.' + extension;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace VevoZov::VazeBundle
