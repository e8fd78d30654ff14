/*
 * Checks the tool workspace header against a studio state double. Its pin button toggles the
 * tool's favourite and restyles itself, and its icon matches the tool's catalogue symbol. Its
 * title, subtitle and pin tooltip switch text when the language changes.
 */
#include "tools/ToolWorkspaceHeader.h"
#include "tools/ToolTitles.h"
#include "widgets/StudioPalette.h"

#include "../StudioTestDoubles.h"
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "localization/VazeLanguage.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurCore::ToolIdentifier;
using VedeRirurTest::findControl;
using VedeRirurTest::StudioState;

namespace {

TEST(ToolWorkspaceHeader, StarTogglesTheFavouriteAndItsLook) {
    StudioState state;
    ToolWorkspaceHeader header(ToolIdentifier::jwtInspector, state.model());
    auto* pin = findControl<VazeButton>(&header, QStringLiteral("pinButton"));
    struct Look {
        bool favorite;
        QString symbol;
        QColor color;
    };
    // The first click pins the tool and the second unpins it, so the looks are listed in that
    // order, starting from an unpinned tool.
    for (const Look& look : {Look{true, QStringLiteral("star.fill"), vedeRirurAccent()},
                             Look{false, QStringLiteral("star"), VazeGlassTokens::textSecondary()}}) {
        VedeRirurTest::click(pin);
        EXPECT_EQ(state.favorites.contains(ToolIdentifier::jwtInspector), look.favorite);
        EXPECT_EQ(pin->symbol(), look.symbol);
        EXPECT_EQ(pin->symbolColor(), look.color);
        EXPECT_EQ(pin->isActive(), look.favorite);
        // The tooltip text is the same whether the tool is pinned or not.
        EXPECT_EQ(pin->toolTip(), QStringLiteral("Pin tool to favorites"));
    }
    // The icon is compared as a std::string because the catalogue icon is returned in that type.
    EXPECT_EQ(findControl<VazeSymbolLabel>(&header, QStringLiteral("toolIconSymbol"))->symbol().toStdString(),
              VedeRirurCore::icon(ToolIdentifier::jwtInspector));
}

TEST(ToolWorkspaceHeader, FollowsTheLanguage) {
    StudioState state;
    ToolWorkspaceHeader header(ToolIdentifier::hashAndHMAC, state.model());
    auto* title = findControl<QLabel>(&header, QStringLiteral("toolTitle"));
    auto* subtitle = findControl<QLabel>(&header, QStringLiteral("toolSubtitle"));
    EXPECT_EQ(title->text().toStdString(), VedeRirurCore::titleEN(ToolIdentifier::hashAndHMAC));
    // Changing the state's language must relabel the header that already exists, without
    // rebuilding it.
    state.setLanguage(VazeLanguage::tr);
    EXPECT_EQ(title->text().toStdString(), VedeRirurCore::titleTR(ToolIdentifier::hashAndHMAC));
    EXPECT_EQ(subtitle->text().toStdString(), VedeRirurCore::subtitleTR(ToolIdentifier::hashAndHMAC));
    EXPECT_EQ(findControl<VazeButton>(&header, QStringLiteral("pinButton"))->toolTip(),
              QString::fromUtf8("Aracı favorilere sabitle"));
}

} // namespace
