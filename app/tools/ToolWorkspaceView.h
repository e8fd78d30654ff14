#pragma once

#include "localization/VazeLanguage.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class LatestOnlyWorker;
class QLabel;

// The base of every tool workspace (the page the studio shows for one tool). The pattern:
// - The constructor builds every widget once, with object names, then calls watch() with the change signals
//   of exactly the view-model properties the view reads (language is always watched).
// - Any of them changing schedules one refresh() on the next event-loop turn, so an action writing several
//   fields computes once. A hidden page only marks itself stale and refreshes when it is shown again.
// - refresh() reads the view model and updates the widgets in place: texts are relabelled, values written
//   back only when they differ (under QSignalBlocker), nothing is rebuilt.
// - Derived outputs whose input can be big go through a LatestOnlyWorker registered with addWorker(): the
//   outputs given there dim, and the working mark shows, while its result is pending for long.
// - Copies go through copyToClipboard(), which waits for pending results first.
class ToolWorkspaceView : public QWidget {
    Q_OBJECT

public:
    ~ToolWorkspaceView() override;

    ToolsStudioViewModel& viewModel() const { return viewModel_; }
    // Whether the page shows the view model as it is: no refresh waiting, no result pending, every output
    // panel filled. Tests and benchmarks wait for it.
    virtual bool isSettled() const;
    bool isStale() const { return stale_; }

Q_SIGNALS:
    // Emitted after each refresh.
    void refreshed();

protected:
    ToolWorkspaceView(ToolsStudioViewModel& viewModel, QWidget* parent);

    // Reads the view model and updates every widget in place.
    virtual void refresh() = 0;

    // Refreshes on each change notification of the given view-model signals.
    template <typename... Signals>
    void watch(Signals... changed) {
        (connectRefresh(changed), ...);
    }
    // Runs refresh() on the next event-loop turn; repeated calls before then run it once.
    void scheduleRefresh();
    // Runs a scheduled or stale refresh now.
    void flushRefresh();

    // The text of the pair in the view model's language.
    QString text(const QString& en, const QString& tr) const;
    VevoZov::VazeLanguage language() const;

    // The "Working…" mark, made once per view; shown while any registered worker is marked.
    QLabel* workingMark();
    // The worker's results feed `dependents`: they dim while it is marked.
    void addWorker(LatestOnlyWorker* worker, QList<QWidget*> dependents);
    // Runs action once every output is up to date: a scheduled refresh runs first, then pending results
    // arrive (the action sees the newest result, never an older one).
    void whenSettled(LatestOnlyWorker* worker, std::function<void()> action);
    // Writes the text to the clipboard through the view model's clipboard service, then shows the pair as a
    // (non-error) toast; an empty text leaves the clipboard as it is and says there was nothing to copy.
    void copyToClipboard(const QString& text, const QString& toastEN, const QString& toastTR);

    void showEvent(QShowEvent* event) override;

private:
    template <typename Signal>
    void connectRefresh(Signal changed) {
        connect(&viewModel_, changed, this, &ToolWorkspaceView::scheduleRefresh);
    }
    void runRefresh();
    void updateWorkingLook();

    ToolsStudioViewModel& viewModel_;
    bool scheduled_ = false;
    bool stale_ = true;
    QLabel* workingMark_ = nullptr;
    struct Registered {
        LatestOnlyWorker* worker;
        QList<QPointer<QWidget>> dependents;
    };
    QList<Registered> workers_;
};
