#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <functional>

class QSocketNotifier;
class ToolsStudioViewModel;

namespace VevoZov {
class VazeMessageWindow;
}

// SIGTERM (a session ending), SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed) end the event
// loop instead of the process, so that what is unsaved gets its last try; a second one ends the process.
// One the process started with ignored (nohup) stays ignored, and SIGPIPE is ignored. Installed for the
// object's life, one at a time, what was there before restored after; the handler only writes to a pipe that
// the GUI thread reads.
class StudioTermination : public QObject {
    Q_OBJECT

public:
    explicit StudioTermination(QObject* parent = nullptr);
    ~StudioTermination() override;

    bool received() const { return received_; }
    // After the last try: where a signal asked the run to end (also one that came during the try), the
    // process ends as that signal ends it by default, so that whoever started it sees how it ended;
    // otherwise returns.
    void endAsTheSignalWould() const;

signals:
    void requested();

private:
    QSocketNotifier* notifier_ = nullptr;
    bool received_ = false;
};

// The end of a run, after the event loop: what is unsaved is tried until `deadline`; each choice still not
// kept goes to standard error and the log as one line, and, unless a signal ended the run, to a message
// window in the studio's language with OK only, handed to `show` (which runs it). Nothing is saved after
// it. True when something was not kept.
bool studioSaveBeforeExit(ToolsStudioViewModel& viewModel, QDeadlineTimer deadline,
                          const StudioTermination& termination,
                          const std::function<void(VevoZov::VazeMessageWindow&)>& show);
