/*
 * Drives ToolsStudioViewModel end to end through StudioFakes::Desktop, whose clipboard, hotkeys,
 * colour sampler, login item, activation source and window activator record each call in
 * desktop.log->calls and hold back work until the test releases it (answerReads, pending sampler
 * callbacks, activate). Each test builds its view model with make(), so every view model in a test
 * shares the same fakes and the same settings file under the fixture's temporary folder. Results
 * are read from the view model's properties, from the settings file reloaded by
 * ToolsStorageService, and from the process-wide "VedeRirur" logger through logLines(). The logger
 * is cleared in SetUp, so each test sees only its own lines.
 */
#include "viewmodel/ToolsStudioViewModel.h"
#include "StudioFakes.h"

#include "../QRCodeReader.h"
#include "chrome/VazeWindowActivation.h"
#include "desktop/StudioDesktopServices.h"
#include "localization/VazeLanguageEnvironment.h"
#include "platform/VazeUserDefaults.h"

#include "../../engines/studio/FakedAccountDirectory.h"
#include "../../kit/FakedAccountGroups.h"
#include "../../kit/KitTestSupport.h"

#include "base/VedeRirurError.h"
#include "format/FormatAndConvertEngine.h"
#include "generators/GeneratorsEngine.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "studio/PrivateGroups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaProperty>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace VedeRirurCore;

// Lets gtest print a QString in its failure messages as quoted UTF-8 text instead of raw bytes; it
// is found for QString because both live in the global namespace.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Prints a group as its raw name and then its tools' raw names, so a failed comparison of
// filteredGroups() shows which tools ended up in which group.
void PrintTo(const StudioToolGroup& section, std::ostream* out) {
    *out << rawValue(section.group) << ':';
    for (const ToolIdentifier tool : section.tools)
        *out << ' ' << rawValue(tool);
}

namespace {

// The process's "VedeRirur" logger, in a folder that outlives every test, without the system-log mirror.
VevoZov::VazeAppLogger& studioLogger() {
    // Static so the folder, and the log files written into it, outlive every test in the process;
    // the logger below keeps writing there for the whole run.
    static QTemporaryDir folder;
    // Built once, on the first call. XDG_DATA_HOME is pointed at the temporary folder only while
    // the shared logger is created, so its log directory is placed there, and is then set back so
    // later code sees the value it had before.
    static const std::shared_ptr<VevoZov::VazeAppLogger> logger = [] {
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        auto shared = VevoZov::VazeAppLogger::shared(QStringLiteral("VedeRirur"));
        qputenv("XDG_DATA_HOME", saved);
        // A mirror that does nothing keeps test entries out of the system log while they still
        // reach recentEntries and the log files.
        shared->setSystemLogMirror([](VevoZov::VazeLogLevel, const QString&) {});
        return shared;
    }();
    return *logger;
}

// The log's entries, oldest first, as "level category message".
std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    // Asks for up to 1000 entries at debug level and above; more than that in one test would drop
    // the oldest.
    const auto entries = studioLogger().recentEntries(1000, VevoZov::VazeLogLevel::debug);
    // Walked from the back so the lines come out oldest first, as the comment above promises;
    // tests compare whole vectors and use back() for the newest line, so this order matters.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        lines.push_back(
            (VevoZov::rawValue(it->level) + u' ' + it->category + u' ' + it->message).toStdString());
    return lines;
}

class ToolsStudioViewModelTest : public VevoZovTest::KitEnvironment {
protected:
    // The logger is shared by every test in the process, so it is emptied before each one; without
    // this, expected line lists would also hold lines from earlier tests.
    void SetUp() override {
        KitEnvironment::SetUp();
        studioLogger().clear();
    }

    // The settings file sits under the fixture's temporary folder, and
    // desktop.services(configFile()) points the view model at this path.
    std::filesystem::path configFile() const { return path() / "xdg-config" / "VedeRirur" / "config.json"; }
    // The lock is a hidden file next to config.json. Holding it from here stands in for another
    // program that is writing the settings.
    std::filesystem::path settingsLock() const { return configFile().parent_path() / ".config.json.lock"; }

    // The settings folder made afresh and its lock held as another program holds it (another open of the
    // lock file): the descriptor to close, or -1.
    int holdSettingsLock() const {
        // The folder is removed and made again so a lock or settings file left by an earlier case
        // cannot change what this case sees.
        std::filesystem::remove_all(configFile().parent_path());
        std::filesystem::create_directories(configFile().parent_path());
        // O_CLOEXEC keeps the descriptor out of child processes such as the python3 checker. flock
        // locks belong to the open file description, so this separate open conflicts with the view
        // model's own open of the same file even within this process.
        const int holder = ::open(settingsLock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_EX without LOCK_NB waits until the lock is free; the folder was just made, so
        // nothing else holds it. If locking fails, the descriptor is closed and -1 is returned,
        // and the callers assert on that.
        if (holder >= 0 && ::flock(holder, LOCK_EX) != 0) {
            ::close(holder);
            return -1;
        }
        return holder;
    }

    // Each call hands the same desktop fakes to a new view model, so calls and clipboard state
    // carry over between view models made in one test unless the test clears them.
    std::unique_ptr<ToolsStudioViewModel> make() {
        return std::make_unique<ToolsStudioViewModel>(desktop.services(configFile()));
    }

    // Owns the fakes for the test's lifetime; it is declared after the methods that use it but
    // lives as long as the fixture.
    StudioFakes::Desktop desktop;
};

// The token's claims as python3-jwt reads them after checking the HS256 signature with the secret.
std::optional<QJsonObject> verifiedClaims(const QString& token, const QString& secret) {
    // Checks the signature only: verify_exp and verify_iat are off because the tokens carry the
    // fake clock's time rather than the present, so expiry or issue-time checks could reject a
    // correctly signed token.
    const char* script = "import sys, json, jwt\n"
                         "claims = jwt.decode(sys.argv[1], sys.argv[2], algorithms=['HS256'],\n"
                         "                    options={'verify_exp': False, 'verify_iat': False})\n"
                         "print(json.dumps(claims))\n";
    QProcess python;
    // The token and secret go in as separate argv entries, so no shell quoting is involved; the
    // script reads them back as sys.argv[1] and sys.argv[2].
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), token, secret});
    // A timeout or a non-zero exit, which is what a failed signature check or a missing module
    // produces, gives nullopt; the callers treat that as "python3-jwt rejects" the token.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return std::nullopt;
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Exits with 0 only when the jwt module imports, so tests that check tokens with python skip
// instead of failing on machines without it.
bool pythonJWTAvailable() {
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QStringLiteral("import jwt")}) == 0;
}

} // namespace

TEST_F(ToolsStudioViewModelTest, FreshViewModelHoldsTheSeededOutputs) {
    // ULIDs are monotonic across the process: a clock later than anything issued before in this process
    // (other tests run on the real one) makes the seeded ones carry its time.
    desktop.clock->seconds = 4102444800.75;
    // The clock is set before make() because the seeded ULIDs, the timestamp input and the JWT's
    // iat are all taken from clock.now during construction.
    const auto vm = make();

    // The right pane must equal the engine's own conversion of the left pane, so the seeded YAML
    // is derived from the seeded JSON rather than stored apart from it.
    EXPECT_EQ(vm->yamlJsonRight().toStdString(),
              FormatAndConvertEngine::jsonToYAML(vm->yamlJsonLeft().toStdString()));
    EXPECT_TRUE(vm->yamlJsonRight().contains(QStringLiteral("service: vaze-api")))
        << vm->yamlJsonRight().toStdString();
    EXPECT_EQ(vm->yamlJsonError(), std::nullopt);

    EXPECT_EQ(vm->base64Input(), QStringLiteral("VedeRirur — 100% Offline Linux Developer Swiss Army Knife"));
    // The output is the Base64 of the input's UTF-8 bytes; the em dash in the input is several
    // bytes, so a Latin-1 encoding would give a different result.
    EXPECT_EQ(vm->base64Output(), QString::fromLatin1(vm->base64Input().toUtf8().toBase64()));

    // Lower-case version 4 UUIDs: the third group starts with 4 and the fourth with one of 8, 9, a
    // or b.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    ASSERT_EQ(vm->generatedUUIDs().size(), 6);
    for (const QString& id : vm->generatedUUIDs())
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
    ASSERT_EQ(vm->generatedULIDs().size(), 6);
    for (const QString& id : vm->generatedULIDs()) {
        // A ULID is 26 characters; its first part encodes a time in milliseconds, which
        // decodeULIDTimestamp reads back.
        EXPECT_EQ(id.size(), 26);
        const auto time = GeneratorsEngine::decodeULIDTimestamp(id.toStdString());
        ASSERT_TRUE(time.has_value());
        // The clock holds .75 of a second, which milliseconds show exactly, so a tolerance of
        // 0.002 s allows only rounding and proves the ULIDs took the fake clock's time.
        EXPECT_NEAR(time->secondsSince1970, desktop.clock->seconds, 0.002)
            << "ULIDs carry the wall clock's time";
    }
    ASSERT_EQ(vm->generatedNanoIDs().size(), 6);
    for (const QString& id : vm->generatedNanoIDs())
        EXPECT_EQ(id.size(), 21);

    // The seeded password is 24 characters, the length checked again after regeneratePassword with
    // 40 further down.
    EXPECT_EQ(QString::fromStdString(vm->passwordResult().password).size(), 24);

    // Paragraphs are joined by a blank line: 3 paragraphs, each counted as 4 sentences by its full
    // stops.
    const QStringList paragraphs = vm->loremOutput().split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 3);
    for (const QString& paragraph : paragraphs)
        EXPECT_EQ(paragraph.count(u'.'), 4) << paragraph.toStdString();

    // Only the whole seconds of the clock reach the timestamp input; the .75 fraction is dropped.
    EXPECT_EQ(vm->timestampInput(), QStringLiteral("4102444800"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+$")).match(vm->timestampInput()).hasMatch());

    EXPECT_FALSE(vm->jwtTokenInput().isEmpty());
    // The seeded signed token is also placed in the inspector, so both fields start out equal.
    EXPECT_EQ(vm->jwtTokenInput(), vm->jwtSignedOutput());
    // Everything after this needs python3-jwt; without it the test ends here as skipped, not
    // failed.
    if (!pythonJWTAvailable())
        GTEST_SKIP() << "python3-jwt not installed";
    const auto claims = verifiedClaims(vm->jwtTokenInput(), vm->jwtSignSecret());
    ASSERT_TRUE(claims.has_value()) << "python3-jwt rejects " << vm->jwtTokenInput().toStdString();
    // iat is the fake clock's whole seconds, and exp lies 7200 s (two hours) after it.
    EXPECT_EQ(claims->value(QStringLiteral("iat")).toInteger(), 4102444800);
    EXPECT_EQ(claims->value(QStringLiteral("exp")).toInteger() -
                  claims->value(QStringLiteral("iat")).toInteger(),
              7200);
    EXPECT_EQ(claims->value(QStringLiteral("sub")).toString(), QStringLiteral("usr_vaze_42"));
}

TEST_F(ToolsStudioViewModelTest, SampleInputsAndSecretsStartAsDesigned) {
    const auto vm = make();
    // The regex tool starts on the first preset's pattern and sample text.
    EXPECT_EQ(vm->regexPattern().toStdString(), InspectAndTestEngine::regexPresets().front().pattern);
    EXPECT_EQ(vm->regexTestText().toStdString(), InspectAndTestEngine::regexPresets().front().sampleText);
    EXPECT_EQ(vm->regexFlags(), (RegexFlags{false, true, false}));
    // The signer and the verifier start with the same secret, so the seeded token verifies in the
    // inspector.
    EXPECT_EQ(vm->jwtVerifySecret(), QStringLiteral("quietgrove-demo-keyval"));
    EXPECT_EQ(vm->jwtSignSecret(), vm->jwtVerifySecret());
    EXPECT_EQ(vm->hashHMACSecret(), QStringLiteral("an-example-pepper"));
    EXPECT_EQ(vm->urlInput(),
              QStringLiteral("https://zivureror.com/api/v2/"
                             "search?q=Deep%20Sea%20Glass&lang=tr&limit=25&offline=true#results"));
    EXPECT_EQ(vm->qrInput(), QStringLiteral("https://zivureror.com/vederirur"));
    EXPECT_EQ(vm->svgInput().count(u'\n'), 10);
    EXPECT_EQ(vm->yamlJsonLeft().count(u'\n'), 9);
    EXPECT_EQ(vm->diffLeftText().count(u'\n'), 5);
    EXPECT_EQ(vm->diffRightText().count(u'\n'), 6);
    // The default foreground colour, also expected below after a failed foreground parse and after
    // a cancelled quick pick.
    EXPECT_EQ(vm->foregroundColor(), ColorValue(1.0, 0.663, 0.361, 1.0));
    EXPECT_EQ(vm->selectedTool(), ToolIdentifier::jsonStudio);
    // No suggestion at start: the clipboard is not read during construction.
    EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt);
    // The demonstration secrets never reach the settings file or the log.
    EXPECT_FALSE(std::filesystem::exists(configFile()));
    // Both demonstration secrets are looked for by a distinctive part of their text in every line
    // logged during construction.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("quietgrove"), std::string::npos) << line;
        EXPECT_EQ(line.find("pepper"), std::string::npos) << line;
    }
}

TEST_F(ToolsStudioViewModelTest, JSONSettingsComeFromTheConfigurationFile) {
    // One row per start-up: the file's text, if any, and the settings and start-up log line
    // expected from it.
    struct Case {
        const char* name;
        std::optional<std::string> file;
        qint64 indent;
        bool sortKeys;
        std::size_t favorites;
        const char* startUpLine;
    };
    // A missing file and a truncated one both give the defaults (indent 2, unsorted, four
    // favourites); only the valid file changes them, and its one favourite shows in the start-up
    // line.
    const Case cases[] = {
        {"no file", std::nullopt, 2, false, 4,
         "info lifecycle VedeRirur initialized (favorites=4, offlineOnly=true)"},
        {"indent 4, sorted",
         R"({"autoDetectClipboardOnFocus":true,"defaultJSONIndent":4,"favoriteTools":["textDiff"],)"
         R"("recentSwatches":[],"sortJSONKeys":true})",
         4, true, 1, "info lifecycle VedeRirur initialized (favorites=1, offlineOnly=true)"},
        {"does not decode", "{\"defaultJSONIndent\":", 2, false, 4,
         "info lifecycle VedeRirur initialized (favorites=4, offlineOnly=true)"},
    };
    for (const Case& c : cases) {
        // Removed before each case so the file from the previous case is not read by the next
        // one's view model.
        std::filesystem::remove(configFile());
        if (c.file)
            write(std::filesystem::relative(configFile(), path()), *c.file);
        const auto vm = make();
        EXPECT_EQ(vm->jsonIndentSpaces(), c.indent) << c.name;
        EXPECT_EQ(vm->jsonSortKeys(), c.sortKeys) << c.name;
        EXPECT_EQ(vm->config().favoriteTools.size(), c.favorites) << c.name;
        // The start-up line is the newest entry, so it is the last thing the constructor logs.
        EXPECT_EQ(logLines().back(), c.startUpLine) << c.name;
    }
}

TEST_F(ToolsStudioViewModelTest, StartUpCallsTheDesktopInOrder) {
    // Text is put on the clipboard to show that construction never reads it: the expected call
    // list has no clipboard.readText.
    desktop.clipboard->text = QStringLiteral("{\"a\": 1}");
    const auto vm = make();
    // The exact sequence of desktop calls during construction; a change in the constructor's order
    // shows up here as a mismatch.
    const std::vector<std::string> expected = {
        "loginItem.isEnabled",      // launch-at-login mirror
        "clock.now",                // timestampInput
        "makeColorSampler",         // after the store
        "makeHotkeyRegistrar",      //
        "clock.now",                // seeding: the ULIDs
        "clock.now",                // seeding: the JWT's iat
        "hotkey.register 17/0x900", // Super+Alt+T
        "hotkey.register 35/0x900", // Super+Alt+P
        "activeSource.addObserver", //
    };
    EXPECT_EQ(desktop.log->calls, expected) << "the clipboard is read once the window shows, not before";
    // Even after queued events run, no suggestion appears, since no read was ever started.
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt);
}

TEST_F(ToolsStudioViewModelTest, ARefusedHotkeyLeavesTheOtherAndStartUpAlone) {
    // Registration of the Super+Alt+T chord is made to fail, so only the quick colour chord gets
    // an action.
    desktop.hotkeys->refusedChords = {ToolsStudioViewModel::studioDetectHotkey};
    const auto vm = make();
    ASSERT_EQ(desktop.hotkeys->actions.size(), 1u);
    EXPECT_EQ(desktop.hotkeys->actions.front().first, ToolsStudioViewModel::quickColorHotkey);
    // Start-up still reaches its last step, the activation observer, after the refused chord.
    EXPECT_EQ(desktop.log->calls.back(), "activeSource.addObserver");
    // The refusal is logged as a warning ahead of the start-up line but shown to no one as a
    // toast.
    EXPECT_EQ(vm->toastMessage(), std::nullopt);
    const std::vector<std::string> expected = {
        "warn lifecycle Global hotkey Super+Alt+T could not be registered",
        "info lifecycle VedeRirur initialized (favorites=4, offlineOnly=true)",
    };
    EXPECT_EQ(logLines(), expected);
}

TEST_F(ToolsStudioViewModelTest, ActivationRefreshesTheSuggestionAfterDelivery) {
    const auto vm = make();
    desktop.clipboard->text = QStringLiteral("550e8400-e29b-41d4-a716-446655440000");
    // Activation queues the refresh instead of reading at once, so the first check still sees no
    // suggestion.
    desktop.activeSource->activate();
    EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt) << "the refresh runs after the notification returns";
    // processEvents runs the queued refresh, which starts a read; the suggestion appears only
    // after answerReads delivers the text.
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt) << "and its suggestion once the text has come";
    desktop.clipboard->answerReads();
    ASSERT_TRUE(vm->clipboardSuggestion().has_value());
    EXPECT_EQ(vm->clipboardSuggestion()->kind, SmartDetectKind::uuid);

    // Text of only whitespace clears the earlier UUID suggestion rather than leaving it in place.
    desktop.clipboard->text = QStringLiteral("   \n");
    desktop.activeSource->activate();
    QCoreApplication::processEvents();
    desktop.clipboard->answerReads();
    EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt);
}

TEST_F(ToolsStudioViewModelTest, StudioDetectHotkeyOpensTheStudioThenRoutesTheClipboard) {
    const auto vm = make();
    int reopenRequests = 0;
    // Counts requests to reopen the window and records them in the call log, so their place in the
    // order can be checked.
    desktop.notificationCenter.addObserver(VevoZov::vazeReopenStudioWindow,
                                           [&](const VevoZov::VazeNotification&) {
                                               ++reopenRequests;
                                               desktop.log->add("post reopen");
                                           });
    desktop.clipboard->text = QStringLiteral("#FFAA00");
    // Calls from construction are cleared so only the hotkey's calls are compared.
    desktop.log->calls.clear();

    // With no opener bound yet, the hotkey asks for the window by posting vazeReopenStudioWindow,
    // then activates and fronts it, and only then reads the clipboard.
    desktop.hotkeys->press(ToolsStudioViewModel::studioDetectHotkey);
    EXPECT_EQ(reopenRequests, 1) << "no opener bound yet: the window is asked for by notification";
    desktop.clipboard->answerReads();
    const std::vector<std::string> expected = {"post reopen", "activator.activate",
                                               "activator.bringStudioWindowToFront", "clipboard.readText"};
    EXPECT_EQ(desktop.log->calls, expected);
    // A colour routes to Color & WCAG, fills the foreground input, says so in a toast and records
    // the colour as the newest swatch.
    EXPECT_EQ(vm->selectedTool(), ToolIdentifier::colorAndWCAG);
    EXPECT_EQ(vm->foregroundColorInput(), QStringLiteral("#FFAA00"));
    EXPECT_EQ(vm->toastMessage(), QStringLiteral("Loaded Color #FFAA00 into Color & WCAG"));
    EXPECT_EQ(vm->config().recentSwatches.front().hexWithOptionalAlpha(), "#FFAA00");
    // Reloading the file right after shows the swatch was written by the time the read was
    // answered.
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config()) << "the new swatch is saved";

    int opened = 0;
    // Once an opener is bound, the hotkey calls it instead of posting: reopenRequests stays at 1
    // and no activator call is made.
    vm->bindStudioWindowOpener([&] { ++opened; });
    desktop.log->calls.clear();
    desktop.clipboard->text = QStringLiteral("  \n");
    desktop.hotkeys->press(ToolsStudioViewModel::studioDetectHotkey);
    desktop.clipboard->answerReads();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reopenRequests, 1);
    // With an opener, the only desktop call is the clipboard read.
    EXPECT_EQ(desktop.log->calls, std::vector<std::string>{"clipboard.readText"});
    EXPECT_EQ(vm->toastMessage(), QStringLiteral("Clipboard is empty"));
    EXPECT_TRUE(vm->toastIsError());
    // The routing line names the detected badge and the tool, and the empty clipboard is logged at
    // debug level.
    const std::vector<std::string> expectedLog = {
        "info lifecycle VedeRirur initialized (favorites=4, offlineOnly=true)",
        "info clipboard Paste & Detect matched Color #FFAA00 -> colorAndWCAG",
        "debug clipboard Paste & Detect: clipboard empty",
    };
    EXPECT_EQ(logLines(), expectedLog);
}

// Whatever loads a tool loads it in front of the user: a version sheet open over the studio closes before the
// tool is selected, and before Paste & Detect's toast when it recognises nothing. Each load is told, also
// of the tool already shown.
TEST_F(ToolsStudioViewModelTest, LoadingAToolClosesTheVersionSheetFirst) {
    // Builds a loader that puts the given literal on the clipboard, runs Paste & Detect with
    // auto-routing and answers the read; the literal has static storage, so capturing the pointer
    // is enough.
    const auto pasteAndDetect = [&](const char* clipboard) {
        return [&, clipboard](ToolsStudioViewModel& vm) {
            desktop.clipboard->text = QString::fromLatin1(clipboard);
            vm.detectClipboard(true);
            desktop.clipboard->answerReads();
        };
    };
    // Each row is a different way of loading a tool, with the tool expected afterwards or none
    // when only a toast follows.
    const struct {
        const char* name;
        std::function<void(ToolsStudioViewModel&)> load;
        // What is shown after it: a tool loaded, else a toast.
        std::optional<ToolIdentifier> tool;
    } cases[] = {
        {"the Super+Alt+T hotkey",
         [&](ToolsStudioViewModel&) {
             desktop.clipboard->text = QStringLiteral("#FFAA00");
             desktop.hotkeys->press(ToolsStudioViewModel::studioDetectHotkey);
             desktop.clipboard->answerReads();
         },
         ToolIdentifier::colorAndWCAG},
        {"Paste & Detect", pasteAndDetect("*/5 * * * *"), ToolIdentifier::cronParser},
        {"Paste & Detect recognising nothing", pasteAndDetect("just words"), std::nullopt},
        {"a tool chosen by a chord or the popover",
         [](ToolsStudioViewModel& vm) { vm.loadTool(ToolIdentifier::regexTester); },
         ToolIdentifier::regexTester},
        {"the tool already shown", [](ToolsStudioViewModel& vm) { vm.loadTool(ToolIdentifier::jsonStudio); },
         ToolIdentifier::jsonStudio},
        {"a colour picked for the studio",
         [&](ToolsStudioViewModel& vm) {
             vm.pickColorFromScreen(true);
             // Exactly one pick is waiting; it is moved out and the list cleared before it is
             // called, so the callback does not run from inside the vector it sits in.
             ASSERT_EQ(desktop.sampler->pending.size(), 1u);
             const auto pick = std::move(desktop.sampler->pending.front());
             desktop.sampler->pending.clear();
             pick(ColorValue(1, 0, 0, 1));
         },
         ToolIdentifier::colorAndWCAG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto vm = make();
        // A bound opener keeps the reopen notification out of the way; every case starts on JSON
        // Studio.
        vm->bindStudioWindowOpener([] {});
        ASSERT_EQ(vm->selectedTool(), ToolIdentifier::jsonStudio);
        vm->setIsVersionLogsSheetPresented(true);
        std::vector<std::string> seen;
        // Tags each recorded event with whether the sheet was still open at that moment, so any
        // event raised under the sheet shows up as a mismatch.
        const auto sheet = [&] { return vm->isVersionLogsSheetPresented() ? " under the sheet" : ""; };
        QObject::connect(vm.get(), &ToolsStudioViewModel::selectedToolChanged, vm.get(),
                         [&] { seen.push_back(std::string("selected") + sheet()); });
        QObject::connect(vm.get(), &ToolsStudioViewModel::toolLoaded, vm.get(), [&] {
            seen.push_back("loaded " + std::string(rawValue(vm->selectedTool())) + sheet());
        });
        // A toast is recorded only when nothing else has been seen, so the routing toast that
        // follows a load is left out and "toast" appears only when nothing was loaded.
        QObject::connect(vm.get(), &ToolsStudioViewModel::toastMessageChanged, vm.get(), [&] {
            if (vm->toastMessage() && seen.empty())
                seen.push_back(std::string("toast") + sheet());
        });
        c.load(*vm);
        EXPECT_FALSE(vm->isVersionLogsSheetPresented());
        std::vector<std::string> expected;
        // Expected sequences: a toast alone when nothing is recognised; for the tool already
        // shown, no selection change but still a load; otherwise selection, then load. None
        // carries the sheet tag, which proves the sheet closed first.
        if (!c.tool)
            expected = {"toast"};
        else if (*c.tool == ToolIdentifier::jsonStudio)
            expected = {"loaded jsonStudio"};
        else
            expected = {"selected", "loaded " + std::string(rawValue(*c.tool))};
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(ToolsStudioViewModelTest, ReopenRequestsUseTheLatestOpener) {
    const auto vm = make();
    std::vector<int> calls;
    // Binding twice keeps only the newest opener; the first is never called.
    vm->bindStudioWindowOpener([&] { calls.push_back(1); });
    vm->bindStudioWindowOpener([&] { calls.push_back(2); });
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    // The opener is queued rather than called inside the notification's delivery, so it runs only
    // at processEvents.
    EXPECT_TRUE(calls.empty()) << "the opener runs after the notification's delivery";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, std::vector<int>{2});
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    QCoreApplication::processEvents();
    // A second post calls the newest opener once more, so binding twice did not add a second
    // observer.
    EXPECT_EQ(calls, (std::vector<int>{2, 2})) << "one reopen observer, however often an opener is bound";
}

TEST_F(ToolsStudioViewModelTest, QuickColorHotkeyPicksWithoutOpeningTheStudio) {
    const auto vm = make();
    // Construction calls are cleared so the later count of activator.activate covers the picks
    // alone.
    desktop.log->calls.clear();
    desktop.hotkeys->press(ToolsStudioViewModel::quickColorHotkey);
    ASSERT_EQ(desktop.sampler->pending.size(), 1u);

    // nullopt is a cancelled pick: no toast, and the foreground stays at its default hex.
    desktop.sampler->pending.front()(std::nullopt);
    EXPECT_EQ(vm->toastMessage(), std::nullopt) << "a cancelled pick only logs";
    EXPECT_EQ(vm->foregroundColorInput(), QStringLiteral("#FFA95C"));

    desktop.hotkeys->press(ToolsStudioViewModel::quickColorHotkey);
    // Channels scale by 255 and round: 0.2 gives 51 (33), 0.4 gives 102 (66), 0.6 gives 153 (99),
    // and alpha 0.5 gives 127.5, rounded to 128 (80), so the hex carries alpha as #33669980.
    desktop.sampler->pending.back()(ColorValue(0.2, 0.4, 0.6, 0.5));
    EXPECT_EQ(vm->foregroundColorInput(), QStringLiteral("#33669980"));
    EXPECT_EQ(vm->foregroundColor(), ColorValue(0.2, 0.4, 0.6, 0.5));
    // The quick pick copies the hex, records a swatch and toasts, but leaves the selected tool and
    // the window alone.
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("#33669980"));
    EXPECT_EQ(vm->config().recentSwatches.front(), ColorValue(0.2, 0.4, 0.6, 0.5));
    EXPECT_EQ(vm->selectedTool(), ToolIdentifier::jsonStudio);
    EXPECT_EQ(vm->toastMessage(), QStringLiteral("Picked #33669980 · copied to clipboard"));
    // No activation at all: the quick chord never opens the studio.
    EXPECT_EQ(std::count(desktop.log->calls.begin(), desktop.log->calls.end(), "activator.activate"), 0);
    const std::vector<std::string> expectedLog = {
        "info lifecycle VedeRirur initialized (favorites=4, offlineOnly=true)",
        "info eyedropper Started screen color loupe eyedropper (openStudio=false)",
        "debug eyedropper Screen color loupe cancelled",
        "info eyedropper Started screen color loupe eyedropper (openStudio=false)",
        "info eyedropper Sampled screen color #33669980",
    };
    EXPECT_EQ(logLines(), expectedLog);
}

TEST_F(ToolsStudioViewModelTest, AfterDeletionLateCallbacksDoNothing) {
    auto vm = make();
    int opened = 0;
    // Pending work of every kind is set up before deletion: a screen pick, a queued refresh, a
    // reopen post, and an opener that counts calls.
    vm->bindStudioWindowOpener([&] { ++opened; });
    vm->pickColorFromScreen(true);
    desktop.activeSource->activate(); // a refresh is queued, then the view model goes
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    // Destroying the view model must remove its activation observer; the fake moves it to the
    // removed list, which is called by hand below.
    vm.reset();
    EXPECT_TRUE(desktop.activeSource->observers.empty()) << "the activation observer is removed";
    desktop.log->calls.clear();

    QCoreApplication::processEvents();
    // Each late path is then driven by hand: removed observers, a new reopen post, the stale pick
    // callback and both hotkeys.
    for (const auto& observer : desktop.activeSource->removed)
        observer();
    desktop.notificationCenter.post(VevoZov::vazeReopenStudioWindow);
    desktop.sampler->pending.front()(ColorValue(1, 0, 0, 1));
    desktop.hotkeys->press(ToolsStudioViewModel::studioDetectHotkey);
    desktop.hotkeys->press(ToolsStudioViewModel::quickColorHotkey);
    QCoreApplication::processEvents();
    // None of them reaches the desktop fakes, the opener or the settings; the newest log line is
    // still the pick started before deletion.
    EXPECT_TRUE(desktop.log->calls.empty());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(logLines().back(), "info eyedropper Started screen color loupe eyedropper (openStudio=true)");
    EXPECT_FALSE(std::filesystem::exists(configFile())) << "no swatch was recorded";
}

TEST_F(ToolsStudioViewModelTest, ANewToastReplacesThePendingOneInTheCurrentLanguage) {
    const auto vm = make();
    // showToast takes the English and the Turkish text; the one shown follows the language current
    // when it is called.
    vm->showToast(QStringLiteral("First"), QStringLiteral("Birinci"), true);
    vm->setLanguage(VevoZov::VazeLanguage::tr);
    vm->showToast(QStringLiteral("Second"), QStringLiteral("İkinci"), false);
    // The second toast replaces the first at once, in Turkish, and takes its own error flag.
    EXPECT_EQ(vm->toastMessage(), QStringLiteral("İkinci"));
    EXPECT_FALSE(vm->toastIsError());
    // The toast clears itself after its duration; 10 s leaves room for slow machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->toastMessage().has_value(); }, 10000))
        << "the toast cleared";
}

// ---- Favourites, sidebar filter, launch at login ----

TEST_F(ToolsStudioViewModelTest, FilteredGroupsFollowTheTrimmedLowerCasedSearchInAnyLocale) {
    using enum ToolIdentifier;
    using G = ToolGroup;
    struct Case {
        const char* search;
        std::vector<StudioToolGroup> expected;
    };
    // The empty search expects every group with all of its tools, built from the same catalogue
    // the view model uses.
    const std::vector<StudioToolGroup> everything = [] {
        std::vector<StudioToolGroup> all;
        for (const ToolGroup group : allToolGroups)
            all.push_back({group, tools(group)});
        return all;
    }();
    const Case cases[] = {
        {"", everything},
        {" \t\n\u2028", everything},
        // Titles; no other tool stores the keyword "json".
        {"  JSON\n", {{G::formatAndConvert, {jsonStudio, yamlJsonConverter}}}},
        {"Renk", {{G::designAndColor, {colorAndWCAG}}}},
        // Only a keyword names Kubernetes.
        {"kubernetes", {{G::formatAndConvert, {yamlJsonConverter}}}},
        // Upper-case I lower-cases to a plain i everywhere, never to a dotless one.
        {"BINARY", {{G::formatAndConvert, {numberBase}}}},
        // Dotted capital I lower-cases to i and a combining dot, as in the lower-cased "İkili".
        {"İ", {{G::formatAndConvert, {numberBase}}}},
        {"ı",
         {{G::formatAndConvert, {yamlJsonConverter, sqlFormatter, textAndCase, numberBase}},
          {G::encodeAndCrypto, {encoders}},
          {G::inspectAndTest, {regexTester, cronParser, timestampConverter, textDiff}},
          {G::designAndColor, {colorAndWCAG, svgOptimizer}}}},
        {"zzz", {}},
    };
    const auto vm = make();
    // The C locale and Qt's default locale are process-wide, so both are saved here and set back
    // at the end for the tests that follow.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale savedDefault;
    // Every case must give the same groups under C and under Turkish, so lower-casing the search
    // cannot depend on the locale's rule for I.
    for (const char* locale : {"C.UTF-8", "tr_TR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        // QLocale takes the part before the dot, as in tr_TR.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale).section(u'.', 0, 0)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " \"" + c.search + "\"");
            vm->setSearchText(QString::fromUtf8(c.search));
            // Each search is applied to the same view model; the filter depends only on the
            // current text, not on earlier searches.
            EXPECT_EQ(vm->filteredGroups(), c.expected);
        }
    }
    std::setlocale(LC_ALL, savedLocale.c_str());
    QLocale::setDefault(savedDefault);
}

TEST_F(ToolsStudioViewModelTest, AFavouriteToggledTwiceEndsFirstAndIsSaved) {
    const auto vm = make();
    const std::vector<ToolIdentifier> initial = vm->config().favoriteTools;
    ASSERT_EQ(initial.size(), 4u);
    // A favourite from the middle shows where an unpinned tool is taken out and where a pinned one
    // is put back.
    const ToolIdentifier middle = initial[2];
    ASSERT_TRUE(vm->isFavorite(middle));
    QSignalSpy configChanges(vm.get(), &ToolsStudioViewModel::configChanged);

    // Unpinning removes the tool and keeps the others in their order; the file is rewritten at
    // once.
    vm->toggleFavorite(middle);
    EXPECT_FALSE(vm->isFavorite(middle));
    EXPECT_EQ(vm->config().favoriteTools, (std::vector{initial[0], initial[1], initial[3]}));
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config());

    // Pinning again puts the tool first, not back in its old place.
    vm->toggleFavorite(middle);
    EXPECT_TRUE(vm->isFavorite(middle));
    EXPECT_EQ(vm->config().favoriteTools, (std::vector{middle, initial[0], initial[1], initial[3]}));
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config());
    // One configChanged per toggle, and neither toggle shows a toast.
    EXPECT_EQ(configChanges.size(), 2);
    EXPECT_EQ(vm->toastMessage(), std::nullopt) << "pinning is silent";
}

// A save that fails (here a folder in the settings file's place) says so in the error toast and the log;
// the choice stays on screen and is saved with the next change once saving works again.
TEST_F(ToolsStudioViewModelTest, AFailedSaveShowsTheErrorToastAndKeepsTheChoice) {
    // A directory where the settings file should be makes every save fail, while start-up can
    // still read the defaults.
    std::filesystem::create_directories(configFile() / "in-the-way");
    const auto vm = make();
    const ToolIdentifier first = ToolIdentifier::textDiff;
    const ToolIdentifier second = ToolIdentifier::svgOptimizer;
    ASSERT_FALSE(vm->isFavorite(first));
    vm->toggleFavorite(first);
    // The pin holds on screen even though the save failed.
    EXPECT_TRUE(vm->isFavorite(first));
    ASSERT_TRUE(vm->toastMessage());
    EXPECT_TRUE(vm->toastMessage()->startsWith(QStringLiteral("Could not save settings: ")))
        << vm->toastMessage()->toStdString();
    // The path is isolated in the drawn text.
    EXPECT_TRUE(VevoZov::vazeWithoutDirectionMarks(*vm->toastMessage())
                    .contains(QStringLiteral("config.json: is not a regular file")));
    EXPECT_TRUE(vm->toastIsError());
    const auto lines = logLines();
    // The same failure is logged at error level in the settings category.
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.starts_with("error settings Could not save settings: ");
    }));

    // With the obstacle gone, the next change saves the whole current config, so the earlier
    // unsaved pin reaches the file as well.
    std::filesystem::remove_all(configFile());
    vm->toggleFavorite(second);
    const ToolsConfig stored = ToolsStorageService(configFile()).loadConfig();
    EXPECT_EQ(stored, vm->config());
    EXPECT_EQ(std::ranges::count(stored.favoriteTools, first), 1);
    EXPECT_EQ(std::ranges::count(stored.favoriteTools, second), 1);
}

// Another program holding the settings lock (another open of the lock file here): the pin answers on screen
// at once and the window's thread goes on while the save is tried again. Freed within the wait, the change
// is saved silently, with changes made meanwhile. Held past it, a toast says the choice waits for that lock
// and will be saved, and once the lock is free it is saved with no further change.
TEST_F(ToolsStudioViewModelTest, AHeldSettingsLockNeverStopsTheWindowAndTheChoiceIsSavedOnceItIsFree) {
    // Two cases: the lock freed while the save is still being retried, and the lock held past the
    // wait until the warning toast appears.
    const struct {
        const char* name;
        bool freedDuringTheWait;
    } cases[] = {{"freed during the wait", true}, {"held past the wait", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lockFile = settingsLock();
        int holder = holdSettingsLock();
        ASSERT_GE(holder, 0);
        // Closes the holder once; exchange sets it to -1, so a second call does nothing.
        const auto release = [&holder] {
            if (holder >= 0)
                ::close(std::exchange(holder, -1));
        };
        const auto vm = make();
        ASSERT_FALSE(vm->isFavorite(ToolIdentifier::textDiff));
        // Both pins show at once while the save waits for the lock; nothing is written and no
        // toast is shown yet.
        vm->toggleFavorite(ToolIdentifier::textDiff);
        vm->toggleFavorite(ToolIdentifier::svgOptimizer);
        EXPECT_TRUE(vm->isFavorite(ToolIdentifier::textDiff));
        EXPECT_TRUE(vm->isFavorite(ToolIdentifier::svgOptimizer));
        EXPECT_FALSE(std::filesystem::exists(configFile()));
        EXPECT_EQ(vm->toastMessage(), std::nullopt);
        // The window's thread is free: its own timers keep firing meanwhile.
        bool turned = false;
        // A zero-delay timer on the view model's thread fires within a second only if the waiting
        // save leaves that thread's event loop running.
        QTimer::singleShot(0, vm.get(), [&turned] { turned = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return turned; }, 1000));
        if (!c.freedDuringTheWait) {
            // Held past the wait, an error-looking toast names the lock's path and says the choice
            // is waiting.
            ASSERT_TRUE(QTest::qWaitFor([&] { return vm->toastMessage().has_value(); }, 10000));
            EXPECT_TRUE(vm->toastIsError()) << "nothing is saved yet: the warning look";
            EXPECT_EQ(VevoZov::vazeWithoutDirectionMarks(*vm->toastMessage()),
                      QStringLiteral("Another program holds “%1”: your choice is waiting and "
                                     "will be saved as soon as it is free")
                          .arg(QString::fromStdString(lockFile.string())));
            EXPECT_FALSE(std::filesystem::exists(configFile()));
            // A pin made during the wait must also be in the file once the lock frees.
            vm->toggleFavorite(ToolIdentifier::cronParser);
        }
        release();
        // After release the file appears without any further change: the retry goes on by itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(configFile()); }, 10000));
        const ToolsConfig stored = ToolsStorageService(configFile()).loadConfig();
        EXPECT_EQ(stored, vm->config());
        for (const ToolIdentifier tool : {ToolIdentifier::textDiff, ToolIdentifier::svgOptimizer})
            EXPECT_EQ(std::ranges::count(stored.favoriteTools, tool), 1) << rawValue(tool);
        // The pin made during the wait shows up only in the held case, where it was made.
        EXPECT_EQ(std::ranges::count(stored.favoriteTools, ToolIdentifier::cronParser),
                  c.freedDuringTheWait ? 0 : 1);
        // Once saved, nothing is left in the unkept list.
        EXPECT_TRUE(vm->unkeptChoices().isEmpty());
    }
}

// The last try at quit: a lock freed within it lets the choices be saved and nothing is unkept; held through
// it, each choice is named once (its last change) with the lock that kept it out, and stays unsaved when the
// lock frees after (behind the message that names it).
TEST_F(ToolsStudioViewModelTest, SavingBeforeQuitTriesWhileTheLockIsHeldAndNamesWhatWasNotKept) {
    const struct {
        const char* name;
        std::optional<int> freedAfterMs;
    } cases[] = {{"freed within the try", 300}, {"held through the try", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lockFile = settingsLock();
        int holder = holdSettingsLock();
        ASSERT_GE(holder, 0);
        const auto vm = make();
        // textDiff is pinned, unpinned and pinned again and jsonStudio is unpinned: after these,
        // textDiff's last change is a pin, made after jsonStudio's unpin, and that order sets the
        // order of the unkept lines below.
        vm->toggleFavorite(ToolIdentifier::textDiff);
        vm->toggleFavorite(ToolIdentifier::jsonStudio);
        vm->toggleFavorite(ToolIdentifier::textDiff);
        vm->toggleFavorite(ToolIdentifier::textDiff);
        vm->recordSwatch(ColorValue(0, 0.5, 1, 1));
        if (c.freedAfterMs)
            QTimer::singleShot(*c.freedAfterMs, vm.get(), [&holder] { ::close(std::exchange(holder, -1)); });
        const QStringList unkept = vm->saveBeforeQuit(QDeadlineTimer(ToolsStudioViewModel::quitSaveWait));
        if (c.freedAfterMs) {
            // Freed in time, everything is saved and textDiff is in the file once, despite being
            // toggled three times.
            EXPECT_TRUE(unkept.isEmpty()) << unkept.join(u'\n').toStdString();
            const ToolsConfig stored = ToolsStorageService(configFile()).loadConfig();
            EXPECT_EQ(stored, vm->config());
            EXPECT_EQ(std::ranges::count(stored.favoriteTools, ToolIdentifier::textDiff), 1);
            continue;
        }
        // The lock's path is isolated in the drawn line.
        const QString why = QStringLiteral(" — another program holds “%1”")
                                .arg(VevoZov::vazeIsolated(QString::fromStdString(lockFile.string())));
        const auto title = [](ToolIdentifier tool) { return QString::fromUtf8(titleEN(tool)); };
        // One line per choice, named by its last change, and the swatch list as one more choice.
        EXPECT_EQ(unkept,
                  (QStringList{
                      QStringLiteral("Not kept: Unpinning %1").arg(title(ToolIdentifier::jsonStudio)) + why,
                      QStringLiteral("Not kept: Pinning %1").arg(title(ToolIdentifier::textDiff)) + why,
                      QStringLiteral("Not kept: Your list of recent swatches") + why}));
        // Held through the try, nothing was written.
        EXPECT_FALSE(std::filesystem::exists(configFile()));
        ::close(std::exchange(holder, -1));
        // A retry still running would come within this; so would a change made meanwhile.
        vm->toggleFavorite(ToolIdentifier::cronParser);
        // 1.5 times the retry interval gives a retry still running the time to come in.
        QTest::qWait(ToolsStudioViewModel::slowConfigSaveRetryMs * 3 / 2);
        EXPECT_FALSE(std::filesystem::exists(configFile())) << "saved behind the message";
        // The earlier lines still lead the unkept list; the new change may add more after them.
        EXPECT_EQ(vm->unkeptChoices().mid(0, unkept.size()), unkept);
    }
}

TEST_F(ToolsStudioViewModelTest, AnUndecodableSettingsFileIsKeptAsideByTheFirstChange) {
    struct Case {
        const char* name;
        std::function<void(ToolsStudioViewModel&)> change;
    };
    const Case cases[] = {
        {"favourite", [](ToolsStudioViewModel& vm) { vm.toggleFavorite(ToolIdentifier::textDiff); }},
        {"swatch", [](ToolsStudioViewModel& vm) { vm.recordSwatch(ColorValue(0, 0.5, 1, 1)); }},
    };
    // Truncated JSON that does not decode; start-up falls back to defaults, and the first change
    // keeps this text aside.
    const std::string damaged = "{\"favoriteTools\": [\"textDiff\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged text is kept beside the settings file with ".invalid" added; it is removed
        // first so each case sees only its own copy.
        const auto invalid = std::filesystem::path(configFile()).concat(".invalid");
        std::filesystem::remove(invalid);
        write(std::filesystem::relative(configFile(), path()), damaged);
        const auto vm = make();
        c.change(*vm);
        std::ifstream kept(invalid, std::ios::binary);
        // The kept copy is byte for byte the damaged text, and the settings file now holds the
        // changed config.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
        EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config()) << "the change is saved";
    }
}

TEST_F(ToolsStudioViewModelTest, LaunchAtLoginMirrorsTheStateReadBack) {
    struct Case {
        const char* name;
        bool startEnabled;
        bool refuse;
        bool request;
        bool expectedState;
        const char* en;
        const char* tr;
        bool isError;
    };
    // On and off both succeed and toast; refused leaves the switch off and shows an error toast.
    const Case cases[] = {
        {"on", false, false, true, true, "Launch at login enabled", "Girişte otomatik başlatma açıldı",
         false},
        {"off", true, false, false, false, "Launch at login disabled", "Girişte otomatik başlatma kapatıldı",
         false},
        {"refused", false, true, true, false, "Could not update launch-at-login setting",
         "Otomatik başlatma durumu güncellenemedi", true},
    };
    for (const Case& c : cases) {
        for (const auto language : {VevoZov::VazeLanguage::en, VevoZov::VazeLanguage::tr}) {
            SCOPED_TRACE(c.name);
            // The fake login item's state and refusal are set before make(), since construction
            // reads isEnabled.
            desktop.loginItem->enabled = c.startEnabled;
            desktop.loginItem->refuse = c.refuse;
            const auto vm = make();
            vm->setLanguage(VevoZov::VazeLanguage(language));
            ASSERT_EQ(vm->launchAtLogin(), c.startEnabled);
            // The switch shows the requested state until the view model reads the real one back.
            vm->setLaunchAtLogin(c.request);
            desktop.log->calls.clear();
            // Toggling sets the login item, then reads it back, and the switch shows what was
            // read, not what was asked.
            vm->toggleLaunchAtLogin(c.request);
            EXPECT_EQ(desktop.log->calls,
                      (std::vector<std::string>{"loginItem.setEnabled", "loginItem.isEnabled"}));
            EXPECT_EQ(vm->launchAtLogin(), c.expectedState);
            EXPECT_EQ(vm->toastMessage(),
                      QString::fromUtf8(language == VevoZov::VazeLanguage::en ? c.en : c.tr));
            EXPECT_EQ(vm->toastIsError(), c.isError);
        }
    }
}

// ---- Paste & Detect, toasts, colour pick ----

TEST_F(ToolsStudioViewModelTest, PasteAndDetectRoutesEachKindIntoItsTool) {
    using enum ToolIdentifier;
    struct Case {
        SmartDetectKind kind;
        const char* text;
        ToolIdentifier tool;
        const char* en;
        const char* tr;
        // Puts the tool's fields in a state the routing must change.
        std::function<void(ToolsStudioViewModel&)> prepare;
        std::function<void(const ToolsStudioViewModel&, const QString& text)> check;
    };
    // A UUID string kept for reference alongside the cases.
    const QString knownUUID = QStringLiteral("550e8400-e29b-41d4-a716-446655440000");
    const Case cases[] = {
        {SmartDetectKind::jwt,
         "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
         "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2"
         "MjM5MDIyfQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c",
         jwtInspector, "Loaded JWT (HS256) into JWT Inspector",
         "JWT (HS256) → JWT Denetleyici aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setJwtModeIsSigner(true); },
         [](const ToolsStudioViewModel& vm, const QString& text) {
             // A JWT switches the tool to the inspector and fills its token field.
             EXPECT_FALSE(vm.jwtModeIsSigner());
             EXPECT_EQ(vm.jwtTokenInput(), text);
         }},
        {SmartDetectKind::json, "  {\"a\": [1, 2.5, null]}\n", jsonStudio, "Loaded JSON into JSON Studio",
         "JSON → JSON Stüdyo aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setJsonOutputTab(JSONOutputTab::typeScript); },
         [](const ToolsStudioViewModel& vm, const QString&) {
             // The detector trims surrounding whitespace, and the output tab goes back to
             // formatted.
             EXPECT_EQ(vm.jsonInput(), u"{\"a\": [1, 2.5, null]}"_qs) << "the detector's text, trimmed";
             EXPECT_EQ(vm.jsonOutputTab(), JSONOutputTab::formatted);
         }},
        {SmartDetectKind::unixTimestamp, "1700000000", timestampConverter,
         "Loaded Unix Epoch (s) into Timestamp", "Unix Epoch (sn) → Zaman Damgası aracına yüklendi", nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) { EXPECT_EQ(vm.timestampInput(), text); }},
        {SmartDetectKind::color, "rgb(255, 136, 0)", colorAndWCAG, "Loaded Color #FF8800 into Color & WCAG",
         "Renk #FF8800 → Renk & WCAG aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setColorParseError(u"stale"_qs); },
         [](const ToolsStudioViewModel& vm, const QString& text) {
             // A colour fills the input, sets the colour, clears a stale parse error and records a
             // swatch.
             EXPECT_EQ(vm.foregroundColorInput(), text);
             EXPECT_EQ(vm.foregroundColor().hexWithOptionalAlpha(), "#FF8800");
             EXPECT_EQ(vm.colorParseError(), std::nullopt);
             EXPECT_EQ(vm.config().recentSwatches.front().hexWithOptionalAlpha(), "#FF8800");
         }},
        {SmartDetectKind::cron, "*/5 * * * *", cronParser, "Loaded Cron into Cron Calculator",
         "Cron → Cron Hesaplayıcı aracına yüklendi", nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) { EXPECT_EQ(vm.cronExpression(), text); }},
        {SmartDetectKind::base64, "PDw_Pz8-Pj4_Pz8-Pg", encoders, "Loaded Base64 into Encoders & URL",
         "Base64 → Kodlayıcılar & URL aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setEncoderMode(EncoderSubMode::htmlEntities); },
         [](const ToolsStudioViewModel& vm, const QString& text) {
             EXPECT_EQ(vm.encoderMode(), EncoderSubMode::base64);
             // A low line or hyphen in the text switches the encoder to URL-safe Base64; the
             // decoded output follows from that.
             EXPECT_TRUE(vm.base64URLSafe()) << "a low line or hyphen means Base64URL";
             EXPECT_EQ(vm.base64Input(), text);
             EXPECT_EQ(vm.base64Output(), QStringLiteral("<<?\?\?>>>?\?\?>>"));
             EXPECT_EQ(vm.base64Error(), std::nullopt);
         }},
        {SmartDetectKind::base64, "SGVsbG8sIFdvcmxkIQ==", encoders, "Loaded Base64 into Encoders & URL",
         "Base64 → Kodlayıcılar & URL aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setBase64URLSafe(true); },
         [](const ToolsStudioViewModel& vm, const QString&) {
             // Standard Base64 switches the URL-safe flag back off.
             EXPECT_FALSE(vm.base64URLSafe());
             EXPECT_EQ(vm.base64Output(), QStringLiteral("Hello, World!"));
         }},
        {SmartDetectKind::urlWithQuery, "https://example.com/search?q=swift&lang=tr", encoders,
         "Loaded URL + Query into Encoders & URL", "URL + Sorgu → Kodlayıcılar & URL aracına yüklendi",
         nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) {
             EXPECT_EQ(vm.encoderMode(), EncoderSubMode::urlAndQuery);
             EXPECT_EQ(vm.urlInput(), text);
         }},
        {SmartDetectKind::svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", svgOptimizer,
         "Loaded SVG Vector into SVG Optimizer", "SVG Vektör → SVG Optimize aracına yüklendi", nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) { EXPECT_EQ(vm.svgInput(), text); }},
        {SmartDetectKind::sql, "SELECT id\nFROM users", sqlFormatter, "Loaded SQL Query into SQL Formatter",
         "SQL Sorgusu → SQL Biçimleyici aracına yüklendi", nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) { EXPECT_EQ(vm.sqlInput(), text); }},
        {SmartDetectKind::uuid, "550e8400-e29b-41d4-a716-446655440000", generators,
         "Loaded UUID into Generators & QR", "UUID → Üreticiler & QR aracına yüklendi",
         [](ToolsStudioViewModel& vm) {
             vm.setGeneratorMode(GeneratorSubMode::qrCode);
             vm.setGeneratedUUIDs({u"a"_qs, u"550e8400-e29b-41d4-a716-446655440000"_qs, u"b"_qs});
         },
         [](const ToolsStudioViewModel& vm, const QString& text) {
             EXPECT_EQ(vm.generatorMode(), GeneratorSubMode::identifiers);
             // A UUID already in the list is moved to the front rather than added a second time.
             EXPECT_EQ(vm.generatedUUIDs(), (QStringList{text, u"a"_qs, u"b"_qs})) << "moved, not repeated";
         }},
        {SmartDetectKind::ulid, "01HZX3K5V9QW8N2B7C4D6E8F0G", generators, "Loaded ULID into Generators & QR",
         "ULID → Üreticiler & QR aracına yüklendi",
         [](ToolsStudioViewModel& vm) { vm.setGeneratedULIDs({u"x"_qs}); },
         [](const ToolsStudioViewModel& vm, const QString& text) {
             // A new ULID is put at the front and the list grows by one.
             EXPECT_EQ(vm.generatedULIDs(), (QStringList{text, u"x"_qs}))
                 << "a new one makes the list longer";
         }},
        {SmartDetectKind::htmlEntities, "a &amp; b", encoders, "Loaded HTML Entities into Encoders & URL",
         "HTML Varlıkları → Kodlayıcılar & URL aracına yüklendi", nullptr,
         [](const ToolsStudioViewModel& vm, const QString& text) {
             EXPECT_EQ(vm.encoderMode(), EncoderSubMode::htmlEntities);
             EXPECT_EQ(vm.htmlInput(), text);
         }},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        for (const auto language : {VevoZov::VazeLanguage::en, VevoZov::VazeLanguage::tr}) {
            // Emptied every time, so back() is the routing line of this run alone.
            studioLogger().clear();
            const auto vm = make();
            vm->setLanguage(VevoZov::VazeLanguage(language));
            if (c.prepare)
                c.prepare(*vm);
            desktop.clipboard->text = text;
            vm->detectClipboard(true);
            desktop.clipboard->answerReads();
            ASSERT_TRUE(vm->clipboardSuggestion().has_value());
            EXPECT_EQ(vm->clipboardSuggestion()->kind, c.kind);
            EXPECT_EQ(vm->selectedTool(), c.tool);
            c.check(*vm, text);
            // The toast is in the view model's language, naming the kind's badge and the tool's
            // title.
            EXPECT_EQ(vm->toastMessage(),
                      QString::fromUtf8(language == VevoZov::VazeLanguage::en ? c.en : c.tr));
            EXPECT_FALSE(vm->toastIsError());
            const std::string line = logLines().back();
            // The log line uses the English badge and the tool's raw name whatever the language.
            EXPECT_EQ(line, "info clipboard Paste & Detect matched " + vm->clipboardSuggestion()->badgeEN +
                                " -> " + std::string(rawValue(c.tool)));
            // The clipboard text itself never reaches the log.
            EXPECT_EQ(line.find(text.trimmed().toStdString()), std::string::npos) << "never the text itself";
        }
    }
}

// In a language from a pack, the routing toast's pattern carries the badge and the tool's title translated,
// not the English ones the English sentence is built from.
TEST_F(ToolsStudioViewModelTest, PasteAndDetectsToastNamesTheToolInAPacksLanguage) {
    // A pack for German that translates the badge, the tool's title and the routing template, with
    // {0} for the badge and {1} for the title.
    write("packs/de.json", R"({"strings": {"Cron Calculator": "Cron-Rechner", "Cron": "Cron-Ausdruck"},
                              "templates": {"Loaded {0} into {1}": "{0} in {1} geladen"}})");
    // The pack folder is registered with the shared localisation store before make(), so the view
    // model finds the language.
    VevoZov::VazeLocalizationStore::shared().registerSearchDirectory(toQ(path() / "packs"));
    const auto vm = make();
    vm->setLanguage(VevoZov::VazeLanguage::de);
    desktop.clipboard->text = QStringLiteral("*/5 * * * *");
    vm->detectClipboard(true);
    desktop.clipboard->answerReads();
    EXPECT_EQ(vm->selectedTool(), ToolIdentifier::cronParser);
    // Every part of the toast comes from the pack: the translated badge and title fill the
    // translated template.
    EXPECT_EQ(vm->toastMessage(), QStringLiteral("Cron-Ausdruck in Cron-Rechner geladen"));
}

TEST_F(ToolsStudioViewModelTest, PasteAndDetectSaysWhyNothingWasRouted) {
    struct Case {
        const char* name;
        std::optional<QString> clipboard;
        bool autoRoute;
        std::optional<QString> toast;
        bool isError;
        std::vector<std::string> log;
    };
    // Each row gives the clipboard, whether to auto-route, and the toast, error flag and log lines
    // expected.
    const Case cases[] = {
        {"no text",
         std::nullopt,
         true,
         u"Clipboard is empty"_qs,
         true,
         {"debug clipboard Paste & Detect: clipboard empty"}},
        {"blank",
         u"  \n\t "_qs,
         true,
         u"Clipboard is empty"_qs,
         true,
         {"debug clipboard Paste & Detect: clipboard empty"}},
        {"unrecognised",
         u"just some words"_qs,
         true,
         u"No structured format detected in clipboard"_qs,
         false,
         {"info clipboard Paste & Detect: no structured format matched"}},
        {"suggestion only", u"*/5 * * * *"_qs, false, std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto vm = make();
        // Cleared after make() so the start-up line is left out of the compared lines.
        studioLogger().clear();
        desktop.clipboard->text = c.clipboard;
        // A stale suggestion is set first, to show what each case does with it.
        vm->setClipboardSuggestion(SmartDetectMatch(SmartDetectKind::uuid, ToolIdentifier::generators, 0.9,
                                                    "UUID", "UUID", "s", "s", "stale"));
        vm->detectClipboard(c.autoRoute);
        desktop.clipboard->answerReads();
        EXPECT_EQ(vm->toastMessage(), c.toast);
        EXPECT_EQ(vm->toastIsError(), c.isError);
        EXPECT_EQ(logLines(), c.log);
        EXPECT_EQ(vm->selectedTool(), ToolIdentifier::jsonStudio);
        // With auto-routing on, every failure clears the stale suggestion; with it off, the cron
        // text becomes the suggestion but nothing is routed, shown, or logged.
        if (c.autoRoute) {
            EXPECT_EQ(vm->clipboardSuggestion(), std::nullopt);
        } else {
            ASSERT_TRUE(vm->clipboardSuggestion().has_value());
            EXPECT_EQ(vm->clipboardSuggestion()->kind, SmartDetectKind::cron);
            // The cron field keeps its seeded expression, proving that a suggestion alone does not
            // load the tool.
            EXPECT_EQ(vm->cronExpression(), u"*/15 9-18 * * MON-FRI"_qs) << "nothing is routed";
        }
    }
}

TEST_F(ToolsStudioViewModelTest, OnlyTheNewestToastClearsTheMessage) {
    const auto vm = make();
    QElapsedTimer clock;
    clock.start();
    qint64 secondShownAt = -1;
    qint64 clearedAt = -1;
    // Records the first moment the message becomes empty.
    QObject::connect(vm.get(), &ToolsStudioViewModel::toastMessageChanged, vm.get(), [&] {
        if (!vm->toastMessage() && clearedAt < 0)
            clearedAt = clock.elapsed();
    });
    vm->showToast(u"First"_qs, u"Birinci"_qs, false);
    // The second toast comes at least a second after the first, so a timer left from the first
    // would clear it early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 1000; }, 10000));
    secondShownAt = clock.elapsed();
    vm->showToast(u"Second"_qs, u"İkinci"_qs, true);
    EXPECT_EQ(vm->toastMessage(), u"Second"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->toastMessage().has_value(); }, 20000))
        << "the toast cleared";
    // Timers never fire early: the first toast's would have cleared 1.8 s after the second was shown.
    EXPECT_GE(clearedAt - secondShownAt, ToolsStudioViewModel::toastDurationMs - 5);
    // Clearing empties the message but keeps the error flag of the last toast.
    EXPECT_TRUE(vm->toastIsError()) << "clearing leaves the error flag alone";
}

TEST_F(ToolsStudioViewModelTest, PickingWithTheStudioWithoutAnOpenerFrontsThenToasts) {
    const auto vm = make();
    // The reopen post is logged into the same call list so its place among the desktop calls can
    // be checked.
    desktop.notificationCenter.addObserver(
        VevoZov::vazeReopenStudioWindow,
        [&](const VevoZov::VazeNotification&) { desktop.log->add("post reopen"); });
    QObject::connect(vm.get(), &ToolsStudioViewModel::selectedToolChanged, vm.get(),
                     [&] { desktop.log->add("selectedTool " + std::string(rawValue(vm->selectedTool()))); });
    QObject::connect(vm.get(), &ToolsStudioViewModel::toastMessageChanged, vm.get(), [&] {
        desktop.log->add("toast " + vm->toastMessage().value_or(QString()).toStdString());
    });
    // The pick is started before the log is cleared, so only the events of the delivered colour
    // are compared.
    vm->pickColorFromScreen(true);
    desktop.log->calls.clear();
    desktop.sampler->pending.front()(ColorValue(0, 0.5, 1, 1));
    // The colour is copied first and the tool selected; then the window is asked for, activated
    // and fronted; the toast comes last.
    const std::vector<std::string> expected = {
        "clipboard.writeText",
        "selectedTool colorAndWCAG",
        "post reopen",
        "activator.activate",
        "activator.bringStudioWindowToFront",
        "toast Picked #0080FF · copied to clipboard",
    };
    EXPECT_EQ(desktop.log->calls, expected);
    EXPECT_EQ(logLines().back(), "info eyedropper Sampled screen color #0080FF");
}

TEST_F(ToolsStudioViewModelTest, RecentSwatchesKeepTwelveByHexTextAndFollowOnDisk) {
    const auto vm = make();
    // Each pick goes through the screen sampler without opening the studio and delivers the colour
    // at once.
    const auto pick = [&](const ColorValue& color) {
        vm->pickColorFromScreen(false);
        desktop.sampler->pending.back()(color);
    };
    // Twelve distinct reds fill the list exactly.
    for (int i = 0; i < 12; ++i)
        pick(ColorValue(i / 20.0, 0.5, 0.25, 1));
    ASSERT_EQ(vm->config().recentSwatches.size(), 12u);
    const ColorValue third = vm->config().recentSwatches[2];
    const ColorValue oldest = vm->config().recentSwatches.back();

    // A colour that differs below two hex digits per channel is the same swatch.
    const ColorValue sameHex(third.red + 0.0005, third.green, third.blue, 1);
    ASSERT_EQ(sameHex.hexWithOptionalAlpha(), third.hexWithOptionalAlpha());
    // A colour with the same hex replaces the old entry and moves to the front; the list stays at
    // twelve, with the newest colour's exact value.
    pick(sameHex);
    EXPECT_EQ(vm->config().recentSwatches.size(), 12u);
    EXPECT_EQ(vm->config().recentSwatches.front(), sameHex) << "the newest colour wins";
    EXPECT_EQ(std::ranges::count_if(vm->config().recentSwatches,
                                    [&](const ColorValue& c) {
                                        return c.hexWithOptionalAlpha() == third.hexWithOptionalAlpha();
                                    }),
              1);
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config());

    // A new colour at twelve pushes out the oldest entry, and the file follows.
    pick(ColorValue(1, 1, 1, 1));
    EXPECT_EQ(vm->config().recentSwatches.size(), 12u);
    EXPECT_EQ(vm->config().recentSwatches.front(), ColorValue(1, 1, 1, 1));
    EXPECT_EQ(std::ranges::find(vm->config().recentSwatches, oldest), vm->config().recentSwatches.end());
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config()) << "the file on disk follows";
}

// ---- Tool actions ----

TEST_F(ToolsStudioViewModelTest, Base64DecodeFailuresKeepTheOutputAndEncodeClearsTheError) {
    // Both failing cases expect this same description, the one the engine gives for bad Base64.
    const QString invalid = QString::fromStdString(VedeRirurError::invalidBase64().errorDescription());
    struct Case {
        const char* name;
        const char* input;
        bool urlSafe;
        std::optional<QString> error; // nothing: decodes to `output`
        const char* output;
    };
    const Case cases[] = {
        {"text", "SGVsbG8sIFdvcmxkIQ==", false, std::nullopt, "Hello, World!"},
        {"url-safe text", "PDw_Pz8-Pj4_Pz8-Pg", true, std::nullopt, "<<?\?\?>>>?\?\?>>"},
        {"bytes that are not UTF-8", "//79", false, invalid, nullptr},
        {"not Base64", "%%%%", false, invalid, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto vm = make();
        // A previous output is set so a failed decode can be seen to keep it.
        vm->setBase64Output(u"previous"_qs);
        vm->setBase64Input(QString::fromLatin1(c.input));
        vm->setBase64URLSafe(c.urlSafe);
        vm->runBase64Decode();
        EXPECT_EQ(vm->base64Error(), c.error);
        // A failure leaves the old output in place; a success replaces it with the decoded text.
        EXPECT_EQ(vm->base64Output(), c.error ? u"previous"_qs : QString::fromUtf8(c.output));
        if (!c.error)
            continue;
        // Encoding the same input clears the decode error and gives the standard Base64 of its
        // bytes.
        vm->runBase64Encode();
        EXPECT_EQ(vm->base64Error(), std::nullopt) << "encoding clears the decode error";
        EXPECT_EQ(vm->base64Output(), QString::fromLatin1(QByteArray(c.input).toBase64()));
    }
}

TEST_F(ToolsStudioViewModelTest, ColourInputsShareOneErrorAndOnlyTheForegroundIsASwatch) {
    const auto vm = make();
    const auto swatches = [&] { return vm->config().recentSwatches; };
    const auto before = swatches();

    // A background colour is applied but never recorded as a swatch, so nothing is written.
    vm->setBackgroundColorInput(u"#102030"_qs);
    vm->applyBackgroundColorInput();
    EXPECT_EQ(vm->backgroundColor().hexWithOptionalAlpha(), "#102030");
    EXPECT_EQ(swatches(), before) << "a background is never a swatch";
    EXPECT_FALSE(std::filesystem::exists(configFile()));

    // A bad foreground sets the shared parse error and leaves the foreground colour as it was.
    vm->setForegroundColorInput(u"not a colour"_qs);
    vm->applyForegroundColorInput();
    ASSERT_TRUE(vm->colorParseError().has_value());
    EXPECT_TRUE(vm->colorParseError()->startsWith(u"Color Error: "_qs))
        << vm->colorParseError()->toStdString();
    EXPECT_EQ(vm->foregroundColor(), ColorValue(1.0, 0.663, 0.361, 1.0)) << "the colour is kept";

    // A successful background parse clears the error left by the foreground.
    vm->setBackgroundColorInput(u"hsl(0, 100%, 50%)"_qs);
    vm->applyBackgroundColorInput();
    EXPECT_EQ(vm->colorParseError(), std::nullopt) << "a background success clears the foreground's error";

    // A foreground success is recorded as the newest swatch and saved.
    vm->setForegroundColorInput(u"rgb(0, 128, 255)"_qs);
    vm->applyForegroundColorInput();
    EXPECT_EQ(swatches().front().hexWithOptionalAlpha(), "#0080FF");
    EXPECT_EQ(ToolsStorageService(configFile()).loadConfig(), vm->config());

    // Swapping rewrites both inputs as hex; twice restores the colours.
    const ColorValue foreground = vm->foregroundColor();
    const ColorValue background = vm->backgroundColor();
    // Swapping exchanges the colours and rewrites both inputs as hex; the hsl red shows up as
    // #FF0000.
    vm->swapContrastColors();
    EXPECT_EQ(vm->foregroundColor(), background);
    EXPECT_EQ(vm->backgroundColor(), foreground);
    EXPECT_EQ(vm->foregroundColorInput(), u"#FF0000"_qs);
    EXPECT_EQ(vm->backgroundColorInput(), u"#0080FF"_qs);
    vm->swapContrastColors();
    EXPECT_EQ(vm->foregroundColor(), foreground);
    EXPECT_EQ(vm->backgroundColor(), background);
    EXPECT_EQ(vm->foregroundColorInput(), u"#0080FF"_qs);
    // Only the rgb foreground added a swatch; the two swaps added none.
    EXPECT_EQ(swatches().size(), before.size() + 1) << "swapping records nothing";
}

TEST_F(ToolsStudioViewModelTest, JSONAndYAMLConvertBothWaysAndAFailureKeepsTheTarget) {
    const auto vm = make();
    // Indent 4 and sorted keys shape the JSON written by the YAML conversion below.
    vm->setJsonIndentSpaces(4);
    vm->setJsonSortKeys(true);
    vm->setYamlJsonRight(u"b: 1\na: [x, y]\n"_qs);
    vm->convertYAMLToJSON();
    // Keys come out sorted, a before b, with four-space indentation at each level.
    EXPECT_EQ(vm->yamlJsonLeft(),
              u"{\n    \"a\": [\n        \"x\",\n        \"y\"\n    ],\n    \"b\": 1\n}"_qs);
    EXPECT_EQ(vm->yamlJsonError(), std::nullopt);

    // An indented key after a scalar value does not parse; the error is set and the JSON pane
    // keeps its earlier text.
    vm->setYamlJsonRight(u"a: 1\n  b: 2"_qs);
    vm->convertYAMLToJSON();
    ASSERT_TRUE(vm->yamlJsonError().has_value());
    EXPECT_TRUE(vm->yamlJsonLeft().contains(u"\"b\": 1"_qs)) << "the JSON pane is kept";

    // Converting the kept JSON back succeeds and clears the error.
    vm->convertJSONToYAML();
    EXPECT_EQ(vm->yamlJsonError(), std::nullopt) << "a success clears the error";
    EXPECT_EQ(vm->yamlJsonRight().toStdString(),
              FormatAndConvertEngine::jsonToYAML(vm->yamlJsonLeft().toStdString()));

    const QString yaml = vm->yamlJsonRight();
    vm->setYamlJsonLeft(u"{\"a\": "_qs);
    vm->convertJSONToYAML();
    // Bad JSON sets a JSON error and leaves the YAML pane as it was.
    ASSERT_TRUE(vm->yamlJsonError().has_value());
    EXPECT_TRUE(vm->yamlJsonError()->startsWith(u"JSON Error: "_qs)) << vm->yamlJsonError()->toStdString();
    EXPECT_EQ(vm->yamlJsonRight(), yaml);
}

TEST_F(ToolsStudioViewModelTest, SigningAJWTFeedsTheInspectorAndAFailureKeepsEveryField) {
    const auto vm = make();
    const QString seeded = vm->jwtSignedOutput();
    // An empty signing secret makes signing fail.
    vm->setJwtSignSecret(QString());
    vm->setJwtVerifySecret(u"verify"_qs);
    vm->signCurrentJWT();
    // The failure changes no field: both token fields stay seeded and the verify secret keeps its
    // value.
    EXPECT_EQ(vm->jwtSignedOutput(), seeded);
    EXPECT_EQ(vm->jwtTokenInput(), seeded);
    EXPECT_EQ(vm->jwtVerifySecret(), u"verify"_qs);
    ASSERT_TRUE(vm->toastMessage().has_value());
    EXPECT_TRUE(vm->toastIsError());
    // The warning line carries the toast's text.
    EXPECT_EQ(logLines().back(), "warn crypto JWT signing failed: " + vm->toastMessage()->toStdString());

    vm->setLanguage(VevoZov::VazeLanguage::tr);
    // With a secret and a payload, signing replaces both token fields and copies the signing
    // secret into the verifier.
    vm->setJwtSignSecret(u"another-signing-secret"_qs);
    vm->setJwtSignPayload(u"{\"sub\":\"someone\"}"_qs);
    vm->signCurrentJWT();
    EXPECT_NE(vm->jwtSignedOutput(), seeded);
    EXPECT_EQ(vm->jwtTokenInput(), vm->jwtSignedOutput());
    EXPECT_EQ(vm->jwtVerifySecret(), vm->jwtSignSecret());
    // The toast is in Turkish and the log line is fixed text without the secret.
    EXPECT_EQ(vm->toastMessage(), u"HS256 JWT imzalandı"_qs);
    EXPECT_FALSE(vm->toastIsError());
    EXPECT_EQ(logLines().back(), "info crypto Signed local HS256 JWT token");
    if (!pythonJWTAvailable())
        GTEST_SKIP() << "python3-jwt not installed";
    // The new token must verify with the new secret and carry the payload's subject.
    const auto claims = verifiedClaims(vm->jwtSignedOutput(), u"another-signing-secret"_qs);
    ASSERT_TRUE(claims.has_value());
    EXPECT_EQ(claims->value(u"sub"_qs).toString(), u"someone"_qs);
}

TEST_F(ToolsStudioViewModelTest, GeneratorsKeepBatchesWithinOneToAHundred) {
    const auto vm = make();
    // Batch counts are clamped into 1 to 100: 0 and -5 become 1, 37 stays, 250 becomes 100, for
    // each of the three identifier kinds.
    for (const auto& [count, expected] :
         {std::pair<qint64, qsizetype>{0, 1}, {-5, 1}, {37, 37}, {250, 100}}) {
        SCOPED_TRACE(count);
        vm->setIdBatchCount(count);
        vm->regenerateIdentifiers();
        EXPECT_EQ(vm->generatedUUIDs().size(), expected);
        EXPECT_EQ(vm->generatedULIDs().size(), expected);
        EXPECT_EQ(vm->generatedNanoIDs().size(), expected);
    }
    // Two paragraphs of one sentence each.
    vm->setLoremParagraphs(2);
    vm->setLoremSentences(1);
    vm->regenerateLorem();
    EXPECT_EQ(vm->loremOutput().split(u"\n\n"_qs).size(), 2);
    // A 40-character password without symbols; none of these regenerations shows a toast.
    vm->setPasswordLength(40);
    vm->setPasswordSymbols(false);
    vm->regeneratePassword();
    EXPECT_EQ(QString::fromStdString(vm->passwordResult().password).size(), 40);
    EXPECT_EQ(vm->toastMessage(), std::nullopt);
}

TEST_F(ToolsStudioViewModelTest, SavingTheQRCodeAsksWriteAndReports) {
    const QString folder = KitEnvironment::toQ(path());
    // A plain file that the "parent is a file" case uses as a folder.
    write("not-a-folder", "x");
    struct Case {
        const char* name;
        QString qrInput;
        std::optional<QString> answer; // the dialog's
        std::vector<std::string> calls;
        std::optional<QString> toast;
        bool isError;
        std::optional<std::string> logPrefix;
    };
    // Empty input fails before the dialog is asked and logs nothing; cancelling asks the dialog
    // only; the two bad paths log an error whose description is the toast; a good path saves and
    // logs the size.
    const Case cases[] = {
        {"empty input",
         QString(),
         folder + u"/x.png"_qs,
         {},
         u"Could not render QR code"_qs,
         true,
         std::nullopt},
        {"cancelled",
         u"https://example.com"_qs,
         std::nullopt,
         {"saveDialog.ask vederirur-qr.png"},
         std::nullopt,
         false,
         std::nullopt},
        {"folder missing",
         u"https://example.com"_qs,
         folder + u"/missing/qr.png"_qs,
         {"saveDialog.ask vederirur-qr.png"},
         std::nullopt,
         true,
         "error export Failed to save QR code PNG: "},
        {"parent is a file",
         u"https://example.com"_qs,
         folder + u"/not-a-folder/qr.png"_qs,
         {"saveDialog.ask vederirur-qr.png"},
         std::nullopt,
         true,
         "error export Failed to save QR code PNG: "},
        {"saved",
         u"Şeker · ünicode ✓"_qs,
         folder + u"/saved.png"_qs,
         {"saveDialog.ask vederirur-qr.png"},
         u"Saved QR PNG to saved.png"_qs,
         false,
         "info export Saved QR code PNG (bytes="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto vm = make();
        // Cleared after make(), so logLines() holds only the save's own lines.
        studioLogger().clear();
        vm->setQrInput(c.qrInput);
        // The fake dialog returns this answer, or nullopt as if cancelled.
        desktop.saveDialog->answer = c.answer;
        desktop.log->calls.clear();
        vm->saveQRCodePNG();
        EXPECT_EQ(desktop.log->calls, c.calls);
        EXPECT_EQ(vm->toastIsError(), c.isError);
        if (!c.logPrefix) {
            EXPECT_TRUE(logLines().empty()) << logLines().front();
            EXPECT_EQ(vm->toastMessage(), c.toast);
            continue;
        }
        // Every logging case writes exactly one line.
        ASSERT_EQ(logLines().size(), 1u);
        const std::string line = logLines().front();
        EXPECT_TRUE(line.starts_with(*c.logPrefix)) << line;
        if (c.isError) {
            // The error toast is the log line minus its prefix, and no file is created.
            EXPECT_EQ(vm->toastMessage().value_or(QString()).toStdString(), line.substr(c.logPrefix->size()))
                << "the toast is the error's description";
            EXPECT_FALSE(QFile::exists(*c.answer));
            continue;
        }
        EXPECT_EQ(vm->toastMessage(), c.toast);
        // The saved file is read back; its size must match the logged byte count.
        const QByteArray png = [&] {
            QFile file(*c.answer);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The logged size is the file's size, and the level is M, the correction level in use
        // here.
        EXPECT_EQ(line, "info export Saved QR code PNG (bytes=" + std::to_string(png.size()) + ", level=M)");
        EXPECT_TRUE(png.startsWith("\x89PNG"));
        // The save leaves no temporary or hidden file beside the target.
        EXPECT_TRUE(
            QDir(folder).entryList({u"saved.png.*"_qs, u".saved*"_qs}, QDir::Files | QDir::Hidden).isEmpty())
            << "no temporary file is left";
        vm->setLanguage(VevoZov::VazeLanguage::tr);
        // Saving again over the existing file succeeds, and the toast names only the file name, in
        // Turkish.
        vm->saveQRCodePNG();
        EXPECT_EQ(vm->toastMessage(), u"QR PNG kaydedildi: saved.png"_qs) << "an existing file is replaced";
        if (!VedeRirurTest::hasQRCodeReader())
            GTEST_SKIP() << "zbarimg (zbar-tools) not installed";
        // Decoding the image must give the input back, including non-ASCII text.
        EXPECT_EQ(VedeRirurTest::decodedQRText(*c.answer), c.qrInput);
    }
}

TEST_F(ToolsStudioViewModelTest, CopyingTheQRCodeLeavesOnlyThePNGImage) {
    const auto vm = make();
    desktop.clipboard->text = u"old text"_qs;
    // Correction level H is used for the copied image.
    vm->setQrCorrectionLevel(u"H"_qs);
    desktop.log->calls.clear();
    vm->copyQRCodeImage();
    // The PNG is the only clipboard write, and it replaces the old text.
    EXPECT_EQ(desktop.log->calls, std::vector<std::string>{"clipboard.writePNG"});
    EXPECT_EQ(desktop.clipboard->text, std::nullopt);
    // The bytes must equal the engine's PNG for the same input at scale 12 and level H.
    const auto expected = GeneratorsEngine::generateQRCodePNGData(vm->qrInput().toStdString(), 12, "H");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(desktop.clipboard->png,
              QByteArray(reinterpret_cast<const char*>(expected->data()), qsizetype(expected->size())));
    EXPECT_EQ(vm->toastMessage(), u"QR Code image copied"_qs);
    EXPECT_FALSE(vm->toastIsError());
    // The single line is the start-up one; copying adds nothing to the log.
    EXPECT_TRUE(logLines().size() == 1u) << "copying logs nothing";

    desktop.log->calls.clear();
    // An unknown level makes rendering fail: the clipboard is not touched and an error toast is
    // shown.
    vm->setQrCorrectionLevel(u"Z"_qs);
    vm->copyQRCodeImage();
    EXPECT_TRUE(desktop.log->calls.empty());
    EXPECT_EQ(vm->toastMessage(), u"Could not render QR code"_qs);
    EXPECT_TRUE(vm->toastIsError());
}

TEST_F(ToolsStudioViewModelTest, NoClipboardTextTokenOrSecretReachesTheLogsOrTheSettings) {
    const QString clipboardToken = u"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
                                   u"eyJzdWIiOiJjbGlwYm9hcmQtc2VjcmV0LXVzZXIiLCJpYXQiOjE1MTYyMzkwMjJ9."
                                   u"c2lnbmF0dXJlLWZyb20tY2xpcGJvYXJk"_qs;
    const QString jwtSecret = u"jwt-signing-secret-7f3a"_qs;
    const QString hmacSecret = u"hmac-pepper-91c2"_qs;
    const auto vm = make();
    vm->setHashHMACSecret(hmacSecret);
    // A token on the clipboard is detected and routed, then a colour, which writes the settings
    // file.
    desktop.clipboard->text = clipboardToken;
    vm->detectClipboard(true);
    desktop.clipboard->answerReads();
    desktop.clipboard->text = u"#12AB34"_qs;
    vm->detectClipboard(true);
    desktop.clipboard->answerReads();
    vm->setJwtSignSecret(jwtSecret);
    // One successful signing and one failed signing with an empty secret, so both paths log.
    vm->signCurrentJWT();
    const QString signedToken = vm->jwtSignedOutput();
    vm->setJwtSignSecret(QString());
    vm->signCurrentJWT();
    // A pin makes sure the settings file is written.
    vm->toggleFavorite(ToolIdentifier::hashAndHMAC);
    vm->setQrInput(clipboardToken);
    desktop.saveDialog->answer = KitEnvironment::toQ(path() / "qr.png");
    // One QR save that succeeds and one into a missing folder that logs an error.
    vm->saveQRCodePNG();
    desktop.saveDialog->answer = KitEnvironment::toQ(path() / "missing" / "qr.png");
    vm->saveQRCodePNG();
    ASSERT_TRUE(std::filesystem::exists(configFile()));
    // At least six lines show that the steps above did log.
    ASSERT_GE(logLines().size(), 6u);

    // The settings file and every file under the log directory are scanned.
    QStringList files{KitEnvironment::toQ(configFile())};
    QDirIterator logs(vm->logger().logDirectoryPath(), QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext())
        files << logs.next();
    ASSERT_GE(files.size(), 2);
    for (const QString& name : files) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray content = file.readAll();
        for (const QString& secret : {clipboardToken, signedToken, jwtSecret, hmacSecret}) {
            EXPECT_FALSE(content.contains(secret.toUtf8()))
                << name.toStdString() << " holds " << secret.toStdString();
            // A token's middle part is checked on its own; the check applies only to dotted
            // secrets, since section() of a secret without dots is empty and every file contains
            // the empty string.
            EXPECT_FALSE(content.contains(secret.section(u'.', 1, 1).toUtf8()) && secret.contains(u'.'))
                << name.toStdString() << " holds a token's payload";
        }
    }
}

// ---- Published properties ----

namespace {

// A value of the property's type that differs from `value`.
QVariant differentValue(const QVariant& value) {
    // Returns a value of the same type that differs from the one read, or an invalid QVariant for
    // an unlisted type, which fails the caller's assertion with the type's name.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QString>())
        return value.toString() + QStringLiteral("·");
    if (type == QMetaType::fromType<bool>())
        return !value.toBool();
    if (type == QMetaType::fromType<qint64>())
        return value.toLongLong() + 1;
    if (type == QMetaType::fromType<QStringList>())
        return value.toStringList() << QStringLiteral("x");
    // An optional switches between set and empty.
    if (type == QMetaType::fromType<std::optional<QString>>())
        return QVariant::fromValue(value.value<std::optional<QString>>()
                                       ? std::optional<QString>()
                                       : std::optional<QString>(u"error"_qs));
    if (type == QMetaType::fromType<ToolIdentifier>())
        return QVariant::fromValue(value.value<ToolIdentifier>() == ToolIdentifier::textDiff
                                       ? ToolIdentifier::encoders
                                       : ToolIdentifier::textDiff);
    // A config differs in its default indent alone.
    if (type == QMetaType::fromType<ToolsConfig>()) {
        auto config = value.value<ToolsConfig>();
        config.defaultJSONIndent += 1;
        return QVariant::fromValue(config);
    }
    if (type == QMetaType::fromType<VevoZov::VazeLanguage>())
        return QVariant::fromValue(value.value<VevoZov::VazeLanguage>() == VevoZov::VazeLanguage::tr
                                       ? VevoZov::VazeLanguage(VevoZov::VazeLanguage::en)
                                       : VevoZov::VazeLanguage(VevoZov::VazeLanguage::tr));
    if (type == QMetaType::fromType<std::optional<SmartDetectMatch>>())
        return QVariant::fromValue(std::optional<SmartDetectMatch>(SmartDetectMatch(
            SmartDetectKind::cron, ToolIdentifier::cronParser, 0.9, "Cron", "Cron", "s", "s", "* * * * *")));
    // The sub-mode enums and the colour return fixed values; the caller's ASSERT_NE checks each
    // differs from the one read.
    if (type == QMetaType::fromType<JSONOutputTab>())
        return QVariant::fromValue(JSONOutputTab::typeScript);
    if (type == QMetaType::fromType<EncoderSubMode>())
        return QVariant::fromValue(EncoderSubMode::htmlEntities);
    if (type == QMetaType::fromType<GeneratorSubMode>())
        return QVariant::fromValue(GeneratorSubMode::qrCode);
    if (type == QMetaType::fromType<NumberBase>())
        return QVariant::fromValue(NumberBase::octal);
    if (type == QMetaType::fromType<RegexFlags>()) {
        auto flags = value.value<RegexFlags>();
        flags.caseInsensitive = !flags.caseInsensitive;
        return QVariant::fromValue(flags);
    }
    if (type == QMetaType::fromType<ColorValue>())
        return QVariant::fromValue(ColorValue(0.5, 0.25, 0.125, 1.0));
    if (type == QMetaType::fromType<PasswordGenerationResult>()) {
        auto result = value.value<PasswordGenerationResult>();
        result.password += "!";
        return QVariant::fromValue(result);
    }
    return {};
}

// Records, at each emission of a property's change signal, the value the property holds at that moment.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // The property whose value is read whenever its signal fires.
    QMetaProperty property;
    std::vector<QVariant> seen;
public Q_SLOTS:
    // Reads from the sender at emission time, so a value stored after the signal would show up
    // here as the old one.
    void changed() { seen.push_back(property.read(sender())); }
};

} // namespace

TEST_F(ToolsStudioViewModelTest, SeventyFivePublishedPropertiesEmitOnceAfterStoringADifferentValue) {
    const auto vm = make();
    const QMetaObject* meta = vm->metaObject();
    // Only properties declared by the view model itself count, from propertyOffset on; adding or
    // removing one changes 75.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), 75);
    // The slot is looked up once so each property's notify signal can be connected by QMetaMethod.
    const QMetaMethod slot =
        ChangeRecorder::staticMetaObject.method(ChangeRecorder::staticMetaObject.indexOfSlot("changed()"));
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        ASSERT_TRUE(property.isWritable());
        // A recorder per property; its destruction at the end of the iteration drops its
        // connection.
        ChangeRecorder recorder;
        recorder.property = property;
        QObject::connect(vm.get(), property.notifySignal(), &recorder, slot);

        const QVariant before = property.read(vm.get());
        const QVariant next = differentValue(before);
        ASSERT_TRUE(next.isValid()) << "no test value for " << before.metaType().name();
        ASSERT_NE(next, before);
        // Writing a different value emits once, and the value seen at emission is the new one.
        ASSERT_TRUE(property.write(vm.get(), next));
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen.front(), next) << "the signal comes after the value is stored";

        // Writing the same value again emits nothing.
        ASSERT_TRUE(property.write(vm.get(), QVariant(next)));
        EXPECT_EQ(recorder.seen.size(), 1u) << "an equal value emits nothing";
    }
}

TEST(StudioSubModes, RawValuesAreCaseSensitiveAndOrdered) {
    // Raw names match case-sensitively: a leading capital, a leading space or an empty string
    // gives nullopt.
    EXPECT_EQ(fromRawValue<JSONOutputTab>(u"typeScript"), JSONOutputTab::typeScript);
    EXPECT_EQ(fromRawValue<JSONOutputTab>(u"TypeScript"), std::nullopt);
    EXPECT_EQ(fromRawValue<EncoderSubMode>(u"urlAndQuery"), EncoderSubMode::urlAndQuery);
    EXPECT_EQ(fromRawValue<EncoderSubMode>(u" base64"), std::nullopt);
    EXPECT_EQ(fromRawValue<GeneratorSubMode>(u""), std::nullopt);
    // allCases lists the generator sub-modes in declaration order, four of them, identifiers first
    // and qrCode last.
    constexpr auto generators = StudioSubModes::allCases<GeneratorSubMode>();
    ASSERT_EQ(generators.size(), 4u);
    EXPECT_EQ(generators[0], GeneratorSubMode::identifiers);
    EXPECT_EQ(generators[3], GeneratorSubMode::qrCode);
    EXPECT_EQ(id(GeneratorSubMode::qrCode), QStringLiteral("qrCode"));
    // Every JSON output tab survives a round trip through its raw name.
    for (const auto mode : StudioSubModes::allCases<JSONOutputTab>())
        EXPECT_EQ(fromRawValue<JSONOutputTab>(rawValue(mode)), mode);
}

#include "ToolsStudioViewModelTest.moc"

// A settings folder others may change is told at every pin and unpin made there: in full the first time, in
// the studio's language, with the folder and what to do about it; then as a line naming the tool. The same
// refused pin made twice is told twice, and every choice stays on screen.
TEST_F(ToolsStudioViewModelTest, EachRefusedPinIsToldInFullOnceThenByName) {
    // The folder exists before make() with its usual mode, so start-up sees no refusal.
    const std::filesystem::path folder = configFile().parent_path();
    std::filesystem::create_directories(folder);
    const auto vm = make();
    vm->setLanguage(VevoZov::VazeLanguage::tr);
    // Made writable by everyone after start-up, so the first pin is the first to be refused.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    QSignalSpy toasts(vm.get(), &ToolsStudioViewModel::toastMessageChanged);
    vm->toggleFavorite(ToolIdentifier::textDiff);
    ASSERT_TRUE(vm->toastMessage());
    const QString shown = *vm->toastMessage();
    // The first refusal is told in full, in Turkish: what cannot be kept, who may change the
    // folder, and the folder's path.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Sabitlenen araçlar saklanamıyor: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Bu bilgisayarın her kullanıcısı"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromStdString(folder.string()))) << shown.toStdString();
    EXPECT_TRUE(vm->toastIsError());

    const QString cron = QString::fromUtf8(titleTR(ToolIdentifier::cronParser));
    // The short lines name the Cron tool by its Turkish title, one wording for a pin and one for
    // an unpin.
    const QString pinned = u"“"_qs + cron + u"” sabitlemesi saklanmayacak."_qs;
    const QString unpinned = u"“"_qs + cron + u"” sabitlemesinin kaldırılması saklanmayacak."_qs;
    // Pin, unpin, pin: each refused change shows a new toast, even when its text equals an earlier
    // one.
    for (const QString& expected : {pinned, unpinned, pinned}) {
        const auto told = toasts.count();
        vm->toggleFavorite(ToolIdentifier::cronParser);
        EXPECT_GT(toasts.count(), told) << "no toast for " << expected.toStdString();
        EXPECT_EQ(vm->toastMessage(), expected);
        EXPECT_TRUE(vm->toastIsError());
    }
    // Every refused choice stays on screen.
    EXPECT_TRUE(vm->isFavorite(ToolIdentifier::cronParser));
    EXPECT_TRUE(vm->isFavorite(ToolIdentifier::textDiff));
    ::chmod(folder.c_str(), 0700);
}

// Recent colours that cannot be kept are told once a run, however many colours are picked.
TEST_F(ToolsStudioViewModelTest, RefusedRecentColoursAreToldOnce) {
    // Made writable by everyone after start-up, as in the test above.
    const std::filesystem::path folder = configFile().parent_path();
    std::filesystem::create_directories(folder);
    const auto vm = make();
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    QSignalSpy toasts(vm.get(), &ToolsStudioViewModel::toastMessageChanged);
    const std::size_t kept = vm->config().recentSwatches.size();
    // The first refused colour shows the full refusal.
    vm->recordSwatch({1, 0, 0, 1});
    ASSERT_TRUE(vm->toastMessage());
    EXPECT_TRUE(vm->toastMessage()->startsWith(u"Recent colours cannot be kept: "_qs));
    const auto told = toasts.count();
    // A second colour adds no toast; both colours stay in the on-screen list.
    vm->recordSwatch({0, 1, 0, 1});
    EXPECT_EQ(toasts.count(), told);
    EXPECT_EQ(vm->config().recentSwatches.size(), kept + 2) << "the colours stay on screen";
    ::chmod(folder.c_str(), 0700);
}

// An ordinary toast shows at once over a refusal, which comes back once it has gone; a refusal told while an
// ordinary toast shows follows it.
TEST_F(ToolsStudioViewModelTest, ARefusalInterruptedByAnOrdinaryToastComesBack) {
    const auto vm = make();
    // A refusal made by hand: a path that is not a regular file.
    VevoZov::VazeFileRefusal refusal;
    refusal.path = u"/tmp/shared"_qs;
    refusal.fault = {VevoZov::VazeFileFault::Kind::notARegularFile};
    vm->tellRefusal(StudioKeptChoice::language, refusal);
    ASSERT_TRUE(vm->toastMessage());
    const QString told = *vm->toastMessage();
    EXPECT_TRUE(told.startsWith(u"Your language choice cannot be kept: "_qs)) << told.toStdString();

    // An ordinary toast replaces the refusal at once with its own look.
    vm->showToast(u"Copied"_qs, u"Kopyalandı"_qs, false);
    EXPECT_EQ(vm->toastMessage(), u"Copied"_qs);
    EXPECT_FALSE(vm->toastIsError());
    // Once that toast clears, the refusal comes back in its error look.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vm->toastMessage() == told; }, 10000))
        << "the refusal toast back";
    ASSERT_EQ(vm->toastMessage(), told);
    EXPECT_TRUE(vm->toastIsError());

    // A confirmation is shown first; the refusal told during it waits its turn.
    vm->showToast(u"Language set to English"_qs, u"Dil Türkçe olarak ayarlandı"_qs, false);
    vm->tellRefusal(StudioKeptChoice::language, refusal);
    EXPECT_EQ(vm->toastMessage(), u"Language set to English"_qs) << "the confirmation is not cut short";
    const QString unkept = u"Your language choice will not be kept."_qs;
    // After the confirmation, the refusal follows in its short form, since it was already told in
    // full.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vm->toastMessage() == unkept; }, 10000))
        << "the refusal after it";
    EXPECT_EQ(vm->toastMessage(), unkept);
}

// A start that finds the kept choices refused says they cannot be kept or read, not that a save failed.
TEST_F(ToolsStudioViewModelTest, RefusalsFoundAtStartSayWhatTheyMean) {
    const std::filesystem::path folder = configFile().parent_path();
    std::filesystem::create_directories(folder);
    // Made writable by everyone before make(), so start-up itself finds the refusal.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const auto vm = make();
    ASSERT_TRUE(vm->toastMessage());
    // The toast says the settings cannot be kept rather than that a save failed.
    EXPECT_TRUE(vm->toastMessage()->startsWith(u"Your settings cannot be kept: "_qs))
        << vm->toastMessage()->toStdString();
    ::chmod(folder.c_str(), 0700);
}

// A change of who shares the user's group is seen at the window's next activation, without a restart: the
// accounts are read again then, off the window's thread, and launch at login and pins are judged by them from
// then on (the settings folder and the autostart folder are writable by that group). Until then the accounts
// read before still answer.
TEST_F(ToolsStudioViewModelTest, AChangeOfGroupMembershipIsSeenAtTheNextActivation) {
    using VedeRirurTest::GroupLookup;
    const struct {
        const char* name;
        GroupLookup before;
        GroupLookup after;
    } cases[] = {
        {"the other account leaves the group", GroupLookup::sharedGroup, GroupLookup::privateGroup},
        {"another account joins the group", GroupLookup::privateGroup, GroupLookup::sharedGroup},
    };
    // The autostart folder that launch at login writes to.
    const std::filesystem::path autostart = path() / "config" / "autostart";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(configFile().parent_path());
        // Both folders made group-writable, so whether others share the group decides the
        // refusals.
        for (const auto& folder : {autostart, configFile().parent_path()}) {
            std::filesystem::create_directories(folder);
            ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
        }
        // The system's listing as the readers find it, changed under the studio.
        const auto listing = std::make_shared<std::atomic<GroupLookup>>(c.before);
        const auto fake = [listing] {
            return VedeRirurTest::fakeDirectory(listing->load(), ::geteuid(), ::getegid());
        };
        // Both account readers are replaced and read the same listing.
        VedeRirurCore::useAccountReaderForTesting(
            [fake] { return VedeRirurTest::accountDirectoryOf(fake()); });
        VevoZov::vazeUseAccountReaderForTesting([fake] { return VevoZovTest::directoryOf(fake()); });
        StudioServices services = desktop.services(configFile());
        // The real login item is used so the autostart folder is judged; the other services stay
        // fake.
        services.loginItem = makeStudioDesktopServices().loginItem;
        ToolsStudioViewModel vm(std::move(services));
        // Each time another tool, so that a refused pin is never undone by the next.
        std::vector<ToolIdentifier> tools = {ToolIdentifier::textDiff, ToolIdentifier::jsonStudio,
                                             ToolIdentifier::cronParser};
        // Pins the next tool and says whether the file agrees with the screen, which is true only
        // when the pin was kept; a different tool each time keeps one pin from undoing another.
        const auto pinKept = [&vm, &tools, this] {
            const ToolIdentifier tool = tools.back();
            tools.pop_back();
            vm.toggleFavorite(tool);
            const ToolsConfig stored = ToolsStorageService(configFile()).loadConfig();
            return (std::ranges::count(stored.favoriteTools, tool) == 1) == vm.isFavorite(tool);
        };
        const bool sharedBefore = c.before == GroupLookup::sharedGroup;
        // While the group is shared, both launch at login and pins are refused; while private,
        // neither is.
        EXPECT_EQ(vm.launchAtLoginRefusal().has_value(), sharedBefore);
        EXPECT_EQ(pinKept(), !sharedBefore);

        listing->store(c.after);
        // A refresh before activation still judges by the accounts read earlier.
        vm.refreshLaunchAtLogin();
        EXPECT_EQ(vm.launchAtLoginRefusal().has_value(), sharedBefore) << "read again before the activation";
        EXPECT_EQ(pinKept(), !sharedBefore) << "read again before the activation";

        desktop.activeSource->activate();
        // The activation rereads the accounts off the thread; the refusal flips once the new
        // listing arrives.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return vm.launchAtLoginRefusal().has_value() == !sharedBefore; }, 10000));
        EXPECT_EQ(pinKept(), sharedBefore);

        // The readers are reset after each case so later tests use the system's listing.
        VedeRirurCore::useAccountReaderForTesting({});
        VevoZov::vazeUseAccountReaderForTesting({});
    }
    ::chmod(configFile().parent_path().c_str(), 0700);
}

// Choices refused while another account shared the user's group are written by the activation whose new read
// finds the group private again, without a restart or another choice: the language's newest pick and the
// pins. One that still cannot be written then (another program holds its lock) is named at quit.
TEST_F(ToolsStudioViewModelTest, ChoicesRefusedWhileTheGroupWasSharedAreWrittenOnceItIsPrivateAgain) {
    using VedeRirurTest::GroupLookup;
    const std::filesystem::path base = path() / "config";
    const std::filesystem::path folder = base / "ZivurerOr";
    const std::string application = QCoreApplication::applicationName().toStdString();
    // The language is kept in a .conf file with a hidden lock beside it, in a folder of its own
    // under the config base.
    const std::filesystem::path languageFile = folder / (application + ".conf");
    const std::filesystem::path languageLock = folder / ("." + application + ".conf.lock");
    for (const bool lockHeld : {false, true}) {
        SCOPED_TRACE(lockHeld ? "the language's lock held at the activation" : "nothing held");
        std::filesystem::remove_all(configFile().parent_path());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(configFile().parent_path());
        std::filesystem::create_directories(folder);
        // The file starts with German, to show that the refused French pick does not replace it.
        std::ofstream(languageFile) << "[General]\ncom.zivureror.preferredLanguage=de\n";
        // Both folders made group-writable while the listing says the group is shared, so pins and
        // language are refused.
        for (const auto& shared : {base, configFile().parent_path()})
            ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
        const auto listing = std::make_shared<std::atomic<GroupLookup>>(GroupLookup::sharedGroup);
        const auto fake = [listing] {
            return VedeRirurTest::fakeDirectory(listing->load(), ::geteuid(), ::getegid());
        };
        VedeRirurCore::useAccountReaderForTesting(
            [fake] { return VedeRirurTest::accountDirectoryOf(fake()); });
        VevoZov::vazeUseAccountReaderForTesting([fake] { return VevoZovTest::directoryOf(fake()); });
        const auto vm = make();
        vm->toggleFavorite(ToolIdentifier::textDiff);
        vm->toggleFavorite(ToolIdentifier::jsonStudio);
        // The language is set in the app and in the view model; the refusal is found on the
        // defaults store.
        VevoZov::VazeLanguage::setCurrent(VevoZov::VazeLanguage::fr);
        vm->setLanguage(VevoZov::VazeLanguage::fr);
        ASSERT_TRUE(VevoZov::VazeUserDefaults::refusal()) << "the pick was not refused";
        EXPECT_NE(VedeRirurTest::readFile(languageFile).find("=de"), std::string::npos);
        // Nothing is held over for quit: the refusal was told when made.
        EXPECT_TRUE(vm->unkeptChoices().isEmpty()) << "a refusal is told when made, not at quit";

        int holder = -1;
        // In the second case the language's lock is taken before activation, as another program
        // would.
        if (lockHeld) {
            holder = ::open(languageLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        listing->store(GroupLookup::privateGroup);
        // The activation finds the group private and writes the waiting choices without another
        // change.
        desktop.activeSource->activate();
        // textDiff pinned and jsonStudio unpinned, as toggled above.
        const auto pinsStored = [this] {
            const ToolsConfig stored = ToolsStorageService(configFile()).loadConfig();
            return std::ranges::count(stored.favoriteTools, ToolIdentifier::textDiff) == 1 &&
                   std::ranges::count(stored.favoriteTools, ToolIdentifier::jsonStudio) == 0;
        };
        EXPECT_TRUE(QTest::qWaitFor(pinsStored, 10000)) << "the pins not written";
        const auto languageStored = [&] {
            return VedeRirurTest::readFile(languageFile).find("=fr") != std::string::npos;
        };
        if (!lockHeld) {
            EXPECT_TRUE(QTest::qWaitFor(languageStored, 10000)) << "the language not written";
            // Nothing is left, so a deadline already passed still returns an empty list.
            EXPECT_TRUE(vm->saveBeforeQuit(QDeadlineTimer(0)).isEmpty());
        } else {
            // Held, the language alone is named at quit, with its French name and its lock's path.
            const QStringList unkept = vm->saveBeforeQuit(QDeadlineTimer(200));
            ASSERT_EQ(unkept.size(), 1) << unkept.join(u'\n').toStdString();
            EXPECT_TRUE(unkept.front().contains(QStringLiteral("Français"))) << unkept.front().toStdString();
            EXPECT_TRUE(unkept.front().contains(QString::fromStdString(languageLock.string())))
                << unkept.front().toStdString();
            ::close(holder);
            // After the lock is freed, the language stays unwritten, matching the line that named
            // it.
            EXPECT_FALSE(languageStored()) << "named not kept, yet written";
        }
        // The next case's run saves again.
        VevoZov::VazeUserDefaults::resumeWriting();
        VedeRirurCore::useAccountReaderForTesting({});
        VevoZov::vazeUseAccountReaderForTesting({});
    }
    for (const auto& shared : {base, configFile().parent_path()})
        ::chmod(shared.c_str(), 0700);
}

// Where the user's own account is missing from the system's listing (a directory that does not enumerate),
// who shares a group-writable folder cannot be told: the refusal says so instead of naming no one.
TEST_F(ToolsStudioViewModelTest, ARefusalWithoutTheUsersAccountInTheListingSaysWhoSharesCannotBeTold) {
    const std::filesystem::path folder = configFile().parent_path();
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
    // A listing with no user accounts and one group with the user's group id and no members: the
    // user's own account is missing.
    VedeRirurCore::useAccountDirectoryForTesting(
        VedeRirurCore::AccountDirectory{{}, {{"staff", ::getegid(), {}}}});
    const auto vm = make();
    vm->toggleFavorite(ToolIdentifier::textDiff);
    // The directory is reset before the assertions, so a failed assertion does not leave it set
    // for later tests.
    VedeRirurCore::useAccountDirectoryForTesting(std::nullopt);
    ::chmod(folder.c_str(), 0700);
    ASSERT_TRUE(vm->toastMessage());
    const QString shown = *vm->toastMessage();
    // The group is isolated in the drawn text, as every name in it.
    EXPECT_TRUE(shown.contains(QStringLiteral("through its group “%1”, and the studio cannot tell who "
                                              "shares that group")
                                   .arg(VevoZov::vazeIsolated(u"staff"))))
        << shown.toStdString();
}
