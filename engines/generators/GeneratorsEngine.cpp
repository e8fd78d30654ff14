/*
 * Produces random identifiers (version 4 UUIDs, ULIDs, NanoIDs), passwords, lorem text and QR code
 * images. All randomness goes through fillRandom, which uses a test-installed replacement when one
 * is set and otherwise OpenSSL, falling back to the kernel; RandomStream batches those bytes into
 * unbiased indices for NanoIDs and passwords. Every ULID goes through one process-wide,
 * mutex-guarded MonotonicULIDState, so IDs asked for in the same or an earlier millisecond still
 * sort upward. A QR code is encoded once into a ModuleGrid with a quiet zone, then either expanded
 * to 8-bit grey pixels or written as a 1-bit PNG by libpng, whose longjmp error path lives in a
 * function that owns nothing with a destructor. Counts and lengths outside their ranges are
 * clamped, not rejected.
 */
#include "generators/GeneratorsEngine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/random.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <png.h>
#include <qrencode.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include "base/UnicodeText.h"

namespace VedeRirurCore::GeneratorsEngine {
namespace {

// ---- Random source ----

// The kernel's generator, where OpenSSL's could not deliver.
void fillFromKernel(std::uint8_t* out, std::size_t size) {
    // getrandom may deliver fewer bytes than asked, so the loop runs until the whole range is
    // filled; an interrupted call is simply retried.
    while (size > 0) {
        const ssize_t got = ::getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Neither secure source works: better no identifier or password at all than a guessable one.
            std::abort();
        }
        // After a partial read only the rest is requested on the next pass.
        out += got;
        size -= static_cast<std::size_t>(got);
    }
}

// A stand-in installed by tests that need the same output on every run; null in the studio.
std::atomic<detail::RandomSource> replacementSource{nullptr};

// RAND_bytes takes an int length, so large requests go in chunks of at most INT_MAX bytes. A chunk
// OpenSSL fails to fill is refilled from the kernel, which aborts if it fails too, so the secure
// path never returns with bytes left unfilled.
void fillRandom(std::uint8_t* out, std::size_t size) {
    // The source is loaded on every call, so a setRandomSource call takes effect on the next fill.
    if (const detail::RandomSource replacement = replacementSource.load()) {
        replacement(out, size);
        return;
    }
    while (size > 0) {
        const std::size_t chunk = std::min<std::size_t>(size, INT_MAX);
        if (RAND_bytes(out, static_cast<int>(chunk)) != 1)
            fillFromKernel(out, chunk);
        out += chunk;
        size -= chunk;
    }
}

// Secure random words drawn in bulk: one call to the source serves a whole identifier or password.
// The bytes are wiped when the stream goes away, since they determine passwords.
class RandomStream {
public:
    // The first refill takes only what the caller expects to use: 4 bytes per word plus 16 spare
    // for redraws, capped at the buffer size. For example, 21 expected words fill 100 bytes, while
    // 300 fill all 1024. Later refills take the whole buffer.
    explicit RandomStream(std::size_t expectedWords)
        : firstFill_(std::min(buffer_.size(), 4 * expectedWords + 16)) {}
    // The whole buffer is wiped, not only the part that was filled.
    ~RandomStream() { OPENSSL_cleanse(buffer_.data(), buffer_.size()); }
    // Copying is deleted because a copy would hold the same secret bytes and hand out the same
    // words as the original.
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    // Uniform in 0…n-1 for n in 1…2^32-1: words at or above the largest multiple of n are redrawn, so
    // no value is favoured.
    std::uint32_t uniformIndex(std::uint32_t n) {
        // Example with n = 10: limit is 429496729 × 10 = 4294967290, so only the six words from
        // 4294967290 to 4294967295 are redrawn, and each remainder 0…9 covers the same number of
        // words.
        const std::uint32_t limit = (UINT32_MAX / n) * n;
        for (;;) {
            const std::uint32_t w = word();
            if (w < limit)
                return w % n;
        }
    }

private:
    std::uint32_t word() {
        // A refill happens when fewer than 4 unread bytes remain; such a tail is dropped, not
        // joined with the new bytes. Both fill sizes are multiples of 4, so no tail arises here.
        if (end_ - pos_ < 4) {
            // firstFill_ is used once and then zeroed, so every later refill takes the full
            // buffer.
            end_ = firstFill_ ? firstFill_ : buffer_.size();
            firstFill_ = 0;
            fillRandom(buffer_.data(), end_);
            pos_ = 0;
        }
        std::uint32_t w;
        // memcpy avoids an unaligned read. Byte order is native, which does not matter for uniform
        // random words.
        std::memcpy(&w, buffer_.data() + pos_, 4);
        pos_ += 4;
        return w;
    }

    std::array<std::uint8_t, 1024> buffer_;
    std::size_t firstFill_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// A count outside the range becomes the nearest bound: with bounds 1…100, 0 gives 1 and 5000 gives
// 100.
std::int64_t clampCount(std::int64_t value, std::int64_t low, std::int64_t high) {
    return std::clamp(value, low, high);
}

// ---- Text helpers ----

constexpr char upperHex[] = "0123456789ABCDEF";
constexpr char lowerHex[] = "0123456789abcdef";
// There are 32 symbols with no I, L, O or U; a symbol's index is its 5-bit value.
constexpr std::string_view crockfordBase32 = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Built at compile time, the table maps an ASCII byte to its 5-bit value and maps everything else
// to -1, including lowercase letters. Callers therefore upper-case text before the lookup.
constexpr std::array<std::int8_t, 128> crockfordDecodeLookup = [] {
    std::array<std::int8_t, 128> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < crockfordBase32.size(); ++i)
        table[static_cast<unsigned char>(crockfordBase32[i])] = static_cast<std::int8_t>(i);
    return table;
}();

// The text's user-perceived characters, in order.
std::vector<std::string_view> graphemeClusters(std::string_view text) {
    // The views point into text, so the caller must keep text alive while they are used. Splitting
    // by cluster keeps multi-code-point characters such as emoji whole.
    std::vector<std::string_view> clusters;
    UnicodeText::forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        clusters.push_back(text.substr(begin, end - begin));
    });
    return clusters;
}

// Example: 1.5e9 seconds gives 1.5e12 ms. Truncation goes toward zero, so -0.5 s gives -500 and
// then 0. NaN fails every comparison, which is why the test is written as !(ms > 0).
std::uint64_t millisecondsSince1970(Date date) {
    const double ms = std::trunc(date.secondsSince1970 * 1000);
    if (!(ms > 0)) // before 1970, or not a number
        return 0;
    // Dates some 292 million years away do not fit; they keep the largest time part instead of overflowing.
    if (ms >= 9223372036854775807.0)
        return INT64_MAX;
    // The earlier bound is 2^63 as a double, which keeps this cast in range.
    return static_cast<std::uint64_t>(ms);
}

// A function-local static gives one state for the whole process, created on first use; C++ makes
// that initialisation thread-safe.
detail::MonotonicULIDState& ulidState() {
    static detail::MonotonicULIDState state;
    return state;
}

// ---- Passwords ----

constexpr std::string_view upperCaseSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view lowerCaseSet = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view digitSet = "0123456789";
constexpr std::string_view symbolSet = "!@#$%^&*()-_=+[]{}<>?~";
// These characters are removed from every set when excludeAmbiguous is set.
constexpr std::string_view ambiguousPasswordChars = "0Oo1lI|";

struct PasswordSets {
    std::array<std::string, 4> filtered; // upper, lower, digits, symbols without the ambiguous characters
};

// The filtered sets are built once, on first use. Upper and lower case each keep 24 letters and
// digits keep 8; the symbols stay at 22. String views into them remain valid for the whole run.
const PasswordSets& passwordSets() {
    static const PasswordSets sets = [] {
        PasswordSets result;
        const std::array<std::string_view, 4> all = {upperCaseSet, lowerCaseSet, digitSet, symbolSet};
        for (std::size_t i = 0; i < all.size(); ++i)
            for (char c : all[i])
                if (ambiguousPasswordChars.find(c) == std::string_view::npos)
                    result.filtered[i].push_back(c);
        return result;
    }();
    return sets;
}

// ---- Lorem ----

constexpr std::array<std::string_view, 12> loremSentences = {
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit.",
    "Sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.",
    "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    "consequat.",
    "Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur.",
    "Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est "
    "laborum.",
    "Curabitur pretium tincidunt lacus, nulla gravida orci a odio.",
    "Nullam varius, turpis et commodo pharetra, est eros bibendum elit, nec luctus magna felis sollicitudin "
    "mauris.",
    "Integer in mauris eu nibh euismod gravida, duis ac tellus et risus vulputate vehicula.",
    "Donec lobortis risus a elit, etiam tempor, ut ullamcorper, ligula eu tempor congue.",
    "Maecenas fermentum consequat mi, donec fermentum, pellentesque malesuada nulla a mi.",
    "Pellentesque habitant morbi tristique senectus et netus et malesuada fames ac turpis egestas.",
    "Vestibulum tortor quam, feugiat vitae, ultricies eget, tempor sit amet, ante.",
};

// ---- QR codes ----

constexpr int quietZoneModules = 4;

// The symbol's modules with the quiet zone around them: side × side flags, true for dark.
struct ModuleGrid {
    // side includes the quiet zone on both sides.
    int side = 0;
    // The flags are stored row-major at index y × side + x, with 1 for a dark module.
    std::vector<std::uint8_t> dark;
};

// The level must be exactly "L", "M", "Q" or "H" (upper case); any other level, empty text, text
// over INT_MAX bytes or invalid UTF-8 gives nothing.
std::optional<ModuleGrid> encodeQR(std::string_view text, std::string_view correctionLevel) {
    QRecLevel level;
    if (correctionLevel == "L")
        level = QR_ECLEVEL_L;
    else if (correctionLevel == "M")
        level = QR_ECLEVEL_M;
    else if (correctionLevel == "Q")
        level = QR_ECLEVEL_Q;
    else if (correctionLevel == "H")
        level = QR_ECLEVEL_H;
    else
        return std::nullopt;
    // The INT_MAX bound exists because libqrencode takes the length as an int.
    if (text.empty() || text.size() > INT_MAX || !UnicodeText::isValidUTF8(text))
        return std::nullopt;
    // Version 0: the smallest symbol that holds the bytes; nothing when none does.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
                          0, level),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    ModuleGrid grid;
    const int width = code->width;
    // Example: a version 1 symbol is 21 modules wide, so side is 21 + 8 = 29.
    grid.side = width + 2 * quietZoneModules;
    grid.dark.assign(static_cast<std::size_t>(grid.side) * static_cast<std::size_t>(grid.side), 0);
    // Only bit 0 of each libqrencode module byte is kept; it marks a dark module.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            grid.dark[static_cast<std::size_t>(y + quietZoneModules) * static_cast<std::size_t>(grid.side) +
                      static_cast<std::size_t>(x + quietZoneModules)] =
                code->data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] &
                1;
    return grid;
}

// The scale is clamped to 2…32 pixels per module and rounded half away from zero: 2.5 gives 3,
// 31.6 gives 32 and NaN gives 2.
int wholePixelScale(double scale) {
    if (!(scale >= 2)) // below the minimum, or not a number
        return 2;
    if (scale >= 32)
        return 32;
    return static_cast<int>(std::lround(scale));
}

// failed carries an allocation failure out of the write callback.
struct PNGOutput {
    std::vector<std::uint8_t>* bytes;
    bool failed = false;
};

// C++ exceptions must not unwind through libpng's C frames, so a failed append is caught here. It
// is then turned into png_error, which longjmps back to the setjmp in writePNGRows.
void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PNGOutput*>(png_get_io_ptr(png));
    try {
        output->bytes->insert(output->bytes->end(), data, data + length);
    } catch (...) {
        output->failed = true;
    }
    if (output->failed)
        png_error(png, "out of memory");
}

// There is nothing to flush, since the bytes are appended straight to memory.
void flushNothing(png_structp) {}

// Everything libpng needs, prepared by the caller: libpng reports errors by longjmp, so the function that
// calls setjmp owns nothing with a destructor.
struct PNGJob {
    const ModuleGrid* grid;
    int scale;
    // This buffer is owned by writePNG and outlives the libpng calls.
    std::uint8_t* row; // room for one packed pixel row
    std::size_t rowBytes;
    PNGOutput* output;
};

// noinline keeps the setjmp frame apart from writePNG, whose vector has a destructor that a
// longjmp would skip.
[[gnu::noinline]] bool writePNGRows(const PNGJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Control comes back here with a nonzero value when libpng raises an error, including one from
    // writeToVector. Both structures are freed, and false is the only signal the caller receives.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const ModuleGrid& grid = *job.grid;
    // Example: 29 modules at scale 4 give a 116-pixel side.
    const auto side = static_cast<png_uint_32>(grid.side * job.scale);
    png_set_write_fn(png, job.output, writeToVector, flushNothing);
    // Bit depth is 1 with grey colour, so sample 0 is black and 1 is white.
    png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows repeat `scale` times: the "up" filter turns repeats into zeros, which the fastest level packs
    // well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int my = 0; my < grid.side; ++my) {
        // Only light pixels set bits, so the row must be cleared first; the padding bits at the
        // end stay 0.
        std::memset(job.row, 0, job.rowBytes);
        const std::uint8_t* modules =
            grid.dark.data() + static_cast<std::size_t>(my) * static_cast<std::size_t>(grid.side);
        std::size_t pixel = 0;
        for (int mx = 0; mx < grid.side; ++mx) {
            const bool light = !modules[mx];
            for (int k = 0; k < job.scale; ++k, ++pixel)
                if (light) // grey level 1 is white
                    job.row[pixel >> 3] |= static_cast<std::uint8_t>(0x80u >> (pixel & 7));
        }
        // Each packed row is written scale times, giving square modules.
        for (int k = 0; k < job.scale; ++k)
            png_write_row(png, job.row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A 1-bit greyscale PNG of the grid; each module row is packed once and written `scale` times.
bool writePNG(const ModuleGrid& grid, int scale, std::vector<std::uint8_t>& out) {
    // Example: 116 pixels need (116 + 7) / 8 = 15 bytes per row.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(grid.side) * static_cast<std::size_t>(scale) + 7) / 8;
    std::vector<std::uint8_t> row(rowBytes);
    PNGOutput output{&out};
    return writePNGRows({&grid, scale, row.data(), rowBytes, &output});
}

} // namespace

// ---- Identifiers ----

std::vector<std::string> generateUUIDs(std::int64_t count, bool uppercase, bool stripHyphens) {
    // The buffer below has room for 100 UUIDs, the clamp's upper bound; only 16 × n bytes are
    // filled.
    const auto n = static_cast<std::size_t>(clampCount(count, 1, 100));
    std::array<std::uint8_t, 16 * 100> random;
    fillRandom(random.data(), 16 * n);
    const char* hex = uppercase ? upperHex : lowerHex;
    std::vector<std::string> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* b = random.data() + 16 * i;
        // The high nibble of byte 6 becomes 4, and the top two bits of byte 8 become binary 10.
        b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
        b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
        std::string text;
        text.resize(stripHyphens ? 32 : 36);
        std::size_t pos = 0;
        for (std::size_t j = 0; j < 16; ++j) {
            // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
            if (!stripHyphens && (j == 4 || j == 6 || j == 8 || j == 10))
                text[pos++] = '-';
            text[pos++] = hex[b[j] >> 4];
            text[pos++] = hex[b[j] & 15];
        }
        result.push_back(std::move(text));
    }
    return result;
}

std::string generateULID(Date date) {
    // The shared state may hand back a later timestamp than the date gives, when it has to count
    // past the last ULID.
    const auto [timestampMs, random] = ulidState().next(millisecondsSince1970(date));
    return detail::encodeULID(timestampMs, random);
}

std::vector<std::string> generateULIDs(std::int64_t count, Date date) {
    const auto n = static_cast<std::size_t>(clampCount(count, 1, 100));
    std::vector<std::string> result;
    result.reserve(n);
    // Every call shares one state, so ULIDs issued in the same millisecond come out in increasing
    // order.
    for (std::size_t i = 0; i < n; ++i)
        result.push_back(generateULID(date));
    return result;
}

// Only the ten-symbol time part is decoded; the random part just has to make the total exactly 26
// clusters. Example: the time part "0000000001" decodes to 1 ms, that is 0.001 s.
std::optional<Date> decodeULIDTimestamp(std::string_view text) {
    const std::string_view trimmedText = UnicodeText::trimmed(text);
    std::string upper;
    // Pure ASCII is upper-cased by hand, without going through ICU.
    if (std::all_of(trimmedText.begin(), trimmedText.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        upper.assign(trimmedText);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    } else {
        // Full case mapping can change the length ("ß" becomes "SS"), so it comes before the length check.
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(trimmedText.data(), static_cast<int32_t>(trimmedText.size())))
            .toUpper(icu::Locale::getRoot())
            .toUTF8String(upper);
    }
    if (UnicodeText::graphemeCountUpTo(upper, 27) != 26)
        return std::nullopt;
    // The time part must be ten single-byte clusters from the alphabet.
    if (upper.size() < 10 || UnicodeText::graphemePrefix(upper, 10).size() != 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (c >= 0x80 || crockfordDecodeLookup[c] < 0)
            return std::nullopt;
        // Ten symbols of 5 bits give at most 50 bits, so value cannot overflow.
        value = value * 32 + static_cast<std::uint64_t>(crockfordDecodeLookup[c]);
    }
    return Date{static_cast<double>(value) / 1000};
}

// The length counts grapheme clusters, not bytes, and is clamped to 4…128. Repeated clusters in
// the alphabet are kept, so a character listed twice is drawn twice as often.
std::string generateNanoID(std::int64_t length, std::string_view alphabet) {
    if (alphabet.empty())
        alphabet = defaultNanoIDAlphabet;
    const std::vector<std::string_view> characters = graphemeClusters(alphabet);
    const auto n = static_cast<std::size_t>(clampCount(length, 4, 128));
    std::string result;
    // A one-character alphabet needs no randomness.
    if (characters.size() == 1) {
        for (std::size_t i = 0; i < n; ++i)
            result.append(characters[0]);
        return result;
    }
    // The reserve is an estimate: the average cluster size in bytes, plus one, per character.
    result.reserve(n * (alphabet.size() / characters.size() + 1));
    // uniformIndex takes a 32-bit n, so the alphabet size is capped to fit.
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(characters.size(), UINT32_MAX));
    RandomStream random(n);
    for (std::size_t i = 0; i < n; ++i)
        result.append(characters[random.uniformIndex(size)]);
    return result;
}

// ---- Passwords and lorem ----

PasswordGenerationResult generatePassword(std::int64_t length, bool includeUppercase, bool includeLowercase,
                                          bool includeDigits, bool includeSymbols, bool excludeAmbiguous) {
    // The password sets are never empty: lowercase is included when no set is requested.
    const auto n = static_cast<std::size_t>(clampCount(length, 4, 128));
    const std::vector<std::string_view> sets = detail::passwordCharacterSets(
        includeUppercase, includeLowercase, includeDigits, includeSymbols, excludeAmbiguous);
    std::string pool;
    for (std::string_view set : sets)
        pool.append(set);

    // Expected words: n to fill the password, up to n for the shuffle and one per set.
    RandomStream random(2 * n + sets.size());
    std::string password;
    password.reserve(n);
    // One character of every selected set first, so each is represented; the shuffle hides where.
    for (std::string_view set : sets)
        password.push_back(set[random.uniformIndex(static_cast<std::uint32_t>(set.size()))]);
    // n is at least 4 and there are at most 4 sets, so the guaranteed characters never exceed the
    // length.
    while (password.size() < n)
        password.push_back(pool[random.uniformIndex(static_cast<std::uint32_t>(pool.size()))]);
    // This is a Fisher–Yates shuffle from the end. Stopping at i = 1 keeps the unsigned index from
    // wrapping.
    for (std::size_t i = n - 1; i >= 1; --i) {
        const std::size_t j = random.uniformIndex(static_cast<std::uint32_t>(i + 1));
        if (j != i)
            std::swap(password[i], password[j]);
    }

    // Example: 16 characters from the 62-character pool of upper, lower and digits give 16 ×
    // log2(62) ≈ 95.3 bits, which is "Very Strong". The floor of 2 keeps the logarithm from being
    // 0 or undefined.
    const double entropyBits =
        static_cast<double>(n) * std::log2(static_cast<double>(std::max<std::size_t>(pool.size(), 2)));
    auto [strengthEN, strengthTR] = detail::classifyEntropy(entropyBits);
    return {std::move(password), entropyBits, std::move(strengthEN), std::move(strengthTR)};
}

// k keeps counting across paragraphs, so sentences continue round the twelve: two paragraphs of
// three sentences use sentences 0–2 and then 3–5.
std::string generateLoremIpsum(std::int64_t paragraphs, std::int64_t sentencesPerParagraph) {
    const std::int64_t paragraphCount = clampCount(paragraphs, 1, 12);
    const std::int64_t sentenceCount = clampCount(sentencesPerParagraph, 1, 10);
    std::string text;
    std::size_t k = 0;
    for (std::int64_t p = 0; p < paragraphCount; ++p) {
        if (p > 0)
            text.append("\n\n");
        for (std::int64_t s = 0; s < sentenceCount; ++s, ++k) {
            if (s > 0)
                text.push_back(' ');
            text.append(loremSentences[k % loremSentences.size()]);
        }
    }
    return text;
}

// ---- QR codes ----

std::optional<QRCodeImage> generateQRCodeImage(std::string_view text, double scale,
                                               std::string_view correctionLevel) {
    const auto grid = encodeQR(text, correctionLevel);
    if (!grid)
        return std::nullopt;
    const int pixelsPerModule = wholePixelScale(scale);
    QRCodeImage image;
    // Example: 29 modules at 10 pixels each give a 290 × 290 image of 84100 one-byte pixels.
    image.width = image.height = grid->side * pixelsPerModule;
    const auto side = static_cast<std::size_t>(image.width);
    image.pixels.resize(side * side);
    for (int my = 0; my < grid->side; ++my) {
        // The first pixel row of each module row is built, then copied down pixelsPerModule − 1
        // times.
        std::uint8_t* first = image.pixels.data() + static_cast<std::size_t>(my * pixelsPerModule) * side;
        const std::uint8_t* modules =
            grid->dark.data() + static_cast<std::size_t>(my) * static_cast<std::size_t>(grid->side);
        for (int mx = 0; mx < grid->side; ++mx)
            std::memset(first + mx * pixelsPerModule, modules[mx] ? 0 : 255,
                        static_cast<std::size_t>(pixelsPerModule));
        for (int k = 1; k < pixelsPerModule; ++k)
            std::memcpy(first + static_cast<std::size_t>(k) * side, first, side);
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> generateQRCodePNGData(std::string_view text, double scale,
                                                               std::string_view correctionLevel) {
    const auto grid = encodeQR(text, correctionLevel);
    if (!grid)
        return std::nullopt;
    std::vector<std::uint8_t> png;
    // On failure, any partly written bytes are dropped with the local vector.
    if (!writePNG(*grid, wholePixelScale(scale), png))
        return std::nullopt;
    return png;
}

// ---- Internals ----

namespace detail {

// Storing null restores the OpenSSL and kernel path.
void setRandomSource(RandomSource source) {
    replacementSource.store(source);
}

// The state starts as if a ULID had already been issued, so the next call in the same millisecond
// counts up from lastRandom. For example, all-0xFF bytes exercise the carry into the timestamp.
MonotonicULIDState::MonotonicULIDState(std::uint64_t lastTimestampMs, const ULIDRandom& lastRandom)
    : issued_(true), lastTimestampMs_(lastTimestampMs), lastRandom_(lastRandom) {}

std::pair<std::uint64_t, ULIDRandom> MonotonicULIDState::next(std::uint64_t timestampMs) {
    // The lock serialises callers, so no two of them get the same pair.
    std::lock_guard lock(mutex_);
    // The first ULID always gets fresh bytes, even for a date at or before 1970 (time part 0): counting up
    // from the zero start value would make its random part predictable.
    if (timestampMs > lastTimestampMs_ || !issued_) {
        issued_ = true;
        // max keeps the timestamp from moving back when a state set to a later time issues its
        // first ULID.
        lastTimestampMs_ = std::max(lastTimestampMs_, timestampMs);
        fillRandom(lastRandom_.data(), lastRandom_.size());
        return {lastTimestampMs_, lastRandom_};
    }
    // Same or earlier millisecond: one more than the last random part, as an 80-bit big-endian number.
    std::size_t i = lastRandom_.size();
    bool carry = true;
    while (carry && i > 0) {
        --i;
        carry = ++lastRandom_[i] == 0;
    }
    // If all 80 bits were 0xFF they wrap to zero, and the timestamp moves up one millisecond to
    // keep the order.
    if (carry)
        ++lastTimestampMs_;
    return {lastTimestampMs_, lastRandom_};
}

// The time part is the low 50 bits of timestampMs, most significant symbol first. The 80 random
// bits go in two 40-bit halves of exactly 8 symbols each.
std::string encodeULID(std::uint64_t timestampMs, const ULIDRandom& randomBytes) {
    std::string text(26, '0');
    for (int i = 9; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = crockfordBase32[timestampMs & 31];
        timestampMs >>= 5;
    }
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t value = 0;
        for (std::size_t j = 0; j < 5; ++j)
            value = value << 8 | randomBytes[5 * half + j];
        for (int i = 7; i >= 0; --i) {
            text[10 + 8 * half + static_cast<std::size_t>(i)] = crockfordBase32[value & 31];
            value >>= 5;
        }
    }
    return text;
}

// Lowercase is also selected when none of the other three sets is, so the result is never empty.
// The order is upper, lower, digits, symbols.
std::vector<std::string_view> passwordCharacterSets(bool includeUppercase, bool includeLowercase,
                                                    bool includeDigits, bool includeSymbols,
                                                    bool excludeAmbiguous) {
    const std::array<std::string_view, 4> all = {upperCaseSet, lowerCaseSet, digitSet, symbolSet};
    const std::array<bool, 4> selected = {
        includeUppercase, includeLowercase || !(includeUppercase || includeDigits || includeSymbols),
        includeDigits, includeSymbols};
    std::vector<std::string_view> sets;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (selected[i])
            sets.push_back(excludeAmbiguous ? std::string_view(passwordSets().filtered[i]) : all[i]);
    return sets;
}

// The first label of each pair is English and the second Turkish; a value at a threshold falls
// into the higher class.
std::pair<std::string, std::string> classifyEntropy(double bits) {
    if (bits < 40)
        return {"Weak", "Zayıf"};
    if (bits < 64)
        return {"Fair", "Orta"};
    if (bits < 90)
        return {"Strong", "Güçlü"};
    if (bits < 128)
        return {"Very Strong", "Çok Güçlü"};
    return {"Unbreakable", "Kırılamaz"};
}

} // namespace detail

} // namespace VedeRirurCore::GeneratorsEngine
