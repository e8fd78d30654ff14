/*
 * Checks the studio window's shell: its object name, title, and default and minimum sizes. A
 * 240-pixel sidebar sits left of the workspace, and its group rows select a tool in both the view
 * model and the workspace header. A frameless header lies at the window's origin, with a title
 * that starts clear of the three window buttons. A last test saves the window's top strip at
 * scales 1 and 2 as screenshots.
 */
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "MainToolsStudioView.h"
#include "SharedToolComponents.h"
#include "SidebarToolRow.h"
#include "StudioSidebar.h"
#include "StudioViewTestSupport.h"
#include "StudioWorkspace.h"
#include "ToolCatalog.h"
#include "WidgetTestSupport.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowButtons.h"

using namespace VedeRirurCore;

namespace {
using MainToolsStudioViewTest = VedeRirurTest::StudioViewTest;
}

TEST_F(MainToolsStudioViewTest, WindowIdentityAndSizes) {
    MainToolsStudioView view(*viewModel);
    EXPECT_EQ(view.objectName(), QStringLiteral("studio"));
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("VedeRirur — by ZivurerOr"));
    EXPECT_EQ(view.size(), QSize(1240, 780));
    EXPECT_EQ(view.minimumSize(), QSize(1060, 680));
}

TEST_F(MainToolsStudioViewTest, SidebarBesideTheWorkspaceSelectsItsTool) {
    MainToolsStudioView view(*viewModel);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.sidebar()->width(), 240);
    EXPECT_GT(view.workspace()->x(), view.sidebar()->geometry().right());
    // The click must change the view model's selection, and the header must follow it.
    VedeRirurTest::click(view.sidebar()->groupRow(ToolIdentifier::timestampConverter));
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::timestampConverter);
    EXPECT_EQ(view.workspace()->header()->tool(), ToolIdentifier::timestampConverter);
}

TEST_F(MainToolsStudioViewTest, HeaderStartsRightOfTheWindowButtons) {
    MainToolsStudioView view(*viewModel);
    VevoZov::VazeUnifiedTitlebar* chrome = VevoZov::vazeUnifiedTitlebarWindow(&view);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(view.header()->mapTo(&view, QPoint(0, 0)), QPoint(0, 0)) << "the header is the top row";
    const auto* title = view.header()->findChild<QLabel*>(QStringLiteral("headerTitle"));
    ASSERT_NE(title, nullptr);
    // The title must begin at least 14 pixels right of the last of the three button frames.
    const std::vector<QRectF> buttons = chrome->windowButtons()->buttonFrames();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_GE(title->mapTo(&view, QPoint(0, 0)).x(), buttons.back().right() + 14);
    EXPECT_GE(view.header()->height(), 52);
}

// docs/screenshots/titlebar.png and titlebar@2x.png: the studio's top edge, the window buttons and the header
// on the ground.
TEST_F(MainToolsStudioViewTest, TitlebarScreenshot) {
    MainToolsStudioView view(*viewModel);
    VevoZov::vazeUnifiedTitlebarWindow(&view);
    view.show();
    view.activateWindow();
    QCoreApplication::processEvents();
    const QString folder = VedeRirurTest::screenshotFolder();
    QDir().mkpath(folder);
    for (const int scale : {1, 2}) {
        // Only the header's height is kept from the rendering, scaled by the same factor as the
        // rendering itself.
        QImage edge = VedeRirurTest::renderOnGround(&view, scale)
                          .copy(0, 0, view.width() * scale, view.header()->height() * scale);
        const QString name = scale == 1 ? QStringLiteral("titlebar.png") : QStringLiteral("titlebar@2x.png");
        ASSERT_TRUE(edge.save(QDir(folder).filePath(name)));
    }
}
