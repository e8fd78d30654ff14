#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "generators/GeneratorsRecords.h"

// Identifiers (UUID v4, monotonic ULID, NanoID), passwords, lorem text and QR codes. Randomness comes from
// OpenSSL's RAND_bytes, with getrandom(2) for a draw where it fails. Out-of-range counts are clamped.
namespace VedeRirurCore::GeneratorsEngine {

// ---- Identifiers ----

// count clamped to 1…100; upper-case 8-4-4-4-12 hex, lower-cased unless `uppercase`, without "-" if asked.
std::vector<std::string> generateUUIDs(std::int64_t count, bool uppercase, bool stripHyphens);

// 26 Crockford base-32 characters: the date's milliseconds (low 50 bits), then 80 random bits. Strictly
// increasing within the process across all threads, even for an earlier date or within one millisecond.
std::string generateULID(Date date);
// count clamped to 1…100, all for the same date, in ascending order.
std::vector<std::string> generateULIDs(std::int64_t count, Date date);
// The instant of a ULID's time part; accepts lower case and surrounding white space; nothing if unreadable.
std::optional<Date> decodeULIDTimestamp(std::string_view text);

inline constexpr std::string_view defaultNanoIDAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz-";
// length clamped to 4…128 characters (grapheme clusters) drawn without bias from the alphabet's characters;
// a repeated character weighs more; an empty alphabet means the default one.
std::string generateNanoID(std::int64_t length, std::string_view alphabet);

// ---- Passwords and lorem text ----

// length clamped to 4…128; at least one character of every selected set (lower case when none is), the rest
// from all selected sets, shuffled. Entropy counts length × log2(pool size).
PasswordGenerationResult generatePassword(std::int64_t length, bool includeUppercase, bool includeLowercase,
                                          bool includeDigits, bool includeSymbols, bool excludeAmbiguous);

// paragraphs clamped to 1…12, sentences per paragraph to 1…10, from a fixed cycle of twelve sentences;
// sentences joined by a space, paragraphs by two line feeds. Always the same text for the same counts.
std::string generateLoremIpsum(std::int64_t paragraphs, std::int64_t sentencesPerParagraph);

// ---- QR codes ----

// The QR symbol of the text's UTF-8 bytes (8-bit mode) at error-correction level "L", "M", "Q" or "H",
// with a four-module light quiet zone, each module scale × scale pixels (scale clamped to 2…32 and
// rounded to whole pixels). Nothing for an empty text, another level, or a text too long for a symbol.
std::optional<QRCodeImage> generateQRCodeImage(std::string_view text, double scale,
                                               std::string_view correctionLevel);
// The same image as PNG data (1-bit greyscale), or nothing in the same cases.
std::optional<std::vector<std::uint8_t>> generateQRCodePNGData(std::string_view text, double scale,
                                                               std::string_view correctionLevel);

// ---- Internals, exposed for tests ----
namespace detail {

// Where identifiers and passwords take their random bytes from: `source` instead of the secure generator,
// or the secure generator again when it is null. Only tests that must draw the same pixels twice set one.
using RandomSource = void (*)(std::uint8_t* out, std::size_t size);
void setRandomSource(RandomSource source);

using ULIDRandom = std::array<std::uint8_t, 10>;

// The last ULID issued, behind its lock. The process shares one; tests make their own.
class MonotonicULIDState {
public:
    MonotonicULIDState() = default;
    // A state that already issued (lastTimestampMs, lastRandom).
    MonotonicULIDState(std::uint64_t lastTimestampMs, const ULIDRandom& lastRandom);

    // The time and random part of the next ULID: fresh random bytes for a later millisecond (or for the
    // very first ULID), otherwise the last random part plus one, carrying into the time part.
    std::pair<std::uint64_t, ULIDRandom> next(std::uint64_t timestampMs);

private:
    std::mutex mutex_;
    bool issued_ = false;
    std::uint64_t lastTimestampMs_ = 0;
    ULIDRandom lastRandom_{};
};

std::string encodeULID(std::uint64_t timestampMs, const ULIDRandom& randomBytes);

// The character sets a password is drawn from, after the ambiguity filter, in selection order.
std::vector<std::string_view> passwordCharacterSets(bool includeUppercase, bool includeLowercase,
                                                    bool includeDigits, bool includeSymbols,
                                                    bool excludeAmbiguous);
// The strength labels (English, Turkish) of an entropy in bits.
std::pair<std::string, std::string> classifyEntropy(double bits);

} // namespace detail

} // namespace VedeRirurCore::GeneratorsEngine
