/*
 * Holds one now-playing snapshot and carries it to and from JSON. The value constructor normalises
 * the three figures. read() instead fills a default-constructed record field by field with the raw
 * values, so progress() must cope with whatever the wire carried. write() and read() use the same
 * ten keys, and toJSON and fromJSON hand the whole record to the suite's generic encode and decode
 * helpers.
 */
#include "suite/VazeMusicLiveStatus.h"

namespace VevoZov {

// Only the three figures are normalised. The timestamp, PID, the four texts and isPlaying are
// stored exactly as passed, with the strings moved in.
VazeMusicLiveStatus::VazeMusicLiveStatus(QDateTime timestamp, std::int32_t senderPID, QString title,
                                         QString artist, QString album, QString qualityBadge, bool isPlaying,
                                         double elapsedSeconds, double durationSeconds, double volume)
    : timestamp(std::move(timestamp)), senderPID(senderPID), title(std::move(title)),
      artist(std::move(artist)), album(std::move(album)), qualityBadge(std::move(qualityBadge)),
      isPlaying(isPlaying), elapsedSeconds(vazeSuiteFloor(elapsedSeconds, 0.0)),
      durationSeconds(vazeSuiteFloor(durationSeconds, 0.0)), volume(vazeSuiteClamp(volume, 0.0, 1.0)) {}

double VazeMusicLiveStatus::progress() const {
    // Read values are unclamped: a negative, NaN or infinite figure must still give 0...1.
    if (!(durationSeconds > 0.0))
        return 0.0;
    // Overshoot and negatives are clamped here. For example, elapsed 90 over duration 60 gives
    // 1.5, which becomes 1, and elapsed -5 over 60 gives about -0.08, which becomes 0.
    return vazeSuiteClamp(elapsedSeconds / durationSeconds, 0.0, 1.0);
}

// The key strings must stay identical to those in read(); renaming one side alone breaks the round
// trip.
void VazeMusicLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.string("title", title);
    writer.string("artist", artist);
    writer.string("album", album);
    writer.string("qualityBadge", qualityBadge);
    writer.boolean("isPlaying", isPlaying);
    writer.number("elapsedSeconds", elapsedSeconds);
    writer.number("durationSeconds", durationSeconds);
    writer.number("volume", volume);
}

VazeMusicLiveStatus VazeMusicLiveStatus::read(VazeSuiteJSONReader& reader) {
    // Starts from the default constructor, so none of the value constructor's floors or clamps
    // apply to what is read.
    VazeMusicLiveStatus status;
    status.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    status.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    status.title = reader.requiredString(QStringLiteral("title"));
    status.artist = reader.requiredString(QStringLiteral("artist"));
    status.album = reader.requiredString(QStringLiteral("album"));
    status.qualityBadge = reader.requiredString(QStringLiteral("qualityBadge"));
    status.isPlaying = reader.requiredBool(QStringLiteral("isPlaying"));
    status.elapsedSeconds = reader.requiredNumber(QStringLiteral("elapsedSeconds"));
    status.durationSeconds = reader.requiredNumber(QStringLiteral("durationSeconds"));
    status.volume = reader.requiredNumber(QStringLiteral("volume"));
    return status;
}

std::optional<QByteArray> VazeMusicLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeMusicLiveStatus> VazeMusicLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeMusicLiveStatus>(json);
}

} // namespace VevoZov
