#pragma once

#include <QWidget>

class StudioSidebar;
class StudioWorkspace;
class ToolsStudioViewModel;

namespace VevoZov {
class VazeUnifiedHeaderBar;
}

// The studio window: the header row, then the tool sidebar beside the workspace of the selected tool.
class MainToolsStudioView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 1240;
    static constexpr int kDefaultHeight = 780;
    static constexpr int kMinimumWidth = 1060;
    static constexpr int kMinimumHeight = 680;

    explicit MainToolsStudioView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);

    StudioSidebar* sidebar() const { return sidebar_; }
    StudioWorkspace* workspace() const { return workspace_; }
    // The first row, in the window's title strip: it clears the window buttons and drags the window.
    VevoZov::VazeUnifiedHeaderBar* header() const { return header_; }

private:
    VevoZov::VazeUnifiedHeaderBar* header_ = nullptr;
    StudioSidebar* sidebar_ = nullptr;
    StudioWorkspace* workspace_ = nullptr;
};
