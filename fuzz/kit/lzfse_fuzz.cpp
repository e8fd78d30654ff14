// LZFSE streams from outside: any bytes give the whole output within the cap or a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/VazeLZFSE.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto whole = VazeLZFSE::decompress(input);
    if (whole && whole->size() > VazeLZFSE::defaultMaxOutput)
        std::abort();
    // A smaller cap refuses exactly the outputs above it and changes nothing else.
    constexpr std::size_t smallCap = 4096;
    const auto capped = VazeLZFSE::decompress(input, smallCap);
    if (capped.has_value() != (whole && whole->size() <= smallCap))
        std::abort();
    if (capped && *capped != *whole)
        std::abort();
    return 0;
}
