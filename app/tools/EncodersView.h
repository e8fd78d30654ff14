#pragma once

#include "tools/ToolWorkspaceView.h"
#include "widgets/GlassCopyRowList.h"

#include <QString>

#include <array>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassCopyRow;
class GlassSegmentedPicker;
class LatestOnlyWorker;
class QLabel;
class QStackedWidget;
class StatPill;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCard;
class VazeGlassCheckBox;
} // namespace VevoZov

// The encoders: Base64 and Base64URL on a button press (big input on a worker, the newest press winning), a
// URL's percent-encoded and decoded forms with its parts and query table, and HTML entities both ways. A
// picker shows one of the three pages; every input, the chosen page and the Base64 result live in the view
// model. Only the shown page's live outputs are computed; the other's wait until it is shown again.
class EncodersView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Inputs up to this many UTF-16 characters are computed at once (inside the refresh, or the Base64
    // button's click); longer ones on the worker.
    // From the benchmark (BM_EncodersView_InlineKeystroke): the URL page, the costlier of the two, still
    // shows every output within about a frame at 128 Ki characters inline on a busy machine.
    static constexpr qsizetype defaultWorkerThreshold = 128 * 1024;

    explicit EncodersView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~EncodersView() override;

    bool isSettled() const override;

    LatestOnlyWorker& base64Worker() const { return *base64Worker_; }
    LatestOnlyWorker& urlWorker() const { return *urlWorker_; }
    LatestOnlyWorker& htmlWorker() const { return *htmlWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassSegmentedPicker* picker() const { return picker_; }
    QStackedWidget* pages() const { return pages_; }
    GlassCodeEditor* base64Editor() const { return base64Editor_; }
    GlassCodeOutput* base64Output() const { return base64Output_; }
    StatusBadgePill* base64ErrorPill() const { return base64Error_; }
    GlassCodeEditor* urlEditor() const { return urlEditor_; }
    GlassCopyRow* encodedRow() const { return encodedRow_; }
    GlassCopyRow* decodedRow() const { return decodedRow_; }
    VevoZov::VazeGlassCard* breakdownCard() const { return breakdown_; }
    GlassCopyRowList* queryList() const { return queryList_; }
    GlassCodeEditor* htmlEditor() const { return htmlEditor_; }
    GlassCodeOutput* htmlEncoded() const { return htmlEncoded_; }
    GlassCodeOutput* htmlDecoded() const { return htmlDecoded_; }

    // The copy actions (a derived output's copy waits for a pending result).
    void copyBase64Output();
    void copyEncodedURL();
    void copyDecodedURL();
    void copyQueryValue(int row);
    void copyHTML(bool encoded);

protected:
    void refresh() override;

private:
    enum Pill {
        scheme,
        host,
        port,
        path,
        hash,
        pillCount
    };

    struct URLOutputs {
        QString encoded;
        QString decoded;
        bool parsed = false;
        std::array<QString, pillCount> pills;
        GlassCopyRowList::Rows queryRows;
    };
    // The input a page's outputs were last asked for.
    struct Requested {
        QString text;
        bool has = false;
        // Takes the input and says whether it differs from the last one.
        bool replaceWith(const QString& input);
    };
    struct HTMLOutputs {
        QString encoded;
        QString decoded;
    };
    void runBase64(bool decode);
    static URLOutputs computeURL(const QString& input);
    static HTMLOutputs computeHTML(const QString& input);
    void showURL(const URLOutputs& outputs);
    void showHTML(const HTMLOutputs& outputs);
    void relabelQueryHeading();

    QWidget* buildPickerRow();
    QWidget* buildBase64Page();
    QWidget* buildURLPage();
    QWidget* buildHTMLPage();

    LatestOnlyWorker* base64Worker_;
    LatestOnlyWorker* urlWorker_;
    LatestOnlyWorker* htmlWorker_;
    GlassSegmentedPicker* picker_ = nullptr;
    QStackedWidget* pages_ = nullptr;

    VevoZov::VazeGlassCheckBox* urlSafe_ = nullptr;
    VevoZov::VazeButton* encodeButton_ = nullptr;
    VevoZov::VazeButton* decodeButton_ = nullptr;
    StatusBadgePill* base64Error_ = nullptr;
    GlassCodeEditor* base64Editor_ = nullptr;
    GlassCodeOutput* base64Output_ = nullptr;

    GlassCodeEditor* urlEditor_ = nullptr;
    GlassCopyRow* encodedRow_ = nullptr;
    GlassCopyRow* decodedRow_ = nullptr;
    VevoZov::VazeGlassCard* breakdown_ = nullptr;
    std::array<StatPill*, pillCount> pills_{};
    QLabel* queryHeading_ = nullptr;
    GlassCopyRowList* queryList_ = nullptr;
    QLabel* noQuery_ = nullptr;

    GlassCodeEditor* htmlEditor_ = nullptr;
    GlassCodeOutput* htmlEncoded_ = nullptr;
    GlassCodeOutput* htmlDecoded_ = nullptr;

    // The URL outputs shown; copies read them.
    URLOutputs url_;
    // The inputs last handed to the workers; an unchanged one is not computed again.
    Requested urlRequested_;
    Requested htmlRequested_;
};
