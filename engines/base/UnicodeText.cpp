#include "base/UnicodeText.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace VedeRirurCore::UnicodeText {
namespace {

inline bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One character break iterator per thread: creating one costs far more than using it.
icu::BreakIterator& characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !created)
            throw std::runtime_error("ICU character break iterator unavailable");
        return created;
    }();
    return *iterator;
}

// Counts clusters in a piece that starts and ends on a cluster boundary, with ICU.
std::size_t countWithICU(std::string_view piece, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, piece.data(), static_cast<int64_t>(piece.size()), &status);
    icu::BreakIterator& it = characterIterator();
    it.setText(&text, status);
    std::size_t count = 0;
    if (U_SUCCESS(status)) {
        it.first();
        while (it.next() != icu::BreakIterator::DONE && count <= limit)
            ++count;
    }
    utext_close(&text);
    return count;
}

// Between two ASCII characters there is always a cluster boundary, except inside CR LF: joining marks,
// prepended characters and emoji sequences are all non-ASCII. So ASCII runs are counted by hand and
// only the stretches around non-ASCII text go to ICU, which gives exact counts at byte speed.
inline bool asciiBoundaryAt(std::string_view s, std::size_t i) {
    // A boundary between s[i-1] and s[i], both ASCII.
    return static_cast<unsigned char>(s[i - 1]) < 0x80 && static_cast<unsigned char>(s[i]) < 0x80 &&
           !(s[i - 1] == '\r' && s[i] == '\n');
}

const icu::Normalizer2& normalizer(bool composed) {
    static const icu::Normalizer2& nfc = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* created = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status) || !created)
            throw std::runtime_error("ICU NFC normaliser unavailable");
        return std::cref(*created);
    }();
    static const icu::Normalizer2& nfd = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* created = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status) || !created)
            throw std::runtime_error("ICU NFD normaliser unavailable");
        return std::cref(*created);
    }();
    return composed ? nfc : nfd;
}

std::string normalizedForm(std::string_view s, bool composed) {
    if (isASCII(s))
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    UErrorCode status = U_ZERO_ERROR;
    normalizer(composed).normalizeUTF8(0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink,
                                       nullptr, status);
    if (U_FAILURE(status))
        return std::string(s);
    return out;
}

} // namespace

std::string toNFC(std::string_view s) {
    return normalizedForm(s, true);
}

std::string toNFD(std::string_view s) {
    return normalizedForm(s, false);
}

bool isNFC(std::string_view s) {
    if (isASCII(s))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const bool result =
        normalizer(true).isNormalizedUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), status);
    return U_SUCCESS(status) ? result : true;
}

bool isNormalizationInert(char32_t c) {
    return normalizer(true).isInert(static_cast<UChar32>(c)) &&
           normalizer(false).isInert(static_cast<UChar32>(c));
}

bool isValidUTF8(std::string_view bytes) {
    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        // Skip ASCII eight bytes at a time.
        while (pos + 8 <= n) {
            std::uint64_t chunk;
            std::memcpy(&chunk, bytes.data() + pos, 8);
            if (chunk & 0x8080808080808080ULL)
                break;
            pos += 8;
        }
        if (pos >= n)
            break;
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!decodeScalarChecked(bytes, pos))
            return false;
    }
    return true;
}

std::optional<char32_t> decodeScalarChecked(std::string_view s, std::size_t& pos) {
    const std::size_t n = s.size();
    if (pos >= n)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t length;
    char32_t cp;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (n - pos < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if (!isContinuation(b))
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return cp;
}

char32_t decodeScalar(std::string_view s, std::size_t& pos) {
    if (auto cp = decodeScalarChecked(s, pos))
        return *cp;
    ++pos; // not reached for valid UTF-8; never loop forever on bad input
    return 0xFFFD;
}

void appendUTF8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isWhitespaceOrNewline(char32_t c) {
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isASCII(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, s.data() + i, 8);
        if (chunk & 0x8080808080808080ULL)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    return trimmedWhere(s, isWhitespaceOrNewline);
}

bool isWhitespace(char32_t c) {
    if (c < 0x80)
        return c == ' ' || c == '\t';
    return c != 0x85 && c != 0x2028 && c != 0x2029 && isWhitespaceOrNewline(c);
}

std::string_view trimmedWhitespace(std::string_view s) {
    return trimmedWhere(s, isWhitespace);
}

std::string_view trimmedWhere(std::string_view s, bool (*isTrimmed)(char32_t)) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        auto cp = decodeScalarChecked(s, next);
        if (!cp || !isTrimmed(*cp))
            break;
        begin = next;
    }
    std::size_t end = s.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && isContinuation(static_cast<unsigned char>(s[start])))
            --start;
        std::size_t next = start;
        auto cp = decodeScalarChecked(s, next);
        if (!cp || next != end || !isTrimmed(*cp))
            break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

namespace {

// Grapheme break classes seen from a simple pair test: a boundary always follows a Control, CR or LF
// scalar and always precedes one (GB4, GB5; CR LF aside), and always lies between two scalars of class
// Other (GB999: every joining rule involves another class). Anything else is left to ICU.
enum class BreakSide : std::uint8_t {
    other,
    control,
    cr,
    lf,
    joins
};

BreakSide breakSide(char32_t c) {
    if (c < 0x80)
        return c == '\r'                 ? BreakSide::cr
               : c == '\n'               ? BreakSide::lf
               : (c < 0x20 || c == 0x7F) ? BreakSide::control
                                         : BreakSide::other;
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
        return BreakSide::other;
    case U_GCB_CONTROL:
        return BreakSide::control;
    default:
        return BreakSide::joins;
    }
}

inline bool knownBoundary(BreakSide a, BreakSide b) {
    if (a == BreakSide::cr && b == BreakSide::lf)
        return false;
    const auto alone = [](BreakSide x) {
        return x == BreakSide::control || x == BreakSide::cr || x == BreakSide::lf;
    };
    return alone(a) || alone(b) || (a == BreakSide::other && b == BreakSide::other);
}

// From the cluster boundary at `start`, walks scalars (a bad byte counts as one joining scalar) to the
// next boundary the pair test proves, giving up `maxLength` bytes on; `firstEnd` is the end of the first
// scalar, so a result equal to it means a one-scalar cluster.
std::size_t provenBoundaryAfter(std::string_view s, std::size_t start, std::size_t maxLength,
                                std::size_t& firstEnd) {
    std::size_t at = start;
    const std::optional<char32_t> first = decodeScalarChecked(s, at);
    if (!first)
        ++at;
    BreakSide previous = first ? breakSide(*first) : BreakSide::joins;
    firstEnd = at;
    while (at < s.size() && at - start <= maxLength) {
        std::size_t next = at;
        const std::optional<char32_t> c = decodeScalarChecked(s, next);
        const BreakSide side = c ? breakSide(*c) : BreakSide::joins;
        if (knownBoundary(previous, side))
            break;
        previous = side;
        at = c ? next : at + 1;
    }
    return at;
}

// Eight ASCII bytes none of which is CR.
inline bool asciiWithoutCR(const char* p) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    if (chunk & 0x8080808080808080ULL)
        return false;
    const std::uint64_t x = chunk ^ 0x0D0D0D0D0D0D0D0DULL; // a zero byte where CR was
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) == 0;
}

} // namespace

std::size_t graphemeCountUpTo(std::string_view s, std::size_t limit) {
    // Longer stretches without a known boundary go to ICU with the rest of the text, which it reads lazily
    // and stops once past the limit: a huge text is never scanned to its end.
    constexpr std::size_t kLongestStretch = 4096;
    const std::size_t n = s.size();
    std::size_t count = 0;
    std::size_t i = 0; // always on a cluster boundary
    while (i < n && count <= limit) {
        // Eight ASCII characters without CR, followed by an ASCII one, are eight clusters.
        if (i + 9 <= n && static_cast<unsigned char>(s[i + 8]) < 0x80 && asciiWithoutCR(s.data() + i)) {
            i += 8;
            count += 8;
            continue;
        }
        // Otherwise walk scalars to the next boundary that the pair test proves.
        std::size_t firstEnd = 0;
        const std::size_t at = provenBoundaryAfter(s, i, kLongestStretch, firstEnd);
        if (at == firstEnd) {
            ++count; // one scalar between two boundaries
        } else if (at < n && at - i > kLongestStretch) {
            count += countWithICU(s.substr(i), limit - count + 1);
            break;
        } else {
            count += countWithICU(s.substr(i, at - i), limit - count + 1);
        }
        i = at;
    }
    return count > limit ? limit + 1 : count;
}

std::size_t graphemeCount(std::string_view s) {
    return graphemeCountUpTo(s, static_cast<std::size_t>(-1) - 1);
}

namespace detail {

std::size_t nonASCIIStretchEnd(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && !asciiBoundaryAt(s, j))
        ++j;
    return j;
}

void graphemeEnds(std::string_view piece, std::vector<std::size_t>& ends) {
    ends.clear();
    const std::size_t n = piece.size();
    std::size_t i = 0; // always on a cluster boundary
    while (i < n) {
        // Walk scalars to the next boundary that the pair test proves; ICU settles what lies between.
        std::size_t firstEnd = 0;
        const std::size_t at = provenBoundaryAfter(piece, i, n, firstEnd);
        if (at == firstEnd) {
            ends.push_back(at);
        } else {
            const std::string_view stretch = piece.substr(i, at - i);
            UErrorCode status = U_ZERO_ERROR;
            UText text = UTEXT_INITIALIZER;
            utext_openUTF8(&text, stretch.data(), static_cast<int64_t>(stretch.size()), &status);
            icu::BreakIterator& it = characterIterator();
            it.setText(&text, status);
            std::size_t last = i;
            if (U_SUCCESS(status)) {
                it.first();
                for (int32_t b = it.next(); b != icu::BreakIterator::DONE; b = it.next()) {
                    last = i + static_cast<std::size_t>(b);
                    ends.push_back(last);
                }
            }
            utext_close(&text);
            if (last != at)
                ends.push_back(at); // never drop bytes, whatever ICU made of them
        }
        i = at;
    }
}

} // namespace detail

std::size_t lineBreakLength(std::string_view s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c >= 0x0A && c <= 0x0D)
        return c == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n' ? 2 : 1;
    if (c == 0xC2)
        return pos + 1 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x85 ? 2 : 0;
    if (c == 0xE2)
        return pos + 2 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
                       (static_cast<unsigned char>(s[pos + 2]) == 0xA8 ||
                        static_cast<unsigned char>(s[pos + 2]) == 0xA9)
                   ? 3
                   : 0;
    return 0;
}

std::vector<std::string_view> splitLines(std::string_view s) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Only these bytes can start a break; everything else is skipped at once.
        if ((c > 0x0D && c != 0xC2 && c != 0xE2) || c < 0x0A) {
            ++i;
            continue;
        }
        const std::size_t length = lineBreakLength(s, i);
        if (length == 0) {
            ++i;
            continue;
        }
        lines.push_back(s.substr(start, i - start));
        i += length;
        start = i;
    }
    lines.push_back(s.substr(start));
    return lines;
}

std::string_view graphemePrefix(std::string_view s, std::size_t count) {
    if (count == 0)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, s.data(), static_cast<int64_t>(s.size()), &status);
    icu::BreakIterator& it = characterIterator();
    it.setText(&text, status);
    std::size_t end = s.size();
    if (U_SUCCESS(status)) {
        int32_t boundary = it.first();
        for (std::size_t k = 0; k < count; ++k) {
            boundary = it.next();
            if (boundary == icu::BreakIterator::DONE)
                break;
            end = static_cast<std::size_t>(boundary);
        }
        if (boundary == icu::BreakIterator::DONE)
            end = s.size();
    }
    utext_close(&text);
    return s.substr(0, end);
}

std::u16string toUTF16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = decodeScalar(s, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fromUTF16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        appendUTF8(out, cp);
    }
    return out;
}

std::size_t utf16Length(std::string_view s) {
    return utf16OffsetOfByte(s, s.size());
}

namespace {

// The UTF-16 units of the scalar at `pos`, advancing past it; as in toUTF16, a byte that is not UTF-8
// is one unit (U+FFFD), so offsets agree with the converted text even on invalid input.
inline std::size_t utf16UnitsAt(std::string_view s, std::size_t& pos) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
        ++pos;
        return 1;
    }
    if (const auto cp = decodeScalarChecked(s, pos))
        return *cp >= 0x10000 ? 2 : 1;
    ++pos;
    return 1;
}

} // namespace

std::size_t utf16OffsetOfByte(std::string_view s, std::size_t byteOffset) {
    std::size_t units = 0;
    const std::size_t end = byteOffset < s.size() ? byteOffset : s.size();
    std::size_t pos = 0;
    while (pos < end)
        units += utf16UnitsAt(s, pos);
    return units;
}

std::size_t byteOffsetOfUTF16(std::string_view s, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < s.size() && units < utf16Offset)
        units += utf16UnitsAt(s, pos);
    return pos;
}

} // namespace VedeRirurCore::UnicodeText
