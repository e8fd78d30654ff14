/*
 * Escapes text as JSON by scanning its UTF-8 bytes. Stretches that need no escape are copied in
 * bulk: run marks where the pending stretch starts, and it is flushed before each escape.
 */
#include "foundation/VazeJSONText.h"

namespace VevoZov {

namespace {

constexpr char kHex[] = "0123456789abcdef";

} // namespace

void vazeAppendJSONString(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* p = run; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        const char* escape = nullptr;
        switch (byte) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '/':
            escape = "\\/";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        default:
            // Every byte of a multibyte UTF-8 sequence is at least 0x80, so non-ASCII text passes
            // through raw.
            if (byte >= 0x20)
                continue;
        }
        // The pending stretch must be written before the escape to keep the bytes in order.
        out.append(run, p - run);
        run = p + 1;
        if (escape) {
            out += escape;
        } else {
            const char unicode[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            out.append(unicode, sizeof unicode);
        }
    }
    // Flushes the tail after the last escape. For text with no escapes, this single append copies
    // the whole string.
    out.append(run, end - run);
    out += '"';
}

} // namespace VevoZov
