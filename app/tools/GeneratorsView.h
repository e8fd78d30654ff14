#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassQRPreview;
class GlassSegmentedPicker;
class GlassSlider;
class GlassStepper;
class QLabel;
class QStackedWidget;
class QTextEdit;
class StatPill;

namespace VevoZov {
class VazeButton;
class VazeGlassCheckBox;
} // namespace VevoZov

// The generators: batches of UUIDs, ULIDs and NanoIDs, a password with its entropy and strength, lorem
// text, and a QR code with its preview, PNG export and image copy, one section at a time behind a picker.
// Every setting and generated value lives in the view model; a control stores its value, then runs the
// regeneration it feeds. The view computes only the QR preview, once per change of content or level.
class GeneratorsView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // The most bytes a QR symbol holds (version 40, level L, byte mode); longer content is not rendered.
    static constexpr qsizetype maximumQRBytes = 2953;
    // The scale of the preview's code, in pixels per module.
    static constexpr double previewScale = 10;
    // Password lengths the slider offers.
    static constexpr int minimumPasswordLength = 8;
    static constexpr int maximumPasswordLength = 64;

    explicit GeneratorsView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~GeneratorsView() override;

    bool isSettled() const override;

    GlassSegmentedPicker* picker() const { return picker_; }
    QStackedWidget* pages() const { return pages_; }
    GlassCodeOutput* uuidOutput() const { return idOutputs_[0]; }
    GlassCodeOutput* ulidOutput() const { return idOutputs_[1]; }
    GlassCodeOutput* nanoIDOutput() const { return idOutputs_[2]; }
    QTextEdit* passwordText() const { return password_; }
    GlassSlider* lengthSlider() const { return lengthSlider_; }
    GlassCodeOutput* loremOutput() const { return loremOutput_; }
    GlassCodeEditor* qrEditor() const { return qrEditor_; }
    GlassQRPreview* qrPreview() const { return qrPreview_; }
    // How many times the preview's code was rendered.
    int qrRenderCount() const { return qrRenders_; }

    // The number of bytes of the text's UTF-8 conversion (which turns a lone surrogate into "?").
    static qsizetype utf8Length(QStringView text);

    // The copy actions.
    void copyIdentifiers(int panel);
    void copyPassword();
    void copyLorem();

protected:
    void refresh() override;

private:
    QWidget* buildPickerRow();
    QWidget* buildIdentifiersPage();
    QWidget* buildPasswordPage();
    QWidget* buildLoremPage();
    QWidget* buildQRPage();
    void refreshIdentifiers();
    void refreshPassword();
    void refreshLorem();
    void refreshQR();
    // Stores every whole length from the stored one to the slider's, each with its new password.
    void followSlider(int length);

    GlassSegmentedPicker* picker_ = nullptr;
    QStackedWidget* pages_ = nullptr;

    GlassStepper* countStepper_ = nullptr;
    VevoZov::VazeGlassCheckBox* uppercase_ = nullptr;
    VevoZov::VazeGlassCheckBox* stripHyphens_ = nullptr;
    GlassStepper* nanoIDStepper_ = nullptr;
    VevoZov::VazeButton* regenerateIdentifiers_ = nullptr;
    std::array<GlassCodeOutput*, 3> idOutputs_{};

    QTextEdit* password_ = nullptr;
    VevoZov::VazeButton* copyPassword_ = nullptr;
    VevoZov::VazeButton* regeneratePassword_ = nullptr;
    StatPill* entropy_ = nullptr;
    StatPill* strength_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    GlassSlider* lengthSlider_ = nullptr;
    std::array<VevoZov::VazeGlassCheckBox*, 5> passwordClasses_{};

    GlassStepper* paragraphs_ = nullptr;
    GlassStepper* sentences_ = nullptr;
    VevoZov::VazeButton* copyLorem_ = nullptr;
    GlassCodeOutput* loremOutput_ = nullptr;

    GlassCodeEditor* qrEditor_ = nullptr;
    QLabel* levelCaption_ = nullptr;
    GlassSegmentedPicker* levelPicker_ = nullptr;
    VevoZov::VazeButton* savePNG_ = nullptr;
    VevoZov::VazeButton* copyImage_ = nullptr;
    GlassQRPreview* qrPreview_ = nullptr;
    QLabel* qrCaption_ = nullptr;
    // The content and level the preview shows; an unchanged pair is not rendered again.
    struct QRRequest {
        RequestText input;
        QString level;
        bool operator==(const QRRequest&) const = default;
    };
    LatestRequest<QRRequest> qrRequested_;
    qsizetype qrBytes_ = 0;
    int qrRenders_ = 0;
};
