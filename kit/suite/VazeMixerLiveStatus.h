#pragma once

#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VevoZov {

// One application's channel in the audio mixer; `id` is its identity in lists.
struct VazeMixerAudioAppItem {
    QString id;
    QString bundleID;
    QString appName;
    bool isPlayingAudio = false;
    bool isMuted = false;
    double volume = 0.0;
    float rmsLevel = 0.0f;

    // Fields as read, unclamped.
    VazeMixerAudioAppItem() = default;
    // volume within 0...2, rmsLevel at least 0; NaN becomes 0 in both.
    VazeMixerAudioAppItem(QString id, QString bundleID, QString appName, bool isPlayingAudio, bool isMuted,
                          double volume, float rmsLevel);

    bool operator==(const VazeMixerAudioAppItem&) const = default;

    std::optional<QByteArray> toJSON() const;
    static std::optional<VazeMixerAudioAppItem> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeMixerAudioAppItem read(VazeSuiteJSONReader& reader);
};

// The live state of the audio mixer, its channels in the publisher's order.
struct VazeMixerLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    double masterVolume = 0.0;
    QString outputDeviceName;
    QList<VazeMixerAudioAppItem> channels;

    // Fields as read, unclamped.
    VazeMixerLiveStatus() = default;
    // masterVolume within 0...1, NaN becoming 0.
    VazeMixerLiveStatus(QDateTime timestamp, std::int32_t senderPID, double masterVolume,
                        QString outputDeviceName, QList<VazeMixerAudioAppItem> channels);

    bool operator==(const VazeMixerLiveStatus&) const = default;

    // Channels playing and not muted.
    std::int64_t activePlayingCount() const;
    // Channels muted, playing or not.
    std::int64_t mutedCount() const;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    // Strict, each channel too: one malformed channel fails the status.
    static std::optional<VazeMixerLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeMixerLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
