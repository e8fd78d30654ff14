/*
 * Hosts the tool area: a ToolWorkspaceHeader above a QStackedWidget of tool pages. A tool's page
 * is built by the factory the first time that tool is selected, then kept in built_ and shown
 * again on later selections. The view model's selectedToolChanged drives showSelectedTool, which
 * switches the header and the stack together. studioToolHeaderModel adapts the view model into the
 * callbacks the header reads and writes through.
 */
#include "StudioWorkspace.h"

#include "SharedToolComponents.h"
#include "ToolsStudioViewModel.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using VedeRirurCore::ToolIdentifier;

ToolHeaderModel studioToolHeaderModel(ToolsStudioViewModel& viewModel) {
    // Every callback captures the view model by reference, so the view model has to outlive the
    // header that holds them.
    return {[&viewModel] { return viewModel.language(); },
            [&viewModel](ToolIdentifier tool) { return viewModel.isFavorite(tool); },
            [&viewModel](ToolIdentifier tool) { viewModel.toggleFavorite(tool); },
            [&viewModel](QObject* receiver, std::function<void()> slot) {
                // The same slot is hooked to both signals, so the header refreshes on a language
                // change and on a configuration change; `receiver` as the context drops both
                // connections when it is destroyed.
                QObject::connect(&viewModel, &ToolsStudioViewModel::languageChanged, receiver, slot);
                QObject::connect(&viewModel, &ToolsStudioViewModel::configChanged, receiver, slot);
            }};
}

StudioWorkspace::StudioWorkspace(ToolsStudioViewModel& viewModel, StudioToolPageFactory factory,
                                 QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), factory_(std::move(factory)),
      header_(new ToolWorkspaceHeader(viewModel.selectedTool(), studioToolHeaderModel(viewModel), this)),
      pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("workspace"));
    pages_->setObjectName(QStringLiteral("workspacePages"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(header_);
    column->addWidget(pages_, 1);
    connect(&viewModel_, &ToolsStudioViewModel::selectedToolChanged, this,
            &StudioWorkspace::showSelectedTool);
    // The signal reports only later changes, so this first call shows the tool that is already
    // selected.
    showSelectedTool();
}

QWidget* StudioWorkspace::page(ToolIdentifier tool) const {
    // Null for a tool whose page has not been built yet, or whose page has been destroyed, because
    // built_ holds QPointers.
    return built_[static_cast<std::size_t>(tool)];
}

QWidget* StudioWorkspace::currentPage() const {
    return pages_->currentWidget();
}

// Immediate, without a transition: header and page change in the same pass.
void StudioWorkspace::showSelectedTool() {
    const ToolIdentifier tool = viewModel_.selectedTool();
    // A reference into built_, so assigning to it below stores the new page for later selections.
    QPointer<QWidget>& page = built_[static_cast<std::size_t>(tool)];
    // The QPointer reads null again after its page is deleted, so such a tool is rebuilt the next
    // time it is selected.
    if (!page) {
        page = factory_(tool, viewModel_);
        // Owned by the stack from here on, so each page lives as long as the workspace.
        page->setParent(pages_);
        pages_->addWidget(page);
    }
    header_->setTool(tool);
    pages_->setCurrentWidget(page);
}
