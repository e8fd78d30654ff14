// Suite command envelopes come from other applications' files: any bytes give an envelope or nothing, and
// what is accepted writes back to a form that reads as the same envelope.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "suite/VazeSuiteCommandEnvelope.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto envelope = VazeSuiteCommandEnvelope::fromJSON(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!envelope)
        return 0;
    const QByteArray written = envelope->toJSON();
    const auto again = VazeSuiteCommandEnvelope::fromJSON(written);
    // Whole seconds in, whole seconds out: the read-back equals what was read.
    if (!again || *again != *envelope || again->toJSON() != written)
        std::abort();
    return 0;
}
