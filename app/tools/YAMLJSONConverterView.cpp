/*
 * Builds the YAML/JSON converter page: an action card with the two direction buttons, the base
 * view's working mark and a status pill, above a row of two code editors whose text is bound to
 * the view model's left and right fields. Because the bindings keep the editors in step, refresh
 * only relabels the copy buttons and puts either the last error, elided in the middle, or a ready
 * message on the pill. A direction click snapshots the source text and any settings, hands the
 * conversion to the LatestOnlyWorker, and applies the result through the view model. The action
 * card must be built before addWorker runs, since it creates the pill that call receives.
 */
#include "tools/YAMLJSONConverterView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCard.h"
#include "design/VazeSpacing.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>
#include <utility>

using VevoZov::VazeButton;

YAMLJSONConverterView::YAMLJSONConverterView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent),
      convertWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("yamlJsonConverter"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildActionCard());
    // Stretch factor 1 gives the editor row all the spare height; the action card keeps its own.
    body->addWidget(buildEditorRow(), 1);
    addWorker(convertWorker_, {pill_});

    // The panels follow their fields through their bindings; the refresh only shows the error.
    watch(&ToolsStudioViewModel::yamlJsonErrorChanged);
}

YAMLJSONConverterView::~YAMLJSONConverterView() = default;

QWidget* YAMLJSONConverterView::buildActionCard() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("yamlJsonActions"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);

    // The arrows are the same in every language.
    toYAMLButton_ = new VazeButton(QStringLiteral("JSON → YAML"), VevoZov::VazePrimaryButtonStyle{}, card);
    toYAMLButton_->setObjectName(QStringLiteral("jsonToYamlButton"));
    toYAMLButton_->setSymbol(QStringLiteral("arrow.right"));
    connect(toYAMLButton_, &QAbstractButton::clicked, this, &YAMLJSONConverterView::convertJSONToYAML);
    row->addWidget(toYAMLButton_, 0, Qt::AlignVCenter);

    toJSONButton_ = new VazeButton(QStringLiteral("YAML → JSON"), VevoZov::VazeGlassButtonStyle{false}, card);
    toJSONButton_->setObjectName(QStringLiteral("yamlToJsonButton"));
    toJSONButton_->setSymbol(QStringLiteral("arrow.left"));
    connect(toJSONButton_, &QAbstractButton::clicked, this, &YAMLJSONConverterView::convertYAMLToJSON);
    row->addWidget(toJSONButton_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);

    // Made with empty text; refresh sets it to the last error or the ready message.
    pill_ = new StatusBadgePill(QString(), true, card);
    pill_->setObjectName(QStringLiteral("statusPill"));
    row->addWidget(pill_, 0, Qt::AlignVCenter);
    return card;
}

QWidget* YAMLJSONConverterView::buildEditorRow() {
    ToolsStudioViewModel& model = viewModel();
    // copyJSONButton_ is passed by reference so the button factory inside buildPanel can store the
    // button it makes; refresh later calls setText on it.
    jsonEditor_ = buildPanel(QStringLiteral("JSON"),
                             GlassTextBinding::of(&model, &ToolsStudioViewModel::yamlJsonLeft,
                                                  &ToolsStudioViewModel::setYamlJsonLeft,
                                                  &ToolsStudioViewModel::yamlJsonLeftChanged),
                             copyJSONButton_, &YAMLJSONConverterView::copyJSON, this);
    yamlEditor_ = buildPanel(QStringLiteral("YAML"),
                             GlassTextBinding::of(&model, &ToolsStudioViewModel::yamlJsonRight,
                                                  &ToolsStudioViewModel::setYamlJsonRight,
                                                  &ToolsStudioViewModel::yamlJsonRightChanged),
                             copyYAMLButton_, &YAMLJSONConverterView::copyYAML, this);
    return makeToolPanelRow(QStringLiteral("yamlJsonEditorRow"), jsonEditor_, yamlEditor_, this);
}

GlassCodeEditor* YAMLJSONConverterView::buildPanel(const QString& format, GlassTextBinding binding,
                                                   VazeButton*& copyButton,
                                                   void (YAMLJSONConverterView::*copy)(), QWidget* parent) {
    // The format's name is the title, the same in every language.
    auto* panel = new GlassCodeEditor(
        format, std::move(binding), 410,
        [&] {
            copyButton = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false});
            // Named from the format: "JSON" gives copyJSONButton, "YAML" gives copyYAMLButton.
            copyButton->setObjectName(QStringLiteral("copy") + format + QStringLiteral("Button"));
            connect(copyButton, &QAbstractButton::clicked, this, copy);
            return copyButton;
        },
        parent);
    // Lower-cased: "JSON" gives jsonPanel, "YAML" gives yamlPanel.
    panel->setObjectName(format.toLower() + QStringLiteral("Panel"));
    return panel;
}

void YAMLJSONConverterView::refresh() {
    // The copy labels are reset on every refresh, so a language change reaches them along with the
    // pill.
    copyJSONButton_->setText(text(QStringLiteral("Copy JSON"), QStringLiteral("JSON Kopyala")));
    copyYAMLButton_->setText(text(QStringLiteral("Copy YAML"), QStringLiteral("YAML Kopyala")));
    // The error stays until the next successful conversion; editing a panel does not clear it.
    // An error may quote a piece of the input (a flow entry of any length): the pill elides it in the middle,
    // so it never widens the page.
    if (const std::optional<QString> error = viewModel().yamlJsonError())
        pill_->setStatus(
            GlassElidedLabel::elideMiddle(*error, pill_->textView()->fontMetrics(), maxPillTextWidth), false);
    else
        pill_->setStatus(text(QStringLiteral("Converter Ready"), QStringLiteral("Dönüştürücü Hazır")), true);
}

// Both conversions are the view model's, in halves: the engine runs inside the click for small input and on
// the worker for big input, so the click answers at once; the panels and the pill follow the view model's
// change signals once the result is applied.
void YAMLJSONConverterView::convertJSONToYAML() {
    // The text is read now and the job lambda captures its own copy, so the conversion needs no
    // view model object and later edits do not change it; only the apply step goes back through
    // this.
    const QString json = viewModel().yamlJsonLeft();
    // json.size() counts UTF-16 code units, the unit defaultWorkerThreshold (128 * 1024 = 131,072)
    // is given in.
    convertWorker_->run<ToolsStudioViewModel::Conversion>(
        json.size(), [json] { return ToolsStudioViewModel::jsonToYAMLConversion(json); },
        [this](const ToolsStudioViewModel::Conversion& conversion) {
            viewModel().applyJSONToYAML(conversion);
        });
}

void YAMLJSONConverterView::convertYAMLToJSON() {
    const QString yaml = viewModel().yamlJsonRight();
    // The indent and the key sorting are read at the click too and captured by value with the
    // text, so changing them while a big conversion runs leaves that conversion as it was.
    const qint64 indent = viewModel().jsonIndentSpaces();
    const bool sortKeys = viewModel().jsonSortKeys();
    convertWorker_->run<ToolsStudioViewModel::Conversion>(
        yaml.size(),
        [yaml, indent, sortKeys] {
            return ToolsStudioViewModel::yamlToJSONConversion(yaml, indent, sortKeys);
        },
        [this](const ToolsStudioViewModel::Conversion& conversion) {
            viewModel().applyYAMLToJSON(conversion);
        });
}

void YAMLJSONConverterView::copyJSON() {
    // Copies the view model's left field, with the confirmation worded for either language.
    copyToClipboard(viewModel().yamlJsonLeft(), QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}

void YAMLJSONConverterView::copyYAML() {
    copyToClipboard(viewModel().yamlJsonRight(), QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}
