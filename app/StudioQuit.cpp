#include "StudioQuit.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "design/VazeMessageWindow.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

int terminationPipe[2] = {-1, -1};
// The first signal that asked, 0 before.
volatile std::sig_atomic_t terminationSignal = 0;
// A session ending, Ctrl+C in the terminal, the terminal closed.
constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What each was before, restored at the end; then SIGPIPE's.
struct sigaction previousActions[std::size(terminationSignals) + 1];

// A second signal ends the process as the default would: a studio whose event loop no longer turns still
// ends when asked twice.
void onTerminationSignal(int signal) {
    if (terminationSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    terminationSignal = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StudioTermination::StudioTermination(QObject* parent) : QObject(parent) {
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        received_ = true;
        emit requested();
    });
    terminationSignal = 0;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i) {
        ::sigaction(terminationSignals[i], nullptr, &previousActions[i]);
        // Ignored when the studio started (nohup, a script's background job): it stays ignored.
        if (previousActions[i].sa_handler != SIG_IGN)
            ::sigaction(terminationSignals[i], &action, nullptr);
    }
    // A reader of standard error that went away (a `| tee` ended by the same Ctrl+C) fails the write with
    // EPIPE instead of ending the studio before its last word reaches the log.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousActions[std::size(terminationSignals)]);
}

StudioTermination::~StudioTermination() {
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
        ::sigaction(terminationSignals[i], &previousActions[i], nullptr);
    ::sigaction(SIGPIPE, &previousActions[std::size(terminationSignals)], nullptr);
    delete notifier_;
    for (int& end : terminationPipe)
        ::close(std::exchange(end, -1));
}

void StudioTermination::endAsTheSignalWould() const {
    const int signal = terminationSignal;
    if (!notifier_ || !signal)
        return;
    // Nothing buffered is written by a default action.
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    std::raise(signal);
}

bool studioSaveBeforeExit(ToolsStudioViewModel& viewModel, QDeadlineTimer deadline,
                          const StudioTermination& termination,
                          const std::function<void(VevoZov::VazeMessageWindow&)>& show) {
    const QStringList unkept = viewModel.saveBeforeQuit(deadline);
    if (unkept.isEmpty())
        return false;
    // The isolates steer only how a line is drawn.
    for (const QString& line : unkept) {
        const QString plain = VevoZov::vazeWithoutDirectionMarks(line);
        std::fprintf(stderr, "VedeRirur: %s\n", plain.toUtf8().constData());
        viewModel.logger().error(plain, QStringLiteral("settings"));
    }
    if (termination.received())
        return true;
    const auto text = [&viewModel](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, viewModel.language());
    };
    VevoZov::VazeMessageWindow window(
        QApplication::applicationName(),
        text(QStringLiteral("Some choices were not kept"), QStringLiteral("Bazı seçimler kaydedilmedi")),
        unkept.join(u'\n'), text(QStringLiteral("OK"), QStringLiteral("Tamam")));
    window.setObjectName(QStringLiteral("unkeptChoices"));
    // A signal meanwhile (a session ending) closes it.
    QObject::connect(&termination, &StudioTermination::requested, &window, &QDialog::reject);
    show(window);
    return true;
}
