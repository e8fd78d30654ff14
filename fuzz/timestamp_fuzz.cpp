// Timestamp reading of any text: only invalidTimestamp, and the hand-written readers never disagree with
// ICU's en_US_POSIX readers where they decide by themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngine.h"
#include "inspect/TimestampFormatterCache.h"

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
    // The readers see trimmed text, as the engine hands it to them.
    const std::string_view trimmed = UnicodeText::trimmed(text);
    for (const Cache::Reader reader : Cache::allReaders) {
        const Cache::FastRead fast = Cache::readFast(reader, trimmed);
        if (fast.kind == Cache::FastRead::Kind::undecided)
            continue;
        const std::optional<double> icu = Cache::shared().readWithICU(reader, trimmed);
        if (fast.kind == Cache::FastRead::Kind::instant ? icu != fast.seconds : icu.has_value())
            std::abort();
    }
    return 0;
}
