/*
 * Tests InspectAndTestEngine::parseCron: its validation messages and EN and TR descriptions, the
 * next-run search in UTC, bounds on count and search length, and run times across daylight-saving
 * and other offset changes, both in named zones and in the process zone set through ScopedTZ.
 * Expected instants are built with timegm, so they do not depend on TZ. They are checked against
 * three independent sources: the C library's localtime_r, python croniter run as a subprocess on a
 * file of generated expressions, and a minute-by-minute walk on ICU's GregorianCalendar around
 * real transitions. The random tests use a fixed seed, so each run generates the same expressions.
 */
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include "TestSupport.h"
#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

namespace {

// Seconds since 1970 of a UTC date and time.
double utc(int year, int month, int day, int hour, int minute, double second = 0) {
    // timegm reads the fields as UTC whatever TZ says, unlike mktime. The seconds are added
    // afterwards so a fractional second is kept. Example: utc(2026, 3, 10, 10, 15, 40) is the from
    // used by most tests.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<double>(::timegm(&t)) + second;
}

// Run instants as plain seconds, so whole lists can be compared with EXPECT_EQ.
std::vector<double> runSeconds(const CronSummary& summary) {
    std::vector<double> out;
    for (Date run : summary.nextRuns)
        out.push_back(run.secondsSince1970);
    return out;
}

using VedeRirurTest::ScopedTZ;

// The one message for any number of fields other than five, shared by the last three cases.
const char* const kFieldCount =
    "Cron expression must have exactly 5 fields: minute hour day-of-month month day-of-week.";

// Any whitespace separates fields, names are case-insensitive, 7 is Sunday, and the weekday and
// weekend sets get their own wording. A bad field and a wrong field count get different EN
// descriptions. Step overflow, empty segments and empty values each have their own message.
TEST(InspectAndTestEngineCron, ValidityDescriptionsAndMessages) {
    const struct {
        const char* expression;
        bool valid;
        std::optional<std::string> error;
        std::string en;
        std::string tr;
    } cases[] = {
        {"* * * * *", true, std::nullopt, "Every minute", "Her dakika"},
        {"*/15 * * * *", true, std::nullopt, "Every 15 minutes", "Her 15 dakikada bir"},
        {"0 */2 * * *", true, std::nullopt, "Every 2 hours on the hour",
         "Her 2 saatte bir saat ba\xC5\x9F\xC4\xB1nda"},
        {"0 9 * * *", true, std::nullopt, "At 09:00, every day", "Saat 09:00'da, her g\xC3\xBCn"},
        {"*/15 9 * * *", true, std::nullopt, "Every 15 minutes, past hour 9, every day",
         "Her 15 dakikada bir, saat 9 diliminde, her g\xC3\xBCn"},
        {"0 9 1 6 *", true, std::nullopt, "At 09:00, on day-of-month 1, in month 6",
         "Saat 09:00'da, ay\xC4\xB1n 1. g\xC3\xBCn\xC3\xBCnde, 6. ayda"},
        {"  0  9 * * 1-5  ", true, std::nullopt, "At 09:00, on Weekdays (Mon-Fri)",
         "Saat 09:00'da, Hafta i\xC3\xA7i (Pzt-Cum) g\xC3\xBCnleri"},
        {"0 9 * * 6,7", true, std::nullopt, "At 09:00, on Weekends (Sat-Sun)",
         "Saat 09:00'da, Hafta sonu (Cmt-Paz) g\xC3\xBCnleri"},
        {"0 9 * * SAT,SUN", true, std::nullopt, "At 09:00, on Weekends (Sat-Sun)",
         "Saat 09:00'da, Hafta sonu (Cmt-Paz) g\xC3\xBCnleri"},
        {"0 9 * * 7", true, std::nullopt, "At 09:00, on Sun", "Saat 09:00'da, Paz g\xC3\xBCnleri"},
        {"30 14 * * mon,wed,Fri", true, std::nullopt, "At 14:30, on Mon, Wed, Fri",
         "Saat 14:30'da, Pzt, \xC3\x87"
         "ar, Cum g\xC3\xBCnleri"},
        {"5 */2 * * *", true, std::nullopt, "At minute 5, every 2 hours, every day",
         "Dakika 5'da, her 2 saatte, her g\xC3\xBCn"},
        {"0,30 * 1 jan *", true, std::nullopt, "At minute 0,30, on day-of-month 1, in month jan",
         "Dakika 0,30'da, ay\xC4\xB1n 1. g\xC3\xBCn\xC3\xBCnde, jan. ayda"},
        {"*\t*\n*  * *", true, std::nullopt, "Every minute", "Her dakika"},
        {"60 * * * *", false, "Value '60' out of bounds (0...59).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * * * 8", false, "Value '8' out of bounds (0...7).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * * FOO *", false, "Value 'FOO' out of bounds (1...12).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * 0 * *", false, "Value '0' out of bounds (1...31).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"1,,2 * * * *", false, "Empty segment in cron field '1,,2'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"*/0 * * * *", false, "Invalid step value '0'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"*/ * * * *", false, "Invalid step value ''.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"*/99999999999999999999 * * * *", false, "Invalid step value '99999999999999999999'.",
         "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"1/2/3 * * * *", false, "Invalid step syntax in '1/2/3'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"1-2-3 * * * *", false, "Invalid range '1-2-3'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"30-10 * * * *", false, "Range start 30 exceeds end 10 in '30-10'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * * * FRI-MON", false, "Range start 5 exceeds end 1 in 'FRI-MON'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"/5 * * * *", false, "Value '' out of bounds (0...59).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"-5 * * * *", false, "Value '' out of bounds (0...59).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* x * * *", false, "Value 'x' out of bounds (0...23).", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * * * *,", false, "Empty segment in cron field '*,'.", "Invalid cron field",
         "Ge\xC3\xA7"
         "ersiz cron alan\xC4\xB1"},
        {"* * * *", false, kFieldCount, "Invalid cron expression",
         "Ge\xC3\xA7"
         "ersiz cron ifadesi"},
        {"", false, kFieldCount, "Invalid cron expression",
         "Ge\xC3\xA7"
         "ersiz cron ifadesi"},
        {"* * * * * *", false, kFieldCount, "Invalid cron expression",
         "Ge\xC3\xA7"
         "ersiz cron ifadesi"},
    };
    const Date from{utc(2026, 3, 10, 10, 15, 40)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // The zone is named, so the process TZ plays no part.
        const CronSummary summary = InspectAndTestEngine::parseCron(c.expression, from, 3, "UTC");
        EXPECT_EQ(summary.isValid, c.valid);
        EXPECT_EQ(summary.errorMessage, c.error);
        EXPECT_EQ(summary.descriptionEN, c.en);
        EXPECT_EQ(summary.descriptionTR, c.tr);
        EXPECT_EQ(summary.nextRuns.size(), c.valid ? 3u : 0u);
    }
    // expression keeps the trimmed text with its inner spacing as given.
    EXPECT_EQ(InspectAndTestEngine::parseCron("  0  9 * * 1-5  ", from, 1, "UTC").expression, "0  9 * * 1-5");
}

TEST(InspectAndTestEngineCron, RunsInUTC) {
    const Date from{utc(2026, 3, 10, 10, 15, 40)}; // a Tuesday
    const struct {
        const char* expression;
        std::vector<double> runs;
    } cases[] = {
        {"* * * * *", {utc(2026, 3, 10, 10, 16), utc(2026, 3, 10, 10, 17), utc(2026, 3, 10, 10, 18)}},
        {"5/20 * * * *", {utc(2026, 3, 10, 10, 25), utc(2026, 3, 10, 10, 45), utc(2026, 3, 10, 11, 5)}},
        {"*/7 10 * * *", {utc(2026, 3, 10, 10, 21), utc(2026, 3, 10, 10, 28), utc(2026, 3, 10, 10, 35)}},
        {"0 9 * * 7", {utc(2026, 3, 15, 9, 0), utc(2026, 3, 22, 9, 0), utc(2026, 3, 29, 9, 0)}},
        {"0 0 29 2 *", {utc(2028, 2, 29, 0, 0), utc(2032, 2, 29, 0, 0)}}, // the limit year is 2034
        // Both day fields restricted: the 1st of each month or any Monday.
        {"0 0 1 * 1",
         {utc(2026, 3, 16, 0, 0), utc(2026, 3, 23, 0, 0), utc(2026, 3, 30, 0, 0), utc(2026, 4, 1, 0, 0)}},
        {"0 0 1 * *", {utc(2026, 4, 1, 0, 0), utc(2026, 5, 1, 0, 0)}},
        // "*/1" counts as restricted, so the OR rule makes it every day.
        {"0 0 */1 * 1", {utc(2026, 3, 11, 0, 0), utc(2026, 3, 12, 0, 0)}},
        {"59 23 31 dec *", {utc(2026, 12, 31, 23, 59), utc(2027, 12, 31, 23, 59)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Asks for exactly as many runs as expected, so a missing or extra run changes the list.
        const CronSummary summary = InspectAndTestEngine::parseCron(
            c.expression, from, static_cast<std::int64_t>(c.runs.size()), "UTC");
        EXPECT_EQ(runSeconds(summary), c.runs);
        EXPECT_EQ(summary.errorMessage, std::nullopt);
    }
    // Ten leap days are asked for; only those up to 2034 come.
    EXPECT_EQ(InspectAndTestEngine::parseCron("0 0 29 2 *", from, 10, "UTC").nextRuns.size(), 2u);
    // A run at exactly `from` is not after it.
    EXPECT_EQ(
        runSeconds(InspectAndTestEngine::parseCron("0 11 * * *", Date{utc(2026, 3, 10, 11, 0)}, 1, "UTC")),
        std::vector<double>{utc(2026, 3, 11, 11, 0)});
}

// February 31 never occurs: the expression is valid, but the search finds nothing and says so in
// errorMessage.
TEST(InspectAndTestEngineCron, NoRunAndCounts) {
    const Date from{utc(2026, 3, 10, 10, 15, 40)};
    const CronSummary never = InspectAndTestEngine::parseCron("0 0 31 2 *", from, 10, "UTC");
    EXPECT_TRUE(never.isValid);
    EXPECT_EQ(never.errorMessage, "No matching calendar date found within the next 8 years.");
    EXPECT_EQ(never.descriptionEN, "At 00:00, on day-of-month 31, in month 2");
    EXPECT_TRUE(never.nextRuns.empty());
    // With a count of zero or below there are no runs and no message, even for an expression that
    // has no date.
    for (std::int64_t count : {0, -5}) {
        SCOPED_TRACE(count);
        const CronSummary none = InspectAndTestEngine::parseCron("0 0 31 2 *", from, count, "UTC");
        EXPECT_TRUE(none.isValid);
        EXPECT_EQ(none.errorMessage, std::nullopt);
        EXPECT_TRUE(InspectAndTestEngine::parseCron("* * * * *", from, count, "UTC").nextRuns.empty());
    }
    // The search is bounded: every minute for a large count stops after its 50,000 steps.
    EXPECT_EQ(InspectAndTestEngine::parseCron("* * * * *", from, 100'000, "UTC").nextRuns.size(), 50'000u);
    // A date the calendar cannot hold ends the search quietly.
    EXPECT_TRUE(InspectAndTestEngine::parseCron("* * * * *", Date{1e300}, 3, "UTC").nextRuns.empty());
}

// Local fields of an instant in TZ, by the C library (an oracle independent of ICU).
std::tm localFields(double seconds) {
    // localtime_r converts with the TZ that ScopedTZ has set and drops any fraction of a second.
    const auto t = static_cast<std::time_t>(seconds);
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

// Starting an hour or two before each change, 300 runs of each expression must rise strictly, land
// on local second 0 and, for three of the expressions, match their fields in local time. So on a
// spring-forward day, a 2:30 run that does not exist is not moved to some other time.
TEST(InspectAndTestEngineCron, DaylightSavingChangesInTheLocalZone) {
    const struct {
        const char* zone;
        double from; // a little before a change
    } zones[] = {
        {"America/New_York", utc(2026, 3, 8, 4, 0)},  // 23:00 local, 2:00 jumps to 3:00
        {"America/New_York", utc(2026, 11, 1, 3, 0)}, // 23:00 local, 2:00 falls back to 1:00
        {"Europe/Berlin", utc(2026, 3, 28, 23, 0)},   // 0:00 local, 2:00 jumps to 3:00
        {"Europe/Berlin", utc(2026, 10, 24, 22, 0)},  // 0:00 local, 3:00 falls back to 2:00
    };
    const char* const expressions[] = {"* * * * *",      "*/20 * * * *", "30 2 * * *",
                                       "0,30 1-3 * * *", "15 * * * *",   "0 0 * * *"};
    for (const auto& z : zones) {
        ScopedTZ tz(z.zone);
        for (const char* expression : expressions) {
            SCOPED_TRACE(std::string(z.zone) + " " + expression);
            // An empty zone makes parseCron use the process zone that ScopedTZ has set.
            const CronSummary summary = InspectAndTestEngine::parseCron(expression, Date{z.from}, 300, {});
            ASSERT_TRUE(summary.isValid);
            ASSERT_FALSE(summary.nextRuns.empty());
            // Starting from from makes the first run strictly later than the start.
            double previous = z.from;
            for (Date run : summary.nextRuns) {
                EXPECT_GT(run.secondsSince1970, previous);
                previous = run.secondsSince1970;
                // Every run is on a whole local minute that the expression names.
                const std::tm local = localFields(run.secondsSince1970);
                EXPECT_EQ(local.tm_sec, 0);
                const std::string e = expression;
                if (e == "30 2 * * *") {
                    EXPECT_TRUE(local.tm_hour == 2 && local.tm_min == 30);
                } else if (e == "15 * * * *") {
                    EXPECT_EQ(local.tm_min, 15);
                } else if (e == "0 0 * * *") {
                    EXPECT_TRUE(local.tm_hour == 0 && local.tm_min == 0);
                }
            }
        }
    }
}

// In an hour that a change repeats, the search goes on from the pass that `from` is in: the next
// minute is a minute away, not an hour.
TEST(InspectAndTestEngineCron, ARepeatedHourGoesOnFromThePassItIsIn) {
    const struct {
        const char* zone;
        const char* expression;
        double from;
        std::vector<double> runs;
    } cases[] = {
        // 01:10:30 EDT, then 01:10:30 EST.
        {"America/New_York",
         "* * * * *",
         utc(2026, 11, 1, 5, 10, 30),
         {utc(2026, 11, 1, 5, 11), utc(2026, 11, 1, 5, 12)}},
        {"America/New_York",
         "* * * * *",
         utc(2026, 11, 1, 6, 10, 30),
         {utc(2026, 11, 1, 6, 11), utc(2026, 11, 1, 6, 12)}},
        {"America/New_York",
         "*/15 * * * *",
         utc(2026, 11, 1, 5, 10, 30),
         {utc(2026, 11, 1, 5, 15), utc(2026, 11, 1, 5, 30)}},
        // 02:10:30 CEST, then 02:10:30 CET.
        {"Europe/Berlin", "* * * * *", utc(2026, 10, 25, 0, 10, 30), {utc(2026, 10, 25, 0, 11)}},
        {"Europe/Berlin", "* * * * *", utc(2026, 10, 25, 1, 10, 30), {utc(2026, 10, 25, 1, 11)}},
        // 01:40 at +11:00, half an hour before the same wall time at +10:30.
        {"Australia/Lord_Howe", "* * * * *", utc(2026, 4, 4, 14, 40), {utc(2026, 4, 4, 14, 41)}},
    };
    // Lord Howe moves back half an hour at 15:00 UTC, so 14:40 UTC falls before that change, and
    // the next minute is 14:41 rather than one in the repeated half hour.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.expression + " from " + std::to_string(c.from));
        EXPECT_EQ(runSeconds(InspectAndTestEngine::parseCron(
                      c.expression, Date{c.from}, static_cast<std::int64_t>(c.runs.size()), c.zone)),
                  c.runs);
    }
}

// A day whose midnight a change skips, and an hour that a change cuts short, still let the next day
// and the next hour run from their start.
TEST(InspectAndTestEngineCron, ChangesThatSkipTimeLoseNoRuns) {
    const struct {
        const char* zone;
        const char* expression;
        double from;
        double firstRun;
    } cases[] = {
        // Sunday 2026-09-06 starts at 01:00; the Monday after still runs at 00:30.
        {"America/Santiago", "30 0 * * 1", utc(2026, 9, 1, 12, 0), utc(2026, 9, 7, 3, 30)},
        // Sunday 2026-03-08 starts at 01:00; Monday still runs at midnight.
        {"America/Havana", "0 0 * * 1", utc(2026, 3, 3, 12, 0), utc(2026, 3, 9, 4, 0)},
        // On 2026-10-04, 02:00 jumps to 02:30; 03:00 still comes.
        {"Australia/Lord_Howe", "0 3 * * *", utc(2026, 10, 3, 1, 0), utc(2026, 10, 3, 16, 0)},
        // 2011-12-30 never happened: the search goes from the 29th to the 31st.
        {"Pacific/Apia", "0 12 30,31 12 *", utc(2011, 12, 20, 0, 0), utc(2011, 12, 30, 22, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.expression);
        // One run each, compared to the exact second.
        const CronSummary summary = InspectAndTestEngine::parseCron(c.expression, Date{c.from}, 1, c.zone);
        ASSERT_EQ(summary.nextRuns.size(), 1u);
        EXPECT_EQ(summary.nextRuns[0].secondsSince1970, c.firstRun);
    }
}

// In June, Berlin at +2:00 puts 09:00 at 07:00 UTC, New York at −4:00 at 13:00 UTC, and a named
// Kolkata zone at +5:30 at 03:30 UTC. So the process zone is looked up on every call rather than
// kept from the first.
TEST(InspectAndTestEngineCron, TheLocalZoneIsReadAtEachCall) {
    const Date from{utc(2026, 6, 1, 0, 0)};
    // Each zone gets its own block so that one ScopedTZ has ended before the next begins.
    double berlin, newYork;
    {
        ScopedTZ tz("Europe/Berlin");
        berlin = InspectAndTestEngine::parseCron("0 9 * * *", from, 1, {}).nextRuns.at(0).secondsSince1970;
    }
    {
        ScopedTZ tz("America/New_York");
        newYork = InspectAndTestEngine::parseCron("0 9 * * *", from, 1, {}).nextRuns.at(0).secondsSince1970;
    }
    EXPECT_EQ(berlin, utc(2026, 6, 1, 7, 0));
    EXPECT_EQ(newYork, utc(2026, 6, 1, 13, 0));
    EXPECT_EQ(
        InspectAndTestEngine::parseCron("0 9 * * *", from, 1, "Asia/Kolkata").nextRuns.at(0).secondsSince1970,
        utc(2026, 6, 1, 3, 30));
}

// Random expressions whose day fields are "*" or leave part of their range out, so that the OR rule
// means the same in both; the next runs must agree with python3-croniter's in UTC.
void compareWithCroniter(const char* zone, double until) {
    // Skips the calling test when python3 cannot import croniter; GTEST_SKIP returns only from
    // this helper.
    const char* python = "/usr/bin/python3";
    if (std::system((std::string(python) + " -c 'import croniter' > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3-croniter not installed";
    // A fixed seed gives the same 300 expressions on every run.
    std::mt19937 random(2113);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // a and b are two values in [min, max], and lo and hi are the same pair in order. Example:
    // field(0, 59, true) with form 2, a = 40, b = 10 and step 3 gives 10-40/3.
    const auto field = [&](int min, int max, bool star) -> std::string {
        const int span = max - min + 1;
        const int a = min + pick(span), b = min + pick(span);
        const int lo = std::min(a, b), hi = std::max(a, b);
        // Day fields never step to the end of the range ("a/k", "*/k"): that could cover all of it.
        static constexpr int kDayForms[] = {0, 1, 2, 3, 5};
        // Non-day fields choose among all seven forms; day fields choose only among those in
        // kDayForms.
        switch (star ? pick(7) : kDayForms[pick(5)]) {
        case 0:
            return std::to_string(a);
        case 1:
            return std::to_string(lo) + "-" + std::to_string(hi);
        case 2:
            return std::to_string(lo) + "-" + std::to_string(hi) + "/" + std::to_string(1 + pick(5));
        case 3:
            return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(min + pick(span));
        case 4:
            return std::to_string(a) + "/" + std::to_string(1 + pick(span));
        case 5:
            return std::to_string(lo) + "-" + std::to_string(hi) + "," + std::to_string(min + pick(span));
        default:
            return "*/" + std::to_string(1 + pick(span));
        }
    };
    const char* const monthNames[] = {"jan", "FEB", "Mar", "apr", "MAY", "jun",
                                      "JUL", "aug", "SEP", "oct", "NOV", "dec"};
    const char* const dayNames[] = {"SUN", "mon", "Tue", "WED", "thu", "FRI", "sat"};
    std::vector<std::string> expressions;
    while (expressions.size() < 300) {
        // Minute is * one time in four and hour one time in three; otherwise each draws a form.
        std::string minute = pick(4) == 0 ? "*" : field(0, 59, true);
        std::string hour = pick(3) == 0 ? "*" : field(0, 23, true);
        // Day fields: "*" or values that never cover the whole range (1-28, and at most 0-5 for weekdays).
        std::string dom = pick(2) == 0 ? "*" : field(1, 28, false);
        std::string month = pick(3) == 0 ? "*" : field(1, 12, true);
        // One time in four the month becomes two names in mixed case, possibly the same month
        // twice.
        if (pick(4) == 0)
            month = std::string(monthNames[pick(12)]) + "," + monthNames[pick(12)];
        std::string dow = pick(2) == 0 ? "*" : field(0, 5, false);
        // One time in five the weekday becomes a named range ending at sat, such as Tue-sat; 1 +
        // pick(6) never picks SUN.
        if (pick(5) == 0)
            dow = std::string(dayNames[1 + pick(6)]) + "-" + dayNames[6];
        // One time in eight it is 7, which both sides must read as Sunday.
        if (pick(8) == 0)
            dow = "7";
        expressions.push_back(minute + " " + hour + " " + dom + " " + month + " " + dow);
    }

    // Expressions go to a file one per line. The script starts each one at the same from in the
    // given zone and prints ten run times per line as whole seconds.
    VedeRirurTest::TempDir dir;
    const auto list = dir.path() / "expressions.txt";
    {
        std::ofstream out(list);
        for (const std::string& e : expressions)
            out << e << "\n";
    }
    const double from = utc(2026, 3, 10, 10, 15, 40);
    const auto script = dir.path() / "runs.py";
    std::ofstream(script)
        << "import sys, datetime, zoneinfo\n"
           "from croniter import croniter\n"
           "start = datetime.datetime.fromtimestamp(float(sys.argv[2]), zoneinfo.ZoneInfo(sys.argv[3]))\n"
           "for line in open(sys.argv[1]):\n"
           "    it = croniter(line.strip(), start)\n"
           "    print(' '.join(str(int(it.get_next(float))) for _ in range(10)))\n";
    // stderr is merged into the output, so a Python failure shows in the pclose assertion's
    // message.
    FILE* pipe = ::popen((std::string(python) + " " + script.string() + " " + list.string() + " " +
                          std::to_string(static_cast<long long>(from)) + " " + zone + " 2>&1")
                             .c_str(),
                         "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << output;

    std::istringstream lines(output);
    std::string line;
    std::size_t compared = 0;
    for (const std::string& expression : expressions) {
        // Output lines pair with the expressions in order.
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(std::string(zone) + " " + expression);
        std::istringstream numbers(line);
        std::vector<double> expected;
        for (double value; numbers >> value;)
            expected.push_back(value);
        const CronSummary summary = InspectAndTestEngine::parseCron(expression, Date{from}, 10, zone);
        ASSERT_TRUE(summary.isValid) << *summary.errorMessage;
        // Runs after the search's limit year (2034), or past `until`, are not compared.
        std::vector<double> runs = runSeconds(summary);
        ASSERT_EQ(expected.size(), 10u);
        // When the engine stopped early, croniter's next run must lie past until or past
        // 2034-12-31 23:59, the last minute the search covers, whichever is earlier.
        if (runs.size() < expected.size()) {
            EXPECT_GT(expected[runs.size()], std::min(until, utc(2034, 12, 31, 23, 59)));
        }
        // Runs past until are dropped and croniter's list is cut to the same length, so only the
        // common prefix is compared.
        while (!runs.empty() && runs.back() > until)
            runs.pop_back();
        expected.resize(runs.size());
        EXPECT_EQ(runs, expected);
        compared += runs.size();
    }
    // More than 1,500 of the 3,000 possible runs must be compared, so the trimming cannot hide
    // nearly all of them.
    EXPECT_GT(compared, 1500u);
}

TEST(InspectAndTestEngineCron, AgreesWithCroniterInUTC) {
    // 1e18 seconds puts no cut-off within the search's years.
    compareWithCroniter("UTC", 1e18);
}

// The local-clock arithmetic away from daylight-saving changes: a half-hour zone without them, and New
// York between its spring and autumn changes (where the two libraries' rules differ).
TEST(InspectAndTestEngineCron, AgreesWithCroniterInOtherZones) {
    compareWithCroniter("Asia/Kolkata", 1e18);
    // New York is cut off at 2026-10-31, before its November change; from is already past the
    // March one.
    compareWithCroniter("America/New_York", utc(2026, 10, 31, 0, 0));
}

} // namespace

// ---- The search's shortcuts against the plain calendar walk.

struct FieldSets {
    // Bit v is set when value v matches: minutes 0–59, hours 0–23, days of month 1–31, months
    // 1–12, and weekdays 0–6 with 0 for Sunday.
    std::bitset<64> minutes, hours, doms, months, dows;
    // Set when that day field's text is not *. When both are set, a day matches on either field.
    bool domRestricted = false;
    bool dowRestricted = false;
};

// The run search one step at a time on ICU's calendar alone: no arithmetic of its own, no skipping.
// Months, days and hours that cannot match are left for the start of the next month or day (built from
// its date) or the next hour (the minutes left in this one).
std::vector<double> calendarWalk(const FieldSets& s, double from, int count, const char* zone) {
    // One status runs through every ICU call and is checked once at the end. The calendar adopts
    // the TimeZone it is given.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)),
                                    icu::Locale("en_US_POSIX"), status);
    // A day begins at its first instant: the first pass of a repeated midnight, or where midnight is
    // skipped, the moment the clock resumes.
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    // Local fields of an instant: year, month 1–12, day, hour, minute, weekday 0–6 from Sunday,
    // and second. setTime takes milliseconds.
    const auto fields = [&](double seconds) {
        calendar.setTime(seconds * 1000.0, status);
        return std::array<int, 7>{
            calendar.get(UCAL_YEAR, status),   calendar.get(UCAL_MONTH, status) + 1,
            calendar.get(UCAL_DATE, status),   calendar.get(UCAL_HOUR_OF_DAY, status),
            calendar.get(UCAL_MINUTE, status), calendar.get(UCAL_DAY_OF_WEEK, status) - 1,
            calendar.get(UCAL_SECOND, status)};
    };
    // The first instant of a local date. The calendar is lenient, so month 13 or a day past the
    // month's end rolls over: startOfDay(2026, 13, 1) is the start of 2027-01-01.
    const auto startOfDay = [&](int y, int mo, int d) {
        calendar.clear();
        calendar.set(y, mo - 1, d, 0, 0, 0);
        return calendar.getTime(status) / 1000.0;
    };
    std::vector<double> runs;
    // The next whole minute of the clock that `from` is on.
    const auto start = fields(from);
    // Example: a from of 10:15:40.3 floors to 10:15:40, minus 40 seconds is 10:15:00, plus 60 is
    // 10:16:00. A from already on a whole minute also moves a full minute, because runs must come
    // after from.
    double candidate = std::floor(from) - start[6] + 60;
    // The same bounds as the engine: at most 50,000 steps and count runs.
    for (int iteration = 0; iteration < 50'000 && static_cast<int>(runs.size()) < count; ++iteration) {
        const auto [year, month, day, hour, minute, weekday, second] = fields(candidate);
        // Stops past eight years after from's year, as the engine's search does; from 2026 the
        // last year is 2034.
        if (year > start[0] + 8)
            break;
        const bool domMatches = s.doms.test(static_cast<std::size_t>(day));
        const bool dowMatches = s.dows.test(static_cast<std::size_t>(weekday));
        // When both day fields are restricted, either may match. Otherwise the unrestricted field
        // has every bit set, so AND leaves the other field in charge.
        const bool dayMatches =
            s.domRestricted && s.dowRestricted ? domMatches || dowMatches : domMatches && dowMatches;
        double next;
        // Each test skips the largest span that cannot match: the rest of the month, the rest of
        // the day, the rest of the hour, or one minute. Example for the hour: at 10:17:00 the step
        // adds 43 × 60 seconds and reaches 11:00:00.
        if (!s.months.test(static_cast<std::size_t>(month)))
            next = startOfDay(year, month + 1, 1);
        else if (!dayMatches)
            next = startOfDay(year, month, day + 1);
        else if (!s.hours.test(static_cast<std::size_t>(hour)))
            next = candidate + 60.0 * (60 - minute) - second;
        else if (!s.minutes.test(static_cast<std::size_t>(minute)))
            next = candidate + 60;
        else {
            runs.push_back(candidate);
            next = candidate + 60;
        }
        // A jump that lands at or before candidate is replaced by a one-minute step, so the walk
        // always moves forward.
        candidate = next > candidate ? next : candidate + 60;
    }
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return runs;
}

// Daylight-saving and other offset changes of many kinds (one and two hours, half an hour, at midnight,
// a skipped day, southern summers, offsets changed for good), each with random expressions started
// from a few days before to a day after the change: the engine's runs are the plain walk's.
TEST(InspectAndTestEngineCron, ShortcutsAgreeWithThePlainCalendarWalk) {
    const char* const zones[] = {
        "America/New_York", "Europe/Berlin",  "Australia/Lord_Howe", "America/Santiago",  "America/Sao_Paulo",
        "Asia/Tehran",      "America/Havana", "Pacific/Apia",        "Africa/Casablanca", "Pacific/Chatham",
        "Antarctica/Troll", "Europe/Moscow",  "America/St_Johns",    "Australia/Sydney"};
    // A fixed seed makes every zone's expressions, start times and counts the same on every run.
    std::mt19937 random(2113);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A field as text and as the set it stands for.
    const auto field = [&](int min, int max, std::bitset<64>& set) -> std::string {
        const int span = max - min + 1;
        switch (pick(5)) {
        case 0:
            for (int v = min; v <= max; ++v)
                set.set(static_cast<std::size_t>(v));
            return "*";
        case 1: {
            const int step = 1 + pick(span / 2 + 1);
            for (int v = min; v <= max; v += step)
                set.set(static_cast<std::size_t>(v));
            return "*/" + std::to_string(step);
        }
        case 2: {
            int a = min + pick(span), b = min + pick(span);
            if (a > b)
                std::swap(a, b);
            for (int v = a; v <= b; ++v)
                set.set(static_cast<std::size_t>(v));
            return std::to_string(a) + "-" + std::to_string(b);
        }
        default: {
            std::string text;
            for (int k = 1 + pick(4); k > 0; --k) {
                const int v = min + pick(span);
                set.set(static_cast<std::size_t>(v));
                text += (text.empty() ? "" : ",") + std::to_string(v);
            }
            return text;
        }
        }
    };

    std::size_t searches = 0, runsCompared = 0;
    for (const char* zone : zones) {
        // getNextTransition belongs to BasicTimeZone, hence the cast.
        std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
        auto* basic = dynamic_cast<icu::BasicTimeZone*>(tz.get());
        ASSERT_NE(basic, nullptr);
        std::vector<double> changes;
        icu::TimeZoneTransition transition;
        // Collects every offset change from 1975 to the end of 2030, in seconds. With inclusive
        // false, each call moves past the change found last.
        for (UDate t = utc(1975, 1, 1, 0, 0) * 1000.0; basic->getNextTransition(t, false, transition) &&
                                                       transition.getTime() < utc(2031, 1, 1, 0, 0) * 1000.0;
             t = transition.getTime())
            changes.push_back(transition.getTime() / 1000.0);
        // Every zone needs at least one change for the searches to start near.
        ASSERT_FALSE(changes.empty()) << zone;
        // 24 expressions per zone, 336 searches in all.
        for (int k = 0; k < 24; ++k) {
            FieldSets s;
            const std::string expression = field(0, 59, s.minutes) + " " + field(0, 23, s.hours) + " " +
                                           field(1, 31, s.doms) + " " + field(1, 12, s.months) + " " +
                                           field(0, 6, s.dows);
            std::istringstream words(expression);
            std::string texts[5];
            for (std::string& text : texts)
                words >> text;
            s.domRestricted = texts[2] != "*";
            s.dowRestricted = texts[4] != "*";
            const double change = changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))];
            // A start from 3 days before to just under a day after the chosen change, with a
            // millisecond fraction so that from is not on a whole second.
            const double from = change - 3 * 86400 + pick(4 * 86400) + pick(1000) / 1000.0;
            // Between 1 and 40 runs.
            const int count = 1 + pick(40);
            SCOPED_TRACE(std::string(zone) + " '" + expression + "' from " + std::to_string(from));
            const CronSummary summary = InspectAndTestEngine::parseCron(expression, Date{from}, count, zone);
            ASSERT_TRUE(summary.isValid);
            const std::vector<double> expected = calendarWalk(s, from, count, zone);
            EXPECT_EQ(runSeconds(summary), expected);
            ++searches;
            runsCompared += expected.size();
        }
    }
    // More than five runs per search on average, so most searches find runs to compare.
    EXPECT_GT(runsCompared, searches * 5);
}
