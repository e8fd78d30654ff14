#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engines' one set of UTF-8, UTF-16 and grapheme-cluster helpers. Engine text is UTF-8 in std::string.
namespace VedeRirurCore::UnicodeText {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequence.
bool isValidUTF8(std::string_view bytes);

// Decodes the scalar starting at `pos` of valid UTF-8 and advances `pos` past it.
char32_t decodeScalar(std::string_view utf8, std::size_t& pos);
// Decodes one scalar of possibly invalid UTF-8; nothing (and `pos` unchanged) where the bytes are not UTF-8.
std::optional<char32_t> decodeScalarChecked(std::string_view bytes, std::size_t& pos);
void appendUTF8(std::string& out, char32_t scalar);

bool isASCII(std::string_view bytes);

// White space and line breaks: general category Z*, U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t scalar);
// The text without white space and line breaks at either end.
std::string_view trimmed(std::string_view utf8);
// The text without the scalars that `isTrimmed` accepts at either end.
std::string_view trimmedWhere(std::string_view utf8, bool (*isTrimmed)(char32_t));
// White space without line breaks: general category Zs and the tab.
bool isWhitespace(char32_t scalar);
// The text without white space (isWhitespace) at either end; line breaks stay.
std::string_view trimmedWhitespace(std::string_view utf8);

// Canonical normal forms as UTF-8 (ASCII is returned as it is). Canonically equivalent texts have the
// same NFC form.
std::string toNFC(std::string_view utf8);
std::string toNFD(std::string_view utf8);
bool isNFC(std::string_view utf8);
// Whether the scalar is left as it is by NFC and NFD and never combines with its neighbours.
bool isNormalizationInert(char32_t scalar);

// Extended grapheme clusters (user-perceived characters), by ICU's rules.
std::size_t graphemeCount(std::string_view utf8);
// Counts clusters but stops once the count passes `limit`; returns at most limit + 1.
std::size_t graphemeCountUpTo(std::string_view utf8, std::size_t limit);
// The first `count` clusters of the text (the whole text where it has fewer).
std::string_view graphemePrefix(std::string_view utf8, std::size_t count);

// Calls visit(begin, end) with the byte range of each extended grapheme cluster, in order. ASCII text
// is walked by hand; only the stretches around non-ASCII text go to ICU (as for graphemeCount).
template <typename Visit>
void forEachGrapheme(std::string_view utf8, Visit&& visit);

// Line breaks of the line tools: LF, VT, FF, CR, U+0085, U+2028 and U+2029, with CR LF as one break.
// The byte length of the break starting at `pos` (0 where none starts there).
std::size_t lineBreakLength(std::string_view utf8, std::size_t pos);
// The lines between those breaks; a text ending in a break has an empty last line, the empty text one
// empty line. The views point into `utf8`.
std::vector<std::string_view> splitLines(std::string_view utf8);

// UTF-16, where ranges are counted in code units (regular expressions).
std::u16string toUTF16(std::string_view utf8);
std::string fromUTF16(std::u16string_view utf16);
std::size_t utf16Length(std::string_view utf8);
// The UTF-16 offset of a byte offset (which must be on a scalar boundary), and the reverse.
std::size_t utf16OffsetOfByte(std::string_view utf8, std::size_t byteOffset);
std::size_t byteOffsetOfUTF16(std::string_view utf8, std::size_t utf16Offset);

namespace detail {
// Replaces `ends` with the end offset of each cluster of a piece that starts and ends on a boundary.
void graphemeEnds(std::string_view piece, std::vector<std::size_t>& ends);
// The end of the stretch that starts at `i` with non-ASCII text: the next boundary between two ASCII
// characters (or the end of the text).
std::size_t nonASCIIStretchEnd(std::string_view utf8, std::size_t i);
} // namespace detail

template <typename Visit>
void forEachGrapheme(std::string_view s, Visit&& visit) {
    const std::size_t n = s.size();
    std::vector<std::size_t> ends;
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80 && (i + 1 == n || static_cast<unsigned char>(s[i + 1]) < 0x80)) {
            const std::size_t end = c == '\r' && i + 1 < n && s[i + 1] == '\n' ? i + 2 : i + 1;
            visit(i, end);
            i = end;
            continue;
        }
        const std::size_t j = detail::nonASCIIStretchEnd(s, i);
        detail::graphemeEnds(s.substr(i, j - i), ends);
        std::size_t begin = i;
        for (std::size_t end : ends) {
            visit(begin, i + end);
            begin = i + end;
        }
        i = j;
    }
}

} // namespace VedeRirurCore::UnicodeText
