#pragma once

#include "design/VazeGlassCard.h"
#include "localization/VazeLanguage.h"
#include "suite/VazeSuiteApp.h"
#include "suite/VazeVirtualMemorySummary.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace VevoZov {

class VazeButton;
class VazeSuiteCapsule;
class VazeSuiteCommandBus;
class VazeSuiteGaugeBar;
class VazeSuiteTextLine;
class VazeSymbolLabel;

// A glass card of a virtual-memory summary: a header of badges (title, ACTIVE or STANDBY, VazeRAM live or the
// effective capacity) with buttons that send commands to the memory application while it is installed, the
// physical and virtual gauges, and four stat pills (swap, disk pools, virtual disks, RAM disks and frozen
// applications). Driven by its setters; every text, colour and fraction is worked out once per change, and
// the installation is checked again at each change and each show.
class VazeVirtualMemoryGaugeCard : public VazeGlassCard {
    Q_OBJECT

public:
    using Feedback = std::function<void(const QString&)>;

    // Commands go through `bus`, the process-wide command bus when none is given.
    VazeVirtualMemoryGaugeCard(const VazeVirtualMemorySummary& summary, VazeLanguage language,
                               const QColor& accentColor, VazeSuiteApp sourceApp, Feedback onFeedback,
                               QWidget* parent = nullptr, VazeSuiteCommandBus* bus = nullptr);

    void setSummary(const VazeVirtualMemorySummary& summary);
    void setLanguage(VazeLanguage language);
    void setAccentColor(const QColor& color);
    void setSourceApp(VazeSuiteApp app);
    void setOnFeedback(Feedback onFeedback);

    // Critical pressure, else violet while pools or disks are in use, else cyan while swap is used, else
    // success.
    static QColor statusColor(const VazeVirtualMemorySummary& summary);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct StatPill {
        VazeSuiteTextLine* label = nullptr;
        VazeSuiteTextLine* value = nullptr;
        VazeSuiteTextLine* detail = nullptr;
    };
    struct Gauge {
        VazeSuiteTextLine* title = nullptr;
        VazeSuiteTextLine* value = nullptr;
        VazeSuiteGaugeBar* bar = nullptr;
    };

    QWidget* buildHeader();
    QWidget* buildGauge(Gauge& gauge, const QString& name);
    QWidget* buildStatPill(StatPill& pill, const QString& name);
    void refresh();
    void refreshButtons();
    void sendCommand(int row);
    QString text(const QString& en, const QString& tr) const;

    VazeVirtualMemorySummary summary_;
    VazeLanguage language_;
    QColor accentColor_;
    VazeSuiteApp sourceApp_;
    Feedback onFeedback_;
    VazeSuiteCommandBus* bus_;

    VazeSymbolLabel* titleSymbol_ = nullptr;
    VazeSuiteTextLine* title_ = nullptr;
    VazeSuiteCapsule* statusBadge_ = nullptr;
    VazeSuiteCapsule* thirdBadge_ = nullptr;
    QWidget* buttons_ = nullptr;
    VazeButton* offloadButton_ = nullptr;
    VazeButton* thawButton_ = nullptr;
    VazeButton* diskLabButton_ = nullptr;
    Gauge physical_;
    Gauge virtual_;
    StatPill swap_;
    StatPill pools_;
    StatPill disks_;
    StatPill frozen_;
};

} // namespace VevoZov
