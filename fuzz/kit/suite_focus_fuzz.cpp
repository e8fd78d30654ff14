/*
 * Checks one input as a focus and a task live status; a rejection by one still tries the other.
 */
#include "SuiteLiveRecordRoundTrip.h"
#include "suite/VazeFocusLiveStatus.h"
#include "suite/VazeTaskLiveStatus.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vazeFuzzLiveRecord<VazeFocusLiveStatus>(data, size);
    vazeFuzzLiveRecord<VazeTaskLiveStatus>(data, size);
    return 0;
}
