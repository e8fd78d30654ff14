#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class MainToolsStudioView;
class QScreen;
class StudioCommandMenu;
class StudioMenuBarExtra;
class ToolsStudioViewModel;

namespace VevoZov {
class VazeButton;
class VazeMenuAttachment;
} // namespace VevoZov

// The studio window: a frameless main window named "studio" around MainToolsStudioView, with the
// "VedeRirur" command menu on a button at the header's trailing end. Closing it hides it while a tray
// icon is really shown (the tray and the hotkeys can bring it back); without one it quits, since a hidden
// studio could only be reached by hotkey. After its first paint it asks for the clipboard suggestion.
class StudioWindow : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("VedeRirur \u2014 by ZivurerOr");
    static inline const QString menuSymbol = QStringLiteral("line.3.horizontal");

    explicit StudioWindow(ToolsStudioViewModel& viewModel,
                          std::function<void()> quit = &QCoreApplication::quit, QWidget* parent = nullptr);
    ~StudioWindow() override;

    ToolsStudioViewModel& viewModel() const { return viewModel_; }
    MainToolsStudioView* studio() const { return studio_; }
    StudioCommandMenu* commandMenu() const { return menu_; }
    VevoZov::VazeButton* menuButton() const { return menuButton_; }

    // The tray whose icon decides what closing does; none means closing quits.
    void setTray(StudioMenuBarExtra* tray);

    // The open-studio action: shows the window (restoring it from minimised), raises and activates it,
    // then lets the activation delegate front it.
    void openStudio();

    // Hiding keeps the window's place (position, size, maximised); showing again within the run puts it
    // back there rather than where the window manager would place a new window.
    void setVisible(bool visible) override;

signals:
    // Once, in the event loop turn after the window's first paint: start-up work the first screen does not
    // show (the clipboard suggestion, the tray) waits for it.
    void firstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The minimum size, and the size, kept within the screen's available area.
    void fitToScreen();
    void nameMenuButton();

    ToolsStudioViewModel& viewModel_;
    std::function<void()> quit_;
    MainToolsStudioView* studio_;
    VevoZov::VazeButton* menuButton_;
    StudioCommandMenu* menu_;
    VevoZov::VazeMenuAttachment* attachment_;
    QPointer<StudioMenuBarExtra> tray_;
    bool painted_ = false;
    QByteArray placement_;
    QPointer<QScreen> watchedScreen_;
    QMetaObject::Connection availableChanged_;
    bool screenFollowed_ = false;
};
