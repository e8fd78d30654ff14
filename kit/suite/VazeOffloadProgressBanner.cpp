/*
 * Builds the offload banner's widget tree once in the constructor, then routes every visible
 * change through refresh(). Each setter stores its value and calls refresh. refresh() recomputes
 * the accent colour, spacing, fonts, texts, colours and visibility from progress_, language_,
 * compact_ and the two callbacks, so a setter only has to store its value and call it. paintEvent
 * draws the tinted background from accent_, which refresh() sets. The four step pills are created
 * in order and matched to the 1-based stepIndex through stepState().
 */
#include "suite/VazeOffloadProgressBanner.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeByteFormatter.h"
#include "localization/VazeLocalizationStore.h"
#include "suite/VazeSuiteLiveRecord.h"
#include "suite/VazeSuiteViewParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace VevoZov {
namespace {

// One English and Turkish label pair for a step pill. language_ picks between them when refresh()
// builds the label.
struct StepTitle {
    const char16_t* en;
    const char16_t* tr;
};

// Indexed by pill number minus one. The order and the four entries must match the 1...4 loops in
// the constructor and in refresh().
const StepTitle kSteps[] = {
    {u"1. Measure RAM", u"1. Bellek Ölçümü"},
    {u"2. Freeze Idle Apps", u"2. Pasifleri Dondur"},
    {u"3. Swap Wave", u"3. Swap Dalgası"},
    {u"4. Release & Verify", u"4. İade & Sonuç"},
};

} // namespace

VazeOffloadProgressBanner::VazeOffloadProgressBanner(const VazeRAMOffloadLiveProgress& progress,
                                                     VazeLanguage language, bool compact, Action onCancel,
                                                     Action onDismiss, QWidget* parent)
    : QWidget(parent), progress_(progress), language_(language), compact_(compact),
      onCancel_(std::move(onCancel)), onDismiss_(std::move(onDismiss)) {
    setObjectName(QStringLiteral("offloadProgressBanner"));
    // The fixed vertical policy lets the banner's height follow its content instead of stretching
    // in a taller layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column_ = new QVBoxLayout(this);

    header_ = new QHBoxLayout;
    header_->setSpacing(8);
    // Both the spinner and the seal go into the header; refresh() shows exactly one of them
    // depending on isRunning.
    spinner_ = new VazeSuiteActivityIndicator(14, VazeGlassTokens::textSecondary());
    spinner_->setObjectName(QStringLiteral("activityIndicator"));
    seal_ = new VazeSymbolLabel(QStringLiteral("checkmark.seal.fill"), 14, VazeGlassTokens::success());
    seal_->setObjectName(QStringLiteral("doneSeal"));
    stepBadge_ = new VazeSuiteCapsule;
    stepBadge_->setObjectName(QStringLiteral("stepBadge"));
    stepBadge_->setBadge(true);
    phaseTitle_ = new VazeSuiteTextLine(QFont(), VazeGlassTokens::textPrimary());
    phaseTitle_->setObjectName(QStringLiteral("phaseTitle"));
    phaseTitle_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bytes_ = new VazeSuiteTextLine(QFont(), VazeGlassTokens::textSecondary());
    bytes_->setObjectName(QStringLiteral("byteSizes"));
    percent_ = new VazeSuiteTextLine;
    percent_->setObjectName(QStringLiteral("percentage"));
    // Figures are never cut: the phase title gives way first.
    bytes_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    percent_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Created with an empty label; refresh() sets the localised text and font.
    cancel_ = new VazeButton(QString(), VazeGlassButtonStyle{});
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The callback is copied before it is called. If the action replaces or clears onCancel_
    // through setOnCancel, the std::function that is running is therefore not destroyed mid-call.
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (onCancel_) {
            const auto action = onCancel_;
            action();
        }
    });
    // A small borderless capsule showing only the xmark symbol, with a transparent fill so only
    // its ink shows.
    dismiss_ = new VazeSuiteCapsule(
        {.font = VazeFonts::system(9.5), .symbolSize = 10, .paddingX = 3, .paddingY = 3, .spacing = 0});
    dismiss_->setObjectName(QStringLiteral("dismissButton"));
    dismiss_->setSymbol(QStringLiteral("xmark"));
    dismiss_->setColors({.fill = Qt::transparent, .border = {}, .ink = VazeGlassTokens::textMuted()});
    // Same copy-before-call guard as Cancel, so setOnDismiss may be called from inside the action.
    connect(dismiss_, &QAbstractButton::clicked, this, [this] {
        if (onDismiss_) {
            const auto action = onDismiss_;
            action();
        }
    });
    header_->addWidget(spinner_);
    header_->addWidget(seal_);
    header_->addWidget(stepBadge_);
    // Only the phase title gets a stretch factor. Together with the fixed policies on the figures
    // and buttons, it takes spare width and is the first to shrink.
    header_->addWidget(phaseTitle_, 1);
    header_->addSpacing(4);
    header_->addWidget(bytes_);
    header_->addWidget(percent_);
    header_->addWidget(cancel_);
    header_->addWidget(dismiss_);
    column_->addLayout(header_);

    // The thickness given here is overwritten by refresh(), which sets 7 or 5 depending on
    // compact_.
    bar_ = new VazeSuiteGaugeBar(VazeSuiteGaugeBar::Rule::proportional, 7,
                                 VazeSuiteColors::faded(Qt::white, 0.1));
    bar_->setObjectName(QStringLiteral("progressBar"));
    column_->addWidget(bar_);

    detail_ = new VazeSuiteTextLine(QFont(), VazeGlassTokens::textSecondary());
    detail_->setObjectName(QStringLiteral("detail"));
    column_->addWidget(detail_);

    steps_ = new QWidget;
    steps_->setObjectName(QStringLiteral("stepPills"));
    auto* grid = new VazeSuiteAdaptiveGrid(135, 6, 6, steps_);
    // The pills are appended in step order, so stepPills_[index - 1] in refresh() is the pill for
    // step index.
    for (int index = 1; index <= 4; ++index) {
        auto* pill = new VazeSuiteCapsule;
        pill->setObjectName(QStringLiteral("step%1").arg(index));
        pill->setBadge(true);
        pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        stepPills_.append(pill);
        grid->addWidget(pill);
    }
    column_->addWidget(steps_);
    // Must come last: refresh() touches every widget created above, and it gives the first show
    // the state of the initial record.
    refresh();
}

void VazeOffloadProgressBanner::setProgress(const VazeRAMOffloadLiveProgress& progress) {
    progress_ = progress;
    refresh();
}

void VazeOffloadProgressBanner::setLanguage(VazeLanguage language) {
    language_ = language;
    refresh();
}

void VazeOffloadProgressBanner::setCompact(bool compact) {
    compact_ = compact;
    refresh();
}

// Refreshes because the Cancel button is shown only while a callback is set.
void VazeOffloadProgressBanner::setOnCancel(Action onCancel) {
    onCancel_ = std::move(onCancel);
    refresh();
}

// Refreshes because the dismiss button is shown only while a callback is set.
void VazeOffloadProgressBanner::setOnDismiss(Action onDismiss) {
    onDismiss_ = std::move(onDismiss);
    refresh();
}

// The checks run in order, so completion wins over pressure. A completed summary with livePressure
// "critical" is still success, and "Critical" in another case falls through to violet.
QColor VazeOffloadProgressBanner::accentColor(const VazeRAMOffloadLiveProgress& progress) {
    if (progress.isCompletedSummary)
        return VazeGlassTokens::success();
    if (progress.livePressure == QLatin1String("critical"))
        return VazeGlassTokens::danger();
    if (progress.livePressure == QLatin1String("warning"))
        return VazeGlassTokens::warning();
    return VazeSuiteColors::violet();
}

// The fraction is scaled to 0...100 before rounding. For example, 0.5 becomes 50 and shows as
// "50%".
QString VazeOffloadProgressBanner::percentText(double fractionCompleted) {
    return QString::number(vazeSuiteRoundedPercent(fractionCompleted * 100)) + QLatin1Char('%');
}

// With stepIndex 2 and isRunning, step 1 is done, step 2 is active, and steps 3 and 4 are pending.
// If the run is not running and not completed, step 2 is pending too. A completed summary marks
// all four steps done.
VazeOffloadProgressBanner::StepState
VazeOffloadProgressBanner::stepState(const VazeRAMOffloadLiveProgress& progress, int index) {
    if (progress.isCompletedSummary || index < progress.stepIndex)
        return StepState::done;
    if (progress.isRunning && index == progress.stepIndex)
        return StepState::active;
    return StepState::pending;
}

void VazeOffloadProgressBanner::refresh() {
    // Picks the second argument in the compact form; for example, size(14, 10) is 10 when compact_
    // is set.
    const auto size = [this](qreal regular, qreal compact) { return compact_ ? compact : regular; };
    const auto text = [this](const QString& en, const QString& tr) {
        return vazeText(en, tr, std::nullopt, language_);
    };
    const VazeRAMOffloadLiveProgress& p = progress_;
    accent_ = accentColor(p);

    // All the values passed are whole numbers, so the cast loses nothing.
    const int horizontal = static_cast<int>(size(14, 10));
    const int vertical = static_cast<int>(size(10, 8));
    column_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    column_->setSpacing(static_cast<int>(size(8, 6)));

    spinner_->setVisible(p.isRunning);
    seal_->setVisible(!p.isRunning);
    seal_->setPixelSize(static_cast<int>(size(14, 12)));

    stepBadge_->setStyle({.font = VazeFonts::monospaced(size(9.5, 9), QFont::Bold),
                          .paddingX = 6,
                          .paddingY = 2,
                          .spacing = 0});
    stepBadge_->setColors({.fill = VazeSuiteColors::faded(accent_, 0.24), .border = {}, .ink = accent_});
    // Uses the raw stepIndex and totalSteps, for example "STEP 2/4". A record from read() keeps a
    // totalSteps of 0 unchanged.
    const QString steps = QString::number(p.stepIndex) + QLatin1Char('/') + QString::number(p.totalSteps);
    stepBadge_->setLabel(p.isCompletedSummary
                             ? text(QStringLiteral("DONE"), QStringLiteral("TAMAMLANDI"))
                             : text(QStringLiteral("STEP ") + steps, QStringLiteral("ADIM ") + steps));

    phaseTitle_->setTextFont(VazeFonts::system(size(12.5, 11), QFont::DemiBold));
    phaseTitle_->setText(text(p.phaseTitleEN, p.phaseTitleTR));

    bytes_->setTextFont(VazeFonts::monospaced(size(10.5, 9.5), QFont::DemiBold));
    // The text is always rebuilt but only shown while running with a target of at least 1 byte, so
    // a zero target never shows "x / 0".
    bytes_->setText(VazeByteFormatter::format(p.allocatedBytes) + QStringLiteral(" / ") +
                    VazeByteFormatter::format(p.targetBytes));
    bytes_->setVisible(p.isRunning && p.targetBytes >= 1);

    percent_->setTextFont(VazeFonts::monospaced(size(11.5, 10.5), QFont::Bold));
    percent_->setColor(accent_);
    percent_->setText(percentText(p.fractionCompleted));

    cancel_->setText(text(QStringLiteral("Cancel"), QStringLiteral("İptal")));
    cancel_->setLabelFont(VazeFonts::system(size(10.5, 9.5), QFont::DemiBold));
    // std::function tests as true only when it holds a target, so Cancel appears only while
    // running and cancellable.
    cancel_->setVisible(p.isRunning && onCancel_);
    // The dismiss button is the counterpart of Cancel: it appears after the run, and only when a
    // dismiss action exists.
    dismiss_->setVisible(!p.isRunning && onDismiss_);

    bar_->setThickness(size(7, 5));
    bar_->setFraction(p.fractionCompleted);
    bar_->setFillColors(VazeSuiteColors::faded(accent_, 0.75), accent_);

    const QString detail = text(p.detailEN, p.detailTR);
    detail_->setTextFont(VazeFonts::monospaced(size(10.5, 9.5)));
    // Compact gives two lines and a Preferred height, so the row can grow; regular keeps one fixed
    // line. The Ignored width keeps a long detail from widening the banner.
    detail_->setMaxLines(compact_ ? 2 : 1);
    detail_->setSizePolicy(QSizePolicy::Ignored, compact_ ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    detail_->setText(detail);
    // An empty localised detail hides the row, so no blank line takes space.
    detail_->setVisible(!detail.isEmpty());

    // The pills are still updated while hidden, so leaving compact mode shows the current step
    // states at once.
    steps_->setVisible(!compact_);
    for (int index = 1; index <= 4; ++index) {
        const StepState state = stepState(p, index);
        QString symbol = QStringLiteral("circle");
        QColor color = VazeGlassTokens::textMuted();
        qreal opacity = 0.06;
        // For example, on a summary that is still running at stepIndex 3, pill 3 gets 0.22 opacity
        // and pills 1, 2 and 4 get 0.14.
        if (state == StepState::done) {
            symbol = QStringLiteral("checkmark.circle.fill");
            color = VazeGlassTokens::success();
            // The current step of a summary that still runs stands out a little.
            opacity = p.isCompletedSummary && p.isRunning && index == p.stepIndex ? 0.22 : 0.14;
        } else if (state == StepState::active) {
            symbol = QStringLiteral("bolt.circle.fill");
            color = accent_;
            opacity = 0.22;
        }
        // Converts the 1-based step number to the list's 0-based position.
        VazeSuiteCapsule* pill = stepPills_[index - 1];
        pill->setStyle(
            {.font = VazeFonts::system(9.5, state == StepState::pending ? QFont::Normal : QFont::DemiBold),
             .symbolSize = 10,
             .paddingX = 7,
             .paddingY = 3,
             .spacing = 4});
        pill->setSymbol(symbol);
        pill->setColors({.fill = VazeSuiteColors::faded(color, opacity), .border = {}, .ink = color});
        pill->setLabel(
            text(QString::fromUtf16(kSteps[index - 1].en), QString::fromUtf16(kSteps[index - 1].tr)));
    }
    // Fonts, line counts and visibility change the size hint, so the layout is told. update() then
    // repaints the background in the possibly changed accent.
    updateGeometry();
    update();
}

void VazeOffloadProgressBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A slightly smaller corner radius in compact form, with the accent faded to 12 % for the fill
    // and 40 % for the border.
    VazeGlassPainter::paintShape(painter, QRectF(rect()), compact_ ? 10 : 11,
                                 VazeSuiteColors::faded(accent_, 0.12), VazeSuiteColors::faded(accent_, 0.4));
}

} // namespace VevoZov
