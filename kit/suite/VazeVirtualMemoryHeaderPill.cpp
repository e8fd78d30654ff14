/*
 * Keeps a header capsule in step with a virtual-memory summary. Each setter that changes what is
 * shown stores its value and calls refresh. Refresh takes the colour, symbol, label and tooltip
 * from the static helpers, so the widget and any other caller of those helpers agree. A click runs
 * a copy of the tap callback or, when none is set, launches the memory application.
 */
#include "suite/VazeVirtualMemoryHeaderPill.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLocalizationStore.h"
#include "suite/VazeSuiteApp.h"

namespace VevoZov {

VazeVirtualMemoryHeaderPill::VazeVirtualMemoryHeaderPill(const VazeVirtualMemorySummary& summary,
                                                         VazeLanguage language, std::function<void()> onTap,
                                                         QWidget* parent)
    : VazeSuiteCapsule({.font = VazeFonts::monospaced(11, QFont::DemiBold),
                        .symbolSize = 11,
                        .paddingX = 9,
                        .paddingY = 4,
                        .spacing = 5,
                        .dotSize = 6},
                       parent),
      summary_(summary), language_(language), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("virtualMemoryHeaderPill"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            // The callback is copied before it runs, so a callback that calls setOnTap and
            // replaces onTap_ still runs to its end from its own copy.
            const auto tap = onTap_;
            tap();
        } else {
            launch(VazeSuiteApp::vazeRAM);
        }
    });
    refresh();
}

void VazeVirtualMemoryHeaderPill::setSummary(const VazeVirtualMemorySummary& summary) {
    summary_ = summary;
    refresh();
}

void VazeVirtualMemoryHeaderPill::setLanguage(VazeLanguage language) {
    language_ = language;
    refresh();
}

// This changes only what a click does. Nothing shown depends on it, so no refresh follows.
void VazeVirtualMemoryHeaderPill::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
}

bool VazeVirtualMemoryHeaderPill::isExpanded(const VazeVirtualMemorySummary& summary) {
    return summary.activeDiskPoolCount >= 1 || summary.mountedSparseDiskCount > 0 ||
           summary.mountedRAMDiskCount > 0;
}

// The order of the tests decides the colour. Critical pressure wins over an active expansion, and
// an active expansion wins over warning pressure, so a summary with pools and warning pressure is
// violet.
QColor VazeVirtualMemoryHeaderPill::pillColor(const VazeVirtualMemorySummary& summary) {
    if (summary.pressureLevel == QLatin1String("critical"))
        return VazeGlassTokens::danger();
    if (isExpanded(summary))
        return VazeSuiteColors::violet();
    if (summary.pressureLevel == QLatin1String("warning"))
        return VazeGlassTokens::warning();
    return VazeSuiteColors::cyan();
}

QString VazeVirtualMemoryHeaderPill::title(const VazeVirtualMemorySummary& summary, VazeLanguage language) {
    const QString word =
        vazeText(QStringLiteral("VM"), QStringLiteral("Sanal Bellek"), std::nullopt, language);
    const QString badge = summary.compactBadgeText();
    // When nothing is active, the compact badge is empty and the title reads "VM ON" in English.
    // Otherwise it is the word, a colon and the badge text.
    return badge.isEmpty() ? word + QStringLiteral(" ON") : word + QStringLiteral(": ") + badge;
}

void VazeVirtualMemoryHeaderPill::refresh() {
    const QColor color = pillColor(summary_);
    // Fill, border and ink all come from the one pillColor result, faded to 0.2 and 0.45 for fill
    // and border, so they always show the same state.
    setColors({.fill = VazeSuiteColors::faded(color, 0.2),
               .border = VazeSuiteColors::faded(color, 0.45),
               .ink = color});
    setSymbol(isExpanded(summary_) ? QStringLiteral("externaldrive.badge.timemachine")
                                   : QStringLiteral("memorychip"));
    setLabel(title(summary_, language_));
    setToolTip(vazeText(QStringLiteral("Virtual Memory active — click to open VazeRAM"),
                        QStringLiteral("Sanal Bellek aktif — VazeRAM ile yönetmek için tıklayın"),
                        std::nullopt, language_));
}

} // namespace VevoZov
