/*
 * Logs one launch line through a replaceable writer and, after a fixed delay, fronts the studio
 * window, found as the first shown normal top-level widget in window-creation order. The reopen
 * rule fronts that window when one is shown and otherwise posts vazeReopenStudioWindow. Fronting
 * clears only the minimised state, then shows, raises and activates.
 */
#include "chrome/VazeAppActivationDelegate.h"

#include "foundation/VazeAppLogger.h"
#include "foundation/VazeAppVersion.h"
#include "platform/VazeNotificationCenter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace VevoZov {

namespace {

// The default writer: info level, category "lifecycle", on the logger shared under the given name.
void writeThroughLogger(const QString& appName, const QString& message) {
    VazeAppLogger::shared(appName)->info(message, QStringLiteral("lifecycle"));
}

// A normal top-level window may be the studio; tool panels, dialogs, popups, tooltips and splash screens
// never.
bool mayBeStudioWindow(const QWidget* widget) {
    // windowType must equal Qt::Window exactly, which drops dialogs, tools, popups, tooltips and
    // splash screens; a minimised window still counts as visible.
    return widget && widget->isWindow() && widget->windowType() == Qt::Window && widget->isVisible() &&
           !widget->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

// The bundle info is read once here; setBundleInfo only affects launches after it.
VazeAppActivationDelegate::VazeAppActivationDelegate(QObject* parent)
    : QObject(parent), launchLineWriter_(writeThroughLogger), bundleInfo_(VazeAppVersion::mainBundleInfo()) {}

void VazeAppActivationDelegate::setBundleInfo(const QVariantMap& bundleInfo) {
    bundleInfo_ = bundleInfo;
}

void VazeAppActivationDelegate::setLaunchLineWriter(LaunchLineWriter writer) {
    launchLineWriter_ = std::move(writer);
}

QString VazeAppActivationDelegate::applicationName() {
    // Qt answers the application name for an unset display name, and the process name for an unset name.
    return QGuiApplication::applicationDisplayName();
}

QString VazeAppActivationDelegate::launchMessage(const QString& appName, const QString& version,
                                                 const QString& build, const QString& systemName) {
    // ("Kit", "1.2", "34", "Distro 1") gives "Kit v1.2 (34) launched (Linux, Distro 1)".
    return QStringLiteral("%1 v%2 (%3) launched (Linux, %4)").arg(appName, version, build, systemName);
}

void VazeAppActivationDelegate::applicationDidFinishLaunching() {
    const QString name = applicationName();
    const VazeAppVersion version = VazeAppVersion::current(bundleInfo_);
    // An empty writer skips the line; the fronting still runs.
    if (launchLineWriter_)
        launchLineWriter_(name, launchMessage(name, version.shortVersion, version.buildNumber,
                                              QSysInfo::prettyProductName()));
    // Precise, so "0.1 s later" never means 95 ms.
    QTimer::singleShot(frontingDelay, Qt::PreciseTimer, this, [] { bringStudioWindowToFront(); });
}

bool VazeAppActivationDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (hasVisibleWindows)
        bringStudioWindowToFront();
    else
        VazeNotificationCenter::defaultCenter().post(vazeReopenStudioWindow);
    return true;
}

void VazeAppActivationDelegate::reopen() {
    applicationShouldHandleReopen(studioWindow() != nullptr);
}

QWidget* VazeAppActivationDelegate::studioWindow() {
    // The windows in the order they were created, as the design walks the application's window list.
    for (QWindow* handle : QGuiApplication::topLevelWindows()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == handle && mayBeStudioWindow(widget))
                return widget;
        }
    }
    return nullptr;
}

bool VazeAppActivationDelegate::bringStudioWindowToFront() {
    QWidget* window = studioWindow();
    if (!window)
        return false;
    bringToFront(window);
    return true;
}

void VazeAppActivationDelegate::bringToFront(QWidget* window) {
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace VevoZov
