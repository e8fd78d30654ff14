/*
 * Reads the application's version and build number from a map of bundle information values. The
 * argument-free current() builds that map from VazeBundle, passes it on with the class's fallback
 * constants, and each field is picked separately by textValue. tag, detailedDisplay and semVer all
 * derive from shortVersion.
 */
#include "foundation/VazeAppVersion.h"

#include "platform/VazeBundle.h"

#include <QMetaType>

namespace VevoZov {

namespace {

QString textValue(const QVariantMap& info, const QString& key, const QString& fallback) {
    const auto found = info.constFind(key);
    // Only a QString value counts: a number stored under the key gives the fallback rather than
    // being converted.
    if (found == info.constEnd() || found->typeId() != QMetaType::QString)
        return fallback;
    const QString trimmed = found->toString().trimmed();
    // For example "  2.4.1 " becomes "2.4.1", while a value of only spaces gives the fallback.
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

QString VazeAppVersion::tag() const {
    return u'v' + shortVersion;
}

QString VazeAppVersion::detailedDisplay() const {
    // For example {"2.4.1", "318"} gives "v2.4.1 (318)".
    return u'v' + shortVersion + " (" + buildNumber + u')';
}

std::optional<VazeSemVer> VazeAppVersion::semVer() const {
    return VazeSemVer::fromText(shortVersion);
}

VazeAppVersion VazeAppVersion::current(const QVariantMap& bundleInfo, const QString& fallbackVersion,
                                       const QString& fallbackBuild) {
    return {textValue(bundleInfo, vazeBundleShortVersionKey, fallbackVersion),
            textValue(bundleInfo, vazeBundleVersionKey, fallbackBuild)};
}

VazeAppVersion VazeAppVersion::current(const QVariantMap& bundleInfo) {
    return current(bundleInfo, fallbackVersion, fallbackBuild);
}

VazeAppVersion VazeAppVersion::current() {
    return current(mainBundleInfo());
}

QVariantMap VazeAppVersion::mainBundleInfo() {
    return {{vazeBundleShortVersionKey, VazeBundle::version()}, {vazeBundleVersionKey, VazeBundle::build()}};
}

} // namespace VevoZov
