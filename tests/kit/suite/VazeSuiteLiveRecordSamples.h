/*
 * Supplies one fully filled sample of each live record type, plus small JSON helpers for the
 * round-trip tests. Every sample takes its time from sampleTime(), which carries 750 ms. A write
 * keeps only whole seconds, so wholeSecond gives the time a read-back record is expected to hold.
 * The values sit at edges: 2^53 + 1, the int64 and int32 limits, quotes, newlines and non-ASCII
 * text, empty strings, nullopt and extreme floats. objectOf and bytesOf let a test edit serialized
 * JSON, and readRequiredKeysAnd builds a minimal record from timestamp and senderPID plus
 * overrides.
 */
#pragma once

#include "suite/VazeFocusLiveStatus.h"
#include "suite/VazeKillLiveStatus.h"
#include "suite/VazeMixerLiveStatus.h"
#include "suite/VazeMusicLiveStatus.h"
#include "suite/VazePulseLiveStatus.h"
#include "suite/VazeRAMLiveStatus.h"
#include "suite/VazeScreenRect.h"
#include "suite/VazeTaskLiveStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdint>

// Full records of every live record type, with a timestamp that carries a fraction of a second.
namespace VevoZovTest {

// Built in UTC so the instant does not depend on the machine's zone; the 750 ms part is what a
// write drops.
inline QDateTime sampleTime() {
    return QDateTime(QDate(2026, 12, 8), QTime(6, 4, 20, 750), QTimeZone::utc());
}

// The same instant cut to the whole second, as a record read back carries it.
inline QDateTime wholeSecond(const QDateTime& time) {
    // toSecsSinceEpoch drops the milliseconds, so 20.750 s becomes 20.000 s, and the result is
    // rebuilt in UTC to compare equal with a read-back record.
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), QTimeZone::utc());
}

// Positional initialisation, so the order must follow the struct's declaration order. The strings
// mix a quote, a newline, a slash and Turkish letters to exercise escaping, and INT64_MAX is the
// value the int64 test searches for.
inline VevoZov::VazeRAMOffloadLiveProgress sampleProgress() {
    return {sampleTime(),
            true,
            false,
            2,
            5,
            0.4,
            QStringLiteral("Freezing"),
            QStringLiteral("Donduruluyor"),
            QStringLiteral("Safari \"tabs\"\n"),
            QStringLiteral("Şekerleme / ağ"),
            (std::int64_t(1) << 53) + 1,
            INT64_MAX,
            {QStringLiteral("Safari"), QStringLiteral("Mail")},
            QStringLiteral("warning")};
}

// Nests sampleProgress(), which is why expectRoundTrip also cuts the nested timestamp. Its 2^53 +
// 1, INT64_MAX and INT64_MIN are the raw digits the int64 test looks for in the output.
inline VevoZov::VazeRAMLiveStatus sampleRAMStatus() {
    return {sampleTime(),
            4242,
            34359738368,
            21474836480,
            4294967296,
            62.5,
            8589934592,
            (std::int64_t(1) << 53) + 1,
            3,
            true,
            QStringLiteral("warning"),
            71,
            1,
            INT64_MAX,
            1024,
            {QStringLiteral("Pool A")},
            2,
            INT64_MIN,
            0,
            {QStringLiteral("Sparse 1"), QStringLiteral("Sparse 2")},
            1,
            2147483648,
            {QStringLiteral("RAM Disk")},
            2,
            {INT32_MAX, 1, INT32_MIN},
            123456789012,
            sampleProgress()};
}

// The list with an empty QString checks that an empty entry survives the trip, and -1 checks a
// negative value.
inline VevoZov::VazeKillLiveStatus sampleKillStatus() {
    return {sampleTime(),
            77,
            512,
            2,
            -1,
            {QStringLiteral("Xcode"), QString()},
            3,
            {10, 20},
            QStringLiteral("Deep Work"),
            (std::int64_t(1) << 53) + 1,
            14};
}

// The std::nullopt checks that an empty optional reads back empty rather than as zero.
inline VevoZov::VazePulseLiveStatus samplePulseStatus() {
    return {sampleTime(),
            78,
            12.25,
            140.0,
            0.1,
            4096,
            61.5,
            std::nullopt,
            55.0,
            2200,
            18.375,
            90,
            QStringLiteral("nominal"),
            99};
}

// The last float of each channel runs from 0.0 through 1e-7 to near the float maximum, so floats
// written as text must read back bit-equal.
inline VevoZov::VazeMixerLiveStatus sampleMixerStatus() {
    return {
        sampleTime(),
        79,
        0.8,
        QStringLiteral("MacBook Speakers"),
        {{QStringLiteral("a"), QStringLiteral("com.example.a"), QStringLiteral("A"), true, false, 1.4, 0.3f},
         {QStringLiteral("b"), QStringLiteral("com.example.b"), QStringLiteral("B"), true, true, 2.0, 1e-7f},
         {QStringLiteral("c"), QStringLiteral("com.example.c"), QStringLiteral("C"), false, true, 0.0,
          3.4028235e38f},
         {QStringLiteral("d"), QStringLiteral("com.example.d"), QStringLiteral("D"), false, false, 0.1,
          0.0f}}};
}

inline VevoZov::VazeMusicLiveStatus sampleMusicStatus() {
    return {sampleTime(),
            80,
            QStringLiteral("Title"),
            QStringLiteral("Artist"),
            QString(),
            QStringLiteral("Hi-Res"),
            true,
            30.5,
            120.0,
            0.7};
}

inline VevoZov::VazeFocusLiveStatus sampleFocusStatus() {
    return {sampleTime(),
            81,
            true,
            false,
            QStringLiteral("deep50"),
            900,
            3000,
            QStringLiteral("Write the report"),
            QStringLiteral("T-1"),
            std::nullopt,
            QStringLiteral("Launch"),
            true,
            4,
            12,
            true,
            false,
            85,
            3,
            9,
            5400.5,
            true};
}

// The rect mixes a fraction and a negative coordinate; the later nullopt leaves a second optional
// empty.
inline VevoZov::VazeTaskLiveStatus sampleTaskStatus() {
    return {sampleTime(),
            82,
            5,
            3,
            1,
            2,
            240,
            480,
            QStringLiteral("T-7"),
            QStringLiteral("Review"),
            45,
            VevoZov::VazeScreenRect(10.5, -20.0, 300.0, 640.0),
            std::nullopt,
            false};
}

// A record's JSON as an object, to change a key before reading it again.
inline QJsonObject objectOf(const QByteArray& json) {
    // Input that is not a JSON object gives an empty QJsonObject, not an error.
    return QJsonDocument::fromJson(json).object();
}

inline QByteArray bytesOf(const QJsonObject& object) {
    // Compact output carries no whitespace between keys and values.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A tolerant record read from only its two required keys plus `extra`.
template <typename Record>
std::optional<Record> readRequiredKeysAnd(const QJsonObject& extra) {
    // A whole-second UTC time, so nothing is lost on the read.
    QJsonObject object{{QStringLiteral("timestamp"), QStringLiteral("2026-12-08T06:04:20Z")},
                       {QStringLiteral("senderPID"), 42}};
    // Assignment replaces existing keys, so `extra` can also override timestamp or senderPID.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object[it.key()] = it.value();
    return Record::fromJSON(bytesOf(object));
}

} // namespace VevoZovTest
