#pragma once

#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <vector>

class MenuBarToolsPopoverView;
class QAction;
class QMenu;
class QSystemTrayIcon;
class StudioTrayPopup;
class ToolsStudioViewModel;

namespace VevoZov {
class VazeTrayHostWatcher;
}

// The studio's tray icon and its popup: the menu-bar popover shown in a frameless popup next to the icon.
// Qt speaks StatusNotifierItem when a watcher with a host is on the session bus at start, else XEmbed. An
// activation of the icon opens the popup, or closes it while open; a context menu runs the popover's main
// actions for hosts that show only menus. Without any tray host at start there is no icon: one warn line
// is logged and the studio runs alone (hasTrayIcon() says which) until a host appears, which then gets the
// icon.
class StudioMenuBarExtra : public QObject {
    Q_OBJECT

public:
    static inline const QString iconSymbol = QStringLiteral("wrench.and.screwdriver.fill");
    // The tools the popover lists under its quick-tools header, in order.
    static const std::vector<VedeRirurCore::ToolIdentifier>& quickTools();

    // openStudio opens or raises the studio window; quit ends the application.
    StudioMenuBarExtra(ToolsStudioViewModel& viewModel, std::function<void()> openStudio,
                       std::function<void()> quit = &QCoreApplication::quit, QObject* parent = nullptr);
    ~StudioMenuBarExtra() override;

    bool hasTrayIcon() const { return trayIcon_ != nullptr; }
    // Whether the icon is shown somewhere now: its host (the StatusNotifierItem watcher Qt handed it to, or
    // the XEmbed tray) is still there. Asked of the desktop at each call.
    bool isTrayIconShown() const;
    // Null without a tray host.
    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    StudioTrayPopup* popup() const { return popup_; }
    MenuBarToolsPopoverView* popover() const { return popover_; }
    QMenu* contextMenu() const { return menu_; }

    // What an activation of the icon does: opens the popup at the icon (or the pointer), or closes it.
    void togglePopup();
    void showPopup();
    void hidePopup();

private:
    // Makes and shows the icon if a tray host is there now; says whether it did.
    bool showTrayIcon();
    void buildMenu();
    void applyLanguage();

    ToolsStudioViewModel& viewModel_;
    std::function<void()> openStudio_;
    MenuBarToolsPopoverView* popover_;
    StudioTrayPopup* popup_;
    QMenu* menu_ = nullptr;
    QAction* pasteDetectAction_ = nullptr;
    QAction* pickColorAction_ = nullptr;
    QAction* openStudioAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    // Only while there is no icon.
    VevoZov::VazeTrayHostWatcher* hostWatcher_ = nullptr;
    // Which kind of host Qt chose for the icon, as it does, once, when the icon is made.
    bool statusNotifierIcon_ = false;
};
