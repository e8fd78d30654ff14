#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassSegmentedPicker;
class LatestOnlyWorker;
class QLabel;
class QLineEdit;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCheckBox;
} // namespace VevoZov

// The JSON studio: the JSON input on the left; on the right its pretty-printed form, a Swift Codable model
// or a TypeScript interface; a validity pill above. Every input and option lives in the view model.
class JSONStudioView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Inputs up to this many UTF-16 characters are computed inside the refresh; longer ones on the worker.
    // From the benchmark (BM_JSONStudioView_InlineKeystroke): a keystroke computed inline shows every
    // output within about a frame up to 128 Ki characters on a busy machine; above that the worker wins.
    static constexpr qsizetype defaultWorkerThreshold = 128 * 1024;

    explicit JSONStudioView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~JSONStudioView() override;

    bool isSettled() const override;

    // The output panel's worker, and the workers of Minify and Format In-Place (tests set thresholds).
    LatestOnlyWorker& outputWorker() const { return *outputWorker_; }
    LatestOnlyWorker& minifyWorker() const { return *minifyWorker_; }
    LatestOnlyWorker& formatWorker() const { return *formatWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* editor() const { return editor_; }
    GlassCodeOutput* output() const { return output_; }
    StatusBadgePill* validityPill() const { return pill_; }

    // The actions of the buttons.
    void minify();
    void paste();
    void formatInPlace();
    void copyOutput();

protected:
    void refresh() override;

private:
    // What the output panel and the pill are computed from.
    struct Request {
        RequestText input;
        JSONOutputTab tab = JSONOutputTab::formatted;
        qint64 indent = 2;
        bool sortKeys = false;
        QString rootName;
        bool operator==(const Request&) const = default;
    };
    struct Outputs {
        bool isValid = false;
        QString message;
        QString output;
    };
    static Outputs compute(const Request& request);
    void showOutputs(const Outputs& outputs);

    QWidget* buildToolbar();
    QWidget* buildTabRow();
    QWidget* buildEditorRow();

    LatestOnlyWorker* outputWorker_;
    LatestOnlyWorker* minifyWorker_;
    LatestOnlyWorker* formatWorker_;
    StatusBadgePill* pill_ = nullptr;
    GlassSegmentedPicker* indentPicker_ = nullptr;
    VevoZov::VazeGlassCheckBox* sortKeys_ = nullptr;
    VevoZov::VazeButton* minifyButton_ = nullptr;
    std::array<VevoZov::VazeButton*, 3> tabs_{};
    QWidget* rootRow_ = nullptr;
    QLabel* rootCaption_ = nullptr;
    QLineEdit* rootField_ = nullptr;
    GlassCodeEditor* editor_ = nullptr;
    VevoZov::VazeButton* pasteButton_ = nullptr;
    VevoZov::VazeButton* formatButton_ = nullptr;
    GlassCodeOutput* output_ = nullptr;
    // The request last handed to the output worker; an unchanged one is not computed again.
    LatestRequest<Request> requested_;
};
