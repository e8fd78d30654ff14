#pragma once

#include "platform/VazeNotificationCenter.h"
#include "viewmodel/StudioServices.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StudioFakes {

// What the fakes were asked, in order, across all of them.
struct CallLog {
    // Entries look like "clipboard.readText" or "hotkey.register 35/0x100", in call order.
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
};

class Clipboard : public StudioClipboard {
public:
    explicit Clipboard(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Answers on the next turn of the event loop, as the desktop's reader does, with the text as it was
    // when asked.
    void readText(std::size_t maximumBytes, QObject* context, TextCompletion done) override {
        // The read is logged before onRead runs, so a test's hook sees the call already recorded.
        log_->add("clipboard.readText");
        if (onRead)
            onRead();
        using Kind = VevoZov::VazeClipboardText::Kind;
        // Unset or empty text leaves read default-constructed.
        VevoZov::VazeClipboardText read;
        if (text && !text->isEmpty())
            read = static_cast<std::size_t>(text->toUtf8().size()) > maximumBytes
                       ? VevoZov::VazeClipboardText{Kind::tooLarge, {}}
                       : VevoZov::VazeClipboardText{Kind::text, *text};
        // The count goes up before the answer is scheduled and down just before done runs;
        // answerReads waits on it.
        ++unanswered;
        // With no context the answer is bound to the application; with a context, Qt drops the
        // callback if that object is destroyed first.
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                           [this, done = std::move(done), read = std::move(read)] {
                               --unanswered;
                               done(read);
                           });
    }
    // Runs the event loop until every read asked so far is answered.
    void answerReads() {
        // At most 50 turns of the loop, so a read that is never answered cannot hang the test.
        for (int i = 0; i < 50 && unanswered > 0; ++i)
            QCoreApplication::processEvents();
    }
    void writeText(const QString& value) override {
        // Each write replaces the whole content: text clears the PNG, and only writeSecretText
        // marks it secret.
        log_->add("clipboard.writeText");
        text = value;
        png.clear();
        isSecret = false;
    }
    void writeSecretText(const QString& value) override {
        log_->add("clipboard.writeSecretText");
        text = value;
        png.clear();
        isSecret = true;
    }
    void writePNG(const QByteArray& value) override {
        log_->add("clipboard.writePNG");
        // A PNG write clears the text, so text reads as absent afterwards.
        text.reset();
        png = value;
        isSecret = false;
    }
    std::optional<QString> text;
    int unanswered = 0;
    // Called at each read, when set.
    std::function<void()> onRead;
    QByteArray png;
    // Whether the text was written as a secret.
    bool isSecret = false;

private:
    std::shared_ptr<CallLog> log_;
};

class ColorSampler : public StudioColorSampler {
public:
    explicit ColorSampler(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void pickColor(Completion completion) override {
        // Completions are only stored, never called; a test calls them, and pending.size() counts
        // the picks asked for.
        log_->add("sampler.pickColor");
        pending.push_back(std::move(completion));
    }
    std::vector<Completion> pending;

private:
    std::shared_ptr<CallLog> log_;
};

class HotkeyRegistrar : public StudioHotkeyRegistrar {
public:
    explicit HotkeyRegistrar(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    std::optional<std::uint32_t> registerHotkey(const VevoZov::VazeHotkeyDescriptor& chord,
                                                std::function<void()> action) override {
        // Modifiers are logged in uppercase hex, e.g. 256 becomes "0x100".
        log_->add("hotkey.register " + std::to_string(chord.keyCode) + "/0x" + hex(chord.carbonModifiers));
        // A refused chord is logged but keeps no action and uses up no identifier.
        for (const auto& refused : refusedChords)
            if (refused == chord)
                return std::nullopt;
        actions.emplace_back(chord, std::move(action));
        // Identifiers start at 1 and grow by one per accepted registration.
        return nextIdentifier++;
    }
    // Presses every registered hotkey of the chord.
    void press(VevoZov::VazeHotkeyDescriptor chord) {
        // Every registration equal to the chord runs, so a chord registered twice fires twice.
        for (const auto& [registered, action] : actions)
            if (registered == chord)
                action();
    }
    std::vector<VevoZov::VazeHotkeyDescriptor> refusedChords;
    std::vector<std::pair<VevoZov::VazeHotkeyDescriptor, std::function<void()>>> actions;
    std::uint32_t nextIdentifier = 1;

private:
    static std::string hex(std::uint32_t value) {
        char buffer[16];
        // 16 bytes hold the at most 8 hex digits of a 32-bit value and the terminator.
        std::snprintf(buffer, sizeof buffer, "%X", value);
        return buffer;
    }
    std::shared_ptr<CallLog> log_;
};

class LoginItem : public StudioLoginItem {
public:
    explicit LoginItem(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    bool isEnabled() override {
        log_->add("loginItem.isEnabled");
        return enabled;
    }
    bool setEnabled(bool value) override {
        log_->add("loginItem.setEnabled");
        // When refusing, the call is still logged but enabled keeps its old value.
        if (refuse)
            return false;
        enabled = value;
        return true;
    }
    std::optional<VevoZov::VazeFileRefusal> refusal() override { return refused; }
    bool enabled = false;
    bool refuse = false;
    // Where the entry's folder is refused (the fake changes nothing then, as the view model must not ask).
    std::optional<VevoZov::VazeFileRefusal> refused;

private:
    std::shared_ptr<CallLog> log_;
};

class SaveDialog : public StudioSaveDialog {
public:
    explicit SaveDialog(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    std::optional<QString> askForPNGPath(const QString& proposedFileName) override {
        log_->add("saveDialog.ask " + proposedFileName.toStdString());
        // Returns whatever a test stored; unset by default.
        return answer;
    }
    std::optional<QString> answer;

private:
    std::shared_ptr<CallLog> log_;
};

class URLOpener : public StudioURLOpener {
public:
    explicit URLOpener(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    bool open(const QUrl& url) override {
        log_->add("urlOpener.open " + url.toString().toStdString());
        // Every URL is logged and reported as opened.
        return true;
    }

private:
    std::shared_ptr<CallLog> log_;
};

class AppActivator : public StudioAppActivator {
public:
    explicit AppActivator(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void activateIgnoringOtherApps() override { log_->add("activator.activate"); }
    void bringStudioWindowToFront() override { log_->add("activator.bringStudioWindowToFront"); }

private:
    std::shared_ptr<CallLog> log_;
};

class ApplicationActiveSource : public StudioApplicationActiveSource {
public:
    explicit ApplicationActiveSource(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    Token addObserver(std::function<void()> observer) override {
        log_->add("activeSource.addObserver");
        // Tokens start at 1 and are never reused after removal.
        observers[next] = std::move(observer);
        return next++;
    }
    void removeObserver(Token token) override {
        log_->add("activeSource.removeObserver");
        // at() throws std::out_of_range for an unknown or already removed token; the observer is
        // kept in removed before being erased.
        removed.push_back(observers.at(token));
        observers.erase(token);
    }
    void activate() {
        // Observers run in token order, since std::map iterates by key.
        for (auto& [token, observer] : observers)
            observer();
    }
    std::map<Token, std::function<void()>> observers;
    // Observers after their removal, so a test can deliver late.
    std::vector<std::function<void()>> removed;

private:
    std::shared_ptr<CallLog> log_;
    Token next = 1;
};

class WallClock : public StudioWallClock {
public:
    explicit WallClock(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    VedeRirurCore::Date now() override {
        log_->add("clock.now");
        // Each call is logged, and returns the fixed seconds unless a test changes them.
        return {seconds};
    }
    double seconds = 1765500000.75;

private:
    std::shared_ptr<CallLog> log_;
};

// One of each fake, and the services bundle over them.
struct Desktop {
    // Members are initialised in declaration order, so log must come first: every fake below is
    // built with it.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Clipboard> clipboard = std::make_shared<Clipboard>(log);
    std::shared_ptr<ColorSampler> sampler = std::make_shared<ColorSampler>(log);
    std::shared_ptr<HotkeyRegistrar> hotkeys = std::make_shared<HotkeyRegistrar>(log);
    std::shared_ptr<LoginItem> loginItem = std::make_shared<LoginItem>(log);
    std::shared_ptr<SaveDialog> saveDialog = std::make_shared<SaveDialog>(log);
    std::shared_ptr<URLOpener> urlOpener = std::make_shared<URLOpener>(log);
    std::shared_ptr<AppActivator> activator = std::make_shared<AppActivator>(log);
    std::shared_ptr<ApplicationActiveSource> activeSource = std::make_shared<ApplicationActiveSource>(log);
    std::shared_ptr<WallClock> clock = std::make_shared<WallClock>(log);
    // Owned by value; each bundle gets only its address.
    VevoZov::VazeNotificationCenter notificationCenter;

    // Each call builds a new bundle over the same fakes, so calls made through any bundle land in
    // one log.
    StudioServices services(std::optional<std::filesystem::path> configFile) {
        StudioServices bundle;
        bundle.clipboard = clipboard;
        // The lambdas capture this, so calling them after Desktop is gone is undefined.
        bundle.makeColorSampler = [this] {
            log->add("makeColorSampler");
            return sampler;
        };
        bundle.makeHotkeyRegistrar = [this] {
            log->add("makeHotkeyRegistrar");
            return hotkeys;
        };
        bundle.loginItem = loginItem;
        bundle.saveDialog = saveDialog;
        bundle.urlOpener = urlOpener;
        bundle.appActivator = activator;
        bundle.applicationActiveSource = activeSource;
        bundle.wallClock = clock;
        bundle.configFile = std::move(configFile);
        bundle.notificationCenter = &notificationCenter;
        return bundle;
    }
};

} // namespace StudioFakes
