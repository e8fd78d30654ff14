/*
 * Shows a number-base converter and a UTF-8 hex dump, both read from the view model. refresh runs
 * on each model change: it converts the number inline and shows four rows or an error pill, then
 * hands the ASCII text to the dump worker only when it differs from the text last requested. The
 * picker and the field write only to the view model, and refresh writes their values back. copied_
 * holds the raw digits that the rows copy, and error_ holds the whole message, which showError
 * elides to the card width again on each resize.
 */
#include "tools/NumberBaseView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolTitles.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "format/FormatAndConvertEngine.h"
#include "foundation/VazeUtf8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string>

using VedeRirurCore::NumberBase;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// The label of a row and its copy toast in English and Turkish; index i matches rows_[i] and
// copied_[i].
struct RowLabel {
    const char* label;
    const char16_t* toastEN;
    const char16_t* toastTR;
};

// Binary, octal, decimal, hexadecimal: the order of the rows.
constexpr RowLabel rowLabels[] = {
    {"Binary (2)", u"Binary copied", u"İkili sayı kopyalandı"},
    {"Octal (8)", u"Octal copied", u"Sekizli sayı kopyalandı"},
    {"Decimal (10)", u"Decimal copied", u"Onlu sayı kopyalandı"},
    {"Hex (16)", u"Hex copied", u"Hex kopyalandı"},
};

// The conversion card spans the view's width.
constexpr int cardPadding = 14;

// "0x" before the digits, after the sign of a negative number ("-0x7EA", not "0x-7EA").
QString prefixedHex(const QString& digits) {
    // For example, "7EA" becomes "0x7EA" and "-7EA" becomes "-0x7EA".
    return digits.startsWith(u'-') ? QStringLiteral("-0x") + digits.sliced(1) : QStringLiteral("0x") + digits;
}

} // namespace

NumberBaseView::NumberBaseView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), dumpWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("numberBase"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);
    body->addWidget(buildConversionCard());

    ToolsStudioViewModel& model = viewModel;
    asciiEditor_ = new GlassCodeEditor(QString(),
                                       GlassTextBinding::of(&model, &ToolsStudioViewModel::asciiInput,
                                                            &ToolsStudioViewModel::setAsciiInput,
                                                            &ToolsStudioViewModel::asciiInputChanged),
                                       88, {}, this);
    asciiEditor_->setObjectName(QStringLiteral("asciiInputEditor"));
    // The editor keeps its minimum height; the dump takes what room is left, with or without the rows.
    asciiEditor_->setFixedHeight(asciiEditor_->minimumSizeHint().height());
    body->addWidget(asciiEditor_);

    dump_ = new GlassCodeOutput(
        QStringLiteral("UTF-8 Hex Dump (hexdump -C)"), QString(), 150, [this] { copyDump(); }, QString(),
        this);
    dump_->setObjectName(QStringLiteral("hexDumpOutput"));
    body->addWidget(dump_, 1);

    addWorker(dumpWorker_, {dump_});
    watch(&ToolsStudioViewModel::numberInputChanged, &ToolsStudioViewModel::numberInputBaseChanged,
          &ToolsStudioViewModel::asciiInputChanged);
}

NumberBaseView::~NumberBaseView() = default;

QWidget* NumberBaseView::buildConversionCard() {
    auto* card = new VevoZov::VazeGlassCard(cardPadding, 12, this);
    card->setObjectName(QStringLiteral("conversionCard"));
    card->contentLayout()->setSpacing(VevoZov::VazeSpacing::xl);

    auto* input = new QHBoxLayout;
    input->setContentsMargins(0, 0, 0, 0);
    input->setSpacing(VevoZov::VazeSpacing::xl);
    QStringList labels;
    // The labels follow allNumberBases, so the activated index at 587 maps back to the same entry.
    for (const NumberBase base : VedeRirurCore::allNumberBases)
        labels.append(VevoZov::fromUtf8(VedeRirurCore::label(base)));
    picker_ = new GlassSegmentedPicker(labels, card);
    picker_->setObjectName(QStringLiteral("basePicker"));
    picker_->setFixedWidth(340);
    // The picker writes only to the view model; refresh sets the current index from the model
    // afterwards.
    connect(picker_, &GlassSegmentedPicker::activated, this, [this](int index) {
        viewModel().setNumberInputBase(VedeRirurCore::allNumberBases.at(static_cast<std::size_t>(index)));
    });
    input->addWidget(picker_, 0, Qt::AlignVCenter);

    field_ = new QLineEdit(card);
    field_->setObjectName(QStringLiteral("numberField"));
    field_->setPlaceholderText(QStringLiteral("2026 / 0x7EA / 11111101010"));
    // The compact rounded field of the other tools, as tall as the picker beside it: the page fits the
    // default window whole.
    VevoZov::vazeGlassInputField(field_, 7, 8, 4);
    field_->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::numberField));
    field_->setFixedHeight(picker_->sizeHint().height());
    // textEdited fires for user edits only, so the setText in refresh does not write back into the
    // model.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& number) { viewModel().setNumberInput(number); });
    input->addWidget(field_, 1, Qt::AlignVCenter);
    card->contentLayout()->addLayout(input);

    rowsView_ = new QWidget(card);
    rowsView_->setObjectName(QStringLiteral("conversionRows"));
    auto* rows = new QVBoxLayout(rowsView_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(VevoZov::VazeSpacing::cardRowGap);
    // i is captured by value, so row i always copies copied_[i]; the four rows match the four
    // rowLabels.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = new GlassCopyRow(
            QString::fromLatin1(rowLabels[i].label), QString(), [this, i] { copyRow(static_cast<int>(i)); },
            rowsView_);
        rows_[i]->setObjectName(QStringLiteral("conversionRow%1").arg(i));
        rows->addWidget(rows_[i]);
    }
    card->contentLayout()->addWidget(rowsView_);

    pill_ = new StatusBadgePill(QString(), false, card);
    pill_->setObjectName(QStringLiteral("numberErrorPill"));
    card->contentLayout()->addWidget(pill_, 0, Qt::AlignLeft);
    return card;
}

void NumberBaseView::setWorkerThreshold(qsizetype threshold) {
    dumpWorker_->setThreshold(threshold);
}

bool NumberBaseView::isSettled() const {
    return ToolWorkspaceView::isSettled() && !dump_->isFeeding();
}

void NumberBaseView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    asciiEditor_->setTitle(text(QStringLiteral("ASCII / UTF-8 Text for Hex Dump"),
                                QStringLiteral("Hex Dökümü İçin ASCII / UTF-8 Metin")));
    dump_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    // No label of its own: read by the page's title, not by its sample placeholder.
    field_->setAccessibleName(toolTitle(VedeRirurCore::ToolIdentifier::numberBase, language()));

    const NumberBase base = model.numberInputBase();
    // If no base matches, the picker keeps its previous index.
    for (std::size_t i = 0; i < VedeRirurCore::allNumberBases.size(); ++i)
        if (VedeRirurCore::allNumberBases[i] == base)
            picker_->setCurrentIndex(static_cast<int>(i));
    // The text is written only when it differs, because setText would move the cursor while the
    // user types.
    if (field_->text() != model.numberInput()) {
        const QSignalBlocker blocker(field_);
        field_->setText(model.numberInput());
    }

    // A field of at most 32,767 characters converts in microseconds: no worker.
    try {
        // The conversion runs on every refresh, even when only the ASCII text changed.
        const VedeRirurCore::NumberBaseConversion conversion =
            Engine::convertNumber(model.numberInput().toStdString(), base);
        copied_ = {QString::fromStdString(conversion.binary), QString::fromStdString(conversion.octal),
                   QString::fromStdString(conversion.decimal),
                   QString::fromStdString(conversion.hexadecimal)};
        for (std::size_t i = 0; i < rows_.size(); ++i)
            rows_[i]->valueView()->setFullText(i == 3 ? prefixedHex(copied_[i]) : copied_[i]);
        error_.clear();
    } catch (const std::exception& error) {
        // The engine's error description (VedeRirurError's what()).
        error_ = QString::fromStdString(error.what());
        // During an error, each row copies an empty string.
        copied_ = {};
    }
    // Exactly one of the rows and the pill is visible.
    rowsView_->setVisible(error_.isEmpty());
    pill_->setVisible(!error_.isEmpty());
    showError();

    const QString ascii = model.asciiInput();
    // The comparison uses RequestText::same, so a keystroke in the number field returns here
    // without dumping again.
    if (!requested_.changeTo({ascii}))
        return;
    // The size is in UTF-16 characters. With the default threshold of 65,536, a text of 70,000
    // characters is dumped on the pool, and a text of 100 characters is dumped inline. The lambda
    // holds its own copy of ascii, and the dump is shown only if it is still the latest request.
    dumpWorker_->run<QString>(
        ascii.size(),
        [ascii] {
            // The dump is ASCII whatever the input: Latin-1 reads it fastest.
            const std::string dump = Engine::asciiHexDump(ascii.toStdString());
            return QString::fromLatin1(dump.data(), static_cast<qsizetype>(dump.size()));
        },
        [this](const QString& dump) { dump_->setContent(dump); });
}

void NumberBaseView::showError() {
    if (error_.isEmpty())
        return;
    // The message quotes the entry, which may be thousands of characters: the pill never grows past the
    // card, whatever was pasted.
    const QMargins margins = pill_->layout()->contentsMargins();
    // The room the pill takes beside its text: the horizontal margins, the spacing and the
    // symbol's width.
    const int chrome = margins.left() + margins.right() + pill_->layout()->spacing() +
                       pill_->symbolView()->sizeHint().width();
    // For example, a width of 600 leaves 572 minus chrome; the floor of 40 keeps some text visible
    // when the view is very narrow.
    const int available = width() - 2 * cardPadding - chrome;
    pill_->setStatus(
        GlassElidedLabel::elideMiddle(error_, pill_->textView()->fontMetrics(), std::max(available, 40)),
        false);
}

void NumberBaseView::resizeEvent(QResizeEvent* event) {
    ToolWorkspaceView::resizeEvent(event);
    // The room depends on width(), so the message is elided again at each resize.
    showError();
}

void NumberBaseView::copyRow(int index) {
    const RowLabel& row = rowLabels[index];
    copyToClipboard(copied_.at(static_cast<std::size_t>(index)), QString::fromUtf16(row.toastEN),
                    QString::fromUtf16(row.toastTR));
}

void NumberBaseView::copyDump() {
    // Copying waits until the latest dump is shown, so text pasted just before the click is copied
    // in its new dump.
    whenSettled(dumpWorker_, [this] {
        copyToClipboard(dump_->content(), QStringLiteral("Hex dump copied"),
                        QStringLiteral("Hex dökümü kopyalandı"));
    });
}
