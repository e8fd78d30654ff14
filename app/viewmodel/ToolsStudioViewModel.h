#pragma once

#include "viewmodel/StudioFileRefusal.h"
#include "viewmodel/StudioSamples.h"
#include "viewmodel/StudioServices.h"
#include "viewmodel/StudioSubModes.h"
#include "viewmodel/ToolsStudioProperties.h"

#include "format/TextCaseAndBaseEngine.h"
#include "foundation/VazeAppLogger.h"
#include "generators/GeneratorsRecords.h"
#include "inspect/InspectAndTestRecords.h"
#include "localization/VazeLanguage.h"
#include "studio/SmartDetectMatch.h"
#include "studio/ToolsConfig.h"
#include "studio/ToolsStorageService.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

// One section of the sidebar: a group and those of its tools that the search keeps, in catalogue order.
struct StudioToolGroup {
    VedeRirurCore::ToolGroup group;
    std::vector<VedeRirurCore::ToolIdentifier> tools;
    friend bool operator==(const StudioToolGroup&, const StudioToolGroup&) = default;
};

// The one state object of the studio: every view of the studio window, the popover and the tool views
// read and write its published properties. Lives on the GUI thread. Each setter stores the value and then
// emits the property's change signal, only when the value differs.
class ToolsStudioViewModel final : public QObject {
    Q_OBJECT

#define VEDERIRUR_STUDIO_Q_PROPERTY(Type, name, setter, initial)                                             \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)
    VEDERIRUR_STUDIO_SHELL_PROPERTIES(VEDERIRUR_STUDIO_Q_PROPERTY)
    VEDERIRUR_STUDIO_TOOL_PROPERTIES(VEDERIRUR_STUDIO_Q_PROPERTY)
#undef VEDERIRUR_STUDIO_Q_PROPERTY

public:
    // The two global hotkeys: option+command+T (open the studio, then Paste & Detect) and option+command+P
    // (pick a screen colour); on Linux Super+Alt+T and Super+Alt+P.
    static constexpr VevoZov::VazeHotkeyDescriptor studioDetectHotkey{
        0x11, VevoZov::VazeHotkeyDescriptor::cmdOptionFlag};
    static constexpr VevoZov::VazeHotkeyDescriptor quickColorHotkey{
        0x23, VevoZov::VazeHotkeyDescriptor::cmdOptionFlag};
    static constexpr const char* loggerName = "VedeRirur";
    static constexpr int toastDurationMs = 2800;
    // A choice that cannot be kept says where and what to do: long enough to read.
    static constexpr int refusalToastDurationMs = 12000;
    // How often a save is tried again while another program holds the settings lock: every 20 ms for
    // toolsSettingsLockWait, then about once a second, until it is saved.
    static constexpr int configSaveRetryMs = 20;
    static constexpr int slowConfigSaveRetryMs = 1000;
    // How long quitting gives what is unsaved to be saved.
    static constexpr std::chrono::milliseconds quitSaveWait{2000};
    // How often at most the window's activation reads the system's accounts and groups again.
    static constexpr std::chrono::seconds accountsRereadInterval{5};
    static constexpr std::size_t maximumRecentSwatches = 12;

    // Runs the whole start-up over the given services; never fails.
    explicit ToolsStudioViewModel(StudioServices services);
    ~ToolsStudioViewModel() override;

#define VEDERIRUR_STUDIO_ACCESSORS(Type, name, setter, initial)                                              \
    const Type& name() const {                                                                               \
        return name##_;                                                                                      \
    }                                                                                                        \
    void setter(const Type& value) {                                                                         \
        assign(name##_, value, &ToolsStudioViewModel::name##Changed);                                        \
    }
    VEDERIRUR_STUDIO_SHELL_PROPERTIES(VEDERIRUR_STUDIO_ACCESSORS)
    VEDERIRUR_STUDIO_TOOL_PROPERTIES(VEDERIRUR_STUDIO_ACCESSORS)
#undef VEDERIRUR_STUDIO_ACCESSORS

    // The application's shared logger, "VedeRirur".
    VevoZov::VazeAppLogger& logger() const {
        return *logger_;
    }
    // The clipboard service the studio was given; the tool views copy and paste through it.
    StudioClipboard& clipboard() const {
        return *services_.clipboard;
    }
    // The wall clock the studio was given; the tool views read "now" through it.
    StudioWallClock& wallClock() const {
        return *services_.wallClock;
    }

    // ---- Shell actions ----

    // Shows a toast in the current language for 2.8 s; a new toast replaces a pending one at once.
    void showToast(const QString& en, const QString& tr, bool isError);
    // The most the detector reads of the clipboard, in UTF-8 bytes: beyond it no text can be within the
    // detector's character limit, so a longer clipboard is not fetched at all.
    static const std::size_t clipboardDetectByteLimit;
    // Paste & Detect: asks for the clipboard's text and returns at once; when it arrives, updates
    // clipboardSuggestion and, when routing, logs, then fills the matching tool or says why nothing was
    // recognised.
    void detectClipboard(bool autoRoute);
    // Shows the tool from anywhere but its own sidebar row (Paste & Detect, a chord, the popover, a colour
    // picked for the studio): an open version sheet closes first, so nothing covers the tool, then the tool
    // is selected and toolLoaded tells the views, also when it was shown already.
    void loadTool(VedeRirurCore::ToolIdentifier tool);
    // Recomputes clipboardSuggestion from the clipboard's text once it arrives, without routing, toasting or
    // logging.
    void refreshClipboardSuggestion();
    // Starts the screen colour sampler; a picked colour becomes the foreground colour, the newest swatch and
    // the clipboard's text, and with openStudio the colour tool is shown in the studio.
    void pickColorFromScreen(bool openStudio);
    // Makes the colour the newest of at most 12 recent swatches (one per hex text) and saves the settings.
    void recordSwatch(const VedeRirurCore::ColorValue& color);
    // Keeps the action that opens and fronts the studio window; the latest one answers reopen requests.
    void bindStudioWindowOpener(std::function<void()> opener);
    bool isFavorite(VedeRirurCore::ToolIdentifier tool) const;
    // Unpins a favourite, or pins the tool first in the list; then saves the settings.
    void toggleFavorite(VedeRirurCore::ToolIdentifier tool);
    // The sidebar's sections for searchText, computed on each call: every group while the search is blank,
    // otherwise the tools whose titles, subtitles (lower-cased) or stored keywords contain the trimmed,
    // lower-cased search; groups left empty are dropped.
    std::vector<StudioToolGroup> filteredGroups() const;
    // Judges the login item's folder again, then switches the login item, mirrors the state read back and
    // toasts the outcome; where the folder is refused it changes nothing and tells why.
    void toggleLaunchAtLogin(bool enabled);
    // Judges the login item's folder again and reads its state back.
    void refreshLaunchAtLogin();
    // Why the studio may not change the login item, as last judged; nothing when it may.
    const std::optional<VevoZov::VazeFileRefusal>& launchAtLoginRefusal() const {
        return launchAtLoginRefusal_;
    }
    // Shows why the login item may not be changed, in full, each time it is asked.
    void explainLaunchAtLoginRefusal();
    // Tells that a choice cannot be kept, as an error toast in the current language: in full the first time
    // for the choice, the reason and the folder, then as a short line naming the choice (recent colours and
    // what is found at start only once). `subject` names the tool or the pack.
    void tellRefusal(StudioKeptChoice choice, const VevoZov::VazeFileRefusal& refusal,
                     const QString& subject = {});

    // The choices made in this run that are not in their files, one line each in the studio's language:
    // what was not kept and why. Choices the rule of ownership refused are left out: they were told as they
    // were made.
    QStringList unkeptChoices() const;
    // The last try before quitting: what is unsaved is tried at once, then every 20 ms while a lock holds
    // it, this thread's events running meanwhile, until it is saved or `deadline` passes. Returns
    // unkeptChoices(); nothing is saved after it, by this view model or the user defaults.
    QStringList saveBeforeQuit(QDeadlineTimer deadline);

    // ---- Tool actions ----

    // Each reads its tool's inputs, calls one engine operation and writes the outputs, or the engine's
    // error into the tool's error field or a toast; nothing throws out of them.

    // Selects the match's tool, fills its input and toasts what was loaded.
    void applySmartMatch(const VedeRirurCore::SmartDetectMatch& match);
    // A foreground colour that parses also becomes the newest swatch; a background one does not. Both
    // share colorParseError.
    void applyForegroundColorInput();
    void applyBackgroundColorInput();
    // Exchanges the two colours and rewrites both inputs as hex.
    void swapContrastColors();
    void runBase64Encode();
    // Bytes that are not UTF-8 text fail as invalid Base64; a failure keeps the previous output.
    void runBase64Decode();
    // A view that runs Base64 on its worker (the newest request winning) takes these runs too, while the
    // owner lives; without one they run here.
    void bindBase64Runner(QObject* owner, std::function<void(bool decode)> runner);
    void convertJSONToYAML();
    // With the JSON studio's indent and key order.
    void convertYAMLToJSON();
    // The conversions in halves, so a view can run the engine on a worker: the computation touches
    // nothing of the view model and may run on any thread; applying it stores the result or the error.
    struct Conversion {
        std::optional<QString> text;
        std::optional<QString> error;
    };
    static Conversion jsonToYAMLConversion(const QString& json);
    static Conversion yamlToJSONConversion(const QString& yaml, qint64 indentSpaces, bool sortKeys);
    void applyJSONToYAML(const Conversion& conversion);
    void applyYAMLToJSON(const Conversion& conversion);
    static Conversion base64EncodeConversion(const QString& input, bool urlSafe);
    static Conversion base64DecodeConversion(const QString& input, bool urlSafe);
    void applyBase64(const Conversion& conversion);
    // On success the inspector takes the new token and the secret that signed it.
    void signCurrentJWT();
    // Counts outside 1…100 are brought into it; the three lists have equal length.
    void regenerateIdentifiers();
    void regeneratePassword();
    void regenerateLorem();
    // Renders the QR code, asks where to save it (silent on cancel) and writes it atomically.
    void saveQRCodePNG();
    // Puts the QR code on the clipboard as its only content, a PNG image.
    void copyQRCodeImage();

Q_SIGNALS:
#define VEDERIRUR_STUDIO_SIGNAL(Type, name, setter, initial) void name##Changed();
    VEDERIRUR_STUDIO_SHELL_PROPERTIES(VEDERIRUR_STUDIO_SIGNAL)
    VEDERIRUR_STUDIO_TOOL_PROPERTIES(VEDERIRUR_STUDIO_SIGNAL)
#undef VEDERIRUR_STUDIO_SIGNAL
    void launchAtLoginRefusalChanged();
    // After loadTool, with selectedTool the tool loaded.
    void toolLoaded();

private:
    // Kept out of line: inlined into a setter given a temporary empty optional, g++ 12 warns of the empty
    // payload it never reads.
    template <typename T>
    [[gnu::noinline]] void assign(T& field, const T& value, void (ToolsStudioViewModel::*changed)()) {
        if (field == value)
            return;
        field = value;
        (this->*changed)();
    }

    QString initialRegexPreset(std::string VedeRirurCore::RegexPreset::*field) const;
    static VedeRirurCore::RegexFlags initialRegexFlags();
    static VedeRirurCore::ColorValue initialForegroundColor();
    static VedeRirurCore::ColorValue initialBackgroundColor();
    // The wall clock's time in whole seconds since 1970, truncated toward zero.
    qint64 nowInWholeSeconds() const;
    VedeRirurCore::PasswordGenerationResult generateCurrentPassword() const;
    QString generateCurrentLorem() const;
    // The HS256 token of the signer's header, payload and secret; throws the engine's error.
    QString signWithCurrentFields() const;

    // Parses a colour input; on failure the error goes to colorParseError and nothing is returned.
    std::optional<VedeRirurCore::ColorValue> parseColorInput(const QString& input);
    // The QR code of qrInput at the scale as PNG data, or nothing after the render error toast.
    std::optional<QByteArray> renderQRCodePNG(double scale);
    // An engine failure's description as an error toast, in both languages; nothing without one.
    void showEngineErrorToast(const std::optional<QString>& error);
    // Shows a text already in the current language for `durationMs`; a refusal it replaces comes back after
    // it.
    void presentToast(const QString& text, bool isError, int durationMs, bool refusal = false);
    void presentRefusal(const QString& message);
    // Whether a toast of that kind (a refusal, or an ordinary one) is on screen.
    bool isShowingToast(bool refusal) const;
    void judgeLaunchAtLoginRefusal();

    void seedInitialOutputs();
    void registerGlobalHotkeys();
    void observeApplicationActivation();
    void readAccountsAgain();
    void writeRefusedChoices();
    void runStudioDetectHotkey();
    void runQuickColorHotkey();
    using ConfigChange = std::function<void(VedeRirurCore::ToolsConfig&)>;
    // Names a change in a language, for the user told it was not kept.
    using ChoiceName = std::function<QString(VevoZov::VazeLanguage)>;
    struct UnsavedConfigChange {
        ConfigChange apply;
        // Changes of one key replace each other: only the last is named.
        QString key;
        ChoiceName name;
    };
    // Applies one settings change on screen and saves it (with earlier changes whose save failed).
    void changeConfig(const ConfigChange& change, const QString& key, ChoiceName name);
    // Saves, or tries again while the lock is held, and tells a failure; a refusal only where `tellRefused`.
    void saveUnsavedConfigChanges(bool tellRefused = true);
    // One save of the unsaved changes, without telling anything or trying again; true when saved.
    bool trySavingConfigChanges();
    // Says that a choice waits for a lock another program holds, and will be saved once it is free.
    void tellWaiting(const QString& lockPath);
    // Whether a save waits for a lock, here or in the user defaults.
    bool savesWaiting() const;
    void finishDetect(VevoZov::VazeClipboardText read, bool autoRoute);
    void finishColorPick(const std::optional<VedeRirurCore::ColorValue>& color, bool openStudio);
    // Calls the bound opener, or asks for the studio window by notification and fronts the application.
    void openStudioWindow();

    // Declared first: the initial values below use it.
    StudioServices services_;

#define VEDERIRUR_STUDIO_FIELD(Type, name, setter, initial) Type name##_ = initial;
    VEDERIRUR_STUDIO_SHELL_PROPERTIES(VEDERIRUR_STUDIO_FIELD)
    const std::shared_ptr<VevoZov::VazeAppLogger> logger_ =
        VevoZov::VazeAppLogger::shared(QString::fromLatin1(loggerName));
    VEDERIRUR_STUDIO_TOOL_PROPERTIES(VEDERIRUR_STUDIO_FIELD)
#undef VEDERIRUR_STUDIO_FIELD

    VedeRirurCore::ToolsStorageService storage_{services_.configFile};
    std::vector<UnsavedConfigChange> unsavedConfigChanges_;
    // Why their last save failed: a held lock, the rule of ownership, or another failure.
    bool configLockBusy_ = false;
    std::optional<VedeRirurCore::OwnedRefusal> configSaveRefusal_;
    std::optional<VedeRirurCore::OwnedFailure> configSaveFailure_;
    // Tries the save again while another program holds the settings lock; often until the deadline, then
    // about once a second, said once.
    QTimer* configSaveRetry_ = nullptr;
    QDeadlineTimer configSaveDeadline_;
    bool configWaitTold_ = false;
    // Set by the last try at quit.
    bool savesStopped_ = false;
    // When the window's activation may read the accounts again.
    QDeadlineTimer accountsReadAgain_;
    std::shared_ptr<StudioColorSampler> sampler_ = services_.makeColorSampler();
    std::shared_ptr<StudioHotkeyRegistrar> hotkeyManager_ = services_.makeHotkeyRegistrar();
    std::optional<VevoZov::VazeFileRefusal> launchAtLoginRefusal_ = services_.loginItem->refusal();
    QTimer* toastTimer_ = nullptr;
    bool showingRefusal_ = false;
    // Refusals told this run in full, and those waiting for the toast showing to go, the next one first.
    QSet<QString> toldRefusals_;
    struct WaitingRefusal {
        QString message;
        int remainingMs;
    };
    QList<WaitingRefusal> waitingRefusals_;
    // The choice the latest settings change made, for a refusal of its save.
    StudioKeptChoice configChoice_ = StudioKeptChoice::settings;
    QString configChoiceSubject_;
    std::function<void()> studioWindowOpener_;
    std::optional<std::uint64_t> reopenWindowObserver_;
    std::optional<StudioApplicationActiveSource::Token> activeObserver_;
    QPointer<QObject> base64RunnerOwner_;
    std::function<void(bool decode)> base64Runner_;
};
