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
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

int terminationPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationAsked = 0;
// A session ending, Ctrl+C in the terminal, the terminal closed.
constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A second signal ends the process as the default would: a studio whose event loop no longer turns still
// ends when asked twice.
void onTerminationSignal(int signal) {
    if (terminationAsked) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    terminationAsked = 1;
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
    terminationAsked = 0;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : terminationSignals)
        ::sigaction(signal, &action, nullptr);
}

StudioTermination::~StudioTermination() {
    if (!notifier_)
        return;
    for (const int signal : terminationSignals)
        ::signal(signal, SIG_DFL);
    delete notifier_;
    for (int& end : terminationPipe)
        ::close(std::exchange(end, -1));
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
