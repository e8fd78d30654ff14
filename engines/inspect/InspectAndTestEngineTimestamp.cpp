// The timestamp converter: epoch numbers and date texts read into an instant, shown in five forms with
// relative phrases.
#include <charconv>
#include <cmath>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngine.h"
#include "inspect/TimestampFormatterCache.h"

namespace VedeRirurCore::InspectAndTestEngine {
namespace {

// A double by the platform's reading of numbers: digits with an optional "+", fraction and exponent,
// hexadecimal after "0x", "inf", "infinity" and "nan"; the whole text or nothing.
std::optional<double> readDouble(std::string_view s) {
    // `from_chars` takes no "+", so it is dropped first; a lone "+" then counts as empty.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    double value = 0;
    std::chars_format format = std::chars_format::general;
    // Hex mode of `from_chars` takes no "0x" prefix, so the prefix is cut off here: "0x10" reads
    // as 16. A bare "0x" stays general and fails on its "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        format = std::chars_format::hex;
    }
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, format);
    // Only a full read counts: "12abc" gives nullopt.
    if (end != s.data() + s.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL; // beyond the double range, as the platform reads it (no "-", so never tiny)
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// Millisecond counts must fit in 64 bits; inf, nan and 1e300 seconds do not.
bool isRepresentable(double seconds) {
    // The bound is 2^63. For example, 1e16 seconds is 1e19 milliseconds, which is too large.
    return std::isfinite(seconds) && std::fabs(seconds * 1000) < 9223372036854775808.0;
}

void appendTwoDigits(std::string& out, unsigned value) {
    // Only the last two decimal digits are written: 7 gives "07".
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// "yyyy": at least four digits; years before 1 by their era year (1 BC is 0001), as the pattern does.
void appendYear(std::string& out, std::int64_t year) {
    // Year 0 shows as "0001", -44 as "0045", and 12345 as "12345".
    const std::int64_t shown = year >= 1 ? year : 1 - year;
    std::string digits;
    DecimalText::appendInteger(digits, shown);
    if (digits.size() < 4)
        out.append(4 - digits.size(), '0');
    out += digits;
}

// yyyy-MM-dd{separator}HH:mm:ss
void appendDateTime(std::string& out, const CivilTime::Fields& f, char separator) {
    appendYear(out, f.year);
    out += '-';
    appendTwoDigits(out, f.month);
    out += '-';
    appendTwoDigits(out, f.day);
    out += separator;
    appendTwoDigits(out, f.hour);
    out += ':';
    appendTwoDigits(out, f.minute);
    out += ':';
    appendTwoDigits(out, f.second);
}

// "Z" for UTC, else ±HH:mm (and :ss for the odd historical offset).
void appendISOOffset(std::string& out, std::int32_t offset) {
    if (offset == 0) {
        out += 'Z';
        return;
    }
    out += offset < 0 ? '-' : '+';
    // An offset of -19800 gives "-05:30": 19800 / 3600 is 5, and 1800 / 60 is 30.
    const auto magnitude = static_cast<unsigned>(offset < 0 ? -offset : offset);
    appendTwoDigits(out, magnitude / 3600);
    out += ':';
    appendTwoDigits(out, magnitude % 3600 / 60);
    if (magnitude % 60) {
        out += ':';
        appendTwoDigits(out, magnitude % 60);
    }
}

constexpr const char* kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct RelativePhrases {
    std::string english;
    std::string turkish;
};

RelativePhrases formatRelative(Date date, Date reference) {
    // Positive when `date` lies after `reference`.
    const double d = date.timeIntervalSince(reference);
    // Both instants are within 64-bit milliseconds, so the distance fits; a NaN reference counts as now.
    const double n = std::isnan(d) ? 0 : std::min(std::round(std::fabs(d)), 9.2e18);
    // Distances under 5 seconds after rounding give the fixed pair in either direction.
    if (n < 5)
        return {"Just now", "\xC5\x9Eimdi"};
    const auto seconds = static_cast<std::int64_t>(n);
    // Whole phrases with the count's place marked, so a translation can put the count where its language
    // needs it.
    struct Unit {
        std::int64_t length;
        const char* futureOneEN;
        const char* futureOneTR;
        const char* futureEN;
        const char* futureTR;
        const char* pastOneEN;
        const char* pastOneTR;
        const char* pastEN;
        const char* pastTR;
    };
    static constexpr Unit units[] = {
        {31536000, "in {0} year", "{0} y\xC4\xB1l sonra", "in {0} years", "{0} y\xC4\xB1l sonra",
         "{0} year ago", "{0} y\xC4\xB1l \xC3\xB6nce", "{0} years ago", "{0} y\xC4\xB1l \xC3\xB6nce"},
        {86400, "in {0} day", "{0} g\xC3\xBCn sonra", "in {0} days", "{0} g\xC3\xBCn sonra", "{0} day ago",
         "{0} g\xC3\xBCn \xC3\xB6nce", "{0} days ago", "{0} g\xC3\xBCn \xC3\xB6nce"},
        {3600, "in {0} hour", "{0} saat sonra", "in {0} hours", "{0} saat sonra", "{0} hour ago",
         "{0} saat \xC3\xB6nce", "{0} hours ago", "{0} saat \xC3\xB6nce"},
        {60, "in {0} minute", "{0} dakika sonra", "in {0} minutes", "{0} dakika sonra", "{0} minute ago",
         "{0} dakika \xC3\xB6nce", "{0} minutes ago", "{0} dakika \xC3\xB6nce"},
        {1, "in {0} seconds", "{0} saniye sonra", "in {0} seconds", "{0} saniye sonra", "{0} seconds ago",
         "{0} saniye \xC3\xB6nce", "{0} seconds ago", "{0} saniye \xC3\xB6nce"},
    };
    // Since seconds ≥ 5, the loop always stops, at the latest on the one-second unit.
    const Unit* unit = &units[4];
    for (const Unit& candidate : units)
        if (seconds >= candidate.length) {
            unit = &candidate;
            break;
        }
    // For 90000 s the day unit is chosen; count 1, and 90000 < 172800 makes it singular: "in 1
    // day". 200000 s gives "in 2 days".
    const std::int64_t count = seconds / unit->length;
    std::string number;
    DecimalText::appendInteger(number, count);
    // The seconds unit uses the same text for both forms.
    const bool one = seconds < 2 * unit->length;
    const auto fill = [&number](std::string_view phrase) {
        const std::size_t mark = phrase.find("{0}");
        // Every phrase above holds one "{0}", and `mark + 3` skips past it.
        return std::string(phrase.substr(0, mark)) + number + std::string(phrase.substr(mark + 3));
    };
    // `d` is never 0 here because n ≥ 5.
    if (d > 0)
        return {fill(one ? unit->futureOneEN : unit->futureEN),
                fill(one ? unit->futureOneTR : unit->futureTR)};
    return {fill(one ? unit->pastOneEN : unit->pastEN), fill(one ? unit->pastOneTR : unit->pastTR)};
}

} // namespace

TimestampReport formatTimestamp(Date date, Date referenceDate) {
    const double t = date.secondsSince1970;
    // Checked here too, since callers may pass any `Date`.
    if (!isRepresentable(t))
        throw VedeRirurError::invalidTimestamp("Timestamp is out of range.");
    TimestampReport report;
    report.date = date;
    // -1.5 s gives -1.
    report.unixSeconds = static_cast<std::int64_t>(std::trunc(t));
    // -0.0015 s is -1.5 ms, which gives -2.
    report.unixMilliseconds = static_cast<std::int64_t>(std::round(t * 1000));

    // Floor, not trunc, for the calendar fields: -0.5 s shows as 1969-12-31 23:59:59.
    const auto whole = static_cast<std::int64_t>(std::floor(t));
    const CivilTime::Fields utc = CivilTime::fromSeconds(whole);
    // The offset is taken at the instant itself, so summer time follows the date shown.
    const TimestampFormatterCache::LocalZone zone = TimestampFormatterCache::shared().localZone(t);
    // Local fields come from shifting the UTC seconds by the offset and reading the result as UTC.
    const CivilTime::Fields local = CivilTime::fromSeconds(whole + zone.offsetSeconds);

    // 20 is the length of "yyyy-MM-ddTHH:mm:ssZ" with a four-digit year.
    report.iso8601UTC.reserve(20);
    appendDateTime(report.iso8601UTC, utc, 'T');
    report.iso8601UTC += 'Z';

    appendDateTime(report.iso8601Local, local, 'T');
    appendISOOffset(report.iso8601Local, zone.offsetSeconds);

    std::string& rfc = report.rfc2822;
    // `weekday` counts from Sunday as 0, matching the table.
    rfc += kWeekdayNames[utc.weekday];
    rfc += ", ";
    appendTwoDigits(rfc, utc.day);
    rfc += ' ';
    // Months run 1 to 12, and the table from 0.
    rfc += kMonthNames[utc.month - 1];
    rfc += ' ';
    appendYear(rfc, utc.year);
    rfc += ' ';
    appendTwoDigits(rfc, utc.hour);
    rfc += ':';
    appendTwoDigits(rfc, utc.minute);
    rfc += ':';
    appendTwoDigits(rfc, utc.second);
    // This form is always built from UTC fields, so its offset is fixed.
    rfc += " +0000";

    appendDateTime(report.utcReadable, utc, ' ');
    report.utcReadable += " UTC";

    appendDateTime(report.localReadable, local, ' ');
    report.localReadable += ' ';
    report.localReadable += zone.shortName;

    // Measured against `referenceDate`, not the clock.
    RelativePhrases phrases = formatRelative(date, referenceDate);
    report.relativeEN = std::move(phrases.english);
    report.relativeTR = std::move(phrases.turkish);
    return report;
}

TimestampReport parseTimestamp(std::string_view text, Date referenceDate) {
    // Trimmed first, so errors quote the trimmed text.
    const std::string_view s = UnicodeText::trimmed(text);
    if (s.empty())
        throw VedeRirurError::invalidTimestamp("Input is empty.");
    const auto outOfRange = [&] {
        return VedeRirurError::invalidTimestamp("Timestamp '" + std::string(s) + "' is out of range.");
    };
    // Only text without "-" or ":" is tried as a number, so "-100" goes to the date readers.
    if (s.find_first_of("-:") == std::string_view::npos) {
        if (const auto x = readDouble(s)) {
            const double magnitude = std::fabs(*x);
            // At least 1e15 means microseconds, at least 1e11 milliseconds, otherwise seconds:
            // 1700000000000 reads as 1.7e9 seconds.
            const double seconds = magnitude >= 1e15 ? *x / 1e6 : magnitude >= 1e11 ? *x / 1e3 : *x;
            if (!isRepresentable(seconds))
                throw outOfRange();
            return formatTimestamp(Date{seconds}, referenceDate);
        }
    }
    // Tries each reader in turn and returns the first instant.
    const auto seconds = TimestampFormatterCache::shared().parse(s);
    if (!seconds)
        throw VedeRirurError::invalidTimestamp("Unrecognized timestamp format '" + std::string(s) +
                                               "'. Try Unix epoch, ISO-8601, or RFC-2822.");
    // Dates read by pattern face the same 64-bit millisecond bound as numbers.
    if (!isRepresentable(*seconds))
        throw outOfRange();
    return formatTimestamp(Date{*seconds}, referenceDate);
}

} // namespace VedeRirurCore::InspectAndTestEngine
