/*
 * Builds, normalises and converts to and from JSON the audio mixer's per-application channels and
 * its overall status. Clamping happens only in the building constructors; both read functions fill
 * default-constructed records directly. The status writes its channels with recordList and reads
 * them with requiredRecordList, which route each element through the channel's own write and read.
 * Two counters summarise the channel list.
 */
#include "suite/VazeMixerLiveStatus.h"

#include <algorithm>
#include <limits>

namespace VevoZov {

// For example, volume 2.5 becomes 2.0 and rmsLevel −0.1 becomes 0. rmsLevel is floored as a double
// and then narrowed back to float.
VazeMixerAudioAppItem::VazeMixerAudioAppItem(QString id, QString bundleID, QString appName,
                                             bool isPlayingAudio, bool isMuted, double volume, float rmsLevel)
    : id(std::move(id)), bundleID(std::move(bundleID)), appName(std::move(appName)),
      isPlayingAudio(isPlayingAudio), isMuted(isMuted), volume(vazeSuiteClamp(volume, 0.0, 2.0)),
      rmsLevel(static_cast<float>(vazeSuiteFloor(rmsLevel, 0.0))) {}

void VazeMixerAudioAppItem::write(VazeSuiteJSONWriter& writer) const {
    writer.string("id", id);
    writer.string("bundleID", bundleID);
    writer.string("appName", appName);
    writer.boolean("isPlayingAudio", isPlayingAudio);
    writer.boolean("isMuted", isMuted);
    writer.number("volume", volume);
    // floatNumber matches the float field and pairs with requiredFloat in read.
    writer.floatNumber("rmsLevel", rmsLevel);
}

// Every key is required, and the values stay unclamped: a volume of 3 read here stays 3.
VazeMixerAudioAppItem VazeMixerAudioAppItem::read(VazeSuiteJSONReader& reader) {
    VazeMixerAudioAppItem item;
    item.id = reader.requiredString(QStringLiteral("id"));
    item.bundleID = reader.requiredString(QStringLiteral("bundleID"));
    item.appName = reader.requiredString(QStringLiteral("appName"));
    item.isPlayingAudio = reader.requiredBool(QStringLiteral("isPlayingAudio"));
    item.isMuted = reader.requiredBool(QStringLiteral("isMuted"));
    item.volume = reader.requiredNumber(QStringLiteral("volume"));
    item.rmsLevel = reader.requiredFloat(QStringLiteral("rmsLevel"));
    return item;
}

std::optional<QByteArray> VazeMixerAudioAppItem::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeMixerAudioAppItem> VazeMixerAudioAppItem::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeMixerAudioAppItem>(json);
}

// For example, a masterVolume of 1.3 becomes 1.0; each channel's own volume range is set in its
// constructor, not here.
VazeMixerLiveStatus::VazeMixerLiveStatus(QDateTime timestamp, std::int32_t senderPID, double masterVolume,
                                         QString outputDeviceName, QList<VazeMixerAudioAppItem> channels)
    : timestamp(std::move(timestamp)), senderPID(senderPID),
      masterVolume(vazeSuiteClamp(masterVolume, 0.0, 1.0)), outputDeviceName(std::move(outputDeviceName)),
      channels(std::move(channels)) {}

// Channels {playing, playing and muted, silent} give 1 here and 1 from mutedCount.
std::int64_t VazeMixerLiveStatus::activePlayingCount() const {
    return std::count_if(channels.cbegin(), channels.cend(), [](const VazeMixerAudioAppItem& item) {
        return item.isPlayingAudio && !item.isMuted;
    });
}

// A muted channel counts whether or not it is playing.
std::int64_t VazeMixerLiveStatus::mutedCount() const {
    return std::count_if(channels.cbegin(), channels.cend(),
                         [](const VazeMixerAudioAppItem& item) { return item.isMuted; });
}

void VazeMixerLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.number("masterVolume", masterVolume);
    writer.string("outputDeviceName", outputDeviceName);
    // Each channel is written by VazeMixerAudioAppItem::write, in list order.
    writer.recordList("channels", channels);
}

VazeMixerLiveStatus VazeMixerLiveStatus::read(VazeSuiteJSONReader& reader) {
    VazeMixerLiveStatus status;
    status.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    status.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    status.masterVolume = reader.requiredNumber(QStringLiteral("masterVolume"));
    status.outputDeviceName = reader.requiredString(QStringLiteral("outputDeviceName"));
    // Each element goes through VazeMixerAudioAppItem::read, so one bad channel fails the whole
    // status.
    status.channels = reader.requiredRecordList<VazeMixerAudioAppItem>(QStringLiteral("channels"));
    return status;
}

std::optional<QByteArray> VazeMixerLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeMixerLiveStatus> VazeMixerLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeMixerLiveStatus>(json);
}

} // namespace VevoZov
