#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include "inspect/InspectAndTestRecords.h"

#include <QString>

#include <cstdint>
#include <memory>

class GlassCodeEditor;
class GlassDiffList;
class LatestOnlyWorker;
class QLabel;
class StatPill;

namespace VevoZov {
class VazeButton;
}

// The text diff: the old text on the left, the new one on the right, the counts of added, removed and
// unchanged lines above and the unified line diff below. Both texts live in the view model.
class TextDiffView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Both texts together up to this many UTF-16 characters are compared inside the refresh; longer ones
    // on the worker. From the benchmark (BM_TextDiffView_Keystroke, inline): the counts and rows show within
    // about 8 ms up to 512 Ki characters on a busy machine; half that leaves room for texts whose changed
    // middle costs the longest-common-subsequence walk more.
    static constexpr qsizetype defaultWorkerThreshold = 256 * 1024;
    // Such texts are aligned inside the refresh only while the engine's search takes at most this many
    // steps; a comparison that needs more is dropped there and done again on the worker. Counted in steps,
    // the same on every machine: from the benchmark (BM_InspectAndTest_DiffLinesGivingUp), 30,000 lines
    // each side give up after these in about 6 ms on a busy machine, their splitting and numbering included.
    static constexpr std::uint64_t inlineSearchSteps = 2'000'000;
    // Rows cost the refresh more than characters do: texts holding more lines than this together go to the
    // worker however short. From the X11 benchmark (BM_BigValuesX11_LineDiff, case 4), 30,000 one-letter
    // lines took the refresh 12 to 56 ms of processor time on a busy machine, about a millisecond for each
    // thousand rows; this many keep it near the 8 ms above.
    static constexpr qsizetype inlineLines = 8192;

    explicit TextDiffView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~TextDiffView() override;

    LatestOnlyWorker& diffWorker() const { return *diffWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* leftEditor() const { return leftEditor_; }
    GlassCodeEditor* rightEditor() const { return rightEditor_; }
    GlassDiffList* diffList() const { return list_; }

    // Exchanges the two texts.
    void swapSides();

protected:
    void refresh() override;

private:
    struct Request {
        RequestText left;
        RequestText right;
        bool operator==(const Request&) const = default;
    };
    void showResult(const std::shared_ptr<const VedeRirurCore::DiffResult>& result);

    QWidget* buildStatisticsRow();
    QWidget* buildEditorRow();
    QWidget* buildDiffCard();

    LatestOnlyWorker* diffWorker_;
    StatPill* added_ = nullptr;
    StatPill* removed_ = nullptr;
    StatPill* unchanged_ = nullptr;
    VevoZov::VazeButton* swapButton_ = nullptr;
    GlassCodeEditor* leftEditor_ = nullptr;
    GlassCodeEditor* rightEditor_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* notice_ = nullptr; // shown when the texts differ too much to align
    GlassDiffList* list_ = nullptr;
    LatestRequest<Request> requested_;
    // Whether a side was replaced as a whole (not edited in part) since the last request, and since the
    // result shown: a result after that opens at its top rather than keeping the place in view.
    bool wholeSinceRequest_ = false;
    bool wholeSinceShown_ = false;
};
