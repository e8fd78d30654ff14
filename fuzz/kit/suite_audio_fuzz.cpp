/*
 * Checks one input as both a mixer and a music live status, each through the shared round trip.
 */
#include "SuiteLiveRecordRoundTrip.h"
#include "suite/VazeMixerLiveStatus.h"
#include "suite/VazeMusicLiveStatus.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vazeFuzzLiveRecord<VazeMixerLiveStatus>(data, size);
    vazeFuzzLiveRecord<VazeMusicLiveStatus>(data, size);
    return 0;
}
