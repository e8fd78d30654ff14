/*
 * Builds, writes and reads the task planner's live status record as JSON. The constructor applies
 * floors to every count and minute field, so a record made in code and one decoded by `read` keep
 * the same lower bounds. `write` emits the fields in a fixed order and leaves out each frame that
 * is absent. `read` collects the values with fallbacks and then builds the record through that
 * same constructor. `toJSON` and `fromJSON` hand the record to the suite's generic encode and
 * decode helpers.
 */
#include "suite/VazeTaskLiveStatus.h"

#include <algorithm>

namespace VevoZov {

// Each floor is a std::max, so any lower value is replaced rather than rejected: a
// dailyCapacityMinutes of 10 becomes 30, a nextBestTaskMinutes of 0 becomes 5, and -3 open tasks
// becomes 0. There is no upper bound. The optional strings and frames are moved in unchecked.
VazeTaskLiveStatus::VazeTaskLiveStatus(
    QDateTime timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
    std::int64_t completedTodayCount, std::int64_t overdueCount, std::int64_t inProgressCount,
    std::int64_t plannedMinutesToday, std::int64_t dailyCapacityMinutes,
    std::optional<QString> nextBestTaskID, std::optional<QString> nextBestTaskTitle,
    std::int64_t nextBestTaskMinutes, std::optional<VazeScreenRect> miniPanelFrame,
    std::optional<VazeScreenRect> studioWindowFrame, bool isFocusDockedInside)
    : timestamp(std::move(timestamp)), senderPID(senderPID),
      openTodayCount(std::max<std::int64_t>(openTodayCount, 0)),
      completedTodayCount(std::max<std::int64_t>(completedTodayCount, 0)),
      overdueCount(std::max<std::int64_t>(overdueCount, 0)),
      inProgressCount(std::max<std::int64_t>(inProgressCount, 0)),
      plannedMinutesToday(std::max<std::int64_t>(plannedMinutesToday, 0)),
      dailyCapacityMinutes(std::max<std::int64_t>(dailyCapacityMinutes, 30)),
      nextBestTaskID(std::move(nextBestTaskID)), nextBestTaskTitle(std::move(nextBestTaskTitle)),
      nextBestTaskMinutes(std::max<std::int64_t>(nextBestTaskMinutes, 5)),
      miniPanelFrame(std::move(miniPanelFrame)), studioWindowFrame(std::move(studioWindowFrame)),
      isFocusDockedInside(isFocusDockedInside) {}

// The two optional strings go through the writer's optional helper with its string method. The
// frames are written only when present, so an absent frame leaves no key behind.
void VazeTaskLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.integer("openTodayCount", openTodayCount);
    writer.integer("completedTodayCount", completedTodayCount);
    writer.integer("overdueCount", overdueCount);
    writer.integer("inProgressCount", inProgressCount);
    writer.integer("plannedMinutesToday", plannedMinutesToday);
    writer.integer("dailyCapacityMinutes", dailyCapacityMinutes);
    writer.optional("nextBestTaskID", nextBestTaskID, &VazeSuiteJSONWriter::string);
    writer.optional("nextBestTaskTitle", nextBestTaskTitle, &VazeSuiteJSONWriter::string);
    writer.integer("nextBestTaskMinutes", nextBestTaskMinutes);
    if (miniPanelFrame)
        writer.record("miniPanelFrame", *miniPanelFrame);
    if (studioWindowFrame)
        writer.record("studioWindowFrame", *studioWindowFrame);
    writer.boolean("isFocusDockedInside", isFocusDockedInside);
}

VazeTaskLiveStatus VazeTaskLiveStatus::read(VazeSuiteJSONReader& reader) {
    // Defaults for absent keys; present values go through the initialiser's floors, which the defaults pass.
    const auto count = [&](const char* key, std::int64_t fallback) {
        return reader.optionalInteger(QLatin1String(key)).value_or(fallback);
    };
    const QDateTime timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    const std::int32_t senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    const std::int64_t openTodayCount = count("openTodayCount", 0);
    const std::int64_t completedTodayCount = count("completedTodayCount", 0);
    const std::int64_t overdueCount = count("overdueCount", 0);
    const std::int64_t inProgressCount = count("inProgressCount", 0);
    const std::int64_t plannedMinutesToday = count("plannedMinutesToday", 0);
    // A present value is taken as read here and raised later, for example 12 stays 12 until the
    // constructor makes it 30. An absent key gives 360.
    const std::int64_t dailyCapacityMinutes = count("dailyCapacityMinutes", 360);
    auto nextBestTaskID = reader.optionalString(QStringLiteral("nextBestTaskID"));
    auto nextBestTaskTitle = reader.optionalString(QStringLiteral("nextBestTaskTitle"));
    const std::int64_t nextBestTaskMinutes = count("nextBestTaskMinutes", 25);
    auto miniPanelFrame = reader.optionalRecord<VazeScreenRect>(QStringLiteral("miniPanelFrame"));
    auto studioWindowFrame = reader.optionalRecord<VazeScreenRect>(QStringLiteral("studioWindowFrame"));
    const bool isFocusDockedInside =
        reader.optionalBool(QStringLiteral("isFocusDockedInside")).value_or(false);
    // The braced return calls the clamping constructor, so every value read here gets its floor
    // there. The frames pass through unclamped.
    return {timestamp,
            senderPID,
            openTodayCount,
            completedTodayCount,
            overdueCount,
            inProgressCount,
            plannedMinutesToday,
            dailyCapacityMinutes,
            std::move(nextBestTaskID),
            std::move(nextBestTaskTitle),
            nextBestTaskMinutes,
            miniPanelFrame,
            studioWindowFrame,
            isFocusDockedInside};
}

std::optional<QByteArray> VazeTaskLiveStatus::toJSON() const {
    // An empty optional from the helper means no JSON was produced.
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeTaskLiveStatus> VazeTaskLiveStatus::fromJSON(QByteArrayView json) {
    // Decoding goes through the generic helper, templated on this type. An empty result means the
    // bytes gave no record.
    return vazeSuiteDecodeRecord<VazeTaskLiveStatus>(json);
}

} // namespace VevoZov
