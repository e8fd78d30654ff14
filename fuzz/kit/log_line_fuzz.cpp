// Arbitrary bytes read as a line of the application log (a file anyone can edit): no crash, and an entry that
// decodes writes back to a line that decodes to the same entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>

#include "foundation/VazeLogEntry.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto entry = vazeDecodeLogLine(line);
    for (VazeLogLevel minimum : allVazeLogLevels) {
        const auto filtered = vazeDecodeLogLine(line, minimum);
        if (filtered.has_value() != (entry && entry->level >= minimum))
            std::abort();
    }
    if (entry) {
        const QByteArray written = vazeLogLine(*entry);
        if (vazeDecodeLogLine(written) != entry || written.count('\n') != 1 || !written.endsWith('\n'))
            std::abort();
    }
    return 0;
}
