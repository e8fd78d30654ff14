/*
 * Checks that the version pill trims the short version from its info callback, prefixes it with v,
 * falls back to v1.0.0 when it is missing or blank, and never shows the build number even when the
 * map holds one.
 */
#include "widgets/VedeRirurVersionPill.h"

#include "WidgetTestSupport.h"

#include "design/VazeVersionBadge.h"

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

TEST(VedeRirurVersionPill, BlankVersionReadsOneZeroZeroAndNeverTheBuild) {
    QVariantMap info;
    // The lambda captures info by reference, so each reassignment below is what the next refresh
    // or show reads.
    VedeRirurVersionPill pill([&info] { return info; });
    struct Case {
        QVariant version;
        QString shown;
    };
    for (const Case& c :
         {Case{QVariant(), QStringLiteral("v1.0.0")}, Case{QStringLiteral("   "), QStringLiteral("v1.0.0")},
          Case{QStringLiteral(" 2.4.1 "), QStringLiteral("v2.4.1")}}) {
        info = {{vazeBundleShortVersionKey, c.version}, {vazeBundleVersionKey, QStringLiteral("318")}};
        pill.refresh();
        EXPECT_EQ(findControl<VazeVersionBadge>(&pill, QStringLiteral("versionBadge"))->text(), c.shown);
    }
    // Read again when shown: nothing is cached.
    info = {{vazeBundleShortVersionKey, QStringLiteral("3.0.0")}};
    pill.show();
    EXPECT_EQ(pill.badge()->text(), QStringLiteral("v3.0.0"));
    EXPECT_FALSE(pill.badge()->showsBuild());
}

} // namespace
