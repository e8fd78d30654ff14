#include "suite/VazeSuiteLiveRecord.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include <signal.h>

namespace VevoZov {

bool vazeSuiteIsPIDAlive(std::int32_t pid) {
    // 0 and -1 would ask about a process group or every process we may signal.
    if (pid <= 0)
        return false;
    if (::kill(pid, 0) == 0)
        return true;
    return errno == EPERM;
}

bool vazeSuiteIsFresh(const QDateTime& timestamp, std::int32_t senderPID, const QDateTime& now,
                      double maxAgeSeconds) {
    // msecsTo answers 0 for an invalid time, which would pass as brand new.
    if (!timestamp.isValid() || !now.isValid())
        return false;
    const double ageSeconds = std::fabs(static_cast<double>(timestamp.msecsTo(now))) / 1000.0;
    if (!(maxAgeSeconds >= ageSeconds))
        return false;
    return vazeSuiteIsPIDAlive(senderPID);
}

std::int64_t vazeSuiteSaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t vazeSuiteRoundedPercent(double percent) {
    if (!std::isfinite(percent))
        return 0;
    // 2^63 is exact as a double; every double below it and above -2^63 converts.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(percent);
    if (rounded >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

double vazeSuiteClamp(double value, double low, double high) {
    if (std::isnan(value) || value < low)
        return low;
    return value > high ? high : value;
}

double vazeSuiteFloor(double value, double floor) {
    return vazeSuiteClamp(value, floor, std::numeric_limits<double>::infinity());
}

} // namespace VevoZov
