#pragma once

#include "suite/VazeSuiteApp.h"
#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace VevoZov {

// The one live record any suite application may publish about itself: a small status tile that readers
// gather from every application and rank by priority. Stored as given, except for what the building
// constructor fills in or clamps.
struct VazeLiveActivityTile {
    enum class Tone : std::uint8_t {
        neutral,
        active,
        success,
        warning,
        danger
    };

    VazeSuiteApp app = VazeSuiteApp::vazeKill;
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    QString titleEN;
    QString titleTR;
    QString primaryMetric;
    std::optional<QString> secondaryMetric;
    std::optional<double> progress;
    QString symbolName;
    Tone tone = Tone::neutral;
    std::int64_t priority = 0;

    // Fields as read: unclamped, an empty symbol kept.
    VazeLiveActivityTile() = default;
    // A progress within 0...1 (NaN becoming 0); without a symbol, the application's own.
    VazeLiveActivityTile(VazeSuiteApp app, QDateTime timestamp, std::int32_t senderPID, QString titleEN,
                         QString titleTR, QString primaryMetric, std::optional<QString> secondaryMetric,
                         std::optional<double> progress, std::optional<QString> symbolName, Tone tone,
                         std::int64_t priority);

    bool operator==(const VazeLiveActivityTile&) const = default;

    // Two tiles of one application are the same tile in a list: the application's raw value.
    QString id() const { return rawValue(app); }

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    // `app` first; no secondaryMetric or progress key when there is none. Nothing when the progress is not
    // finite or the time cannot be written.
    std::optional<QByteArray> toJSON() const;
    // Strict: an unknown application or tone fails the tile; progress and secondaryMetric missing or null
    // are none.
    static std::optional<VazeLiveActivityTile> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeLiveActivityTile read(VazeSuiteJSONReader& reader);
};

// "neutral" … "danger"; also the JSON form.
QString rawValue(VazeLiveActivityTile::Tone tone);
// Exactly one of the five raw values (case-sensitive), else nothing.
std::optional<VazeLiveActivityTile::Tone> vazeLiveActivityToneFromRawValue(QStringView raw);

} // namespace VevoZov
