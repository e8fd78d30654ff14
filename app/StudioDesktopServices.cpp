/*
 * Implements each of the studio's service interfaces over Qt and the desktop kit, and bundles them
 * into one StudioServices value. Most services are single shared instances, but the colour sampler
 * and the hotkey registrar come as factories, so each caller gets its own. The application-active
 * source fans Qt's application-state changes out to observers registered under tokens. The view
 * model's default constructor is also defined here and builds the view model on these desktop
 * services.
 */
#include "StudioDesktopServices.h"

#include "ScreenColorSamplerService.h"

#include "ToolsStudioViewModel.h"
#include "foundation/VazeGlobalHotkeyManager.h"
#include "foundation/VazeLaunchAtLogin.h"
#include "platform/VazeNotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <map>

namespace {

class DesktopClipboard final : public StudioClipboard {
public:
    std::optional<QString> readText() override {
        // With no clipboard data, or data without text, the result has no value rather than an
        // empty string.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return data->text();
    }
    void writeText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    // The hint clipboard managers (Klipper and others) honour by not recording the text.
    void writeSecretText(const QString& text) override {
        // QClipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
        // here.
        auto* data = new QMimeData;
        data->setText(text);
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The PNG bytes themselves as the one format: no converted copies beside them.
    void writePNG(const QByteArray& png) override {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

class DesktopHotkeyRegistrar final : public StudioHotkeyRegistrar {
public:
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor& chord,
                                                std::function<void()> action) override {
        // The kit's manager is a member, so it lives exactly as long as this registrar.
        return manager_.registerHotkey(chord, std::move(action));
    }

private:
    VevoZov::VazeGlobalHotkeyManager manager_;
};

class DesktopLoginItem final : public StudioLoginItem {
public:
    bool isEnabled() override { return VevoZov::VazeLaunchAtLogin::isEnabled(); }
    bool setEnabled(bool enabled) override { return VevoZov::VazeLaunchAtLogin::setEnabled(enabled); }
};

// The desktop's screen colour sampler: the portal where one answers, else the kit's overlay.
class DesktopColorSampler final : public StudioColorSampler {
public:
    void pickColor(Completion completion) override { service_.pickColor(std::move(completion)); }

private:
    ScreenColorSamplerService service_;
};

class DesktopSaveDialog final : public StudioSaveDialog {
public:
    std::optional<QString> askForPNGPath(const QString& proposedFileName) override {
        // Parented to the active window, so the dialog opens over it.
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("PNG image (*.png)"));
        // A name typed without an extension is saved as .png.
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.selectFile(proposedFileName);
        // Cancelling, or an accepted dialog that selected no file, gives no path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

class DesktopURLOpener final : public StudioURLOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class DesktopAppActivator final : public StudioAppActivator {
public:
    void activateIgnoringOtherApps() override {
        // Only activates; unlike bringStudioWindowToFront, it neither restores a minimized window
        // nor raises it.
        if (QWidget* window = studioWindow())
            window->activateWindow();
    }
    void bringStudioWindowToFront() override {
        QWidget* window = studioWindow();
        if (!window)
            return;
        // A minimized window is restored first, since raising alone does not bring it back.
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    }

private:
    // The first visible top-level window that is neither a popup nor a tool panel.
    static QWidget* studioWindow() {
        // The first qualifying widget in Qt's top-level list wins, so with several such windows
        // the choice follows that list's order.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            if (widget->isVisible() && type != Qt::Popup && type != Qt::Tool && type != Qt::ToolTip)
                return widget;
        }
        return nullptr;
    }
};

class DesktopApplicationActiveSource final : public StudioApplicationActiveSource {
public:
    DesktopApplicationActiveSource() {
        // context_ is the connection's context object. Destroying this source destroys context_
        // and with it the connection, so the lambda never runs after this source is gone.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context_,
                         [this](Qt::ApplicationState state) {
                             // Only becoming active notifies observers; every other state change
                             // is ignored.
                             if (state != Qt::ApplicationActive)
                                 return;
                             // A copy, so an observer may remove itself while called.
                             const auto observers = observers_;
                             for (const auto& [token, observer] : observers)
                                 if (observers_.contains(token))
                                     observer();
                         });
    }
    Token addObserver(std::function<void()> observer) override {
        // Each call takes the next token, starting at 1; removing a token that is not registered
        // erases nothing.
        observers_[next_] = std::move(observer);
        return next_++;
    }
    void removeObserver(Token token) override { observers_.erase(token); }

private:
    QObject context_;
    std::map<Token, std::function<void()>> observers_;
    Token next_ = 1;
};

class SystemWallClock final : public StudioWallClock {
public:
    VedeRirurCore::Date now() override { return VedeRirurCore::Date::now(); }
};

} // namespace

StudioServices makeStudioDesktopServices() {
    StudioServices services;
    services.clipboard = std::make_shared<DesktopClipboard>();
    services.makeColorSampler = [] { return std::make_shared<DesktopColorSampler>(); };
    services.makeHotkeyRegistrar = [] { return std::make_shared<DesktopHotkeyRegistrar>(); };
    services.loginItem = std::make_shared<DesktopLoginItem>();
    services.saveDialog = std::make_shared<DesktopSaveDialog>();
    services.urlOpener = std::make_shared<DesktopURLOpener>();
    services.appActivator = std::make_shared<DesktopAppActivator>();
    services.applicationActiveSource = std::make_shared<DesktopApplicationActiveSource>();
    services.wallClock = std::make_shared<SystemWallClock>();
    // The kit's process-wide default center, held by pointer and not owned by the services.
    services.notificationCenter = &VevoZov::VazeNotificationCenter::defaultCenter();
    return services;
}

// The view model's default constructor delegates to the desktop services; code that needs other
// services passes its own StudioServices.
ToolsStudioViewModel::ToolsStudioViewModel() : ToolsStudioViewModel(makeStudioDesktopServices()) {}
