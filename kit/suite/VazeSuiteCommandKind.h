/*
 * Declares the suite's command kinds once, as an X-macro list of pairs of a name and its carrying
 * application. That list is expanded into the enum, an array of every kind in list order, and the
 * table behind the lookups in VazeSuiteCommandKind.cpp. Because every expansion walks the same
 * list from the start, a kind's numeric value is also its position in allVazeSuiteCommandKinds and
 * its index in that table. Adding a kind takes one new X line plus raising the array's declared
 * size; the wire form is the name, so reordering the list changes only the numbers.
 */
#pragma once

#include "suite/VazeSuiteApp.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace VevoZov {

// The suite's closed command vocabulary: each kind and the application that carries it out (the kind's
// raw value starts with that application's short name). The raw value is the case name.
// clang-format off
#define VAZE_SUITE_COMMAND_KINDS(X) \
    X(ramSmartOffload, vazeRAM) \
    X(ramBalancedOffload, vazeRAM) \
    X(ramThawAll, vazeRAM) \
    X(ramFreezePID, vazeRAM) \
    X(ramOpenDiskLab, vazeRAM) \
    X(ramOpenAppFreezer, vazeRAM) \
    X(ramToggleHUD, vazeRAM) \
    X(killAllFrozen, vazeKill) \
    X(killOpenCrosshair, vazeKill) \
    X(killToggleQuickHUD, vazeKill) \
    X(killProcessTree, vazeKill) \
    X(killInspectPID, vazeKill) \
    X(killOpenAnalytics24h, vazeKill) \
    X(killOpenStartup, vazeKill) \
    X(killOpenPorts, vazeKill) \
    X(pulseToggleHUD, vazePulse) \
    X(pulseOpenMemoryDisk, vazePulse) \
    X(pulseOpenThermalsPower, vazePulse) \
    X(pulseStartThermalBenchmark, vazePulse) \
    X(voltToggleTopUp, vazeVolt) \
    X(voiceToggleDictation, vazeVoice) \
    X(torNewIdentity, vazeTor) \
    X(torToggleConnection, vazeTor) \
    X(proxyToggleCapture, vazeProxy) \
    X(notchToggleExpanded, vazeNotch) \
    X(manImportRequest, vazeMan) \
    X(playOpenMediaURL, vazePlay) \
    X(beamOpenSFTPHost, vazeBeam) \
    X(dnsToggleShield, vazeDNS) \
    X(dnsSwitchProfile, vazeDNS) \
    X(flowRunWorkflow, vazeFlow) \
    X(findQuickSearch, vazeFind) \
    X(readSaveURL, vazeRead) \
    X(waveOpenAudioFile, vazeWave) \
    X(canvasNewBoard, vazeCanvas) \
    X(designToggleRuler, vazeDesign) \
    X(musicTogglePlayPause, vazeMusic) \
    X(musicNextTrack, vazeMusic) \
    X(musicPreviousTrack, vazeMusic) \
    X(musicSetVolume, vazeMusic) \
    X(linkConnectDevice, vazeLink) \
    X(mixerToggleAppMute, vazeMixer) \
    X(mixerMuteAllActive, vazeMixer) \
    X(mixerUnmuteAll, vazeMixer) \
    X(mindAskPrompt, vazeMind) \
    X(mindIndexFolder, vazeMind) \
    X(mindToggleQuickBar, vazeMind) \
    X(mailCompose, vazeMail) \
    X(mailSyncNow, vazeMail) \
    X(mailOpenUnread, vazeMail) \
    X(dbOpenConnection, vazeDB) \
    X(dbRunQuery, vazeDB) \
    X(dbOpenSQLiteFile, vazeDB) \
    X(serveStartAll, vazeServe) \
    X(serveStopAll, vazeServe) \
    X(serveOpenSite, vazeServe) \
    X(serveParkFolder, vazeServe) \
    X(serveToggleTLS, vazeServe) \
    X(passLockVault, vazePass) \
    X(passUnlockVault, vazePass) \
    X(passQuickSearch, vazePass) \
    X(passCopyTOTP, vazePass) \
    X(passInjectEnv, vazePass) \
    X(containerRefresh, vazeContainer) \
    X(containerStartAll, vazeContainer) \
    X(containerStopAll, vazeContainer) \
    X(containerOpenLogs, vazeContainer) \
    X(containerPruneDangling, vazeContainer) \
    X(gitOpenRepo, vazeGit) \
    X(gitRefresh, vazeGit) \
    X(gitOpenWorktrees, vazeGit) \
    X(gitGenerateAICommit, vazeGit) \
    X(diskRefreshDrives, vazeDisk) \
    X(diskEjectAllExternal, vazeDisk) \
    X(diskInspectLocks, vazeDisk) \
    X(diskOpenFlasher, vazeDisk) \
    X(diskOpenBenchmark, vazeDisk) \
    X(sheetOpenFile, vazeSheet) \
    X(sheetRunSQL, vazeSheet) \
    X(sheetOpenDemo, vazeSheet) \
    X(wallToggleLockdown, vazeWall) \
    X(wallSetMode, vazeWall) \
    X(wallSwitchProfile, vazeWall) \
    X(wallBlockProcess, vazeWall) \
    X(wallOpenAudit, vazeWall) \
    X(wallSimulateAlert, vazeWall) \
    X(vmRefresh, vazeVM) \
    X(vmStartMachine, vazeVM) \
    X(vmStopMachine, vazeVM) \
    X(vmCreateSnapshot, vazeVM) \
    X(vmLaunchBurner, vazeVM) \
    X(photoOpenImage, vazePhoto) \
    X(photoQuickUpscale, vazePhoto) \
    X(photoRemoveBackground, vazePhoto) \
    X(photoOpenBatch, vazePhoto) \
    X(phoneScanDevices, vazePhone) \
    X(phoneStartBackup, vazePhone) \
    X(phoneExportMessages, vazePhone) \
    X(phoneOpenFiles, vazePhone) \
    X(rescueScanSnapshots, vazeRescue) \
    X(rescueStartCarve, vazeRescue) \
    X(rescueOpenRepair, vazeRescue) \
    X(rescueOpenDiskImage, vazeRescue) \
    X(vpnConnect, vazeVPN) \
    X(vpnDisconnect, vazeVPN) \
    X(vpnToggle, vazeVPN) \
    X(vpnSwitchTopology, vazeVPN) \
    X(vpnNewTorIdentity, vazeVPN) \
    X(vpnToggleKillSwitch, vazeVPN) \
    X(vpnImportURI, vazeVPN) \
    X(finderOpenPath, vazeFinder) \
    X(finderRevealPath, vazeFinder) \
    X(finderOpenDualPane, vazeFinder) \
    X(finderOpenDiff, vazeFinder) \
    X(finderOpenBatchRename, vazeFinder) \
    X(finderToggleShelf, vazeFinder) \
    X(backupRunAll, vazeBackup) \
    X(backupRunPlan, vazeBackup) \
    X(backupOpenTimeTravel, vazeBackup) \
    X(backupOpenVerify, vazeBackup) \
    X(backupBindVolume, vazeBackup) \
    X(focusStartTaskSession, vazeFocus) \
    X(focusOpenMiniHUD, vazeFocus) \
    X(focusTogglePause, vazeFocus) \
    X(focusStopSession, vazeFocus) \
    X(focusAddFiveMinutes, vazeFocus) \
    X(focusCompleteSession, vazeFocus) \
    X(focusToggleHUD, vazeFocus) \
    X(focusToggleShield, vazeFocus) \
    X(focusToggleAmbient, vazeFocus) \
    X(focusUndockFromTask, vazeFocus) \
    X(focusSyncProjectRules, vazeFocus) \
    X(taskOpenQuickCapture, vazeTask) \
    X(taskOpenMiniCompanion, vazeTask) \
    X(taskDockFocusHUD, vazeTask) \
    X(taskSelectTask, vazeTask) \
    X(taskCompleteTask, vazeTask) \
    X(taskRefreshFromFocus, vazeTask) \
    X(taskOpenToday, vazeTask)
// clang-format on

enum class VazeSuiteCommandKind : std::uint8_t {
// Enumerators take values 0, 1, 2 and so on in list order: ramSmartOffload is 0 and taskOpenToday
// is 138. The uint8_t underlying type leaves room for at most 256 kinds, and these numbers are
// what the kind table is indexed by.
#define VAZE_SUITE_KIND_CASE(name, app) name,
    VAZE_SUITE_COMMAND_KINDS(VAZE_SUITE_KIND_CASE)
#undef VAZE_SUITE_KIND_CASE
};

// The size must equal the number of X lines, 139 here. One more kind without raising it gives too
// many initializers and does not compile. One fewer leaves the last slot value-initialized to 0,
// ramSmartOffload, so that kind would then be listed twice and the raw-value scan would simply
// meet it again.
inline constexpr std::array<VazeSuiteCommandKind, 139> allVazeSuiteCommandKinds = {
#define VAZE_SUITE_KIND_ITEM(name, app) VazeSuiteCommandKind::name,
    VAZE_SUITE_COMMAND_KINDS(VAZE_SUITE_KIND_ITEM)
#undef VAZE_SUITE_KIND_ITEM
};

// Answers the kind's case name as text; for example, ramThawAll gives "ramThawAll". The envelope
// writes this under "kind", and vazeSuiteCommandKindFromRawValue reads it back. The argument must
// be one of the listed enumerators, because it indexes the table directly.
QString rawValue(VazeSuiteCommandKind kind);
// Exactly one of the 139 raw values (case-sensitive), else nothing.
std::optional<VazeSuiteCommandKind> vazeSuiteCommandKindFromRawValue(QStringView raw);
// The application that carries the command out.
VazeSuiteApp application(VazeSuiteCommandKind kind);

} // namespace VevoZov
