/*
 * Checks one input as a kill status, pulse status and activity tile, each parsed, written,
 * reparsed and rewritten identically.
 */
#include "SuiteLiveRecordRoundTrip.h"
#include "suite/VazeKillLiveStatus.h"
#include "suite/VazeLiveActivityTile.h"
#include "suite/VazePulseLiveStatus.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vazeFuzzLiveRecord<VazeKillLiveStatus>(data, size);
    vazeFuzzLiveRecord<VazePulseLiveStatus>(data, size);
    vazeFuzzLiveRecord<VazeLiveActivityTile>(data, size);
    return 0;
}
