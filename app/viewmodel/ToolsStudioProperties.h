#pragma once

// The published state of ToolsStudioViewModel, one row per property in declaration order:
// X(type, name, setter, initial value). The initial values are evaluated in this order during
// construction, inside the view model, so they may call its private helpers.

// The shell: selection, search, configuration, language, login item, clipboard suggestion, sheet, toast.
#define VEDERIRUR_STUDIO_SHELL_PROPERTIES(X)                                                                 \
    X(VedeRirurCore::ToolIdentifier, selectedTool, setSelectedTool,                                          \
      VedeRirurCore::ToolIdentifier::jsonStudio)                                                             \
    X(QString, searchText, setSearchText, QString())                                                         \
    X(VedeRirurCore::ToolsConfig, config, setConfig, VedeRirurCore::ToolsStorageService::defaultConfig())    \
    X(VevoZov::VazeLanguage, language, setLanguage, VevoZov::VazeLanguage::current())                        \
    X(bool, launchAtLogin, setLaunchAtLogin, services_.loginItem->isEnabled())                               \
    X(std::optional<VedeRirurCore::SmartDetectMatch>, clipboardSuggestion, setClipboardSuggestion,           \
      std::nullopt)                                                                                          \
    X(bool, isVersionLogsSheetPresented, setIsVersionLogsSheetPresented, false)                              \
    X(std::optional<QString>, toastMessage, setToastMessage, std::nullopt)                                   \
    X(bool, toastIsError, setToastIsError, false)

// Every tool's inputs and outputs. Outputs that start empty are filled by the seeding at the end of
// construction.
#define VEDERIRUR_STUDIO_TOOL_PROPERTIES(X)                                                                  \
    X(QString, jsonInput, setJsonInput, StudioSamples::json())                                               \
    X(qint64, jsonIndentSpaces, setJsonIndentSpaces, 2)                                                      \
    X(bool, jsonSortKeys, setJsonSortKeys, false)                                                            \
    X(QString, jsonRootModelName, setJsonRootModelName, QStringLiteral("VazeProduct"))                       \
    X(JSONOutputTab, jsonOutputTab, setJsonOutputTab, JSONOutputTab::formatted)                              \
    X(QString, yamlJsonLeft, setYamlJsonLeft, StudioSamples::yamlJsonLeft())                                 \
    X(QString, yamlJsonRight, setYamlJsonRight, QString())                                                   \
    X(std::optional<QString>, yamlJsonError, setYamlJsonError, std::nullopt)                                 \
    X(QString, sqlInput, setSqlInput, StudioSamples::sql())                                                  \
    X(bool, sqlUppercaseKeywords, setSqlUppercaseKeywords, true)                                             \
    X(QString, textInput, setTextInput, StudioSamples::text())                                               \
    X(QString, numberInput, setNumberInput, QStringLiteral("2026"))                                          \
    X(VedeRirurCore::NumberBase, numberInputBase, setNumberInputBase, VedeRirurCore::NumberBase::decimal)    \
    X(QString, asciiInput, setAsciiInput, StudioSamples::asciiText())                                        \
    X(bool, jwtModeIsSigner, setJwtModeIsSigner, false)                                                      \
    X(QString, jwtTokenInput, setJwtTokenInput, QString())                                                   \
    X(QString, jwtVerifySecret, setJwtVerifySecret, QString::fromLatin1(StudioSamples::jwtSecret))           \
    X(QString, jwtSignHeader, setJwtSignHeader, QString::fromLatin1(StudioSamples::jwtHeader))               \
    X(QString, jwtSignPayload, setJwtSignPayload, QString())                                                 \
    X(QString, jwtSignSecret, setJwtSignSecret, QString::fromLatin1(StudioSamples::jwtSecret))               \
    X(QString, jwtSignedOutput, setJwtSignedOutput, QString())                                               \
    X(EncoderSubMode, encoderMode, setEncoderMode, EncoderSubMode::base64)                                   \
    X(QString, base64Input, setBase64Input, StudioSamples::base64Sentence())                                 \
    X(bool, base64URLSafe, setBase64URLSafe, false)                                                          \
    X(QString, base64Output, setBase64Output, QString())                                                     \
    X(std::optional<QString>, base64Error, setBase64Error, std::nullopt)                                     \
    X(QString, urlInput, setUrlInput, StudioSamples::url())                                                  \
    X(QString, htmlInput, setHtmlInput, StudioSamples::htmlText())                                           \
    X(QString, hashInput, setHashInput, StudioSamples::hashText())                                           \
    X(QString, hashHMACSecret, setHashHMACSecret, QString::fromLatin1(StudioSamples::hmacSecret))            \
    X(bool, hashUppercase, setHashUppercase, false)                                                          \
    X(QString, regexPattern, setRegexPattern, initialRegexPreset(&VedeRirurCore::RegexPreset::pattern))      \
    X(QString, regexTestText, setRegexTestText, initialRegexPreset(&VedeRirurCore::RegexPreset::sampleText)) \
    X(QString, regexReplacement, setRegexReplacement, QStringLiteral("[$1 at $2]"))                          \
    X(VedeRirurCore::RegexFlags, regexFlags, setRegexFlags, initialRegexFlags())                             \
    X(QString, cronExpression, setCronExpression, QStringLiteral("*/15 9-18 * * MON-FRI"))                   \
    X(QString, timestampInput, setTimestampInput, QString::number(nowInWholeSeconds()))                      \
    X(QString, diffLeftText, setDiffLeftText, StudioSamples::diffLeft())                                     \
    X(QString, diffRightText, setDiffRightText, StudioSamples::diffRight())                                  \
    X(QString, foregroundColorInput, setForegroundColorInput, QStringLiteral("#FFA95C"))                     \
    X(QString, backgroundColorInput, setBackgroundColorInput, QStringLiteral("#24130C"))                     \
    X(VedeRirurCore::ColorValue, foregroundColor, setForegroundColor, initialForegroundColor())              \
    X(VedeRirurCore::ColorValue, backgroundColor, setBackgroundColor, initialBackgroundColor())              \
    X(std::optional<QString>, colorParseError, setColorParseError, std::nullopt)                             \
    X(QString, svgInput, setSvgInput, StudioSamples::svg())                                                  \
    X(qint64, svgDecimalPrecision, setSvgDecimalPrecision, 2)                                                \
    X(GeneratorSubMode, generatorMode, setGeneratorMode, GeneratorSubMode::identifiers)                      \
    X(qint64, idBatchCount, setIdBatchCount, 6)                                                              \
    X(bool, uuidUppercase, setUuidUppercase, false)                                                          \
    X(bool, uuidStripHyphens, setUuidStripHyphens, false)                                                    \
    X(qint64, nanoIDLength, setNanoIDLength, 21)                                                             \
    X(QStringList, generatedUUIDs, setGeneratedUUIDs, QStringList())                                         \
    X(QStringList, generatedULIDs, setGeneratedULIDs, QStringList())                                         \
    X(QStringList, generatedNanoIDs, setGeneratedNanoIDs, QStringList())                                     \
    X(qint64, passwordLength, setPasswordLength, 24)                                                         \
    X(bool, passwordUpper, setPasswordUpper, true)                                                           \
    X(bool, passwordLower, setPasswordLower, true)                                                           \
    X(bool, passwordDigits, setPasswordDigits, true)                                                         \
    X(bool, passwordSymbols, setPasswordSymbols, true)                                                       \
    X(bool, passwordExcludeAmbiguous, setPasswordExcludeAmbiguous, false)                                    \
    X(VedeRirurCore::PasswordGenerationResult, passwordResult, setPasswordResult, generateCurrentPassword()) \
    X(qint64, loremParagraphs, setLoremParagraphs, 3)                                                        \
    X(qint64, loremSentences, setLoremSentences, 4)                                                          \
    X(QString, loremOutput, setLoremOutput, generateCurrentLorem())                                          \
    X(QString, qrInput, setQrInput, StudioSamples::qrText())                                                 \
    X(QString, qrCorrectionLevel, setQrCorrectionLevel, QStringLiteral("M"))
