#include "foundation/VazeByteFormatter.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace VevoZov::VazeByteFormatter {

namespace {

// printf's "%.Nf" without the C locale: to_chars rounds the exact binary value the same way.
QString fixed(double value, int digits, const char* unit) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text += QLatin1StringView(unit);
    return text;
}

QString twoDigits(std::int64_t value) {
    const char text[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    return QString::fromLatin1(text, 2);
}

} // namespace

QString format(std::int64_t bytes) {
    if (bytes < 0)
        bytes = 0;
    if (bytes < 1000)
        return QString::number(bytes) + " B";
    const double value = static_cast<double>(bytes);
    if (bytes < 1'000'000)
        return fixed(value / 1e3, 1, " KB");
    if (bytes < 1'000'000'000)
        return fixed(value / 1e6, 1, " MB");
    if (bytes < 1'000'000'000'000)
        return fixed(value / 1e9, 2, " GB");
    return fixed(value / 1e12, 2, " TB");
}

QString formatDuration(double seconds) {
    const double rounded = std::round(seconds); // halves away from zero
    // A double at or above 2^63 does not fit; converting it (or NaN) would be undefined.
    std::int64_t total;
    if (std::isnan(rounded))
        total = 0;
    else if (rounded >= 9223372036854775808.0)
        total = std::numeric_limits<std::int64_t>::max();
    else if (rounded < -9223372036854775808.0)
        total = std::numeric_limits<std::int64_t>::min();
    else
        total = static_cast<std::int64_t>(rounded);
    const std::int64_t clamped = total < 0 ? 0 : total;
    const std::int64_t hours = clamped / 3600;
    const std::int64_t minutes = clamped % 3600 / 60;
    const std::int64_t secs = clamped % 60;
    if (total < 3600)
        return twoDigits(minutes) + u':' + twoDigits(secs);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
}

QString formatRate(double bytesPerSecond) {
    if (std::isnan(bytesPerSecond) || bytesPerSecond < 0)
        bytesPerSecond = 0;
    if (bytesPerSecond < 1000)
        return QString::number(static_cast<int>(std::round(bytesPerSecond))) + " B/s";
    if (bytesPerSecond < 1e6)
        return fixed(bytesPerSecond / 1e3, 1, " KB/s");
    if (bytesPerSecond < 1e9)
        return fixed(bytesPerSecond / 1e6, 1, " MB/s");
    return fixed(bytesPerSecond / 1e9, 2, " GB/s");
}

double savingsPercent(std::int64_t original, std::int64_t optimized) {
    if (original <= 0)
        return 0;
    // The difference of two 64-bit counts can need 65 bits.
    const __int128 difference = static_cast<__int128>(original) - optimized;
    return static_cast<double>(difference) / static_cast<double>(original) * 100;
}

QString csvSafeField(const QString& text) {
    bool formulaStart = false;
    if (!text.isEmpty()) {
        const QChar first = text.front();
        // A combining mark after "=" still leaves "=" as the spreadsheet's first character; CR LF together is
        // a line break, not a lone carriage return.
        formulaStart = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
                       (first == u'\r' && !(text.size() > 1 && text[1] == u'\n'));
    }
    QString field;
    field.reserve(text.size() + 4);
    field += u'"';
    if (formulaStart)
        field += u'\'';
    for (const QChar c : text) {
        if (c == u'"')
            field += u'"';
        field += c;
    }
    field += u'"';
    return field;
}

} // namespace VevoZov::VazeByteFormatter
