#pragma once

#include "localization/VazeLanguage.h"
#include "suite/VazeRAMLiveStatus.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace VevoZov {

class VazeButton;
class VazeSuiteActivityIndicator;
class VazeSuiteCapsule;
class VazeSuiteGaugeBar;
class VazeSuiteTextLine;
class VazeSymbolLabel;

// The live progress of a memory offload run of four steps: its state, step and phase, a bar, the byte
// sizes and percentage, an optional detail line, the four step pills (not in the compact form), and
// Cancel while running or a dismiss button after. Driven by its setters; the host passes each new record,
// and every text and colour is worked out once per change.
class VazeOffloadProgressBanner : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    VazeOffloadProgressBanner(const VazeRAMOffloadLiveProgress& progress, VazeLanguage language, bool compact,
                              Action onCancel, Action onDismiss, QWidget* parent = nullptr);

    void setProgress(const VazeRAMOffloadLiveProgress& progress);
    void setLanguage(VazeLanguage language);
    void setCompact(bool compact);
    void setOnCancel(Action onCancel);
    void setOnDismiss(Action onDismiss);

    // Success for a completed summary, else danger or warning by the exact pressure word, else violet.
    static QColor accentColor(const VazeRAMOffloadLiveProgress& progress);
    // The fraction as a whole percentage with "%"; a fraction that is not finite shows 0 %.
    static QString percentText(double fractionCompleted);

    enum class StepState : std::uint8_t {
        done,
        active,
        pending
    };
    static StepState stepState(const VazeRAMOffloadLiveProgress& progress, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    VazeRAMOffloadLiveProgress progress_;
    VazeLanguage language_;
    bool compact_;
    Action onCancel_;
    Action onDismiss_;
    QColor accent_;

    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    VazeSuiteActivityIndicator* spinner_ = nullptr;
    VazeSymbolLabel* seal_ = nullptr;
    VazeSuiteCapsule* stepBadge_ = nullptr;
    VazeSuiteTextLine* phaseTitle_ = nullptr;
    VazeSuiteTextLine* bytes_ = nullptr;
    VazeSuiteTextLine* percent_ = nullptr;
    VazeButton* cancel_ = nullptr;
    VazeSuiteCapsule* dismiss_ = nullptr;
    VazeSuiteGaugeBar* bar_ = nullptr;
    VazeSuiteTextLine* detail_ = nullptr;
    QWidget* steps_ = nullptr;
    QList<VazeSuiteCapsule*> stepPills_;
};

} // namespace VevoZov
