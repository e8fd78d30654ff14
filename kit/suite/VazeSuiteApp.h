#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

// The maker's suite applications: case, raw value, symbol. The one table of the suite's names; the raw
// values, bundle identifiers and the Linux answers below are a contract between separately built
// applications (docs/suite-contract.md).
// clang-format off
#define VAZE_SUITE_APPS(X) \
    X(vazeKill, "VazeKill", "xmark.octagon.fill") \
    X(vazeRAM, "VazeRAM", "memorychip.fill") \
    X(vazePulse, "VazePulse", "waveform.path.ecg") \
    X(vazeNet, "VazeNet", "antenna.radiowaves.left.and.right") \
    X(vazeClean, "VazeClean", "sparkles") \
    X(vazeWake, "VazeWake", "cup.and.saucer.fill") \
    X(vazeFocus, "VazeFocus", "timer") \
    X(vazeTask, "VazeTask", "checklist.checked") \
    X(vazeMan, "VazeMan", "paperplane.fill") \
    X(vazeBeam, "VazeBeam", "arrow.left.arrow.right.circle.fill") \
    X(vazeTorrent, "VazeTorrent", "arrow.down.circle.fill") \
    X(vazeDownloader, "VazeDownloader", "arrow.down.to.line.circle.fill") \
    X(vazeCam, "VazeCam", "camera.aperture") \
    X(vazeVolt, "VazeVolt", "bolt.batteryblock.fill") \
    X(vazeNotch, "VazeNotch", "rectangle.topthird.inset.filled") \
    X(vazeTweak, "VazeTweak", "slider.horizontal.2.square.on.square") \
    X(vazeVoice, "VazeVoice", "waveform.and.mic") \
    X(vazePlay, "VazePlay", "play.rectangle.on.rectangle.fill") \
    X(vazeProxy, "VazeProxy", "network.badge.shield.half.filled") \
    X(vazeTerm, "VazeTerm", "terminal.fill") \
    X(vazeTor, "VazeTor", "shield.lefthalf.filled") \
    X(vazeDNS, "VazeDNS", "lock.shield.fill") \
    X(vazeFlow, "VazeFlow", "point.3.connected.trianglepath.dotted") \
    X(vazeFind, "VazeFind", "magnifyingglass.circle.fill") \
    X(vazeRead, "VazeRead", "book.pages.fill") \
    X(vazeWave, "VazeWave", "waveform.path") \
    X(vazeCanvas, "VazeCanvas", "scribble.variable") \
    X(vazeDesign, "VazeDesign", "ruler.fill") \
    X(vazeMusic, "VazeMusic", "music.note.list") \
    X(vazeLink, "VazeLink", "iphone.and.arrow.forward") \
    X(vazeMixer, "VazeMixer", "slider.horizontal.3") \
    X(vazeMind, "VazeMind", "brain.head.profile") \
    X(vazeMail, "VazeMail", "envelope.badge.shield.half.filled.fill") \
    X(vazeDB, "VazeDB", "cylinder.split.1x2.fill") \
    X(vazeServe, "VazeServe", "server.rack") \
    X(vazePass, "VazePass", "key.viewfinder") \
    X(vazeContainer, "VazeContainer", "shippingbox.fill") \
    X(vazeGit, "VazeGit", "arrow.triangle.branch") \
    X(vazeDisk, "VazeDisk", "externaldrive.fill.badge.checkmark") \
    X(vazeSheet, "VazeSheet", "tablecells.fill") \
    X(vazeWall, "VazeWall", "checkerboard.shield") \
    X(vazeVM, "VazeVM", "desktopcomputer.and.macbook") \
    X(vazePhoto, "VazePhoto", "camera.filters") \
    X(vazePhone, "VazePhone", "iphone.gen3.radiowaves.left.and.right") \
    X(vazeRescue, "VazeRescue", "externaldrive.badge.timemachine") \
    X(vazeSMART, "VazeSMART", "stethoscope") \
    X(vazeVPN, "VazeVPN", "checkmark.shield.fill") \
    X(vazeFinder, "VazeFinder", "folder.fill.badge.gearshape") \
    X(vazeBackup, "VazeBackup", "externaldrive.badge.checkmark")
// clang-format on

enum class VazeSuiteApp : std::uint8_t {
#define VAZE_SUITE_APP_CASE(name, raw, symbol) name,
    VAZE_SUITE_APPS(VAZE_SUITE_APP_CASE)
#undef VAZE_SUITE_APP_CASE
};

inline constexpr std::array<VazeSuiteApp, 49> allVazeSuiteApps = {
#define VAZE_SUITE_APP_ITEM(name, raw, symbol) VazeSuiteApp::name,
    VAZE_SUITE_APPS(VAZE_SUITE_APP_ITEM)
#undef VAZE_SUITE_APP_ITEM
};

// "VazeRAM" …; also the JSON form.
QString rawValue(VazeSuiteApp app);
// Exactly one of the 49 raw values (case-sensitive), else nothing.
std::optional<VazeSuiteApp> vazeSuiteAppFromRawValue(QStringView raw);
// "com.zivureror." + the raw value in lower case; also the application's session-bus name.
QString bundleIdentifier(VazeSuiteApp app);
// The raw value in lower case ("vazeram"): names the command file and the D-Bus object path's last part.
QString lowerCaseName(VazeSuiteApp app);
QString symbolName(VazeSuiteApp app);

// The installed desktop entry "<bundle identifier>.desktop": in $XDG_DATA_HOME/applications, then in each
// $XDG_DATA_DIRS folder's applications/; the first that exists, else nothing.
std::optional<QString> installedURL(VazeSuiteApp app);
bool isInstalled(VazeSuiteApp app);

// Running: a session-bus name equal to the bundle identifier ignoring case, else a process of this user
// whose /proc/<pid>/comm equals the raw value ignoring case.
bool isRunning(VazeSuiteApp app, const QDBusConnection& bus = QDBusConnection::sessionBus());

// GUI thread. A running application is asked to come forward (org.freedesktop.Application.Activate, not
// awaited); else an installed one is started from its entry's Exec, without a shell. False when there is
// nothing to ask or the request fails at once.
bool launch(VazeSuiteApp app, const QDBusConnection& bus = QDBusConnection::sessionBus());

} // namespace VevoZov
