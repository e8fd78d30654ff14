#pragma once

#include "tools/ToolWorkspaceView.h"

class GlassCodeEditor;
struct GlassTextBinding;
class LatestOnlyWorker;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
}

// The YAML/JSON converter: JSON on the left, YAML on the right, converted only when an arrow button is
// pressed. The conversions are the view model's actions; it keeps the panels and the last error. Big input
// converts on the view's worker.
class YAMLJSONConverterView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // The widest the pill's text gets (pixels); a longer error is elided in the middle.
    static constexpr int maxPillTextWidth = 560;
    // Input sizes (UTF-16 characters) above this convert on the worker.
    static constexpr qsizetype defaultWorkerThreshold = 128 * 1024;

    explicit YAMLJSONConverterView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~YAMLJSONConverterView() override;

    GlassCodeEditor* jsonEditor() const { return jsonEditor_; }
    GlassCodeEditor* yamlEditor() const { return yamlEditor_; }
    StatusBadgePill* statusPill() const { return pill_; }

    // The actions of the buttons.
    void convertJSONToYAML();
    void convertYAMLToJSON();
    void copyJSON();
    void copyYAML();
    LatestOnlyWorker& convertWorker() const { return *convertWorker_; }

protected:
    void refresh() override;

private:
    QWidget* buildActionCard();
    QWidget* buildEditorRow();
    // A panel titled with its format, bound to its field, with its copy button.
    GlassCodeEditor* buildPanel(const QString& format, GlassTextBinding binding,
                                VevoZov::VazeButton*& copyButton, void (YAMLJSONConverterView::*copy)(),
                                QWidget* parent);

    LatestOnlyWorker* convertWorker_;
    StatusBadgePill* pill_ = nullptr;
    VevoZov::VazeButton* toYAMLButton_ = nullptr;
    VevoZov::VazeButton* toJSONButton_ = nullptr;
    GlassCodeEditor* jsonEditor_ = nullptr;
    GlassCodeEditor* yamlEditor_ = nullptr;
    VevoZov::VazeButton* copyJSONButton_ = nullptr;
    VevoZov::VazeButton* copyYAMLButton_ = nullptr;
};
