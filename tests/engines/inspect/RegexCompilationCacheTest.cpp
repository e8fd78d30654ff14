/*
 * Checks RegexCompilationCache on its own: capacity clamped to at least one, least-recently-used
 * eviction, pattern plus option bits as the key, compile errors thrown and not stored, and use
 * from several threads. Stats read as count, hits and misses, and clear empties the entries and
 * the counters alike.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "inspect/RegexCompilationCache.h"

using namespace VedeRirurCore;

namespace {

using Stats = RegexCompilationCache::Stats;

TEST(RegexCompilationCacheTest, CapacityIsAtLeastOne) {
    // Zero or negative capacities become one; the engine's shared cache holds 32 patterns.
    EXPECT_EQ(RegexCompilationCache(0).capacity(), 1);
    EXPECT_EQ(RegexCompilationCache(-5).capacity(), 1);
    EXPECT_EQ(RegexCompilationCache(2).capacity(), 2);
    EXPECT_EQ(InspectAndTestEngine::regexCache().capacity(), 32);
}

// Traced with room for two: A and B miss, then A hits and becomes the most recent, so C evicts B.
// A and C then hit, and B misses again.
TEST(RegexCompilationCacheTest, LeastRecentlyUsedIsEvicted) {
    RegexCompilationCache cache(2);
    const auto a = cache.regex("A", 0);
    cache.regex("B", 0);
    EXPECT_EQ(cache.regex("A", 0), a); // hit: A is now used after B
    EXPECT_EQ(cache.stats(), (Stats{2, 1, 2}));
    cache.regex("C", 0); // evicts B
    EXPECT_EQ(cache.stats(), (Stats{2, 1, 3}));
    EXPECT_EQ(cache.regex("A", 0), a);
    cache.regex("C", 0);
    EXPECT_EQ(cache.stats(), (Stats{2, 3, 3}));
    cache.regex("B", 0); // compiled again
    EXPECT_EQ(cache.stats(), (Stats{2, 3, 4}));

    cache.clear();
    EXPECT_EQ(cache.stats(), (Stats{0, 0, 0}));
    // a still holds the old compiled pattern, so the compile after clear returns a different
    // object.
    EXPECT_NE(cache.regex("A", 0), a);
}

TEST(RegexCompilationCacheTest, OptionsAreKeysAndErrorsAreNotCached) {
    RegexCompilationCache cache(8);
    cache.regex("x", 0);
    cache.regex("x", RegexOptions::caseInsensitive);
    cache.regex("x", 0);
    // "x" with and without caseInsensitive makes two entries; the third call hits the first.
    EXPECT_EQ(cache.stats(), (Stats{2, 1, 2}));

    // The bad pattern throws on both attempts, so the failure is not remembered and adds no hit or
    // miss.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            cache.regex("(", 0);
            FAIL() << "an unbalanced pattern compiled";
        } catch (const VedeRirurError& error) {
            EXPECT_EQ(error.errorCase(), VedeRirurError::Case::invalidInput);
            EXPECT_NE(error.message().find("parentheses"), std::string::npos) << error.message();
        }
    }
    EXPECT_EQ(cache.stats(), (Stats{2, 1, 2}));
}

// Eight threads share one small cache and the evaluation path; run under the sanitizers this shows the
// bookkeeping and the shared compiled patterns are used safely.
TEST(RegexCompilationCacheTest, SharedFromEightThreads) {
    RegexCompilationCache cache(4);
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Ten patterns cycling through a capacity of four keep evicting entries that other
                // threads may still hold.
                const int n = (round * 7 + t) % 10;
                const std::string pattern = "(a{" + std::to_string(n) + "})b";
                auto compiled = cache.regex(pattern, 0);
                UErrorCode status = U_ZERO_ERROR;
                const icu::UnicodeString input = icu::UnicodeString::fromUTF8(std::string(n, 'a') + "b");
                // Each thread makes its own matcher from the shared compiled pattern.
                std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(input, status));
                if (U_FAILURE(status) || !matcher->matches(status) || compiled->groupCount != 1)
                    ++wrong;

                // evaluateRegex goes through the engine's shared cache, not this one, and
                // alternates case-insensitivity each round, so it is left out of the counts
                // checked below.
                const auto result =
                    InspectAndTestEngine::evaluateRegex(pattern, "x" + std::string(n, 'a') + "b", "<$1>",
                                                        RegexFlags{round % 2 == 0, false, false});
                if (result.matches.size() != 1 || result.replacedText != "x<" + std::string(n, 'a') + ">")
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    const Stats stats = cache.stats();
    EXPECT_LE(stats.count, 4);
    // Every direct call counts exactly once as a hit or a miss: 8 threads times 300 rounds.
    EXPECT_EQ(stats.hits + stats.misses, kThreads * kRounds);
}

} // namespace
