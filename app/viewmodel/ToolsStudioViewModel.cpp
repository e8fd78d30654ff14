/*
 * The studio's view model: it loads the tool settings, fills every tool's first outputs, registers
 * two global hotkeys and watches application activation, then turns each user action into an
 * engine call whose result or error lands in its published properties. Settings changes go through
 * changeConfig, which shows them at once and queues them in unsavedConfigChanges_.
 * saveUnsavedConfigChanges only tries the settings lock, retrying from a timer while another
 * program holds it, and saveBeforeQuit makes a last bounded attempt and then stops all saving.
 * Messages reach the user as toasts, and refusals to keep a choice get their own queue so an
 * ordinary toast cannot swallow them. Platform facilities come only through StudioServices.
 */
#include "viewmodel/ToolsStudioViewModel.h"
#include "viewmodel/StudioAccountLookup.h"

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "chrome/VazeWindowActivation.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "design/DesignAndColorEngine.h"
#include "format/FormatAndConvertEngine.h"
#include "foundation/VazeUtf8.h"
#include "generators/GeneratorsEngine.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationPack.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeNotificationCenter.h"
#include "platform/VazeUserDefaults.h"
#include "studio/SmartClipboardDetector.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

using namespace VedeRirurCore;
using VevoZov::fromUtf8;
using VevoZov::VazeLogLevel;

namespace {

// Converts the engines' UTF-8 strings in order. Reserving first means a batch such as an
// identifier list is copied without regrowing.
QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts)
        list << fromUtf8(text);
    return list;
}

// Runs an engine call; an exception it throws becomes its description (the engines' errors carry their
// prefixed English text), so no engine failure leaves an action.
template <typename Call>
std::optional<QString> engineFailure(Call&& call) {
    // Only exceptions derived from std::exception become text. Whatever the call wrote before
    // throwing stays written, so callers collect results in captured variables that stay unset
    // when the call fails.
    try {
        std::forward<Call>(call)();
        return std::nullopt;
    } catch (const std::exception& error) {
        // The engine's what() text is read as UTF-8.
        return QString::fromUtf8(error.what());
    }
}

// The engines' lock beside the settings file, which another program may hold.
QString settingsLockPath(const std::filesystem::path& file) {
    // Put together in QString: g++ 12's -O3 warns falsely (-Wrestrict) on "." + std::string.
    const QString name =
        QStringLiteral(".") + QString::fromStdString(file.filename().string()) + QStringLiteral(".lock");
    // For a settings file "settings/tools.json" the lock is "settings/.tools.json.lock": a leading
    // dot and a ".lock" suffix around the file name, in the same folder.
    return QDir(QString::fromStdString(file.parent_path().string())).filePath(name);
}

// One entry of the hotkey table. The label is used only in the log line written when the desktop
// refuses the chord; action is the member run on each press.
struct GlobalHotkey {
    VevoZov::VazeHotkeyDescriptor chord;
    const char* label;
    void (ToolsStudioViewModel::*action)();
};

} // namespace

// The order of these steps matters. The refusal observer is set before any text is looked up,
// settings are loaded before the JSON options are taken from them, and the outputs are seeded
// before the hotkeys and activation can run actions on them.
ToolsStudioViewModel::ToolsStudioViewModel(StudioServices services) : services_(std::move(services)) {
    // Packs load on any thread; the toast is shown on this one. Watched before any text is looked up, so the
    // first message's lookup, which loads the packs, tells a refused one too.
    const QPointer<ToolsStudioViewModel> self(this);
    // The observer may be called on a pack-loading thread, so it only queues the toast onto the
    // view model's thread.
    VevoZov::vazeSetPackRefusalObserver([self](const QString& path, const VevoZov::VazeFileRefusal& refusal) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, path, refusal] {
                // Checked again on delivery, because the view model may be destroyed after the
                // call was queued.
                if (self)
                    self->tellRefusal(StudioKeptChoice::customPack, refusal, QFileInfo(path).fileName());
            },
            Qt::QueuedConnection);
    });
    // loadConfig reports a problem text and a refusal through these out-parameters. Whatever
    // config it returns is shown, even when a problem is reported.
    std::string settingsProblem;
    std::optional<OwnedRefusal> settingsRefusal;
    setConfig(storage_.loadConfig(&settingsProblem, &settingsRefusal));
    // A problem loading settings is only logged, never shown as a toast.
    if (!settingsProblem.empty())
        logger_->log(VazeLogLevel::warn, QStringLiteral("settings"),
                     QStringLiteral("Settings not loaded: ") + QString::fromStdString(settingsProblem));
    // What was kept and can no longer be read is told now.
    if (settingsRefusal)
        tellRefusal(StudioKeptChoice::settings, studioFileRefusal(*settingsRefusal));
    // A refusal of the stored language defaults is told now, like the settings refusal above.
    if (const auto refused = VevoZov::VazeUserDefaults::refusal())
        tellRefusal(StudioKeptChoice::storedLanguage, *refused);
    // Reacts only when the language key is among the keys held up by a lock. Other waiting keys
    // are not told through this path.
    VevoZov::VazeUserDefaults::setWaitingObserver([self](const QStringList& keys, const QString& lockPath) {
        if (self && keys.contains(VevoZov::VazeLanguage::defaultsKey))
            self->tellWaiting(lockPath);
    });
    storage_.removeStaleTemporaryFiles();
    // The loaded settings override the property defaults (2 spaces, unsorted) for the YAML-to-JSON
    // direction.
    setJsonIndentSpaces(config_.defaultJSONIndent);
    setJsonSortKeys(config_.sortJSONKeys);
    // Fills the outputs the property list leaves empty: the YAML side, the Base64 output, the
    // identifier batches and the signed sample token.
    seedInitialOutputs();
    registerGlobalHotkeys();
    observeApplicationActivation();
    logger_->log(VazeLogLevel::info, QStringLiteral("lifecycle"),
                 QStringLiteral("VedeRirur initialized (favorites=%1, offlineOnly=true)")
                     .arg(config_.favoriteTools.size()));
}

// Clears the two process-wide observers so no later pack load or defaults wait calls back into a
// destroyed object. The notification observer exists only once bindStudioWindowOpener has run.
ToolsStudioViewModel::~ToolsStudioViewModel() {
    VevoZov::vazeSetPackRefusalObserver({});
    VevoZov::VazeUserDefaults::setWaitingObserver({});
    if (reopenWindowObserver_ && services_.notificationCenter)
        services_.notificationCenter->removeObserver(*reopenWindowObserver_);
    if (activeObserver_)
        services_.applicationActiveSource->removeObserver(*activeObserver_);
}

// ---- Initial values ----

QString ToolsStudioViewModel::initialRegexPreset(std::string RegexPreset::*field) const {
    // The pattern and the sample text both come from the first preset, picked by the member
    // pointer. This requires regexPresets() to be non-empty, since front() is taken without a
    // check.
    return fromUtf8(InspectAndTestEngine::regexPresets().front().*field);
}

RegexFlags ToolsStudioViewModel::initialRegexFlags() {
    // Only anchorsMatchLines is on, so ^ and $ match at each line of the test text.
    return {.caseInsensitive = false, .anchorsMatchLines = true, .dotMatchesLineSeparators = false};
}

// The stored decimals of the design, not exact conversions of the hex inputs.
ColorValue ToolsStudioViewModel::initialForegroundColor() {
    // For example, 169/255 (the A9 of the foreground input) is about 0.6627, which the design
    // keeps as 0.663.
    return {1.0, 0.663, 0.361, 1.0};
}

ColorValue ToolsStudioViewModel::initialBackgroundColor() {
    return {0.141, 0.075, 0.047, 1.0};
}

// Seeds the timestamp input and the JWT payload's issue time.
qint64 ToolsStudioViewModel::nowInWholeSeconds() const {
    // A clock far outside any real date (or not a number) must not overflow the payload's "exp".
    constexpr double limit = 1e15;
    // NaN and infinities give 0.
    const double seconds = services_.wallClock->now().secondsSince1970;
    if (!std::isfinite(seconds))
        return 0;
    // Clamped to plus or minus 1e15 seconds and truncated toward zero, so 1700000000.9 gives
    // 1700000000. Even 1e15 plus the payload's two hours stays far below qint64's limit of about
    // 9.2e18.
    return static_cast<qint64>(std::trunc(std::clamp(seconds, -limit, limit)));
}

// Reads the current password fields. As the initial value of passwordResult it relies on those
// fields being declared, and so initialised, before it in the property list.
PasswordGenerationResult ToolsStudioViewModel::generateCurrentPassword() const {
    return GeneratorsEngine::generatePassword(passwordLength_, passwordUpper_, passwordLower_,
                                              passwordDigits_, passwordSymbols_, passwordExcludeAmbiguous_);
}

// toStdString gives UTF-8 for the engine. The engine may throw, so every caller wraps this in
// engineFailure.
QString ToolsStudioViewModel::signWithCurrentFields() const {
    return fromUtf8(EncodeAndCryptoEngine::signHS256JWT(
        jwtSignHeader_.toStdString(), jwtSignPayload_.toStdString(), jwtSignSecret_.toStdString()));
}

// As with the password, loremOutput's initial value depends on the paragraph and sentence counts
// being declared before it.
QString ToolsStudioViewModel::generateCurrentLorem() const {
    return fromUtf8(GeneratorsEngine::generateLoremIpsum(loremParagraphs_, loremSentences_));
}

// ---- Start-up ----

void ToolsStudioViewModel::seedInitialOutputs() {
    convertJSONToYAML();
    runBase64Encode();
    regenerateIdentifiers();
    regeneratePassword();
    const qint64 now = nowInWholeSeconds();
    // The payload carries the clock's current whole seconds, so the sample token is issued now.
    setJwtSignPayload(StudioSamples::jwtPayload(now));
    QString token;
    // On failure both stay empty: the signer shows its own error once the user signs.
    if (!engineFailure([&] { token = signWithCurrentFields(); })) {
        // The verifier starts with a token signed by the same sample secret its secret field
        // holds, so it verifies at once.
        setJwtTokenInput(token);
        setJwtSignedOutput(token);
    }
}

void ToolsStudioViewModel::registerGlobalHotkeys() {
    // The chords are the constants named in the table; the labels only describe them in the log.
    static constexpr GlobalHotkey hotkeys[] = {
        {studioDetectHotkey, "Super+Alt+T", &ToolsStudioViewModel::runStudioDetectHotkey},
        {quickColorHotkey, "Super+Alt+P", &ToolsStudioViewModel::runQuickColorHotkey},
    };
    for (const GlobalHotkey& hotkey : hotkeys) {
        const QPointer<ToolsStudioViewModel> self(this);
        // Captures a QPointer and a member pointer, so a press after the view model is destroyed
        // does nothing.
        const auto action = [self, run = hotkey.action] {
            if (self)
                (self.data()->*run)();
        };
        // A refused chord is only logged and the studio runs without it. The identifier returned
        // on success is not kept.
        if (!hotkeyManager_->registerHotkey(hotkey.chord, action))
            logger_->log(
                VazeLogLevel::warn, QStringLiteral("lifecycle"),
                QStringLiteral("Global hotkey %1 could not be registered").arg(QLatin1String(hotkey.label)));
    }
}

void ToolsStudioViewModel::observeApplicationActivation() {
    const QPointer<ToolsStudioViewModel> self(this);
    // The token is kept so the destructor can remove the observer.
    activeObserver_ = services_.applicationActiveSource->addObserver([self] {
        // Runs after the notification's delivery has returned, and not at all once the view model is gone.
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    // All three run on each activation, in this order: clipboard suggestion, login
                    // item, then accounts.
                    self->refreshClipboardSuggestion();
                    // A folder made private meanwhile gives the box back without a restart.
                    self->refreshLaunchAtLogin();
                    self->readAccountsAgain();
                },
                Qt::QueuedConnection);
    });
}

// Who shares a group may have changed since the accounts were read (an account joined or left it): they are
// read again, off this thread and at most every accountsRereadInterval, and the login item is judged again
// once they are in; the choices made from then on are judged by them too.
void ToolsStudioViewModel::readAccountsAgain() {
    // Rate limit: the timer is re-armed before the read starts, so activations during the
    // interval, including those while a read is in flight, return at once.
    if (!accountsReadAgain_.hasExpired())
        return;
    accountsReadAgain_.setRemainingTime(accountsRereadInterval);
    // Once the accounts are in, the login item is judged by them and the choices held back earlier
    // are tried again.
    StudioAccountLookup::read(this, [this] {
        refreshLaunchAtLogin();
        writeRefusedChoices();
    });
}

// Choices refused while others shared the folder are written once the new read finds it private again, as
// though made now; where it is still shared they stay refused, told when they were made.
void ToolsStudioViewModel::writeRefusedChoices() {
    // Waiting defaults are written first. Settings changes are retried only when the last save was
    // refused and something is still pending.
    VevoZov::VazeUserDefaults::writeRefused();
    if (!configSaveRefusal_ || unsavedConfigChanges_.empty())
        return;
    // A fresh deadline and flag: the waiting message can come again, but only after a full
    // toolsSettingsLockWait of this new attempt.
    configSaveDeadline_.setRemainingTime(toolsSettingsLockWait);
    configWaitTold_ = false;
    // With false, a save that is still refused stays silent, because it was told when the choice
    // was made.
    saveUnsavedConfigChanges(false);
}

void ToolsStudioViewModel::runStudioDetectHotkey() {
    // The window opens first; the clipboard is read asynchronously, and its toast and loaded tool
    // then show in that window.
    openStudioWindow();
    detectClipboard(true);
}

void ToolsStudioViewModel::runQuickColorHotkey() {
    // false keeps the studio window as it is: the pick ends with the clipboard copy and a toast.
    pickColorFromScreen(false);
}

void ToolsStudioViewModel::openStudioWindow() {
    // A bound opener takes precedence. Without one, a reopen request is posted and the application
    // is raised directly.
    if (studioWindowOpener_) {
        // A copy: the opener may bind a new opener while it runs.
        const auto opener = studioWindowOpener_;
        opener();
        return;
    }
    services_.notificationCenter->post(VevoZov::vazeReopenStudioWindow);
    services_.appActivator->activateIgnoringOtherApps();
    services_.appActivator->bringStudioWindowToFront();
}

// ---- Shell actions ----

void ToolsStudioViewModel::showToast(const QString& en, const QString& tr, bool isError) {
    // vazeText picks the English or Turkish text for language_. Ordinary toasts always last
    // toastDurationMs.
    presentToast(VevoZov::vazeText(en, tr, std::nullopt, language_), isError, toastDurationMs);
}

// refusal chooses the kind asked about: true asks whether a refusal toast is on screen, false
// whether an ordinary one is.
bool ToolsStudioViewModel::isShowingToast(bool refusal) const {
    return toastMessage_ && toastTimer_ && toastTimer_->isActive() && showingRefusal_ == refusal;
}

void ToolsStudioViewModel::presentToast(const QString& text, bool isError, int durationMs, bool refusal) {
    // The single-shot timer is made once and reused for every toast.
    if (!toastTimer_) {
        toastTimer_ = new QTimer(this);
        toastTimer_->setSingleShot(true);
        toastTimer_->setTimerType(Qt::PreciseTimer);
        // On expiry the toast is cleared, then the first waiting refusal is shown with the time it
        // had left.
        connect(toastTimer_, &QTimer::timeout, this, [this] {
            showingRefusal_ = false;
            setToastMessage(std::nullopt);
            if (!waitingRefusals_.isEmpty()) {
                const WaitingRefusal next = waitingRefusals_.takeFirst();
                presentToast(next.message, true, next.remainingMs, true);
            }
        });
    }
    // A refusal an ordinary toast takes off the screen comes back afterwards for the rest of its time; a
    // newer refusal takes its place for good.
    if (!refusal && isShowingToast(true))
        waitingRefusals_.prepend({*toastMessage_, std::max(toastTimer_->remainingTime(), 1)});
    // Stopped before the new text is set, so the old timeout cannot clear the new message.
    toastTimer_->stop();
    showingRefusal_ = refusal;
    setToastIsError(isError);
    setToastMessage(text);
    toastTimer_->start(durationMs);
}

// A refusal shows at once, unless an ordinary toast is showing: then right after it.
void ToolsStudioViewModel::presentRefusal(const QString& message) {
    // A repeat of a waiting refusal replaces it rather than queuing twice.
    waitingRefusals_.removeIf(
        [&message](const WaitingRefusal& waiting) { return waiting.message == message; });
    // A showing ordinary toast keeps its turn, and the refusal waits at the front for its full
    // duration.
    if (isShowingToast(false))
        waitingRefusals_.prepend({message, refusalToastDurationMs});
    else
        presentToast(message, true, refusalToastDurationMs, true);
}

// In full the first time for the choice, the reason and the folder, then as a line that names the choice.
// Recent colours are told once a run: they change with every colour picked.
void ToolsStudioViewModel::tellRefusal(StudioKeptChoice choice, const VevoZov::VazeFileRefusal& refusal,
                                       const QString& subject) {
    // Recent colours are keyed by kind alone, so they are told in full once whatever the folder or
    // reason.
    const bool perRun = choice == StudioKeptChoice::swatches;
    // Unpinning folds into pinning, so pin and unpin of any tool share one told entry.
    const StudioKeptChoice kind = choice == StudioKeptChoice::unpin ? StudioKeptChoice::pin : choice;
    // Other choices are keyed as kind|reason|path|subject. The subject goes in only for custom
    // packs, so each refused pack file is told in full separately.
    const QString told =
        perRun ? QString::number(static_cast<int>(kind))
               : QStringLiteral("%1|%2|%3|%4")
                     .arg(static_cast<int>(kind))
                     .arg(static_cast<int>(refusal.reason))
                     .arg(refusal.path, kind == StudioKeptChoice::customPack ? subject : QString());
    // toldRefusals_ lives as long as the view model, so "first time" means first time in this run.
    if (!toldRefusals_.contains(told)) {
        toldRefusals_.insert(told);
        const QString message = studioRefusalMessage(choice, refusal, language_, subject);
        logger_->log(VazeLogLevel::warn, QStringLiteral("files"),
                     VevoZov::vazeWithoutDirectionMarks(message));
        presentRefusal(message);
        return;
    }
    // When there is no reminder for the choice, a repeat shows nothing.
    if (const auto reminder = studioRefusalReminder(choice, language_, subject))
        presentRefusal(*reminder);
}

// UTF-8 takes at most four bytes a character.
const std::size_t ToolsStudioViewModel::clipboardDetectByteLimit =
    SmartClipboardDetector::maximumCharacters * 4;

void ToolsStudioViewModel::detectClipboard(bool autoRoute) {
    // Its toast, like the tool it loads, must not sit hidden behind the version sheet.
    if (autoRoute)
        setIsVersionLogsSheetPresented(false);
    // Passing this as context means the answer is dropped once the view model is gone, by the
    // clipboard's contract; the raw this in the lambda relies on that.
    services_.clipboard->readText(
        clipboardDetectByteLimit, this,
        [this, autoRoute](VevoZov::VazeClipboardText read) { finishDetect(std::move(read), autoRoute); });
}

// Three outcomes: too large counts as unrecognised, text is evaluated, and any other read counts
// as empty.
void ToolsStudioViewModel::finishDetect(VevoZov::VazeClipboardText read, bool autoRoute) {
    using Kind = VevoZov::VazeClipboardText::Kind;
    // A text too long to read is one the detector would not examine: unrecognised, not empty.
    const PasteDetectOutcome outcome =
        read.kind == Kind::tooLarge ? PasteDetectOutcome::unrecognized({})
        : read.kind == Kind::text   ? SmartClipboardDetector::evaluatePasteboard(read.text.toStdString())
                                    : PasteDetectOutcome::empty();
    const SmartDetectMatch* match = outcome.match();
    // The suggestion is updated on every read, including the silent refresh on activation, and
    // cleared when nothing matched.
    setClipboardSuggestion(match ? std::optional<SmartDetectMatch>(*match) : std::nullopt);
    if (!autoRoute)
        return;
    if (match) {
        // The clipboard's text itself is never logged: it may hold a token or a secret.
        logger_->log(VazeLogLevel::info, QStringLiteral("clipboard"),
                     QStringLiteral("Paste & Detect matched %1 -> %2")
                         .arg(fromUtf8(match->badgeEN), QString::fromLatin1(rawValue(match->tool))));
        applySmartMatch(*match);
    } else if (outcome.isEmpty()) {
        logger_->log(VazeLogLevel::debug, QStringLiteral("clipboard"),
                     QStringLiteral("Paste & Detect: clipboard empty"));
        showToast(QStringLiteral("Clipboard is empty"), QStringLiteral("Pano boş"), true);
    } else {
        logger_->log(VazeLogLevel::info, QStringLiteral("clipboard"),
                     QStringLiteral("Paste & Detect: no structured format matched"));
        showToast(QStringLiteral("No structured format detected in clipboard"),
                  QStringLiteral("Panoda yapısal bir biçim algılanamadı"), false);
    }
}

// The sheet is closed so the loaded tool is seen. toolLoaded is emitted only after the selection
// has changed.
void ToolsStudioViewModel::loadTool(ToolIdentifier tool) {
    setIsVersionLogsSheetPresented(false);
    setSelectedTool(tool);
    Q_EMIT toolLoaded();
}

void ToolsStudioViewModel::refreshClipboardSuggestion() {
    detectClipboard(false);
}

void ToolsStudioViewModel::pickColorFromScreen(bool openStudio) {
    logger_->log(VazeLogLevel::info, QStringLiteral("eyedropper"),
                 QStringLiteral("Started screen color loupe eyedropper (openStudio=%1)")
                     .arg(openStudio ? QStringLiteral("true") : QStringLiteral("false")));
    const QPointer<ToolsStudioViewModel> self(this);
    // The completion is guarded, so a pick finished after the view model is destroyed is dropped.
    sampler_->pickColor([self, openStudio](std::optional<ColorValue> color) {
        if (self)
            self->finishColorPick(color, openStudio);
    });
}

void ToolsStudioViewModel::finishColorPick(const std::optional<ColorValue>& color, bool openStudio) {
    // Cancelling is only logged at debug level: no toast and no change.
    if (!color) {
        logger_->log(VazeLogLevel::debug, QStringLiteral("eyedropper"),
                     QStringLiteral("Screen color loupe cancelled"));
        return;
    }
    // The hex text is computed once and used for the input field, the clipboard, the log and the
    // toast.
    const QString hex = fromUtf8(color->hexWithOptionalAlpha());
    setForegroundColor(*color);
    setForegroundColorInput(hex);
    setColorParseError(std::nullopt);
    // Recording the swatch saves settings, which may in turn tell a refusal or a waiting lock.
    recordSwatch(*color);
    services_.clipboard->writeText(hex);
    logger_->log(VazeLogLevel::info, QStringLiteral("eyedropper"),
                 QStringLiteral("Sampled screen color ") + hex);
    // The colour tool is selected before the window opens, so the window shows the picked colour.
    if (openStudio) {
        loadTool(ToolIdentifier::colorAndWCAG);
        openStudioWindow();
    }
    showToast(QStringLiteral("Picked %1 · copied to clipboard").arg(hex),
              QStringLiteral("%1 seçildi · panoya kopyalandı").arg(hex), false);
}

void ToolsStudioViewModel::recordSwatch(const ColorValue& color) {
    // Set before changeConfig so a refusal from this save names recent colours; the subject is
    // cleared because no tool is involved.
    configChoice_ = StudioKeptChoice::swatches;
    configChoiceSubject_.clear();
    // A function of the language rather than a fixed text, so unkeptChoices can name the change in
    // the language current at quit.
    const auto name = [](VevoZov::VazeLanguage language) {
        return VevoZov::vazeText(QStringLiteral("Your list of recent swatches"),
                                 QStringLiteral("Son renkleriniz"), std::nullopt, language);
    };
    changeConfig(
        [color](ToolsConfig& config) {
            const std::string hex = color.hexWithOptionalAlpha();
            // Duplicates are found by hex text. Example: with [A, B, C], picking B gives [B, A,
            // C]. The list is cut to maximumRecentSwatches.
            std::erase_if(config.recentSwatches,
                          [&](const ColorValue& swatch) { return swatch.hexWithOptionalAlpha() == hex; });
            config.recentSwatches.insert(config.recentSwatches.begin(), color);
            if (config.recentSwatches.size() > maximumRecentSwatches)
                config.recentSwatches.resize(maximumRecentSwatches);
        },
        QStringLiteral("swatches"), name);
}

// The change shows at once and is saved merged into what is stored now, so another studio's saves since
// stay. A change that could not be saved stays on screen and goes with the next one.
void ToolsStudioViewModel::changeConfig(const ConfigChange& change, const QString& key, ChoiceName name) {
    // Applied to a copy so the on-screen config changes through its setter. The same change is
    // kept to be replayed later onto the stored record.
    ToolsConfig next = config_;
    change(next);
    setConfig(next);
    unsavedConfigChanges_.push_back({change, key, std::move(name)});
    // A save waiting for another program's lock takes this change with it.
    if (configSaveRetry_ && configSaveRetry_->isActive())
        return;
    // Each new choice restarts the deadline after which the user is told about the wait.
    configSaveDeadline_.setRemainingTime(toolsSettingsLockWait);
    configWaitTold_ = false;
    saveUnsavedConfigChanges();
}

bool ToolsStudioViewModel::trySavingConfigChanges() {
    // A zero wait only tries the lock. Each queued change is applied in order onto the config as
    // stored now.
    ToolsConfigSave result = storage_.saveChange(
        config_,
        [this](ToolsConfig& stored) {
            for (const UnsavedConfigChange& unsaved : unsavedConfigChanges_)
                unsaved.apply(stored);
        },
        std::chrono::milliseconds(0));
    // All three results are replaced on each try, so an earlier try's status never lingers.
    configLockBusy_ = result.lockBusy;
    configSaveRefusal_ = std::move(result.refusal);
    configSaveFailure_ = std::move(result.failure);
    if (!result.saved)
        return false;
    // The saved record, with other studios' saves merged in, replaces the on-screen config.
    unsavedConfigChanges_.clear();
    setConfig(std::move(*result.saved));
    return true;
}

// The lock is only ever tried, never waited on: while another program holds it the save is tried again from
// a timer until it is saved, and the user is told once that it waits.
void ToolsStudioViewModel::saveUnsavedConfigChanges(bool tellRefused) {
    // Set by saveBeforeQuit; after that nothing more is saved.
    if (savesStopped_)
        return;
    if (trySavingConfigChanges())
        return;
    if (configLockBusy_) {
        // Before the deadline the retry is quick and silent. After it the user is told once and
        // retries come at the slower interval.
        const bool slow = configSaveDeadline_.hasExpired();
        if (slow && !configWaitTold_) {
            configWaitTold_ = true;
            tellWaiting(settingsLockPath(storage_.fileURL()));
        }
        if (!configSaveRetry_) {
            configSaveRetry_ = new QTimer(this);
            configSaveRetry_->setSingleShot(true);
            connect(configSaveRetry_, &QTimer::timeout, this, [this] { saveUnsavedConfigChanges(); });
        }
        // The single-shot timer is reused, and restarting it replaces any pending shot.
        configSaveRetry_->start(slow ? slowConfigSaveRetryMs : configSaveRetryMs);
        return;
    }
    // A refused save called with false stays silent; its changes stay queued for the accounts
    // reread.
    if (configSaveRefusal_ && !tellRefused)
        return;
    // When no failure was reported, a default OwnedFailure supplies the logged text.
    const VedeRirurCore::OwnedFailure failure = configSaveFailure_.value_or(VedeRirurCore::OwnedFailure{});
    logger_->log(VazeLogLevel::error, QStringLiteral("settings"),
                 QStringLiteral("Could not save settings: ") + QString::fromStdString(failure.text()));
    if (configSaveRefusal_) {
        // Named by the most recent change's choice and subject.
        tellRefusal(configChoice_, studioFileRefusal(*configSaveRefusal_), configChoiceSubject_);
        return;
    }
    const QString shown = studioFailureText(studioFileFailure(failure), language_);
    showToast(QStringLiteral("Could not save settings: ") + shown,
              QStringLiteral("Ayarlar kaydedilemedi: ") + shown, true);
}

// Used both for the settings lock and for a language default waiting on its lock.
void ToolsStudioViewModel::tellWaiting(const QString& lockPath) {
    // The path is isolated where it is drawn, so it reads right in a right-to-left sentence.
    const QString path = VevoZov::vazeIsolated(lockPath);
    const QString message = VevoZov::vazeText(
        QStringLiteral("Another program holds “%1”: your choice is waiting and will be saved "
                       "as soon as it is free")
            .arg(path),
        QStringLiteral("“%1” başka bir programın elinde: seçiminiz bekliyor, serbest kalır "
                       "kalmaz kaydedilecek")
            .arg(path),
        std::nullopt, language_);
    logger_->log(VazeLogLevel::warn, QStringLiteral("settings"), VevoZov::vazeWithoutDirectionMarks(message));
    // Nothing is saved yet: the warning look, not the success mark.
    presentToast(message, true, refusalToastDurationMs);
}

bool ToolsStudioViewModel::savesWaiting() const {
    // Saves are waiting when settings changes are pending behind a busy lock, or when any defaults
    // value waits on its lock.
    if (!unsavedConfigChanges_.empty() && configLockBusy_)
        return true;
    const auto values = VevoZov::VazeUserDefaults::unsaved();
    return std::ranges::any_of(values, [](const auto& value) { return value.waiting; });
}

// Lists, in the current language, the choices that were not saved and why, for the message shown
// at quit.
QStringList ToolsStudioViewModel::unkeptChoices() const {
    const auto text = [this](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, language_);
    };
    const auto line = [&text](const QString& choice, const QString& why) {
        // Literals at the ends: a pack's template for the line then matches it.
        return text(QStringLiteral("Not kept: %1 — %2").arg(choice, why),
                    QStringLiteral("Kaydedilmedi: %1 — %2").arg(choice, why));
    };
    const auto lockHeld = [&text](const QString& lockPath) {
        const QString path = VevoZov::vazeIsolated(lockPath);
        return text(QStringLiteral("another program holds “%1”").arg(path),
                    QStringLiteral("“%1” başka bir programın elinde").arg(path));
    };
    QStringList lines;
    // Refused changes are left out here: they were told when they were made.
    if (!unsavedConfigChanges_.empty() && !configSaveRefusal_) {
        const QString why = configLockBusy_ ? lockHeld(settingsLockPath(storage_.fileURL()))
                            : configSaveFailure_
                                ? studioFailureText(studioFileFailure(*configSaveFailure_), language_)
                                : QString();
        QStringList named;
        // Newest first, each key named once by its latest change, and prepended. Example: pin:a,
        // swatches, pin:a gives "swatches" then "pin:a", with the latest pin:a change's name.
        for (auto it = unsavedConfigChanges_.rbegin(); it != unsavedConfigChanges_.rend(); ++it) {
            if (named.contains(it->key))
                continue;
            named.append(it->key);
            lines.prepend(line(it->name(language_), why));
        }
    }
    // Only the language default is named, and only when it was not refused.
    for (const auto& value : VevoZov::VazeUserDefaults::unsaved()) {
        if (value.key != VevoZov::VazeLanguage::defaultsKey || value.refused)
            continue;
        const QString choice = text(QStringLiteral("Your language choice (%1)").arg(language_.nativeName()),
                                    QStringLiteral("Dil seçiminiz (%1)").arg(language_.nativeName()));
        lines.append(
            line(choice, value.waiting ? lockHeld(value.heldLock) : studioFailureText(value.why, language_)));
    }
    return lines;
}

// Called at quit with a deadline. It returns the lines naming what could not be kept.
QStringList ToolsStudioViewModel::saveBeforeQuit(QDeadlineTimer deadline) {
    if (!unsavedConfigChanges_.empty())
        trySavingConfigChanges();
    VevoZov::VazeUserDefaults::writeWaitingNow();
    // A nested event loop: other queued events and timers run while the loop waits.
    QEventLoop loop;
    while (savesWaiting() && !deadline.hasExpired()) {
        // Each slice waits at most configSaveRetryMs and never past the deadline.
        QTimer::singleShot(std::min<qint64>(configSaveRetryMs, deadline.remainingTime()), &loop,
                           &QEventLoop::quit);
        loop.exec();
        if (!unsavedConfigChanges_.empty() && configLockBusy_)
            trySavingConfigChanges();
        VevoZov::VazeUserDefaults::writeWaitingNow();
    }
    // What is named now is the last word on it: no later try may save it behind the message that says so.
    savesStopped_ = true;
    // A pending retry is stopped so it cannot fire after the quit message.
    if (configSaveRetry_)
        configSaveRetry_->stop();
    VevoZov::VazeUserDefaults::stopWriting();
    return unkeptChoices();
}

void ToolsStudioViewModel::bindStudioWindowOpener(std::function<void()> opener) {
    // Each call replaces the opener. The notification observer below is added only once.
    studioWindowOpener_ = std::move(opener);
    if (reopenWindowObserver_)
        return;
    const QPointer<ToolsStudioViewModel> self(this);
    reopenWindowObserver_ = services_.notificationCenter->addObserver(
        VevoZov::vazeReopenStudioWindow,
        [self](const VevoZov::VazeNotification&) {
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self] {
                        // The opener is read when the notification is delivered, so the most
                        // recently bound one runs.
                        if (const auto opener = self->studioWindowOpener_)
                            opener();
                    },
                    Qt::QueuedConnection);
        },
        this);
}

bool ToolsStudioViewModel::isFavorite(ToolIdentifier tool) const {
    // A linear search of the saved favourites.
    return std::ranges::find(config_.favoriteTools, tool) != config_.favoriteTools.end();
}

void ToolsStudioViewModel::toggleFavorite(ToolIdentifier tool) {
    // Saved as the state chosen, not as a toggle: merged into another studio's record it means the same.
    const bool pinned = !isFavorite(tool);
    // The subject is the tool's title in the current language, for a refusal message.
    configChoice_ = pinned ? StudioKeptChoice::pin : StudioKeptChoice::unpin;
    configChoiceSubject_ = VevoZov::vazeText(QString::fromUtf8(titleEN(tool)),
                                             QString::fromUtf8(titleTR(tool)), std::nullopt, language_);
    const auto name = [tool, pinned](VevoZov::VazeLanguage language) {
        const QString title = VevoZov::vazeText(QString::fromUtf8(titleEN(tool)),
                                                QString::fromUtf8(titleTR(tool)), std::nullopt, language);
        return pinned ? VevoZov::vazeText(QStringLiteral("Pinning %1").arg(title),
                                          QStringLiteral("%1 sabitlemesi").arg(title), std::nullopt, language)
                      : VevoZov::vazeText(QStringLiteral("Unpinning %1").arg(title),
                                          QStringLiteral("%1 sabitlemesinin kaldırılması").arg(title),
                                          std::nullopt, language);
    };
    changeConfig(
        [tool, pinned](ToolsConfig& config) {
            // Erasing first means pinning moves an already pinned tool to the top without a
            // duplicate, and unpinning an unpinned tool changes nothing.
            std::erase(config.favoriteTools, tool);
            if (pinned)
                config.favoriteTools.insert(config.favoriteTools.begin(), tool);
        },
        QStringLiteral("pin:") + QString::fromLatin1(rawValue(tool)), name);
}

std::vector<StudioToolGroup> ToolsStudioViewModel::filteredGroups() const {
    // QString::toLower is the locale-free Unicode mapping: a Turkish locale must not turn "I" into "ı".
    const QString query = searchText_.trimmed().toLower();
    const auto lowerContains = [&query](std::string_view text) {
        return fromUtf8(text).toLower().contains(query);
    };
    const auto matches = [&](ToolIdentifier tool) {
        if (lowerContains(titleEN(tool)) || lowerContains(titleTR(tool)) || lowerContains(subtitleEN(tool)) ||
            lowerContains(subtitleTR(tool)))
            return true;
        // Keywords are compared as stored, without lower-casing.
        return std::ranges::any_of(searchKeywords(tool), [&query](std::string_view keyword) {
            return fromUtf8(keyword).contains(query);
        });
    };
    std::vector<StudioToolGroup> sections;
    for (const ToolGroup group : allToolGroups) {
        StudioToolGroup section{group, tools(group)};
        if (!query.isEmpty())
            std::erase_if(section.tools, [&](ToolIdentifier tool) { return !matches(tool); });
        // Groups left with no matching tool are dropped.
        if (!section.tools.empty())
            sections.push_back(std::move(section));
    }
    return sections;
}

void ToolsStudioViewModel::judgeLaunchAtLoginRefusal() {
    // The signal is emitted only when the refusal actually changes.
    if (auto refusal = services_.loginItem->refusal(); refusal != launchAtLoginRefusal_) {
        launchAtLoginRefusal_ = std::move(refusal);
        Q_EMIT launchAtLoginRefusalChanged();
    }
}

void ToolsStudioViewModel::refreshLaunchAtLogin() {
    judgeLaunchAtLoginRefusal();
    // The refusal is judged before the state is read, so both reflect the same moment.
    setLaunchAtLogin(services_.loginItem->isEnabled());
}

void ToolsStudioViewModel::explainLaunchAtLoginRefusal() {
    if (launchAtLoginRefusal_)
        presentRefusal(
            studioRefusalMessage(StudioKeptChoice::launchAtLogin, *launchAtLoginRefusal_, language_));
}

void ToolsStudioViewModel::toggleLaunchAtLogin(bool enabled) {
    // The folder may have been shared since it was last judged: the studio then changes nothing.
    judgeLaunchAtLoginRefusal();
    if (launchAtLoginRefusal_) {
        // Resets the switch to the desktop's real state after the refused toggle.
        setLaunchAtLogin(services_.loginItem->isEnabled());
        tellRefusal(StudioKeptChoice::launchAtLogin, *launchAtLoginRefusal_);
        return;
    }
    const bool accepted = services_.loginItem->setEnabled(enabled);
    // The desktop's word, whether or not the change went through.
    setLaunchAtLogin(services_.loginItem->isEnabled());
    judgeLaunchAtLoginRefusal();
    // A refusal found after a failed change is told as such; otherwise a plain failure or the
    // success toast is shown.
    if (!accepted && launchAtLoginRefusal_)
        tellRefusal(StudioKeptChoice::launchAtLogin, *launchAtLoginRefusal_);
    else if (!accepted)
        showToast(QStringLiteral("Could not update launch-at-login setting"),
                  QStringLiteral("Otomatik başlatma durumu güncellenemedi"), true);
    else if (enabled)
        showToast(QStringLiteral("Launch at login enabled"),
                  QStringLiteral("Girişte otomatik başlatma açıldı"), false);
    else
        showToast(QStringLiteral("Launch at login disabled"),
                  QStringLiteral("Girişte otomatik başlatma kapatıldı"), false);
}

// ---- Tool actions ----

void ToolsStudioViewModel::applySmartMatch(const SmartDetectMatch& match) {
    // The tool is selected before its fields are filled.
    loadTool(match.tool);
    const QString raw = fromUtf8(match.rawInput);
    // An identifier already in its batch moves to the front instead of appearing twice.
    const auto movedToFront = [&raw](QStringList list) {
        list.removeAll(raw);
        list.prepend(raw);
        return list;
    };
    switch (match.kind) {
    case SmartDetectKind::jwt:
        setJwtModeIsSigner(false);
        setJwtTokenInput(raw);
        break;
    case SmartDetectKind::json:
        setJsonInput(raw);
        setJsonOutputTab(JSONOutputTab::formatted);
        break;
    case SmartDetectKind::unixTimestamp:
        setTimestampInput(raw);
        break;
    case SmartDetectKind::color:
        setForegroundColorInput(raw);
        applyForegroundColorInput();
        break;
    case SmartDetectKind::cron:
        setCronExpression(raw);
        break;
    case SmartDetectKind::base64:
        setEncoderMode(EncoderSubMode::base64);
        // '-' and '_' appear only in the URL-safe alphabet, so "ab-c" turns URL-safe decoding on.
        setBase64URLSafe(raw.contains(u'-') || raw.contains(u'_'));
        setBase64Input(raw);
        // Decoded at once, so the output shows the clipboard's text.
        runBase64Decode();
        break;
    case SmartDetectKind::urlWithQuery:
        setEncoderMode(EncoderSubMode::urlAndQuery);
        setUrlInput(raw);
        break;
    case SmartDetectKind::svg:
        setSvgInput(raw);
        break;
    case SmartDetectKind::sql:
        setSqlInput(raw);
        break;
    case SmartDetectKind::uuid:
        setGeneratorMode(GeneratorSubMode::identifiers);
        // A new UUID makes the batch one longer, and the three lists then differ in length.
        setGeneratedUUIDs(movedToFront(generatedUUIDs_));
        break;
    case SmartDetectKind::ulid:
        setGeneratorMode(GeneratorSubMode::identifiers);
        setGeneratedULIDs(movedToFront(generatedULIDs_));
        break;
    case SmartDetectKind::htmlEntities:
        setEncoderMode(EncoderSubMode::htmlEntities);
        setHtmlInput(raw);
        break;
    }
    // The badge and the tool's title go in already in the studio's language, so a pack's pattern for the
    // sentence carries them translated.
    const QString badge =
        VevoZov::vazeText(fromUtf8(match.badgeEN), fromUtf8(match.badgeTR), std::nullopt, language_);
    const QString title = VevoZov::vazeText(QString::fromUtf8(titleEN(match.tool)),
                                            QString::fromUtf8(titleTR(match.tool)), std::nullopt, language_);
    showToast(QStringLiteral("Loaded %1 into %2").arg(badge, title),
              QStringLiteral("%1 → %2 aracına yüklendi").arg(badge, title), false);
}

std::optional<ColorValue> ToolsStudioViewModel::parseColorInput(const QString& input) {
    std::optional<ColorValue> color;
    // On failure the error is shown and the colour last applied stays.
    if (const auto error =
            engineFailure([&] { color = DesignAndColorEngine::parseColor(input.toStdString()); })) {
        setColorParseError(*error);
        return std::nullopt;
    }
    return color;
}

void ToolsStudioViewModel::applyForegroundColorInput() {
    if (const auto color = parseColorInput(foregroundColorInput_)) {
        setForegroundColor(*color);
        setColorParseError(std::nullopt);
        // Only the foreground is recorded as a recent swatch.
        recordSwatch(*color);
    }
}

void ToolsStudioViewModel::applyBackgroundColorInput() {
    if (const auto color = parseColorInput(backgroundColorInput_)) {
        setBackgroundColor(*color);
        setColorParseError(std::nullopt);
    }
}

void ToolsStudioViewModel::swapContrastColors() {
    // Copies are taken because the setters overwrite the members.
    const ColorValue oldForeground = foregroundColor_;
    const ColorValue oldBackground = backgroundColor_;
    setForegroundColor(oldBackground);
    setBackgroundColor(oldForeground);
    // The inputs are rewritten from the swapped colours, so a text that failed to parse is
    // replaced by a valid hex.
    setForegroundColorInput(fromUtf8(foregroundColor_.hexWithOptionalAlpha()));
    setBackgroundColorInput(fromUtf8(backgroundColor_.hexWithOptionalAlpha()));
}

void ToolsStudioViewModel::runBase64Encode() {
    // When a runner is bound it does the work; otherwise the conversion runs here on this thread.
    if (base64RunnerOwner_)
        base64Runner_(false);
    else
        applyBase64(base64EncodeConversion(base64Input_, base64URLSafe_));
}

void ToolsStudioViewModel::runBase64Decode() {
    if (base64RunnerOwner_)
        base64Runner_(true);
    else
        applyBase64(base64DecodeConversion(base64Input_, base64URLSafe_));
}

void ToolsStudioViewModel::bindBase64Runner(QObject* owner, std::function<void(bool decode)> runner) {
    base64RunnerOwner_ = owner;
    base64Runner_ = std::move(runner);
}

ToolsStudioViewModel::Conversion ToolsStudioViewModel::base64EncodeConversion(const QString& input,
                                                                              bool urlSafe) {
    // Either text or error is set, never both: the text is assigned only after the engine returns.
    Conversion conversion;
    conversion.error = engineFailure([&] {
        conversion.text = fromUtf8(EncodeAndCryptoEngine::base64Encode(input.toStdString(), urlSafe));
    });
    return conversion;
}

ToolsStudioViewModel::Conversion ToolsStudioViewModel::base64DecodeConversion(const QString& input,
                                                                              bool urlSafe) {
    Conversion conversion;
    conversion.error = engineFailure([&] {
        const auto bytes = EncodeAndCryptoEngine::base64DecodeData(input.toStdString(), urlSafe);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Decoded bytes that are not UTF-8 are reported as invalid Base64, so binary data is
        // refused instead of being shown garbled.
        if (!UnicodeText::isValidUTF8(text))
            throw VedeRirurError::invalidBase64();
        conversion.text = fromUtf8(text);
    });
    return conversion;
}

void ToolsStudioViewModel::applyBase64(const Conversion& conversion) {
    // On error the previous output stays and only the error is set.
    if (conversion.error) {
        setBase64Error(*conversion.error);
        return;
    }
    setBase64Output(conversion.text.value_or(QString()));
    setBase64Error(std::nullopt);
}

ToolsStudioViewModel::Conversion ToolsStudioViewModel::jsonToYAMLConversion(const QString& json) {
    Conversion conversion;
    conversion.error = engineFailure(
        [&] { conversion.text = fromUtf8(FormatAndConvertEngine::jsonToYAML(json.toStdString())); });
    return conversion;
}

ToolsStudioViewModel::Conversion
ToolsStudioViewModel::yamlToJSONConversion(const QString& yaml, qint64 indentSpaces, bool sortKeys) {
    Conversion conversion;
    conversion.error = engineFailure([&] {
        conversion.text =
            fromUtf8(FormatAndConvertEngine::yamlToJSON(yaml.toStdString(), indentSpaces, sortKeys));
    });
    return conversion;
}

void ToolsStudioViewModel::applyJSONToYAML(const Conversion& conversion) {
    // On error the YAML side keeps its old text.
    if (conversion.error) {
        setYamlJsonError(*conversion.error);
        return;
    }
    setYamlJsonRight(conversion.text.value_or(QString()));
    setYamlJsonError(std::nullopt);
}

void ToolsStudioViewModel::applyYAMLToJSON(const Conversion& conversion) {
    // On error the JSON side keeps its old text.
    if (conversion.error) {
        setYamlJsonError(*conversion.error);
        return;
    }
    setYamlJsonLeft(conversion.text.value_or(QString()));
    setYamlJsonError(std::nullopt);
}

void ToolsStudioViewModel::convertJSONToYAML() {
    applyJSONToYAML(jsonToYAMLConversion(yamlJsonLeft_));
}

void ToolsStudioViewModel::convertYAMLToJSON() {
    // The JSON direction uses the indent and key-sort options; the YAML direction has none.
    applyYAMLToJSON(yamlToJSONConversion(yamlJsonRight_, jsonIndentSpaces_, jsonSortKeys_));
}

void ToolsStudioViewModel::signCurrentJWT() {
    QString token;
    if (const auto error = engineFailure([&] { token = signWithCurrentFields(); })) {
        logger_->log(VazeLogLevel::warn, QStringLiteral("crypto"),
                     QStringLiteral("JWT signing failed: ") + *error);
        // The engine's English text is used for both languages.
        showToast(*error, *error, true);
        return;
    }
    setJwtSignedOutput(token);
    setJwtTokenInput(token);
    // The verifier gets the secret the token was signed with, so it verifies the new token at
    // once.
    setJwtVerifySecret(jwtSignSecret_);
    logger_->log(VazeLogLevel::info, QStringLiteral("crypto"),
                 QStringLiteral("Signed local HS256 JWT token"));
    showToast(QStringLiteral("Signed HS256 JWT token"), QStringLiteral("HS256 JWT imzalandı"), false);
}

void ToolsStudioViewModel::showEngineErrorToast(const std::optional<QString>& error) {
    if (error)
        showToast(*error, *error, true);
}

void ToolsStudioViewModel::regenerateIdentifiers() {
    showEngineErrorToast(engineFailure([&] {
        // The batch size is clamped to 1..100: 0 gives 1, and 500 gives 100.
        const qint64 count = std::clamp<qint64>(idBatchCount_, 1, 100);
        // All three lists are made before any is shown, so they always have equal length.
        QStringList uuids =
            toQStringList(GeneratorsEngine::generateUUIDs(count, uuidUppercase_, uuidStripHyphens_));
        // ULIDs carry the wall clock's current time.
        QStringList ulids = toQStringList(GeneratorsEngine::generateULIDs(count, services_.wallClock->now()));
        QStringList nanoIDs;
        nanoIDs.reserve(count);
        for (qint64 i = 0; i < count; ++i)
            nanoIDs << fromUtf8(
                GeneratorsEngine::generateNanoID(nanoIDLength_, GeneratorsEngine::defaultNanoIDAlphabet));
        setGeneratedUUIDs(uuids);
        setGeneratedULIDs(ulids);
        setGeneratedNanoIDs(nanoIDs);
    }));
}

void ToolsStudioViewModel::regeneratePassword() {
    // The setter runs inside the guarded call, so a throw leaves the previous password shown.
    showEngineErrorToast(engineFailure([&] { setPasswordResult(generateCurrentPassword()); }));
}

void ToolsStudioViewModel::regenerateLorem() {
    // As with the password, a throw leaves the previous text.
    showEngineErrorToast(engineFailure([&] { setLoremOutput(generateCurrentLorem()); }));
}

std::optional<QByteArray> ToolsStudioViewModel::renderQRCodePNG(double scale) {
    std::optional<std::vector<std::uint8_t>> png;
    // An exception is a render failure like any other.
    engineFailure([&] {
        // An exception leaves png empty and shows the same toast as missing data.
        png = GeneratorsEngine::generateQRCodePNGData(qrInput_.toStdString(), scale,
                                                      qrCorrectionLevel_.toStdString());
    });
    if (!png) {
        showToast(QStringLiteral("Could not render QR code"), QStringLiteral("QR kodu oluşturulamadı"), true);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char*>(png->data()), static_cast<qsizetype>(png->size()));
}

void ToolsStudioViewModel::saveQRCodePNG() {
    // Saved at scale 14; the clipboard copy uses 12.
    const auto png = renderQRCodePNG(14);
    if (!png)
        return;
    const auto path = services_.saveDialog->askForPNGPath(QStringLiteral("vederirur-qr.png"));
    // An empty path counts as a cancel.
    if (!path || path->isEmpty())
        return;
    const QString fileName = QFileInfo(*path).fileName();
    // A temporary file beside the target, renamed over it only once complete.
    QSaveFile file(*path);
    // Short-circuited: commit runs only after a full write. Without commit, QSaveFile discards its
    // temporary file, so the target stays untouched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(*png) == png->size() && file.commit();
    if (!written) {
        // Falls back to a fixed text when Qt gives no reason.
        const QString reason =
            file.errorString().isEmpty() ? QStringLiteral("Unknown error") : file.errorString();
        const QString description = QStringLiteral("Could not save “%1”: %2").arg(fileName, reason);
        logger_->log(VazeLogLevel::error, QStringLiteral("export"),
                     QStringLiteral("Failed to save QR code PNG: ") + description);
        // The English description is used for both languages.
        showToast(description, description, true);
        return;
    }
    logger_->log(
        VazeLogLevel::info, QStringLiteral("export"),
        QStringLiteral("Saved QR code PNG (bytes=%1, level=%2)").arg(png->size()).arg(qrCorrectionLevel_));
    showToast(QStringLiteral("Saved QR PNG to ") + fileName, QStringLiteral("QR PNG kaydedildi: ") + fileName,
              false);
}

void ToolsStudioViewModel::copyQRCodeImage() {
    const auto png = renderQRCodePNG(12);
    if (!png)
        return;
    // The image replaces the whole clipboard as its only item.
    services_.clipboard->writePNG(*png);
    showToast(QStringLiteral("QR Code image copied"), QStringLiteral("QR kod görseli kopyalandı"), false);
}
