#include "ToolsStudioViewModel.h"

#include "EncodeAndCryptoEngine.h"
#include "FormatAndConvertEngine.h"
#include "GeneratorsEngine.h"
#include "RegexEngine.h"
#include "SmartClipboardDetector.h"
#include "VedeRirurError.h"
#include "chrome/VazeWindowActivation.h"
#include "platform/VazeNotificationCenter.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <string>
#include <vector>

using namespace VedeRirurCore;

namespace {

QString toQ(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList toQ(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts)
        list << toQ(text);
    return list;
}

struct GlobalHotkey {
    StudioHotkeyChord chord;
    const char* label;
    void (ToolsStudioViewModel::*action)();
};

} // namespace

ToolsStudioViewModel::ToolsStudioViewModel(StudioServices services) : services_(std::move(services)) {
    setConfig(storage_.loadConfig());
    setJsonIndentSpaces(config_.defaultJSONIndent);
    setJsonSortKeys(config_.sortJSONKeys);
    seedInitialOutputs();
    registerGlobalHotkeys();
    observeApplicationActivation();
    refreshClipboardSuggestion();
    log("info", "lifecycle",
        QStringLiteral("VedeRirur initialized (favorites=%1, offlineOnly=true)")
            .arg(config_.favoriteTools.size()));
}

ToolsStudioViewModel::~ToolsStudioViewModel() {
    if (reopenWindowObserver_ && services_.notificationCenter)
        services_.notificationCenter->removeObserver(*reopenWindowObserver_);
    if (activeObserver_)
        services_.applicationActiveSource->removeObserver(*activeObserver_);
}

// ---- Initial values ----

QString ToolsStudioViewModel::initialRegexPreset(std::string RegexPreset::*field) const {
    return toQ(InspectAndTestEngine::regexPresets().front().*field);
}

RegexFlags ToolsStudioViewModel::initialRegexFlags() {
    return {.caseInsensitive = false, .anchorsMatchLines = true, .dotMatchesLineSeparators = false};
}

// The stored decimals of the design, not exact conversions of the hex inputs.
ColorValue ToolsStudioViewModel::initialForegroundColor() {
    return {1.0, 0.663, 0.361, 1.0};
}

ColorValue ToolsStudioViewModel::initialBackgroundColor() {
    return {0.141, 0.075, 0.047, 1.0};
}

qint64 ToolsStudioViewModel::nowInWholeSeconds() const {
    // A clock far outside any real date (or not a number) must not overflow the payload's "exp".
    constexpr double limit = 1e15;
    const double seconds = services_.wallClock->now().secondsSince1970;
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(seconds, -limit, limit)));
}

PasswordGenerationResult ToolsStudioViewModel::generateCurrentPassword() const {
    return GeneratorsEngine::generatePassword(passwordLength_, passwordUpper_, passwordLower_,
                                              passwordDigits_, passwordSymbols_, passwordExcludeAmbiguous_);
}

QString ToolsStudioViewModel::generateCurrentLorem() const {
    return toQ(GeneratorsEngine::generateLoremIpsum(loremParagraphs_, loremSentences_));
}

// ---- Start-up ----

void ToolsStudioViewModel::seedInitialOutputs() {
    convertJSONToYAML();
    runBase64Encode();
    regenerateIdentifiers();
    regeneratePassword();
    const qint64 now = nowInWholeSeconds();
    setJwtSignPayload(StudioSamples::jwtPayload(now));
    try {
        const QString token = toQ(EncodeAndCryptoEngine::signHS256JWT(
            jwtSignHeader_.toStdString(), jwtSignPayload_.toStdString(), jwtSignSecret_.toStdString()));
        setJwtTokenInput(token);
        setJwtSignedOutput(token);
    } catch (const VedeRirurError&) {
        // Both stay empty: the signer shows its own error once the user signs.
    }
}

void ToolsStudioViewModel::registerGlobalHotkeys() {
    static constexpr GlobalHotkey hotkeys[] = {
        {studioDetectHotkey, "Super+Alt+T", &ToolsStudioViewModel::runStudioDetectHotkey},
        {quickColorHotkey, "Super+Alt+P", &ToolsStudioViewModel::runQuickColorHotkey},
    };
    for (const GlobalHotkey& hotkey : hotkeys) {
        const QPointer<ToolsStudioViewModel> self(this);
        const auto action = [self, run = hotkey.action] {
            if (self)
                (self.data()->*run)();
        };
        if (!hotkeyManager_->registerHotkey(hotkey.chord, action))
            log("warn", "lifecycle",
                QStringLiteral("Global hotkey %1 could not be registered").arg(QLatin1String(hotkey.label)));
    }
}

void ToolsStudioViewModel::observeApplicationActivation() {
    const QPointer<ToolsStudioViewModel> self(this);
    activeObserver_ = services_.applicationActiveSource->addObserver([self] {
        // Runs after the notification's delivery has returned, and not at all once the view model is gone.
        if (self)
            QMetaObject::invokeMethod(
                self.data(), [self] { self->refreshClipboardSuggestion(); }, Qt::QueuedConnection);
    });
}

void ToolsStudioViewModel::runStudioDetectHotkey() {
    // Filled in with the shell actions.
}

void ToolsStudioViewModel::runQuickColorHotkey() {
    // Filled in with the shell actions.
}

void ToolsStudioViewModel::log(const char* level, const char* category, const QString& message) const {
    Q_UNUSED(level);
    Q_UNUSED(category);
    Q_UNUSED(message);
}

// ---- Tool actions ----

void ToolsStudioViewModel::convertJSONToYAML() {
    try {
        setYamlJsonRight(toQ(FormatAndConvertEngine::jsonToYAML(yamlJsonLeft_.toStdString())));
        setYamlJsonError(std::nullopt);
    } catch (const VedeRirurError& error) {
        setYamlJsonError(toQ(error.errorDescription()));
    }
}

void ToolsStudioViewModel::runBase64Encode() {
    setBase64Output(toQ(EncodeAndCryptoEngine::base64Encode(base64Input_.toStdString(), base64URLSafe_)));
    setBase64Error(std::nullopt);
}

void ToolsStudioViewModel::regenerateIdentifiers() {
    setGeneratedUUIDs(toQ(GeneratorsEngine::generateUUIDs(idBatchCount_, uuidUppercase_, uuidStripHyphens_)));
    setGeneratedULIDs(toQ(GeneratorsEngine::generateULIDs(idBatchCount_, services_.wallClock->now())));
    const qint64 count = std::clamp<qint64>(idBatchCount_, 1, 100);
    QStringList nanoIDs;
    nanoIDs.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        nanoIDs << toQ(
            GeneratorsEngine::generateNanoID(nanoIDLength_, GeneratorsEngine::defaultNanoIDAlphabet));
    setGeneratedNanoIDs(std::move(nanoIDs));
}

void ToolsStudioViewModel::regeneratePassword() {
    setPasswordResult(generateCurrentPassword());
}

// ---- Clipboard ----

void ToolsStudioViewModel::refreshClipboardSuggestion() {
    std::optional<std::string> text;
    if (const auto clipboardText = services_.clipboard->readText())
        text = clipboardText->toStdString();
    const PasteDetectOutcome outcome = SmartClipboardDetector::evaluatePasteboard(std::move(text));
    if (const SmartDetectMatch* match = outcome.match())
        setClipboardSuggestion(*match);
    else
        setClipboardSuggestion(std::nullopt);
}
