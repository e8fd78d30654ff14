#pragma once

#include "suite/VazeScreenRect.h"
#include "suite/VazeSuiteJSON.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace VevoZov {

// The live state of the task planner. Read tolerantly: see `read`.
struct VazeTaskLiveStatus {
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    std::int64_t dailyCapacityMinutes = 0;
    std::optional<QString> nextBestTaskID;
    std::optional<QString> nextBestTaskTitle;
    std::int64_t nextBestTaskMinutes = 0;
    std::optional<VazeScreenRect> miniPanelFrame;
    std::optional<VazeScreenRect> studioWindowFrame;
    bool isFocusDockedInside = false;

    VazeTaskLiveStatus() = default;
    // The counts and planned minutes at least 0, dailyCapacityMinutes at least 30, nextBestTaskMinutes at
    // least 5; the frames as given.
    VazeTaskLiveStatus(QDateTime timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
                       std::int64_t completedTodayCount, std::int64_t overdueCount,
                       std::int64_t inProgressCount, std::int64_t plannedMinutesToday,
                       std::int64_t dailyCapacityMinutes, std::optional<QString> nextBestTaskID,
                       std::optional<QString> nextBestTaskTitle, std::int64_t nextBestTaskMinutes,
                       std::optional<VazeScreenRect> miniPanelFrame,
                       std::optional<VazeScreenRect> studioWindowFrame, bool isFocusDockedInside);

    bool operator==(const VazeTaskLiveStatus&) const = default;

    bool isFresh(const QDateTime& now, double maxAgeSeconds) const {
        return vazeSuiteIsFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    std::optional<QByteArray> toJSON() const;
    // Tolerant: see `read`.
    static std::optional<VazeTaskLiveStatus> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    // timestamp and senderPID required; any other key missing or null takes its default (capacity 360,
    // next-task minutes 25, the rest 0, none or false), a present one passes the initialiser's floor; a value
    // of the wrong type still fails the record, and a frame is read strictly and unclamped.
    static VazeTaskLiveStatus read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
