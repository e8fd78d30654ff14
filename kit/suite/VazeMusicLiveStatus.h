#pragma once

#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace VevoZov {

// The now-playing state of the music player. The four texts are required; empty is a value.
struct VazeMusicLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    QString title;
    QString artist;
    QString album;
    QString qualityBadge;
    bool isPlaying = false;
    double elapsedSeconds = 0.0;
    double durationSeconds = 0.0;
    double volume = 0.0;

    // Fields as read, unclamped.
    VazeMusicLiveStatus() = default;
    // elapsedSeconds and durationSeconds at least 0, volume within 0...1; NaN becomes 0 in all three.
    VazeMusicLiveStatus(QDateTime timestamp, std::int32_t senderPID, QString title, QString artist,
                        QString album, QString qualityBadge, bool isPlaying, double elapsedSeconds,
                        double durationSeconds, double volume);

    bool operator==(const VazeMusicLiveStatus&) const = default;

    // elapsed / duration within 0...1; 0 when the duration is not above 0.
    double progress() const;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    static std::optional<VazeMusicLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeMusicLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
