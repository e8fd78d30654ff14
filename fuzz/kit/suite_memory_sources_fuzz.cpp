#include "suite/VazeVirtualMemorySummary.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace VevoZov;

// Every reader of the kernel's memory files and the memory application's config on one input: none may
// crash, and what they find stays within its bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const VazeMeminfo meminfo = vazeParseMeminfo(input);
    for (const auto& value :
         {meminfo.memTotal, meminfo.memAvailable, meminfo.swapTotal, meminfo.swapFree, meminfo.zswap})
        if (value && *value < 0)
            __builtin_trap();
    const auto stall = vazeParseMemoryPressure(input);
    if (stall && !(stall->someAvg10 >= 0 && stall->someAvg10 <= 100 && stall->fullAvg10 >= 0 &&
                   stall->fullAvg10 <= 100))
        __builtin_trap();
    vazeMemoryPressureLevel(meminfo.memTotal.value_or(0), meminfo.memAvailable.value_or(0), stall);
    vazeParseSwaps(input);
    vazeMountInfoHasMountPoint(input, QStringLiteral("/media/ada/Work"));
    if (const auto used = vazeParseZramMemoryUsed(input); used && *used < 0)
        __builtin_trap();
    vazeParsePoolDirectory(input);
    return 0;
}
