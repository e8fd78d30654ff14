/*
 * Returns a fresh host time zone, with ICU's detection serialised by a mutex, falling back to GMT
 * when ICU finds none or reports "Etc/Unknown".
 */
#include "base/HostTimeZone.h"

#include <mutex>

namespace VedeRirurCore {

std::unique_ptr<icu::TimeZone> currentHostTimeZone() {
    static std::mutex mutex;
    std::unique_ptr<icu::TimeZone> zone;
    {
        std::lock_guard lock(mutex);
        zone.reset(icu::TimeZone::detectHostTimeZone());
    }
    icu::UnicodeString id;
    if (!zone || zone->getID(id) == icu::UnicodeString("Etc/Unknown", -1, US_INV))
        zone.reset(icu::TimeZone::getGMT()->clone()); // an empty or unknown TZ means UTC
    return zone;
}

} // namespace VedeRirurCore
