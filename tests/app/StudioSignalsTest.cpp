#include "PrivateSessionBus.h"
#include "TestChild.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

// The signal masks of a running process, as the kernel shows them.
struct Dispositions {
    std::uint64_t ignored = 0;
    std::uint64_t caught = 0;
};

std::optional<Dispositions> dispositionsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::optional<Dispositions> found;
    for (std::string line; std::getline(status, line);) {
        const auto mask = [&line](const char* name) -> std::optional<std::uint64_t> {
            if (!line.starts_with(name))
                return std::nullopt;
            return std::stoull(line.substr(std::char_traits<char>::length(name)), nullptr, 16);
        };
        if (const auto ignored = mask("SigIgn:"))
            found.emplace().ignored = *ignored;
        else if (const auto caught = mask("SigCgt:"); caught && found)
            found->caught = *caught;
    }
    return found;
}

constexpr std::uint64_t bit(int signal) {
    return std::uint64_t{1} << (signal - 1);
}

// The real studio, started as a shell would with `ignored` ignored (as nohup ignores SIGHUP, and a script
// its background jobs' SIGINT), on a bus and in folders of its own. Each signal in `sent` goes to it once it
// has taken over the signals it catches: one ignored at the start stays ignored (the kernel drops it), the
// first it catches ends it, and the process ends as that signal ends it, as its parent's waitpid sees.
TEST(StudioSignalsTest, ASignalEndsTheStudioAsItWouldAndOneIgnoredAtTheStartStaysIgnored) {
    const struct {
        const char* name;
        std::vector<int> ignored;
        std::vector<int> sent;
        int endedBy;
    } cases[] = {
        {"Ctrl+C", {}, {SIGINT}, SIGINT},
        {"a session ending", {}, {SIGTERM}, SIGTERM},
        {"started with nohup: the terminal closed, then Ctrl+C", {SIGHUP}, {SIGHUP, SIGINT}, SIGINT},
        {"a script's background job: Ctrl+C, then the terminal closed", {SIGINT}, {SIGINT, SIGHUP}, SIGHUP},
    };
    const VedeRirurTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isConnected());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VedeRirurTest::TempDir home;
        const std::string output = (home.path() / "output").string();
        std::string script;
        for (const int signal : c.ignored)
            script += "trap '' " + std::to_string(signal) + "; ";
        script += "exec \"$@\" >'" + output + "' 2>&1";
        std::vector<std::string> argv{"/bin/sh",
                                      "-c",
                                      script,
                                      "sh",
                                      "/usr/bin/env",
                                      "-u",
                                      "DISPLAY",
                                      "-u",
                                      "WAYLAND_DISPLAY",
                                      "QT_QPA_PLATFORM=offscreen",
                                      "DBUS_SESSION_BUS_ADDRESS=" + bus.address().toStdString(),
                                      "HOME=" + home.path().string()};
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            argv.push_back(std::string(name) + "=" + (home.path() / name).string());
        argv.push_back(VEDERIRUR_STUDIO);
        const pid_t studio = VedeRirurTest::startProgram(argv);
        ASSERT_GT(studio, 0);
        const auto studioOutput = [&output] { return VedeRirurTest::readFile(output); };

        // Ready once it catches the signals it was not started ignoring (the wait a hang guard only).
        std::uint64_t expectIgnored = bit(SIGPIPE);
        std::uint64_t expectCaught = 0;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            (std::ranges::count(c.ignored, signal) ? expectIgnored : expectCaught) |= bit(signal);
        std::optional<Dispositions> dispositions;
        bool ended = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while ((!(dispositions = dispositionsOf(studio)) ||
                (dispositions->caught & expectCaught) != expectCaught) &&
               std::chrono::steady_clock::now() < giveUp &&
               !(ended = ::waitpid(studio, nullptr, WNOHANG) != 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!dispositions || (dispositions->caught & expectCaught) != expectCaught) {
            if (!ended) {
                ::kill(studio, SIGKILL);
                ::waitpid(studio, nullptr, 0);
            }
            FAIL() << "the studio did not take over its signals\n" << studioOutput();
        }
        EXPECT_EQ(dispositions->ignored & (expectIgnored | expectCaught), expectIgnored)
            << "what it was started ignoring stays ignored, and SIGPIPE is ignored";
        EXPECT_EQ(dispositions->caught & expectIgnored, 0u);

        for (const int signal : c.sent)
            ASSERT_EQ(::kill(studio, signal), 0);
        int status = 0;
        pid_t waited = 0;
        for (const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             (waited = ::waitpid(studio, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < endBy;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waited == 0) {
            ::kill(studio, SIGKILL);
            ::waitpid(studio, nullptr, 0);
            FAIL() << "the studio did not end\n" << studioOutput();
        }
        ASSERT_EQ(waited, studio);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy)
            << (WIFEXITED(status) ? "exited " + std::to_string(WEXITSTATUS(status))
                                  : "ended by signal " + std::to_string(WTERMSIG(status)))
            << "\n"
            << studioOutput();
    }
}

} // namespace
