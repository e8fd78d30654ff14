/*
 * Decodes UTF-8 incrementally as a small state machine. needed_ counts the continuation bytes
 * still due, codePoint_ collects their bits, and lower_ and upper_ bound the byte allowed next.
 * The one-shot decode and decodeValid are a single feed followed by finish on a fresh decoder.
 */
#include "foundation/VazeUTF8StreamDecoder.h"

namespace VevoZov {
namespace {

constexpr char16_t replacement = 0xFFFD;

void append(QString& out, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        out.append(QChar(static_cast<char16_t>(codePoint)));
    } else {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    }
}

} // namespace

void VazeUTF8StreamDecoder::feed(const char* data, std::size_t size, QString& out) {
    out.reserve(out.size() + static_cast<qsizetype>(size));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = bytes[i];
        if (needed_ > 0) {
            // After E0, ED, F0 or F4 the bounds are narrowed for the first continuation byte only.
            // For example, E0 80: 80 is below A0, so one U+FFFD is written and 80 is read again as
            // a lead byte, which gives a second U+FFFD.
            if (b < lower_ || b > upper_) {
                // The sequence so far is a maximal subpart: one replacement, then this byte starts afresh.
                out.append(QChar(replacement));
                invalid_ = true;
                needed_ = 0;
                lower_ = 0x80;
                upper_ = 0xBF;
                // i is not advanced, so the offending byte is decoded again as the start of a new
                // sequence.
                continue;
            }
            codePoint_ = (codePoint_ << 6) | (b & 0x3F);
            // Once the first continuation byte is accepted, later ones may take the full 80–BF
            // range.
            lower_ = 0x80;
            upper_ = 0xBF;
            if (--needed_ == 0)
                append(out, codePoint_);
            ++i;
            continue;
        }
        ++i;
        if (b < 0x80) {
            // A run of ASCII is by far the common case.
            std::size_t end = i;
            while (end < size && bytes[end] < 0x80)
                ++end;
            // A Latin-1 view of bytes below 0x80 decodes them exactly as ASCII; the run starts at
            // the byte just consumed.
            out.append(QLatin1StringView(data + i - 1, static_cast<qsizetype>(end - i + 1)));
            i = end;
        } else if (b >= 0xC2 && b <= 0xDF) {
            needed_ = 1;
            codePoint_ = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed_ = 2;
            codePoint_ = b & 0x0F;
            if (b == 0xE0)
                lower_ = 0xA0; // no overlong forms
            else if (b == 0xED)
                upper_ = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed_ = 3;
            codePoint_ = b & 0x07;
            if (b == 0xF0)
                lower_ = 0x90;
            else if (b == 0xF4)
                upper_ = 0x8F; // nothing above U+10FFFF
        } else {
            // C0, C1, F5–FF and a continuation byte with no lead before it each give one U+FFFD of
            // their own.
            out.append(QChar(replacement));
            invalid_ = true;
        }
    }
}

QString VazeUTF8StreamDecoder::feed(const char* data, std::size_t size) {
    QString out;
    feed(data, size, out);
    return out;
}

void VazeUTF8StreamDecoder::finish(QString& out) {
    // invalid_ is never cleared, so sawInvalid still reports earlier errors after finish;
    // resetting the bounds lets the decoder take a new stream.
    if (needed_ > 0) {
        out.append(QChar(replacement));
        invalid_ = true;
    }
    needed_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
}

QString VazeUTF8StreamDecoder::finish() {
    QString out;
    finish(out);
    return out;
}

QString VazeUTF8StreamDecoder::decode(const char* data, std::size_t size) {
    VazeUTF8StreamDecoder decoder;
    QString out;
    decoder.feed(data, size, out);
    decoder.finish(out);
    return out;
}

std::optional<QString> VazeUTF8StreamDecoder::decodeValid(const char* data, std::size_t size) {
    VazeUTF8StreamDecoder decoder;
    QString out;
    decoder.feed(data, size, out);
    decoder.finish(out);
    // A single bad byte anywhere, including a truncated final character, makes the whole result
    // nothing.
    if (decoder.sawInvalid())
        return std::nullopt;
    return out;
}

} // namespace VevoZov
