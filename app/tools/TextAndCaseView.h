#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"
#include "widgets/GlassLineLimitedLabel.h"

#include "format/TextCaseAndBaseEngine.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

class GlassCodeEditor;
class LatestOnlyWorker;
class StatPill;

namespace VevoZov {
class VazeButton;
}

// Text and case: five statistics of the source text, five line tools that rewrite it, and a grid of nine
// cards with the text in each naming case. The source text is the view model's; the statistics and the
// nine cards are computed together, once per change, on the worker when the text is big. A card shows
// the conversion of the text's first lines only (each line converts on its own), so a keystroke in a
// megabyte converts a few lines; a copy converts the whole text (on the copy worker when it is big).
class TextAndCaseView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Texts up to this many UTF-16 characters are computed inside the refresh; longer ones on the worker.
    // From the benchmark (BM_TextAndCaseView_InlineKeystroke): statistics and nine conversions of 16 Ki
    // characters show within a few milliseconds on a busy machine; at 64 Ki a keystroke takes a frame.
    static constexpr qsizetype defaultWorkerThreshold = 16 * 1024;
    static constexpr int cardLines = 3;

    enum class LineTool {
        sortAscending,
        sortDescending,
        deduplicate,
        reverse,
        trimEmpty
    };

    explicit TextAndCaseView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~TextAndCaseView() override;

    LatestOnlyWorker& outputWorker() const { return *outputWorker_; }
    LatestOnlyWorker& lineToolWorker() const { return *lineToolWorker_; }
    LatestOnlyWorker& copyWorker() const { return *copyWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* editor() const { return editor_; }
    GlassLineLimitedLabel* caseText(VedeRirurCore::TextCaseMode mode) const;

    // The actions of the buttons.
    void applyLineTool(LineTool tool);
    void copyCase(VedeRirurCore::TextCaseMode mode);

protected:
    void refresh() override;

private:
    static constexpr std::size_t caseCount = VedeRirurCore::allTextCaseModes.size();
    struct CaseOutput {
        // The whole conversion when the card's lines are the whole text, else empty.
        std::string text;
        GlassLineLimitedLabel::Head head;
    };
    struct Outputs {
        // The text they were computed from, and whether the cards converted all of it.
        QString input;
        bool whole = true;
        VedeRirurCore::TextStats stats;
        std::array<CaseOutput, caseCount> cases;
    };
    static std::shared_ptr<const Outputs> compute(const QString& input);
    void showOutputs(const std::shared_ptr<const Outputs>& outputs);

    // Hands deliver the card's whole conversion, once the shown outputs are current (on a worker when the
    // card showed the first lines only).
    void wholeCase(VedeRirurCore::TextCaseMode mode, std::function<void(const QString&)> deliver);

    QWidget* buildToolsCard();
    QWidget* buildCaseGrid();

    LatestOnlyWorker* outputWorker_;
    LatestOnlyWorker* lineToolWorker_;
    LatestOnlyWorker* copyWorker_;
    std::array<StatPill*, 5> pills_{};
    std::array<VevoZov::VazeButton*, 5> lineTools_{};
    GlassCodeEditor* editor_ = nullptr;
    std::array<GlassLineLimitedLabel*, caseCount> caseTexts_{};
    // The outputs shown; a card copies its whole text from here.
    std::shared_ptr<const Outputs> outputs_;
    // The text last handed to the output worker; an unchanged one is not computed again.
    LatestRequest<RequestText> requested_;
};
