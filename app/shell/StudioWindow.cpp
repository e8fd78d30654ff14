#include "shell/StudioWindow.h"

#include "shell/MainToolsStudioView.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioCommandMenu.h"
#include "shell/StudioSidebar.h"
#include "tray/StudioMenuBarExtra.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/StudioPalette.h"

#include "chrome/VazeAppActivationDelegate.h"
#include "chrome/VazeMenuAttachment.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "design/VazeButton.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassTextMenu.h"
#include "localization/VazeLanguagePicker.h"
#include "localization/VazeLocalizationStore.h"
#include "localization/VazeQtTranslations.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
    fitToScreen();
    VevoZov::VazeFocusRing::install(vedeRirurAccent(), this);
    VevoZov::vazeShiftF10OpensMenus();
    // The window opens on the selected tool's row, ringed once a key comes.
    VevoZov::VazeFocusRing::focusWithoutRing(studio_->sidebar()->groupRow(viewModel_.selectedTool()));

    menuButton_ = new VevoZov::VazeButton(QString(), VevoZov::VazeGlassButtonStyle{}, studio_->header());
    menuButton_->setObjectName(QStringLiteral("studioMenuButton"));
    menuButton_->setSymbol(menuSymbol);
    studio_->header()->contentLayout()->addWidget(menuButton_);

    menu_ = new StudioCommandMenu(
        viewModel, [this] { close(); }, [this] { quit_(); }, this);
    attachment_ = new VevoZov::VazeMenuAttachment(menu_, this, menuButton_);

    // Qt's own texts and windows (standard dialog buttons, the file dialog) follow the studio's language.
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, [this] {
        VevoZov::vazeApplyQtLanguage(viewModel_.language());
        nameMenuButton();
    });
    VevoZov::vazeApplyQtLanguage(viewModel_.language());
    nameMenuButton();
    // The start-up suggestion is read once the window is on the screen, never before it shows.
    connect(this, &StudioWindow::firstPainted, &viewModel_,
            &ToolsStudioViewModel::refreshClipboardSuggestion);
    studio_->installEventFilter(this);
}

StudioWindow::~StudioWindow() = default;

void StudioWindow::nameMenuButton() {
    // Named for what it opens: the menu's own title is the studio's name in every language.
    menuButton_->setToolTip(VevoZov::vazeText(QStringLiteral("Command Menu"),
                                              QString::fromUtf8("Komut Menüsü"), std::nullopt,
                                              viewModel_.language()));
}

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

void StudioWindow::setVisible(bool visible) {
    // A window the user moved still has the position Qt calls automatic, so X11 window managers place it
    // anew when it maps again; a position set before showing is kept.
    if (!visible && isVisible())
        placement_ = saveGeometry();
    else if (visible && !isVisible() && !placement_.isEmpty())
        restoreGeometry(placement_);
    QMainWindow::setVisible(visible);
}

void StudioWindow::fitToScreen() {
    QScreen* shown = screen();
    if (!shown)
        return;
    if (!watchedScreen_ || watchedScreen_ != shown) {
        disconnect(availableChanged_);
        watchedScreen_ = shown;
        availableChanged_ =
            connect(shown, &QScreen::availableGeometryChanged, this, &StudioWindow::fitToScreen);
    }
    // On a screen smaller than the designed minimum the window still fits, and every control stays in
    // reach: the tool pages scroll.
    const QSize available = shown->availableGeometry().size();
    const QSize minimum =
        QSize(MainToolsStudioView::kMinimumWidth, MainToolsStudioView::kMinimumHeight).boundedTo(available);
    studio_->setMinimumSize(minimum);
    setMinimumSize(minimum);
    if (width() > available.width() || height() > available.height())
        resize(size().boundedTo(available));
}

void StudioWindow::showEvent(QShowEvent* event) {
    if (windowHandle() && !screenFollowed_) {
        screenFollowed_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &StudioWindow::fitToScreen);
    }
    fitToScreen();
    QMainWindow::showEvent(event);
    // Each showing hands the view model the opener again, as the tray popup's does.
    const QPointer<StudioWindow> self(this);
    viewModel_.bindStudioWindowOpener([self] {
        if (self)
            self->openStudio();
    });
}

bool StudioWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == studio_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, &StudioWindow::firstPainted);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool StudioWindow::focusNextPrevChild(bool next) {
    // The window buttons stand outside the content, yet Tab goes by the content's regions from them too.
    return studio_->moveFocus(next);
}

void StudioWindow::closeEvent(QCloseEvent* event) {
    // Hidden, not destroyed: the view model and every tool's state stay for the next opening.
    event->accept();
    // Decided now, not at start: a tray host that has gone since shows the icon nowhere, and a hidden
    // studio without it could only be reached by hotkey.
    if (!tray_ || !tray_->isTrayIconShown())
        quit_();
}
