#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "MainToolsStudioView.h"
#include "ToolCatalog.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowButtons.h"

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

TEST(MainToolsStudioView, HeaderStartsRightOfTheWindowButtons) {
    MainToolsStudioView view;
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::vazeUnifiedTitlebarWindow(&view);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(view.header()->mapTo(&view, QPoint(0, 0)), QPoint(0, 0)) << "the header is the top row";
    const auto* title = view.header()->findChild<QLabel*>(QStringLiteral("headerTitle"));
    ASSERT_NE(title, nullptr);
    const std::vector<QRectF> buttons = chrome->windowButtons()->buttonFrames();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_GE(title->mapTo(&view, QPoint(0, 0)).x(), buttons.back().right() + 14);
    EXPECT_GE(view.header()->height(), 52);
}

// Writes docs/screenshots/titlebar.png (scale 1) and titlebar@2x.png (scale 2) when VEDERIRUR_SCREENSHOT_DIR
// names a folder: the studio's top edge, window buttons and header on the ground.
TEST(MainToolsStudioView, TitlebarScreenshot) {
    const QString folder = qEnvironmentVariable("VEDERIRUR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set VEDERIRUR_SCREENSHOT_DIR to write the screenshot";
    MainToolsStudioView view;
    VevoZov::vazeUnifiedTitlebarWindow(&view);
    view.show();
    view.activateWindow();
    QCoreApplication::processEvents();
    const QRect edge(0, 0, view.width(), view.header()->height());
    for (const int scale : {1, 2}) {
        QPixmap pixmap(edge.size() * scale);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        QLinearGradient ground(0, 0, view.width(), view.height());
        ground.setColorAt(0, QColor(120, 60, 30));
        ground.setColorAt(0.5, QColor(74, 37, 21));
        ground.setColorAt(1, QColor(36, 19, 12));
        painter.fillRect(QRect(QPoint(0, 0), edge.size()), ground);
        view.render(&painter, QPoint(0, 0), QRegion(edge), QWidget::DrawChildren);
        painter.end();
        const QString name = scale == 1 ? QStringLiteral("titlebar.png") : QStringLiteral("titlebar@2x.png");
        ASSERT_TRUE(pixmap.toImage().save(folder + QLatin1Char('/') + name));
    }
}
