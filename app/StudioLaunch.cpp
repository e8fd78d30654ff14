#include "StudioLaunch.h"
#include "StudioQuit.h"
#include "shell/StudioWindow.h"
#include "tray/StudioMenuBarExtra.h"
#include "viewmodel/StudioAccountLookup.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassToolTip.h"
#include "design/VazeMessageWindow.h"
#include "design/VazeSymbolCache.h"
#include "design/VazeSymbols.h"
#include "foundation/VazeAppLogger.h"
#include "foundation/VazeLaunchAtLogin.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"
#include "localization/VazeQtTranslations.h"
#include "platform/VazeSingleInstance.h"

#include <QApplication>

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

const QString serviceName = QString::fromLatin1(VevoZov::VazeLaunchAtLogin::desktopID);
const QString objectPath = QStringLiteral("/com/zivureror/VedeRirur");

// The running studio holds the name but did not answer (hung, or stopped): this launch cannot front it, so
// it says so where the user sees it and in the log, then leaves, unsuccessfully. A studio that answers
// meanwhile comes forward itself: the message closes and the launch ends as if it had answered at once.
int reportUnansweringStudio(VevoZov::VazeSingleInstance& instance, const QString& reason) {
    std::fprintf(stderr, "VedeRirur is already running but did not answer: %s\n", qPrintable(reason));
    VevoZov::VazeAppLogger::shared(QApplication::applicationName())
        ->error(QStringLiteral("Already running but did not answer: ") + reason, QStringLiteral("lifecycle"));
    const VevoZov::VazeLanguage language = VevoZov::VazeLanguage::current();
    // No studio window has given the application its language's direction (and Qt's texts) in this run.
    VevoZov::vazeApplyQtLanguage(language);
    VevoZov::VazeMessageWindow window(
        QApplication::applicationName(),
        VevoZov::vazeText(QStringLiteral("VedeRirur is already running but does not answer."),
                          QStringLiteral("VedeRirur zaten çalışıyor ama yanıt vermiyor."), std::nullopt,
                          language),
        VevoZov::vazeText(QStringLiteral("Wait a moment and try again, or end the running VedeRirur in your "
                                         "system monitor and start it anew."),
                          QStringLiteral("Biraz bekleyip yeniden deneyin ya da çalışan VedeRirur'u sistem "
                                         "izleyicisinden sonlandırıp yeniden başlatın."),
                          std::nullopt, language),
        VevoZov::vazeText(QStringLiteral("OK"), QStringLiteral("Tamam"), std::nullopt, language));
    bool answered = false;
    QObject::connect(&instance, &VevoZov::VazeSingleInstance::activatedLate, &window, [&] {
        answered = true;
        window.reject();
    });
    window.exec();
    return answered ? 0 : 1;
}

} // namespace

int runStudio(const std::function<StudioServices()>& makeServices) {
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    QApplication::setDesktopFileName(serviceName);

    // Slow first uses without side effects run beside the single-instance claim and the view model's start:
    // OpenSSL's generator (the start-up password and identifiers draw from it), the font database, which
    // lists every installed font before the first font can be chosen, and the monospaced family's
    // registration, done before any font is in use since registering a font empties the font cache.
    std::jthread warmUp([] {
        RAND_status();
        VevoZov::VazeFonts::systemFamily();
        VevoZov::VazeFonts::monospacedFamily();
    });

    // First of all: a second launch only fronts the running studio, before any hotkey, setting or log line.
    std::function<void(const QVariantMap&)> activate;
    VevoZov::VazeSingleInstance instance(serviceName, objectPath,
                                         [&activate](const QVariantMap& platformData) {
                                             if (activate)
                                                 activate(platformData);
                                         });
    QString error;
    const auto outcome = instance.claim(VevoZov::VazeSingleInstance::defaultTimeout, &error);
    if (outcome == VevoZov::VazeSingleInstance::Outcome::activatedOther)
        return 0;
    if (outcome == VevoZov::VazeSingleInstance::Outcome::activationFailed)
        return reportUnansweringStudio(instance, error);

    // The accounts and groups that tell a user private group from a shared one, read on a worker (again at
    // the window's activation); a check that meets a group-writable folder before the first read is in
    // waits for it. A slow account directory does not hold the studio's end: where a read still runs at the
    // end, the process ends without running static destructors under it.
    StudioAccountLookup::read();
    // A session ending, Ctrl+C or a closed terminal (SIGTERM, SIGINT, SIGHUP) ends the event loop, and the
    // end below runs without a window, then ends the process as that signal would have.
    StudioTermination termination;
    QObject::connect(&termination, &StudioTermination::requested, qApp, &QCoreApplication::quit);

    VevoZov::VazeGlassToolTip::install();
    // Closing the studio window decides itself whether the application ends (see StudioWindow).
    QApplication::setQuitOnLastWindowClosed(false);
    ToolsStudioViewModel viewModel(makeServices());
    warmUp.join();
    VevoZov::VazeFonts::installApplicationFont();
    // The first window's symbols as the last start drew them, instead of the theme's SVGs and glyph fonts.
    VevoZov::VazeSymbols::useDiskCache(VevoZov::VazeSymbolCache::defaultPath());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { VevoZov::VazeSymbols::saveDiskCache(); });
    if (outcome == VevoZov::VazeSingleInstance::Outcome::noSessionBus)
        viewModel.logger().warn(QStringLiteral("No session bus: running without the single-instance guard"),
                                QStringLiteral("lifecycle"));
    VevoZov::VazeAppActivationDelegate delegate;
    StudioWindow studio(viewModel);
    // The tray (its icon, menu and popover) is not on the first screen: it is made once that has painted.
    std::unique_ptr<StudioMenuBarExtra> tray;
    QObject::connect(&studio, &StudioWindow::firstPainted, &studio, [&] {
        tray = std::make_unique<StudioMenuBarExtra>(viewModel, [&studio] { studio.openStudio(); });
        studio.setTray(tray.get());
    });
    activate = [&delegate](const QVariantMap&) { delegate.reopen(); };
    studio.show();
    delegate.applicationDidFinishLaunching();
    const int code = QApplication::exec();

    // Quitting never drops a choice in silence: a last bounded try, the window still answering, then what
    // was not kept is told.
    const QDeadlineTimer deadline(ToolsStudioViewModel::quitSaveWait);
    studioSaveBeforeExit(viewModel, deadline, termination,
                         [](VevoZov::VazeMessageWindow& window) { window.exec(); });
    const auto end = deadline.deadline<std::chrono::steady_clock>();
    VevoZov::VazeAppLogger::finishAll(end);
    const bool lookupFinished = StudioAccountLookup::finishedBy(end);
    termination.endAsTheSignalWould();
    if (!lookupFinished) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
