#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <functional>

namespace VedeRirurCore {

// A point in time as seconds since 1970-01-01T00:00:00Z, kept as a double so fractional seconds and
// far-future claims survive unchanged.
struct Date {
    double secondsSince1970 = 0;

    static Date now() {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return {std::chrono::duration<double>(sinceEpoch).count()};
    }
    // Seconds from `other` to this date (negative when this one is earlier).
    double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }

    auto operator<=>(const Date&) const = default;
    bool operator==(const Date&) const = default;
};

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::Date> {
    std::size_t operator()(VedeRirurCore::Date d) const noexcept {
        return std::hash<double>()(d.secondsSince1970);
    }
};
