#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

class GlassCodeEditor;
class GlassCodeOutput;
class LatestOnlyWorker;

namespace VevoZov {
class VazeButton;
class VazeGlassCheckBox;
} // namespace VevoZov

// The SQL formatter: the raw query on the left, its formatted form on the right, with one option for the
// keywords' case, a sample statement and two copy actions of the same result.
class SQLFormatterView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Inputs up to this many UTF-16 characters are formatted inside the refresh; longer ones on the worker.
    // From the benchmark (BM_SQLFormatterView_InlineKeystroke), on a busy machine: a keystroke formatted
    // inline shows its output in about 9 ms (worst 12) at 128 Ki characters, 15 ms (worst 20) at 256 Ki.
    static constexpr qsizetype defaultWorkerThreshold = 128 * 1024;

    // The statement "Load CREATE TABLE Sample" puts in the editor.
    static const QString& createTableSample();

    explicit SQLFormatterView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~SQLFormatterView() override;

    bool isSettled() const override;

    LatestOnlyWorker& outputWorker() const { return *outputWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* editor() const { return editor_; }
    GlassCodeOutput* output() const { return output_; }

    // The actions of the buttons.
    void loadSample();
    void copyFormatted();
    void copyOutput();

protected:
    void refresh() override;

private:
    // What the output is computed from.
    struct Request {
        RequestText input;
        bool uppercaseKeywords = true;
        bool operator==(const Request&) const = default;
    };

    QWidget* buildOptionsCard();
    QWidget* buildEditorRow();
    // Copies the current result once it shows, with the pair as the toast.
    void copyResult(const QString& toastEN, const QString& toastTR);

    LatestOnlyWorker* outputWorker_;
    VevoZov::VazeGlassCheckBox* uppercase_ = nullptr;
    VevoZov::VazeButton* sampleButton_ = nullptr;
    VevoZov::VazeButton* copyFormattedButton_ = nullptr;
    GlassCodeEditor* editor_ = nullptr;
    GlassCodeOutput* output_ = nullptr;
    // The request last handed to the worker; an unchanged one is not formatted again.
    LatestRequest<Request> requested_;
};
