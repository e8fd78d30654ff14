#pragma once

#include <QString>

#include <optional>

namespace VevoZov {

// The running application's "bundle": its name, version and build, and its data folder — the installed
// <prefix>/share/vederirur, or in a build tree the build's copy of resources/ (<build>/share/vederirur).
namespace VazeBundle {

// Where the bundle's folders are; tests and embedders may replace it.
struct Layout {
    // Holds "release-log.jsonl" and "Localizations/"; nothing when no such folder exists.
    std::optional<QString> resourceDirectory;
    // The source tree's resources/, in development builds only.
    std::optional<QString> developmentResourceDirectory;
    bool operator==(const Layout&) const = default;
};

// The application name (QCoreApplication), or "VedeRirur" before one is set.
QString name();
QString version();
QString build();

std::optional<QString> resourceDirectory();
std::optional<QString> developmentResourceDirectory();
// The resource file "<name>.<extension>", or nothing when there is no resource folder or no such file.
std::optional<QString> resourcePath(const QString& name, const QString& extension);

// The layout found on disk: beside the executable (../share/vederirur), else the build tree's copy, else
// the install prefix's folder.
Layout discoveredLayout();
Layout layout();
void overrideLayout(const Layout& layout);
void resetLayout();

} // namespace VazeBundle
} // namespace VevoZov
