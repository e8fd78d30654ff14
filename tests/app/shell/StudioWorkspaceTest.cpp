/*
 * Tests StudioWorkspace, which shows a header and one page from a stack for the view model's
 * selected tool. Changing the selection through the view model retitles the header and brings that
 * tool's page to the front. Pages are built only when their tool is first selected, by either the
 * default factory or one the test injects. A built page is kept and shown again on later
 * selections, so its widgets and text survive a switch. The header and the placeholder pages also
 * follow the language, and the header's pin button writes favourites through to the settings file.
 */
#include "shell/StudioWorkspace.h"

#include "../StudioViewTestSupport.h"
#include "StudioPlaceholderPage.h"
#include "WidgetTestSupport.h"
#include "tools/CronParserView.h"
#include "tools/StudioCronPresets.h"
#include "tools/ToolTitles.h"
#include "tools/ToolWorkspaceHeader.h"
#include "tools/ToolWorkspaceView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"

#include "foundation/VazeUtf8.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <map>

using namespace VedeRirurCore;
using VevoZov::fromUtf8;

namespace {

using StudioWorkspaceTest = VedeRirurTest::StudioViewTest;

// The workspace is shown so isVisible reflects the stack's real current page, and every tool is
// selected once, in order.
TEST_F(StudioWorkspaceTest, EachToolSelectsItsHeaderAndPage) {
    StudioWorkspace workspace(*viewModel);
    workspace.resize(960, 700);
    workspace.show();
    for (ToolIdentifier tool : allToolIdentifiers) {
        SCOPED_TRACE(rawValue(tool));
        viewModel->setSelectedTool(tool);
        EXPECT_EQ(workspace.header()->tool(), tool);
        // The header label is looked up by object name and must hold the tool's English title,
        // since the fixture's language is not changed here.
        EXPECT_EQ(VedeRirurTest::findControl<QLabel>(workspace.header(), QStringLiteral("toolTitle"))->text(),
                  fromUtf8(titleEN(tool)));
        QWidget* current = workspace.currentPage();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current, workspace.page(tool));
        EXPECT_TRUE(current->isVisible());
        // A tool's own view, or the placeholder of one still to come.
        auto* placeholder = qobject_cast<StudioPlaceholderPage*>(current);
        // A page that is not a placeholder must be a ToolWorkspaceView, and the placeholder-only
        // checks are skipped for it.
        if (!placeholder) {
            EXPECT_NE(qobject_cast<ToolWorkspaceView*>(current), nullptr);
            continue;
        }
        EXPECT_EQ(placeholder->tool(), tool);
        EXPECT_EQ(VedeRirurTest::findControl<QLabel>(placeholder, QStringLiteral("placeholderTitle"))->text(),
                  fromUtf8(titleEN(tool)));
    }
    // Each tool was selected exactly once above, so one page per tool means no selection built a
    // second page.
    EXPECT_EQ(workspace.pages()->count(), static_cast<int>(allToolIdentifiers.size()));
}

TEST_F(StudioWorkspaceTest, PagesAreBuiltOnFirstSelection) {
    StudioWorkspace workspace(*viewModel);
    // Only the initially selected tool's page exists after construction; another tool's page stays
    // null until it is selected.
    EXPECT_EQ(workspace.pages()->count(), 1);
    EXPECT_NE(workspace.page(ToolIdentifier::jsonStudio), nullptr);
    EXPECT_EQ(workspace.page(ToolIdentifier::generators), nullptr);
}

TEST_F(StudioWorkspaceTest, TheCronPageReceivesTheFivePresetsInOrder) {
    const std::vector<CronPreset> expected{
        {QStringLiteral("Every 5 min"), QStringLiteral("Her 5 dk"), QStringLiteral("*/5 * * * *")},
        {QStringLiteral("Work Hours (15m)"), QStringLiteral("Mesai (15 dk)"),
         QStringLiteral("*/15 9-18 * * MON-FRI")},
        {QStringLiteral("Daily 09:00"), QStringLiteral("Her gün 09:00"), QStringLiteral("0 9 * * *")},
        {QStringLiteral("Midnight"), QStringLiteral("Gece yarısı"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("Monthly 1st"), QStringLiteral("Ayın 1'i"), QStringLiteral("0 8 1 * *")},
    };
    StudioWorkspace workspace(*viewModel);
    viewModel->setSelectedTool(ToolIdentifier::cronParser);
    auto* page = qobject_cast<CronParserView*>(workspace.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->presets(), expected);
    // Two calls returning the same address shows the presets are a single object rather than
    // rebuilt on each call.
    EXPECT_EQ(&studioCronPresets(), &studioCronPresets()) << "one constant";
}

TEST_F(StudioWorkspaceTest, APageKeepsItsObjectAndTextAcrossSwitching) {
    // A page that edits jsonInput, standing in for a tool view.
    std::map<ToolIdentifier, int> built;
    // The factory counts its calls per tool in built, so the test can show a page is built once
    // however often its tool is selected.
    StudioToolPageFactory factory = [&built](ToolIdentifier tool, ToolsStudioViewModel& model) -> QWidget* {
        ++built[tool];
        if (tool != ToolIdentifier::jsonStudio)
            return makeStudioToolPage(tool, model);
        return new GlassCodeEditor(QStringLiteral("Input"),
                                   GlassTextBinding::of(&model, &ToolsStudioViewModel::jsonInput,
                                                        &ToolsStudioViewModel::setJsonInput,
                                                        &ToolsStudioViewModel::jsonInputChanged));
    };
    StudioWorkspace workspace(*viewModel, factory);
    workspace.resize(960, 700);
    workspace.show();
    QWidget* jsonPage = workspace.currentPage();
    auto* editor = jsonPage->findChild<GlassTextEditor*>();
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typing replace the editor's text instead of appending to it.
    editor->selectAll();
    VedeRirurTest::type(editor, QStringLiteral("{\"kept\": true}"));
    // The test polls with qWaitFor and does not expect the bound value to arrive at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewModel->jsonInput() == QStringLiteral("{\"kept\": true}"); }))
        << viewModel->jsonInput().toStdString();
    ASSERT_EQ(viewModel->jsonInput(), QStringLiteral("{\"kept\": true}"));

    // Switching away hides the JSON page but must not delete it, since jsonPage is used again
    // below.
    viewModel->setSelectedTool(ToolIdentifier::textDiff);
    EXPECT_FALSE(jsonPage->isVisible());
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    EXPECT_EQ(workspace.currentPage(), jsonPage);
    EXPECT_EQ(editor->text(), QStringLiteral("{\"kept\": true}"));
    EXPECT_EQ(viewModel->jsonInput(), QStringLiteral("{\"kept\": true}"));
    // One build for each of the two tools shows reselecting jsonStudio reused the existing page.
    EXPECT_EQ(built[ToolIdentifier::jsonStudio], 1);
    EXPECT_EQ(built[ToolIdentifier::textDiff], 1);
}

TEST_F(StudioWorkspaceTest, HeaderAndPlaceholderFollowLanguageAndFavourites) {
    // Every tool on the placeholder page, whichever views are built.
    StudioWorkspace workspace(*viewModel, [](ToolIdentifier tool, ToolsStudioViewModel& model) -> QWidget* {
        return new StudioPlaceholderPage(tool, model);
    });
    viewModel->setSelectedTool(ToolIdentifier::colorAndWCAG);
    // The language changes after the page exists, so both labels must update in place rather than
    // at build time.
    viewModel->setLanguage(VevoZov::VazeLanguage::tr);
    EXPECT_EQ(VedeRirurTest::findControl<QLabel>(workspace.header(), QStringLiteral("toolTitle"))->text(),
              QStringLiteral("Renk & WCAG"));
    EXPECT_EQ(VedeRirurTest::findControl<QLabel>(workspace.currentPage(), QStringLiteral("placeholderTitle"))
                  ->text(),
              QStringLiteral("Renk & WCAG"));
    // The star writes through to the settings file, both ways.
    const auto savedFavorites = [this] {
        QFile file(QString::fromStdString((path() / "config" / "config.json").string()));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(QStringLiteral("favoriteTools"))
            .toArray();
    };
    auto* pin = VedeRirurTest::findControl<QWidget>(workspace.header(), QStringLiteral("pinButton"));
    // Two rounds start from whatever the fixture's initial state is, so both pinning and unpinning
    // are checked against the file.
    for (int round = 0; round < 2; ++round) {
        const bool pinned = viewModel->isFavorite(ToolIdentifier::colorAndWCAG);
        VedeRirurTest::click(pin);
        EXPECT_EQ(viewModel->isFavorite(ToolIdentifier::colorAndWCAG), !pinned);
        EXPECT_EQ(savedFavorites().contains(QStringLiteral("colorAndWCAG")), !pinned) << "round " << round;
    }
}

} // namespace
