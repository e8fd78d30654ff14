#include "StudioLaunch.h"
#include "StudioMenuBarExtra.h"
#include "StudioWindow.h"
#include "ToolsStudioViewModel.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassToolTip.h"
#include "foundation/VazeLaunchAtLogin.h"
#include "platform/VazeSingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <functional>

namespace {

const QString serviceName = QString::fromLatin1(VevoZov::VazeLaunchAtLogin::desktopID);
const QString objectPath = QStringLiteral("/com/zivureror/VedeRirur");

} // namespace

int runStudio() {
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    QApplication::setDesktopFileName(serviceName);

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
    if (outcome == VevoZov::VazeSingleInstance::Outcome::activationFailed) {
        std::fprintf(stderr, "VedeRirur is already running but did not answer: %s\n", qPrintable(error));
        return 1;
    }

    VevoZov::VazeFonts::installApplicationFont();
    VevoZov::VazeGlassToolTip::install();
    // Closing the studio window decides itself whether the application ends (see StudioWindow).
    QApplication::setQuitOnLastWindowClosed(false);
    ToolsStudioViewModel viewModel;
    if (outcome == VevoZov::VazeSingleInstance::Outcome::noSessionBus)
        viewModel.logger().warn(QStringLiteral("No session bus: running without the single-instance guard"),
                                QStringLiteral("lifecycle"));
    VevoZov::VazeAppActivationDelegate delegate;
    StudioWindow studio(viewModel);
    StudioMenuBarExtra tray(viewModel, [&studio] { studio.openStudio(); });
    studio.setTray(&tray);
    activate = [&delegate](const QVariantMap&) { delegate.reopen(); };
    studio.show();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
