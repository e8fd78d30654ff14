#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>
#include <optional>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassSecretField;
class GlassSegmentedPicker;
class LatestOnlyWorker;
class QLabel;
class StatPill;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCard;
} // namespace VevoZov

// The JWT tool: the inspector decodes the token of its editor (algorithm, expiry, an HS256/384/512
// signature check under the typed secret, header and payload, the date claims); the signer makes an HS256
// token from a header, a payload and a secret. Both sections are built once and shown by mode.
class JWTInspectorView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Tokens up to this many UTF-16 characters are decoded inside the refresh; longer ones on the worker.
    // From the benchmark (BM_JWTInspectorView_InlineKeystroke): inline, a keystroke shows every output
    // within about a frame up to 64 Ki characters on a busy machine; above that the worker wins.
    static constexpr qsizetype defaultWorkerThreshold = 64 * 1024;

    explicit JWTInspectorView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~JWTInspectorView() override;

    bool isSettled() const override;

    LatestOnlyWorker& inspectWorker() const { return *inspectWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* tokenEditor() const { return tokenEditor_; }
    GlassCodeOutput* headerOutput() const { return headerOutput_; }
    GlassCodeOutput* payloadOutput() const { return payloadOutput_; }
    GlassCodeOutput* signedOutput() const { return signedOutput_; }
    GlassSecretField* verifySecretField() const { return verifySecret_; }
    GlassSecretField* signSecretField() const { return signSecret_; }

    // The actions of the buttons.
    void pasteToken();
    void generate();
    void copySignedToken();

protected:
    void refresh() override;

private:
    // What the inspector's outputs are computed from; the time is read when either changes.
    struct Request {
        RequestText token;
        std::optional<QString> secret;
        bool operator==(const Request&) const = default;
    };
    // The decoded token as the view shows it, or the error's description.
    struct Inspection {
        std::optional<QString> error;
        QString headerJSON;
        QString payloadJSON;
        std::optional<QString> algorithm;
        bool isExpired = false;
        QString summaryEN;
        QString summaryTR;
        std::optional<bool> signatureValid;
        // The local date-times of iat, nbf and exp, each when present.
        std::array<std::optional<QString>, 3> claims;
    };
    static Inspection compute(const Request& request, double nowSeconds);
    void showInspection(const Inspection& inspection);
    // The language-dependent texts of the shown inspection.
    void relabelInspection();

    QWidget* buildModeRow();
    QWidget* buildInspector();
    QWidget* buildSigner();

    LatestOnlyWorker* inspectWorker_;
    GlassSegmentedPicker* modePicker_ = nullptr;
    QWidget* verifyRow_ = nullptr;
    QLabel* verifyCaption_ = nullptr;
    GlassSecretField* verifySecret_ = nullptr;

    QWidget* inspector_ = nullptr;
    GlassCodeEditor* tokenEditor_ = nullptr;
    VevoZov::VazeButton* pasteButton_ = nullptr;
    StatusBadgePill* failurePill_ = nullptr;
    QWidget* results_ = nullptr;
    StatPill* algorithmPill_ = nullptr;
    StatusBadgePill* expiryPill_ = nullptr;
    StatusBadgePill* signaturePill_ = nullptr;
    GlassCodeOutput* headerOutput_ = nullptr;
    GlassCodeOutput* payloadOutput_ = nullptr;
    VevoZov::VazeGlassCard* claimsCard_ = nullptr;
    std::array<StatPill*, 3> claimPills_{};

    QWidget* signer_ = nullptr;
    GlassCodeEditor* headerEditor_ = nullptr;
    GlassCodeEditor* payloadEditor_ = nullptr;
    QLabel* signCaption_ = nullptr;
    GlassSecretField* signSecret_ = nullptr;
    VevoZov::VazeButton* generateButton_ = nullptr;
    GlassCodeOutput* signedOutput_ = nullptr;

    Inspection shown_;
    LatestRequest<Request> requested_;
};
