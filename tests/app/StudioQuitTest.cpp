#include "StudioQuit.h"
#include "FullDisk.h"
#include "StudioViewTestSupport.h"

#include "viewmodel/StudioFileRefusal.h"

#include "design/VazeButton.h"
#include "design/VazeMessageWindow.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLanguageEnvironment.h"
#include "platform/VazeBundle.h"
#include "platform/VazeUserDefaults.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;

namespace {

class StudioQuitTest : public VedeRirurTest::StudioViewTest {};

// Quitting with a pin or a language pick still waiting for its lock: freed within the last try, the choice is
// saved and nothing is shown; held through it, standard error has one line naming the choice and the lock,
// and so has a message window with OK only, unless a signal ended the run (a session ending, Ctrl+C, a
// closed terminal), which shows none. What is named not kept is not saved after, though the lock frees
// while the events still run (behind the window).
TEST_F(StudioQuitTest, AChoiceStillWaitingAtQuitIsNamedInAWindowAndOnStandardError) {
    enum class Choice {
        pin,
        language
    };
    const struct {
        const char* name;
        Choice choice;
        bool freedWithinTheTry;
        std::optional<int> signal;
        // Standard error a pipe whose reader is gone (`| tee` ended by the same Ctrl+C): the line is lost
        // there, but still reaches the log.
        bool standardErrorUnread = false;
    } cases[] = {
        {"pin, lock held", Choice::pin, false, std::nullopt},
        {"pin, lock freed within the try", Choice::pin, true, std::nullopt},
        {"pin, lock held, SIGTERM", Choice::pin, false, SIGTERM},
        {"pin, lock held, SIGINT", Choice::pin, false, SIGINT},
        {"pin, lock held, SIGHUP", Choice::pin, false, SIGHUP},
        {"pin, lock held, SIGINT, standard error unread", Choice::pin, false, SIGINT, true},
        {"language, lock held", Choice::language, false, std::nullopt},
        {"language, lock freed within the try", Choice::language, true, std::nullopt},
    };
    const std::filesystem::path settingsFile = path() / "config" / "config.json";
    const std::filesystem::path settingsLock = path() / "config" / ".config.json.lock";
    const std::filesystem::path languageFile =
        path() / "config" / "ZivurerOr" / (QCoreApplication::applicationName().toStdString() + ".conf");
    const std::filesystem::path languageLock =
        path() / "config" / "ZivurerOr" /
        ("." + QCoreApplication::applicationName().toStdString() + ".conf.lock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a run of its own: the last one's end saves nothing more.
        makeViewModel();
        const std::filesystem::path& lock = c.choice == Choice::pin ? settingsLock : languageLock;
        std::filesystem::create_directories(lock.parent_path());
        int holder = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        const bool pinned = viewModel->isFavorite(ToolIdentifier::textDiff);
        if (c.choice == Choice::pin) {
            viewModel->toggleFavorite(ToolIdentifier::textDiff);
        } else {
            VazeLanguage::setCurrent(VazeLanguage::de);
            viewModel->setLanguage(VazeLanguage::de);
        }
        StudioTermination termination;
        if (c.signal) {
            QSignalSpy requested(&termination, &StudioTermination::requested);
            ASSERT_EQ(::raise(*c.signal), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return requested.size() == 1; }, 5000));
        }
        if (c.freedWithinTheTry)
            QTimer::singleShot(300, viewModel.get(), [&holder] { ::close(std::exchange(holder, -1)); });
        std::optional<std::pair<QString, QString>> shown;
        const auto loggedBefore =
            viewModel->logger().recentEntries(1000, VevoZov::VazeLogLevel::error).size();
        int standardError = -1;
        if (c.standardErrorUnread) {
            int unread[2];
            ASSERT_EQ(::pipe2(unread, O_CLOEXEC), 0);
            ::close(unread[0]);
            standardError = ::dup(2);
            ::dup2(unread[1], 2);
            ::close(unread[1]);
        } else {
            testing::internal::CaptureStderr();
        }
        const bool unkept =
            studioSaveBeforeExit(*viewModel, QDeadlineTimer(ToolsStudioViewModel::quitSaveWait), termination,
                                 [&shown](VevoZov::VazeMessageWindow& window) {
                                     shown.emplace(window.heading(), window.detail());
                                     EXPECT_EQ(window.findChildren<VevoZov::VazeButton*>().size(), 1)
                                         << "OK only";
                                 });
        QString errors;
        if (c.standardErrorUnread) {
            ::dup2(standardError, 2);
            ::close(standardError);
        } else {
            errors = QString::fromStdString(testing::internal::GetCapturedStderr());
        }
        if (holder >= 0)
            ::close(std::exchange(holder, -1));
        // The lock is free now: a retry still running would come within this.
        if (!c.freedWithinTheTry)
            QTest::qWait(ToolsStudioViewModel::slowConfigSaveRetryMs * 3 / 2);
        const bool pinSaved =
            std::ranges::count(VedeRirurCore::ToolsStorageService(settingsFile).loadConfig().favoriteTools,
                               ToolIdentifier::textDiff) != (pinned ? 1 : 0);
        const bool languageSaved = VedeRirurTest::readFile(languageFile).find("=de") != std::string::npos;
        EXPECT_EQ(c.choice == Choice::pin ? pinSaved : languageSaved, c.freedWithinTheTry)
            << "saved only within the try";

        const QString line = c.choice == Choice::pin ? QStringLiteral("Not kept: %1 — ")
                                                           .arg(pinned ? QStringLiteral("Unpinning Line Diff")
                                                                       : QStringLiteral("Pinning Line Diff"))
                                                     : QString();
        if (c.freedWithinTheTry) {
            EXPECT_FALSE(unkept);
            EXPECT_FALSE(shown);
            EXPECT_EQ(errors, QString());
            EXPECT_TRUE(viewModel->unkeptChoices().isEmpty());
        } else {
            EXPECT_TRUE(unkept);
            if (!c.standardErrorUnread) {
                EXPECT_TRUE(errors.startsWith(QStringLiteral("VedeRirur: ") +
                                              (c.choice == Choice::pin ? line : QString())))
                    << errors.toStdString();
                EXPECT_TRUE(errors.contains(QString::fromStdString(lock.string()))) << errors.toStdString();
            }
            // Newest first: what this try logged.
            auto logged = viewModel->logger().recentEntries(1000, VevoZov::VazeLogLevel::error);
            ASSERT_GT(logged.size(), loggedBefore) << "the line reached the log";
            logged.resize(logged.size() - loggedBefore);
            EXPECT_TRUE(std::ranges::any_of(logged, [&](const auto& entry) {
                return entry.message.startsWith(line) &&
                       entry.message.contains(QString::fromStdString(lock.string()));
            })) << "the line reached the log";
            EXPECT_EQ(shown.has_value(), !c.signal);
            if (shown) {
                EXPECT_FALSE(shown->first.isEmpty());
                EXPECT_TRUE(shown->second.contains(QString::fromStdString(lock.string())))
                    << shown->second.toStdString();
                if (c.choice == Choice::pin)
                    EXPECT_TRUE(shown->second.startsWith(line)) << shown->second.toStdString();
                else
                    EXPECT_TRUE(shown->second.contains(QStringLiteral("Deutsch")))
                        << shown->second.toStdString();
            }
        }
        // The next case starts from what is stored, in English.
        VevoZov::VazeUserDefaults::resumeWriting();
        viewModel->setLanguage(VazeLanguage::en);
        VazeLanguage::setCurrent(VazeLanguage::en);
    }
}

// Any of the marks that steer how a text is drawn.
bool hasDirectionMarks(const QString& text) {
    return text != VevoZov::vazeWithoutDirectionMarks(text);
}

QString isolated(const std::filesystem::path& path) {
    return QChar(0x2068) + QString::fromStdString(path.string()) + QChar(0x2069);
}

// Quitting in Arabic with a pin waiting for the held settings lock and a language pick that failed: the
// window lists both in Arabic, each path isolated in the right-to-left sentence and each reason in the
// studio's words; standard error and the log have the same lines without a direction mark.
TEST_F(StudioQuitTest, TheUnkeptLinesAreInTheUsersLanguageWithTheirPathsIsolated) {
    const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
    VevoZov::VazeBundle::overrideLayout({resources, resources});
    resetSharedStore();
    const std::filesystem::path settingsLock = path() / "config" / ".config.json.lock";
    const std::filesystem::path defaultsFolder =
        path() / "config" / VevoZov::VazeUserDefaults::organizationName;
    const std::string defaultsName = QCoreApplication::applicationName().toStdString() + ".conf";
    const std::filesystem::path studiosLock = defaultsFolder / ("." + defaultsName + ".lock");
    using Kind = VevoZov::VazeFileFault::Kind;
    const struct {
        const char* name;
        // Where the pick failed and why.
        std::filesystem::path at;
        Kind kind;
    } cases[] = {
        {"a FIFO at the studios' lock", studiosLock, Kind::notARegularFile},
        {"a full disk", defaultsFolder / defaultsName, Kind::notWritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a run of its own: the last one's end saves nothing more.
        makeViewModel();
        std::filesystem::create_directories(defaultsFolder);
        if (c.kind == Kind::notARegularFile) {
            ASSERT_EQ(::mkfifo(studiosLock.c_str(), 0600), 0);
            VazeLanguage::setCurrent(VazeLanguage::ar);
        } else {
            ASSERT_TRUE(VedeRirurTest::withFullDisk([] { VazeLanguage::setCurrent(VazeLanguage::ar); }));
        }
        viewModel->setLanguage(VazeLanguage::ar);
        int holder = ::open(settingsLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        viewModel->toggleFavorite(ToolIdentifier::textDiff);

        StudioTermination termination;
        std::optional<std::pair<QString, QString>> shown;
        testing::internal::CaptureStderr();
        const bool unkept = studioSaveBeforeExit(*viewModel, QDeadlineTimer(100), termination,
                                                 [&shown](VevoZov::VazeMessageWindow& window) {
                                                     shown.emplace(window.heading(), window.detail());
                                                 });
        const QString errors = QString::fromStdString(testing::internal::GetCapturedStderr());
        ::close(std::exchange(holder, -1));

        EXPECT_TRUE(unkept);
        ASSERT_TRUE(shown);
        const QString why = studioFaultText({c.kind}, VazeLanguage::ar);
        EXPECT_NE(why, VevoZov::vazeFileFaultText({c.kind})) << "the reason is in Arabic";
        const QStringList lines = shown->second.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << shown->second.toStdString();
        EXPECT_TRUE(lines[0].contains(isolated(settingsLock))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(isolated(c.at) + QStringLiteral(": ") + why)) << lines[1].toStdString();
        for (const QString& english :
             {QStringLiteral("Some choices were not kept"), QStringLiteral("Not kept"),
              QStringLiteral("another program holds"), VevoZov::vazeFileFaultText({c.kind})})
            EXPECT_FALSE(shown->first.contains(english) || shown->second.contains(english))
                << english.toStdString();

        EXPECT_FALSE(hasDirectionMarks(errors)) << errors.toStdString();
        EXPECT_EQ(errors.count(QStringLiteral("VedeRirur: ")), 2) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromStdString(settingsLock.string())));
        EXPECT_TRUE(errors.contains(QString::fromStdString(c.at.string()) + QStringLiteral(": ") + why));
        const auto entries = viewModel->logger().recentEntries(100, VevoZov::VazeLogLevel::error);
        for (const QString& line : lines) {
            const QString plain = VevoZov::vazeWithoutDirectionMarks(line);
            EXPECT_TRUE(std::ranges::any_of(entries, [&plain](const auto& entry) {
                return entry.message == plain;
            })) << plain.toStdString();
        }
        for (const auto& entry : entries)
            EXPECT_FALSE(hasDirectionMarks(entry.message)) << entry.message.toStdString();

        // Once the lock is free and the pick can be written, nothing waits for the next case.
        std::filesystem::remove(studiosLock);
        VevoZov::VazeUserDefaults::resumeWriting();
        VazeLanguage::setCurrent(VazeLanguage::en);
        ASSERT_TRUE(QTest::qWaitFor([] { return VevoZov::VazeUserDefaults::unsaved().empty(); }, 10000))
            << "the pick kept once the lock is free";
    }
}

} // namespace
