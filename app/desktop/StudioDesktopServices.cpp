/*
 * Implements each StudioServices interface over the running desktop, using Qt's clipboard and
 * QDesktopServices together with the kit's clipboard reader, hotkey manager, launch-at-login,
 * colour sampler, file chooser and notification centre. makeStudioDesktopServices assembles them.
 * The colour sampler and the hotkey registrar are handed out as factories, so each call of those
 * makes a new object with its own sampler or manager. The other services are single shared
 * instances, so the save dialog's memory of the last folder is one memory for the whole run.
 */
#include "desktop/StudioDesktopServices.h"

#include "desktop/ScreenColorSamplerService.h"

#include "foundation/VazeGlobalHotkeyManager.h"
#include "foundation/VazeLaunchAtLogin.h"
#include "platform/VazeClipboardReader.h"
#include "platform/VazeFileChooser.h"
#include "platform/VazeNotificationCenter.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <map>

namespace {

class DesktopClipboard final : public StudioClipboard {
public:
    void readText(std::size_t maximumBytes, QObject* context, TextCompletion done) override {
        reader_.readText(maximumBytes, context, std::move(done));
    }
    // Replaces whatever the clipboard held, including an image written by writePNG.
    void writeText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    // The hint clipboard managers (Klipper and others) honour by not recording the text.
    void writeSecretText(const QString& text) override {
        // QClipboard::setMimeData takes ownership of the data, which is why it is allocated here
        // and never deleted.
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

private:
    VevoZov::VazeClipboardReader reader_;
};

class DesktopHotkeyRegistrar final : public StudioHotkeyRegistrar {
public:
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor& chord,
                                                std::function<void()> action) override {
        return manager_.registerHotkey(chord, std::move(action));
    }

private:
    VevoZov::VazeGlobalHotkeyManager manager_;
};

class DesktopLoginItem final : public StudioLoginItem {
public:
    // Stateless: each call asks the kit again rather than caching the answer.
    bool isEnabled() override { return VevoZov::VazeLaunchAtLogin::isEnabled(); }
    bool setEnabled(bool enabled) override { return VevoZov::VazeLaunchAtLogin::setEnabled(enabled); }
    std::optional<VevoZov::VazeFileRefusal> refusal() override {
        return VevoZov::VazeLaunchAtLogin::refusal();
    }
};

// The desktop's screen colour sampler: the portal where one answers, else the kit's overlay.
class DesktopColorSampler final : public StudioColorSampler {
public:
    void pickColor(Completion completion) override { service_.pickColor(std::move(completion)); }

private:
    // Each DesktopColorSampler owns its own service, and with it its own sampler.
    ScreenColorSamplerService service_;
};

// The desktop's file chooser, starting in the user's Pictures folder and then, for the rest of the run, in
// the folder of the last save.
class DesktopSaveDialog final : public StudioSaveDialog {
public:
    explicit DesktopSaveDialog(VevoZov::VazeFileChooserOptions options) : options_(std::move(options)) {}

    std::optional<QString> askForPNGPath(const QString& proposedFileName) override {
        VevoZov::VazeSaveFileRequest request;
        request.proposedName = proposedFileName;
        // For example, after a save to /tmp/shots/a.png the next dialog opens in /tmp/shots;
        // before the first save it opens in Pictures.
        request.folder = lastFolder_.isEmpty() ? picturesFolder() : lastFolder_;
        request.filterName = QStringLiteral("PNG image");
        request.pattern = QStringLiteral("*.png");
        request.mimeType = QStringLiteral("image/png");
        // A name typed without an extension is saved as .png.
        request.defaultSuffix = QStringLiteral("png");
        // Null when no studio window has focus, so the chooser then opens without a parent.
        request.parent = QApplication::activeWindow();
        std::optional<QString> chosen = VevoZov::VazeFileChooser::askForSavePath(request, options_);
        // A cancelled dialog returns nothing and leaves lastFolder_ unchanged.
        if (chosen)
            lastFolder_ = QFileInfo(*chosen).absolutePath();
        return chosen;
    }

private:
    static QString picturesFolder() {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The standard location is reported even when the folder does not exist, so the home
        // folder is used in that case.
        return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    }

    VevoZov::VazeFileChooserOptions options_;
    QString lastFolder_;
};

class DesktopURLOpener final : public StudioURLOpener {
public:
    // False when the desktop finds no handler for the URL, or fails to launch one.
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class DesktopAppActivator final : public StudioAppActivator {
public:
    // Only asks for focus: unlike bringStudioWindowToFront, it neither restores a minimised window
    // nor raises it.
    void activateIgnoringOtherApps() override {
        if (QWidget* window = studioWindow())
            window->activateWindow();
    }
    void bringStudioWindowToFront() override {
        QWidget* window = studioWindow();
        if (!window)
            return;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    }

private:
    // The first visible top-level window that is neither a popup nor a tool panel.
    static QWidget* studioWindow() {
        // The first match wins, so with several visible main windows the order of
        // topLevelWidgets() decides which one is chosen.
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
        // context_ as the receiver drops this connection when the source is destroyed, so the
        // lambda never runs on a freed `this`.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &context_,
                         [this](Qt::ApplicationState state) {
                             // Only a change to active notifies observers; becoming inactive,
                             // hidden or suspended does not.
                             if (state != Qt::ApplicationActive)
                                 return;
                             // A copy, so an observer may remove itself while called.
                             const auto observers = observers_;
                             // The check skips an observer that an earlier one removed during this
                             // same pass; an observer added during the pass is first called on the
                             // next activation.
                             for (const auto& [token, observer] : observers)
                                 if (observers_.contains(token))
                                     observer();
                         });
    }
    Token addObserver(std::function<void()> observer) override {
        // Tokens start at 1 and only grow, so none is reused and zero is never issued.
        observers_[next_] = std::move(observer);
        return next_++;
    }
    // Erasing a token that is unknown or already removed does nothing.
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

// Each call makes a separate dialog with its own memory of the last folder.
std::shared_ptr<StudioSaveDialog> makeDesktopSaveDialog(VevoZov::VazeFileChooserOptions options) {
    return std::make_shared<DesktopSaveDialog>(std::move(options));
}

StudioServices makeStudioDesktopServices() {
    StudioServices services;
    services.clipboard = std::make_shared<DesktopClipboard>();
    // Stored as factories: every call builds a new sampler or registrar rather than sharing one.
    services.makeColorSampler = [] { return std::make_shared<DesktopColorSampler>(); };
    services.makeHotkeyRegistrar = [] { return std::make_shared<DesktopHotkeyRegistrar>(); };
    services.loginItem = std::make_shared<DesktopLoginItem>();
    services.saveDialog = makeDesktopSaveDialog();
    services.urlOpener = std::make_shared<DesktopURLOpener>();
    services.appActivator = std::make_shared<DesktopAppActivator>();
    services.applicationActiveSource = std::make_shared<DesktopApplicationActiveSource>();
    services.wallClock = std::make_shared<SystemWallClock>();
    // A pointer to the kit's default centre, which these services do not own.
    services.notificationCenter = &VevoZov::VazeNotificationCenter::defaultCenter();
    return services;
}
