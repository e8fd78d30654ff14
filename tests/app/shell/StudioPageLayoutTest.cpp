#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioWorkspace.h"
#include "tools/SVGOptimizerView.h"
#include "tools/ToolWorkspaceView.h"
#include "widgets/GlassChipStrip.h"

#include "design/DesignAndColorEngine.h"
#include "studio/ToolCatalog.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using VedeRirurCore::ToolIdentifier;

namespace {

// The studio window at a size, its pages shown and laid out as the user sees them.
class StudioPageLayoutTest : public VedeRirurTest::StudioViewTest {
protected:
    void open(QSize size) {
        window = std::make_unique<MainToolsStudioView>(*viewModel);
        window->resize(size);
        window->show();
        settle();
    }
    void TearDown() override {
        window.reset();
        StudioViewTest::TearDown();
    }
    void visit(ToolIdentifier tool) {
        viewModel->setSelectedTool(tool);
        settle();
    }
    void settle() {
        if (const auto* page = qobject_cast<ToolWorkspaceView*>(window->workspace()->currentPage())) {
            ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }, 10000));
        }
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
    QString name(ToolIdentifier tool) const {
        return QString::fromUtf8(std::string(VedeRirurCore::titleEN(tool)).c_str());
    }
    // Whether the page needs the workspace to scroll, or is laid out wider than the workspace shows.
    void expectFits(ToolIdentifier tool) {
        SCOPED_TRACE(name(tool).toStdString());
        QScrollArea* scroll = window->workspaceScroll();
        // A page keeps the scroll range it had on its own, whatever was visited before it.
        const auto first = ranges.try_emplace(tool, scroll->verticalScrollBar()->maximum());
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), first.first->second);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), first.first->second > 0);
        EXPECT_LE(window->workspace()->width(), scroll->viewport()->width()) << "no wider than the workspace";
        EXPECT_LE(window->workspace()->currentPage()->width(), window->workspace()->pages()->width());
    }

    std::unique_ptr<MainToolsStudioView> window;
    std::map<ToolIdentifier, int> ranges;
};

TEST_F(StudioPageLayoutTest, NoPageScrollsOrWidensBeforeOrAfterVisitingEveryTool) {
    open({1240, 780});
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        visit(tool);
        expectFits(tool);
    }
    // Every page fits the default window whole.
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers)
        EXPECT_EQ(ranges[tool], 0) << name(tool).toStdString();
    // A long line in the JSON studio at a bigger window, then back to the default size.
    viewModel->setJsonInput(QStringLiteral("{\"a\": \"%1\"}").arg(QString(200000, u'x')));
    window->resize(1600, 1000);
    visit(ToolIdentifier::jsonStudio);
    window->resize(1240, 780);
    settle();
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        visit(tool);
        expectFits(tool);
    }
}

TEST_F(StudioPageLayoutTest, TheJSONStudiosPanelsFillALargeWindow) {
    open({1600, 1000});
    visit(ToolIdentifier::jsonStudio);
    QWidget* page = window->workspace()->currentPage();
    for (const char* panel : {"jsonInputEditor", "jsonOutput"}) {
        SCOPED_TRACE(panel);
        auto* widget = VedeRirurTest::findControl(page, QString::fromLatin1(panel));
        const int bottom = widget->mapTo(page, QPoint(0, widget->height())).y();
        EXPECT_GE(bottom, page->height() - 1) << "down to the page's bottom";
        EXPECT_GT(widget->height(), 600);
    }
    EXPECT_EQ(VedeRirurTest::findControl(page, QStringLiteral("jsonInputEditor"))->mapTo(page, QPoint()).y(),
              VedeRirurTest::findControl(page, QStringLiteral("jsonOutput"))->mapTo(page, QPoint()).y());
}

// The SVG notes over the colour page's place: what the window shows there (its backing store) is what a
// fresh render of the window gives, not a mix with the previous page's pixels or earlier chips.
TEST_F(StudioPageLayoutTest, TheNotesStripRepaintsItsWholeAreaOverAnotherPage) {
    open({1240, 780});
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const ToolIdentifier before : {ToolIdentifier::colorAndWCAG, ToolIdentifier::generators}) {
        SCOPED_TRACE(name(before).toStdString());
        viewModel->setSvgInput(QString());
        visit(before);
        visit(ToolIdentifier::svgOptimizer);
        auto* svg = qobject_cast<SVGOptimizerView*>(window->workspace()->currentPage());
        ASSERT_NE(svg, nullptr);
        for (
            const char* input :
            {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.000" height="10.000"><!-- c --><metadata/>)"
             R"(<rect x="1.00000" y="2.00000" width="3" height="3"/></svg>)",
             R"(<svg xmlns="http://www.w3.org/2000/svg"><!-- only a comment --><rect width="8" height="8"/></svg>)"}) {
            viewModel->setSvgInput(QString::fromUtf8(input));
            settle();
            GlassChipStrip* strip = svg->notesStrip();
            ASSERT_TRUE(strip->isVisible());
            ASSERT_FALSE(strip->chips().isEmpty());
            const QRect area(strip->mapTo(window.get(), QPoint()), strip->size());
            const QImage shown = handle->screen()->grabWindow(window->winId()).toImage().copy(area);
            const QImage fresh = window->grab().toImage().copy(area);
            ASSERT_EQ(shown.size(), fresh.size());
            int differing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    differing +=
                        VedeRirurTest::colorNear(shown.pixelColor(x, y), fresh.pixelColor(x, y), 3) ? 0 : 1;
            EXPECT_EQ(differing, 0) << input;
        }
    }
}

// ---- Screenshots ----

// docs/screenshots/svgOptimizer-after-colour.png and jsonStudio-maximised.png (and @2x): the window as the
// user left it, at scale 1 and 2.
TEST_F(StudioPageLayoutTest, Screenshots) {
    const auto save = [this](const QString& name, QSize size) {
        for (const qreal scale : {1.0, 2.0}) {
            const QImage image = VedeRirurTest::renderOnGround(window.get(), scale);
            EXPECT_EQ(image.size(), size * scale);
            EXPECT_TRUE(
                VedeRirurTest::saveScreenshotImage(image, scale == 1 ? name : name + QStringLiteral("@2x")));
        }
    };
    open({1240, 780});
    visit(ToolIdentifier::colorAndWCAG);
    visit(ToolIdentifier::svgOptimizer);
    save(QStringLiteral("svgOptimizer-after-colour"), {1240, 780});
    window.reset();
    open({1600, 1000});
    visit(ToolIdentifier::jsonStudio);
    save(QStringLiteral("jsonStudio-maximised"), {1600, 1000});
}

} // namespace
