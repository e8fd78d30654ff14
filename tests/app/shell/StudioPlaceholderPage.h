#pragma once

#include "studio/ToolCatalog.h"
#include "tools/StudioCronPresets.h"

#include "design/VazeGlassCard.h"

#include <vector>

class QLabel;
class ToolsStudioViewModel;

// The page a tool shows until its own view exists: a glass card with the tool's symbol, title and
// subtitle in the studio's language. The cron tool's page keeps the presets it was given.
class StudioPlaceholderPage : public VevoZov::VazeGlassCard {
    Q_OBJECT

public:
    StudioPlaceholderPage(VedeRirurCore::ToolIdentifier tool, ToolsStudioViewModel& viewModel,
                          std::vector<CronPreset> presets = {}, QWidget* parent = nullptr);

    VedeRirurCore::ToolIdentifier tool() const { return tool_; }
    const std::vector<CronPreset>& presets() const { return presets_; }

private:
    void relabel();

    VedeRirurCore::ToolIdentifier tool_;
    ToolsStudioViewModel& viewModel_;
    std::vector<CronPreset> presets_;
    QLabel* title_;
    QLabel* subtitle_;
};
