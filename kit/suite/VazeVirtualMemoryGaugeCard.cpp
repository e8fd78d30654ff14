/*
 * Shows a card that sums up physical and virtual memory, swap, disk pools, virtual disks, and RAM
 * disks or frozen apps, with up to three command buttons sent to VazeRAM. The constructor builds a
 * header (title badges plus buttons, placed by a private two-item layout), two gauges in one
 * adaptive grid and four stat pills in another, and keeps pointers to their text lines and bars.
 * Each setter that changes what is shown stores its input and calls `refresh`, which recomputes
 * every text, colour and visibility from the stored summary. A button click passes its row index
 * to `sendCommand`, which looks the command up in a fixed table and reports success through the
 * feedback callback.
 */
#include "suite/VazeVirtualMemoryGaugeCard.h"

#include "design/VazeButton.h"
#include "design/VazeFlowLayout.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeByteFormatter.h"
#include "localization/VazeLocalizationStore.h"
#include "suite/VazeSuiteCommandBus.h"
#include "suite/VazeSuiteLiveRecord.h"
#include "suite/VazeSuiteViewParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace VevoZov {
namespace {

// The gap between badges and buttons. It is horizontal when they share a row and vertical when the
// buttons drop below.
constexpr int kHeaderSpacing = 8;

// The title badges beside the buttons when both fit on one row at their ideal widths, else the buttons
// below the badges.
class HeaderLayout : public QLayout {
public:
    // The layout holds exactly two items in a fixed order: badges at index 0 and buttons at index
    // 1. Every sizing method indexes items_[0] and items_[1] directly, so both items must be in
    // place before any sizing call.
    HeaderLayout(QWidget* badges, QWidget* buttons, QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        addWidget(badges);
        addWidget(buttons);
    }
    // Deletes only the layout items it owns. The widgets stay with their parent.
    ~HeaderLayout() override {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < items_.size() ? items_[index] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Height comes from a dry run of `arrange` that places nothing, so the measured height and the
    // actual placement always agree.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // With the buttons hidden, QSize() has a height of -1, so the max yields the badge height.
    // Example: badges 200x20 and buttons 180x24 give 200 + 8 + 180 = 388 by 24.
    QSize sizeHint() const override {
        const QSize badges = items_[0]->sizeHint();
        const QSize buttons = buttonsShown() ? items_[1]->sizeHint() : QSize();
        const int width = badges.width() + (buttonsShown() ? kHeaderSpacing + buttons.width() : 0);
        return {width, std::max(badges.height(), buttons.height())};
    }
    // The wider of the two minimums is enough for the stacked arrangement. The height is whatever
    // that width needs.
    QSize minimumSize() const override {
        const int width = std::max(items_[0]->minimumSize().width(), items_[1]->minimumSize().width());
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

    // Whether the badges and the buttons share one row at this width.
    bool fitsInOneRow(int width) const { return sizeHint().width() <= width; }

private:
    // A hidden button row counts as empty, so it takes neither space nor spacing in any branch.
    bool buttonsShown() const { return !items_[1]->isEmpty(); }

    // Returns the height used at the rect's width; with apply false it only measures. The one-row
    // test compares the width with the summed ideal widths from `sizeHint`.
    int arrange(const QRect& rect, bool apply) const {
        QLayoutItem* badges = items_[0];
        QLayoutItem* buttons = items_[1];
        const QSize buttonSize = buttonsShown() ? buttons->sizeHint() : QSize(0, 0);
        // Example with badges at 200 and buttons at 180: a width of 388 or more keeps one row, and
        // at 387 the buttons move below.
        if (fitsInOneRow(rect.width())) {
            // The badges take all the width the buttons leave. Both parts are centred vertically
            // in the taller of the two.
            const int badgesWidth = rect.width() - (buttonsShown() ? kHeaderSpacing + buttonSize.width() : 0);
            const int badgesHeight = badges->heightForWidth(badgesWidth);
            const int height = std::max(badgesHeight, buttonSize.height());
            if (apply) {
                badges->setGeometry(
                    QRect(rect.left(), rect.top() + (height - badgesHeight) / 2, badgesWidth, badgesHeight));
                // The buttons are pinned to the right edge at their ideal size; rect.right() + 1
                // is the first pixel past the rect.
                if (buttonsShown())
                    buttons->setGeometry(QRect(rect.right() + 1 - buttonSize.width(),
                                               rect.top() + (height - buttonSize.height()) / 2,
                                               buttonSize.width(), buttonSize.height()));
            }
            return height;
        }
        // Stacked case: the badges take the full width, and the buttons go below, left-aligned and
        // clipped to the width when wider.
        const int badgesHeight = badges->heightForWidth(rect.width());
        if (apply) {
            badges->setGeometry(QRect(rect.left(), rect.top(), rect.width(), badgesHeight));
            if (buttonsShown())
                buttons->setGeometry(QRect(rect.left(), rect.top() + badgesHeight + kHeaderSpacing,
                                           std::min(buttonSize.width(), rect.width()), buttonSize.height()));
        }
        // Example: badges 40 high and buttons 24 high give 40 + 8 + 24 = 72.
        return badgesHeight + (buttonsShown() ? kHeaderSpacing + buttonSize.height() : 0);
    }

    QList<QLayoutItem*> items_;
};

// A stat pill's ground: surface1 in a rounded rectangle of radius 8.
class PillGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints only the rounded ground with a transparent border. The pill's text lines draw over
    // it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 8, VazeGlassTokens::surface1(),
                                     Qt::transparent);
    }
};

QString joined(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}

// Each side is formatted separately, so used and total may come out in different units.
QString usage(std::int64_t used, std::int64_t total) {
    return VazeByteFormatter::format(used) + QStringLiteral(" / ") + VazeByteFormatter::format(total);
}

// The percent is rounded by vazeSuiteRoundedPercent before the sign is appended.
QString percentText(double percent) {
    return QString::number(vazeSuiteRoundedPercent(percent)) + QLatin1Char('%');
}

// One entry per action button, picked by the index each button passes to `sendCommand`. Null
// confirmation texts mean no feedback is shown.
struct ButtonRow {
    VazeSuiteCommandKind kind;
    bool bringToFront;
    const char16_t* confirmationEN;
    const char16_t* confirmationTR;
};

// The order must match the indices 0, 1 and 2 given to the offload, thaw and disk lab buttons in
// buildHeader. Only the disk lab entry brings VazeRAM to the front, and it has no confirmation.
const ButtonRow kButtonRows[] = {
    {VazeSuiteCommandKind::ramSmartOffload, false, u"Triggered VazeRAM Smart RAM Offload",
     u"VazeRAM Akıllı RAM Açma tetiklendi"},
    {VazeSuiteCommandKind::ramThawAll, false, u"Sent Thaw All to VazeRAM",
     u"VazeRAM donukları uyandırma komutu gönderildi"},
    {VazeSuiteCommandKind::ramOpenDiskLab, true, nullptr, nullptr},
};

} // namespace

// All child widgets are built before `refresh` runs, because `refresh` writes through the pointers
// that the build methods set. The bus may be null, in which case `sendCommand` uses the shared
// bus.
VazeVirtualMemoryGaugeCard::VazeVirtualMemoryGaugeCard(const VazeVirtualMemorySummary& summary,
                                                       VazeLanguage language, const QColor& accentColor,
                                                       VazeSuiteApp sourceApp, Feedback onFeedback,
                                                       QWidget* parent, VazeSuiteCommandBus* bus)
    : VazeGlassCard(14, 13, parent), summary_(summary), language_(language), accentColor_(accentColor),
      sourceApp_(sourceApp), onFeedback_(std::move(onFeedback)), bus_(bus) {
    setObjectName(QStringLiteral("virtualMemoryGaugeCard"));
    QVBoxLayout* content = contentLayout();
    content->setSpacing(10);
    content->addWidget(buildHeader());

    auto* gauges = new QWidget;
    // The two gauges share a row only when each column can be at least 256 wide with 14 between
    // them (or wider, if a gauge's ideal width is larger). Otherwise they stack.
    auto* gaugeGrid = new VazeSuiteAdaptiveGrid(256, 14, 10, gauges);
    gaugeGrid->addWidget(buildGauge(physical_, QStringLiteral("physical")));
    gaugeGrid->addWidget(buildGauge(virtual_, QStringLiteral("virtual")));
    content->addWidget(gauges);

    auto* stats = new QWidget;
    // Example, assuming no pill's ideal width exceeds 155: at 500 wide, three columns need 3 × 155
    // + 2 × 8 = 481, which fits, and four would need 644. So three pills sit on the first row and
    // one on the second.
    auto* statGrid = new VazeSuiteAdaptiveGrid(155, 8, 8, stats);
    statGrid->addWidget(buildStatPill(swap_, QStringLiteral("swap")));
    statGrid->addWidget(buildStatPill(pools_, QStringLiteral("pools")));
    statGrid->addWidget(buildStatPill(disks_, QStringLiteral("disks")));
    statGrid->addWidget(buildStatPill(frozen_, QStringLiteral("frozen")));
    content->addWidget(stats);
    // The stretch keeps the content at the top when the card is taller than it needs to be.
    content->addStretch(1);
    // Fills every text and colour from the initial summary before the card is first shown.
    refresh();
}

// Builds the title, the status badge and the third badge in a flow layout, and the three buttons
// in a row, then hands both to HeaderLayout.
QWidget* VazeVirtualMemoryGaugeCard::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));

    auto* badges = new QWidget;
    badges->setObjectName(QStringLiteral("titleBadges"));
    auto* flow = new VazeFlowLayout(7, 5, badges);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    titleSymbol_ = new VazeSymbolLabel(QStringLiteral("externaldrive.badge.timemachine"), 14);
    title_ = new VazeSuiteTextLine(VazeFonts::system(12, QFont::Bold), VazeGlassTokens::textPrimary());
    title_->setObjectName(QStringLiteral("title"));
    titleRow->addWidget(titleSymbol_);
    titleRow->addWidget(title_);
    flow->addWidget(title);
    // The designated initialisers leave symbolSize, dotSize and radius at their defaults. Both
    // badges are therefore full capsules with no symbol and no dot.
    statusBadge_ = new VazeSuiteCapsule(
        {.font = VazeFonts::monospaced(9.5, QFont::Bold), .paddingX = 7, .paddingY = 2, .spacing = 0});
    statusBadge_->setObjectName(QStringLiteral("statusBadge"));
    statusBadge_->setBadge(true);
    flow->addWidget(statusBadge_);
    thirdBadge_ = new VazeSuiteCapsule(
        {.font = VazeFonts::system(9.5, QFont::DemiBold), .paddingX = 6, .paddingY = 2, .spacing = 0});
    thirdBadge_->setObjectName(QStringLiteral("thirdBadge"));
    thirdBadge_->setBadge(true);
    flow->addWidget(thirdBadge_);

    buttons_ = new QWidget;
    buttons_->setObjectName(QStringLiteral("actionButtons"));
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Buttons start without text; `refresh` sets their labels in the current language. Each click
    // handler captures its index into kButtonRows, so the table order decides which command a
    // button sends.
    const auto button = [&](const QString& name, const QString& symbol, int index) {
        auto* b = new VazeButton(QString(), VazeGlassButtonStyle{});
        b->setObjectName(name);
        b->setSymbol(symbol);
        b->setLabelFont(VazeFonts::system(10, QFont::Bold));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, [this, index] { sendCommand(index); });
        row->addWidget(b);
        return b;
    };
    offloadButton_ = button(QStringLiteral("smartOffloadButton"), QStringLiteral("bolt.fill"), 0);
    thawButton_ = button(QStringLiteral("thawButton"), QStringLiteral("sun.max.fill"), 1);
    diskLabButton_ =
        button(QStringLiteral("diskLabButton"), QStringLiteral("externaldrive.badge.timemachine"), 2);

    // Given the header as its parent, the layout installs itself on it. The badges go in as item 0
    // and the buttons as item 1, which `arrange` depends on.
    new HeaderLayout(badges, buttons_, header);
    return header;
}

// Sets the given Gauge's title, value and bar pointers. The object names derive from name, for
// example physicalTitle, physicalValue and physicalBar.
QWidget* VazeVirtualMemoryGaugeCard::buildGauge(Gauge& gauge, const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name + QStringLiteral("Gauge"));
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    gauge.title = new VazeSuiteTextLine(VazeFonts::system(10, QFont::Bold), VazeGlassTokens::textSecondary());
    gauge.title->setObjectName(name + QStringLiteral("Title"));
    gauge.value =
        new VazeSuiteTextLine(VazeFonts::monospaced(10.5, QFont::DemiBold), VazeGlassTokens::textPrimary());
    gauge.value->setObjectName(name + QStringLiteral("Value"));
    row->addWidget(gauge.title);
    row->addStretch(1);
    row->addWidget(gauge.value);
    column->addLayout(row);
    // Under the stub rule a gauge at 0% still shows a start at least 4 wide, over a track of white
    // at 8% opacity.
    gauge.bar =
        new VazeSuiteGaugeBar(VazeSuiteGaugeBar::Rule::stub, 6, VazeSuiteColors::faded(Qt::white, 0.08));
    gauge.bar->setObjectName(name + QStringLiteral("Bar"));
    column->addWidget(gauge.bar);
    return widget;
}

// Sets the given pill's label, value and detail pointers and stacks those three lines on a rounded
// ground.
QWidget* VazeVirtualMemoryGaugeCard::buildStatPill(StatPill& pill, const QString& name) {
    auto* widget = new PillGround;
    widget->setObjectName(name + QStringLiteral("Pill"));
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(9, 7, 9, 7);
    column->setSpacing(2);
    pill.label = new VazeSuiteTextLine(VazeFonts::system(9.5), VazeGlassTokens::textMuted());
    pill.label->setObjectName(name + QStringLiteral("Label"));
    pill.value =
        new VazeSuiteTextLine(VazeFonts::monospaced(10.5, QFont::Bold), VazeGlassTokens::textPrimary());
    pill.value->setObjectName(name + QStringLiteral("Value"));
    // Long byte values shrink to 80% of the font size before anything is cut.
    pill.value->setMinimumScale(0.8);
    pill.detail = new VazeSuiteTextLine(VazeFonts::system(9), VazeGlassTokens::textSecondary());
    pill.detail->setObjectName(name + QStringLiteral("Detail"));
    // The detail lists names, cut in the middle so both ends stay visible.
    pill.detail->setElideMode(Qt::ElideMiddle);
    for (VazeSuiteTextLine* line : {pill.label, pill.value, pill.detail}) {
        // The Ignored horizontal policy lets the pill be narrower than its text. The grid decides
        // the column widths, and the lines cut their text instead of widening the column.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(line);
    }
    column->addStretch(1);
    return widget;
}

// This setter and the next three recompute everything through `refresh`. setOnFeedback does not,
// since it changes nothing that is drawn.
void VazeVirtualMemoryGaugeCard::setSummary(const VazeVirtualMemorySummary& summary) {
    summary_ = summary;
    refresh();
}

void VazeVirtualMemoryGaugeCard::setLanguage(VazeLanguage language) {
    language_ = language;
    refresh();
}

void VazeVirtualMemoryGaugeCard::setAccentColor(const QColor& color) {
    accentColor_ = color;
    refresh();
}

void VazeVirtualMemoryGaugeCard::setSourceApp(VazeSuiteApp app) {
    sourceApp_ = app;
    refresh();
}

void VazeVirtualMemoryGaugeCard::setOnFeedback(Feedback onFeedback) {
    onFeedback_ = std::move(onFeedback);
}

// Priority order: critical pressure first; then any active disk pool, sparse disk or RAM disk;
// then any swap in use; otherwise success. For example, swap in use together with a mounted RAM
// disk gives violet, not cyan.
QColor VazeVirtualMemoryGaugeCard::statusColor(const VazeVirtualMemorySummary& summary) {
    if (summary.pressureLevel == QLatin1String("critical"))
        return VazeGlassTokens::danger();
    if (summary.activeDiskPoolCount > 0 || summary.mountedSparseDiskCount > 0 ||
        summary.mountedRAMDiskCount >= 1)
        return VazeSuiteColors::violet();
    if (summary.swapUsedBytes >= 1)
        return VazeSuiteColors::cyan();
    return VazeGlassTokens::success();
}

QString VazeVirtualMemoryGaugeCard::text(const QString& en, const QString& tr) const {
    return vazeText(en, tr, std::nullopt, language_);
}

// Button visibility is checked again each time the card is shown, so a change in what isInstalled
// reports is picked up without a new summary.
void VazeVirtualMemoryGaugeCard::showEvent(QShowEvent* event) {
    refreshButtons();
    VazeGlassCard::showEvent(event);
}

void VazeVirtualMemoryGaugeCard::refresh() {
    const VazeVirtualMemorySummary& s = summary_;
    const QColor status = statusColor(s);

    titleSymbol_->setColor(status);
    title_->setText(text(QStringLiteral("Virtual Memory & VazeRAM Pools"),
                         QStringLiteral("Sanal Bellek & VazeRAM Havuzları")));
    statusBadge_->setLabel(s.isAnyVirtualMemoryActive()
                               ? text(QStringLiteral("ACTIVE"), QStringLiteral("AÇIK"))
                               : text(QStringLiteral("STANDBY"), QStringLiteral("HAZIR")));
    // The fill is the status colour at 22% opacity, with the full colour as ink. The invalid
    // border means no border.
    statusBadge_->setColors({.fill = VazeSuiteColors::faded(status, 0.22), .border = {}, .ink = status});
    // VazeRAM running takes precedence over allocated capacity. When neither holds, the old label
    // and colours stay but the badge is hidden below.
    if (s.isVazeRAMRunning) {
        thirdBadge_->setLabel(QStringLiteral("VazeRAM Live"));
        thirdBadge_->setColors({.fill = VazeSuiteColors::faded(VazeGlassTokens::success(), 0.18),
                                .border = {},
                                .ink = VazeGlassTokens::success()});
    } else if (s.totalVirtualAllocatedBytes() >= 1) {
        thirdBadge_->setLabel(text(QStringLiteral("Effective: "), QStringLiteral("Efektif: ")) +
                              VazeByteFormatter::format(s.totalEffectiveMemoryCapacityBytes()));
        thirdBadge_->setColors(
            {.fill = VazeGlassTokens::surface2(), .border = {}, .ink = VazeGlassTokens::textSecondary()});
    }
    thirdBadge_->setVisible(s.isVazeRAMRunning || s.totalVirtualAllocatedBytes() >= 1);

    offloadButton_->setText(text(QStringLiteral("Smart Offload"), QStringLiteral("Akıllı RAM Aç")));
    const QString frozenCount = QString::number(s.frozenAppCount);
    thawButton_->setText(text(QStringLiteral("Thaw (") + frozenCount + QLatin1Char(')'),
                              QStringLiteral("Uyandır (") + frozenCount + QLatin1Char(')')));
    diskLabButton_->setText(QStringLiteral("Disk Lab"));
    // Runs after the thaw label is set, because the thaw button's visibility depends on the same
    // frozenAppCount.
    refreshButtons();

    physical_.title->setText(text(QStringLiteral("Physical RAM"), QStringLiteral("Fiziksel RAM")));
    physical_.value->setText(usage(s.physicalUsedBytes, s.physicalTotalBytes) + QStringLiteral(" (") +
                             percentText(s.physicalUsedPercent()) + QLatin1Char(')'));
    // The percent becomes a fraction; the stub rule then holds it within 0...1.
    physical_.bar->setFraction(s.physicalUsedPercent() / 100);
    physical_.bar->setFillColors(accentColor_, VazeSuiteColors::faded(accentColor_, 0.55));

    virtual_.title->setText(text(QStringLiteral("Virtual RAM Area (Swap + VazeRAM)"),
                                 QStringLiteral("Sanal RAM Alanı (Swap + VazeRAM)")));
    // With nothing allocated, the value reads as standby rather than "0 B / 0 B".
    virtual_.value->setText(s.totalVirtualAllocatedBytes() < 1
                                ? text(QStringLiteral("0 B (Standby)"), QStringLiteral("0 B (Boşta)"))
                                : usage(s.totalVirtualUsedBytes(), s.totalVirtualAllocatedBytes()) +
                                      QStringLiteral(" (") + percentText(s.virtualUsedPercent()) +
                                      QLatin1Char(')'));
    virtual_.bar->setFraction(s.virtualUsedPercent() / 100);
    virtual_.bar->setFillColors(status, VazeSuiteColors::faded(status, 0.55));

    // "Swap" and "Encrypted" name no platform: the same words in both languages, like "Plain".
    swap_.label->setText(s.swapFileCount < 1 ? QStringLiteral("Swap")
                                             : QStringLiteral("Swap (") + QString::number(s.swapFileCount) +
                                                   QLatin1Char(')'));
    swap_.value->setText(usage(s.swapUsedBytes, s.swapTotalBytes));
    // The value dims when no swap is used and turns cyan when any byte is, matching the swap case
    // in statusColor.
    swap_.value->setColor(s.swapUsedBytes < 1 ? VazeGlassTokens::textSecondary() : VazeSuiteColors::cyan());
    // The detail is empty when there is no swap total, which hides the line at the end of
    // `refresh`.
    swap_.detail->setText(
        s.swapTotalBytes < 1 ? QString()
                             : percentText(s.swapUsedPercent()) + QStringLiteral(" • ") +
                                   (s.swapEncrypted ? QStringLiteral("Encrypted") : QStringLiteral("Plain")));

    // Shared by the pools and disks pills when their counts are below one.
    const QString off = text(QStringLiteral("Off"), QStringLiteral("Kapalı"));
    pools_.label->setText(text(QStringLiteral("mmap Disk Pools"), QStringLiteral("Disk Bellek Havuzu")));
    pools_.value->setText(
        s.activeDiskPoolCount < 1 ? off : usage(s.diskPoolActualDiskBytes, s.diskPoolVirtualBytes));
    pools_.value->setColor(s.activeDiskPoolCount < 1 ? VazeGlassTokens::textMuted()
                                                     : VazeSuiteColors::violet());
    pools_.detail->setText(joined(s.diskPoolNames));

    disks_.label->setText(text(QStringLiteral("Virtual Disk"), QStringLiteral("Sanal Disk")));
    disks_.value->setText(
        s.mountedSparseDiskCount < 1 ? off : usage(s.sparseDiskActualBytes, s.sparseDiskVirtualBytes));
    disks_.value->setColor(s.mountedSparseDiskCount < 1 ? VazeGlassTokens::textMuted()
                                                        : VazeSuiteColors::teal());
    disks_.detail->setText(joined(s.sparseDiskNames));

    frozen_.label->setText(text(QStringLiteral("RAM-Disk / Frozen"), QStringLiteral("RAM-Disk / Donuk")));
    // With no RAM disk mounted, the value is the frozen app count, for example "3 frozen" in
    // English. With one or more mounted, it is the RAM disks' total size.
    frozen_.value->setText(s.mountedRAMDiskCount < 1
                               ? QString::number(s.frozenAppCount) + QLatin1Char(' ') +
                                     text(QStringLiteral("frozen"), QStringLiteral("donuk"))
                               : VazeByteFormatter::format(s.ramDiskTotalBytes));
    frozen_.value->setColor(s.mountedRAMDiskCount > 0 || s.frozenAppCount >= 1
                                ? VazeGlassTokens::warning()
                                : VazeGlassTokens::textMuted());
    // Reclaimed bytes take precedence over the RAM disk names. With neither, the detail is empty
    // and gets hidden.
    frozen_.detail->setText(s.reclaimedFromFrozenBytes >= 1
                                ? QStringLiteral("↓ ") + VazeByteFormatter::format(s.reclaimedFromFrozenBytes)
                                : joined(s.ramDiskNames));
    // Empty details are hidden, so a pill with no detail drops that line.
    for (const StatPill* pill : {&swap_, &pools_, &disks_, &frozen_})
        pill->detail->setVisible(!pill->detail->text().isEmpty());
}

// Without VazeRAM installed the whole button row is hidden. HeaderLayout then treats it as empty
// and gives the badges the full width.
void VazeVirtualMemoryGaugeCard::refreshButtons() {
    buttons_->setVisible(isInstalled(VazeSuiteApp::vazeRAM));
    thawButton_->setVisible(summary_.frozenAppCount >= 1);
}

void VazeVirtualMemoryGaugeCard::sendCommand(int index) {
    // The index comes only from the three button handlers, so it is always 0, 1 or 2.
    const ButtonRow& row = kButtonRows[index];
    // Uses the bus given at construction, or the shared one when none was given.
    VazeSuiteCommandBus& bus = bus_ ? *bus_ : VazeSuiteCommandBus::shared();
    const bool sent = bus.send(row.kind, sourceApp_, VazeSuiteApp::vazeRAM, std::nullopt, std::nullopt,
                               std::nullopt, true, row.bringToFront);
    // Nothing is shown for a command that was not handed over, nor for the disk lab.
    if (sent && row.confirmationEN && onFeedback_) {
        // The callback is copied before the call, so the call still completes if the callback
        // replaces onFeedback_ through setOnFeedback.
        const auto feedback = onFeedback_;
        feedback(text(QString::fromUtf16(row.confirmationEN), QString::fromUtf16(row.confirmationTR)));
    }
}

} // namespace VevoZov
