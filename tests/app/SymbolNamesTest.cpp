/*
 * Checks that every symbol name the application uses is in the VazeSymbols table. It checks each
 * icon the tool catalogue gives to a tool or a tool group, then every name that a source scan of
 * the app folder finds spelled out. The scan's unknown list must be empty. Three names written in
 * different forms must be among the names found, so the test cannot pass on an empty scan.
 */
#include "../kit/design/SymbolLiteralScan.h"

#include "design/VazeSymbols.h"
#include "studio/ToolCatalog.h"

#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(SymbolNames, EveryCatalogueIconIsInTheTable) {
    for (const VedeRirurCore::ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        const QString icon = QString::fromStdString(std::string(VedeRirurCore::icon(tool)));
        EXPECT_TRUE(VazeSymbols::contains(icon)) << "tool icon " << icon.toStdString();
    }
    for (const VedeRirurCore::ToolGroup group : VedeRirurCore::allToolGroups) {
        const QString icon = QString::fromStdString(std::string(VedeRirurCore::icon(group)));
        EXPECT_TRUE(VazeSymbols::contains(icon)) << "group icon " << icon.toStdString();
    }
}

TEST(SymbolNames, EveryNameTheApplicationSpellsOutIsInTheTable) {
    const VevoZovTest::SymbolScan scan = VevoZovTest::scanSymbolNames(VedeRirurTest::sourceDir() / "app");
    EXPECT_THAT(scan.unknown, ::testing::IsEmpty());
    // The scan sees a direct call, a call with a choice of two and a named constant.
    for (const char* name : {"wand.and.stars", "eye.slash", "line.3.horizontal"})
        EXPECT_TRUE(scan.names.contains(name)) << name << " was not found by the scan";
}

} // namespace
