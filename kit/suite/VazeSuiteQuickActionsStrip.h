#pragma once

#include "localization/VazeLanguage.h"
#include "suite/VazeKillLiveStatus.h"
#include "suite/VazeSuiteApp.h"
#include "suite/VazeVirtualMemorySummary.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace VevoZov {

class VazeSuiteCapsule;
class VazeSuiteCommandBus;
class VazeSuiteTextLine;
class VazeSymbolLabel;

// One-click commands to the suite's memory manager, process killer and system monitor, as a bar with a
// title or, compact, as a bare row of small chips. The host's own chips and those of applications that are
// not installed are left out; with none left the strip shows nothing. Each chip sends through the command
// bus and reports the outcome to `onFeedback`. Driven by its setters; the installation is checked again at
// each change and each show.
class VazeSuiteQuickActionsStrip : public QWidget {
    Q_OBJECT

public:
    using Feedback = std::function<void(const QString&)>;

    // Commands go through `bus`, the process-wide command bus when none is given.
    VazeSuiteQuickActionsStrip(VazeSuiteApp currentApp, std::optional<VazeVirtualMemorySummary> vmSummary,
                               std::optional<VazeKillLiveStatus> killStatus, VazeLanguage language,
                               bool compact, Feedback onFeedback, QWidget* parent = nullptr,
                               VazeSuiteCommandBus* bus = nullptr);

    void setCurrentApp(VazeSuiteApp app);
    void setVMSummary(const std::optional<VazeVirtualMemorySummary>& summary);
    void setKillStatus(const std::optional<VazeKillLiveStatus>& status);
    void setLanguage(VazeLanguage language);
    void setCompact(bool compact);
    void setOnFeedback(Feedback onFeedback);

    // Whether any chip is shown.
    bool isEmpty() const { return empty_; }
    // The chips shown, in order.
    QList<VazeSuiteCapsule*> shownChips() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void trigger(int index);

    VazeSuiteApp currentApp_;
    std::optional<VazeVirtualMemorySummary> vmSummary_;
    std::optional<VazeKillLiveStatus> killStatus_;
    VazeLanguage language_;
    bool compact_;
    Feedback onFeedback_;
    VazeSuiteCommandBus* bus_;
    bool empty_ = true;

    QScrollArea* scroll_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QWidget* titleGroup_ = nullptr;
    VazeSuiteTextLine* title_ = nullptr;
    QList<VazeSuiteCapsule*> chips_;
};

} // namespace VevoZov
