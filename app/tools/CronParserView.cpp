/*
 * Builds and refreshes the cron workspace, which has three cards. The input card holds the
 * expression field, a validity badge, a field guide and one button per preset. The summary card
 * shows either the engine's error or a described schedule. The runs card has a fixed set of rows
 * for upcoming executions. Typing and presets both write the expression into the view model, and
 * the constructor watches its cronExpressionChanged signal. Refresh reads the expression back,
 * parses it once against one clock reading, and fills the badge, the summary and the rows.
 */
#include "tools/CronParserView.h"

#include "tools/StudioCronDescription.h"
#include "tools/ToolTitles.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassWell.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "foundation/VazeUtf8.h"
#include "inspect/InspectAndTestEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <utility>

using VevoZov::fromUtf8;
using VevoZov::VazeButton;
namespace Tokens = VevoZov::VazeGlassTokens;
namespace Engine = VedeRirurCore::InspectAndTestEngine;

namespace {

// Adds a margin-free vertical column, with the given spacing, to the card's content layout and
// returns it, so each card stacks its widgets in that column.
QVBoxLayout* cardColumn(VevoZov::VazeGlassCard* card, int spacing) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    card->contentLayout()->addLayout(column);
    return column;
}

// A card heading: bold 11 px, textSecondary.
QLabel* heading(const QString& objectName, QWidget* parent) {
    return makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::sectionHeading),
                          Tokens::textSecondary(), objectName, parent);
}

// One line in the font and colour, elided in the middle: engine texts can quote the whole expression.
GlassElidedLabel* elidedLine(const QFont& font, const QColor& color, const QString& objectName,
                             QWidget* parent) {
    auto* line = new GlassElidedLabel(QString(), parent);
    line->setObjectName(objectName);
    line->setFont(font);
    VevoZov::setTextColor(line, color);
    return line;
}

} // namespace

// The presets are moved in by the initializer list before the body is built, because
// buildInputCard makes one button for each of them.
CronParserView::CronParserView(ToolsStudioViewModel& viewModel, std::vector<CronPreset> presets,
                               QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), presets_(std::move(presets)) {
    setObjectName(QStringLiteral("cronParser"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);
    body->addWidget(buildInputCard());
    body->addWidget(buildSummaryCard());
    body->addWidget(buildRunsCard());
    body->addStretch(1);

    // Both typed text and preset choices reach the model through setCronExpression; this watch
    // brings every change back to refresh.
    watch(&ToolsStudioViewModel::cronExpressionChanged);
}

CronParserView::~CronParserView() = default;

QWidget* CronParserView::buildInputCard() {
    auto* card = new VevoZov::VazeGlassCard(14, 12, this);
    card->setObjectName(QStringLiteral("cronInputCard"));
    QVBoxLayout* column = cardColumn(card, VevoZov::VazeSpacing::l);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    field_ = new QLineEdit(card);
    field_->setObjectName(QStringLiteral("cronExpressionField"));
    field_->setPlaceholderText(QStringLiteral("*/15 9-18 * * MON-FRI"));
    // The compact rounded field of the other tools: the page fits the default window whole.
    VevoZov::vazeGlassInputField(field_, 7, 8, 4);
    field_->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronField));
    // textEdited fires only for user edits, not for setText, so the text refresh writes into the
    // field is not sent back to the model.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& expression) { viewModel().setCronExpression(expression); });
    fieldRow->addWidget(field_, 1, Qt::AlignVCenter);
    // The badge starts empty and marked not valid; refresh gives it its text and state.
    badge_ = new StatusBadgePill(QString(), false, card);
    badge_->setObjectName(QStringLiteral("validityBadge"));
    fieldRow->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(fieldRow);

    guide_ =
        makeGlassLabel(QStringLiteral("minute (0-59) \u00b7 hour (0-23) \u00b7 day-of-month (1-31) \u00b7 "
                                      "month (1-12/JAN-DEC) \u00b7 day-of-week (0-7/SUN-SAT)"),
                       VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronGuide), Tokens::textMuted(),
                       QStringLiteral("cronFieldGuide"), card);
    column->addWidget(guide_);

    auto* presetRow = new QHBoxLayout;
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(VevoZov::VazeSpacing::controlGap);
    // The index is captured by value and checked again in choosePreset; buttons get no text here,
    // because refresh labels them in the current language.
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        auto* button = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false}, card);
        button->setObjectName(QStringLiteral("cronPreset%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] { choosePreset(i); });
        presetRow->addWidget(button, 0, Qt::AlignVCenter);
        presetButtons_.push_back(button);
    }
    presetRow->addStretch(1);
    column->addLayout(presetRow);
    return card;
}

QWidget* CronParserView::buildSummaryCard() {
    auto* card = new VevoZov::VazeGlassCard(16, 12, this);
    card->setObjectName(QStringLiteral("cronSummaryCard"));
    QVBoxLayout* column = cardColumn(card, VevoZov::VazeSpacing::s);
    summaryHeading_ = heading(QStringLiteral("summaryHeading"), card);
    column->addWidget(summaryHeading_);
    message_ = elidedLine(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronMessage), Tokens::danger(),
                          QStringLiteral("summaryMessage"), card);
    column->addWidget(message_);
    description_ = elidedLine(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronDescription),
                              vedeRirurAccent(), QStringLiteral("summaryDescription"), card);
    column->addWidget(description_);
    return card;
}

QWidget* CronParserView::buildRunsCard() {
    auto* card = new VevoZov::VazeGlassCard(14, 12, this);
    card->setObjectName(QStringLiteral("cronRunsCard"));
    QVBoxLayout* column = cardColumn(card, VevoZov::VazeSpacing::m);
    runsHeading_ = heading(QStringLiteral("runsHeading"), card);
    column->addWidget(runsHeading_);
    noRuns_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                             Tokens::textMuted(), QStringLiteral("noRuns"), card);
    column->addWidget(noRuns_);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(VevoZov::VazeSpacing::s);
    // runs_ already has its fixed number of slots, so the rows are built once here; refresh only
    // fills, shows or hides them.
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        RunRow& run = runs_[i];
        run.row = new GlassWell(8, Tokens::wellRow(), card);
        run.row->setObjectName(QStringLiteral("cronRun%1").arg(i));
        auto* row = new QHBoxLayout(run.row);
        // Our monospaced line is two pixels taller than the design's: 6 above and below keep the rows the
        // design's height, so the ten rows fit the default window.
        row->setContentsMargins(VevoZov::VazeSpacing::runRowInsets);
        run.number =
            makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronRunNumber),
                           vedeRirurAccent(), QStringLiteral("runNumber"), run.row);
        // The fixed width keeps every date starting at the same x across rows, whatever the width
        // of the two-digit number.
        run.number->setFixedWidth(26);
        row->addWidget(run.number);
        run.date = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::cronRunDate),
                                  Tokens::textPrimary(), QStringLiteral("runDate"), run.row);
        row->addWidget(run.date);
        row->addStretch(1);
        run.relative = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::secondary),
                                      Tokens::textSecondary(), QStringLiteral("runRelative"), run.row);
        row->addWidget(run.relative);
        rows->addWidget(run.row);
    }
    column->addLayout(rows);
    return card;
}

// An index past the presets is ignored; a valid one changes the model's expression, which comes
// back through refresh into the field.
void CronParserView::choosePreset(std::size_t index) {
    if (index < presets_.size())
        viewModel().setCronExpression(presets_[index].expr);
}

void CronParserView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    const QString& expression = model.cronExpression();
    // A field cuts a longer text at its limit; comparing with that cut keeps the cursor where it is.
    if (field_->text() != expression.first(std::min(expression.size(), qsizetype(field_->maxLength())))) {
        // Signals are blocked while the model's text is written in, so the rewrite does not fire
        // the field's change signals.
        const QSignalBlocker blocker(field_);
        field_->setText(expression);
    }
    // No label of its own: the field is read by the page's title, the heading above its card. Its
    // placeholder, a sample expression, would read as a value.
    field_->setAccessibleName(toolTitle(VedeRirurCore::ToolIdentifier::cronParser, language()));
    // Every label is set on each refresh, so a change of language relabels the presets, headings
    // and empty-state text without rebuilding the widgets.
    for (std::size_t i = 0; i < presets_.size(); ++i)
        presetButtons_[i]->setText(text(presets_[i].labelEN, presets_[i].labelTR));
    summaryHeading_->setText(
        text(QStringLiteral("HUMAN SCHEDULE SUMMARY"), QStringLiteral("OKUNABİLİR ZAMANLAMA ÖZETİ")));
    runsHeading_->setText(
        text(QStringLiteral("NEXT 10 SCHEDULED EXECUTIONS"), QStringLiteral("SONRAKİ 10 ÇALIŞMA ZAMANI")));
    noRuns_->setText(text(QStringLiteral("No upcoming runs computed."),
                          QStringLiteral("Yaklaşan çalışma zamanı hesaplanamadı.")));

    // One clock reading and one parse per refresh; an empty zone is the process's local one, read now.
    const VedeRirurCore::Date now = model.wallClock().now();
    // The engine is asked for at most runRowCount runs; both the parse and every row's relative
    // time use the same now, so the rows agree with each other.
    const VedeRirurCore::CronSummary summary =
        Engine::parseCron(expression.toStdString(), now, runRowCount, std::string_view());

    badge_->setStatus(
        summary.isValid ? text(QStringLiteral("Valid 5-Field Cron"), QStringLiteral("Geçerli 5 Alanlı Cron"))
                        : text(QStringLiteral("Invalid"), QStringLiteral("Geçersiz")),
        summary.isValid);
    // The engine's messages are shown as they come, in every language.
    message_->setVisible(summary.errorMessage.has_value());
    description_->setVisible(!summary.errorMessage.has_value());
    if (summary.errorMessage)
        message_->setFullText(fromUtf8(*summary.errorMessage));
    else
        description_->setFullText(studioCronDescription(summary, viewModel().language()));

    // The empty-runs note depends only on the engine's list, not on how many rows end up filled
    // below.
    noRuns_->setVisible(summary.nextRuns.empty());
    std::size_t shown = 0;
    // shown counts filled rows, and the loop stops once every row is filled. A run that fails to
    // format takes no row. For example, if the third of ten runs throws, runs four to ten fill
    // rows three to nine, and the last row is hidden below.
    for (const VedeRirurCore::Date run : summary.nextRuns) {
        if (shown == runs_.size())
            break;
        VedeRirurCore::TimestampReport report;
        try {
            report = Engine::formatTimestamp(run, now);
        } catch (const std::exception&) {
            continue; // a run the formatter cannot write is left out
        }
        RunRow& row = runs_[shown++];
        // shown is incremented before formatting, so the first row reads 01 and the tenth reads
        // 10, zero-padded to two digits in base ten.
        row.number->setText(QStringLiteral("%1").arg(shown, 2, 10, QLatin1Char('0')));
        row.date->setText(fromUtf8(report.localReadable));
        row.relative->setText(text(fromUtf8(report.relativeEN), fromUtf8(report.relativeTR)));
        row.row->setVisible(true);
    }
    // Rows left over are hidden. For example, seven formatted runs hide rows seven to nine, and an
    // invalid expression with no runs hides them all.
    for (std::size_t i = shown; i < runs_.size(); ++i)
        runs_[i].row->setVisible(false);
}
