// Timestamp reading of any text: only invalidTimestamp, and the hand-written readers never disagree with
// ICU's en_US_POSIX readers where they decide by themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "InspectAndTestEngine.h"
#include "TimestampFormatterCache.h"
#include "VedeRirurError.h"

using namespace VedeRirurCore;
using Cache = TimestampFormatterCache;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TimestampReport report = InspectAndTestEngine::parseTimestamp(text, Date{1704164645});
        if (report.iso8601UTC.empty() || report.localReadable.empty())
            std::abort();
    } catch (const VedeRirurError& e) {
        if (e.errorCase() != VedeRirurError::Case::invalidTimestamp)
            std::abort();
    }
    for (const Cache::Reader reader : Cache::allReaders) {
        const Cache::FastRead fast = Cache::readFast(reader, text);
        if (fast.kind == Cache::FastRead::Kind::undecided)
            continue;
        const std::optional<double> icu = Cache::shared().readWithICU(reader, text);
        if (fast.kind == Cache::FastRead::Kind::instant ? icu != fast.seconds : icu.has_value())
            std::abort();
    }
    return 0;
}
