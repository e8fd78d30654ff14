/*
 * Builds the hash page and keeps it in step with the view model. The editor, the secret field and
 * the upper-case box write their values to the model. refresh reads those values back, relabels
 * the page and redraws the cached digests in the chosen case. It then builds a Request and
 * recomputes only when that differs from the last one. compute is static and reads nothing but its
 * Request copy, so the worker can run it anywhere; its result comes back through showDigests.
 * copyRow goes through the same worker so that a copy matches the current message.
 */
#include "tools/HashAndHMACView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolCheckBox.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/StudioRule.h"

#include "crypto/EncodeAndCryptoEngine.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "foundation/VazeUtf8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>
#include <string_view>

using VevoZov::fromUtf8;
namespace VazeGlassTokens = VevoZov::VazeGlassTokens;

namespace {

// A row's visible label and its object name.
struct RowLabel {
    const char* label;
    const char* objectName;
};

// Indexed by the same position as rows_ and Digests, so the order must match the slots compute
// fills: five plain digests, then the HMACs from firstHMACRow. Sized by rowCount, so one entry too
// many fails to compile.
constexpr RowLabel rowLabels[HashAndHMACView::rowCount] = {
    {"MD5", "md5Row"},
    {"SHA-1", "sha1Row"},
    {"SHA-256", "sha256Row"},
    {"SHA-384", "sha384Row"},
    {"SHA-512", "sha512Row"},
    {"HMAC-SHA256", "hmacSHA256Row"},
    {"HMAC-SHA512", "hmacSHA512Row"},
};

} // namespace

HashAndHMACView::HashAndHMACView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), hashWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("hashAndHMAC"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);

    ToolsStudioViewModel& model = viewModel;
    editor_ = new GlassCodeEditor(QString(),
                                  GlassTextBinding::of(&model, &ToolsStudioViewModel::hashInput,
                                                       &ToolsStudioViewModel::setHashInput,
                                                       &ToolsStudioViewModel::hashInputChanged),
                                  110, {}, this);
    editor_->setObjectName(QStringLiteral("hashMessageEditor"));
    // The message takes the height the page leaves.
    body->addWidget(editor_, 1);

    auto* options = new VevoZov::VazeGlassCard(12, 12, this);
    options->setObjectName(QStringLiteral("hashOptionsRow"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::xl);
    options->contentLayout()->addLayout(row);
    secretCaption_ =
        makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::bodyStrong),
                       VazeGlassTokens::textSecondary(), QStringLiteral("hmacSecretCaption"), options);
    row->addWidget(secretCaption_, 0, Qt::AlignVCenter);
    secret_ = new GlassSecretField(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::code), options);
    secret_->setObjectName(QStringLiteral("hmacSecret"));
    connect(secret_, &GlassSecretField::textEdited, this,
            [this](const QString& secret) { this->viewModel().setHashHMACSecret(secret); });
    row->addWidget(secret_, 1, Qt::AlignVCenter);
    uppercase_ = makeToolCheckBox(QStringLiteral("uppercaseToggle"),
                                  VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                                  VazeGlassTokens::textPrimary(), options);
    connect(uppercase_, &QAbstractButton::clicked, this,
            [this](bool checked) { this->viewModel().setHashUppercase(checked); });
    row->addWidget(uppercase_, 0, Qt::AlignVCenter);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    body->addWidget(options);

    auto* card = new VevoZov::VazeGlassCard(14, 12, this);
    card->setObjectName(QStringLiteral("digestsCard"));
    digestsCard_ = card;
    card->contentLayout()->setSpacing(VevoZov::VazeSpacing::cardRowGap);
    for (std::size_t i = 0; i < rowCount; ++i) {
        // The divider goes in just before the first HMAC row, so showDigests can hide it together
        // with the HMAC rows.
        if (i == firstHMACRow) {
            divider_ = new QWidget(card);
            divider_->setObjectName(QStringLiteral("hmacDivider"));
            auto* padding = new QVBoxLayout(divider_);
            padding->setContentsMargins(0, VevoZov::VazeSpacing::xxs, 0, VevoZov::VazeSpacing::xxs);
            padding->addWidget(new StudioRule(Qt::Horizontal, VazeGlassTokens::borderSubtle(), divider_));
            card->contentLayout()->addWidget(divider_);
        }
        // i is captured by value, so each row's copy button copies its own slot.
        rows_[i] = new GlassCopyRow(
            QString::fromLatin1(rowLabels[i].label), QString(), [this, i] { copyRow(i); }, card);
        rows_[i]->setObjectName(QString::fromLatin1(rowLabels[i].objectName));
        card->contentLayout()->addWidget(rows_[i]);
    }
    body->addWidget(card);

    addWorker(hashWorker_, {digestsCard_});

    watch(&ToolsStudioViewModel::hashInputChanged, &ToolsStudioViewModel::hashHMACSecretChanged,
          &ToolsStudioViewModel::hashUppercaseChanged);
}

HashAndHMACView::~HashAndHMACView() = default;

void HashAndHMACView::setWorkerThreshold(qsizetype threshold) {
    hashWorker_->setThreshold(threshold);
}

void HashAndHMACView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    editor_->setTitle(
        text(QStringLiteral("Message Payload (UTF-8)"), QStringLiteral("Mesaj İçeriği (UTF-8)")));
    secretCaption_->setText(
        text(QStringLiteral("HMAC Secret (optional):"), QStringLiteral("HMAC Anahtarı (opsiyonel):")));
    secret_->field()->setPlaceholderText(text(QStringLiteral("secret key"), QStringLiteral("gizli anahtar")));
    // Read by its caption; the placeholder is its description.
    secret_->setLabels(secretCaption_->text(), language());
    // Set on every refresh, so the field shows the model's secret even when the secret was changed
    // from outside this page.
    secret_->setText(model.hashHMACSecret());
    uppercase_->setText(text(QStringLiteral("UPPERCASE"), QStringLiteral("BÜYÜK HARF")));
    {
        // Blocks the box's signals while it takes the model's value, so syncing it is not reported
        // as a user change.
        const QSignalBlocker blocker(uppercase_);
        uppercase_->setChecked(model.hashUppercase());
    }
    // Upper case is a display option: the digests shown are rewritten, never recomputed.
    showDigests(digests_);

    const QString& secret = model.hashHMACSecret();
    // An empty secret becomes nullopt, so clearing the field drops the HMAC rows rather than
    // computing an HMAC with an empty key.
    Request request{{model.hashInput()}, secret.isEmpty() ? std::nullopt : std::optional<QString>(secret)};
    // False when the Request equals the last one. Toggling upper case changes no field of the
    // Request, for example, so only the redraw above runs.
    if (!requested_.changeTo(request))
        return;
    // The message's UTF-16 length is what the worker weighs against its threshold.
    hashWorker_->run<Digests>(
        request.message.text.size(), [request] { return compute(request); },
        [this](const Digests& digests) { showDigests(digests); });
}

HashAndHMACView::Digests HashAndHMACView::compute(const Request& request) {
    // Empty when there is no secret; it is then never read, because the optional passed below is
    // nullopt.
    const std::string secret = request.secret ? request.secret->toStdString() : std::string();
    // The digests read the UTF-8 bytes where they are: a second copy of a big message is megabytes more.
    const QByteArray message = request.message.text.toUtf8();
    const VedeRirurCore::HashBundle bundle = VedeRirurCore::EncodeAndCryptoEngine::computeHashes(
        std::string_view(message.constData(), static_cast<std::size_t>(message.size())),
        request.secret ? std::optional<std::string_view>(secret) : std::nullopt);
    // The HMAC slots stay nullopt unless the bundle holds them.
    Digests digests{fromUtf8(bundle.md5), fromUtf8(bundle.sha1), fromUtf8(bundle.sha256),
                    fromUtf8(bundle.sha384), fromUtf8(bundle.sha512)};
    if (bundle.hmacSHA256)
        digests[firstHMACRow] = fromUtf8(*bundle.hmacSHA256);
    if (bundle.hmacSHA512)
        digests[firstHMACRow + 1] = fromUtf8(*bundle.hmacSHA512);
    return digests;
}

void HashAndHMACView::showDigests(const Digests& digests) {
    // Kept, so a later refresh can redraw in the other case without hashing again.
    digests_ = digests;
    for (std::size_t i = 0; i < rowCount; ++i) {
        // The five plain digests always show; each HMAC row shows only when its slot holds a
        // value.
        rows_[i]->setVisible(i < firstHMACRow || digests_[i].has_value());
        rows_[i]->valueView()->setFullText(displayed(i));
    }
    divider_->setVisible(digests_[firstHMACRow].has_value());
}

QString HashAndHMACView::displayed(std::size_t index) const {
    // An absent digest reads, and copies, as an empty string.
    const QString digest = digests_[index].value_or(QString());
    return viewModel().hashUppercase() ? digest.toUpper() : digest;
}

void HashAndHMACView::copyRow(std::size_t index) {
    // Runs through whenSettled on the hash worker, so a copy made while a hash is pending takes
    // the digest of the message now in the editor, not the last one shown.
    whenSettled(hashWorker_, [this, index] {
        const QString label = QString::fromLatin1(rowLabels[index].label);
        copyToClipboard(displayed(index), label + QStringLiteral(" copied"),
                        label + QStringLiteral(" kopyalandı"));
    });
}
