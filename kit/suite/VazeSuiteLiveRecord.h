#pragma once

#include <QDateTime>

#include <cstdint>

namespace VevoZov {

// What every live record of the suite shares: the sender test, the freshness rule and the clamps of the
// records' initialisers. Records are written and read through VazeSuiteJSONWriter and VazeSuiteJSONReader;
// the telemetry bus owns their files.

// The sender is alive: `pid` above 0 and `kill(pid, 0)` succeeds or fails with EPERM (alive, another
// user's). Every call probes again; never fails.
bool vazeSuiteIsPIDAlive(std::int32_t pid);

// |timestamp − now| ≤ maxAgeSeconds either way (equal passes; an invalid time or a NaN age is not fresh),
// then the sender alive. The sender is probed only when the age passes.
bool vazeSuiteIsFresh(const QDateTime& timestamp, std::int32_t senderPID, const QDateTime& now,
                      double maxAgeSeconds);

// a + b held at the int64 limits: sums of figures from another process's file never overflow.
std::int64_t vazeSuiteSaturatingAdd(std::int64_t a, std::int64_t b);

// A percentage to show as a whole number: rounded half away from zero and held within the int64 range; 0
// when not finite (a peer's 1e300 shows the largest figure instead of overflowing the conversion).
std::int64_t vazeSuiteRoundedPercent(double percent);

// `value` within low...high, NaN becoming `low` (std::clamp would let it through).
double vazeSuiteClamp(double value, double low, double high);
// `value` raised to `floor` when below it, NaN becoming `floor`.
double vazeSuiteFloor(double value, double floor);

} // namespace VevoZov
