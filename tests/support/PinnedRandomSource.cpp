// Linked into the test binaries that draw generated identifiers and passwords. With
// VEDERIRUR_PINNED_SCREENSHOTS=1 their random bytes come from a fixed sequence (SplitMix64 from seed 1), so
// two screenshot runs of the same tree give the same pixels; every other run keeps the secure source.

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

[[maybe_unused]] const bool installed = [] {
    const char* pinned = std::getenv("VEDERIRUR_PINNED_SCREENSHOTS");
    if (pinned == nullptr || std::strcmp(pinned, "1") != 0)
        return false;
    VedeRirurCore::GeneratorsEngine::detail::setRandomSource(&fillPinned);
    return true;
}();

} // namespace
