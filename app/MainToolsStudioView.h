#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace VevoZov {
class VazeUnifiedHeaderBar;
}

// The studio window: the tool sidebar by group and the workspace of the selected tool.
class MainToolsStudioView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 1240;
    static constexpr int kDefaultHeight = 780;
    static constexpr int kMinimumWidth = 1060;
    static constexpr int kMinimumHeight = 680;

    explicit MainToolsStudioView(QWidget* parent = nullptr);

    QTreeWidget* sidebar() const { return sidebar_; }
    // The first row, in the window's title strip: it clears the window buttons and drags the window.
    VevoZov::VazeUnifiedHeaderBar* header() const { return header_; }

private:
    void showTool(int toolIndex);

    VevoZov::VazeUnifiedHeaderBar* header_ = nullptr;
    QTreeWidget* sidebar_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};
