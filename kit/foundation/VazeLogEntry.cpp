/*
 * Writes log entries as one JSON object per line and reads such lines back, with helpers for level
 * names and UTC timestamps. Writing appends the seven keys in sorted order through
 * vazeAppendJSONString. Reading goes through LineReader, a single-pass cursor over the line's
 * bytes. It first checks the whole line and records only where the seven known string values lie.
 * Only once the line qualifies and its level passes the minimum does it build QStrings from those
 * spans. Values under unknown keys are checked and skipped, with nesting bounded by a depth limit.
 */
#include "foundation/VazeLogEntry.h"

#include "foundation/VazeJSONText.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

namespace VevoZov {

namespace {

// A strict reader for one line: JSON objects, arrays, strings, numbers and literals, in valid UTF-8. Strings
// are first only checked and located; the entry's texts are built once the line is known to qualify.
// Bytes that need no attention inside a JSON string: printable ASCII other than the quote and backslash.
constexpr std::array<bool, 256> kPlain = [] {
    // Every byte below 0x20 and every byte from 0x80 up stays false, as do the quote and the
    // backslash, so the scanner stops on them to reject, to end the string, to handle an escape or
    // to check a UTF-8 sequence.
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        table[c] = c != '"' && c != '\\';
    return table;
}();

// Each scan advances p_ past what it accepts, and any failure returns nothing at once;
// vazeDecodeLogLine makes a fresh reader per line, so a half-advanced cursor is never reused.
class LineReader {
public:
    explicit LineReader(QByteArrayView line)
        : p_(reinterpret_cast<const unsigned char*>(line.data())), end_(p_ + line.size()) {}

    // The whole line must be one object with all seven known keys holding strings. For example,
    // {"level":"info"} alone gives nothing because the other six slots stay empty.
    std::optional<VazeLogEntry> readEntry(VazeLogLevel minimumLevel) {
        skipSpace();
        if (!consume('{'))
            return std::nullopt;
        // build, category, id, level, message, timestamp, version: the sorted keys, in that order.
        std::array<std::optional<Span>, 7> fields;
        skipSpace();
        if (!consume('}')) {
            for (;;) {
                skipSpace();
                const std::optional<Span> key = scanString();
                if (!key)
                    return std::nullopt;
                skipSpace();
                if (!consume(':'))
                    return std::nullopt;
                skipSpace();
                // The slot number is the key's position in the sorted list, so fields[3] is always
                // the level, which is what levelOf reads below.
                if (const int field = fieldIndex(*key); field >= 0) {
                    // A known key must hold a string; a repeated key keeps its last value.
                    fields[field] = scanString();
                    if (!fields[field])
                        return std::nullopt;
                } else if (!skipValue(0)) {
                    return std::nullopt;
                }
                skipSpace();
                if (consume('}'))
                    break;
                if (!consume(','))
                    return std::nullopt;
            }
        }
        skipSpace();
        // Anything after the closing brace other than white space rejects the line, so two objects
        // on one line give nothing.
        if (p_ != end_)
            return std::nullopt;
        for (const auto& field : fields)
            if (!field)
                return std::nullopt;
        // The level is checked before any text is built, so a line below minimumLevel costs no
        // string allocations.
        const auto level = levelOf(*fields[3]);
        if (!level || *level < minimumLevel)
            return std::nullopt;
        // The slots are rearranged into VazeLogEntry's declaration order: id is slot 2, timestamp
        // 5, category 1, message 4, version 6 and build 0.
        return VazeLogEntry{text(*fields[2]), text(*fields[5]), *level,          text(*fields[1]),
                            text(*fields[4]), text(*fields[6]), text(*fields[0])};
    }

private:
    struct Span {
        const unsigned char* begin;
        const unsigned char* end;
        bool escaped;
    };

    static int fieldIndex(const Span& key) {
        static constexpr std::string_view names[] = {"build",   "category",  "id",     "level",
                                                     "message", "timestamp", "version"};
        const QString decoded = key.escaped ? text(key) : QString();
        for (int i = 0; i < 7; ++i) {
            if (key.escaped ? decoded == QLatin1StringView(names[i].data(), names[i].size())
                            : std::string_view(reinterpret_cast<const char*>(key.begin),
                                               key.end - key.begin) == names[i])
                return i;
        }
        return -1;
    }

    // Index i of names matches allVazeLogLevels[i], so "warn" at index 2 gives VazeLogLevel::warn.
    // Escaped values are decoded and matched through vazeLogLevelFromRawValue instead.
    static std::optional<VazeLogLevel> levelOf(const Span& span) {
        if (span.escaped)
            return vazeLogLevelFromRawValue(text(span));
        static constexpr std::string_view names[] = {"debug", "info", "warn", "error"};
        const std::string_view raw(reinterpret_cast<const char*>(span.begin), span.end - span.begin);
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (raw == names[i])
                return allVazeLogLevels[i];
        return std::nullopt;
    }

    // Expects four hex digits already checked by isHex4. OR-ing 0x20 lowercases a letter, so 'A'
    // and 'a' both give 10; "00E9" gives 0xE9.
    static char16_t hex4(const unsigned char* p) {
        char16_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = p[i];
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            value = static_cast<char16_t>(value * 16 + digit);
        }
        return value;
    }

    static bool isHex4(const unsigned char* p, const unsigned char* end) {
        if (end - p < 4)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!std::isxdigit(p[i]) || p[i] > 0x7F)
                return false;
        return true;
    }

    // The text of a string already checked by scanString.
    static QString text(const Span& span) {
        if (!span.escaped)
            return QString::fromUtf8(reinterpret_cast<const char*>(span.begin), span.end - span.begin);
        // Copies each run of unescaped bytes in one piece and decodes each escape. p[1] exists
        // because scanString only accepts a backslash that is followed by an escape letter. A
        // surrogate pair was checked as a pair, so its two units append in order and form one
        // character.
        QString result;
        result.reserve(span.end - span.begin);
        const unsigned char* run = span.begin;
        for (const unsigned char* p = span.begin; p != span.end;) {
            if (*p != '\\') {
                ++p;
                continue;
            }
            result += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run);
            const unsigned char e = p[1];
            p += 2;
            switch (e) {
            case 'b':
                result += QChar(u'\b');
                break;
            case 'f':
                result += QChar(u'\f');
                break;
            case 'n':
                result += QChar(u'\n');
                break;
            case 'r':
                result += QChar(u'\r');
                break;
            case 't':
                result += QChar(u'\t');
                break;
            case 'u':
                result += QChar(hex4(p));
                p += 4;
                break;
            // scanString admits only these three bytes here besides the letters handled above, so
            // appending e itself is enough.
            default: // '"', '\\', '/'
                result += QChar(e);
            }
            run = p;
        }
        result += QString::fromUtf8(reinterpret_cast<const char*>(run), span.end - run);
        return result;
    }

    // Only JSON's four white-space bytes count; a form feed or a non-breaking space rejects the
    // line.
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    bool consume(unsigned char c) {
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    // The length of one valid UTF-8 sequence starting at p_, or 0.
    int utf8SequenceLength() const {
        // The lead-byte ranges exclude C0, C1 and F5 to FF, which can only start overlong or
        // out-of-range forms. For example, C3 A9 gives 2, while E0 80 80 gives 0 as overlong.
        const unsigned char b0 = *p_;
        const std::ptrdiff_t left = end_ - p_;
        // Checks the bound before reading, so a sequence cut off by the end of the line gives 0
        // rather than reading past end_.
        auto cont = [&](int i) { return i < left && (p_[i] & 0xC0) == 0x80; };
        if (b0 >= 0xC2 && b0 <= 0xDF)
            return cont(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (!cont(1) || !cont(2))
                return 0;
            if ((b0 == 0xE0 && p_[1] < 0xA0) || (b0 == 0xED && p_[1] >= 0xA0))
                return 0; // overlong, or a surrogate
            return 3;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return 0;
            if ((b0 == 0xF0 && p_[1] < 0x90) || (b0 == 0xF4 && p_[1] >= 0x90))
                return 0; // overlong, or above U+10FFFF
            return 4;
        }
        return 0;
    }

    // Checks one string (valid UTF-8, no raw control characters, known escapes, paired surrogates) and
    // answers where its content lies.
    std::optional<Span> scanString() {
        if (!consume('"'))
            return std::nullopt;
        // The span starts just after the opening quote. escaped stays false unless a backslash is
        // seen, so text() can then convert the bytes directly.
        Span span{p_, p_, false};
        for (;;) {
            // Most bytes are plain ASCII: skip them with one table look-up each.
            while (p_ != end_ && kPlain[*p_])
                ++p_;
            if (p_ == end_)
                return std::nullopt;
            const unsigned char c = *p_;
            if (c == '"')
                break;
            if (c < 0x20)
                return std::nullopt;
            if (c >= 0x80) {
                const int length = utf8SequenceLength();
                if (length == 0)
                    return std::nullopt;
                p_ += length;
                continue;
            }
            ++p_;
            if (c != '\\')
                continue;
            span.escaped = true;
            if (p_ == end_)
                return std::nullopt;
            const unsigned char e = *p_++;
            if (e == 'u') {
                if (!isHex4(p_, end_))
                    return std::nullopt;
                const char16_t unit = hex4(p_);
                p_ += 4;
                if (QChar::isLowSurrogate(unit))
                    return std::nullopt;
                if (QChar::isHighSurrogate(unit)) {
                    if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u' || !isHex4(p_ + 2, end_) ||
                        !QChar::isLowSurrogate(hex4(p_ + 2)))
                        return std::nullopt;
                    p_ += 6;
                }
            } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
                return std::nullopt;
            }
        }
        span.end = p_;
        // span.end stays on the quote, so the content excludes it; the cursor moves past it for
        // the caller.
        ++p_; // the closing quote
        return span;
    }

    bool skipLiteral(const char* word) {
        for (; *word; ++word)
            if (!consume(static_cast<unsigned char>(*word)))
                return false;
        return true;
    }

    bool skipDigits() {
        const unsigned char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    // Follows JSON's number grammar: an optional minus, then 0 or a digit run that does not start
    // with 0, an optional fraction with at least one digit, and an optional signed exponent. "1."
    // and "-" fail. In "01" only the 0 is taken, and the caller's next expected ',' or '}' then
    // fails on the 1.
    bool skipNumber() {
        consume('-');
        if (consume('0')) {
            // no leading zeros
        } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
            skipDigits();
        } else {
            return false;
        }
        if (consume('.') && !skipDigits())
            return false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (!consume('+'))
                consume('-');
            if (!skipDigits())
                return false;
        }
        return true;
    }

    // Only checks a value and moves past it. Nesting deeper than 256 levels fails, and any byte
    // that starts no other value falls to skipNumber, which rejects it.
    bool skipValue(int depth) {
        // Deeply nested values in a hand-made line must not exhaust the stack.
        if (depth > 256 || p_ == end_)
            return false;
        switch (*p_) {
        case '"':
            return scanString().has_value();
        case '{':
        case '[': {
            const unsigned char close = *p_ == '{' ? '}' : ']';
            const bool object = close == '}';
            ++p_;
            skipSpace();
            if (consume(close))
                return true;
            for (;;) {
                skipSpace();
                if (object) {
                    if (!scanString())
                        return false;
                    skipSpace();
                    if (!consume(':'))
                        return false;
                    skipSpace();
                }
                if (!skipValue(depth + 1))
                    return false;
                skipSpace();
                if (consume(close))
                    return true;
                if (!consume(','))
                    return false;
            }
        }
        case 't':
            return skipLiteral("true");
        case 'f':
            return skipLiteral("false");
        case 'n':
            return skipLiteral("null");
        default:
            return skipNumber();
        }
    }

    const unsigned char* p_;
    const unsigned char* const end_;
};

} // namespace

// A value outside the four enumerators gives an empty string.
QString rawValue(VazeLogLevel level) {
    switch (level) {
    case VazeLogLevel::debug:
        return QStringLiteral("debug");
    case VazeLogLevel::info:
        return QStringLiteral("info");
    case VazeLogLevel::warn:
        return QStringLiteral("warn");
    case VazeLogLevel::error:
        return QStringLiteral("error");
    }
    return {};
}

QString label(VazeLogLevel level) {
    return rawValue(level).toUpper();
}

// The match is exact and case-sensitive, so "INFO" gives nothing.
std::optional<VazeLogLevel> vazeLogLevelFromRawValue(QStringView raw) {
    for (VazeLogLevel level : allVazeLogLevels)
        if (raw == rawValue(level))
            return level;
    return std::nullopt;
}

// The key order matches the slot order that readEntry expects, so vazeDecodeLogLine reads back
// what this writes, for example {"build":"…",…,"version":"…"} followed by a line feed.
void vazeAppendLogLine(QByteArray& out, const VazeLogEntry& entry) {
    out += "{\"build\":";
    vazeAppendJSONString(out, entry.build);
    out += ",\"category\":";
    vazeAppendJSONString(out, entry.category);
    out += ",\"id\":";
    vazeAppendJSONString(out, entry.id);
    out += ",\"level\":";
    vazeAppendJSONString(out, rawValue(entry.level));
    out += ",\"message\":";
    vazeAppendJSONString(out, entry.message);
    out += ",\"timestamp\":";
    vazeAppendJSONString(out, entry.timestamp);
    out += ",\"version\":";
    vazeAppendJSONString(out, entry.version);
    out += "}\n";
}

QByteArray vazeLogLine(const VazeLogEntry& entry) {
    QByteArray out;
    // 160 bytes cover the keys and the short fields, and three bytes per UTF-16 unit of message
    // and category cover their UTF-8 form, so most lines never reallocate.
    out.reserve(160 + 3 * (entry.message.size() + entry.category.size()));
    vazeAppendLogLine(out, entry);
    return out;
}

std::optional<VazeLogEntry> vazeDecodeLogLine(QByteArrayView line, VazeLogLevel minimumLevel) {
    return LineReader(line).readEntry(minimumLevel);
}

QString vazeLogTimestamp(qint64 millisecondsSinceEpoch) {
    // Floor division, so that instants before 1970 keep a millisecond part within 0…999.
    qint64 seconds = millisecondsSinceEpoch / 1000;
    qint64 millis = millisecondsSinceEpoch % 1000;
    // For example, -1 ms gives seconds 0 and millis -1 under C++ truncation, which becomes seconds
    // -1 and millis 999, that is 1969-12-31T23:59:59.999Z; 1500 ms gives 1 s and 500 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // When gmtime_r cannot represent the instant, the result is an empty string.
    if (!gmtime_r(&time, &parts))
        return {};
    char text[32];
    // The text is filled from the end backwards, so p finishes on its first character; the 24
    // characters fit in the 32-byte buffer.
    char* p = text + sizeof text;
    auto put = [&p](long value, int digits) {
        for (int i = 0; i < digits; ++i) {
            *--p = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    *--p = 'Z';
    put(millis, 3);
    *--p = '.';
    put(parts.tm_sec, 2);
    *--p = ':';
    put(parts.tm_min, 2);
    *--p = ':';
    put(parts.tm_hour, 2);
    *--p = 'T';
    put(parts.tm_mday, 2);
    *--p = '-';
    put(parts.tm_mon + 1, 2);
    *--p = '-';
    // The year is written as exactly four digits, its lowest four.
    put(static_cast<long>(parts.tm_year) + 1900, 4);
    return QString::fromLatin1(p, text + sizeof text - p);
}

} // namespace VevoZov
