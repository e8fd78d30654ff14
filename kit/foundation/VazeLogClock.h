#pragma once

#include <QtGlobal>

#include <atomic>

namespace VevoZov {

// Where every logger's entries take their time from, in milliseconds since 1970: the system clock while
// null. For tests that must draw the same log twice; set before anything logs.
using VazeLogClock = qint64 (*)();
inline std::atomic<VazeLogClock> vazeLogClock{nullptr};

} // namespace VevoZov
