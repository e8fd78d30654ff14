#pragma once

#include "studio/ToolCatalog.h"
#include "tools/StudioToolPageFactory.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QStackedWidget;
class ToolWorkspaceHeader;
class ToolsStudioViewModel;
struct ToolHeaderModel;

// The studio's right-hand area: the selected tool's header above a stack of its page. A page is built on
// the tool's first selection and kept, so switching away and back shows the same page at once.
class StudioWorkspace : public QWidget {
    Q_OBJECT

public:
    explicit StudioWorkspace(ToolsStudioViewModel& viewModel,
                             StudioToolPageFactory factory = makeStudioToolPage, QWidget* parent = nullptr);

    ToolWorkspaceHeader* header() const { return header_; }
    QStackedWidget* pages() const { return pages_; }
    // The tool's page, or null before its first selection.
    QWidget* page(VedeRirurCore::ToolIdentifier tool) const;
    QWidget* currentPage() const;
    // The first control Tab reaches on the page shown, or null.
    QWidget* firstControl() const;

private:
    void showSelectedTool();

    ToolsStudioViewModel& viewModel_;
    StudioToolPageFactory factory_;
    ToolWorkspaceHeader* header_;
    QStackedWidget* pages_;
    std::array<QPointer<QWidget>, VedeRirurCore::allToolIdentifiers.size()> built_{};
};

// The workspace header's view of the studio: its language, the favourites and their changes.
ToolHeaderModel studioToolHeaderModel(ToolsStudioViewModel& viewModel);
