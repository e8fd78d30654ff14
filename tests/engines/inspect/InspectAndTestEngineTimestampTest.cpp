/*
 * Checks parseTimestamp, which reads epoch numbers, ISO-8601, RFC 2822 and plain patterns into a
 * TimestampReport or throws a VedeRirurError of case invalidTimestamp. It also checks
 * formatTimestamp, which renders an instant in UTC, local and relative forms against a reference
 * instant. ScopedTZ sets TZ for a scope, so local forms are checked zone by zone. One test reruns
 * itself as a child in a private mount namespace to replace /etc/localtime underneath it. The last
 * test compares the hand-written readers in TimestampFormatterCache with its ICU readers.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngine.h"
#include "inspect/TimestampFormatterCache.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::InspectAndTestEngine;

namespace {

using VedeRirurTest::ScopedTZ;

// Used as the reference instant; a text for this same instant gets the "Just now" phrase.
const Date kReference{1704164645}; // 2024-01-02T03:04:05Z

// Returns the description of the expected invalidTimestamp error. A text that parses yields
// "(parsed)", which matches no expected message, so that case fails without aborting the test.
std::string messageOf(std::string_view text) {
    try {
        Engine::parseTimestamp(text, kReference);
    } catch (const VedeRirurError& e) {
        EXPECT_EQ(e.errorCase(), VedeRirurError::Case::invalidTimestamp);
        return e.errorDescription();
    }
    return "(parsed)";
}

// Zoneless texts are UTC whatever the local zone is, so every reading is checked in three zones.
TEST(TimestampEngine, ReadsEveryInputForm) {
    // At the boundaries, 99999999999 is still seconds, giving 99999999999000 ms, while
    // 100000000000 is already milliseconds. Microseconds round to the nearest millisecond, so
    // 1704164645678901 gives 1704164645679. The all-digit 20240102 is read as epoch seconds, not
    // as a date.
    const struct {
        const char* text;
        const char* iso8601UTC;
        std::int64_t unixMilliseconds;
    } cases[] = {
        // epoch values: seconds, milliseconds from 1e11, microseconds from 1e15
        {"1704164645", "2024-01-02T03:04:05Z", 1704164645000},
        {"1704164645678", "2024-01-02T03:04:05Z", 1704164645678},
        {"1704164645678901", "2024-01-02T03:04:05Z", 1704164645679},
        {"1704164645.5", "2024-01-02T03:04:05Z", 1704164645500},
        {"+1.704164645e9", "2024-01-02T03:04:05Z", 1704164645000},
        {"99999999999", "5138-11-16T09:46:39Z", 99999999999000},
        {"100000000000", "1973-03-03T09:46:40Z", 100000000000},
        {"999999999999999", "33658-09-27T01:46:39Z", 999999999999999},
        {"1000000000000000", "2001-09-09T01:46:40Z", 1000000000000},
        {"20240102", "1970-08-23T06:15:02Z", 20240102000},
        {"0x10", "1970-01-01T00:00:16Z", 16000},
        {" \n1704164645\t", "2024-01-02T03:04:05Z", 1704164645000},
        // ISO-8601 internet date-time, with and without a fraction
        {"2024-01-02T03:04:05.678Z", "2024-01-02T03:04:05Z", 1704164645678},
        {"2024-01-02T03:04:05.6Z", "2024-01-02T03:04:05Z", 1704164645600},
        {"2024-01-02T03:04:05.123456+03:00", "2024-01-02T00:04:05Z", 1704153845123},
        {"2024-01-02T03:04:05+03:00", "2024-01-02T00:04:05Z", 1704153845000},
        {"2024-01-02T03:04:05-05:30", "2024-01-02T08:34:05Z", 1704184445000},
        {"0000-03-01T00:00:00Z", "0001-03-01T00:00:00Z", -62162035200000}, // 1 BC by its era year
        // RFC 2822 and the plain patterns
        {"Tue, 02 Jan 2024 03:04:05 +0000", "2024-01-02T03:04:05Z", 1704164645000},
        {"Tue, 2 Jan 2024 03:04:05 +0000", "2024-01-02T03:04:05Z", 1704164645000},
        {"Tue, 02 Jan 2024 03:04:05 -0130", "2024-01-02T04:34:05Z", 1704170045000},
        {"tue, 02 JAN 2024 03:04:05 +0000", "2024-01-02T03:04:05Z", 1704164645000}, // names in any case
        {"Fri, 02 Jan 2024 03:04:05 +0000", "2024-01-02T03:04:05Z", 1704164645000}, // the date decides
        {"2024-01-02 03:04:05 +0300", "2024-01-02T00:04:05Z", 1704153845000},
        {"2024-01-02 03:04:05", "2024-01-02T03:04:05Z", 1704164645000},
        {"2024-01-02T03:04:05", "2024-01-02T03:04:05Z", 1704164645000},
        {"2024-01-02", "2024-01-02T00:00:00Z", 1704153600000},
        {"1582-10-10", "1582-10-10T00:00:00Z", -12219724800000}, // proleptic Gregorian
    };
    for (const char* zone : {"UTC", "Europe/Istanbul", "America/New_York"}) {
        const ScopedTZ scoped(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.text);
            const TimestampReport report = Engine::parseTimestamp(c.text, kReference);
            EXPECT_EQ(report.iso8601UTC, c.iso8601UTC);
            EXPECT_EQ(report.unixMilliseconds, c.unixMilliseconds);
        }
    }
    // The fraction stays in date but not in unixSeconds: 1704164645.5 gives 1704164645 whole
    // seconds and 500 in the millisecond count.
    const TimestampReport half = Engine::parseTimestamp("1704164645.5", kReference);
    EXPECT_EQ(half.unixSeconds, 1704164645);
    EXPECT_EQ(half.date, Date{1704164645.5});
}

TEST(TimestampEngine, RejectsWhatNoReaderAccepts) {
    // 9.3e21 is at least 1e15, so it is taken as microseconds, which is 9.3e18 milliseconds, above
    // the 64-bit maximum of about 9.22e18. Negative values and negative exponents are not read as
    // epochs at all.
    const struct {
        const char* text;
        const char* description;
    } cases[] = {
        {"", "Timestamp Error: Input is empty."},
        {"  \n", "Timestamp Error: Input is empty."},
        {"yesterday", "Timestamp Error: Unrecognized timestamp format 'yesterday'. Try Unix epoch, ISO-8601, "
                      "or RFC-2822."},
        {"-86400",
         "Timestamp Error: Unrecognized timestamp format '-86400'. Try Unix epoch, ISO-8601, or RFC-2822."},
        {"1e-3",
         "Timestamp Error: Unrecognized timestamp format '1e-3'. Try Unix epoch, ISO-8601, or RFC-2822."},
        // out of range: never converted to a 64-bit integer
        {"inf", "Timestamp Error: Timestamp 'inf' is out of range."},
        {"nan", "Timestamp Error: Timestamp 'nan' is out of range."},
        {"1e300", "Timestamp Error: Timestamp '1e300' is out of range."},
        {"1e400", "Timestamp Error: Timestamp '1e400' is out of range."},
        {"9.3e21", "Timestamp Error: Timestamp '9.3e21' is out of range."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(messageOf(c.text), c.description);
    }
    // Strict readers: impossible fields, other shapes and letter cases, trailing text.
    const char* unrecognized[] = {
        "2024-02-30",
        "2023-02-29 00:00:00",
        "2024-01-02 24:00:00",
        "2024-01-02 03:04:60",
        "2024-01-02t03:04:05z",
        "2024-01-02T03:04:05+0300",
        "2024-01-02T03:04:05.Z",
        "2024-1-2",
        "24-01-02x",
        "2024-01-02 03:04:05 EST",
        "Tue 02 Jan 2024 03:04:05 +0000",
        "Tue, 02 Jan 2024 03:04:05 +0000 x",
        "Mon, 31 Feb 2024 03:04:05 +0000",
        "1704164645s",
        "0x",
        "++1",
    };
    // Every strict-reader failure gets the same unrecognized message, quoting the text as typed.
    for (const char* text : unrecognized) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf(text), std::string("Timestamp Error: Unrecognized timestamp format '") + text +
                                       "'. Try Unix epoch, ISO-8601, or RFC-2822.");
    }
}

// The local forms follow TZ at each call, across a daylight-saving change.
TEST(TimestampEngine, FormsInEachZone) {
    // New York's pairs sit one second apart. 1710053999 to 1710054000 jumps from 01:59:59 at
    // -05:00 to 03:00:00 at -04:00, and 1730613599 to 1730613600 falls back from 01:59:59 at
    // -04:00 to 01:00:00 at -05:00. Istanbul reads as GMT+3 rather than a letter abbreviation.
    const struct {
        const char* zone;
        double instant;
        const char* iso8601Local;
        const char* localReadable;
    } cases[] = {
        {"UTC", 1704164645.678, "2024-01-02T03:04:05Z", "2024-01-02 03:04:05 UTC"},
        {"Europe/Istanbul", 1704164645.678, "2024-01-02T06:04:05+03:00", "2024-01-02 06:04:05 GMT+3"},
        {"America/New_York", 1704164645.678, "2024-01-01T22:04:05-05:00", "2024-01-01 22:04:05 EST"},
        {"America/New_York", 1710053999, "2024-03-10T01:59:59-05:00", "2024-03-10 01:59:59 EST"},
        {"America/New_York", 1710054000, "2024-03-10T03:00:00-04:00", "2024-03-10 03:00:00 EDT"},
        {"America/New_York", 1730613599, "2024-11-03T01:59:59-04:00", "2024-11-03 01:59:59 EDT"},
        {"America/New_York", 1730613600, "2024-11-03T01:00:00-05:00", "2024-11-03 01:00:00 EST"},
        {"Europe/Istanbul", 1710054000, "2024-03-10T10:00:00+03:00", "2024-03-10 10:00:00 GMT+3"},
        {"UTC", 1710054000, "2024-03-10T07:00:00Z", "2024-03-10 07:00:00 UTC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.iso8601Local);
        const ScopedTZ zone(c.zone);
        // The date equals the reference, so the relative phrase is "Just now" in every case.
        const TimestampReport report = Engine::formatTimestamp(Date{c.instant}, Date{c.instant});
        EXPECT_EQ(report.iso8601Local, c.iso8601Local);
        EXPECT_EQ(report.localReadable, c.localReadable);
        // The UTC forms never move.
        EXPECT_EQ(report.rfc2822.substr(report.rfc2822.size() - 5), "+0000");
        EXPECT_EQ(report.utcReadable.substr(report.utcReadable.size() - 4), " UTC");
        EXPECT_EQ(report.relativeEN, "Just now");
    }
    // Under Istanbul a UTC text fills the whole report: the UTC forms keep the typed clock time,
    // the local forms shift to +03:00, and the milliseconds keep the fraction.
    const ScopedTZ istanbul("Europe/Istanbul");
    const TimestampReport report = Engine::parseTimestamp("2024-01-02T03:04:05.678Z", kReference);
    const TimestampReport expected{Date{1704164645.678},
                                   1704164645,
                                   1704164645678,
                                   "2024-01-02T03:04:05Z",
                                   "2024-01-02T06:04:05+03:00",
                                   "Tue, 02 Jan 2024 03:04:05 +0000",
                                   "2024-01-02 03:04:05 UTC",
                                   "2024-01-02 06:04:05 GMT+3",
                                   "Just now",
                                   "\xC5\x9Eimdi"};
    EXPECT_EQ(report, expected);
}

// Child exit status meaning no namespace could be made; the parent turns it into a skip.
constexpr int cannotIsolate = 77;

// In a private mount namespace with the folder given as /etc (its localtime a copy of Istanbul's zone),
// without TZ: the local time follows /etc/localtime replaced by New York's. 77 where no namespace is made.
VEDERIRUR_TEST_CHILD(LocalZoneFollowsAReplacedLocaltime) {
    namespace fs = std::filesystem;
    // Mounts become private recursively before the bind, so binding the folder over /etc stays
    // inside this namespace instead of propagating to the rest of the system.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(args.at(0).c_str(), "/etc", nullptr, MS_BIND, nullptr) != 0)
        return cannotIsolate;
    ::unsetenv("TZ");
    // With TZ just removed, each call resolves the zone from /etc/localtime.
    const auto localReadable = [] {
        // Past the quarter second for which a look at /etc/localtime is reused.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Engine::formatTimestamp(kReference, kReference).localReadable;
    };
    const std::string before = localReadable();
    // Overwriting the contents in place mirrors a copied localtime file, and any failure lands in
    // this code instead of throwing.
    std::error_code error;
    fs::copy_file("/usr/share/zoneinfo/America/New_York", "/etc/localtime",
                  fs::copy_options::overwrite_existing, error);
    const std::string after = localReadable();
    // Exit 0 needs a working copy and kReference read as Istanbul time before and New York time
    // after; anything else exits 1.
    return !error && before == "2024-01-02 06:04:05 GMT+3" && after == "2024-01-01 22:04:05 EST" ? 0 : 1;
}

// Without TZ the zone comes from /etc/localtime, which some systems keep as a copied file rather than a
// link: replacing its contents must show at the next call. A child process gets its own /etc through a
// private mount namespace, which needs root.
TEST(TimestampEngine, FollowsACopiedLocaltimeFile) {
    namespace fs = std::filesystem;
    const fs::path zoneinfo = "/usr/share/zoneinfo";
    // Making the namespace needs root, and switching zones needs both zone files.
    if (::geteuid() != 0 || !fs::exists(zoneinfo / "Europe/Istanbul") ||
        !fs::exists(zoneinfo / "America/New_York"))
        GTEST_SKIP() << "needs root and the system zone files";
    VedeRirurTest::TempDir dir;
    // The folder holds only a copy of Istanbul's zone named localtime. The child receives its path
    // as its first argument and mounts it as /etc.
    fs::copy_file(zoneinfo / "Europe/Istanbul", dir.path() / "localtime");
    const int status = VedeRirurTest::runChild("LocalZoneFollowsAReplacedLocaltime", {dir.path().string()});
    if (status == cannotIsolate)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "the local zone did not follow the replaced /etc/localtime";
}

TEST(TimestampEngine, RelativePhrases) {
    // Phrases floor to the largest unit and say "ago" or "in" by sign. 4.4 seconds either way is
    // just now, but 5 is counted; 119 seconds is one minute and 86399 is 23 hours. A year is
    // 31536000 seconds, so a thousand of them still read in years.
    const struct {
        double offset; // date minus reference
        const char* en;
        const char* tr;
    } cases[] = {
        {-4.4, "Just now", "\xC5\x9Eimdi"},
        {4.4, "Just now", "\xC5\x9Eimdi"},
        {-5, "5 seconds ago", "5 saniye \xC3\xB6nce"},
        {-59, "59 seconds ago", "59 saniye \xC3\xB6nce"},
        {-60, "1 minute ago", "1 dakika \xC3\xB6nce"},
        {-119, "1 minute ago", "1 dakika \xC3\xB6nce"},
        {-120, "2 minutes ago", "2 dakika \xC3\xB6nce"},
        {3600, "in 1 hour", "1 saat sonra"},
        {-86399, "23 hours ago", "23 saat \xC3\xB6nce"},
        {172800, "in 2 days", "2 g\xC3\xBCn sonra"},
        {-31536000, "1 year ago", "1 y\xC4\xB1l \xC3\xB6nce"},
        {-31536000.0 * 1000, "1000 years ago", "1000 y\xC4\xB1l \xC3\xB6nce"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        const TimestampReport report = Engine::formatTimestamp(Date{1704164645 + c.offset}, Date{1704164645});
        EXPECT_EQ(report.relativeEN, c.en);
        EXPECT_EQ(report.relativeTR, c.tr);
    }
}

// 9.3e15 seconds is 9.3e18 milliseconds, above the 64-bit maximum of about 9.22e18, and throws.
// 9.2e15 stays inside and formats with a nine-digit year. Infinities, NaN and both signs of 1e300
// throw as well.
TEST(TimestampEngine, FormattingRefusesUnrepresentableInstants) {
    for (const double seconds : {1e300, -1e300, 9.3e15, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(Engine::formatTimestamp(Date{seconds}, kReference), VedeRirurError);
    }
    const TimestampReport far = Engine::formatTimestamp(Date{9.2e15}, kReference);
    EXPECT_EQ(far.iso8601UTC, "291538364-04-06T11:33:20Z");
    // A negative instant in year one formats with a zero-padded four-digit year.
    EXPECT_EQ(Engine::formatTimestamp(Date{-62135683200}, kReference).utcReadable, "0001-12-31 00:00:00 UTC");
}

// The hand-written readers agree with ICU's en_US_POSIX readers wherever they decide by themselves.
TEST(TimestampEngine, FastReadersAgreeWithICU) {
    using Cache = TimestampFormatterCache;
    // The texts cover both ends of the four-digit year range, leap and non-leap century years,
    // offsets, a GMT suffix and malformed shapes. Each reader therefore meets texts it must
    // accept, reject or leave undecided.
    const char* texts[] = {
        "Tue, 02 Jan 2024 03:04:05 +0000",
        "Tue, 2 Jan 2024 03:04:05 +0000",
        "Sun, 29 Feb 2024 23:59:59 -1200",
        "Tue, 02 Jan 0001 03:04:05 +0000",
        "Tue, 02 Jan 2024 03:04:05 GMT",
        "2024-01-02 03:04:05 +0300",
        "2024-01-02 03:04:05 -0000",
        "2024-01-02 03:04:05",
        "2024-01-02T03:04:05",
        "2024-01-02",
        "1600-02-29",
        "1900-02-29",
        "0000-01-01",
        "9999-12-31 23:59:59",
        "2024-13-01",
        "yesterday",
        "-2024-01-02",
        "2024-01-02  03:04:05",
        "2024-01-02 3:04:05",
        "1234",
        "x, y",
        "+2024-01-02",
        "2024-01-02T03:04:05+03:00",
        "Wed, 31 Dec 1969 23:59:59 +2359",
    };
    for (const char* text : texts) {
        // Every reader meets every text; results that are neither instant nor rejected are left
        // uncompared.
        for (const Cache::Reader reader : Cache::allReaders) {
            SCOPED_TRACE(std::string(text) + " reader " + std::to_string(static_cast<int>(reader)));
            const Cache::FastRead fast = Cache::readFast(reader, text);
            const std::optional<double> icu = Cache::shared().readWithICU(reader, text);
            // An accepted text must give exactly ICU's seconds, and a rejected one must be refused
            // by ICU as well.
            if (fast.kind == Cache::FastRead::Kind::instant) {
                EXPECT_EQ(icu, fast.seconds);
            } else if (fast.kind == Cache::FastRead::Kind::rejected) {
                EXPECT_EQ(icu, std::nullopt);
            }
        }
    }
}

} // namespace
