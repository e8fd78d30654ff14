/*
 * Maps tile tones to their raw strings and back, builds tiles with a clamped progress and a
 * default symbol, and converts tiles to and from JSON. One table, kTones, serves both directions
 * of the tone conversion. Unlike the focus status, read fills a default-constructed tile directly,
 * so a decoded progress is not clamped and an empty symbolName stays empty.
 */
#include "suite/VazeLiveActivityTile.h"

#include <array>
#include <utility>

namespace VevoZov {
namespace {

// A new Tone needs an entry here; otherwise rawValue gives an empty string and no raw value reads
// back as that tone.
constexpr std::array<std::pair<VazeLiveActivityTile::Tone, const char*>, 5> kTones = {{
    {VazeLiveActivityTile::Tone::neutral, "neutral"},
    {VazeLiveActivityTile::Tone::active, "active"},
    {VazeLiveActivityTile::Tone::success, "success"},
    {VazeLiveActivityTile::Tone::warning, "warning"},
    {VazeLiveActivityTile::Tone::danger, "danger"},
}};

} // namespace

// A linear scan of the five entries; a value not in the table gives an empty QString.
QString rawValue(VazeLiveActivityTile::Tone tone) {
    for (const auto& [value, raw] : kTones)
        if (value == tone)
            return QLatin1String(raw);
    return {};
}

// The comparison is exact and case-sensitive: "warning" gives Tone::warning, while "Warning" gives
// nothing.
std::optional<VazeLiveActivityTile::Tone> vazeLiveActivityToneFromRawValue(QStringView raw) {
    for (const auto& [value, name] : kTones)
        if (raw == QLatin1String(name))
            return value;
    return std::nullopt;
}

// Only a present progress is clamped, so 1.7 becomes 1 and none stays none. The fallback is
// qualified as VevoZov::symbolName because the parameter of the same name hides the free function.
VazeLiveActivityTile::VazeLiveActivityTile(VazeSuiteApp app, QDateTime timestamp, std::int32_t senderPID,
                                           QString titleEN, QString titleTR, QString primaryMetric,
                                           std::optional<QString> secondaryMetric,
                                           std::optional<double> progress, std::optional<QString> symbolName,
                                           Tone tone, std::int64_t priority)
    : app(app), timestamp(std::move(timestamp)), senderPID(senderPID), titleEN(std::move(titleEN)),
      titleTR(std::move(titleTR)), primaryMetric(std::move(primaryMetric)),
      secondaryMetric(std::move(secondaryMetric)),
      progress(progress ? std::optional<double>(vazeSuiteClamp(*progress, 0, 1)) : std::nullopt),
      symbolName(symbolName ? std::move(*symbolName) : VevoZov::symbolName(app)), tone(tone),
      priority(priority) {}

// The two enums are written as their raw strings, the forms read converts back with requiredRaw.
void VazeLiveActivityTile::write(VazeSuiteJSONWriter& writer) const {
    writer.string("app", rawValue(app));
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.string("titleEN", titleEN);
    writer.string("titleTR", titleTR);
    writer.string("primaryMetric", primaryMetric);
    writer.optional("secondaryMetric", secondaryMetric, &VazeSuiteJSONWriter::string);
    writer.optional("progress", progress, &VazeSuiteJSONWriter::number);
    writer.string("symbolName", symbolName);
    writer.string("tone", rawValue(tone));
    writer.integer("priority", priority);
}

VazeLiveActivityTile VazeLiveActivityTile::read(VazeSuiteJSONReader& reader) {
    VazeLiveActivityTile tile;
    // requiredRaw applies the converter, so an unknown raw string fails the whole tile.
    tile.app = reader.requiredRaw<VazeSuiteApp>(QStringLiteral("app"), vazeSuiteAppFromRawValue);
    tile.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    tile.senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    tile.titleEN = reader.requiredString(QStringLiteral("titleEN"));
    tile.titleTR = reader.requiredString(QStringLiteral("titleTR"));
    tile.primaryMetric = reader.requiredString(QStringLiteral("primaryMetric"));
    tile.secondaryMetric = reader.optionalString(QStringLiteral("secondaryMetric"));
    // Taken as read: a progress of 3 stays 3, unlike one passed through the building constructor.
    tile.progress = reader.optionalNumber(QStringLiteral("progress"));
    tile.symbolName = reader.requiredString(QStringLiteral("symbolName"));
    tile.tone = reader.requiredRaw<Tone>(QStringLiteral("tone"), vazeLiveActivityToneFromRawValue);
    tile.priority = reader.requiredInteger(QStringLiteral("priority"));
    return tile;
}

std::optional<QByteArray> VazeLiveActivityTile::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeLiveActivityTile> VazeLiveActivityTile::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeLiveActivityTile>(json);
}

} // namespace VevoZov
