#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace VevoZov {

// Decodes UTF-8 that arrives in arbitrary pieces. A character split across pieces comes out whole with the
// piece that completes it; each invalid stretch becomes one U+FFFD per maximal subpart (the Unicode
// recommendation), so decoding in pieces gives exactly the text of decoding everything at once.
class VazeUTF8StreamDecoder {
public:
    // Appends the text of `size` more bytes to `out`; an unfinished character is kept for the next call.
    void feed(const char* data, std::size_t size, QString& out);
    QString feed(const char* data, std::size_t size);
    // Ends the stream: an unfinished character becomes U+FFFD.
    void finish(QString& out);
    QString finish();
    bool isIdle() const { return needed_ == 0; }
    // Whether any byte so far was not valid UTF-8 (an unfinished character counts once finished).
    bool sawInvalid() const { return invalid_; }

    // The whole of `size` bytes at once.
    static QString decode(const char* data, std::size_t size);
    // The text of `size` bytes that are valid UTF-8 throughout; nothing for any invalid byte.
    static std::optional<QString> decodeValid(const char* data, std::size_t size);

private:
    std::uint32_t codePoint_ = 0;
    int needed_ = 0;
    std::uint8_t lower_ = 0x80;
    std::uint8_t upper_ = 0xBF;
    bool invalid_ = false;
};

} // namespace VevoZov
