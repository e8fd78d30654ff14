#pragma once

#include "foundation/VazeSemVer.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace VevoZov {

// The running application's marketing version and build number.
struct VazeAppVersion {
    QString shortVersion;
    QString buildNumber;

    // "v" and the short version.
    QString tag() const;
    // "v2.4.1 (318)".
    QString detailedDisplay() const;
    // The short version read as a VazeSemVer; nothing when it does not parse.
    std::optional<VazeSemVer> semVer() const;

    // What a bundle without a usable version or build shows.
    static inline const QString fallbackVersion = QStringLiteral("1.0.0");
    static inline const QString fallbackBuild = QStringLiteral("100");

    // From a bundle's information values: "CFBundleShortVersionString" and "CFBundleVersion", each used only
    // when it is text, trimmed; a missing, non-text or blank value gives the fallback as passed.
    static VazeAppVersion current(const QVariantMap& bundleInfo, const QString& fallbackVersion,
                                  const QString& fallbackBuild);
    // The same with the fallbacks above.
    static VazeAppVersion current(const QVariantMap& bundleInfo);
    // The running application's: the main bundle with the fallbacks above.
    static VazeAppVersion current();
    // The main bundle's information values: the version and build CMake generated.
    static QVariantMap mainBundleInfo();

    bool operator==(const VazeAppVersion&) const = default;
};

inline const QString vazeBundleShortVersionKey = QStringLiteral("CFBundleShortVersionString");
inline const QString vazeBundleVersionKey = QStringLiteral("CFBundleVersion");

} // namespace VevoZov
