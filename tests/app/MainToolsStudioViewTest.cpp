#include <QTreeWidget>

#include <gtest/gtest.h>

#include "MainToolsStudioView.h"
#include "ToolCatalog.h"

using namespace VedeRirurCore;

TEST(MainToolsStudioView, WindowIdentityAndSizes) {
    MainToolsStudioView view;
    EXPECT_EQ(view.objectName(), QStringLiteral("studio"));
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("VedeRirur — by ZivurerOr"));
    EXPECT_EQ(view.size(), QSize(1240, 780));
    EXPECT_EQ(view.minimumSize(), QSize(1060, 680));
}

TEST(MainToolsStudioView, SidebarListsGroupsAndToolsInOrder) {
    MainToolsStudioView view;
    QTreeWidget* sidebar = view.sidebar();
    ASSERT_EQ(sidebar->topLevelItemCount(), static_cast<int>(allToolGroups.size()));
    for (int g = 0; g < sidebar->topLevelItemCount(); ++g) {
        const ToolGroup group = allToolGroups[static_cast<std::size_t>(g)];
        QTreeWidgetItem* item = sidebar->topLevelItem(g);
        EXPECT_EQ(item->text(0).toStdString(), titleEN(group));
        const auto groupTools = tools(group);
        ASSERT_EQ(item->childCount(), static_cast<int>(groupTools.size()));
        for (int t = 0; t < item->childCount(); ++t)
            EXPECT_EQ(item->child(t)->text(0).toStdString(),
                      titleEN(groupTools[static_cast<std::size_t>(t)]));
    }
}
