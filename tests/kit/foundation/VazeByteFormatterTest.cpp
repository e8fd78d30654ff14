/*
 * Table tests for VazeByteFormatter's text helpers: byte counts, durations, rates, savings
 * percentages and CSV fields. A last test confirms that the process C locale does not change the
 * decimal separator. The tables pin down the rules. Units step by 1000. Values below GB show one
 * decimal, and GB and above show two. TB is the top unit for counts and GB the top unit for rates.
 * Each loop streams the input into the failure message.
 */
#include "foundation/VazeByteFormatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace VevoZov;

namespace {

TEST(VazeByteFormatterTest, ByteCounts) {
    // Negative counts give "0 B". The unit is picked before rounding, so 999,999 shows as "1000.0
    // KB", not MB. The int64 maximum, about 9.223372037e18 bytes, is 9223372.036… TB, which shows
    // as "9223372.04 TB".
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "0 B"},
        {std::numeric_limits<std::int64_t>::min(), "0 B"},
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1.0 KB"},
        {1050, "1.1 KB"}, // 1.05 is just above the tie in binary
        {1250, "1.2 KB"}, // an exact tie rounds to even, as printf does
        {1536, "1.5 KB"},
        {999'949, "999.9 KB"},
        {999'999, "1000.0 KB"},
        {1'000'000, "1.0 MB"},
        {999'999'999, "1000.0 MB"},
        {1'000'000'000, "1.00 GB"},
        {999'999'999'999, "1000.00 GB"},
        {1'500'000'000'000, "1.50 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.04 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(VazeByteFormatter::format(bytes), text) << bytes;
}

TEST(VazeByteFormatterTest, Durations) {
    const double inf = std::numeric_limits<double>::infinity();
    // Seconds round to the nearest whole, with halves going up. So 3599.5 becomes 3600 and
    // switches to the hour form. Hours never wrap into days. The top clamp is the int64 maximum:
    // 9223372036854775807 s is 2562047788015215 h plus 1807 s, which gives 30:07.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},
        {-10, "00:00"},
        {-0.4, "00:00"},
        {59.4, "00:59"},
        {59.5, "01:00"},
        {60, "01:00"},
        {3599, "59:59"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {3661, "1:01:01"},
        {86'400, "24:00:00"},
        {90'000, "25:00:00"},
        // Beyond what 64 bits hold: no undefined conversion, a clamp.
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {-inf, "00:00"},
        {-1e300, "00:00"},
        {inf, "2562047788015215:30:07"},
        {1e300, "2562047788015215:30:07"},
        {9223372036854775807.0, "2562047788015215:30:07"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(VazeByteFormatter::formatDuration(seconds), text) << seconds;
}

TEST(VazeByteFormatterTest, RatesAndSavings) {
    // Below 1000 the rate rounds to whole B/s, so 999.6 gives "1000 B/s" and stays in B/s. Unlike
    // durations, infinity is not clamped and prints as "inf GB/s".
    const std::pair<double, const char*> rates[] = {
        {-1, "0 B/s"},
        {std::numeric_limits<double>::quiet_NaN(), "0 B/s"},
        {0, "0 B/s"},
        {512, "512 B/s"},
        {0.5, "1 B/s"},
        {999.4, "999 B/s"},
        {999.6, "1000 B/s"},
        {1000, "1.0 KB/s"},
        {999'999, "1000.0 KB/s"},
        {2'500'000, "2.5 MB/s"},
        {3'000'000'000, "3.00 GB/s"},
        {5e15, "5000000.00 GB/s"},
        {std::numeric_limits<double>::infinity(), "inf GB/s"},
    };
    for (const auto& [rate, text] : rates)
        EXPECT_EQ(VazeByteFormatter::formatRate(rate), text) << rate;

    struct Saving {
        std::int64_t original, optimized;
        double percent;
    };
    // The percent is (original − optimized) / original × 100. So 3 → 1 gives 66.67, a larger
    // optimized size gives a negative value, and an original of 0 or less gives 0. The int64 max →
    // min case expects 200, so the difference must not overflow.
    const Saving savings[] = {
        {0, 0, 0},
        {-5, 1, 0},
        {200, 150, 25},
        {100, 150, -50},
        {100, 0, 100},
        {3, 1, 200.0 / 3.0},
        {1, -1, 200},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 200},
    };
    for (const Saving& s : savings)
        EXPECT_DOUBLE_EQ(VazeByteFormatter::savingsPercent(s.original, s.optimized), s.percent)
            << s.original << " -> " << s.optimized;
}

TEST(VazeByteFormatterTest, CsvSafeFields) {
    // Each field is wrapped in double quotes, and inner quotes are doubled. A leading =, @, -, +,
    // tab or lone CR gets a ' prefix. A field starting with CR LF or with a quote gets no prefix.
    const std::pair<QString, QString> cases[] = {
        {"abc", "\"abc\""},
        {"", "\"\""},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"=1+1", "\"'=1+1\""},
        {"@x", "\"'@x\""},
        {"-3", "\"'-3\""},
        {"+4", "\"'+4\""},
        {"\tindented", "\"'\tindented\""},
        {"\rreturn", "\"'\rreturn\""},
        {"\r\nline", "\"\r\nline\""},
        {"a=b", "\"a=b\""},
        {"say \"\"hi", "\"say \"\"\"\"hi\""},
        {"\"=x", "\"\"\"=x\""},
        // "=" with a combining mark is still "=" to a spreadsheet, so the field is defused.
        {QString::fromUtf8("=\u0301SUM(A1)"), QString::fromUtf8("\"'=\u0301SUM(A1)\"")},
        {QString::fromUtf8("-\u20dd1"), QString::fromUtf8("\"'-\u20dd1\"")},
        {QString::fromUtf8("é=1"), QString::fromUtf8("\"é=1\"")},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(VazeByteFormatter::csvSafeField(text), field) << text.toStdString();
}

// The C locale functions are never used for number text: a German or Turkish process locale changes nothing.
TEST(VazeByteFormatterTest, ProcessLocaleChangesNothing) {
    // Run under LC_ALL=de_DE.UTF-8, the test main's QApplication has made printf write "1,5": the trap is
    // live.
    const char* requested = std::getenv("LC_ALL");
    // Only when run under this locale does the test first show snprintf writing "1,5". That proves
    // the comma trap is active before the formatter is checked.
    if (requested && std::string_view(requested) == "de_DE.UTF-8") {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        EXPECT_STREQ(printed, "1,5");
        EXPECT_EQ(VazeByteFormatter::format(1536), "1.5 KB");
    }
    // The locale name is copied into a string because setlocale may reuse its returned buffer. It
    // is restored below so later tests run under the starting locale.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
        // Locales not installed on the host are skipped.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        EXPECT_EQ(VazeByteFormatter::format(1536), "1.5 KB");
        EXPECT_EQ(VazeByteFormatter::format(1'500'000'000'000), "1.50 TB");
        EXPECT_EQ(VazeByteFormatter::formatRate(2'500'000), "2.5 MB/s");
        EXPECT_EQ(VazeByteFormatter::formatDuration(3661), "1:01:01");
    }
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
