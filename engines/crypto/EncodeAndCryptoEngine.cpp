// Base64, Base64URL and URL component coding, and the URL breakdown.
#include "crypto/EncodeAndCryptoEngine.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

// Indexed by a six-bit value; the two alphabets differ only at 62 and 63, so the same encoding
// code gives standard or URL-safe output depending on which table it is handed.
constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kURLSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Two output characters per twelve input bits: one lookup writes two characters, so six input bytes
// take four lookups.
using PairTable = std::array<std::uint16_t, 4096>;

// Entry i holds the two characters for the twelve bits i: the high six bits pick the first, the
// low six the second. For example i = 65 (binary 000001 000001) gives "BB".
constexpr PairTable makePairTable(const char* alphabet) {
    PairTable table{};
    for (unsigned i = 0; i < 4096; ++i) {
        const auto first = static_cast<std::uint8_t>(alphabet[i >> 6]);
        const auto second = static_cast<std::uint8_t>(alphabet[i & 63]);
        // The byte order is chosen so that copying the 16-bit entry to memory puts the first
        // character at the lower address on either kind of host.
        table[i] = std::endian::native == std::endian::little
                       ? static_cast<std::uint16_t>(first | second << 8)
                       : static_cast<std::uint16_t>(first << 8 | second);
    }
    return table;
}

constexpr PairTable kStandardPairs = makePairTable(kStandardAlphabet);
constexpr PairTable kURLSafePairs = makePairTable(kURLSafeAlphabet);

// memcpy keeps the two-byte store free of alignment rules, so `out` may be any character position.
inline void storePair(char* out, std::uint16_t pair) {
    std::memcpy(out, &pair, 2);
}

// Reads eight bytes so that the first becomes the most significant, whatever the host order; the
// caller must have eight readable bytes at `p`.
inline std::uint64_t loadBigEndian64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

// Decoding: each of the four characters of a group contributes its six bits at their place in the three
// output bytes (in memory order), so one OR of four lookups yields the bytes. A character outside both
// alphabets sets bit 24, which no valid group has. "-" and "_" decode like "+" and "/" always: the
// mapping applies whenever either is present, and without them the two entries are never reached.
constexpr std::uint32_t kBad = 0x01FFFFFF;
using DecodeTable = std::array<std::uint32_t, 256>;

// Accepts both alphabets at once; every other byte, "=" and line breaks included, gives -1 and so
// a kBad entry.
constexpr int sextet(unsigned c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0' + 52);
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

constexpr std::uint32_t placeBytes(std::uint32_t b0, std::uint32_t b1, std::uint32_t b2) {
    // The three bytes as they lie in memory when the 32-bit word is stored.
    return std::endian::native == std::endian::little ? (b0 | b1 << 8 | b2 << 16)
                                                      : (b0 << 24 | b1 << 16 | b2 << 8);
}

// One table per character position in a group. For example "B" (value 1) at position 1 adds 0 to
// the first byte and 0x10 to the second: the low four bits of its value move to the top of that
// byte.
constexpr DecodeTable makeDecodeTable(int position) {
    DecodeTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        const int v = sextet(c);
        if (v < 0) {
            table[c] = kBad;
            continue;
        }
        const auto u = static_cast<std::uint32_t>(v);
        switch (position) {
        case 0:
            table[c] = placeBytes(u << 2, 0, 0);
            break;
        case 1:
            table[c] = placeBytes(u >> 4, (u & 0x0F) << 4, 0);
            break;
        case 2:
            table[c] = placeBytes(0, u >> 2, (u & 0x03) << 6);
            break;
        default:
            table[c] = placeBytes(0, 0, u);
            break;
        }
    }
    return table;
}

constexpr DecodeTable kDecode0 = makeDecodeTable(0);
constexpr DecodeTable kDecode1 = makeDecodeTable(1);
constexpr DecodeTable kDecode2 = makeDecodeTable(2);
constexpr DecodeTable kDecode3 = makeDecodeTable(3);

// Tests the fourth byte in memory order, which valid entries leave zero and kBad sets, so one test
// covers all four lookups of a group.
inline bool isBad(std::uint32_t word) {
    return (word & (std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu)) != 0;
}

// The first three bytes of the result in memory are the decoded bytes; the fourth is zero unless
// some character was bad.
inline std::uint32_t decodeGroup(const unsigned char* g) {
    return kDecode0[g[0]] | kDecode1[g[1]] | kDecode2[g[2]] | kDecode3[g[3]];
}

// Decodes the trimmed text into `out`, which has room for (size / 4) * 3 + 3 bytes plus one byte of slack
// for the four-byte stores. Returns the byte count, or nothing for text that is not strict Base64.
std::optional<std::size_t> decodeTrimmed(std::string_view text, std::uint8_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    std::uint8_t* o = out;
    for (;;) {
        // Whole groups of alphabet characters, the common case, four characters per step.
        while (end - p >= 4) {
            const std::uint32_t word = decodeGroup(p);
            // The fast path stops at the first group holding a line break, "=" or a foreign byte;
            // the gathering below then decides which it was.
            if (isBad(word))
                break;
            // Four bytes are stored but only three kept; the next store overwrites the zero, which
            // is why the buffer needs a byte of slack.
            std::memcpy(o, &word, 4);
            o += 3;
            p += 4;
        }
        // One group gathered by hand: around inner line breaks, at the padding and at the end.
        unsigned char g[4];
        int count = 0;
        // Carriage returns and line feeds are skipped here, so a group may straddle a line break;
        // other white space inside the text is not skipped and fails as a bad character.
        while (p < end && count < 4) {
            const unsigned char c = *p++;
            if (c != '\n' && c != '\r')
                g[count++] = c;
        }
        if (count == 0)
            break;
        // A single leftover character carries only six bits, too few for a byte.
        if (count == 1)
            return std::nullopt;
        // Filling missing characters with "=" lets unpadded tails of two or three characters, as
        // Base64URL writes them, decode like padded ones.
        for (int k = count; k < 4; ++k)
            g[k] = '=';
        // A full group: any "=" among its first three characters maps to kBad and fails here.
        if (g[3] != '=') {
            const std::uint32_t word = decodeGroup(g);
            if (isBad(word))
                return std::nullopt;
            std::memcpy(o, &word, 4);
            o += 3;
            continue;
        }
        // A padded group ends the text: nothing but line breaks may follow (and those were trimmed).
        for (const unsigned char* q = p; q < end; ++q)
            if (*q != '\n' && *q != '\r')
                return std::nullopt;
        // A "=" in the third place leaves one byte, otherwise two. Example: "QQ" is filled to
        // "QQ==", and "Q" (16) gives 0x40 from position 0 plus 1 from position 1, the byte 0x41.
        const int bytes = g[2] == '=' ? 1 : 2;
        // A "=" in the first two places yields kBad; for a one-byte group the third table is left
        // out, so its "=" does not count as bad.
        std::uint32_t word = kDecode0[g[0]] | kDecode1[g[1]];
        if (bytes == 2)
            word |= kDecode2[g[2]];
        if (isBad(word))
            return std::nullopt;
        std::memcpy(o, &word, 4);
        o += bytes;
        break;
    }
    return static_cast<std::size_t>(o - out);
}

// Works for any buffer with resize, data and clear, such as std::string. Unicode white space at
// both ends is removed before decoding.
template <typename Buffer>
void decodeInto(std::string_view text, Buffer& out) {
    const std::string_view body = UnicodeText::trimmed(text);
    // Every four characters give at most three bytes, plus three for a short last group and one of
    // slack for the four-byte store; 8 characters reserve 10 bytes.
    out.resize((body.size() / 4) * 3 + 4);
    const auto written = decodeTrimmed(body, reinterpret_cast<std::uint8_t*>(out.data()));
    if (!written) {
        // The buffer is emptied before the throw so no partial output is left in it.
        out.clear();
        throw VedeRirurError::invalidBase64();
    }
    out.resize(*written);
}

} // namespace

// Output is sized up front to whole padded groups (4 bytes give 8 characters). Six bytes per step
// go through 12-bit pair lookups while eight can be read, then three per step, then the one- or
// two-byte tail by single characters.
void base64EncodeInto(ByteView bytes, bool urlSafe, std::string& out) {
    const PairTable& pairs = urlSafe ? kURLSafePairs : kStandardPairs;
    const char* alphabet = urlSafe ? kURLSafeAlphabet : kStandardAlphabet;
    const std::size_t n = bytes.size();
    out.resize((n + 2) / 3 * 4);
    const std::uint8_t* in = bytes.data();
    char* o = out.data();
    std::size_t i = 0;
    // Six bytes per step through an eight-byte load (the two extra bytes are only read, never used).
    while (i + 8 <= n) {
        // The first six bytes fill the top 48 bits; shifts of 52, 40, 28 and 16 take its four
        // 12-bit fields from the top down.
        const std::uint64_t v = loadBigEndian64(in + i);
        storePair(o, pairs[(v >> 52) & 0xFFF]);
        storePair(o + 2, pairs[(v >> 40) & 0xFFF]);
        storePair(o + 4, pairs[(v >> 28) & 0xFFF]);
        storePair(o + 6, pairs[(v >> 16) & 0xFFF]);
        i += 6;
        o += 8;
    }
    while (i + 3 <= n) {
        const std::uint32_t v =
            static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8 | in[i + 2];
        storePair(o, pairs[v >> 12]);
        storePair(o + 2, pairs[v & 0xFFF]);
        i += 3;
        o += 4;
    }
    const std::size_t rest = n - i;
    // One byte leaves 8 bits: six for the first character, the last two moved up for the second.
    // For "A" (0x41), 16 and 16 give "QQ==".
    if (rest == 1) {
        const unsigned v = in[i];
        o[0] = alphabet[v >> 2];
        o[1] = alphabet[(v & 0x03) << 4];
        o[2] = '=';
        o[3] = '=';
        o += 4;
    } else if (rest == 2) {
        // Two bytes give 16 bits, split 6, 6 and 4, the last four moved up by two.
        const unsigned v = static_cast<unsigned>(in[i]) << 8 | in[i + 1];
        o[0] = alphabet[v >> 10];
        o[1] = alphabet[(v >> 4) & 0x3F];
        o[2] = alphabet[(v & 0x0F) << 2];
        o[3] = '=';
        o += 4;
    }
    // Base64URL goes without padding.
    if (urlSafe)
        while (o > out.data() && o[-1] == '=')
            --o;
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string base64Encode(ByteView bytes, bool urlSafe) {
    std::string out;
    base64EncodeInto(bytes, urlSafe, out);
    return out;
}

// The text's bytes are encoded as they stand, with no UTF-8 check.
std::string base64Encode(std::string_view text, bool urlSafe) {
    return base64Encode(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), urlSafe);
}

// The flag is unused: the decode tables take both alphabets, so either kind of input decodes the
// same way.
void base64DecodeInto(std::string_view text, bool /*urlSafe*/, Bytes& out) {
    decodeInto(text, out);
}

Bytes base64DecodeData(std::string_view text, bool urlSafe) {
    Bytes out;
    base64DecodeInto(text, urlSafe, out);
    return out;
}

// Decodes as text: bytes that are not valid UTF-8 raise the same invalidBase64 error as malformed
// input.
std::string base64Decode(std::string_view text, bool /*urlSafe*/) {
    std::string out;
    decodeInto(text, out);
    if (!UnicodeText::isValidUTF8(out))
        throw VedeRirurError::invalidBase64();
    return out;
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine

// ---- URL component coding -------------------------------------------------------------------------

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

// Character classes of RFC 3986 over ASCII.
enum CharClass : std::uint8_t {
    // Bit flags, so one table byte holds every class of a character and a mask can test several
    // classes at once.
    kUnreserved = 1, // A-Z a-z 0-9 - . _ ~
    kSubDelim = 2,   // ! $ & ' ( ) * + , ; =
    kHexDigit = 4,   // 0-9 A-F a-f
    kSchemeChar = 8, // A-Z a-z 0-9 + - .
    kAlpha = 16,     // A-Z a-z
};

// Only the 128 ASCII entries are set; bytes from 0x80 up belong to no class, so non-ASCII text has
// to be checked separately.
constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned c = 0; c < 128; ++c) {
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        std::uint8_t v = 0;
        if (alpha || digit || c == '-' || c == '.' || c == '_' || c == '~')
            v |= kUnreserved;
        if (c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
            c == ',' || c == ';' || c == '=')
            v |= kSubDelim;
        if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            v |= kHexDigit;
        if (alpha || digit || c == '+' || c == '-' || c == '.')
            v |= kSchemeChar;
        if (alpha)
            v |= kAlpha;
        table[c] = v;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();

inline bool has(unsigned char c, std::uint8_t cls) {
    return (kClasses[c] & cls) != 0;
}

inline int hexValue(unsigned char c) {
    return DecimalText::hexDigitValue(static_cast<char>(c));
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

// %XX escapes (either case) decoded to bytes, and "+" to a space where asked; nothing for a "%" without two
// hexadecimal digits or a result that is not UTF-8.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
    // Decoding never lengthens the text, so the input size is room enough; the excess is cut off
    // at the end.
    std::string out(text.size(), '\0');
    char* o = out.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch == '%') {
            // Both digits must lie inside the text, so "%4" at the end or "%G1" fails the whole
            // decode. With plusAsSpace, "a%2Bb+c" becomes "a+b c".
            const int hi = i + 2 < n ? hexValue(static_cast<unsigned char>(text[i + 1])) : -1;
            const int lo = hi >= 0 ? hexValue(static_cast<unsigned char>(text[i + 2])) : -1;
            if (lo < 0)
                return std::nullopt;
            *o++ = static_cast<char>(hi << 4 | lo);
            i += 2;
        } else {
            *o++ = plusAsSpace && ch == '+' ? ' ' : ch;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    // Escapes can produce any byte, so "%FF" alone decodes but is rejected here.
    if (!UnicodeText::isValidUTF8(out))
        return std::nullopt;
    return out;
}

// A URL part as shown: decoded once, or as written where the bytes are not UTF-8.
std::string percentDecoded(std::string_view text) {
    // Without a "%" the text is returned unchanged, "+" included.
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    return percentDecode(text, false).value_or(std::string(text));
}

} // namespace

std::string urlEncode(std::string_view text) {
    // The first pass counts the bytes to escape so the output can be sized exactly: each one
    // becomes three characters, two more than before.
    std::size_t escaped = 0;
    for (const char ch : text)
        escaped += has(static_cast<unsigned char>(ch), kUnreserved) ? 0 : 1;
    if (escaped == 0)
        return std::string(text);
    std::string out(text.size() + 2 * escaped, '\0');
    char* o = out.data();
    // Works byte by byte, so a multi-byte scalar is escaped per byte: "é" becomes "%C3%A9", a
    // space "%20".
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (has(c, kUnreserved)) {
            *o++ = ch;
        } else {
            o[0] = '%';
            o[1] = kUpperHex[c >> 4];
            o[2] = kUpperHex[c & 0x0F];
            o += 3;
        }
    }
    return out;
}

std::string urlDecode(std::string_view text) {
    // Unlike the URL breakdown, "+" becomes a space here; text that does not decode comes back
    // unchanged instead of raising an error.
    return percentDecode(text, true).value_or(std::string(text));
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine

// ---- URL breakdown --------------------------------------------------------------------------------

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

// Non-ASCII letters as IRIs allow them (RFC 3987 ucschar, and iprivate in queries).
bool isIRIScalar(char32_t c, bool privateUseAllowed) {
    if (c >= 0xA0 && c <= 0xD7FF)
        return true;
    if ((c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFEF))
        return true;
    // In the supplementary planes, the last two scalars of each plane (ending in FFFE or FFFF) and
    // the block E0000 to E0FFF are not accepted.
    if (c >= 0x10000 && c <= 0xEFFFD)
        return (c & 0xFFFF) <= 0xFFFD && !(c >= 0xE0000 && c < 0xE1000);
    // Private-use ranges count only where the caller allows them, which parseURL does for the
    // query alone.
    if (privateUseAllowed)
        return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
               (c >= 0x100000 && c <= 0x10FFFD);
    return false;
}

// Whether the text consists of pct-encoded triplets, characters of `classes`, the ASCII characters in
// `extra` and IRI letters.
bool isComponent(std::string_view s, std::uint8_t classes, std::string_view extra,
                 bool privateUseAllowed = false) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '%') {
                // A "%" needs two hexadecimal digits after it; a truncated escape fails the
                // component.
                if (i + 2 >= s.size() || hexValue(static_cast<unsigned char>(s[i + 1])) < 0 ||
                    hexValue(static_cast<unsigned char>(s[i + 2])) < 0)
                    return false;
                i += 3;
                continue;
            }
            // `extra` adds ASCII characters allowed only in this part, such as "/" in paths.
            if (!has(c, classes) && extra.find(static_cast<char>(c)) == std::string_view::npos)
                return false;
            ++i;
            continue;
        }
        // Invalid UTF-8 fails here; returning at once also matters because a failed decode leaves
        // `i` where it was.
        const auto scalar = UnicodeText::decodeScalarChecked(s, i);
        if (!scalar || !isIRIScalar(*scalar, privateUseAllowed))
            return false;
    }
    return true;
}

bool isDecOctet(std::string_view s) {
    // One to three digits, no leading zero except "0" itself, value at most 255: "0" and "255"
    // pass, "01" and "256" fail.
    if (s.empty() || s.size() > 3 || (s.size() > 1 && s[0] == '0'))
        return false;
    int value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

bool isIPv4(std::string_view s) {
    for (int part = 0; part < 4; ++part) {
        // The first three parts end at a dot and the fourth takes the rest, so "1.2.3.4.5" fails
        // when "4.5" is read as the last octet.
        const std::size_t dot = part < 3 ? s.find('.') : s.size();
        if (dot == std::string_view::npos || !isDecOctet(s.substr(0, dot)))
            return false;
        s.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return s.empty();
}

bool isIPv6(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    int groups = 0;
    bool elided = false;
    // A leading "::" is the elision; a single leading ":" cannot start a valid address.
    if (s.starts_with("::")) {
        elided = true;
        i = 2;
    } else if (s.starts_with(":")) {
        return false;
    }
    while (i < n) {
        std::size_t j = i;
        while (j < n && has(static_cast<unsigned char>(s[j]), kHexDigit))
            ++j;
        // A run followed by "." must begin a dotted IPv4 tail, which takes the place of two groups
        // and ends the address.
        if (j < n && s[j] == '.') {
            if (!isIPv4(s.substr(i)))
                return false;
            groups += 2;
            break;
        }
        if (j == i || j - i > 4)
            return false;
        ++groups;
        i = j;
        if (i == n)
            break;
        if (s[i] != ':')
            return false;
        ++i;
        // A second "::" fails, and so does a ":" at the very end with no group after it.
        if (i < n && s[i] == ':') {
            if (elided)
                return false;
            elided = true;
            ++i;
        } else if (i == n) {
            return false;
        }
    }
    return elided ? groups <= 7 : groups == 8;
}

bool isIPvFuture(std::string_view s) {
    // The form is "v", hexadecimal digits, ".", then at least one unreserved, sub-delimiter or ":"
    // character; "v1.x" is the shortest at four characters.
    if (s.size() < 4 || (s[0] != 'v' && s[0] != 'V'))
        return false;
    std::size_t i = 1;
    while (i < s.size() && has(static_cast<unsigned char>(s[i]), kHexDigit))
        ++i;
    // Fails when no digit follows "v", when the digits reach the end or the last character, or
    // when they stop at anything but ".".
    if (i == 1 || i >= s.size() - 1 || s[i] != '.')
        return false;
    for (++i; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!has(c, kUnreserved | kSubDelim) && c != ':')
            return false;
    }
    return true;
}

[[noreturn]] void failURL() {
    throw VedeRirurError::invalidInput("Could not parse URL.");
}

// The parts of the authority that parseURL keeps: the host and a normalised port, each empty where
// absent.
struct Authority {
    std::string host;
    std::string port;
};

Authority parseAuthority(std::string_view authority) {
    Authority result;
    std::string_view hostPort = authority;
    // User information before the first "@" is checked and then dropped; it is never returned.
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (!isComponent(authority.substr(0, at), kUnreserved | kSubDelim, ":"))
            failURL();
        hostPort = authority.substr(at + 1);
    }
    std::string_view port;
    bool hasPort = false;
    // A bracketed host must be an IPv6 or IPvFuture literal; it is kept without brackets and not
    // percent-decoded, and after "]" only ":" and a port may follow.
    if (hostPort.starts_with("[")) {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos)
            failURL();
        const std::string_view literal = hostPort.substr(1, close - 1);
        if (!isIPv6(literal) && !isIPvFuture(literal))
            failURL();
        result.host = std::string(literal);
        const std::string_view after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':')
                failURL();
            hasPort = true;
            port = after.substr(1);
        }
    } else {
        const std::size_t colon = hostPort.find(':');
        const std::string_view host = hostPort.substr(0, colon);
        if (!isComponent(host, kUnreserved | kSubDelim, {}))
            failURL();
        result.host = percentDecoded(host);
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = hostPort.substr(colon + 1);
        }
    }
    // An empty port, as in "host:", leaves the port empty rather than failing.
    if (hasPort && !port.empty()) {
        // Any run of digits is a port by the grammar; only those that name a TCP port make sense.
        std::uint32_t value = 0;
        for (const char c : port) {
            if (c < '0' || c > '9')
                failURL();
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            // Checking after each digit keeps the value from overflowing on long digit runs.
            if (value > 65535)
                failURL();
        }
        // Leading zeros are dropped by the round trip: "0080" gives "80".
        result.port = std::to_string(value);
    }
    return result;
}

} // namespace

// Parts are cut in a fixed order: scheme, then fragment at the first "#", then query at the first
// "?", then authority and path. Every failure raises the one invalidInput error of failURL.
URLParsedBreakdown parseURL(std::string_view text) {
    const std::string_view s = UnicodeText::trimmed(text);
    if (s.empty() || !UnicodeText::isValidUTF8(s))
        failURL();

    std::string_view scheme;
    std::string_view rest = s;
    // A scheme is a letter, then scheme characters, then ":"; without that colon the text has no
    // scheme. So "localhost:8080" reads as scheme "localhost" with path "8080".
    if (has(static_cast<unsigned char>(s[0]), kAlpha)) {
        std::size_t i = 1;
        while (i < s.size() && has(static_cast<unsigned char>(s[i]), kSchemeChar))
            ++i;
        if (i < s.size() && s[i] == ':') {
            scheme = s.substr(0, i);
            rest = s.substr(i + 1);
        }
    }

    std::optional<std::string_view> fragment;
    // The fragment is cut before the query so a "?" inside it stays there: in "a?b#c?d" the query
    // is "b" and the fragment "c?d".
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    std::optional<std::string_view> query;
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }

    URLParsedBreakdown result{};
    result.scheme = std::string(scheme);
    std::string_view path = rest;
    // "//" starts an authority running to the next "/"; the path keeps that slash and is empty
    // when there is none.
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        const Authority authority =
            parseAuthority(rest.substr(2, slash == std::string_view::npos ? rest.npos : slash - 2));
        result.host = authority.host;
        result.port = authority.port;
        path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    } else if (scheme.empty() && !path.empty() && path[0] != '/') {
        // A relative path's first segment cannot hold ":", or it would read as a scheme.
        if (path.substr(0, path.find('/')).find(':') != std::string_view::npos)
            failURL();
    }
    // Paths allow ":", "@" and "/" besides the common classes; fragment and query also allow "?".
    if (!isComponent(path, kUnreserved | kSubDelim, ":@/"))
        failURL();
    result.path = percentDecoded(path);

    if (fragment) {
        if (!isComponent(*fragment, kUnreserved | kSubDelim, ":@/?"))
            failURL();
        result.fragment = percentDecoded(*fragment);
    }
    if (query) {
        if (!isComponent(*query, kUnreserved | kSubDelim, ":@/?", true))
            failURL();
        // Items split at "&", then at the first "="; "+" is kept as written.
        std::string_view items = *query;
        std::size_t position = 0;
        // An empty query, as in "x?", yields no items, but "x?&" yields two with empty keys and
        // values.
        for (bool more = !items.empty(); more;) {
            const std::size_t amp = items.find('&');
            const std::string_view item = items.substr(0, amp);
            const std::size_t eq = item.find('=');
            URLQueryParamItem param{};
            // Ids are the items' positions from zero, so duplicate keys stay apart: "a=1&b" gives
            // (0, a, 1) and (1, b, empty).
            param.id = static_cast<decltype(param.id)>(position++);
            param.key = percentDecoded(item.substr(0, eq));
            // An item without "=" gets an empty value; only the first "=" splits, so "k=a=b" has
            // the value "a=b".
            param.value = eq == std::string_view::npos ? std::string() : percentDecoded(item.substr(eq + 1));
            result.queryItems.push_back(std::move(param));
            more = amp != std::string_view::npos;
            if (more)
                items.remove_prefix(amp + 1);
        }
    }
    return result;
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine
