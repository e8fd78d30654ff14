#pragma once

#include "shell/MainToolsStudioView.h"
#include "shell/StudioWorkspace.h"
#include "tools/ToolWorkspaceView.h"
#include "viewmodel/StudioFakes.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StatPill.h"

#include "localization/VazeQtTranslations.h"

#include "../kit/KitTestSupport.h"
#include "../support/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace VedeRirurTest {

// A studio view model over fake desktop services, in English, its settings file in the test's own folder.
class StudioViewTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        makeViewModel();
    }

    // A fresh view model in place of the one there (a run after the last one's end).
    void makeViewModel() {
        viewModel.reset();
        viewModel =
            std::make_unique<ToolsStudioViewModel>(desktop.services(path() / "config" / "config.json"));
        viewModel->setLanguage(VevoZov::VazeLanguage::en);
        // As the studio's window does: the application takes the language's direction, which every
        // widget's painter starts in.
        QObject::connect(viewModel.get(), &ToolsStudioViewModel::languageChanged, viewModel.get(),
                         [model = viewModel.get()] { VevoZov::vazeApplyQtLanguage(model->language()); });
    }

    void TearDown() override {
        viewModel.reset();
        // A studio window hands the application its language's Qt texts and direction; the next test
        // starts in English.
        VevoZov::vazeApplyQtLanguage(VevoZov::VazeLanguage::en);
        KitEnvironment::TearDown();
    }

    void setFavorites(std::vector<VedeRirurCore::ToolIdentifier> favorites) {
        VedeRirurCore::ToolsConfig config = viewModel->config();
        config.favoriteTools = std::move(favorites);
        viewModel->setConfig(config);
    }

    StudioFakes::Desktop desktop;
    std::unique_ptr<ToolsStudioViewModel> viewModel;
};

// A tool view over that view model, shown at about the size of the studio's workspace and settled before
// each test. A fixture that sets the fakes (the clock, …) does so in its SetUp before calling this one; one
// whose view takes more than the view model overrides makeView().
template <typename View>
class ToolViewTest : public StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        view = makeView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 720);
        view->show();
        ASSERT_TRUE(waitSettled());
    }

    void TearDown() override {
        view.reset();
        StudioViewTest::TearDown();
    }

    virtual std::unique_ptr<View> makeView() {
        if constexpr (std::is_constructible_v<View, ToolsStudioViewModel&>)
            return std::make_unique<View>(*viewModel);
        else
            return nullptr;
    }

    // Waits until every output shows the view model.
    bool waitSettled() {
        return QTest::qWaitFor([this] { return view->isSettled(); }, 10000);
    }
    template <typename T = QWidget>
    T* control(const QString& name) {
        return findControl<T>(view.get(), name);
    }
    // Pastes the text over an editor's whole text, as Ctrl+A, Ctrl+V do: through the studio's clipboard
    // reader, which answers on a later turn.
    template <typename Editor>
    void pasteOver(Editor* editor, const QString& text) {
        desktop.clipboard->text = text;
        editor->selectAll();
        editor->paste();
        desktop.clipboard->answerReads();
    }
    // Clicks the named control and waits until the page shows the outcome.
    void press(const QString& name) {
        click(control(name));
        ASSERT_TRUE(waitSettled());
    }
    // The figure and the caption of the named StatPill.
    QString pill(const QString& name) { return control<StatPill>(name)->valueView()->text(); }
    QString pillLabel(const QString& name) { return control<StatPill>(name)->labelView()->text(); }

    std::unique_ptr<View> view;
};

// Runs `prepare` on the tool's page of the shown studio window (to type an input, press a button, …), waits
// until the page has settled and renders the window on its ground at the scale (1 or 2). Null when the tool
// has no page or it did not settle.
inline QImage renderStudioWindow(MainToolsStudioView& window, VedeRirurCore::ToolIdentifier tool,
                                 const std::function<void(QWidget*)>& prepare = {}, qreal scale = 1) {
    QWidget* page = window.workspace()->page(tool);
    if (page == nullptr)
        return {};
    if (prepare)
        prepare(page);
    if (const auto* workspace = qobject_cast<ToolWorkspaceView*>(page))
        if (!QTest::qWaitFor([workspace] { return workspace->isSettled(); }, 10000))
            return {};
    // Texts set by the last refresh are laid out on the next turns, as before a window's first paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return renderOnGround(&window, scale);
}

// Saves the image as <name>.png in screenshotFolder(); false when it is null or cannot be written.
inline bool saveScreenshotImage(const QImage& image, const QString& name) {
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    return !image.isNull() && image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The studio window (header, sidebar, workspace) at its default size with the tool selected, rendered as
// renderStudioWindow does and saved as <name>.png (at scale 2 <name>@2x.png) in screenshotFolder(). Returns
// the image (null on failure).
inline QImage saveStudioScreenshot(ToolsStudioViewModel& model, VedeRirurCore::ToolIdentifier tool,
                                   const QString& name, const std::function<void(QWidget*)>& prepare = {},
                                   qreal scale = 1) {
    model.setSelectedTool(tool);
    MainToolsStudioView window(model);
    window.show();
    const QImage image = renderStudioWindow(window, tool, prepare, scale);
    return saveScreenshotImage(image, scale == 2 ? name + QStringLiteral("@2x") : name) ? image : QImage();
}

// The studio window with the tool selected, at `size` (its default size when empty), rendered as
// renderStudioWindow does at scale 1 and 2 and saved as <name>.png and <name>@2x.png in screenshotFolder().
// Returns the scale-1 image (null on failure).
inline QImage saveStudioScreenshots(ToolsStudioViewModel& model, VedeRirurCore::ToolIdentifier tool,
                                    const QString& name, QSize size = {},
                                    const std::function<void(QWidget*)>& prepare = {}) {
    model.setSelectedTool(tool);
    MainToolsStudioView window(model);
    if (size.isValid())
        window.resize(size);
    window.show();
    const QImage one = renderStudioWindow(window, tool, prepare);
    const QImage two = renderOnGround(&window, 2);
    if (!saveScreenshotImage(one, name) || !saveScreenshotImage(two, name + QStringLiteral("@2x")))
        return {};
    return one;
}

// The text area of a tool's code output (the named GlassCodeOutput's text, drawn on black) in the studio
// window in the language, the application's direction switched with it as the studio's own window does.
// With a `screenshot` name the window is saved as <screenshot>.png and <screenshot>@2x.png too. Null on
// failure; the application's direction is left to right again after.
inline QImage codeOutputTextArea(ToolsStudioViewModel& model, VedeRirurCore::ToolIdentifier tool,
                                 const QString& output, VevoZov::VazeLanguage language,
                                 const QString& screenshot = {}) {
    model.setLanguage(language);
    VevoZov::vazeApplyQtLanguage(language);
    model.setSelectedTool(tool);
    QImage area;
    {
        MainToolsStudioView window(model);
        window.show();
        const QImage shown = renderStudioWindow(window, tool);
        auto* code = findControl<GlassCodeOutput>(&window, output);
        if (!shown.isNull() && code != nullptr &&
            (screenshot.isEmpty() ||
             (saveScreenshotImage(shown, screenshot) &&
              saveScreenshotImage(renderOnGround(&window, 2), screenshot + QStringLiteral("@2x"))))) {
            QWidget* text = code->view()->viewport();
            area = QImage(text->size(), QImage::Format_ARGB32_Premultiplied);
            area.fill(Qt::black);
            QPainter painter(&area);
            // As on screen, where a widget's painter starts in the application's direction.
            painter.setLayoutDirection(QGuiApplication::layoutDirection());
            text->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
    }
    VevoZov::vazeApplyQtLanguage(VevoZov::VazeLanguage::en);
    return area;
}

// Whether two images hold the same pixels where both have them (from the top left).
inline bool sameCommonPixels(const QImage& a, const QImage& b) {
    const QRect common(QPoint(), a.size().boundedTo(b.size()));
    return !a.isNull() && !b.isNull() && a.copy(common) == b.copy(common);
}

} // namespace VedeRirurTest
