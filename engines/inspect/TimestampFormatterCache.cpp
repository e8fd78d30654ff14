#include "inspect/TimestampFormatterCache.h"

#include "base/HostTimeZone.h"

#include <chrono>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tzfmt.h>

namespace VedeRirurCore {

// ---- Calendar arithmetic ----------------------------------------------------------------------------

namespace CivilTime {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm), exact for any int64 year
// the readers and formatters reach.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Fields fromSeconds(std::int64_t t) {
    std::int64_t days = t / 86400;
    std::int64_t rest = t % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Fields f{};
    f.hour = static_cast<unsigned>(rest / 3600);
    f.minute = static_cast<unsigned>(rest % 3600 / 60);
    f.second = static_cast<unsigned>(rest % 60);
    f.weekday = static_cast<unsigned>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    f.day = doy - (153 * mp + 2) / 5 + 1;
    f.month = mp < 10 ? mp + 3 : mp - 9;
    f.year = static_cast<std::int64_t>(yoe) + era * 400 + (f.month <= 2);
    return f;
}

bool isValidDate(std::int64_t year, unsigned month, unsigned day) {
    static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1u : 0u);
}

} // namespace CivilTime

// ---- Hand-written readers -------------------------------------------------------------------------

namespace {

using Reader = TimestampFormatterCache::Reader;
using FastRead = TimestampFormatterCache::FastRead;

constexpr FastRead rejected() {
    return {FastRead::Kind::rejected, 0};
}
constexpr FastRead undecided() {
    return {FastRead::Kind::undecided, 0};
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// `count` ASCII digits at `pos`.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, unsigned& value) {
    if (pos + count > s.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(s[i]))
            return false;
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
    }
    return true;
}

struct DateTimeFields {
    unsigned year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// "yyyy-MM-dd" at the start, each field with exactly its pattern width.
bool readDate(std::string_view s, DateTimeFields& f) {
    return digitsAt(s, 0, 4, f.year) && s.size() >= 10 && s[4] == '-' && digitsAt(s, 5, 2, f.month) &&
           s[7] == '-' && digitsAt(s, 8, 2, f.day);
}

// "HH:mm:ss" at `pos`.
bool readTime(std::string_view s, std::size_t pos, DateTimeFields& f) {
    return digitsAt(s, pos, 2, f.hour) && pos + 8 <= s.size() && s[pos + 2] == ':' &&
           digitsAt(s, pos + 3, 2, f.minute) && s[pos + 5] == ':' && digitsAt(s, pos + 6, 2, f.second);
}

bool fieldsInRange(const DateTimeFields& f, bool yearZeroAllowed) {
    return (yearZeroAllowed || f.year >= 1) && CivilTime::isValidDate(f.year, f.month, f.day) &&
           f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

double secondsOf(const DateTimeFields& f) {
    return static_cast<double>(CivilTime::daysFromCivil(f.year, f.month, f.day) * 86400 +
                               static_cast<std::int64_t>(f.hour * 3600 + f.minute * 60 + f.second));
}

// RFC 3339: yyyy-MM-ddTHH:mm:ss, with or without a fraction (kept to whole milliseconds, as the platform
// readers keep it), then "Z" or ±HH:mm. Always decisive.
FastRead readISO(std::string_view s, bool fractional) {
    DateTimeFields f;
    if (!readDate(s, f) || s.size() < 20 || s[10] != 'T' || !readTime(s, 11, f) || !fieldsInRange(f, true))
        return rejected();
    std::size_t pos = 19;
    double milliseconds = 0;
    if (fractional) {
        if (s[pos] != '.')
            return rejected();
        const std::size_t start = ++pos;
        unsigned kept = 0;
        while (pos < s.size() && isDigit(s[pos])) {
            if (pos - start < 3) {
                kept = kept * 10 + static_cast<unsigned>(s[pos] - '0');
            }
            ++pos;
        }
        if (pos == start)
            return rejected();
        for (std::size_t n = pos - start; n < 3; ++n)
            kept *= 10;
        milliseconds = kept;
    }
    int offset = 0;
    const std::string_view zone = s.substr(pos);
    if (zone != "Z") {
        unsigned hours = 0, minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !digitsAt(zone, 1, 2, hours) ||
            zone[3] != ':' || !digitsAt(zone, 4, 2, minutes) || hours > 23 || minutes > 59)
            return rejected();
        offset = static_cast<int>(hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    }
    return {FastRead::Kind::instant, secondsOf(f) + milliseconds / 1000 - offset};
}

// An RFC 822 zone "+HHmm" / "-HHmm" filling the rest of the text.
bool readNumericZone(std::string_view zone, int& offset) {
    unsigned hours = 0, minutes = 0;
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-') || !digitsAt(zone, 1, 2, hours) ||
        !digitsAt(zone, 3, 2, minutes) || hours > 23 || minutes > 59)
        return false;
    offset = static_cast<int>(hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    return true;
}

int indexIn(std::string_view name, const std::string_view (&names)[12], std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

constexpr std::string_view kWeekdays[12] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "EEE, dd MMM yyyy HH:mm:ss Z" (dayDigits 2) or "EEE, d MMM yyyy HH:mm:ss Z" (dayDigits 1) in its exact
// shape. ICU reads the weekday but lets the day of the month decide, so a mismatched weekday is accepted.
FastRead readRFC2822(std::string_view s, std::size_t dayDigits) {
    if (s.find(',') == std::string_view::npos)
        return rejected(); // the pattern's literal comma cannot be matched
    DateTimeFields f;
    const std::size_t month = 5 + dayDigits + 1;
    if (s.size() != 29 + dayDigits || indexIn(s.substr(0, 3), kWeekdays, 7) < 0 || s.substr(3, 2) != ", " ||
        !digitsAt(s, 5, dayDigits, f.day) || s[5 + dayDigits] != ' ' || s[month + 3] != ' ' ||
        !digitsAt(s, month + 4, 4, f.year) || s[month + 8] != ' ' || !readTime(s, month + 9, f) ||
        s[month + 17] != ' ')
        return undecided();
    const int monthIndex = indexIn(s.substr(month, 3), kMonths, 12);
    int offset = 0;
    if (monthIndex < 0 || !readNumericZone(s.substr(month + 18), offset))
        return undecided();
    f.month = static_cast<unsigned>(monthIndex + 1);
    if (!fieldsInRange(f, false) || (dayDigits == 1 && f.day == 0))
        return undecided();
    return {FastRead::Kind::instant, secondsOf(f) - offset};
}

// Whether the text has exactly the shape "yyyy-MM-dd?HH:mm:ss" with `separator` in the middle.
bool hasDateTimeShape(std::string_view s, char separator) {
    DateTimeFields f;
    return s.size() == 19 && readDate(s, f) && s[10] == separator && readTime(s, 11, f);
}

// The year field can only start with a digit (any script) or a sign, after white space ICU skips: text
// that starts with another printable ASCII character matches none of the numeric patterns.
bool cannotStartYear(std::string_view s) {
    if (s.empty())
        return true;
    const auto c = static_cast<unsigned char>(s[0]);
    return c > 0x20 && c < 0x7F && !isDigit(static_cast<char>(c)) && c != '+' && c != '-';
}

FastRead readNumericPattern(Reader reader, std::string_view s) {
    if (cannotStartYear(s))
        return rejected();
    DateTimeFields f;
    switch (reader) {
    case Reader::dateTimeZone: {
        // Its shortest text is one digit per field and a one-letter zone; a bare date-time leaves no zone.
        if (s.size() < 13 || hasDateTimeShape(s, ' ') || hasDateTimeShape(s, 'T'))
            return rejected();
        int offset = 0;
        if (s.size() == 25 && hasDateTimeShape(s.substr(0, 19), ' ') && s[19] == ' ' &&
            readNumericZone(s.substr(20), offset) && readDate(s, f) && readTime(s, 11, f) &&
            fieldsInRange(f, false))
            return {FastRead::Kind::instant, secondsOf(f) - offset};
        return undecided();
    }
    case Reader::dateTime:
    case Reader::dateTimeT: {
        if (s.size() < 11)
            return rejected();
        const char separator = reader == Reader::dateTime ? ' ' : 'T';
        if (hasDateTimeShape(s, reader == Reader::dateTime ? 'T' : ' '))
            return rejected();
        if (hasDateTimeShape(s, separator) && readDate(s, f) && readTime(s, 11, f) && fieldsInRange(f, false))
            return {FastRead::Kind::instant, secondsOf(f)};
        return undecided();
    }
    case Reader::date:
        if (s.size() < 5)
            return rejected();
        if (s.size() == 10 && readDate(s, f) && fieldsInRange(f, false))
            return {FastRead::Kind::instant, secondsOf(f)};
        return undecided();
    default:
        return undecided();
    }
}

const char* patternOf(Reader reader) {
    switch (reader) {
    case Reader::rfc2822:
        return "EEE, dd MMM yyyy HH:mm:ss Z";
    case Reader::rfc2822Day:
        return "EEE, d MMM yyyy HH:mm:ss Z";
    case Reader::dateTimeZone:
        return "yyyy-MM-dd HH:mm:ss Z";
    case Reader::dateTime:
        return "yyyy-MM-dd HH:mm:ss";
    case Reader::dateTimeT:
        return "yyyy-MM-dd'T'HH:mm:ss";
    case Reader::date:
        return "yyyy-MM-dd";
    default:
        return nullptr;
    }
}

} // namespace

// ---- The shared state ------------------------------------------------------------------------------

struct TimestampFormatterCache::ICUState {
    // The six pattern readers, created on first need (most texts never reach them).
    std::array<std::unique_ptr<icu::SimpleDateFormat>, 8> readers;
    // The current zone and what it was derived from.
    std::unique_ptr<icu::TimeZone> zone;
    std::unique_ptr<icu::TimeZoneFormat> zoneFormat;
    std::string zoneSource;
    std::chrono::steady_clock::time_point localtimeCheckedAt;
    bool haveZone = false;
};

TimestampFormatterCache::TimestampFormatterCache() : icu_(std::make_unique<ICUState>()) {}
TimestampFormatterCache::~TimestampFormatterCache() = default;

TimestampFormatterCache& TimestampFormatterCache::shared() {
    static TimestampFormatterCache cache;
    return cache;
}

TimestampFormatterCache::FastRead TimestampFormatterCache::readFast(Reader reader, std::string_view text) {
    switch (reader) {
    case Reader::isoFractional:
        return readISO(text, true);
    case Reader::isoStandard:
        return readISO(text, false);
    case Reader::rfc2822:
        return readRFC2822(text, 2);
    case Reader::rfc2822Day:
        return readRFC2822(text, 1);
    default:
        return readNumericPattern(reader, text);
    }
}

std::optional<double> TimestampFormatterCache::readWithICULocked(Reader reader, std::string_view text) {
    const char* pattern = patternOf(reader);
    if (!pattern) {
        const FastRead read = readFast(reader, text);
        return read.kind == FastRead::Kind::instant ? std::optional(read.seconds) : std::nullopt;
    }
    auto& format = icu_->readers[static_cast<std::size_t>(reader)];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        auto created = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern, -1, US_INV),
                                                               icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Proleptic Gregorian throughout (no Julian dates before 1582), like the hand-written readers and
        // the formatters; ICU's earliest instant as the change date.
        auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(),
                                                                 icu::Locale("en_US_POSIX"), status);
        calendar->setGregorianChange(-184303902528000000.0, status);
        if (U_FAILURE(status))
            return std::nullopt;
        created->adoptCalendar(calendar.release());
        created->setLenient(false);
        format = std::move(created);
    }
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    const UDate milliseconds = format->parse(unicode, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
        return std::nullopt;
    return milliseconds / 1000;
}

std::optional<double> TimestampFormatterCache::readWithICU(Reader reader, std::string_view text) {
    std::lock_guard lock(mutex_);
    return readWithICULocked(reader, text);
}

std::optional<double> TimestampFormatterCache::parse(std::string_view text) {
    // Texts of the readers' exact shapes are read without the lock; the lock guards the ICU readers.
    std::optional<std::unique_lock<std::mutex>> lock;
    for (const Reader reader : allReaders) {
        const FastRead read = readFast(reader, text);
        if (read.kind == FastRead::Kind::instant)
            return read.seconds;
        if (read.kind == FastRead::Kind::rejected)
            continue;
        if (!lock)
            lock.emplace(mutex_);
        if (const auto seconds = readWithICULocked(reader, text))
            return seconds;
    }
    return std::nullopt;
}

void TimestampFormatterCache::refreshZoneLocked() {
    // The zone comes from TZ when set, otherwise from /etc/localtime, and is rebuilt only when what they
    // say has changed. TZ is read on every call; the link, a system call, at most every quarter second
    // (a change of the system zone shows within that), which keeps bulk conversions fast.
    std::string source;
    if (const char* tz = std::getenv("TZ")) {
        source = "TZ=";
        source += tz;
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (icu_->haveZone && icu_->zoneSource.starts_with("localtime=") &&
            now - icu_->localtimeCheckedAt < std::chrono::milliseconds(250))
            return;
        icu_->localtimeCheckedAt = now;
        char link[512];
        const ssize_t length = ::readlink("/etc/localtime", link, sizeof link);
        source.assign("localtime=");
        if (length > 0)
            source.append(link, static_cast<std::size_t>(length));
        // Some systems copy the zone file instead of linking it: a replaced file shows in its identity.
        struct stat file {};
        if (::stat("/etc/localtime", &file) == 0) {
            source += '@';
            source += std::to_string(file.st_dev) + ':' + std::to_string(file.st_ino) + ':' +
                      std::to_string(file.st_mtim.tv_sec) + '.' + std::to_string(file.st_mtim.tv_nsec);
        }
    }
    if (icu_->haveZone && source == icu_->zoneSource)
        return;
    icu_->zone = currentHostTimeZone();
    icu_->zoneSource = std::move(source);
    icu_->haveZone = true;
}

TimestampFormatterCache::LocalZone TimestampFormatterCache::localZone(double seconds) {
    std::lock_guard lock(mutex_);
    refreshZoneLocked();
    UErrorCode status = U_ZERO_ERROR;
    if (!icu_->zoneFormat)
        icu_->zoneFormat.reset(icu::TimeZoneFormat::createInstance(icu::Locale("en_US_POSIX"), status));
    const UDate date = seconds * 1000;
    LocalZone result;
    std::int32_t raw = 0, dst = 0;
    icu_->zone->getOffset(date, false, raw, dst, status);
    if (U_SUCCESS(status))
        result.offsetSeconds = (raw + dst) / 1000;
    if (icu_->zoneFormat) {
        icu::UnicodeString name;
        icu_->zoneFormat->format(UTZFMT_STYLE_SPECIFIC_SHORT, *icu_->zone, date, name, nullptr);
        name.toUTF8String(result.shortName);
    }
    return result;
}

} // namespace VedeRirurCore
