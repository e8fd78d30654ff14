#pragma once

#include <QColor>

#include <cstdint>

namespace VevoZov {

// How one element of an emblem is painted: a colour in the normal blend mode, or a knock-out that
// removes that fraction of the coverage already drawn beneath (destination-out).
struct VazeFlatPaint {
    enum class Kind : std::uint8_t {
        color,
        cutout
    };
    Kind kind = Kind::color;
    QColor colorValue;     // for color
    qreal cutoutAlpha = 0; // for cutout, 0 to 1

    static VazeFlatPaint color(const QColor& color) { return {Kind::color, color, 0}; }
    static VazeFlatPaint cutout(qreal alpha) { return {Kind::cutout, QColor(), alpha}; }
    bool operator==(const VazeFlatPaint&) const = default;
};

// The colours an emblem is drawn in. In white glass, details lying on a shape are knocked out of it;
// in a flat tone they are painted.
struct VazeEmblemTone {
    QColor primaryColor;
    QColor accentColor;
    bool isWhiteGlass = false;

    // White at alpha 0.98 and 0.72, knock-outs erased; the tone the renderer draws with.
    static const VazeEmblemTone& whiteGlass();
    static VazeEmblemTone flatLight(const QColor& primary, const QColor& accent);
    // What a flat tone paints where white glass erases (EEF1F7).
    static QColor lightCutoutColor();

    VazeFlatPaint primary() const;
    VazeFlatPaint accent() const;
    VazeFlatPaint mid() const;
    VazeFlatPaint soft() const;
    VazeFlatPaint stroke() const;
    // The colour with its alpha replaced (not multiplied).
    VazeFlatPaint primaryAlpha(qreal alpha) const;
    VazeFlatPaint accentAlpha(qreal alpha) const;
    VazeFlatPaint onPrimaryAccent() const;
    // White glass: erase at alpha × 1.15, kept within 0.55 … 1. Flat: the light cut-out colour at alpha.
    VazeFlatPaint cutout(qreal alpha) const;

    bool operator==(const VazeEmblemTone&) const = default;
};

} // namespace VevoZov
