#pragma once

#include "design/VazeAppIdentity.h"

#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>
#include <span>

namespace VevoZov {

// What a brand mark shows: an application's emblem, the running application's (the suite mark when it
// cannot be identified), or the suite mark.
struct VazeBrandMarkStyle {
    enum class Kind : std::uint8_t {
        app,
        currentApp,
        pelmoraSuite
    };
    Kind kind = Kind::pelmoraSuite;
    std::optional<VazeAppIdentity> identity; // for app

    static VazeBrandMarkStyle app(VazeAppIdentity identity) { return {Kind::app, identity}; }
    static VazeBrandMarkStyle currentApp() { return {Kind::currentApp, std::nullopt}; }
    static VazeBrandMarkStyle pelmoraSuite() { return {Kind::pelmoraSuite, std::nullopt}; }
    bool operator==(const VazeBrandMarkStyle&) const = default;
};

// The suite mark: three eight-cornered pieces in a 64 × 64 box, y down.
namespace VazeBrandMarkGeometry {

inline constexpr qreal viewBoxSize = 64;
using Piece = std::array<QPointF, 8>;
inline constexpr Piece topRightPiece{{{31.95, 3.93},
                                      {46.21, 12.7},
                                      {46.21, 28.72},
                                      {60.73, 37.39},
                                      {49.34, 43.59},
                                      {34.02, 34.57},
                                      {34.07, 18.85},
                                      {20.96, 10.63}}};
inline constexpr Piece leftPiece{{{17.69, 12.39},
                                  {29.83, 19.8},
                                  {29.83, 34.67},
                                  {13.65, 44.25},
                                  {13.71, 59.01},
                                  {1.81, 51.66},
                                  {1.86, 38.05},
                                  {17.69, 28.47}}};
inline constexpr Piece bottomRightPiece{{{31.95, 38.1},
                                         {48.48, 47.98},
                                         {62.19, 40.27},
                                         {62.19, 51.66},
                                         {48.08, 60.07},
                                         {31.9, 50.8},
                                         {16.28, 59.62},
                                         {16.33, 47.27}}};

// Top-right, left, bottom-right: later pieces cover earlier ones.
const std::array<Piece, 3>& allPieces();

// The closed outline through the points scaled by (sx, sy); empty for no points.
QPainterPath piecePath(std::span<const QPointF> points, qreal sx, qreal sy);

} // namespace VazeBrandMarkGeometry

// The square logo of headers: an emblem or the suite's silver mark, size × size, not opaque.
class VazeBrandMark : public QWidget {
    Q_OBJECT
public:
    VazeBrandMark(qreal size, VazeBrandMarkStyle style, QWidget* parent = nullptr);

    qreal markSize() const { return size_; }
    const VazeBrandMarkStyle& style() const { return style_; }

    // The emblem this mark shows now (current() is read on every call), or nothing for the suite mark.
    std::optional<VazeAppIdentity> shownIdentity() const;

    QSize sizeHint() const override;

    // The suite mark drawn over the frame: a silver body shading from the top-left to the bottom-right
    // corner and a sheen band across the bottom-left to top-right axis, both continuous over the pieces.
    static void paintSuiteMark(QPainter& painter, const QRectF& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    VazeBrandMarkStyle style_;
};

} // namespace VevoZov
