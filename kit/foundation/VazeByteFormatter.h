#pragma once

#include <QString>

#include <cstdint>

namespace VevoZov {

// Short display texts for byte counts, durations, rates and savings, and CSV-safe fields. Units are decimal
// (1 KB = 1000 bytes); numbers always use a full stop, whatever the locale.
namespace VazeByteFormatter {

// "999 B", "1.5 KB", "1000.0 KB" (999,999 bytes: the unit is chosen before rounding), "1.00 GB", "1.50 TB".
// Negative counts read as "0 B".
QString format(std::int64_t bytes);
// "mm:ss" below an hour, else "h:mm:ss" with unwrapped hours; seconds round half away from zero. NaN and
// negative durations read "00:00"; durations beyond 64 bits clamp.
QString formatDuration(double seconds);
// "512 B/s", "1.0 KB/s", "2.5 MB/s", "3.00 GB/s" (no larger unit); negative and NaN read "0 B/s".
QString formatRate(double bytesPerSecond);
// (original − optimized) / original × 100, unclamped; 0 when original is 0 or below.
double savingsPercent(std::int64_t original, std::int64_t optimized);
// The text as one double-quoted CSV field, inner quotes doubled, with an apostrophe in front when it begins
// with a character a spreadsheet reads as the start of a formula.
QString csvSafeField(const QString& text);

} // namespace VazeByteFormatter
} // namespace VevoZov
