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

// The live state of the focus timer. Read tolerantly: see `read`.
struct VazeFocusLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    QString sessionModeRaw;
    std::int64_t remainingSeconds = 0;
    std::int64_t totalSeconds = 0;
    QString currentIntention;
    std::optional<QString> activeTaskID;
    std::optional<QString> activeTaskTitle;
    std::optional<QString> activeProjectName;
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    double todayProductiveSeconds = 0.0;
    bool isDockedInsideVazeTask = false;

    VazeFocusLiveStatus() = default;
    // remainingSeconds, the three counts and todayProductiveSeconds (NaN too) at least 0, totalSeconds at
    // least 1, focusScorePercent within 0...100.
    VazeFocusLiveStatus(QDateTime timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
                        QString sessionModeRaw, std::int64_t remainingSeconds, std::int64_t totalSeconds,
                        QString currentIntention, std::optional<QString> activeTaskID,
                        std::optional<QString> activeTaskTitle, std::optional<QString> activeProjectName,
                        bool isShieldActive, std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
                        bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
                        std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
                        double todayProductiveSeconds, bool isDockedInsideVazeTask);

    bool operator==(const VazeFocusLiveStatus&) const = default;

    // 1 − remaining / max(total, 1), within 0...1.
    double progress() const;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    // Tolerant: see `read`.
    static std::optional<VazeFocusLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    // timestamp and senderPID required; any other key missing or null takes its default (mode "pomodoro25",
    // 1500 of 1500 seconds, the rest empty, false or 0), a present one passes the initialiser's floor or
    // range; a value of the wrong type still fails the record.
    static VazeFocusLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
