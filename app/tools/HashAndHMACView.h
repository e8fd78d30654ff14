#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>
#include <optional>

class GlassCodeEditor;
class GlassCopyRow;
class GlassSecretField;
class LatestOnlyWorker;
class QLabel;

namespace VevoZov {
class VazeGlassCheckBox;
}

// The hash tool: MD5, SHA-1, SHA-256, SHA-384 and SHA-512 of the message's UTF-8 bytes and, with a secret,
// HMAC-SHA256 and HMAC-SHA512; one row a digest, each with a copy button. Upper case only changes how the
// digests read and copy.
class HashAndHMACView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Messages up to this many UTF-16 characters are hashed inside the refresh; longer ones on the worker.
    // From the benchmark (BM_HashAndHMACView_InlineKeystroke): inline, a keystroke shows every digest within
    // about a frame up to 256 Ki characters on a busy machine; above that the worker wins.
    static constexpr qsizetype defaultWorkerThreshold = 256 * 1024;

    // The rows in order: the five digests, then the two HMACs.
    static constexpr std::size_t rowCount = 7;
    static constexpr std::size_t firstHMACRow = 5;

    explicit HashAndHMACView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~HashAndHMACView() override;

    LatestOnlyWorker& hashWorker() const { return *hashWorker_; }
    void setWorkerThreshold(qsizetype threshold);

    GlassCodeEditor* editor() const { return editor_; }
    GlassSecretField* secretField() const { return secret_; }
    GlassCopyRow* row(std::size_t index) const { return rows_.at(index); }

    // The copy action of a row: its digest for the current message and secret, as displayed.
    void copyRow(std::size_t index);

protected:
    void refresh() override;

private:
    struct Request {
        RequestText message;
        std::optional<QString> secret;
        bool operator==(const Request&) const = default;
    };
    // Lower-case digests in row order; the HMACs absent without a secret.
    using Digests = std::array<std::optional<QString>, rowCount>;
    static Digests compute(const Request& request);
    void showDigests(const Digests& digests);
    // A digest as shown and copied: upper-cased when the option is on.
    QString displayed(std::size_t index) const;

    LatestOnlyWorker* hashWorker_;
    GlassCodeEditor* editor_ = nullptr;
    QLabel* secretCaption_ = nullptr;
    GlassSecretField* secret_ = nullptr;
    VevoZov::VazeGlassCheckBox* uppercase_ = nullptr;
    QWidget* digestsCard_ = nullptr;
    QWidget* divider_ = nullptr;
    std::array<GlassCopyRow*, rowCount> rows_{};

    Digests digests_;
    LatestRequest<Request> requested_;
};
