/*
 * Builds the SVG optimiser page: a toolbar of size and saving pills, a decimals stepper and a copy
 * button, then a strip of removal notes, then the markup editor beside the optimised output. Each
 * refresh relabels the widgets, mirrors the model's precision in the stepper, and hands a Request
 * of markup and precision to the LatestOnlyWorker when it differs from the last. compute runs the
 * engine and turns its result into Outputs; showOutputs spreads those over the pills, the notes
 * strip and the output panel. The copy actions wait for the worker to settle, then copy what the
 * output panel holds.
 */
#include "tools/SVGOptimizerView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassChipStrip.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassStepper.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/StatPill.h"
#include "widgets/StudioPalette.h"

#include "design/DesignAndColorEngine.h"
#include "design/VazeButton.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "foundation/VazeByteFormatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

using VevoZov::VazeButton;
namespace Tokens = VevoZov::VazeGlassTokens;

SVGOptimizerView::SVGOptimizerView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent),
      outputWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("svgOptimizer"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildToolbar());
    notes_ = new GlassChipStrip(Tokens::success(), this);
    notes_->setObjectName(QStringLiteral("svgNotes"));
    // The strip keeps its place while it has no notes, so the panels below never move.
    QSizePolicy notesPolicy = notes_->sizePolicy();
    notesPolicy.setRetainSizeWhenHidden(true);
    notes_->setSizePolicy(notesPolicy);
    // Hidden until a result brings notes; showOutputs sets its visibility after every result.
    notes_->hide();
    body->addWidget(notes_);
    body->addWidget(buildEditorRow(), 1);

    addWorker(outputWorker_, {original_, optimized_, saved_, notes_, output_});

    // These two signals cover both fields of Request.
    watch(&ToolsStudioViewModel::svgInputChanged, &ToolsStudioViewModel::svgDecimalPrecisionChanged);
}

SVGOptimizerView::~SVGOptimizerView() = default;

QWidget* SVGOptimizerView::buildToolbar() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("svgToolbar"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);

    // Each pill is made inside the card and appended to the row in call order, so original,
    // optimised and saved sit left to right.
    const auto pill = [&](const char* name, const QColor& tint) {
        auto* made = new StatPill(QString(), QString(), tint, card);
        made->setObjectName(QString::fromLatin1(name));
        row->addWidget(made, 0, Qt::AlignVCenter);
        return made;
    };
    original_ = pill("originalPill", vedeRirurAccent());
    optimized_ = pill("optimizedPill", Tokens::success());
    saved_ = pill("savedPill", Tokens::success());
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The stepper's range is 0..maximumPrecision, that is 0..4; each step writes the model, and
    // refresh then mirrors the model back into the stepper.
    stepper_ = new GlassStepper(0, maximumPrecision, card);
    stepper_->setObjectName(QStringLiteral("decimalsStepper"));
    connect(stepper_, &GlassStepper::stepped, this,
            [this](int value) { viewModel().setSvgDecimalPrecision(value); });
    row->addWidget(stepper_, 0, Qt::AlignVCenter);

    copyButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, card);
    copyButton_->setObjectName(QStringLiteral("copyOptimizedButton"));
    connect(copyButton_, &QAbstractButton::clicked, this, &SVGOptimizerView::copyOptimized);
    row->addWidget(copyButton_, 0, Qt::AlignVCenter);
    return card;
}

QWidget* SVGOptimizerView::buildEditorRow() {
    ToolsStudioViewModel& model = viewModel();
    editor_ = new GlassCodeEditor(QString(),
                                  GlassTextBinding::of(&model, &ToolsStudioViewModel::svgInput,
                                                       &ToolsStudioViewModel::setSvgInput,
                                                       &ToolsStudioViewModel::svgInputChanged),
                                  360, {}, this);
    editor_->setObjectName(QStringLiteral("svgInputEditor"));
    output_ = new GlassCodeOutput(
        QString(), QString(), 360, [this] { copyOutput(); }, QString(), this);
    output_->setObjectName(QStringLiteral("svgOutput"));
    return makeToolPanelRow(QStringLiteral("svgEditorRow"), editor_, output_, this);
}

void SVGOptimizerView::setWorkerThreshold(qsizetype threshold) {
    outputWorker_->setThreshold(threshold);
}

bool SVGOptimizerView::isSettled() const {
    return ToolWorkspaceView::isSettled() && !output_->isFeeding();
}

QString SVGOptimizerView::savedText(double percent) {
    // 'f' with one decimal: 12.345 gives "12.3%" and 0 gives "0.0%"; QString::number ignores the
    // locale, so the decimal point is always a full stop.
    return QString::number(percent, 'f', 1) + u'%';
}

void SVGOptimizerView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    original_->setLabel(text(QStringLiteral("Original"), QStringLiteral("Orijinal")));
    optimized_->setLabel(text(QStringLiteral("Optimized"), QStringLiteral("Optimize")));
    saved_->setLabel(text(QStringLiteral("Saved"), QStringLiteral("Tasarruf")));
    const qint64 precision = model.svgDecimalPrecision();
    // The model stores a qint64 that may lie outside the stepper's range; clamping before the int
    // cast keeps it in range, so 9 shows as 4 and -1 as 0.
    stepper_->setValue(static_cast<int>(std::clamp<qint64>(precision, 0, maximumPrecision)));
    stepper_->setLabel(text(QStringLiteral("Decimals: "), QStringLiteral("Ondalık: ")) +
                       QString::number(precision));
    stepper_->setButtonNames(
        text(QStringLiteral("Decrease Decimals"), QStringLiteral("Ondalık Basamağı Azalt")),
        text(QStringLiteral("Increase Decimals"), QStringLiteral("Ondalık Basamağı Artır")));
    copyButton_->setText(text(QStringLiteral("Copy Optimized SVG"), QStringLiteral("Optimize SVG Kopyala")));
    editor_->setTitle(text(QStringLiteral("Raw SVG Markup"), QStringLiteral("Ham SVG Kodu")));
    output_->setTitle(text(QStringLiteral("Optimized SVG"), QStringLiteral("Optimize Edilmiş SVG")));
    output_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));

    // Markup and precision are all compute reads; an equal Request leaves the shown result as it
    // is.
    Request request{{model.svgInput()}, precision};
    if (!requested_.changeTo(request))
        return;
    outputWorker_->run<Outputs>(
        request.input.text.size(), [request] { return compute(request); },
        [this](const Outputs& outputs) { showOutputs(outputs); });
}

// Static and reading only the request, so it runs on the worker thread without touching the view.
SVGOptimizerView::Outputs SVGOptimizerView::compute(const Request& request) {
    // toStdString converts to UTF-8, the bytes the engine reads.
    const std::string svg = request.input.text.toStdString();
    const VedeRirurCore::SVGOptimizeResult result =
        VedeRirurCore::DesignAndColorEngine::optimizeSVG(svg, request.precision);
    // Fields in the order Outputs declares them: text, the two byte counts, the saving, then notes
    // left empty for the loop below.
    Outputs outputs{QString::fromStdString(result.optimizedSVG),
                    result.originalBytes,
                    result.optimizedBytes,
                    result.savingsPercent,
                    {}};
    outputs.notes.reserve(static_cast<qsizetype>(result.removedNotes.size()));
    for (const std::string& note : result.removedNotes)
        outputs.notes.append(QStringLiteral("\u2713 ") + QString::fromStdString(note));
    return outputs;
}

void SVGOptimizerView::showOutputs(const Outputs& outputs) {
    // Byte counts go through VazeByteFormatter, so the pills show a formatted size instead of a
    // raw number.
    original_->setValue(VevoZov::VazeByteFormatter::format(outputs.originalBytes));
    optimized_->setValue(VevoZov::VazeByteFormatter::format(outputs.optimizedBytes));
    saved_->setValue(savedText(outputs.savingsPercent));
    notes_->setChips(outputs.notes);
    // No notes hides the strip, whose retained size keeps the panels below in place.
    notes_->setVisible(!outputs.notes.isEmpty());
    output_->setContent(outputs.optimized);
}

void SVGOptimizerView::copyWith(const QString& toastEN, const QString& toastTR) {
    // Waits for the worker's current run before reading the output panel, so a copy right after an
    // edit copies that edit's result.
    whenSettled(outputWorker_,
                [this, toastEN, toastTR] { copyToClipboard(output_->content(), toastEN, toastTR); });
}

void SVGOptimizerView::copyOptimized() {
    copyWith(QStringLiteral("Optimized SVG copied"), QStringLiteral("Optimize SVG kopyalandı"));
}

void SVGOptimizerView::copyOutput() {
    copyWith(QStringLiteral("Copied to clipboard"), QStringLiteral("Panoya kopyalandı"));
}
