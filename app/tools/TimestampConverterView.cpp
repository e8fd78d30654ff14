/*
 * Builds the converter page: an input card with a line edit and three buttons that write the
 * current instant, above a card of eight copy rows and a failure pill. Typing and the buttons only
 * write the view model's timestamp input. refresh() then relabels the widgets, reads the clock
 * once and parses the input through the engine. On success it fills values_ and the rows; on
 * failure it stores the engine's text in failure_ and shows the pill. copyRow() reads values_, and
 * resizeEvent() elides the failure again for the new width.
 */
#include "tools/TimestampConverterView.h"

#include "tools/ToolTitles.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeUtf8.h"
#include "inspect/InspectAndTestEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

using VevoZov::fromUtf8;
using VevoZov::VazeButton;
namespace Engine = VedeRirurCore::InspectAndTestEngine;

namespace {

// One row's label as the pair handed to text(); both members point at string literals, so the
// table needs no owner.
struct RowLabel {
    const char16_t* en;
    const char16_t* tr;
};

// Only the last two rows are translated; the notations' names are the same in every language.
constexpr RowLabel rowLabels[TimestampConverterView::rowCount] = {
    {u"Unix (s)", u"Unix (s)"},         {u"Unix (ms)", u"Unix (ms)"},
    {u"ISO-8601 UTC", u"ISO-8601 UTC"}, {u"ISO-8601 Local", u"ISO-8601 Local"},
    {u"RFC-2822", u"RFC-2822"},         {u"UTC", u"UTC"},
    {u"Local Time", u"Yerel Saat"},     {u"Relative", u"Göreceli"},
};

} // namespace

// Nothing is filled here: stale_ starts true in the base, so the first show runs refresh(), and
// language changes are already watched by the base constructor.
TimestampConverterView::TimestampConverterView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent) {
    setObjectName(QStringLiteral("timestampConverter"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);
    body->addWidget(buildInputCard());
    body->addWidget(buildResult());
    body->addStretch(1);

    watch(&ToolsStudioViewModel::timestampInputChanged);
}

TimestampConverterView::~TimestampConverterView() = default;

QWidget* TimestampConverterView::buildInputCard() {
    auto* card = new VevoZov::VazeGlassCard(14, 12, this);
    card->setObjectName(QStringLiteral("timestampInputCard"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);

    field_ = new QLineEdit(card);
    field_->setObjectName(QStringLiteral("timestampField"));
    field_->setPlaceholderText(QStringLiteral("1763800000 / 2026-11-22T09:00:00Z"));
    VevoZov::vazeGlassInputField(field_, 8, 10, 7);
    field_->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::timestampField));
    // textEdited fires only for user edits, not for setText(), so refresh() writing the field does
    // not echo back into the view model.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& input) { viewModel().setTimestampInput(input); });
    row->addWidget(field_, 1, Qt::AlignVCenter);

    // Both "now" buttons start with empty text because refresh() sets their language-dependent
    // labels; the ISO button's label is the same in every language.
    nowSeconds_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, card);
    nowSeconds_->setObjectName(QStringLiteral("nowSecondsButton"));
    connect(nowSeconds_, &QAbstractButton::clicked, this, &TimestampConverterView::fillNowSeconds);
    row->addWidget(nowSeconds_, 0, Qt::AlignVCenter);
    nowMilliseconds_ = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false}, card);
    nowMilliseconds_->setObjectName(QStringLiteral("nowMillisecondsButton"));
    connect(nowMilliseconds_, &QAbstractButton::clicked, this, &TimestampConverterView::fillNowMilliseconds);
    row->addWidget(nowMilliseconds_, 0, Qt::AlignVCenter);
    nowISO_ = new VazeButton(QStringLiteral("ISO-8601"), VevoZov::VazeGlassButtonStyle{false}, card);
    nowISO_->setObjectName(QStringLiteral("nowISOButton"));
    connect(nowISO_, &QAbstractButton::clicked, this, &TimestampConverterView::fillNowISO8601);
    row->addWidget(nowISO_, 0, Qt::AlignVCenter);
    return card;
}

QWidget* TimestampConverterView::buildResult() {
    auto* result = new QWidget(this);
    result->setObjectName(QStringLiteral("timestampResult"));
    auto* column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    resultCard_ = new VevoZov::VazeGlassCard(14, 12, result);
    resultCard_->setObjectName(QStringLiteral("timestampRowsCard"));
    resultCard_->contentLayout()->setSpacing(VevoZov::VazeSpacing::cardRowGap);
    for (int i = 0; i < rowCount; ++i) {
        auto* row = new GlassCopyRow(
            QString(), QString(), [this, i] { copyRow(i); }, resultCard_);
        row->setObjectName(QStringLiteral("timestampRow%1").arg(i + 1));
        resultCard_->contentLayout()->addWidget(row);
        rows_[static_cast<std::size_t>(i)] = row;
    }
    column->addWidget(resultCard_);

    // Left-aligned under the input card, never wider than the view (its text is elided to fit).
    failurePill_ = new StatusBadgePill(QString(), false, result);
    failurePill_->setObjectName(QStringLiteral("failurePill"));
    column->addWidget(failurePill_, 0, Qt::AlignLeft);
    return result;
}

void TimestampConverterView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    const QString& input = model.timestampInput();
    // A field cuts a longer text at its limit; comparing with that cut keeps the cursor where it is.
    if (field_->text() != input.first(std::min(input.size(), qsizetype(field_->maxLength())))) {
        const QSignalBlocker blocker(field_);
        field_->setText(input);
    }
    // No label of its own: read by the page's title, not by its sample placeholder.
    field_->setAccessibleName(toolTitle(VedeRirurCore::ToolIdentifier::timestampConverter, language()));
    nowSeconds_->setText(text(QStringLiteral("Now (s)"), QStringLiteral("Şimdi (sn)")));
    nowMilliseconds_->setText(text(QStringLiteral("Now (ms)"), QStringLiteral("Şimdi (ms)")));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setLabel(text(QString::fromUtf16(rowLabels[i].en), QString::fromUtf16(rowLabels[i].tr)));

    // One clock reading and one parse per refresh.
    const VedeRirurCore::Date now = model.wallClock().now();
    // Stays empty when the engine throws, and that emptiness alone decides below which of the card
    // and the pill is visible.
    std::optional<VedeRirurCore::TimestampReport> report;
    try {
        // Parses against the same now used for the whole refresh, so the relative row and the
        // absolute rows describe one reading of the clock.
        report = Engine::parseTimestamp(input.toStdString(), now);
        failure_.clear();
    } catch (const std::exception& error) {
        // The engine's description: "Timestamp Error: " and its message.
        failure_ = QString::fromUtf8(error.what());
    }
    resultCard_->setVisible(report.has_value());
    failurePill_->setVisible(!report);
    if (!report) {
        // Returns before values_ is touched, so the rows keep the last successful parse while
        // hidden.
        showFailure();
        return;
    }
    // The order must match rowLabels index for index; only the last value depends on the language,
    // chosen from the engine's two relative texts.
    values_ = {QString::number(report->unixSeconds),
               QString::number(report->unixMilliseconds),
               fromUtf8(report->iso8601UTC),
               fromUtf8(report->iso8601Local),
               fromUtf8(report->rfc2822),
               fromUtf8(report->utcReadable),
               fromUtf8(report->localReadable),
               text(fromUtf8(report->relativeEN), fromUtf8(report->relativeTR))};
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->valueView()->setFullText(values_[i]);
}

// The text gets the view's content width minus the pill's chrome. For example, margins of 10 and
// 10, spacing 6 and a 16 px symbol give 42, so a 400 px view leaves 358 px. A view narrower than
// the chrome gives 0 through std::max.
void TimestampConverterView::showFailure() {
    const QLayout* pill = failurePill_->layout();
    const QMargins margins = pill->contentsMargins();
    const int chrome =
        margins.left() + margins.right() + pill->spacing() + failurePill_->symbolView()->sizeHint().width();
    const int width = std::max(0, contentsRect().width() - chrome);
    failurePill_->setStatus(
        GlassElidedLabel::elideMiddle(failure_, failurePill_->textView()->fontMetrics(), width), false);
}

// failure_ is cleared on every successful parse, so a resize only re-elides while the pill is
// showing.
void TimestampConverterView::resizeEvent(QResizeEvent* event) {
    ToolWorkspaceView::resizeEvent(event);
    if (!failure_.isEmpty())
        showFailure();
}

void TimestampConverterView::fillNowSeconds() {
    const double seconds = viewModel().wallClock().now().secondsSince1970;
    // std::trunc rounds toward zero: 1700000000.9 becomes 1700000000, and -1.5 becomes -1, not -2.
    viewModel().setTimestampInput(QString::number(static_cast<qint64>(std::trunc(seconds))));
}

void TimestampConverterView::fillNowMilliseconds() {
    const double seconds = viewModel().wallClock().now().secondsSince1970;
    // Scaling happens before truncation, so a reading of 12.3456 s becomes 12345.6 and then 12345
    // ms.
    viewModel().setTimestampInput(QString::number(static_cast<qint64>(std::trunc(seconds * 1000))));
}

void TimestampConverterView::fillNowISO8601() {
    const VedeRirurCore::Date now = viewModel().wallClock().now();
    try {
        // The clock reading is both the instant and the reference; only the UTC ISO text is kept.
        viewModel().setTimestampInput(fromUtf8(Engine::formatTimestamp(now, now).iso8601UTC));
    } catch (const std::exception&) {
        // A clock beyond what the formatter can write leaves the field as it is.
    }
}

void TimestampConverterView::copyRow(int index) {
    // Guards the public entry point, since values_ is indexed without a bounds check below.
    if (index < 0 || index >= rowCount)
        return;
    copyToClipboard(values_[static_cast<std::size_t>(index)], QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}
