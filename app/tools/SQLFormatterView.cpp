/*
 * Builds the SQL formatter page: an options card with the keywords-case box, a sample button and a
 * copy button, above an editor bound to the view model's SQL input and a read-only output panel.
 * Each refresh relabels the widgets in the current language, mirrors the model's case flag in the
 * box, and hands a Request of input and flag to the LatestOnlyWorker unless it equals the last
 * one. The worker's result lands in the output panel. Both copy actions read that panel only after
 * the worker has settled, so neither copies a result older than the input.
 */
#include "tools/SQLFormatterView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolCheckBox.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextBinding.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "format/FormatAndConvertEngine.h"

#include <QByteArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>
#include <string_view>

using VevoZov::VazeButton;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

// A function-local static, built on the first call and returned by reference on every later one,
// so loadSample hands the model the same string each time.
const QString& SQLFormatterView::createTableSample() {
    static const QString sample =
        QStringLiteral("create table sessions (id uuid primary key, user_id bigint not null, token text "
                       "unique, created_at timestamp default now());");
    return sample;
}

SQLFormatterView::SQLFormatterView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent),
      outputWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("sqlFormatter"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildOptionsCard());
    body->addWidget(buildEditorRow(), 1);

    addWorker(outputWorker_, {output_});

    // These two signals match the two fields of Request, the only model values the output depends
    // on.
    watch(&ToolsStudioViewModel::sqlInputChanged, &ToolsStudioViewModel::sqlUppercaseKeywordsChanged);
}

SQLFormatterView::~SQLFormatterView() = default;

QWidget* SQLFormatterView::buildOptionsCard() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("sqlOptions"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::xl);
    card->contentLayout()->addLayout(row);

    uppercase_ = makeToolCheckBox(QStringLiteral("uppercaseToggle"),
                                  VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::control),
                                  VevoZov::VazeGlassTokens::textPrimary(), card);
    // clicked fires on a user's click and not on setChecked, so only the user's choice is written
    // to the model and refresh's mirroring does not write back.
    connect(uppercase_, &QAbstractButton::clicked, this,
            [this](bool checked) { viewModel().setSqlUppercaseKeywords(checked); });
    row->addWidget(uppercase_, 0, Qt::AlignVCenter);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);

    sampleButton_ = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false}, card);
    sampleButton_->setObjectName(QStringLiteral("loadSampleButton"));
    connect(sampleButton_, &QAbstractButton::clicked, this, &SQLFormatterView::loadSample);
    row->addWidget(sampleButton_, 0, Qt::AlignVCenter);

    copyFormattedButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, card);
    copyFormattedButton_->setObjectName(QStringLiteral("copyFormattedButton"));
    connect(copyFormattedButton_, &QAbstractButton::clicked, this, &SQLFormatterView::copyFormatted);
    row->addWidget(copyFormattedButton_, 0, Qt::AlignVCenter);
    return card;
}

QWidget* SQLFormatterView::buildEditorRow() {
    output_ = new GlassCodeOutput(
        QString(), QString(), 400, [this] { copyOutput(); }, QString(), this);
    output_->setObjectName(QStringLiteral("sqlOutput"));

    ToolsStudioViewModel& model = viewModel();
    // The editor works through the model's getter, setter and change signal, so the model holds
    // the text that refresh reads into the Request.
    editor_ = new GlassCodeEditor(QString(),
                                  GlassTextBinding::of(&model, &ToolsStudioViewModel::sqlInput,
                                                       &ToolsStudioViewModel::setSqlInput,
                                                       &ToolsStudioViewModel::sqlInputChanged),
                                  400, {}, this);
    editor_->setObjectName(QStringLiteral("sqlInputEditor"));
    return makeToolPanelRow(QStringLiteral("sqlEditorRow"), editor_, output_, this);
}

void SQLFormatterView::setWorkerThreshold(qsizetype threshold) {
    outputWorker_->setThreshold(threshold);
}

bool SQLFormatterView::isSettled() const {
    // Settled needs both the base view's check and an output panel that has stopped feeding, so a
    // formatted text still going into the panel counts as pending.
    return ToolWorkspaceView::isSettled() && !output_->isFeeding();
}

void SQLFormatterView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    uppercase_->setText(
        text(QStringLiteral("UPPERCASE SQL Keywords"), QStringLiteral("SQL Anahtar Kelimeleri BÜYÜK HARF")));
    sampleButton_->setText(
        text(QStringLiteral("Load CREATE TABLE Sample"), QStringLiteral("CREATE TABLE Örneği")));
    copyFormattedButton_->setText(
        text(QStringLiteral("Copy Formatted SQL"), QStringLiteral("Biçimli SQL Kopyala")));
    editor_->setTitle(text(QStringLiteral("Raw SQL Query"), QStringLiteral("Ham SQL Sorgusu")));
    output_->setTitle(text(QStringLiteral("Formatted SQL"), QStringLiteral("Biçimlenmiş SQL")));
    output_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    {
        // The box's signals stay blocked while it mirrors the model, so setting its state from the
        // model emits nothing the view reacts to.
        const QSignalBlocker blocker(uppercase_);
        uppercase_->setChecked(model.sqlUppercaseKeywords());
    }

    // Built from the model rather than the widgets, so the output follows the model however the
    // input got there.
    Request request{{model.sqlInput()}, model.sqlUppercaseKeywords()};
    // changeTo answers false when the request equals the last one handed out: a refresh that only
    // relabels, with the same text and flag, formats nothing.
    if (!requested_.changeTo(request))
        return;
    outputWorker_->run<QString>(
        request.input.text.size(),
        [request] {
            // The formatter never fails: any text, the empty one included, gives a text. It reads the UTF-8
            // bytes where they are, without a std::string copy of them.
            const QByteArray utf8 = request.input.text.toUtf8();
            // fromStdString decodes the formatter's UTF-8 bytes back into UTF-16.
            return QString::fromStdString(
                Engine::formatSQL(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                  request.uppercaseKeywords));
        },
        [this](const QString& formatted) { output_->setContent(formatted); });
}

void SQLFormatterView::loadSample() {
    // Writes the model, not the editor; sqlInputChanged, which the view watches, then brings the
    // sample to the editor and to the output as a typed edit would.
    viewModel().setSqlInput(createTableSample());
}

void SQLFormatterView::copyFormatted() {
    // Same result as copyOutput; only the toast differs.
    copyResult(QStringLiteral("Formatted SQL copied"), QStringLiteral("Biçimlenmiş SQL kopyalandı"));
}

void SQLFormatterView::copyOutput() {
    copyResult(QStringLiteral("Copied to clipboard"), QStringLiteral("Panoya kopyalandı"));
}

void SQLFormatterView::copyResult(const QString& toastEN, const QString& toastTR) {
    // Both copies wait for the result of the current input, so they can never copy different texts.
    whenSettled(outputWorker_,
                [this, toastEN, toastTR] { copyToClipboard(output_->content(), toastEN, toastTR); });
}
