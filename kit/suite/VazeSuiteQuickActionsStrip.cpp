/*
 * Builds a bar of one-click chips from the static table kChips and keeps it in step with the
 * host's state. The constructor makes one capsule per table row, so chips_[i] always pairs with
 * kChips[i]. refresh() then works out each chip's visibility, label, tooltip and colours from
 * currentApp_, vmSummary_, killStatus_, language_ and compact_. It runs after the constructor,
 * after each setter except setOnFeedback, and on each show. A click calls trigger(index), which
 * sends the row's command through the bus and turns the result into a message for onFeedback_.
 * empty_, set by refresh, drives the size hints, the painting and whether the row is shown.
 */
#include "suite/VazeSuiteQuickActionsStrip.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "localization/VazeLocalizationStore.h"
#include "suite/VazeSuiteCommandBus.h"
#include "suite/VazeSuiteViewParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace VevoZov {
namespace {

// Rule for when a chip may appear once its group is shown: always shows it; withFrozenApps shows
// it only when the frozen count is at least 1; whenFull shows it only when the strip is not
// compact.
enum class Shown : std::uint8_t {
    always,
    withFrozenApps,
    whenFull
};

// One chip's row in the table. target picks the group and the receiving app, and kind is the
// command sent. bringToFront is passed to the bus. Each EN/TR pair is chosen by vazeText with
// language_, and tint is called again at every refresh.
struct Chip {
    VazeSuiteApp target;
    Shown shown;
    const char16_t* titleEN;
    const char16_t* titleTR;
    const char* symbol;
    const QColor& (*tint)();
    const char16_t* helpEN;
    const char16_t* helpTR;
    VazeSuiteCommandKind kind;
    bool bringToFront;
    const char16_t* successEN;
    const char16_t* successTR;
};

// In the order shown: the memory manager's group, the process killer's, the system monitor's.
const Chip kChips[] = {
    {VazeSuiteApp::vazeRAM, Shown::always, u"Smart RAM Offload", u"Akıllı RAM Aç", "bolt.fill",
     VazeSuiteColors::violet, u"Trigger VazeRAM smart memory offload in the background",
     u"Arka planda VazeRAM akıllı bellek rahatlatmayı çalıştır", VazeSuiteCommandKind::ramSmartOffload, false,
     u"Sent Smart RAM Offload to VazeRAM", u"VazeRAM Akıllı RAM Açma tetiklendi"},
    {VazeSuiteApp::vazeRAM, Shown::withFrozenApps, u"Thaw Apps", u"Donukları Uyandır", "sun.max.fill",
     VazeGlassTokens::warning, u"Resume all apps frozen by VazeRAM",
     u"VazeRAM tarafından dondurulan tüm uygulamaları uyandır", VazeSuiteCommandKind::ramThawAll, false,
     u"Sent Thaw All command to VazeRAM", u"VazeRAM tüm donukları uyandırma komutu gönderildi"},
    {VazeSuiteApp::vazeRAM, Shown::whenFull, u"Virtual Disk Lab", u"Sanal Disk Lab",
     "externaldrive.badge.timemachine", VazeSuiteColors::violet, u"Open VazeRAM Virtual Disk & mmap Pool Lab",
     u"VazeRAM Sanal Disk ve Bellek Havuzu Laboratuvarını aç", VazeSuiteCommandKind::ramOpenDiskLab, true,
     u"Opening VazeRAM Virtual Disk Lab", u"VazeRAM Sanal Disk Laboratuvarı açılıyor"},
    {VazeSuiteApp::vazeKill, Shown::always, u"Kill Frozen", u"Donmuşları Öldür", "xmark.octagon.fill",
     VazeGlassTokens::danger, u"Terminate unresponsive or frozen apps via VazeKill",
     u"Yanıt vermeyen/donmuş uygulamaları VazeKill ile sonlandır", VazeSuiteCommandKind::killAllFrozen, false,
     u"Sent Kill All Frozen command to VazeKill",
     u"VazeKill'e donmuş uygulamaları öldürme komutu gönderildi"},
    {VazeSuiteApp::vazeKill, Shown::always, u"Target Window", u"Pencere Hedefle", "scope",
     VazeSuiteColors::pink, u"Activate VazeKill crosshair to click-kill any frozen window",
     u"Herhangi bir donmuş pencereyi tıklayıp öldürmek için VazeKill nişangahını aç",
     VazeSuiteCommandKind::killOpenCrosshair, false, u"VazeKill window targeter activated",
     u"VazeKill pencere hedefleme nişangahı açıldı"},
    {VazeSuiteApp::vazeKill, Shown::always, u"Quick Kill HUD", u"Hızlı Öldür HUD", "bolt.circle.fill",
     VazeSuiteColors::pink, u"Toggle VazeKill floating Quick Kill HUD",
     u"VazeKill yüzen Hızlı Öldürme panelini aç/kapat", VazeSuiteCommandKind::killToggleQuickHUD, false,
     u"Toggled VazeKill Quick HUD", u"VazeKill Hızlı Öldür HUD açıldı/kapatıldı"},
    {VazeSuiteApp::vazeKill, Shown::whenFull, u"24h Usage", u"24s Analiz", "chart.bar.xaxis",
     VazeSuiteColors::pink, u"Open VazeKill 24h CPU / RAM / Disk analytics",
     u"VazeKill 24 saatlik CPU / RAM / Disk analizini aç", VazeSuiteCommandKind::killOpenAnalytics24h, true,
     u"Opening VazeKill 24h Analytics", u"VazeKill 24 Saatlik Analiz açılıyor"},
    {VazeSuiteApp::vazePulse, Shown::always, u"Pulse HUD", u"Pulse HUD", "rectangle.inset.topright.filled",
     VazeSuiteColors::cyan, u"Show or hide the VazePulse floating desktop telemetry HUD",
     u"VazePulse masaüstü yüzen sensör HUD'unu aç/kapat", VazeSuiteCommandKind::pulseToggleHUD, false,
     u"Toggled VazePulse Floating HUD", u"VazePulse Masaüstü HUD açıldı/kapatıldı"},
    {VazeSuiteApp::vazePulse, Shown::whenFull, u"Thermals & Fan", u"Sıcaklık & Fan", "thermometer.medium",
     VazeSuiteColors::cyan, u"Open VazePulse live thermal sensors, fan RPM & power view",
     u"VazePulse canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç",
     VazeSuiteCommandKind::pulseOpenThermalsPower, true, u"Opening VazePulse Thermals & Power",
     u"VazePulse Sıcaklık ve Fan ekranı açılıyor"},
};

// Position of the Kill Frozen row in kChips. Only that row gets the problematic count and the
// emphasised colours, so this must move with the row if the table is reordered.
constexpr int kKillFrozen = 3;

// Reads the table's UTF-16 literals up to their terminating zero.
QString fromTable(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

// Builds the widget tree only once. Everything that depends on state is left to the refresh() at
// the end, so until then the chips have no label.
VazeSuiteQuickActionsStrip::VazeSuiteQuickActionsStrip(VazeSuiteApp currentApp,
                                                       std::optional<VazeVirtualMemorySummary> vmSummary,
                                                       std::optional<VazeKillLiveStatus> killStatus,
                                                       VazeLanguage language, bool compact,
                                                       Feedback onFeedback, QWidget* parent,
                                                       VazeSuiteCommandBus* bus)
    : QWidget(parent), currentApp_(currentApp), vmSummary_(std::move(vmSummary)),
      killStatus_(std::move(killStatus)), language_(language), compact_(compact),
      onFeedback_(std::move(onFeedback)), bus_(bus) {
    setObjectName(QStringLiteral("suiteQuickActionsStrip"));
    // A fixed vertical policy makes the strip take its height from sizeHint(), which follows the
    // content row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The row sits in a scroll area with both bars off. A strip narrower than its chips clips them
    // instead of squeezing them, and no bar ever adds height.
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    // The bar's own ground (or none, compact) shows through the scroll view.
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);

    // content becomes the scroll area's widget through setWidget below; the scroll area then owns
    // it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("stripContent"));
    row_ = new QHBoxLayout(content);
    row_->setAlignment(Qt::AlignVCenter);

    titleGroup_ = new QWidget;
    titleGroup_->setObjectName(QStringLiteral("stripTitle"));
    auto* titleRow = new QHBoxLayout(titleGroup_);
    titleRow->setContentsMargins(0, 0, 2, 0);
    titleRow->setSpacing(5);
    titleRow->addWidget(
        new VazeSymbolLabel(QStringLiteral("square.grid.2x2.fill"), 10, VazeGlassTokens::textMuted()));
    title_ = new VazeSuiteTextLine(VazeFonts::system(10.5, QFont::Bold), VazeGlassTokens::textMuted());
    // The row scrolls rather than cut its title.
    title_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(title_);
    row_->addWidget(titleGroup_);

    // Chips are created in table order and never added or removed later; refresh only hides them.
    for (int index = 0; index < static_cast<int>(std::size(kChips)); ++index) {
        auto* chip = new VazeSuiteCapsule;
        chip->setObjectName(rawValue(kChips[index].kind));
        chip->setSymbol(QLatin1String(kChips[index].symbol));
        // The index is captured by value so each click maps to its own table row. With this as the
        // context object, the connection ends when the strip is destroyed.
        connect(chip, &QAbstractButton::clicked, this, [this, index] { trigger(index); });
        chips_.append(chip);
        row_->addWidget(chip);
    }
    // The trailing stretch keeps the chips packed to the left when the strip is wider than they
    // are.
    row_->addStretch(1);
    scroll_->setWidget(content);
    // The scroll view fills what it holds with the window colour; the strip paints its own ground.
    content->setAutoFillBackground(false);
    refresh();
}

// Each setter down to setCompact stores its value and refreshes straight away, so the chips never
// show stale counts or text.
void VazeSuiteQuickActionsStrip::setCurrentApp(VazeSuiteApp app) {
    currentApp_ = app;
    refresh();
}

void VazeSuiteQuickActionsStrip::setVMSummary(const std::optional<VazeVirtualMemorySummary>& summary) {
    vmSummary_ = summary;
    refresh();
}

void VazeSuiteQuickActionsStrip::setKillStatus(const std::optional<VazeKillLiveStatus>& status) {
    killStatus_ = status;
    refresh();
}

void VazeSuiteQuickActionsStrip::setLanguage(VazeLanguage language) {
    language_ = language;
    refresh();
}

void VazeSuiteQuickActionsStrip::setCompact(bool compact) {
    compact_ = compact;
    refresh();
}

// No refresh here, because nothing on screen depends on the callback.
void VazeSuiteQuickActionsStrip::setOnFeedback(Feedback onFeedback) {
    onFeedback_ = std::move(onFeedback);
}

// Uses isHidden rather than isVisible, so chips count as shown even while the strip itself is off
// screen.
QList<VazeSuiteCapsule*> VazeSuiteQuickActionsStrip::shownChips() const {
    QList<VazeSuiteCapsule*> shown;
    for (VazeSuiteCapsule* chip : chips_)
        if (!chip->isHidden())
            shown.append(chip);
    return shown;
}

// Example: if the host is the memory manager and the killer is installed but the monitor is not,
// groupShown is {false, true, false} and empty_ ends false.
void VazeSuiteQuickActionsStrip::refresh() {
    // Checked in the order memory, killer, monitor; the host's own group never shows.
    bool groupShown[3] = {};
    const VazeSuiteApp groups[3] = {VazeSuiteApp::vazeRAM, VazeSuiteApp::vazeKill, VazeSuiteApp::vazePulse};
    empty_ = true;
    for (int g = 0; g < 3; ++g) {
        // A group shows only when it is not the host's own and isInstalled reports it. refresh
        // runs again on each show, so this check is redone.
        groupShown[g] = groups[g] != currentApp_ && isInstalled(groups[g]);
        empty_ = empty_ && !groupShown[g];
    }
    // A missing summary or status counts as 0, which hides Thaw Apps and removes Kill Frozen's
    // count and emphasis.
    const std::int64_t frozen = vmSummary_ ? vmSummary_->frozenAppCount : 0;
    const std::int64_t problematic = killStatus_ ? killStatus_->problematicCount : 0;

    // Compact mode uses 2 px sides and no vertical margin; full mode uses 14 px sides and 7 px top
    // and bottom.
    row_->setContentsMargins(compact_ ? 2 : 14, compact_ ? 0 : 7, compact_ ? 2 : 14, compact_ ? 0 : 7);
    row_->setSpacing(compact_ ? 6 : 8);
    titleGroup_->setVisible(!compact_);
    title_->setText(vazeText(QStringLiteral("Suite Actions"), QStringLiteral("Suite Hızlı İşlemler"),
                             std::nullopt, language_));

    const VazeSuiteCapsule::Style style{.font = VazeFonts::system(compact_ ? 10 : 11, QFont::DemiBold),
                                        .symbolSize = compact_ ? 10 : 11,
                                        .paddingX = compact_ ? 8.0 : 10.0,
                                        .paddingY = compact_ ? 4.0 : 5.0,
                                        .spacing = 5};
    for (int index = 0; index < chips_.size(); ++index) {
        const Chip& chip = kChips[index];
        VazeSuiteCapsule* widget = chips_[index];
        // Maps the chip's target to its index in groupShown. Any target other than memory or
        // killer falls into the monitor's slot 2.
        const int group = chip.target == VazeSuiteApp::vazeRAM    ? 0
                          : chip.target == VazeSuiteApp::vazeKill ? 1
                                                                  : 2;
        // Example: compact with frozen = 0 leaves only Smart RAM Offload of the memory group,
        // since Thaw Apps needs a frozen app and Virtual Disk Lab needs full mode.
        const bool shown = groupShown[group] && (chip.shown != Shown::withFrozenApps || frozen >= 1) &&
                           (chip.shown != Shown::whenFull || !compact_);
        // Only Kill Frozen carries a count that asks for attention.
        const bool counted =
            (index == kKillFrozen && problematic >= 1) || chip.shown == Shown::withFrozenApps;
        const bool emphasized = index == kKillFrozen && problematic >= 1;
        // The number is built for every chip, but it is only appended when counted is true.
        const QString count = QStringLiteral(" (") +
                              QString::number(chip.shown == Shown::withFrozenApps ? frozen : problematic) +
                              QLatin1Char(')');
        const QString title =
            vazeText(fromTable(chip.titleEN), fromTable(chip.titleTR), std::nullopt, language_);
        widget->setStyle(style);
        widget->setLabel(counted ? title + count : title);
        widget->setToolTip(vazeText(fromTable(chip.helpEN), fromTable(chip.helpTR), std::nullopt, language_));
        const QColor& tint = chip.tint();
        // An emphasised chip gets a stronger fill and border (0.3 and 0.65 instead of 0.14 and
        // 0.32) with white text; the others use their own tint as text colour.
        widget->setColors({.fill = VazeSuiteColors::faded(tint, emphasized ? 0.3 : 0.14),
                           .border = VazeSuiteColors::faded(tint, emphasized ? 0.65 : 0.32),
                           .ink = emphasized ? QColor(Qt::white) : tint});
        widget->setVisible(shown);
    }
    // When no group shows, the whole row is hidden and the size hints return 0×0, so the strip
    // takes no room.
    scroll_->setVisible(!empty_);
    // Margins, title visibility and labels change the content's size hint, so the layout must ask
    // again.
    updateGeometry();
    update();
}

// Falls back to the shared bus when none was injected. The command is sent even when no feedback
// callback is set.
void VazeSuiteQuickActionsStrip::trigger(int index) {
    const Chip& chip = kChips[index];
    VazeSuiteCommandBus& bus = bus_ ? *bus_ : VazeSuiteCommandBus::shared();
    const VazeSuiteSendResult result =
        bus.sendReportingResult(chip.kind, currentApp_, chip.target, std::nullopt, std::nullopt, std::nullopt,
                                true, chip.bringToFront);
    if (!onFeedback_)
        return;
    const QString raw = rawValue(chip.target);
    QString text;
    // Anything other than handedOver or notInstalled gets the generic failure text.
    if (result == VazeSuiteSendResult::handedOver)
        text = vazeText(fromTable(chip.successEN), fromTable(chip.successTR), std::nullopt, language_);
    else if (result == VazeSuiteSendResult::notInstalled)
        text = vazeText(raw + QStringLiteral(" is not installed"), raw + QStringLiteral(" kurulu değil"),
                        std::nullopt, language_);
    else
        // Installed or running, yet the command could not be handed over: saying "not installed" would send
        // the user to install what is there.
        text = vazeText(QStringLiteral("Could not send the command to ") + raw,
                        raw + QStringLiteral(" uygulamasına komut gönderilemedi"), std::nullopt, language_);
    // The local copy keeps the callable alive while it runs, even if it calls setOnFeedback or
    // destroys the strip.
    const auto feedback = onFeedback_;
    feedback(text);
}

QSize VazeSuiteQuickActionsStrip::sizeHint() const {
    if (empty_)
        return {0, 0};
    return scroll_->widget()->sizeHint();
}

// A minimum width of 0 lets the layout narrow the strip freely, with the scroll area clipping the
// chips, while the height stays that of the content.
QSize VazeSuiteQuickActionsStrip::minimumSizeHint() const {
    if (empty_)
        return {0, 0};
    return {0, scroll_->widget()->sizeHint().height()};
}

// Refreshing on show picks up apps installed or removed while the strip was hidden.
void VazeSuiteQuickActionsStrip::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

// Only the full bar paints the surface colour. In compact mode the parent's background shows
// through the transparent scroll view.
void VazeSuiteQuickActionsStrip::paintEvent(QPaintEvent*) {
    if (empty_ || compact_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), VazeGlassTokens::surface1());
}

} // namespace VevoZov
