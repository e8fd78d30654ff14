#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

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

private:
    void showTool(int toolIndex);

    QTreeWidget* sidebar_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};
