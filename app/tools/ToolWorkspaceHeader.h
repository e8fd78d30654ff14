#pragma once

#include "localization/VazeLanguage.h"
#include "studio/ToolCatalog.h"

#include <QObject>
#include <QWidget>

#include <functional>

class QLabel;

namespace VevoZov {
class VazeButton;
class VazeSymbolLabel;
} // namespace VevoZov

// What the workspace header reads and changes: the studio's language and favourites, and the notification
// that either changed.
struct ToolHeaderModel {
    std::function<VevoZov::VazeLanguage()> language;
    std::function<bool(VedeRirurCore::ToolIdentifier)> isFavorite;
    std::function<void(VedeRirurCore::ToolIdentifier)> toggleFavorite;
    std::function<void(QObject* receiver, std::function<void()> slot)> observe;
};

// The head of a tool workspace: icon tile, title and subtitle, and the pin-to-favourites star.
class ToolWorkspaceHeader : public QWidget {
    Q_OBJECT

public:
    ToolWorkspaceHeader(VedeRirurCore::ToolIdentifier tool, ToolHeaderModel model, QWidget* parent = nullptr);

    VedeRirurCore::ToolIdentifier tool() const { return tool_; }
    // Shows another tool in place: symbol, texts and pin state.
    void setTool(VedeRirurCore::ToolIdentifier tool);
    // Reads language and favourite state again.
    void refresh();

private:
    VedeRirurCore::ToolIdentifier tool_;
    ToolHeaderModel model_;
    VevoZov::VazeSymbolLabel* symbol_;
    QLabel* title_;
    QLabel* subtitle_;
    VevoZov::VazeButton* pin_;
};
