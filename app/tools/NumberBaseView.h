#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassCopyRow;
class GlassSegmentedPicker;
class LatestOnlyWorker;
class QLineEdit;
class StatusBadgePill;

// Number base and hex dump: an integer typed in a chosen base, read in the four bases, each on a row with
// its copy button (a bad entry shows the engine's message instead); below, any text and the hex dump of
// its UTF-8 bytes. Every input is the view model's.
class NumberBaseView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Texts up to this many UTF-16 characters are dumped inside the refresh; longer ones on the worker.
    // From the benchmark (BM_NumberBaseView_InlineKeystroke): the dump of 64 Ki characters (about 330 Ki
    // of output, of which only the changed lines are shown again) stays within a few milliseconds.
    static constexpr qsizetype defaultWorkerThreshold = 64 * 1024;

    explicit NumberBaseView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~NumberBaseView() override;

    bool isSettled() const override;

    LatestOnlyWorker& dumpWorker() const { return *dumpWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    QLineEdit* numberField() const { return field_; }
    GlassSegmentedPicker* basePicker() const { return picker_; }
    GlassCopyRow* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    StatusBadgePill* errorPill() const { return pill_; }
    // The engine's whole message while the entry is no number (the pill shows it elided).
    QString errorMessage() const { return error_; }
    GlassCodeEditor* asciiEditor() const { return asciiEditor_; }
    GlassCodeOutput* dumpOutput() const { return dump_; }

    void copyRow(int index);
    void copyDump();

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildConversionCard();
    void showError();

    LatestOnlyWorker* dumpWorker_;
    GlassSegmentedPicker* picker_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* rowsView_ = nullptr;
    std::array<GlassCopyRow*, 4> rows_{};
    // What each row copies: the digits it shows (less the hexadecimal "0x").
    std::array<QString, 4> copied_{};
    StatusBadgePill* pill_ = nullptr;
    QString error_;
    GlassCodeEditor* asciiEditor_ = nullptr;
    GlassCodeOutput* dump_ = nullptr;
    // The text last handed to the dump worker; an unchanged one is not dumped again.
    LatestRequest<RequestText> requested_;
};
