#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>
#include <QStringList>

class GlassChipStrip;
class GlassCodeEditor;
class GlassCodeOutput;
class GlassStepper;
class LatestOnlyWorker;
class StatPill;

namespace VevoZov {
class VazeButton;
}

// The SVG optimiser: the markup on the left, the optimised markup on the right; above them the sizes
// before and after, the saving, the decimals kept, and one chip for each kind of content removed.
class SVGOptimizerView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Inputs up to this many UTF-16 characters are optimised inside the refresh; longer ones on the worker.
    // From the benchmarks (the engine optimises about 40 MB/s on a busy machine;
    // BM_SVGOptimizerView_Keystroke, inline): 64 Ki characters cost the refresh under 2 ms of optimising;
    // what stays is the output panel's.
    static constexpr qsizetype defaultWorkerThreshold = 64 * 1024;
    static constexpr int maximumPrecision = 4;

    explicit SVGOptimizerView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~SVGOptimizerView() override;

    bool isSettled() const override;

    LatestOnlyWorker& outputWorker() const { return *outputWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* editor() const { return editor_; }
    GlassCodeOutput* output() const { return output_; }
    GlassStepper* stepper() const { return stepper_; }
    GlassChipStrip* notesStrip() const { return notes_; }

    // The two copies of the optimised text: the toolbar's and the output panel's.
    void copyOptimized();
    void copyOutput();

    // "12.3%": one decimal and a full stop, whatever the locale.
    static QString savedText(double percent);

protected:
    void refresh() override;

private:
    struct Request {
        RequestText input;
        qint64 precision = 2;
        bool operator==(const Request&) const = default;
    };
    struct Outputs {
        QString optimized;
        qint64 originalBytes = 0;
        qint64 optimizedBytes = 0;
        double savingsPercent = 0;
        QStringList notes;
    };
    static Outputs compute(const Request& request);
    void showOutputs(const Outputs& outputs);
    void copyWith(const QString& toastEN, const QString& toastTR);

    QWidget* buildToolbar();
    QWidget* buildEditorRow();

    LatestOnlyWorker* outputWorker_;
    StatPill* original_ = nullptr;
    StatPill* optimized_ = nullptr;
    StatPill* saved_ = nullptr;
    GlassStepper* stepper_ = nullptr;
    VevoZov::VazeButton* copyButton_ = nullptr;
    GlassChipStrip* notes_ = nullptr;
    GlassCodeEditor* editor_ = nullptr;
    GlassCodeOutput* output_ = nullptr;
    LatestRequest<Request> requested_;
};
