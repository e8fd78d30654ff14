#pragma once

#include "base/ColorValue.h"
#include "base/Date.h"
#include "foundation/VazeHotkeyDescriptor.h"
#include "platform/VazeClipboardText.h"
#include "platform/VazeOwnFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace VevoZov {
class VazeNotificationCenter;
}

// The desktop as the studio view model sees it: one small interface per platform facility. The
// application hands in adapters over Qt and the kit; tests hand in fakes. Every call is made on the GUI
// thread, and every callback is delivered there.

class StudioClipboard {
public:
    virtual ~StudioClipboard() = default;
    using TextCompletion = std::function<void(VevoZov::VazeClipboardText)>;
    // Reads the clipboard's plain text without blocking the GUI thread and calls done with it later (never
    // inside the call), on the GUI thread, unless context is gone by then. A text of more than maximumBytes
    // in UTF-8 is answered as too large without being read whole. Reads are answered in the order asked.
    virtual void readText(std::size_t maximumBytes, QObject* context, TextCompletion done) = 0;
    // Replaces the clipboard's contents with the text.
    virtual void writeText(const QString& text) = 0;
    // Replaces the clipboard's contents with a secret text (a password), marked so that clipboard managers
    // keep it out of their histories.
    virtual void writeSecretText(const QString& text) = 0;
    // Replaces the clipboard's contents with the PNG image as its only item.
    virtual void writePNG(const QByteArray& png) = 0;
};

class StudioColorSampler {
public:
    using Completion = std::function<void(std::optional<VedeRirurCore::ColorValue>)>;
    virtual ~StudioColorSampler() = default;
    // Shows the screen colour sampler and returns at once; later calls the completion once with the sRGB
    // colour picked, or with nothing when the user cancels.
    virtual void pickColor(Completion completion) = 0;
};

class StudioHotkeyRegistrar {
public:
    virtual ~StudioHotkeyRegistrar() = default;
    // Registers the chord (a Carbon key code and modifier mask) for the life of the registrar; the action
    // runs on each press. The identifier, or nothing when the desktop refuses the chord.
    virtual std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor& chord,
                                                        std::function<void()> action) = 0;
};

class StudioLoginItem {
public:
    virtual ~StudioLoginItem() = default;
    virtual bool isEnabled() = 0;
    // True when the desktop accepted the change.
    virtual bool setEnabled(bool enabled) = 0;
    // Why the login item's state can be neither read nor changed (its folder is refused); nothing when it
    // can.
    virtual std::optional<VevoZov::VazeFileRefusal> refusal() { return std::nullopt; }
};

class StudioSaveDialog {
public:
    virtual ~StudioSaveDialog() = default;
    // Asks modally where to save a PNG image; the chosen path, or nothing when the user cancels.
    virtual std::optional<QString> askForPNGPath(const QString& proposedFileName) = 0;
};

class StudioURLOpener {
public:
    virtual ~StudioURLOpener() = default;
    // Opens the address in the user's browser; false when nothing could open it.
    virtual bool open(const QUrl& url) = 0;
};

class StudioAppActivator {
public:
    virtual ~StudioAppActivator() = default;
    // Brings the application to the front, ignoring other applications.
    virtual void activateIgnoringOtherApps() = 0;
    // Restores and raises the first window that can be the studio window; nothing when there is none.
    virtual void bringStudioWindowToFront() = 0;
};

class StudioApplicationActiveSource {
public:
    using Token = std::uint64_t;
    virtual ~StudioApplicationActiveSource() = default;
    // Calls the observer each time the application becomes active, until it is removed.
    virtual Token addObserver(std::function<void()> observer) = 0;
    virtual void removeObserver(Token token) = 0;
};

class StudioWallClock {
public:
    virtual ~StudioWallClock() = default;
    virtual VedeRirurCore::Date now() = 0;
};

// Everything the view model reaches outside itself. The sampler and the hotkey registrar are made by the
// view model during its construction (making the real registrar installs its key handler).
struct StudioServices {
    std::shared_ptr<StudioClipboard> clipboard;
    std::function<std::shared_ptr<StudioColorSampler>()> makeColorSampler;
    std::function<std::shared_ptr<StudioHotkeyRegistrar>()> makeHotkeyRegistrar;
    std::shared_ptr<StudioLoginItem> loginItem;
    std::shared_ptr<StudioSaveDialog> saveDialog;
    std::shared_ptr<StudioURLOpener> urlOpener;
    std::shared_ptr<StudioAppActivator> appActivator;
    std::shared_ptr<StudioApplicationActiveSource> applicationActiveSource;
    std::shared_ptr<StudioWallClock> wallClock;
    // The tool settings file; nothing means the user's default one.
    std::optional<std::filesystem::path> configFile;
    // Where the reopen-studio-window request is posted.
    VevoZov::VazeNotificationCenter* notificationCenter = nullptr;
};
