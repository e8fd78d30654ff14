#include "StudioWindow.h"

#include "MainToolsStudioView.h"
#include "StudioCommandMenu.h"
#include "StudioMenuBarExtra.h"
#include "ToolsStudioViewModel.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "chrome/VazeMenuAttachment.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "design/VazeButton.h"
#include "localization/VazeQtTranslations.h"

#include <QCloseEvent>
#include <QHBoxLayout>

StudioWindow::StudioWindow(ToolsStudioViewModel& viewModel, std::function<void()> quit, QWidget* parent)
    : QMainWindow(parent), viewModel_(viewModel), quit_(std::move(quit)),
      studio_(new MainToolsStudioView(viewModel, this)) {
    setObjectName(QStringLiteral("studio"));
    // The same in every language.
    setWindowTitle(title);
    setMinimumSize(MainToolsStudioView::kMinimumWidth, MainToolsStudioView::kMinimumHeight);
    resize(MainToolsStudioView::kDefaultWidth, MainToolsStudioView::kDefaultHeight);
    // The content puts the frameless chrome on the window that hosts it.
    setCentralWidget(studio_);

    menuButton_ = new VevoZov::VazeButton(QString(), VevoZov::VazeGlassButtonStyle{}, studio_->header());
    menuButton_->setObjectName(QStringLiteral("studioMenuButton"));
    menuButton_->setSymbol(menuSymbol);
    menuButton_->setToolTip(QStringLiteral("VedeRirur"));
    menuButton_->setFocusPolicy(Qt::NoFocus);
    studio_->header()->contentLayout()->addWidget(menuButton_);

    menu_ = new StudioCommandMenu(
        viewModel, [this] { close(); }, [this] { quit_(); }, this);
    attachment_ = new VevoZov::VazeMenuAttachment(menu_, this, menuButton_);

    // Qt's own texts and windows (right-click menus, dialogs) follow the studio's language.
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this,
            [this] { VevoZov::vazeApplyQtLanguage(viewModel_.language()); });
    VevoZov::vazeApplyQtLanguage(viewModel_.language());
}

StudioWindow::~StudioWindow() = default;

void StudioWindow::setTray(StudioMenuBarExtra* tray) {
    tray_ = tray;
}

void StudioWindow::openStudio() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    VevoZov::VazeAppActivationDelegate::bringStudioWindowToFront();
}

void StudioWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Each showing hands the view model the opener again, as the tray popup's does.
    const QPointer<StudioWindow> self(this);
    viewModel_.bindStudioWindowOpener([self] {
        if (self)
            self->openStudio();
    });
}

void StudioWindow::closeEvent(QCloseEvent* event) {
    // Hidden, not destroyed: the view model and every tool's state stay for the next opening.
    event->accept();
    if (!tray_ || !tray_->hasTrayIcon())
        quit_();
}
