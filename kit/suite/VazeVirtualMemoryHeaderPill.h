#pragma once

#include "localization/VazeLanguage.h"
#include "suite/VazeSuiteViewParts.h"
#include "suite/VazeVirtualMemorySummary.h"

#include <QColor>
#include <QString>

#include <functional>

namespace VevoZov {

// A small capsule for a window's header that says whether virtual memory is in use: a dot, a symbol and
// "VM: <what is active>" in the colour of the memory's state. A click runs `onTap`, or without one starts
// (or brings forward) the memory application. Driven by its setters; it reads nothing itself.
class VazeVirtualMemoryHeaderPill : public VazeSuiteCapsule {
    Q_OBJECT

public:
    VazeVirtualMemoryHeaderPill(const VazeVirtualMemorySummary& summary, VazeLanguage language,
                                std::function<void()> onTap, QWidget* parent = nullptr);

    void setSummary(const VazeVirtualMemorySummary& summary);
    void setLanguage(VazeLanguage language);
    void setOnTap(std::function<void()> onTap);

    const VazeVirtualMemorySummary& summary() const { return summary_; }

    // Pools, sparse disks or RAM disks in use.
    static bool isExpanded(const VazeVirtualMemorySummary& summary);
    // Critical pressure, else the expansion's violet, else warning pressure, else cyan.
    static QColor pillColor(const VazeVirtualMemorySummary& summary);
    static QString title(const VazeVirtualMemorySummary& summary, VazeLanguage language);

private:
    void refresh();

    VazeVirtualMemorySummary summary_;
    VazeLanguage language_;
    std::function<void()> onTap_;
};

} // namespace VevoZov
