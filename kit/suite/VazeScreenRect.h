#pragma once

#include "suite/VazeSuiteJSON.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRectF>

#include <optional>

namespace VevoZov {

// A rectangle on screen, carried by the task record for its two frames.
struct VazeScreenRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    // Fields as read, unclamped.
    VazeScreenRect() = default;
    // width and height at least 0, NaN becoming 0.
    VazeScreenRect(double x, double y, double width, double height);
    // Origin and size as they stand (a negative size is not normalised first, so it becomes 0).
    explicit VazeScreenRect(const QRectF& rect);

    bool operator==(const VazeScreenRect&) const = default;

    QRectF rect() const { return {x, y, width, height}; }

    std::optional<QByteArray> toJSON() const;
    // Strict: all four keys.
    static std::optional<VazeScreenRect> fromJSON(QByteArrayView json);
    void write(VazeSuiteJSONWriter& writer) const;
    static VazeScreenRect read(VazeSuiteJSONReader& reader);
};

} // namespace VevoZov
