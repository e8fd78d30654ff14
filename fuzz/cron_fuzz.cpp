// Any text as a cron expression: a summary always comes back, and its runs are in order after the start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the zone and the starting instant; the rest is the expression.
    static constexpr const char* kZones[] = {"UTC", "America/New_York", "Europe/Berlin",
                                             "Australia/Lord_Howe"};
    const char* zone = kZones[data[0] % 4];
    const Date from{1773137740.0 + (data[0] >> 2) * 86400.0 * 23};
    const std::string_view expression(reinterpret_cast<const char*>(data + 1), size - 1);
    const CronSummary summary = InspectAndTestEngine::parseCron(expression, from, 5, zone);
    if (!summary.isValid && (!summary.errorMessage || !summary.nextRuns.empty()))
        std::abort();
    if (summary.nextRuns.size() > 5)
        std::abort();
    double previous = from.secondsSince1970;
    for (Date run : summary.nextRuns) {
        if (!(run.secondsSince1970 > previous))
            std::abort();
        previous = run.secondsSince1970;
    }
    return 0;
}
