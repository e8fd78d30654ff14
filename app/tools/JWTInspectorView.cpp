/*
 * Builds the JWT page, where a mode row switches between inspecting a pasted token and signing a
 * new one, and refresh shows only one of the inspector and signer sections at a time. Edits go
 * into the view model, and the constructor watches its change signals; refresh relabels every
 * widget, writes the secrets and signed token back from the model, and hands a Request to
 * inspectWorker_ only when the token or verify secret changed. showInspection stores the result in
 * shown_ and fills the pills, JSON panels and claim dates. relabelInspection rebuilds the
 * language-dependent verdicts from shown_, so a language switch needs no new decoding. Signing is
 * done by the view model, and refresh copies its result into the signed-token panel.
 */
#include "tools/JWTInspectorView.h"

#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"

#include "crypto/EncodeAndCryptoEngine.h"
#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "foundation/VazeUtf8.h"
#include "inspect/InspectAndTestEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <exception>
#include <string>

using VedeRirurCore::Date;
using VevoZov::fromUtf8;
using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;
using VevoZov::VazeGlassCard;
using VevoZov::VazeGlassTokens::textSecondary;

namespace {

// Claim names in the same order as the dates compute reads (issuedAt, notBefore, expiresAt) and as
// claimPills_; reordering one without the others puts a date under the wrong name.
constexpr const char* claimNames[] = {"iat", "nbf", "exp"};

// The new row's layout comes back through the out-parameter, so the caller can add the row to a
// parent and still fill it afterwards; zero margins keep it flush with its neighbours.
QWidget* plainRow(const QString& objectName, int spacing, QWidget* parent, QBoxLayout** layout) {
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    *layout = box;
    return row;
}

// Like plainRow but vertical, spaced by the page's section gap; used for the inspector, the signer
// and the results block.
QWidget* section(const QString& objectName, QWidget* parent, QVBoxLayout** layout) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(objectName);
    auto* box = new QVBoxLayout(widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    *layout = box;
    return widget;
}

// A claim's date as the local date-time; a date no calendar can show stays as its seconds.
QString localDateTime(Date date, Date now) {
    // formatTimestamp can throw for a date it cannot render; the fallback prints the raw seconds
    // as the shortest decimal that reads back to the same double.
    try {
        return fromUtf8(VedeRirurCore::InspectAndTestEngine::formatTimestamp(date, now).localReadable);
    } catch (const std::exception&) {
        return QString::number(date.secondsSince1970, 'g', QLocale::FloatingPointShortest);
    }
}

} // namespace

// The worker is created with defaultWorkerThreshold before the body is built, because
// buildInspector's copy callbacks wait on inspectWorker_.
JWTInspectorView::JWTInspectorView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent),
      inspectWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("jwtInspector"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildModeRow());
    body->addWidget(buildInspector());
    // The signer's editors take the height the page leaves; the inspector keeps its panels' heights.
    body->addWidget(buildSigner(), 1);
    body->addStretch(0);

    // The failure pill and results section are handed over together with the worker.
    addWorker(inspectWorker_, {failurePill_, results_});

    // The sign header and payload editors are left out because their GlassTextBinding already ties
    // them to jwtSignHeaderChanged and jwtSignPayloadChanged.
    watch(&ToolsStudioViewModel::jwtModeIsSignerChanged, &ToolsStudioViewModel::jwtTokenInputChanged,
          &ToolsStudioViewModel::jwtVerifySecretChanged, &ToolsStudioViewModel::jwtSignSecretChanged,
          &ToolsStudioViewModel::jwtSignedOutputChanged);
}

JWTInspectorView::~JWTInspectorView() = default;

QWidget* JWTInspectorView::buildModeRow() {
    auto* card = new VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("jwtModeRow"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::xl);
    card->contentLayout()->addLayout(row);

    // Both labels start empty; refresh sets them in the current language.
    modePicker_ = new GlassSegmentedPicker({QString(), QString()}, card);
    modePicker_->setObjectName(QStringLiteral("jwtModePicker"));
    modePicker_->setFixedWidth(300);
    connect(modePicker_, &GlassSegmentedPicker::activated, this,
            [this](int index) { viewModel().setJwtModeIsSigner(index == 1); });
    row->addWidget(modePicker_, 0, Qt::AlignVCenter);

    QBoxLayout* verify = nullptr;
    verifyRow_ = plainRow(QStringLiteral("verifySecretRow"), VevoZov::VazeSpacing::controlGap, card, &verify);
    verifyCaption_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                                    textSecondary(), QStringLiteral("verifySecretCaption"), verifyRow_);
    verify->addWidget(verifyCaption_, 0, Qt::AlignVCenter);
    verifySecret_ =
        new GlassSecretField(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::codeSmall), verifyRow_);
    verifySecret_->setObjectName(QStringLiteral("verifySecret"));
    verifySecret_->field()->setPlaceholderText(QStringLiteral("secret"));
    verifySecret_->field()->setFixedWidth(210);
    // Only the model is updated here; refresh later writes the model's secret back into the field.
    connect(verifySecret_, &GlassSecretField::textEdited, this,
            [this](const QString& secret) { viewModel().setJwtVerifySecret(secret); });
    verify->addWidget(verifySecret_, 0, Qt::AlignVCenter);
    row->addWidget(verifyRow_, 0, Qt::AlignVCenter);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);
    return card;
}

QWidget* JWTInspectorView::buildInspector() {
    QVBoxLayout* body = nullptr;
    inspector_ = section(QStringLiteral("jwtInspectorSection"), this, &body);

    ToolsStudioViewModel& model = viewModel();
    // The token editor reads and writes jwtTokenInput through its binding; its extra button is
    // made in the factory lambda, which is where pasteButton_ gets its value.
    tokenEditor_ = new GlassCodeEditor(
        QString(),
        GlassTextBinding::of(&model, &ToolsStudioViewModel::jwtTokenInput,
                             &ToolsStudioViewModel::setJwtTokenInput,
                             &ToolsStudioViewModel::jwtTokenInputChanged),
        90,
        [this] {
            pasteButton_ = new VazeButton(QString(), VazeGlassButtonStyle{false});
            pasteButton_->setObjectName(QStringLiteral("pasteTokenButton"));
            connect(pasteButton_, &QAbstractButton::clicked, this, &JWTInspectorView::pasteToken);
            return pasteButton_;
        },
        inspector_);
    tokenEditor_->setObjectName(QStringLiteral("jwtTokenEditor"));
    body->addWidget(tokenEditor_);

    // Shown by showInspection only when compute caught an error, and results_ is hidden in that
    // case.
    failurePill_ = new StatusBadgePill(QString(), false, inspector_);
    failurePill_->setObjectName(QStringLiteral("jwtFailurePill"));
    body->addWidget(failurePill_, 0, Qt::AlignLeft);

    QVBoxLayout* results = nullptr;
    results_ = section(QStringLiteral("jwtResults"), inspector_, &results);
    QBoxLayout* summary = nullptr;
    results->addWidget(
        plainRow(QStringLiteral("jwtSummaryRow"), VevoZov::VazeSpacing::m, results_, &summary));
    algorithmPill_ = new StatPill(QStringLiteral("ALG"), QString(), vedeRirurAccent(), results_);
    algorithmPill_->setObjectName(QStringLiteral("algorithmPill"));
    summary->addWidget(algorithmPill_, 0, Qt::AlignVCenter);
    expiryPill_ = new StatusBadgePill(QString(), true, results_);
    expiryPill_->setObjectName(QStringLiteral("expiryPill"));
    summary->addWidget(expiryPill_, 0, Qt::AlignVCenter);
    signaturePill_ = new StatusBadgePill(QString(), true, results_);
    signaturePill_->setObjectName(QStringLiteral("signaturePill"));
    summary->addWidget(signaturePill_, 0, Qt::AlignVCenter);
    summary->addStretch(1);

    QBoxLayout* panels = nullptr;
    results->addWidget(plainRow(QStringLiteral("jwtJSONRow"), VevoZov::VazeSpacing::xl, results_, &panels));
    // A decoded part; its copy waits for the latest decoding.
    const auto jsonPanel = [this, panels](const QString& title, const QString& objectName,
                                          GlassCodeOutput* JWTInspectorView::*member) {
        // The copy callback reads the panel through the member pointer when it fires, so it copies
        // whatever that panel holds once the worker has settled.
        auto* panel = new GlassCodeOutput(
            title, QString(), 240,
            [this, member] {
                whenSettled(inspectWorker_, [this, member] {
                    copyToClipboard((this->*member)->content(), QStringLiteral("Copied to clipboard"),
                                    QStringLiteral("Panoya kopyalandı"));
                });
            },
            QString(), results_);
        panel->setObjectName(objectName);
        panels->addWidget(panel, 1, Qt::AlignTop);
        // The member pointer lets this one lambda fill either headerOutput_ or payloadOutput_.
        this->*member = panel;
    };
    jsonPanel(QStringLiteral("HEADER"), QStringLiteral("jwtHeaderOutput"), &JWTInspectorView::headerOutput_);
    jsonPanel(QStringLiteral("PAYLOAD"), QStringLiteral("jwtPayloadOutput"),
              &JWTInspectorView::payloadOutput_);

    claimsCard_ = new VazeGlassCard(12, 11, results_);
    claimsCard_->setObjectName(QStringLiteral("jwtClaimsCard"));
    auto* claims = new QHBoxLayout;
    claims->setContentsMargins(0, 0, 0, 0);
    claims->setSpacing(VevoZov::VazeSpacing::xxxl);
    claimsCard_->contentLayout()->addLayout(claims);
    // claimPills_ is indexed in step with claimNames, so its size must not exceed the three names;
    // object names come out as e.g. "expClaimPill".
    for (std::size_t i = 0; i < claimPills_.size(); ++i) {
        const QString name = QString::fromLatin1(claimNames[i]);
        claimPills_[i] = new StatPill(name, QString(), vedeRirurAccent(), claimsCard_);
        claimPills_[i]->setObjectName(name + QStringLiteral("ClaimPill"));
        claims->addWidget(claimPills_[i], 0, Qt::AlignVCenter);
    }
    claims->addStretch(1);
    results->addWidget(claimsCard_);
    body->addWidget(results_);
    return inspector_;
}

QWidget* JWTInspectorView::buildSigner() {
    QVBoxLayout* body = nullptr;
    signer_ = section(QStringLiteral("jwtSignerSection"), this, &body);

    ToolsStudioViewModel& model = viewModel();
    QBoxLayout* editors = nullptr;
    body->addWidget(plainRow(QStringLiteral("jwtSignEditors"), VevoZov::VazeSpacing::xl, signer_, &editors),
                    1);
    // Both sign editors are bound straight to the model and get an empty factory, so they have no
    // extra button.
    headerEditor_ = new GlassCodeEditor(QStringLiteral("Header JSON"),
                                        GlassTextBinding::of(&model, &ToolsStudioViewModel::jwtSignHeader,
                                                             &ToolsStudioViewModel::setJwtSignHeader,
                                                             &ToolsStudioViewModel::jwtSignHeaderChanged),
                                        160, {}, signer_);
    headerEditor_->setObjectName(QStringLiteral("jwtSignHeaderEditor"));
    editors->addWidget(headerEditor_, 1);
    payloadEditor_ = new GlassCodeEditor(QStringLiteral("Payload JSON"),
                                         GlassTextBinding::of(&model, &ToolsStudioViewModel::jwtSignPayload,
                                                              &ToolsStudioViewModel::setJwtSignPayload,
                                                              &ToolsStudioViewModel::jwtSignPayloadChanged),
                                         160, {}, signer_);
    payloadEditor_->setObjectName(QStringLiteral("jwtSignPayloadEditor"));
    editors->addWidget(payloadEditor_, 1);

    auto* card = new VazeGlassCard(12, 12, signer_);
    card->setObjectName(QStringLiteral("jwtSignSecretRow"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);
    signCaption_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::bodyStrong),
                                  textSecondary(), QStringLiteral("signSecretCaption"), card);
    row->addWidget(signCaption_, 0, Qt::AlignVCenter);
    signSecret_ = new GlassSecretField(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::code), card);
    signSecret_->setObjectName(QStringLiteral("signSecret"));
    signSecret_->field()->setPlaceholderText(QStringLiteral("secret"));
    connect(signSecret_, &GlassSecretField::textEdited, this,
            [this](const QString& secret) { viewModel().setJwtSignSecret(secret); });
    row->addWidget(signSecret_, 1, Qt::AlignVCenter);
    // Clicking only asks the view model to sign; the signed token arrives through
    // jwtSignedOutputChanged, which the constructor watches.
    generateButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, card);
    generateButton_->setObjectName(QStringLiteral("generateJWTButton"));
    generateButton_->setSymbol(QStringLiteral("signature"));
    connect(generateButton_, &QAbstractButton::clicked, this, &JWTInspectorView::generate);
    row->addWidget(generateButton_, 0, Qt::AlignVCenter);
    body->addWidget(card);

    // The copy button copies the model's signed token, not the panel's content.
    signedOutput_ = new GlassCodeOutput(
        QString(), QString(), 110, [this] { copySignedToken(); }, QString(), signer_);
    signedOutput_->setObjectName(QStringLiteral("jwtSignedOutput"));
    // The whole token shows, broken anywhere, rather than one line behind a sideways scroll bar.
    signedOutput_->setWrapsAtWidth(true);
    body->addWidget(signedOutput_);
    return signer_;
}

// Only the inspection worker is affected; signing does not use a worker here.
void JWTInspectorView::setWorkerThreshold(qsizetype threshold) {
    inspectWorker_->setThreshold(threshold);
}

// Besides the base check, each of the three output panels must report that it is no longer
// feeding.
bool JWTInspectorView::isSettled() const {
    return ToolWorkspaceView::isSettled() && !headerOutput_->isFeeding() && !payloadOutput_->isFeeding() &&
           !signedOutput_->isFeeding();
}

// Sets every text in the current language and syncs the widgets with the model before deciding
// whether a new inspection is needed, so a language-only change still relabels the whole page.
void JWTInspectorView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    const bool signer = model.jwtModeIsSigner();

    modePicker_->setLabels({text(QStringLiteral("Inspect & Verify"), QStringLiteral("İncele & Doğrula")),
                            text(QStringLiteral("Sign HS256 JWT"), QStringLiteral("HS256 JWT İmzala"))});
    modePicker_->setCurrentIndex(signer ? 1 : 0);
    verifyCaption_->setText(text(QStringLiteral("HS256 Secret:"), QStringLiteral("HS256 Gizli Anahtar:")));
    // Each secret field is read by its caption.
    verifySecret_->setLabels(verifyCaption_->text(), language());
    verifySecret_->setText(model.jwtVerifySecret());
    // The verify-secret row belongs to the inspect mode and hides together with the inspector.
    verifyRow_->setVisible(!signer);
    inspector_->setVisible(!signer);
    signer_->setVisible(signer);

    tokenEditor_->setTitle(text(QStringLiteral("Encoded JWT Token"), QStringLiteral("Kodlanmış JWT Token")));
    pasteButton_->setText(text(QStringLiteral("Paste Token"), QStringLiteral("Token Yapıştır")));
    const QString copy = text(QStringLiteral("Copy"), QStringLiteral("Kopyala"));
    headerOutput_->setCopyLabel(copy);
    payloadOutput_->setCopyLabel(copy);

    signCaption_->setText(
        text(QStringLiteral("HS256 Signing Secret:"), QStringLiteral("HS256 İmzalama Anahtarı:")));
    signSecret_->setLabels(signCaption_->text(), language());
    signSecret_->setText(model.jwtSignSecret());
    generateButton_->setText(text(QStringLiteral("Generate HS256 JWT"), QStringLiteral("HS256 JWT Üret")));
    signedOutput_->setTitle(
        text(QStringLiteral("Signed JWT Output"), QStringLiteral("İmzalanmış JWT Çıktısı")));
    signedOutput_->setCopyLabel(text(QStringLiteral("Copy JWT"), QStringLiteral("JWT Kopyala")));
    // The panel is refilled only when its text differs from the model's, so unrelated refreshes do
    // not feed the same token in again.
    if (!RequestText::same(signedOutput_->content(), model.jwtSignedOutput()))
        signedOutput_->setContent(model.jwtSignedOutput());
    // Reapplies the expiry and signature wording of the last shown inspection in the current
    // language, without decoding again.
    relabelInspection();

    const QString& secret = model.jwtVerifySecret();
    // An empty verify secret becomes nullopt, so compute passes no secret to the engine.
    Request request{{model.jwtTokenInput()},
                    secret.isEmpty() ? std::nullopt : std::optional<QString>(secret)};
    // changeTo returns false when this request equals the last one handed over; then nothing runs
    // again, and the verdict times stay those of the last change.
    if (!requested_.changeTo(request))
        return;
    // The verdicts are judged against the time the token or the secret last changed.
    const double now = model.wallClock().now().secondsSince1970;
    // The token's length is the size weighed against the worker's threshold; the lambda captures
    // the request and time by value, so it does not depend on the view while it runs.
    inspectWorker_->run<Inspection>(
        request.token.text.size(), [request, now] { return compute(request, now); },
        [this](const Inspection& inspection) { showInspection(inspection); });
}

// Static, so it can touch only its arguments, never the view's widgets or model, which keeps it
// usable on the worker.
JWTInspectorView::Inspection JWTInspectorView::compute(const Request& request, double nowSeconds) {
    namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;
    Inspection inspection;
    const Date now{nowSeconds};
    try {
        // The std::string is built before the call so that the string_view passed to inspectJWT
        // points at storage that lives through the call.
        const std::string secret = request.secret ? request.secret->toStdString() : std::string();
        const VedeRirurCore::JWTDecoded decoded =
            Engine::inspectJWT(request.token.text.toStdString(),
                               request.secret ? std::optional<std::string_view>(secret) : std::nullopt, now);
        inspection.headerJSON = fromUtf8(decoded.headerJSON);
        inspection.payloadJSON = fromUtf8(decoded.payloadJSON);
        if (decoded.algorithm)
            inspection.algorithm = fromUtf8(*decoded.algorithm);
        inspection.isExpired = decoded.isExpired;
        inspection.summaryEN = fromUtf8(decoded.expirationSummaryEN);
        inspection.summaryTR = fromUtf8(decoded.expirationSummaryTR);
        inspection.signatureValid = decoded.signatureValid;
        // Same order as claimNames; a missing date leaves its slot nullopt and showInspection
        // hides that pill.
        const std::optional<Date> dates[] = {decoded.issuedAt, decoded.notBefore, decoded.expiresAt};
        for (std::size_t i = 0; i < inspection.claims.size(); ++i)
            if (dates[i])
                inspection.claims[i] = localDateTime(*dates[i], now);
    } catch (const std::exception& error) {
        // The engine's error description (VedeRirurError's what()) is the failure pill's text.
        inspection = Inspection{};
        // After the reset above drops any fields set before the throw, only the error remains, and
        // showInspection shows it and nothing else.
        inspection.error = QString::fromUtf8(error.what());
    }
    return inspection;
}

void JWTInspectorView::showInspection(const Inspection& inspection) {
    // Stored first, because relabelInspection at the end reads shown_, and later language
    // refreshes read it too.
    shown_ = inspection;
    failurePill_->setVisible(inspection.error.has_value());
    results_->setVisible(!inspection.error);
    if (inspection.error) {
        failurePill_->setStatus(*inspection.error, false);
        return;
    }
    // With no algorithm in the token the pill shows a dash.
    algorithmPill_->setValue(inspection.algorithm.value_or(QStringLiteral("—")));
    // The signature pill hides when the inspection carries no signature verdict.
    signaturePill_->setVisible(inspection.signatureValid.has_value());
    headerOutput_->setContent(inspection.headerJSON);
    payloadOutput_->setContent(inspection.payloadJSON);
    bool anyClaim = false;
    for (std::size_t i = 0; i < claimPills_.size(); ++i) {
        const std::optional<QString>& claim = inspection.claims[i];
        claimPills_[i]->setVisible(claim.has_value());
        claimPills_[i]->setValue(claim.value_or(QString()));
        anyClaim = anyClaim || claim.has_value();
    }
    // The claims card hides when none of the three dates is present, e.g. a payload with no iat,
    // nbf or exp.
    claimsCard_->setVisible(anyClaim);
    relabelInspection();
}

void JWTInspectorView::relabelInspection() {
    // An error inspection leaves results_ hidden, so its pills are not touched.
    if (shown_.error)
        return;
    // The expiry pill counts as good exactly when the token is not expired, showing the engine's
    // summary in the current language.
    expiryPill_->setStatus(text(shown_.summaryEN, shown_.summaryTR), !shown_.isExpired);
    if (shown_.signatureValid)
        signaturePill_->setStatus(
            *shown_.signatureValid
                ? text(QStringLiteral("Signature Verified"), QStringLiteral("İmza Doğrulandı"))
                : text(QStringLiteral("Invalid Signature"), QStringLiteral("Geçersiz İmza")),
            *shown_.signatureValid);
}

void JWTInspectorView::pasteToken() {
    // In turn with the keys typed into the token around it.
    tokenEditor_->editor()->pasteOverAll();
}

// Signing stays in the view model, which produces the signed output that refresh copies into
// signedOutput_.
void JWTInspectorView::generate() {
    viewModel().signCurrentJWT();
}

// Copies the view model's signed token directly, so it does not wait for the output panel to
// finish feeding.
void JWTInspectorView::copySignedToken() {
    copyToClipboard(viewModel().jwtSignedOutput(), QStringLiteral("JWT copied"),
                    QStringLiteral("JWT kopyalandı"));
}
