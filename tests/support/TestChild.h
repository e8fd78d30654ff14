#pragma once

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VedeRirurTest {

// A part of a test that runs in a process of its own: the test binary started again, told which routine to
// run. A forked copy of a test process must not go on running code: the D-Bus thread, the logger's retry
// thread, GLib's and the sanitizer allocator's may hold a lock at the fork that nobody in the copy will ever
// free. So the copy only calls the kernel (to take another user's rights) and execs at once; the routine runs
// in a fresh process.
using ChildArguments = std::vector<std::string>;
using ChildRoutine = int (*)(const ChildArguments&);

inline std::map<std::string, ChildRoutine>& childRoutines() {
    static std::map<std::string, ChildRoutine> routines;
    return routines;
}

struct ChildRoutineRegistration {
    ChildRoutineRegistration(const char* name, ChildRoutine routine) {
        if (!childRoutines().emplace(name, routine).second) {
            std::fprintf(stderr, "two child routines are named %s\n", name);
            std::abort();
        }
    }
};

// Defines a routine `name` that a child process runs with the arguments given to startChild; its result is
// the child's exit status.
#define VEDERIRUR_TEST_CHILD(name)                                                                           \
    static int name(const ::VedeRirurTest::ChildArguments& args);                                            \
    static const ::VedeRirurTest::ChildRoutineRegistration name##Registration{#name, name};                  \
    static int name([[maybe_unused]] const ::VedeRirurTest::ChildArguments& args)

struct ChildOptions {
    // The user (uid, gid) the child runs as, without supplementary groups.
    std::optional<std::pair<uid_t, gid_t>> user;
};

// Starts `program` (argv[0] its path) as a child; -1 where no process could be made. Everything the child
// needs is built before the fork: afterwards it makes system calls only, so no lock can stop it.
inline pid_t startProgram(const std::vector<std::string>& argv, const ChildOptions& options = {}) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    char** const environment = environ;
    // _Fork runs no fork handlers, which may take locks of their own.
    const pid_t child = ::_Fork();
    if (child != 0)
        return child;
    // The system calls themselves: the C library's wrappers would signal threads the copy no longer has.
    if (options.user &&
        (::syscall(SYS_setgroups, 0, nullptr) != 0 ||
         ::syscall(SYS_setresgid, options.user->second, options.user->second, options.user->second) != 0 ||
         ::syscall(SYS_setresuid, options.user->first, options.user->first, options.user->first) != 0))
        ::_exit(126);
    ::execve(pointers[0], pointers.data(), environment);
    ::_exit(127);
}

// How the test binary is told to run a routine: flags ahead of the routine's arguments.
inline constexpr char childRoutineFlag[] = "--vederirur-test-child=";
inline constexpr char childLocaleFlag[] = "--vederirur-test-child-locale=";
inline constexpr char childUserFlag[] = "--vederirur-test-child-user=";

struct ChildCall {
    std::string routine;
    // The parent's C locale, as a forked copy would have had it.
    std::string locale;
    std::optional<std::pair<uid_t, gid_t>> user;
    ChildArguments args;
};

// The call this process was started with, or nothing in an ordinary run of the tests.
inline std::optional<ChildCall> childCall(int argc, char** argv) {
    const auto flag = [&](int index, const char* name) -> std::optional<std::string> {
        const std::string argument = index < argc ? argv[index] : "";
        if (!argument.starts_with(name))
            return std::nullopt;
        return argument.substr(std::char_traits<char>::length(name));
    };
    const auto routine = flag(1, childRoutineFlag);
    const auto locale = flag(2, childLocaleFlag);
    if (!routine || !locale)
        return std::nullopt;
    ChildCall call{*routine, *locale, std::nullopt, {}};
    int first = 3;
    if (const auto user = flag(3, childUserFlag)) {
        unsigned uid = 0;
        unsigned gid = 0;
        if (std::sscanf(user->c_str(), "%u:%u", &uid, &gid) != 2)
            return std::nullopt;
        call.user = {uid, gid};
        first = 4;
    }
    call.args.assign(argv + first, argv + argc);
    return call;
}

// Starts this test binary again to run `routine` with `args`. It starts as this process's user, so it can
// load from a build tree another user cannot reach, and takes options.user's rights before anything else.
inline pid_t startChild(const std::string& routine, const ChildArguments& args,
                        const ChildOptions& options = {}) {
    std::vector<std::string> argv{std::filesystem::read_symlink("/proc/self/exe").string(),
                                  childRoutineFlag + routine,
                                  childLocaleFlag + std::string(std::setlocale(LC_ALL, nullptr))};
    if (options.user)
        argv.push_back(childUserFlag + std::to_string(options.user->first) + ":" +
                       std::to_string(options.user->second));
    argv.insert(argv.end(), args.begin(), args.end());
    return startProgram(argv);
}

// The child's exit status, or -1 where it was killed or could not be waited for.
inline int waitForChild(pid_t child) {
    if (child < 0)
        return -1;
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int runChild(const std::string& routine, const ChildArguments& args,
                    const ChildOptions& options = {}) {
    return waitForChild(startChild(routine, args, options));
}

// In a routine: 300 copies of this process, each running `work` (which never returns) until killed with
// SIGKILL at a random point within `maxDelayMicroseconds`, the same points in every run; `afterKill(kill)`
// after each, whose nonzero result ends the loop as the result. 10 where no copy could be made.
// Starting the test binary for each copy would take seconds: the copies are forked, which is sound only
// here, in a process of one thread (as a routine's is), where no other thread can hold a lock at the fork.
template <typename Work, typename AfterKill>
int killCopiesAtRandomPoints(unsigned maxDelayMicroseconds, Work work, AfterKill afterKill) {
    std::mt19937 random(20261213);
    for (int kill = 0; kill < 300; ++kill) {
        std::error_code error;
        const auto tasks = std::filesystem::directory_iterator("/proc/self/task", error);
        if (error || std::distance(tasks, std::filesystem::directory_iterator()) != 1)
            return 10;
        const pid_t copy = ::fork();
        if (copy == 0) {
            work();
            ::_exit(0);
        }
        if (copy < 0)
            return 10;
        ::usleep(static_cast<useconds_t>(random() % maxDelayMicroseconds));
        ::kill(copy, SIGKILL);
        waitForChild(copy);
        if (const int result = afterKill(kill))
            return result;
    }
    return 0;
}

// The id of a process that has ended and been reaped.
inline pid_t endedProcessId() {
    const pid_t child = startProgram({"/bin/true"});
    waitForChild(child);
    return child;
}

// In `main`, first: a child takes the rights it was started for while it is one thread alone.
inline void takeChildUser(const ChildCall& call) {
    if (call.user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(call.user->second) != 0 || ::setuid(call.user->first) != 0))
        ::_exit(126);
}

// Then, once `main` has set up what the routines need: runs the routine in the parent's C locale and ends the
// process with its result, as a forked child ended: no exit handlers, no leak check of what the routine left
// to the process's end.
[[noreturn]] inline void runChildRoutine(const ChildCall& call) {
    const auto found = childRoutines().find(call.routine);
    if (found == childRoutines().end()) {
        std::fprintf(stderr, "no child routine named %s\n", call.routine.c_str());
        ::_exit(125);
    }
    std::setlocale(LC_ALL, call.locale.c_str());
    const int status = found->second(call.args);
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace VedeRirurTest
