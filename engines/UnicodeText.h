#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The engines' one set of UTF-8, UTF-16 and grapheme-cluster helpers. Engine text is UTF-8 in std::string.
namespace VedeRirurCore::UnicodeText {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequence.
bool isValidUTF8(std::string_view bytes);

// Decodes the scalar starting at `pos` of valid UTF-8 and advances `pos` past it.
char32_t decodeScalar(std::string_view utf8, std::size_t& pos);
// Decodes one scalar of possibly invalid UTF-8; nothing (and `pos` unchanged) where the bytes are not UTF-8.
std::optional<char32_t> decodeScalarChecked(std::string_view bytes, std::size_t& pos);
void appendUTF8(std::string& out, char32_t scalar);

// White space and line breaks: general category Z*, U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t scalar);
// The text without white space and line breaks at either end.
std::string_view trimmed(std::string_view utf8);
// White space without line breaks: general category Zs and the tab.
bool isWhitespace(char32_t scalar);
// The text without white space (isWhitespace) at either end; line breaks stay.
std::string_view trimmedWhitespace(std::string_view utf8);

// Extended grapheme clusters (user-perceived characters), by ICU's rules.
std::size_t graphemeCount(std::string_view utf8);
// Counts clusters but stops once the count passes `limit`; returns at most limit + 1.
std::size_t graphemeCountUpTo(std::string_view utf8, std::size_t limit);
// The first `count` clusters of the text (the whole text where it has fewer).
std::string_view graphemePrefix(std::string_view utf8, std::size_t count);

// UTF-16, where ranges are counted in code units (regular expressions).
std::u16string toUTF16(std::string_view utf8);
std::string fromUTF16(std::u16string_view utf16);
std::size_t utf16Length(std::string_view utf8);
// The UTF-16 offset of a byte offset (which must be on a scalar boundary), and the reverse.
std::size_t utf16OffsetOfByte(std::string_view utf8, std::size_t byteOffset);
std::size_t byteOffsetOfUTF16(std::string_view utf8, std::size_t utf16Offset);

} // namespace VedeRirurCore::UnicodeText
