/*
 * Checks one input as a RAM live status and as offload progress, each round-tripped.
 */
#include "SuiteLiveRecordRoundTrip.h"
#include "suite/VazeRAMLiveStatus.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vazeFuzzLiveRecord<VazeRAMLiveStatus>(data, size);
    vazeFuzzLiveRecord<VazeRAMOffloadLiveProgress>(data, size);
    return 0;
}
