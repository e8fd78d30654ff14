/*
 * Returns the kit's version by decoding the build-info constant as UTF-8 into a QString.
 */
#include "VazeKit.h"

#include "VazeBuildInfo.h"

namespace VevoZov {

QString kitVersion() {
    return QString::fromUtf8(BuildInfo::kVersion);
}

} // namespace VevoZov
