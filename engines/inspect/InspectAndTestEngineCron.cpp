/*
 * Parses a five-field cron expression into bitsets of allowed minutes, hours, days of month,
 * months and weekdays, lists its next run instants in a named or host time zone, and describes it
 * in English and Turkish phrases. parseCron splits the trimmed text on white space and parses each
 * field with parseCronField, whose invalidInput throws become an error summary. A ZoneClock built
 * around the zone from zoneFor gives local fields and day starts to computeNextCronRuns, which
 * steps forward a minute at a time and crosses whole months, days, hours or minute stretches that
 * cannot match. ZoneClock uses plain arithmetic while the zone's offset is constant and an ICU
 * GregorianCalendar otherwise. The search is bounded by 50,000 steps and by eight years past the
 * start.
 */
#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unicode/basictz.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include "inspect/InspectAndTestEngine.h"

#include "base/HostTimeZone.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore::InspectAndTestEngine {
namespace {

using ValueSet = std::bitset<64>;

// Month abbreviations map to 1..12, the month field's bounds. The table is built once, on first
// call, as a function-local static.
const std::map<std::string, int, std::less<>>& cronMonthNames() {
    static const std::map<std::string, int, std::less<>> names{
        {"JAN", 1}, {"FEB", 2}, {"MAR", 3}, {"APR", 4},  {"MAY", 5},  {"JUN", 6},
        {"JUL", 7}, {"AUG", 8}, {"SEP", 9}, {"OCT", 10}, {"NOV", 11}, {"DEC", 12},
    };
    return names;
}

// Sunday is 0 here; the numeric form also accepts 7, which parseCron folds back into 0.
const std::map<std::string, int, std::less<>>& cronWeekdayNames() {
    static const std::map<std::string, int, std::less<>> names{
        {"SUN", 0}, {"MON", 1}, {"TUE", 2}, {"WED", 3}, {"THU", 4}, {"FRI", 5}, {"SAT", 6},
    };
    return names;
}

using NameTable = const std::map<std::string, int, std::less<>>*;

// A decimal integer: an optional sign, then ASCII digits only; nothing on overflow.
std::optional<long long> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Rejects before multiplying, so value * 10 + digit never passes the long long maximum. A
        // leading '+' is accepted, and a negative result is left for the caller's bounds check to
        // reject.
        if (value > (std::numeric_limits<long long>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Empty pieces are kept, so "1,,2" yields three pieces with an empty middle one and an empty text
// yields one empty piece; the views point into `text`, which must outlive them.
std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, (at == std::string_view::npos ? text.size() : at) - start));
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

// A name is looked up first, case-insensitively through ICU upper-casing in the root locale, so
// "jan" and "Jan" both give 1. Names skip the bounds check, but their tables lie within the
// fields' bounds. Anything else must be a decimal within min..max or the call throws.
int parseCronAtom(std::string_view atom, int min, int max, NameTable names) {
    if (names) {
        std::string upper;
        icu::StringByteSink<std::string> sink(&upper);
        UErrorCode status = U_ZERO_ERROR;
        icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(atom.data(), static_cast<int32_t>(atom.size())),
                                  sink, nullptr, status);
        if (auto it = names->find(upper); it != names->end())
            return it->second;
    }
    const auto value = parseDecimal(atom);
    if (!value || *value < min || *value > max)
        throw VedeRirurError::invalidInput("Value '" + std::string(atom) + "' out of bounds (" +
                                           std::to_string(min) + "..." + std::to_string(max) + ").");
    return static_cast<int>(*value);
}

// Inserts from, from + step, … while not above `last`; no addition overflows.
void insertStepping(ValueSet& set, long long from, long long last, long long step) {
    // Example: from 0, last 59, step 15 sets 0, 15, 30 and 45; at 45 the test 15 > 14 breaks.
    // Values index the 64-bit set, so callers keep `last` below 64.
    for (long long v = from; v <= last; v += step) {
        set.set(static_cast<std::size_t>(v));
        if (step > last - v)
            break;
    }
}

ValueSet parseCronField(std::string_view field, int min, int max, NameTable names) {
    ValueSet result;
    for (std::string_view segment : splitKeepingEmpty(field, ',')) {
        if (segment.empty())
            throw VedeRirurError::invalidInput("Empty segment in cron field '" + std::string(field) + "'.");
        const std::vector<std::string_view> parts = splitKeepingEmpty(segment, '/');
        // "1/2/3" splits into three parts and is rejected.
        if (parts.size() > 2)
            throw VedeRirurError::invalidInput("Invalid step syntax in '" + std::string(segment) + "'.");
        long long step = 1;
        if (parts.size() == 2) {
            const auto parsed = parseDecimal(parts[1]);
            // A zero or negative step is rejected; a step wider than the range just yields its
            // first value.
            if (!parsed || *parsed < 1)
                throw VedeRirurError::invalidInput("Invalid step value '" + std::string(parts[1]) + "'.");
            step = *parsed;
        }
        const std::string_view base = parts[0];
        if (base == "*") {
            insertStepping(result, min, max, step);
        } else if (base.find('-') != std::string_view::npos) {
            const std::vector<std::string_view> ends = splitKeepingEmpty(base, '-');
            if (ends.size() != 2)
                throw VedeRirurError::invalidInput("Invalid range '" + std::string(base) + "'.");
            const int start = parseCronAtom(ends[0], min, max, names);
            const int end = parseCronAtom(ends[1], min, max, names);
            // A reversed range such as "20-10" is an error rather than wrapping around.
            if (end < start)
                throw VedeRirurError::invalidInput("Range start " + std::to_string(start) + " exceeds end " +
                                                   std::to_string(end) + " in '" + std::string(base) + "'.");
            insertStepping(result, start, end, step);
        } else {
            const int atom = parseCronAtom(base, min, max, names);
            // A single value with a step starts a run that goes up to the field's maximum.
            if (parts.size() == 2)
                insertStepping(result, atom, max, step);
            else
                result.set(static_cast<std::size_t>(atom));
        }
    }
    if (result.none())
        throw VedeRirurError::invalidInput("Field '" + std::string(field) + "' produced no valid values.");
    return result;
}

// ---- Local time: the zone's calendar, with exact arithmetic where the zone's offset is constant.

struct LocalFields {
    int year;
    int month; // 1 to 12
    int day;
    int hour;
    int minute;
    int weekday; // 0 Sunday … 6 Saturday
    int second;
};

// Days since 1970-01-01 of a proleptic Gregorian date. It counts 400-year eras of 146097 days,
// with years starting in March so that a leap day ends its year. Trace for 1970-01-01: y becomes
// 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0. A day past the
// month's end, such as 32, simply adds days, so January 32 comes out as February 1.
long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. Trace for z = 0: z becomes 719468, era 4, doe 135080, yoe 369, doy
// 306, mp 10, so day 1, month 1, year 369 + 1600 + 1 = 1970.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The zone's Gregorian calendar: fields of an instant, and the instant at which a local date begins,
// as the calendar gives them. Within a stretch where the zone's offset does not change, and away from its
// ends, the same results come from plain arithmetic, which keeps the search cheap; everything else asks ICU.
class ZoneClock {
public:
    // Takes ownership of the zone; the calendar is created only when first needed.
    explicit ZoneClock(std::unique_ptr<icu::TimeZone> zone) : zone_(std::move(zone)) {}

    std::optional<LocalFields> fieldsAt(double seconds) {
        if (inStretch(seconds)) {
            // Local time is the UTC instant plus the stretch's constant offset, split into a day
            // number and a second of the day. Example: instant 0 with offset 3600 gives local
            // 3600, day 0, hour 1.
            const double local = std::floor(seconds) + offset_;
            const auto days = static_cast<long long>(std::floor(local / 86400));
            const auto secondOfDay = static_cast<int>(local - static_cast<double>(days) * 86400);
            LocalFields f{};
            civilFromDays(days, f.year, f.month, f.day);
            f.hour = secondOfDay / 3600;
            f.minute = secondOfDay % 3600 / 60;
            // Day 0 was a Thursday, hence the + 4; the double modulo keeps days before 1970 in
            // 0..6.
            f.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
            f.second = secondOfDay % 60;
            return f;
        }
        // Otherwise the calendar answers. ICU months count from 0 and DAY_OF_WEEK gives Sunday as
        // 1, so both are shifted to this struct's ranges. Nothing is returned if the calendar
        // cannot be created or any field read fails.
        icu::Calendar* calendar = icuCalendar();
        if (!calendar)
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(seconds * 1000.0, status);
        LocalFields f{calendar->get(UCAL_YEAR, status),   calendar->get(UCAL_MONTH, status) + 1,
                      calendar->get(UCAL_DATE, status),   calendar->get(UCAL_HOUR_OF_DAY, status),
                      calendar->get(UCAL_MINUTE, status), calendar->get(UCAL_DAY_OF_WEEK, status) - 1,
                      calendar->get(UCAL_SECOND, status)};
        if (U_FAILURE(status))
            return std::nullopt;
        return f;
    }

    // The first instant of a local date (day 32 and month 13 roll over): its midnight, or where a change
    // skips midnight, the moment the clock resumes; where one repeats it, the first pass.
    std::optional<double> startOfDay(int year, int month, int day) {
        // Only month 13 is folded here; a day past the month's end is left to daysFromCivil's
        // arithmetic or to the calendar's default lenient handling.
        if (month == 13) {
            ++year;
            month = 1;
        }
        // The arithmetic uses the offset already loaded and never loads a stretch, so a midnight
        // that falls outside the loaded stretch or its margins goes to ICU. Example: with offset
        // 10800, a local midnight is that date's day number times 86400, minus 10800.
        if (stretchValid_ && year >= 1600 && year <= 9999) {
            const double midnight = static_cast<double>(daysFromCivil(year, month, day)) * 86400 - offset_;
            if (insideLoadedStretch(midnight))
                return midnight;
        }
        icu::Calendar* calendar = icuCalendar();
        if (!calendar)
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        // Clearing first keeps leftover fields from the last setTime out of the result; the
        // wall-time options set in icuCalendar choose the first pass of a repeated midnight and
        // the next valid time for a skipped one.
        calendar->clear();
        calendar->set(year, month - 1, day, 0, 0, 0);
        const UDate millis = calendar->getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        return millis / 1000.0;
    }

    // Whether the zone's offset is the same from `a` to `b`, so local time moves with the instant.
    bool steadyBetween(double a, double b) const { return insideLoadedStretch(a) && insideLoadedStretch(b); }

private:
    // Two days from either end of a stretch no wall time can also belong to a neighbouring stretch.
    static constexpr double kMargin = 2 * 86400;

    // Whether the loaded stretch holds the instant (its offset is then the instant's offset).
    bool insideLoadedStretch(double seconds) const {
        // The two-day margins keep any instant near a transition on the ICU path, so arithmetic
        // never answers where two offsets could name the same wall time.
        return stretchValid_ && seconds > -1.1e10 && seconds < 2.5e11 && // about 1620 to 9890: Gregorian
               seconds >= stretchStart_ + kMargin && seconds < stretchEnd_ - kMargin;
    }

    // The same, loading the instant's own stretch first where needed.
    bool inStretch(double seconds) {
        // A load replaces the stretch held before, so calls that alternate between far-apart
        // instants reload each time.
        if (!insideLoadedStretch(seconds) && seconds > -1.1e10 && seconds < 2.5e11)
            loadStretch(seconds);
        return insideLoadedStretch(seconds);
    }

    void loadStretch(double seconds) {
        // Cleared first, so every early return leaves the arithmetic path off. Only zones that are
        // BasicTimeZone can report transitions; any other zone always goes through the calendar.
        stretchValid_ = false;
        const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_.get());
        if (!basic)
            return;
        const UDate millis = std::floor(seconds) * 1000.0;
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0, dst = 0;
        // The `false` means `millis` is read as a UTC instant. raw + dst is the full offset, in
        // milliseconds.
        zone_->getOffset(millis, false, raw, dst, status);
        if (U_FAILURE(status))
            return;
        icu::TimeZoneTransition transition;
        stretchStart_ = -std::numeric_limits<double>::infinity();
        stretchEnd_ = std::numeric_limits<double>::infinity();
        // The previous-transition search includes a transition at exactly `millis`, which then
        // opens the stretch; a side with no transition stays unbounded.
        if (basic->getPreviousTransition(millis, true, transition))
            stretchStart_ = transition.getTime() / 1000.0;
        if (basic->getNextTransition(millis, false, transition))
            stretchEnd_ = transition.getTime() / 1000.0;
        offset_ = (raw + dst) / 1000.0;
        stretchValid_ = true;
    }

    icu::Calendar* icuCalendar() {
        if (!calendar_) {
            UErrorCode status = U_ZERO_ERROR;
            // Created once per clock and then reused; if creation fails, nullptr is returned and
            // the next call tries again.
            auto created =
                std::make_unique<icu::GregorianCalendar>(*zone_, icu::Locale("en_US_POSIX"), status);
            if (U_FAILURE(status))
                return nullptr;
            created->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
            created->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
            calendar_ = std::move(created);
        }
        return calendar_.get();
    }

    std::unique_ptr<icu::TimeZone> zone_;
    std::unique_ptr<icu::GregorianCalendar> calendar_;
    // False until a load succeeds; while false, no arithmetic path is taken.
    bool stretchValid_ = false;
    double stretchStart_ = 0;
    double stretchEnd_ = 0;
    // Seconds added to a UTC instant to give local time.
    double offset_ = 0;
};

// The named zone, or the current local zone, read now (so a changed TZ counts). Zones are built once
// per identifier and cloned, since building one from the database costs more than a whole search.
std::unique_ptr<icu::TimeZone> zoneFor(std::string_view identifier) {
    // The host zone is read on every call and never cached.
    if (identifier.empty())
        return currentHostTimeZone();
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::TimeZone>, std::less<>> zones;
    std::lock_guard lock(mutex);
    auto it = zones.find(identifier);
    if (it == zones.end()) {
        // The cache is capped: once it holds more than 64 zones, all of them are dropped before
        // the new one is added.
        if (zones.size() > 64)
            zones.clear();
        const std::string id(identifier);
        it = zones.emplace(id, icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id))).first;
    }
    // Each caller gets its own clone, made under the lock, so no ZoneClock shares the cached
    // object.
    return std::unique_ptr<icu::TimeZone>(it->second->clone());
}

struct CronFields {
    ValueSet minutes, hours, doms, months, dows;
    bool domRestricted = false;
    bool dowRestricted = false;
};

std::vector<Date> computeNextCronRuns(const CronFields& fields, Date from, std::int64_t count,
                                      ZoneClock& clock) {
    std::vector<Date> runs;
    // Beyond about three million years the calendar pins its dates instead of failing.
    if (count < 1 || !(std::fabs(from.secondsSince1970) < 1.0e14))
        return runs;
    const std::optional<LocalFields> start = clock.fieldsAt(from.secondsSince1970);
    if (!start)
        return runs;
    // The next whole minute of `from`'s own clock. Not rebuilt from its wall time: in an hour that a
    // change repeats, that would name the other pass and skip or repeat up to an hour of runs.
    std::optional<double> candidate = std::floor(from.secondsSince1970) - start->second + 60;
    // The search stops once a candidate's local year passes the start's year by more than 8; a
    // start in 2024 stops beyond 2032.
    const int limitYear = start->year + 8;

    // Where the local clock runs steadily, a stretch of minutes (or hours) that cannot match is crossed
    // in one move; it counts as the steps it stands for, so the 50,000-step bound holds as before.
    constexpr int kMaxSteps = 50'000;
    // The first value in the set after `after` and below `end`, or `end` if there is none. For
    // hours {9, 17}: after 10 gives 17, and after 17 gives 24.
    const auto nextIn = [](const ValueSet& set, int after, int end) {
        int v = after + 1;
        while (v < end && !set.test(static_cast<std::size_t>(v)))
            ++v;
        return v;
    };
    // Each iteration is one step of the 50,000; skips add the steps they stand for.
    for (int iteration = 0; iteration < kMaxSteps && static_cast<std::int64_t>(runs.size()) < count;
         ++iteration) {
        const std::optional<LocalFields> f = clock.fieldsAt(*candidate);
        if (!f || f->year > limitYear)
            break;
        std::optional<double> next;
        // When both day fields are restricted, either one matching is enough, so "0 0 1 * MON"
        // runs on the 1st and on every Monday. Otherwise the unrestricted field holds every value
        // and the AND reduces to the restricted one.
        const bool domMatches = fields.doms.test(static_cast<std::size_t>(f->day));
        const bool dowMatches = fields.dows.test(static_cast<std::size_t>(f->weekday));
        const bool dayMatches = fields.domRestricted && fields.dowRestricted ? domMatches || dowMatches
                                                                             : domMatches && dowMatches;
        if (!fields.months.test(static_cast<std::size_t>(f->month))) {
            // A month that doesn't match jumps to the first of the next month; month 13 rolls into
            // January of the next year.
            next = clock.startOfDay(f->year, f->month + 1, 1);
        } else if (!dayMatches) {
            // A day that doesn't match jumps to the start of the next day; day 32 rolls into the
            // next month.
            next = clock.startOfDay(f->year, f->month, f->day + 1);
        } else if (!fields.hours.test(static_cast<std::size_t>(f->hour))) {
            // The minutes left in this hour, counted on the clock: where a change moves it within the
            // hour, rebuilding the hour's wall time and adding one would jump past the next hour's start.
            next = *candidate + 60.0 * (60 - f->minute) - f->second;
            // Example: at 10:37 with hours {17}, `hours` is 7; next is 11:00, and if the offset
            // holds from 10:00 to 17:00 it moves on 6 more hours to 17:00. When no allowed hour
            // remains, nextIn gives 24 and the candidate reaches midnight, where the day checks
            // run again.
            const int hours = std::min(nextIn(fields.hours, f->hour, 24) - f->hour, kMaxSteps - iteration);
            if (next && hours > 1 && clock.steadyBetween(*next - 3600, *next + 3600.0 * (hours - 1))) {
                *next += 3600.0 * (hours - 1);
                iteration += hours - 1;
            }
        } else if (!fields.minutes.test(static_cast<std::size_t>(f->minute))) {
            // Example: at minute 7 with minutes {0, 30}, `minutes` is 23, and a steady offset lets
            // the search go straight to minute 30 in one step.
            const int minutes =
                std::min(nextIn(fields.minutes, f->minute, 60) - f->minute, kMaxSteps - iteration);
            next = *candidate + 60;
            if (minutes > 1 && clock.steadyBetween(*candidate, *candidate + 60.0 * minutes)) {
                next = *candidate + 60.0 * minutes;
                iteration += minutes - 1;
            }
        } else {
            // All fields match: the run is recorded and the search moves on a minute.
            runs.push_back(Date{*candidate});
            next = *candidate + 60;
        }
        // Empty only when startOfDay failed, which ends the search.
        if (!next)
            break;
        // A step never goes back in time, even where a zone's wall clock does.
        candidate = *next > *candidate ? *next : *candidate + 60;
    }
    return runs;
}

// Short day names in index order, Sunday first, joined with ", "; only indexes 0..6 are read.
std::string formatWeekdayList(const ValueSet& dows, bool turkish) {
    static constexpr const char* kEnglish[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kTurkish[] = {"Paz",
                                               "Pzt",
                                               "Sal",
                                               "\xC3\x87"
                                               "ar",
                                               "Per",
                                               "Cum",
                                               "Cmt"};
    std::string out;
    for (std::size_t v = 0; v <= 6; ++v) {
        if (!dows.test(v))
            continue;
        if (!out.empty())
            out += ", ";
        out += turkish ? kTurkish[v] : kEnglish[v];
    }
    return out;
}

bool startsWithStepOfAll(std::string_view text) {
    return text.size() >= 2 && text.substr(0, 2) == "*/";
}

// The schedule in phrases, English and Turkish side by side; shown joined with ", ".
std::pair<std::vector<std::string>, std::vector<std::string>>
describeCron(const std::vector<std::string_view>& texts, const CronFields& fields) {
    const std::string_view minute = texts[0], hour = texts[1], dom = texts[2], month = texts[3],
                           dow = texts[4];
    // These tests use the literal field texts, not the parsed sets.
    const bool restStars = hour == "*" && dom == "*" && month == "*" && dow == "*";
    std::vector<std::string> en, tr;
    // Only a few exact shapes get a phrase of their own and return early.
    if (minute == "*" && restStars) {
        en.emplace_back("Every minute");
        tr.emplace_back("Her dakika");
        return {en, tr};
    }
    if (startsWithStepOfAll(minute) && restStars) {
        const std::string rest(minute.substr(2));
        en.push_back("Every " + rest + " minutes");
        tr.push_back("Her " + rest + " dakikada bir");
        return {en, tr};
    }
    if (minute == "0" && startsWithStepOfAll(hour) && dom == "*" && month == "*" && dow == "*") {
        const std::string rest(hour.substr(2));
        en.push_back("Every " + rest + " hours on the hour");
        tr.push_back("Her " + rest + " saatte bir saat ba\xC5\x9F\xC4\xB1nda");
        return {en, tr};
    }

    // One minute and one hour give a two-digit clock time; for minutes {5} and hours {9} the
    // result is "At 09:05", whatever way the fields were written.
    if (fields.minutes.count() == 1 && fields.hours.count() == 1) {
        std::size_t m = 0, h = 0;
        while (!fields.minutes.test(m))
            ++m;
        while (!fields.hours.test(h))
            ++h;
        const std::string time{static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                               static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
        en.push_back("At " + time);
        tr.push_back("Saat " + time + "'da");
    } else {
        // Otherwise the minute and hour texts go into the phrase as written.
        if (minute == "*") {
            en.emplace_back("Every minute");
            tr.emplace_back("Her dakika");
        } else if (startsWithStepOfAll(minute)) {
            const std::string rest(minute.substr(2));
            en.push_back("Every " + rest + " minutes");
            tr.push_back("Her " + rest + " dakikada bir");
        } else {
            en.push_back("At minute " + std::string(minute));
            tr.push_back("Dakika " + std::string(minute) + "'da");
        }
        if (startsWithStepOfAll(hour)) {
            const std::string rest(hour.substr(2));
            en.push_back("every " + rest + " hours");
            tr.push_back("her " + rest + " saatte");
        } else if (hour != "*") {
            en.push_back("past hour " + std::string(hour));
            tr.push_back("saat " + std::string(hour) + " diliminde");
        }
    }
    // Day and month texts also appear as written, so "JAN" stays "JAN" in the phrase.
    if (dom != "*") {
        en.push_back("on day-of-month " + std::string(dom));
        tr.push_back("ay\xC4\xB1n " + std::string(dom) + ". g\xC3\xBCn\xC3\xBCnde");
    }
    if (month != "*") {
        en.push_back("in month " + std::string(month));
        tr.push_back(std::string(month) + ". ayda");
    }
    // "every day" appears only when all three day-related fields are "*".
    if (dow == "*") {
        if (dom == "*" && month == "*") {
            en.emplace_back("every day");
            tr.emplace_back("her g\xC3\xBCn");
        }
    } else if (fields.dows == ValueSet(0b0111110)) {
        en.emplace_back("on Weekdays (Mon-Fri)");
        tr.emplace_back("Hafta i\xC3\xA7i (Pzt-Cum) g\xC3\xBCnleri");
    } else if (fields.dows == ValueSet(0b1000001)) {
        en.emplace_back("on Weekends (Sat-Sun)");
        tr.emplace_back("Hafta sonu (Cmt-Paz) g\xC3\xBCnleri");
    } else {
        en.push_back("on " + formatWeekdayList(fields.dows, false));
        tr.push_back(formatWeekdayList(fields.dows, true) + " g\xC3\xBCnleri");
    }
    return {en, tr};
}

// Empty phrases would still add a separator, because the test looks at the output so far.
std::string joinPhrases(const std::vector<std::string>& phrases) {
    std::string out;
    for (const std::string& phrase : phrases)
        out += (out.empty() ? "" : ", ") + phrase;
    return out;
}

// The fields of the expression: runs of characters between white space (line breaks included).
std::vector<std::string_view> splitFields(std::string_view text) {
    // Walks grapheme clusters and tests only each cluster's first scalar, so a cluster counts as
    // white space or not as a whole, and one that fails to decode counts as field text. Runs of
    // white space yield no empty fields, and the views point into `text`.
    std::vector<std::string_view> fields;
    std::size_t fieldStart = std::string_view::npos;
    UnicodeText::forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        std::size_t pos = begin;
        const auto first = UnicodeText::decodeScalarChecked(text, pos);
        const bool space = first && UnicodeText::isWhitespaceOrNewline(*first);
        if (space && fieldStart != std::string_view::npos) {
            fields.push_back(text.substr(fieldStart, begin - fieldStart));
            fieldStart = std::string_view::npos;
        } else if (!space && fieldStart == std::string_view::npos) {
            fieldStart = begin;
        }
        (void)end;
    });
    if (fieldStart != std::string_view::npos)
        fields.push_back(text.substr(fieldStart));
    return fields;
}

} // namespace

CronSummary parseCron(std::string_view expression, Date from, std::int64_t count, std::string_view timeZone) {
    CronSummary summary;
    const std::string_view trimmed = UnicodeText::trimmed(expression);
    summary.expression = std::string(trimmed);
    const std::vector<std::string_view> texts = splitFields(trimmed);
    // Any field count other than five returns early, with no runs and no description parts.
    if (texts.size() != 5) {
        summary.errorMessage =
            "Cron expression must have exactly 5 fields: minute hour day-of-month month day-of-week.";
        summary.descriptionEN = "Invalid cron expression";
        summary.descriptionTR = "Ge\xC3\xA7"
                                "ersiz cron ifadesi";
        return summary;
    }
    CronFields fields;
    try {
        fields.minutes = parseCronField(texts[0], 0, 59, nullptr);
        fields.hours = parseCronField(texts[1], 0, 23, nullptr);
        // Bounds per field: minutes 0..59, hours 0..23, days 1..31, months 1..12, and weekdays
        // 0..7.
        fields.doms = parseCronField(texts[2], 1, 31, nullptr);
        fields.months = parseCronField(texts[3], 1, 12, &cronMonthNames());
        fields.dows = parseCronField(texts[4], 0, 7, &cronWeekdayNames());
    } catch (const VedeRirurError& error) {
        // The first field that throws decides the message; the fields after it are not parsed.
        summary.errorMessage = error.errorDescription();
        summary.descriptionEN = "Invalid cron field";
        summary.descriptionTR = "Ge\xC3\xA7"
                                "ersiz cron alan\xC4\xB1";
        return summary;
    }
    // 7 is folded into Sunday's 0, so "7" and "SUN" match alike and later checks see only 0..6.
    if (fields.dows.test(7)) {
        fields.dows.reset(7);
        fields.dows.set(0);
    }
    fields.domRestricted = texts[2] != "*";
    fields.dowRestricted = texts[4] != "*";

    // A count of zero or less builds no clock and looks for no runs, but the expression is still
    // described.
    const std::int64_t wanted = std::max<std::int64_t>(0, count);
    if (wanted > 0) {
        ZoneClock clock(zoneFor(timeZone));
        summary.nextRuns = computeNextCronRuns(fields, from, wanted, clock);
    }
    summary.isValid = true;
    // The expression stays valid; the message is set whenever runs were asked for and none came
    // back.
    if (wanted > 0 && summary.nextRuns.empty())
        summary.errorMessage = "No matching calendar date found within the next 8 years.";
    // The phrases are built from the raw texts and the parsed sets after the weekday fold.
    std::tie(summary.descriptionPartsEN, summary.descriptionPartsTR) = describeCron(texts, fields);
    summary.descriptionEN = joinPhrases(summary.descriptionPartsEN);
    summary.descriptionTR = joinPhrases(summary.descriptionPartsTR);
    return summary;
}

} // namespace VedeRirurCore::InspectAndTestEngine
