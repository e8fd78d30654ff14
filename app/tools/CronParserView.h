#pragma once

#include "tools/StudioCronPresets.h"
#include "tools/ToolWorkspaceView.h"

#include <array>
#include <vector>

class GlassElidedLabel;
class QLabel;
class QLineEdit;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
}

// The cron parser: a five-field expression (typed, or set by a preset), its validity badge, the schedule
// described in the studio's language and the next ten runs in the local zone, each with a relative time.
// The engine answers in microseconds, so each refresh parses once, inline, against the clock's "now".
class CronParserView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    static constexpr int runRowCount = 10;

    CronParserView(ToolsStudioViewModel& viewModel, std::vector<CronPreset> presets,
                   QWidget* parent = nullptr);
    ~CronParserView() override;

    const std::vector<CronPreset>& presets() const { return presets_; }
    QLineEdit* expressionField() const { return field_; }
    StatusBadgePill* validityBadge() const { return badge_; }

    // Sets the expression to the preset's.
    void choosePreset(std::size_t index);

protected:
    void refresh() override;

private:
    struct RunRow {
        QWidget* row = nullptr;
        QLabel* number = nullptr;
        QLabel* date = nullptr;
        QLabel* relative = nullptr;
    };

    QWidget* buildInputCard();
    QWidget* buildSummaryCard();
    QWidget* buildRunsCard();

    std::vector<CronPreset> presets_;
    QLineEdit* field_ = nullptr;
    StatusBadgePill* badge_ = nullptr;
    QLabel* guide_ = nullptr;
    std::vector<VevoZov::VazeButton*> presetButtons_;
    QLabel* summaryHeading_ = nullptr;
    GlassElidedLabel* message_ = nullptr;
    GlassElidedLabel* description_ = nullptr;
    QLabel* runsHeading_ = nullptr;
    QLabel* noRuns_ = nullptr;
    std::array<RunRow, runRowCount> runs_{};
};
