// Linked into the application's test binary. With VEDERIRUR_PINNED_SCREENSHOTS=1 what a screenshot would
// otherwise take from chance or the hour is fixed: generated identifiers and passwords draw from a fixed
// sequence (SplitMix64 from seed 1), and log entries carry one fixed time. Two screenshot runs of the same
// tree then give the same pixels; every other run keeps the secure source and the system clock.

#include "foundation/VazeLogClock.h"
#include "generators/GeneratorsEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void fillPinned(std::uint8_t* out, std::size_t size) {
    static std::mutex mutex;
    static std::uint64_t state = 1;
    std::lock_guard lock(mutex);
    while (size > 0) {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        const std::size_t n = size < sizeof z ? size : sizeof z;
        std::memcpy(out, &z, n);
        out += n;
        size -= n;
    }
}

// 2026-06-01 09:41:00 UTC.
qint64 pinnedLogTime() {
    return 1780306860000;
}

[[maybe_unused]] const bool installed = [] {
    const char* pinned = std::getenv("VEDERIRUR_PINNED_SCREENSHOTS");
    if (pinned == nullptr || std::strcmp(pinned, "1") != 0)
        return false;
    VedeRirurCore::GeneratorsEngine::detail::setRandomSource(&fillPinned);
    VevoZov::vazeLogClock.store(&pinnedLogTime);
    return true;
}();

} // namespace
