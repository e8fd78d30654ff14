/*
 * Tests GeneratorsEngine: clamping of counts and lengths, UUID v4 text forms, ULID encoding,
 * decoding and monotonic counting under one clock and many threads, NanoID alphabets counted by
 * grapheme, password character sets with their entropy and strength labels, lorem ipsum layout,
 * and QR code images and PNG output. Helpers in the anonymous namespace read a ULID's 80-bit
 * random part, check that one ULID is the next count after another, compute a chi-square statistic
 * and a bound for the uniformity checks, read a PNG's width from its header, and decode a PNG by
 * running zbarimg through a pipe. Calls to generateULID and generateULIDs share one monotonic
 * state across the process, as the batch test shows by carrying a later time part into an earlier
 * date's call.
 */
#include "generators/GeneratorsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/UnicodeText.h"

using namespace VedeRirurCore;
namespace GE = VedeRirurCore::GeneratorsEngine;

namespace {

// Crockford base-32 digits in ascending value, so a character's index is its 5-bit value; they are
// also in ascending ASCII order, which makes string order of equal-length ULIDs match numeric
// order.
constexpr std::string_view crockford = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The 80-bit random part of a ULID text as (high 40 bits, low 40 bits).
std::pair<std::uint64_t, std::uint64_t> randomPart(const std::string& ulid) {
    // Reads 8 characters starting at from as one base-32 number, 8 × 5 = 40 bits; the 10 time
    // characters come first, so characters 10 to 17 and 18 to 25 are the two halves. Every
    // character must be in the alphabet, since find would otherwise add npos.
    auto half = [&](std::size_t from) {
        std::uint64_t value = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            value = value * 32 + crockford.find(ulid[i]);
        return value;
    };
    return {half(10), half(18)};
}

// True when after's 80-bit random part is before's plus one, worked in 40-bit halves: the low half
// wraps modulo 2^40 and the high half gains one only on that wrap. Example: low 2^40 − 1 with high
// 5 is followed by low 0 with high 6. The time parts are not compared.
bool isSuccessor(const std::string& before, const std::string& after) {
    auto [h0, l0] = randomPart(before);
    auto [h1, l1] = randomPart(after);
    const std::uint64_t mod = std::uint64_t{1} << 40;
    return (l0 + 1) % mod == l1 && h1 == h0 + (l0 + 1 == mod ? 1 : 0);
}

// Pearson's statistic for observed counts against a uniform expectation.
double chiSquare(const std::map<std::string, std::size_t>& counts, std::size_t bins, std::size_t total) {
    // Each bin expects total/bins draws; with 64 bins and 192,000 characters that is 3,000.
    const double expected = static_cast<double>(total) / static_cast<double>(bins);
    double sum = 0;
    for (const auto& [key, count] : counts)
        sum += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) / expected;
    // An unseen bin has count 0 and adds (0 − e)²/e = e. Example: 3 bins and 300 draws with counts
    // 110 and 90 give 1 + 1 + 100 = 102.
    sum += static_cast<double>(bins - counts.size()) * expected; // bins never seen
    return sum;
}

// A bound that a uniform source passes except with probability about 1e-9, for df degrees of freedom
// (Wilson–Hilferty approximation with z = 6).
double chiSquareBound(double df) {
    const double z = 6.0;
    const double a = 2.0 / (9.0 * df);
    // Example: for df = 63, a ≈ 0.00353, the bracket is about 1.3528, and its cube times 63 gives
    // a bound near 156, against a mean of 63.
    return df * std::pow(1 - a + z * std::sqrt(a), 3);
}

// Writes the PNG to qr.png in dir, replacing any earlier one, runs zbarimg on it with stderr
// discarded, and returns everything it printed; -Sbinary asks for the symbol's stored bytes rather
// than converted text. A failed popen or a non-zero exit status gives nullopt, which then shows as
// a mismatch against the expected text.
std::optional<std::string> zbarDecode(const std::vector<std::uint8_t>& png,
                                      const std::filesystem::path& dir) {
    const auto file = dir / "qr.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string command = "zbarimg --quiet --raw -Sbinary '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

// A PNG starts with an 8-byte signature and then the IHDR chunk's 4-byte length and 4-byte type,
// so the width is the big-endian 32-bit value in bytes 16 to 19. The data must hold at least 20
// bytes.
std::uint32_t pngWidth(const std::vector<std::uint8_t>& png) {
    return std::uint32_t{png[16]} << 24 | std::uint32_t{png[17]} << 16 | std::uint32_t{png[18]} << 8 |
           png[19];
}

} // namespace

// Batch sizes clamp to 1..100 and character lengths to 4..128, as the table reads: −7 and 0 give 1
// and 4, while 129 and 500 give 100 and 128. Lorem ipsum paragraphs and sentences are clamped as
// well.
TEST(GeneratorsEngineTest, CountsAndLengthsAreClamped) {
    struct Case {
        std::int64_t requested;
        std::size_t batch;      // UUIDs and ULIDs
        std::size_t characters; // NanoIDs and passwords
    };
    const Case cases[] = {{-7, 1, 4},      {0, 1, 4},       {2, 2, 4},      {7, 7, 7},
                          {100, 100, 100}, {129, 100, 128}, {500, 100, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(GE::generateUUIDs(c.requested, true, false).size(), c.batch);
        EXPECT_EQ(GE::generateULIDs(c.requested, Date::now()).size(), c.batch);
        EXPECT_EQ(GE::generateNanoID(c.requested, "").size(), c.characters);
        EXPECT_EQ(GE::generatePassword(c.requested, true, true, true, true, false).password.size(),
                  c.characters);
    }
    // Zero paragraphs and zero sentences still give one paragraph holding just the first sentence.
    EXPECT_EQ(GE::generateLoremIpsum(0, 0), "Lorem ipsum dolor sit amet, consectetur adipiscing elit.");
    const std::string twenty = GE::generateLoremIpsum(20, 1);
    // Paragraphs are joined by a blank line with no trailing newline, so 22 newlines means 11
    // joins and 12 paragraphs: 20 was clamped to 12.
    EXPECT_EQ(std::count(twenty.begin(), twenty.end(), '\n'), 2 * 11);
    const std::string elevenSentences = GE::generateLoremIpsum(1, 11);
    // With one full stop per sentence, 10 of them means 11 sentences were clamped to 10.
    EXPECT_EQ(std::count(elevenSentences.begin(), elevenSentences.end(), '.'), 10);
}

// Each text form gets 100 UUIDs, checked for length, hyphen places, hex case, the version and
// variant digits, and that none repeats.
TEST(GeneratorsEngineTest, UUIDTextForms) {
    struct Case {
        bool uppercase;
        bool stripHyphens;
        std::size_t length;
    };
    for (const Case& c :
         {Case{true, false, 36}, Case{false, false, 36}, Case{true, true, 32}, Case{false, true, 32}}) {
        SCOPED_TRACE(std::to_string(c.uppercase) + std::to_string(c.stripHyphens));
        std::set<std::string> seen;
        for (const std::string& uuid : GE::generateUUIDs(100, c.uppercase, c.stripHyphens)) {
            ASSERT_EQ(uuid.size(), c.length);
            // Only the requested case passes, so the lowercase form rejects A to F.
            const std::string hexDigits = c.uppercase ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string digits;
            for (std::size_t i = 0; i < uuid.size(); ++i) {
                // In the 36-character form hyphens sit at 8, 13, 18 and 23, giving groups of 8, 4,
                // 4, 4 and 12 hex digits. They are skipped so that digits holds the same 32 digits
                // in both forms.
                if (!c.stripHyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
                    ASSERT_EQ(uuid[i], '-') << uuid;
                    continue;
                }
                ASSERT_NE(hexDigits.find(uuid[i]), std::string::npos) << uuid;
                digits.push_back(uuid[i]);
            }
            EXPECT_EQ(digits[12], '4') << uuid; // version 4
            // The 17th hex digit carries the variant bits 10, which leaves only 8, 9, a or b.
            EXPECT_NE(std::string(c.uppercase ? "89AB" : "89ab").find(digits[16]), std::string::npos) << uuid;
            seen.insert(uuid);
        }
        EXPECT_EQ(seen.size(), 100u);
    }
}

TEST(GeneratorsEngineTest, ULIDTimePartAndDecoding) {
    const std::string ulid = GE::detail::encodeULID(1'700'000'000'000, {});
    // 1,700,000,000,000 ms fills the ten time characters, and the all-zero random part gives
    // sixteen zeros; decoding gives back 1,700,000,000 seconds.
    EXPECT_EQ(ulid, "01HF7YAT000000000000000000");
    EXPECT_EQ(GE::decodeULIDTimestamp(ulid), Date{1'700'000'000.0});
    // Eighty one-bits make sixteen base-32 digits of value 31, the last alphabet character.
    EXPECT_EQ(GE::detail::encodeULID(
                  0, GE::detail::ULIDRandom{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
              "0000000000ZZZZZZZZZZZZZZZZ");

    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Decoding accepts lowercase and surrounding whitespace and reads only the time part. The
    // trimmed text must still be exactly 26 alphabet characters, so I, L, O, U and non-ASCII
    // letters are rejected rather than mapped. The last case is the largest 48-bit time, 2^48 − 1
    // = 281,474,976,710,655 ms; its first digit is 7 because 10 digits hold 50 bits, two more than
    // the time needs.
    const Case cases[] = {
        {"01hf7yat000000000000000000", 1'700'000'000.0},
        {"  01HF7YAT000000000000000000\n", 1'700'000'000.0},
        {"01HF7YAT00!!!!!!!!!!!!!!!!", 1'700'000'000.0}, // the random part is not read
        {"01HF7YAT00000000000000000", std::nullopt},     // 25 characters
        {"01HF7YAT0000000000000000000", std::nullopt},   // 27
        {"01HF7YAT0I000000000000000", std::nullopt},
        {"01HF7YAT0I0000000000000000", std::nullopt},
        {"01HF7YAT0L0000000000000000", std::nullopt},
        {"01HF7YAT0O0000000000000000", std::nullopt},
        {"01HF7YAT0U0000000000000000", std::nullopt},
        {"01HF7YAT0\u00e90000000000000000", std::nullopt},
        {"7ZZZZZZZZZ0000000000000000", 281'474'976'710.655},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = GE::decodeULIDTimestamp(c.text);
        // Asserting first keeps *c.seconds from being read when only the decoder returned a value.
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->secondsSince1970, *c.seconds);
        }
    }
}

// All three share one time part and count up by one in the random part.
TEST(GeneratorsEngineTest, ULIDBatchesCountUpAndNeverGoBack) {
    // Far enough ahead that no other test has used a later millisecond.
    const Date future{4'000'000'000.0};
    const auto batch = GE::generateULIDs(3, future);
    ASSERT_EQ(batch.size(), 3u);
    for (const std::string& ulid : batch) {
        EXPECT_EQ(ulid.substr(0, 10), batch[0].substr(0, 10));
        EXPECT_EQ(GE::decodeULIDTimestamp(ulid), future);
    }
    EXPECT_TRUE(isSuccessor(batch[0], batch[1]));
    EXPECT_TRUE(isSuccessor(batch[1], batch[2]));

    // An earlier date keeps the later time part and counts on.
    const auto earlier = GE::generateULIDs(2, Date{1'700'000'000.0});
    EXPECT_EQ(earlier[0].substr(0, 10), batch[0].substr(0, 10));
    // The earlier date's call continues the same count, so the state carries over between calls.
    EXPECT_TRUE(isSuccessor(batch[2], earlier[0]));
    EXPECT_TRUE(isSuccessor(earlier[0], earlier[1]));

    // A later date draws fresh bytes.
    const std::string later = GE::generateULID(Date{4'000'000'000.002});
    // 4,000,000,000.002 s is two milliseconds past the batch's time, so the time part changes, and
    // string order follows it.
    EXPECT_GT(later, earlier[1]);
    EXPECT_NE(later.substr(0, 10), earlier[1].substr(0, 10));
}

// All-ones plus one overflows 80 bits: the random part wraps to zero and the carry moves the time
// to the next millisecond, even though next was given the old one.
TEST(GeneratorsEngineTest, ULIDRandomPartCarriesIntoTheTime) {
    const GE::detail::ULIDRandom allOnes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    GE::detail::MonotonicULIDState state(1'700'000'000'000, allOnes);
    const auto [time, random] = state.next(1'700'000'000'000);
    EXPECT_EQ(time, 1'700'000'000'001u);
    EXPECT_EQ(random, GE::detail::ULIDRandom{});
    EXPECT_EQ(GE::detail::encodeULID(time, random), "01HF7YAT010000000000000000");

    // A carry inside the random part.
    GE::detail::MonotonicULIDState partial(5, {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xFF});
    // The ten bytes are big-endian: adding one to 0x01FF in the last two bytes gives 0x0200.
    EXPECT_EQ(partial.next(5).second, (GE::detail::ULIDRandom{0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00}));
}

// Mend: the first ULID of the process for a date at or before 1970 gets fresh random bytes, not 1.
TEST(GeneratorsEngineTest, FirstULIDBefore1970IsNotPredictable) {
    // Two separately built states, apart from the process-wide one, are each asked for time 0.
    GE::detail::MonotonicULIDState first;
    GE::detail::MonotonicULIDState second;
    const auto a = first.next(0);
    const auto b = second.next(0);
    EXPECT_EQ(a.first, 0u);
    // A random part of exactly 1 is what counting up from all zeros would give, so this rules out
    // that start.
    EXPECT_NE(a.second, (GE::detail::ULIDRandom{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The two states draw independently; equal 80-bit draws would be a one-in-2^80 chance.
    EXPECT_NE(a.second, b.second);
    // The next one in that millisecond counts on from it.
    const auto c = first.next(0);
    EXPECT_TRUE(
        isSuccessor(GE::detail::encodeULID(a.first, a.second), GE::detail::encodeULID(c.first, c.second)));
    // Time 0 encodes as ten zero digits.
    EXPECT_EQ(GE::detail::encodeULID(a.first, a.second).substr(0, 10), "0000000000");
}

// Eight threads each make 10,000 ULIDs through the shared generator. Each thread writes only its
// own vector, and every thread is joined before any vector is read.
TEST(GeneratorsEngineTest, ULIDsFromManyThreadsAreUniqueAndIncreasing) {
    constexpr int threads = 8;
    constexpr int perThread = 10'000;
    std::vector<std::vector<std::string>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&made, t] {
            made[static_cast<std::size_t>(t)].reserve(perThread);
            for (int i = 0; i < perThread; ++i)
                made[static_cast<std::size_t>(t)].push_back(GE::generateULID(Date::now()));
        });
    for (auto& worker : workers)
        worker.join();
    std::set<std::string> all;
    for (const auto& list : made) {
        for (std::size_t i = 1; i < list.size(); ++i)
            ASSERT_LT(list[i - 1], list[i]);
        all.insert(list.begin(), list.end());
    }
    // All 80,000 are distinct, so no two threads were handed the same value.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * perThread));
}

// A one-character alphabet can only repeat itself. A length of 1 clamps to 4, counted in
// characters, so the two-byte é appears four times.
TEST(GeneratorsEngineTest, NanoIDAlphabets) {
    EXPECT_EQ(GE::generateNanoID(4, "x"), "xxxx");
    EXPECT_EQ(GE::generateNanoID(1, "\u00e9"), "\u00e9\u00e9\u00e9\u00e9");
    // An empty alphabet falls back to defaultNanoIDAlphabet, and length 0 clamps to 4.
    const std::string id = GE::generateNanoID(0, "");
    ASSERT_EQ(id.size(), 4u);
    for (char c : id)
        EXPECT_NE(GE::defaultNanoIDAlphabet.find(c), std::string_view::npos);
    // Characters are grapheme clusters: "e" with a combining accent is one of two.
    const std::string mixed = GE::generateNanoID(64, "e\u0301a");
    // The 64 is counted in grapheme clusters, so the byte length depends on how many accented e's
    // are drawn.
    EXPECT_EQ(UnicodeText::graphemeCount(mixed), 64u);
    std::string rest = mixed;
    std::size_t accented = 0;
    // Each hit removes e plus the two UTF-8 bytes of U+0301, three bytes in all, so no accented
    // letter is counted twice.
    for (std::size_t pos; (pos = rest.find("e\u0301")) != std::string::npos; rest.erase(pos, 3))
        ++accented;
    EXPECT_EQ(accented + static_cast<std::size_t>(std::count(rest.begin(), rest.end(), 'a')), 64u);
    // Once every accented e is removed, a bare e left over would mean a cluster had been split
    // from its accent.
    EXPECT_EQ(rest.find('e'), std::string::npos);
}

// Each case draws 1,500 strings of 128 characters, 192,000 in all. Every alphabet character must
// appear, nothing else may, and the chi-square statistic must stay under the bound for bins − 1
// degrees of freedom.
TEST(GeneratorsEngineTest, NanoIDAndSingleSetPasswordCharactersAreUniform) {
    struct Case {
        const char* name;
        std::function<std::string()> draw;
        std::size_t bins;
        std::size_t charactersPerDraw;
        std::size_t bytesPerCharacter;
    };
    const Case cases[] = {
        {"default alphabet", [] { return GE::generateNanoID(128, ""); }, 64, 128, 1},
        {"three characters", [] { return GE::generateNanoID(128, "abc"); }, 3, 128, 1},
        {"multi-byte alphabet", [] { return GE::generateNanoID(128, "\u00e4\u00f6\u00fc\u20ac\u00df"); }, 5,
         128, 2},
        {"digits-only passwords",
         [] { return GE::generatePassword(128, false, false, true, false, false).password; }, 10, 128, 1},
        {"symbol-only passwords",
         [] { return GE::generatePassword(128, false, false, false, true, false).password; }, 22, 128, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::size_t> counts;
        std::size_t total = 0;
        for (int draw = 0; draw < 1500; ++draw) {
            const std::string text = c.draw();
            // decodeScalar moves next past one Unicode scalar, so a two-byte letter of the
            // multi-byte alphabet counts as one character.
            for (std::size_t pos = 0; pos < text.size();) {
                std::size_t next = pos;
                UnicodeText::decodeScalar(text, next);
                ++counts[text.substr(pos, next - pos)];
                pos = next;
                ++total;
            }
        }
        EXPECT_EQ(counts.size(), c.bins);
        EXPECT_EQ(total, 1500 * c.charactersPerDraw);
        EXPECT_LT(chiSquare(counts, c.bins, total), chiSquareBound(static_cast<double>(c.bins - 1)));
    }
}

// Entropy is length × log2(pool size), with the length clamped first. From the table: 4 × log2 26
// = 18.802 when nothing is selected, 16 × log2 84 = 102.277 with all four sets, 16 × log2 78 =
// 100.566 with ambiguous characters excluded, 24 × log2 8 = 72 for digits without ambiguous ones,
// and a length of 2 clamped to 4 gives 4 × log2 24 = 18.34.
TEST(GeneratorsEngineTest, PasswordEntropyAndStrength) {
    struct Case {
        std::int64_t length;
        bool upper, lower, digits, symbols, excludeAmbiguous;
        double bits;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {4, false, false, false, false, false, 18.802, "Weak", "Zayıf"},
        {16, true, true, true, true, false, 102.277, "Very Strong", "Çok Güçlü"},
        {16, true, true, true, true, true, 100.566, "Very Strong", "Çok Güçlü"},
        {20, true, true, true, true, false, 127.846, "Very Strong", "Çok Güçlü"},
        {21, true, true, true, true, false, 134.239, "Unbreakable", "Kırılamaz"},
        {12, false, false, true, false, false, 39.863, "Weak", "Zayıf"},
        {13, false, false, true, false, false, 43.185, "Fair", "Orta"},
        {24, false, false, true, false, true, 72.0, "Strong", "Güçlü"},
        {2, false, false, false, false, true, 18.34, "Weak", "Zayıf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + c.en);
        const auto result =
            GE::generatePassword(c.length, c.upper, c.lower, c.digits, c.symbols, c.excludeAmbiguous);
        EXPECT_NEAR(result.entropyBits, c.bits, 0.01);
        EXPECT_EQ(result.strengthEN, c.en);
        EXPECT_EQ(result.strengthTR, c.tr);
    }
    // Labels switch at 40 (Fair), 64 (Strong) and 128 (Unbreakable). Very Strong starts above 72
    // and no later than 90, and a value just below each switch keeps the lower label.
    const std::pair<double, const char*> boundaries[] = {
        {39.999, "Weak"},         {40, "Fair"},        {63.999, "Fair"}, {64, "Strong"}, {90, "Very Strong"},
        {127.999, "Very Strong"}, {128, "Unbreakable"}};
    for (const auto& [bits, label] : boundaries)
        EXPECT_EQ(GE::detail::classifyEntropy(bits).first, label) << bits;
}

// All 32 combinations of the five flags, with bits 1 to 16 standing for upper, lower, digits,
// symbols and exclude in that order.
TEST(GeneratorsEngineTest, PasswordsHoldEverySelectedSet) {
    // The characters that exclude must keep out of every password.
    const std::string ambiguous = "0Oo1lI|";
    for (int flags = 0; flags < 32; ++flags) {
        const bool upper = flags & 1, lower = flags & 2, digits = flags & 4, symbols = flags & 8,
                   exclude = flags & 16;
        SCOPED_TRACE(flags);
        const auto sets = GE::detail::passwordCharacterSets(upper, lower, digits, symbols, exclude);
        // Even an empty selection yields a set, the lowercase one, as the none case below checks.
        ASSERT_FALSE(sets.empty());
        std::string pool;
        for (auto set : sets)
            pool.append(set);
        // At length 4 with up to four sets, each password must hold a character of every selected
        // set and nothing outside their union; there are 200 tries per combination.
        for (int i = 0; i < 200; ++i) {
            const std::string password =
                GE::generatePassword(4, upper, lower, digits, symbols, exclude).password;
            ASSERT_EQ(password.size(), 4u);
            for (auto set : sets)
                ASSERT_NE(password.find_first_of(set), std::string::npos)
                    << password << " lacks one of " << set;
            ASSERT_EQ(password.find_first_not_of(pool), std::string::npos) << password;
            if (exclude) {
                ASSERT_EQ(password.find_first_of(ambiguous), std::string::npos) << password;
            }
        }
    }
    const auto none = GE::detail::passwordCharacterSets(false, false, false, false, true);
    ASSERT_EQ(none.size(), 1u);
    // Lowercase without the ambiguous l and o leaves 24 letters, the pool behind the 18.34-bit
    // case.
    EXPECT_EQ(none[0], "abcdefghijkmnpqrstuvwxyz");
    const auto all = GE::detail::passwordCharacterSets(true, true, true, true, true);
    // 78 characters in all, the pool size that gives 100.566 bits at length 16.
    EXPECT_EQ(all[0].size() + all[1].size() + all[2].size() + all[3].size(), 78u);
}

// Two paragraphs of seven sentences. The second paragraph opens with a later sentence, and after a
// sentence ending in ante the text wraps back to the first Lorem ipsum sentence.
TEST(GeneratorsEngineTest, LoremCyclesThroughItsSentences) {
    const std::string text = GE::generateLoremIpsum(2, 7);
    const auto split = text.find("\n\n");
    ASSERT_NE(split, std::string::npos);
    const std::string second = text.substr(split + 2);
    // rfind from position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(second.rfind("Integer in mauris eu nibh", 0), 0u);
    EXPECT_NE(second.find("ante. Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do"),
              std::string::npos);
    // Exactly one paragraph break, no trailing newline, and the same text on every call.
    EXPECT_EQ(text.find("\n\n", split + 2), std::string::npos);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text, GE::generateLoremIpsum(2, 7));
}

// Skipped when zbarimg is not on the path. At every level, a URL, mixed-script UTF-8 with an
// emoji, and a 301-character text must come back byte for byte at four pixels per module.
TEST(GeneratorsEngineTest, QRCodesDecodeBackAtEveryLevel) {
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zbarimg (zbar-tools) not installed; skipping the decode check";
    // TempDir holds qr.png, which is rewritten for each decode.
    VedeRirurTest::TempDir dir;
    const std::string texts[] = {
        "https://example.org/vederirur",
        "Grüße aus İstanbul — 你好, мир 👋🏽",
        std::string(300, 'x') + "ğ",
    };
    for (const char* level : {"L", "M", "Q", "H"}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(level) + " " + text.substr(0, 20));
            const auto png = GE::generateQRCodePNGData(text, 4, level);
            ASSERT_TRUE(png.has_value());
            EXPECT_EQ(zbarDecode(*png, dir.path()), text);
        }
    }
}

TEST(GeneratorsEngineTest, QRImageScaleQuietZoneAndFailures) {
    const auto image = GE::generateQRCodeImage("hello", 2, "M");
    ASSERT_TRUE(image.has_value());
    // Version 1 is 21 modules; four light modules on each side.
    EXPECT_EQ(image->width, (21 + 8) * 2);
    EXPECT_EQ(image->height, image->width);
    const auto side = static_cast<std::size_t>(image->width);
    // Pixels are one byte each in row-major order, 255 light and 0 dark. The outer 8 pixels are
    // the four-module quiet zone at two pixels per module.
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x)
            if (y < 8 || x < 8 || y >= side - 8 || x >= side - 8) {
                ASSERT_EQ(image->pixels[y * side + x], 255) << x << "," << y;
            }
    EXPECT_EQ(image->pixels[8 * side + 8], 0); // the finder pattern's corner

    struct Case {
        double scale;
        int pixelsPerModule;
    };
    // Scale becomes a whole number of pixels per module clamped to 2..32: 1, −3 and NaN give 2,
    // 14.4 gives 14, and 100 gives 32. The PNG header's width must match the image.
    for (const Case& c : {Case{1, 2}, Case{-3, 2}, Case{NAN, 2}, Case{2, 2}, Case{10, 10}, Case{14.4, 14},
                          Case{32, 32}, Case{100, 32}}) {
        SCOPED_TRACE(c.scale);
        const auto scaled = GE::generateQRCodeImage("hello", c.scale, "M");
        ASSERT_TRUE(scaled.has_value());
        EXPECT_EQ(scaled->width, 29 * c.pixelsPerModule);
        const auto png = GE::generateQRCodePNGData("hello", c.scale, "M");
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(pngWidth(*png), static_cast<std::uint32_t>(29 * c.pixelsPerModule));
    }
    // Scales 1 and 2 both clamp to 2, so the two images are equal.
    EXPECT_EQ(GE::generateQRCodeImage("hello", 1, "M"), GE::generateQRCodeImage("hello", 2, "M"));

    // Empty text, the levels X, lowercase m and empty, 3,000 bytes (more than any QR code holds),
    // and bytes that are not valid UTF-8 each give nullopt from both functions.
    for (const auto& [text, level] :
         std::initializer_list<std::pair<std::string, const char*>>{{"", "M"},
                                                                    {"hello", "X"},
                                                                    {"hello", "m"},
                                                                    {"hello", ""},
                                                                    {std::string(3000, 'a'), "H"},
                                                                    {"\xff\xfe", "L"}}) {
        SCOPED_TRACE(std::string(level) + " " + std::to_string(text.size()));
        EXPECT_FALSE(GE::generateQRCodeImage(text, 4, level));
        EXPECT_FALSE(GE::generateQRCodePNGData(text, 4, level));
    }
}
