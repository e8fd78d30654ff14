/*
 * Sets up the studio's tray presence: a popover view inside a popup, and a context menu whose four
 * actions call the popover's slots and are relabelled whenever the view model's language changes.
 * A tray icon is made only once a StatusNotifierItem host or an XEmbed tray is found. Until then a
 * host watcher retries on each of its signals and is dropped after the first success. A Trigger
 * activation shows or hides the popup, anchored at the icon's geometry and the cursor.
 */
#include "tray/StudioMenuBarExtra.h"

#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioTrayPopup.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/StudioPalette.h"

#include "design/VazeGlassMenu.h"
#include "design/VazeSymbols.h"
#include "foundation/VazeAppLogger.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeTrayHost.h"
#include "platform/VazeTrayHostWatcher.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QSystemTrayIcon>

using VedeRirurCore::ToolIdentifier;

namespace {

// The tray icon in the accent, which reads on light and dark panels alike, at the sizes hosts ask for.
QIcon trayIconImage() {
    QIcon icon;
    // The symbol is drawn at each of these pixel sizes, so a host can take whichever size it asks
    // for.
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(VevoZov::VazeSymbols::pixmap(StudioMenuBarExtra::iconSymbol, size, vedeRirurAccent()));
    return icon;
}

} // namespace

const std::vector<ToolIdentifier>& StudioMenuBarExtra::quickTools() {
    // Built once on the first call, so every caller gets the same list in the same order.
    static const std::vector<ToolIdentifier> tools{ToolIdentifier::jsonStudio,   ToolIdentifier::jwtInspector,
                                                   ToolIdentifier::regexTester,  ToolIdentifier::cronParser,
                                                   ToolIdentifier::colorAndWCAG, ToolIdentifier::generators};
    return tools;
}

StudioMenuBarExtra::StudioMenuBarExtra(ToolsStudioViewModel& viewModel, std::function<void()> openStudio,
                                       std::function<void()> quit, QObject* parent)
    : QObject(parent), viewModel_(viewModel), openStudio_(std::move(openStudio)),
      popover_(new MenuBarToolsPopoverView(viewModel, openStudio_, quickTools(), std::move(quit))),
      popup_(new StudioTrayPopup(popover_, popover_->titleLabel()->text())) {
    // When the popover asks to be dismissed, the popup is hidden.
    connect(popover_, &MenuBarToolsPopoverView::dismissRequested, this, &StudioMenuBarExtra::hidePopup);
    // The menu has to exist before showTrayIcon attaches it and before applyLanguage labels its
    // actions.
    buildMenu();
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, &StudioMenuBarExtra::applyLanguage);
    // The actions are created without text, so this call gives them their first labels.
    applyLanguage();

    // With an icon shown at once, no watcher is made.
    if (showTrayIcon())
        return;
    viewModel_.logger().log(VevoZov::VazeLogLevel::warn, QStringLiteral("lifecycle"),
                            QStringLiteral("No system tray host: running without a tray icon"));
    // A panel started after the studio (a studio launched at login) still gets the icon.
    hostWatcher_ = new VevoZov::VazeTrayHostWatcher(this);
    // A failed retry leaves the watcher in place for its next signal.
    connect(hostWatcher_, &VevoZov::VazeTrayHostWatcher::hostMayHaveAppeared, this, [this] {
        if (!showTrayIcon())
            return;
        viewModel_.logger().log(VevoZov::VazeLogLevel::info, QStringLiteral("lifecycle"),
                                QStringLiteral("A system tray host appeared: tray icon shown"));
        // deleteLater is used because this code runs inside the watcher's own signal; clearing the
        // pointer leaves no dangling watcher.
        hostWatcher_->deleteLater();
        hostWatcher_ = nullptr;
    });
}

bool StudioMenuBarExtra::showTrayIcon() {
    // Qt settles on StatusNotifierItem or XEmbed at its first look and keeps that answer, so it is asked
    // only once a host of either kind is there.
    const bool statusNotifier = VevoZov::VazeTrayHost::statusNotifierHostRegistered();
    // Neither kind of host is present, so QSystemTrayIcon is not asked yet and its answer stays
    // open.
    if (!statusNotifier && !VevoZov::VazeTrayHost::xembedTrayPresent())
        return false;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // Remembered so isTrayIconShown can ask the same kind of host later.
    statusNotifierIcon_ = statusNotifier;
    trayIcon_ = new QSystemTrayIcon(trayIconImage(), this);
    trayIcon_->setToolTip(QStringLiteral("VedeRirur"));
    trayIcon_->setContextMenu(menu_);
    // Only Trigger opens the popup; the context menu is shown through setContextMenu, and other
    // reasons are ignored.
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePopup();
    });
    trayIcon_->show();
    return true;
}

StudioMenuBarExtra::~StudioMenuBarExtra() {
    // The icon goes first, so no activation reaches a popup being torn down.
    delete trayIcon_;
    // The menu is made without a parent in buildMenu, so it is deleted here by hand.
    delete popup_;
    delete menu_;
}

bool StudioMenuBarExtra::isTrayIconShown() const {
    // Without an icon nothing is shown.
    if (!trayIcon_)
        return false;
    // A StatusNotifierItem icon shows only while its host stays registered.
    if (statusNotifierIcon_)
        return VevoZov::VazeTrayHost::statusNotifierHostRegistered();
    // On xcb an XEmbed icon depends on a tray being present.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return VevoZov::VazeTrayHost::xembedTrayPresent();
    // On other platforms Qt's own answer is used.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void StudioMenuBarExtra::buildMenu() {
    // Parentless, so the destructor owns it.
    menu_ = new VevoZov::VazeGlassMenu;
    menu_->setObjectName(QStringLiteral("trayMenu"));
    // Texts start empty; applyLanguage sets them.
    pasteDetectAction_ = menu_->addAction(QString(), popover_, &MenuBarToolsPopoverView::pasteAndDetect);
    pickColorAction_ = menu_->addAction(QString(), popover_, &MenuBarToolsPopoverView::pickScreenColor);
    menu_->addSeparator();
    openStudioAction_ = menu_->addAction(QString(), popover_, &MenuBarToolsPopoverView::openStudio);
    quitAction_ = menu_->addAction(QString(), popover_, &MenuBarToolsPopoverView::quit);
}

void StudioMenuBarExtra::applyLanguage() {
    const auto text = [this](const char* en, const char* tr) {
        // vazeText gets both the English and the Turkish text together with the view model's
        // current language.
        return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, viewModel_.language());
    };
    // "&" marks a mnemonic in a menu title; "&&" shows one.
    pasteDetectAction_->setText(
        text("Paste & Detect", "Yapıştır ve Algıla").replace(u'&', QStringLiteral("&&")));
    pickColorAction_->setText(text("Pick Screen Pixel Color", "Ekran Piksel Renk Damlatıcı"));
    openStudioAction_->setText(text("Open Studio", "Stüdyoyu Aç"));
    quitAction_->setText(text("Quit", "Çıkış"));
}

void StudioMenuBarExtra::togglePopup() {
    // Visibility decides whether the popup is hidden or shown.
    if (popup_->isVisible())
        hidePopup();
    else
        showPopup();
}

void StudioMenuBarExtra::showPopup() {
    // Each showing hands the view model the studio opener again, as the studio window's does.
    viewModel_.bindStudioWindowOpener(openStudio_);
    // With no tray icon an empty QRect is passed, and the cursor position is passed either way.
    popup_->popUp(trayIcon_ ? trayIcon_->geometry() : QRect(), QCursor::pos());
}

void StudioMenuBarExtra::hidePopup() {
    popup_->hide();
}
