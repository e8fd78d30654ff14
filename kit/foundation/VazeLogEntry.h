#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace VevoZov {

// Severity, in declaration order: debug < info < warn < error.
enum class VazeLogLevel {
    debug,
    info,
    warn,
    error
};

inline constexpr std::array<VazeLogLevel, 4> allVazeLogLevels = {VazeLogLevel::debug, VazeLogLevel::info,
                                                                 VazeLogLevel::warn, VazeLogLevel::error};

// "debug", "info", "warn", "error".
QString rawValue(VazeLogLevel level);
// The raw value in upper case: "DEBUG" … "ERROR".
QString label(VazeLogLevel level);
std::optional<VazeLogLevel> vazeLogLevelFromRawValue(QStringView raw);

// One log line.
struct VazeLogEntry {
    QString id;        // upper-case UUID
    QString timestamp; // UTC, "YYYY-MM-DDThh:mm:ss.sssZ"
    VazeLogLevel level = VazeLogLevel::info;
    QString category;
    QString message; // already redacted
    QString version;
    QString build;

    bool operator==(const VazeLogEntry&) const = default;
};

// The entry's exact line: one compact JSON object with the keys in sorted order (build, category, id, level,
// message, timestamp, version), every value a string, "/" written "\/", control characters escaped,
// everything else as raw UTF-8; then a line feed.
QByteArray vazeLogLine(const VazeLogEntry& entry);
// Appends the same bytes to `out`.
void vazeAppendLogLine(QByteArray& out, const VazeLogEntry& entry);

// One line read back: a JSON object holding the seven keys as strings (other keys are ignored) and a known
// level, in valid UTF-8, white space around it allowed. Anything else, and an entry below `minimumLevel`,
// gives nothing; lines below the level cost no texts.
std::optional<VazeLogEntry> vazeDecodeLogLine(QByteArrayView line,
                                              VazeLogLevel minimumLevel = VazeLogLevel::debug);

// "YYYY-MM-DDThh:mm:ss.sssZ" for milliseconds since 1970, in UTC.
QString vazeLogTimestamp(qint64 millisecondsSinceEpoch);

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeLogLevel> {
    std::size_t operator()(VevoZov::VazeLogLevel level) const noexcept {
        return std::hash<int>{}(static_cast<int>(level));
    }
};
