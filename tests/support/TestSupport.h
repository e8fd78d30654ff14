#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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

} // namespace VedeRirurTest

// Skips the current test with a clear message where ../shared is absent; otherwise yields its path.
#define VEDERIRUR_REQUIRE_SHARED(var)                                                                        \
    const auto var##Opt = ::VedeRirurTest::sharedDir();                                                      \
    if (!var##Opt)                                                                                           \
        GTEST_SKIP() << "shared material not found (set VEDERIRUR_SHARED_DIR); skipping";                    \
    const std::filesystem::path var = *var##Opt
