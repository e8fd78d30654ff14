/*
 * Builds, normalises and converts to and from JSON the live status of the focus timer. The long
 * constructor is the only place where values are clamped. read collects each key, with defaults,
 * and passes them through that same constructor, so decoded records obey the same ranges as built
 * ones. write emits every field under the keys read looks up. toJSON and fromJSON hand the record
 * to the shared suite encode and decode helpers, which drive write and read. progress derives a
 * fraction from the two second counts.
 */
#include "suite/VazeFocusLiveStatus.h"

#include <algorithm>

namespace VevoZov {

// For example, totalSeconds 0 becomes 1, focusScorePercent 140 becomes 100 and -5 becomes 0.
// senderPID, the flags and the strings are kept as given, with strings and optionals moved in.
VazeFocusLiveStatus::VazeFocusLiveStatus(
    QDateTime timestamp, std::int32_t senderPID, bool isRunning, bool isBreak, QString sessionModeRaw,
    std::int64_t remainingSeconds, std::int64_t totalSeconds, QString currentIntention,
    std::optional<QString> activeTaskID, std::optional<QString> activeTaskTitle,
    std::optional<QString> activeProjectName, bool isShieldActive, std::int64_t lockedAppsCount,
    std::int64_t blockedDomainsCount, bool isStrictMode, bool isAmbientPlaying,
    std::int64_t focusScorePercent, std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
    double todayProductiveSeconds, bool isDockedInsideVazeTask)
    : timestamp(std::move(timestamp)), senderPID(senderPID), isRunning(isRunning), isBreak(isBreak),
      sessionModeRaw(std::move(sessionModeRaw)),
      remainingSeconds(std::max<std::int64_t>(remainingSeconds, 0)),
      totalSeconds(std::max<std::int64_t>(totalSeconds, 1)), currentIntention(std::move(currentIntention)),
      activeTaskID(std::move(activeTaskID)), activeTaskTitle(std::move(activeTaskTitle)),
      activeProjectName(std::move(activeProjectName)), isShieldActive(isShieldActive),
      lockedAppsCount(std::max<std::int64_t>(lockedAppsCount, 0)),
      blockedDomainsCount(std::max<std::int64_t>(blockedDomainsCount, 0)), isStrictMode(isStrictMode),
      isAmbientPlaying(isAmbientPlaying),
      focusScorePercent(std::clamp<std::int64_t>(focusScorePercent, 0, 100)),
      completedSessionsToday(std::max<std::int64_t>(completedSessionsToday, 0)),
      currentStreakDays(std::max<std::int64_t>(currentStreakDays, 0)),
      todayProductiveSeconds(vazeSuiteFloor(todayProductiveSeconds, 0.0)),
      isDockedInsideVazeTask(isDockedInsideVazeTask) {}

// The max repeats the constructor's floor because a default-constructed status keeps totalSeconds
// at 0. Example: 300 of 1500 remaining gives 1 − 0.2 = 0.8. 2000 of 1500 would give about −0.33,
// which is clamped to 0.
double VazeFocusLiveStatus::progress() const {
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    return vazeSuiteClamp(1.0 - static_cast<double>(remainingSeconds) / total, 0.0, 1.0);
}

void VazeFocusLiveStatus::write(VazeSuiteJSONWriter& writer) const {
    writer.time("timestamp", timestamp);
    writer.integer("senderPID", senderPID);
    writer.boolean("isRunning", isRunning);
    writer.boolean("isBreak", isBreak);
    writer.string("sessionModeRaw", sessionModeRaw);
    writer.integer("remainingSeconds", remainingSeconds);
    writer.integer("totalSeconds", totalSeconds);
    writer.string("currentIntention", currentIntention);
    writer.optional("activeTaskID", activeTaskID, &VazeSuiteJSONWriter::string);
    writer.optional("activeTaskTitle", activeTaskTitle, &VazeSuiteJSONWriter::string);
    writer.optional("activeProjectName", activeProjectName, &VazeSuiteJSONWriter::string);
    writer.boolean("isShieldActive", isShieldActive);
    writer.integer("lockedAppsCount", lockedAppsCount);
    writer.integer("blockedDomainsCount", blockedDomainsCount);
    writer.boolean("isStrictMode", isStrictMode);
    writer.boolean("isAmbientPlaying", isAmbientPlaying);
    writer.integer("focusScorePercent", focusScorePercent);
    writer.integer("completedSessionsToday", completedSessionsToday);
    writer.integer("currentStreakDays", currentStreakDays);
    writer.number("todayProductiveSeconds", todayProductiveSeconds);
    writer.boolean("isDockedInsideVazeTask", isDockedInsideVazeTask);
}

// Only timestamp and senderPID use required calls; every other key goes through an optional call
// with a fallback.
VazeFocusLiveStatus VazeFocusLiveStatus::read(VazeSuiteJSONReader& reader) {
    // Defaults for absent keys; present values go through the initialiser's clamps, which the defaults pass.
    const auto flag = [&](const char* key) {
        // An absent flag reads as false; count takes each key's own fallback.
        return reader.optionalBool(QLatin1String(key)).value_or(false);
    };
    const auto count = [&](const char* key, std::int64_t fallback) {
        return reader.optionalInteger(QLatin1String(key)).value_or(fallback);
    };
    const QDateTime timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    const std::int32_t senderPID = reader.requiredInt32(QStringLiteral("senderPID"));
    const bool isRunning = flag("isRunning");
    const bool isBreak = flag("isBreak");
    QString sessionModeRaw =
        reader.optionalString(QStringLiteral("sessionModeRaw")).value_or(QStringLiteral("pomodoro25"));
    // With both defaults at 1500, a record with no timer keys has a progress of 1 − 1500/1500 = 0.
    const std::int64_t remainingSeconds = count("remainingSeconds", 1500);
    const std::int64_t totalSeconds = count("totalSeconds", 1500);
    QString currentIntention = reader.optionalString(QStringLiteral("currentIntention")).value_or(QString());
    // Kept as read: a missing key stays nullopt rather than becoming an empty string.
    auto activeTaskID = reader.optionalString(QStringLiteral("activeTaskID"));
    auto activeTaskTitle = reader.optionalString(QStringLiteral("activeTaskTitle"));
    auto activeProjectName = reader.optionalString(QStringLiteral("activeProjectName"));
    const bool isShieldActive = flag("isShieldActive");
    const std::int64_t lockedAppsCount = count("lockedAppsCount", 0);
    const std::int64_t blockedDomainsCount = count("blockedDomainsCount", 0);
    const bool isStrictMode = flag("isStrictMode");
    const bool isAmbientPlaying = flag("isAmbientPlaying");
    const std::int64_t focusScorePercent = count("focusScorePercent", 0);
    const std::int64_t completedSessionsToday = count("completedSessionsToday", 0);
    const std::int64_t currentStreakDays = count("currentStreakDays", 0);
    // A NaN read here is floored to 0 by the constructor.
    const double todayProductiveSeconds =
        reader.optionalNumber(QStringLiteral("todayProductiveSeconds")).value_or(0.0);
    const bool isDockedInsideVazeTask = flag("isDockedInsideVazeTask");
    // Braced initialisation calls the long constructor, since the struct declares constructors, so
    // read values are clamped: a focusScorePercent of 250 becomes 100.
    return {timestamp,
            senderPID,
            isRunning,
            isBreak,
            std::move(sessionModeRaw),
            remainingSeconds,
            totalSeconds,
            std::move(currentIntention),
            std::move(activeTaskID),
            std::move(activeTaskTitle),
            std::move(activeProjectName),
            isShieldActive,
            lockedAppsCount,
            blockedDomainsCount,
            isStrictMode,
            isAmbientPlaying,
            focusScorePercent,
            completedSessionsToday,
            currentStreakDays,
            todayProductiveSeconds,
            isDockedInsideVazeTask};
}

std::optional<QByteArray> VazeFocusLiveStatus::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeFocusLiveStatus> VazeFocusLiveStatus::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeFocusLiveStatus>(json);
}

} // namespace VevoZov
