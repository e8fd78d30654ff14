#include "shell/StudioWorkspace.h"

#include "tools/ToolTitles.h"
#include "tools/ToolWorkspaceHeader.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassPageScrollArea.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "design/VazeFocusOrder.h"
#include "design/VazeSpacing.h"

#include <algorithm>

using VedeRirurCore::ToolIdentifier;

namespace {

// A stack as big as the page it shows. QStackedWidget asks for the largest of all its pages, so one page
// that once needed more height or width (a visited tool, a big paste) would make every other page scroll
// or be laid out wider than the window.
class CurrentPageStack final : public QStackedWidget {
public:
    explicit CurrentPageStack(QWidget* parent) : QStackedWidget(parent) {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override {
        const QWidget* page = currentWidget();
        return page ? page->sizeHint().expandedTo(page->minimumSize()) : QSize();
    }
    QSize minimumSizeHint() const override {
        const QWidget* page = currentWidget();
        if (!page)
            return {};
        QSize size = page->minimumSizeHint();
        const QSizePolicy policy = page->sizePolicy();
        if (!(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag))
            size.setWidth(std::max(size.width(), page->sizeHint().width()));
        if (!(policy.verticalPolicy() & QSizePolicy::ShrinkFlag))
            size.setHeight(std::max(size.height(), page->sizeHint().height()));
        return size.expandedTo(page->minimumSize());
    }
};

} // namespace

ToolHeaderModel studioToolHeaderModel(ToolsStudioViewModel& viewModel) {
    return {[&viewModel] { return viewModel.language(); },
            [&viewModel](ToolIdentifier tool) { return viewModel.isFavorite(tool); },
            [&viewModel](ToolIdentifier tool) { viewModel.toggleFavorite(tool); },
            [&viewModel](QObject* receiver, std::function<void()> slot) {
                QObject::connect(&viewModel, &ToolsStudioViewModel::languageChanged, receiver, slot);
                QObject::connect(&viewModel, &ToolsStudioViewModel::configChanged, receiver, slot);
            }};
}

StudioWorkspace::StudioWorkspace(ToolsStudioViewModel& viewModel, StudioToolPageFactory factory,
                                 QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), factory_(std::move(factory)),
      header_(new ToolWorkspaceHeader(viewModel.selectedTool(), studioToolHeaderModel(viewModel), this)),
      pages_(new CurrentPageStack(this)) {
    setObjectName(QStringLiteral("workspace"));
    pages_->setObjectName(QStringLiteral("workspacePages"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(VevoZov::VazeSpacing::workspaceInset, VevoZov::VazeSpacing::workspaceInset,
                               VevoZov::VazeSpacing::workspaceInset, VevoZov::VazeSpacing::workspaceInset);
    column->setSpacing(VevoZov::VazeSpacing::workspaceGap);
    column->addWidget(header_);
    column->addWidget(pages_, 1);
    connect(&viewModel_, &ToolsStudioViewModel::selectedToolChanged, this,
            &StudioWorkspace::showSelectedTool);
    // A page's scroll area takes the focus when a tool opens with the focus on another one's: it is read
    // by the tool's title.
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, [this] {
        for (std::size_t i = 0; i < built_.size(); ++i)
            if (built_[i])
                for (auto* area : built_[i]->findChildren<GlassPageScrollArea*>())
                    area->setAccessibleName(toolTitle(static_cast<ToolIdentifier>(i), viewModel_.language()));
    });
    showSelectedTool();
}

QWidget* StudioWorkspace::page(ToolIdentifier tool) const {
    return built_[static_cast<std::size_t>(tool)];
}

QWidget* StudioWorkspace::currentPage() const {
    return pages_->currentWidget();
}

QWidget* StudioWorkspace::firstControl() const {
    QWidget* page = currentPage();
    return page ? VevoZov::VazeFocusOrder::stops({page}, nullptr).value(0) : nullptr;
}

// Immediate, without a transition: header and page change in the same pass.
void StudioWorkspace::showSelectedTool() {
    const ToolIdentifier tool = viewModel_.selectedTool();
    QPointer<QWidget>& page = built_[static_cast<std::size_t>(tool)];
    if (!page) {
        page = factory_(tool, viewModel_);
        page->setParent(pages_);
        pages_->addWidget(page);
        for (auto* area : page->findChildren<GlassPageScrollArea*>())
            area->setAccessibleName(toolTitle(tool, viewModel_.language()));
    }
    header_->setTool(tool);
    // The focus on the page that leaves goes to the first control of the one that comes, not to whatever
    // Qt finds next (a page's scroll area or filler).
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus =
        focused && pages_->currentWidget() && pages_->currentWidget()->isAncestorOf(focused);
    pages_->setCurrentWidget(page);
    if (hadFocus)
        if (QWidget* first = firstControl())
            first->setFocus(Qt::OtherFocusReason);
}
