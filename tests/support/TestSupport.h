#pragma once

#include "TestChild.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace VedeRirurTest {

// The read-only shared material (conformance suites, fixtures), or nothing in a clone of the project alone.
inline std::optional<std::filesystem::path> sharedDir() {
    const char* fromEnv = std::getenv("VEDERIRUR_SHARED_DIR");
    std::filesystem::path dir = fromEnv && *fromEnv ? fromEnv : VEDERIRUR_SHARED_DIR_DEFAULT;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return std::nullopt;
    return dir;
}

inline std::filesystem::path sourceDir() {
    return VEDERIRUR_SOURCE_DIR;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sets TZ for one scope (with tzset, so the C library follows too) and puts the previous value, or its
// absence, back at the end: no other test of the process sees the zone.
class ScopedTZ {
public:
    explicit ScopedTZ(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTZ() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTZ(const ScopedTZ&) = delete;
    ScopedTZ& operator=(const ScopedTZ&) = delete;

private:
    std::optional<std::string> previous_;
};

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ =
                base / ("vederirur-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path path_;
};

// A user without root's right to read and rename any file: "nobody" when the suite runs as root (as in CI),
// else the user running it.
class UnprivilegedUser {
public:
    UnprivilegedUser() {
        if (::geteuid() != 0) {
            uid_ = ::geteuid();
            gid_ = ::getegid();
        } else if (const passwd* nobody = ::getpwnam("nobody")) {
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
        }
    }
    bool available() const { return uid_.has_value(); }
    // Hands a folder or file made by root to this user (nothing to do when the test is not root).
    void give(const std::filesystem::path& path) const {
        if (::geteuid() == 0 && uid_) {
            EXPECT_EQ(::lchown(path.c_str(), *uid_, *gid_), 0) << path;
        }
    }
    // An empty folder at `path` (whatever was there is gone) handed to this user.
    void freshFolder(const std::filesystem::path& path) const {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        give(path);
    }
    uid_t uid() const { return *uid_; }
    gid_t gid() const { return *gid_; }

    // A child process as this user: one that drops root's rights where the test runs as root.
    ChildOptions childOptions() const {
        ChildOptions options;
        if (::geteuid() == 0)
            options.user = {*uid_, *gid_};
        return options;
    }
    // The exit status of `routine` run as this user (126: the rights could not be dropped), or -1.
    int run(const std::string& routine, const ChildArguments& args = {}) const {
        return runChild(routine, args, childOptions());
    }

private:
    std::optional<uid_t> uid_;
    std::optional<gid_t> gid_;
};

// Sets the file's (or link's) times `seconds` into the past.
inline void age(const std::filesystem::path& path, int seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Something other than a file of ours planted at a path the studio uses, as a careful attacker or an unlucky
// user leaves it. Links point at `outside`, a file whose bytes must never change.
enum class Plant {
    fifo,
    socket,
    device,
    danglingLink,
    linkToOutside,
    foreignFile
};

struct PlantCase {
    const char* name;
    Plant plant;
};

inline constexpr PlantCase plantCases[] = {
    {"FIFO", Plant::fifo},
    {"socket", Plant::socket},
    {"device", Plant::device},
    {"dangling link", Plant::danglingLink},
    {"link to an outside file", Plant::linkToOutside},
    {"another user's file", Plant::foreignFile},
};

// Makes the plant; false where this process cannot (a device or another user's file need root).
inline bool plant(Plant kind, const std::filesystem::path& at, const std::filesystem::path& outside) {
    std::filesystem::create_directories(at.parent_path());
    switch (kind) {
    case Plant::fifo:
        return ::mkfifo(at.c_str(), 0666) == 0;
    case Plant::socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || at.string().size() >= sizeof address.sun_path)
            return false;
        std::strcpy(address.sun_path, at.c_str());
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // The entry stays after the descriptor goes; nobody listens.
        ::close(fd);
        return bound;
    }
    case Plant::device:
        return ::geteuid() == 0 && ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    case Plant::danglingLink:
        return ::symlink((outside.string() + ".absent").c_str(), at.c_str()) == 0;
    case Plant::linkToOutside:
        return ::symlink(outside.c_str(), at.c_str()) == 0;
    case Plant::foreignFile: {
        // root's, world-writable: only a run as an unprivileged user sees it as another user's.
        if (::geteuid() != 0)
            return false;
        std::ofstream(at, std::ios::binary) << "planted\n";
        return ::chmod(at.c_str(), 0666) == 0;
    }
    }
    return false;
}
// Whether a missing test oracle (an independent tool a test compares against) fails the test: under
// ./dev.sh test, which installs them all and says so with VEDERIRUR_REQUIRE_ORACLES; a hand run without
// them skips.
inline bool oraclesRequired() {
    const char* required = std::getenv("VEDERIRUR_REQUIRE_ORACLES");
    return required && *required && std::string_view(required) != "0";
}
} // namespace VedeRirurTest

// Skips the current test with a clear message where ../shared is absent; otherwise yields its path.
#define VEDERIRUR_REQUIRE_SHARED(var)                                                                        \
    const auto var##Opt = ::VedeRirurTest::sharedDir();                                                      \
    if (!var##Opt)                                                                                           \
        GTEST_SKIP() << "shared material not found (set VEDERIRUR_SHARED_DIR); skipping";                    \
    const std::filesystem::path var = *var##Opt

// Ends the current test over oracles that are not installed (`what` names them): a failure where they are
// required, a skip that says so otherwise.
#define VEDERIRUR_MISSING_ORACLE(what)                                                                       \
    do {                                                                                                     \
        if (::VedeRirurTest::oraclesRequired())                                                              \
            FAIL() << "not installed: " << (what) << " (./dev.sh test installs the test oracles)";           \
        GTEST_SKIP() << "not installed, not compared: " << (what);                                           \
    } while (false)
