#pragma once

#include <functional>

#include <sys/resource.h>

namespace VedeRirurTest {

// Runs `call` with the process's file size limit at one byte, so that a write fails as on a full disk; false
// where the limit cannot be set.
inline bool withFullDisk(const std::function<void()>& call) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    const rlimit tight{1, limit.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &tight) != 0)
        return false;
    call();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return true;
}

} // namespace VedeRirurTest
