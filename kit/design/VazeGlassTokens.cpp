/*
 * Each function returns a reference to one colour, built on its first call and kept for the
 * program's life, so callers may hold the reference without it being rebuilt. The two helpers turn
 * a 0–1 opacity into white or black through vazeColorFromHex; most tokens pick an opacity, and a
 * few give a hex value or a 0–255 alpha.
 */
#include "design/VazeGlassTokens.h"

#include "design/VazeProductPalette.h"

namespace VevoZov::VazeGlassTokens {

namespace {

// White at the given opacity, for surfaces, borders and text; for example, 0.10 is the inactive
// button fill.
QColor white(double opacity) {
    return vazeColorFromHex(0xFFFFFF, opacity);
}

// Black at the given opacity, for wells and the dark ink on the idle header button.
QColor black(double opacity) {
    return vazeColorFromHex(0x000000, opacity);
}

} // namespace

// Function-local statics: one thread-safe initialisation each.
const QColor& surface1() {
    static const QColor color = white(0.06);
    return color;
}
const QColor& surface2() {
    static const QColor color = white(0.10);
    return color;
}
const QColor& surface3() {
    static const QColor color = white(0.16);
    return color;
}
const QColor& borderSubtle() {
    static const QColor color = white(0.14);
    return color;
}
const QColor& borderStrong() {
    static const QColor color = white(0.28);
    return color;
}
// The text tiers step down from 0.96 to 0.72 to 0.50, so primary text stays the most opaque.
const QColor& textPrimary() {
    static const QColor color = white(0.96);
    return color;
}
const QColor& textSecondary() {
    static const QColor color = white(0.72);
    return color;
}
const QColor& textMuted() {
    static const QColor color = white(0.50);
    return color;
}
const QColor& success() {
    static const QColor color = vazeColorFromHex(0x3EE6A8);
    return color;
}
const QColor& warning() {
    static const QColor color = vazeColorFromHex(0xFFB84D);
    return color;
}
const QColor& danger() {
    static const QColor color = vazeColorFromHex(0xFF647C);
    return color;
}

// The wells deepen in order from 0.16 to 0.32, which keeps faint rows lighter than outputs.
const QColor& wellFaint() {
    static const QColor color = black(0.16);
    return color;
}
const QColor& wellPicker() {
    static const QColor color = black(0.18);
    return color;
}
const QColor& wellField() {
    static const QColor color = black(0.22);
    return color;
}
const QColor& wellRow() {
    static const QColor color = black(0.24);
    return color;
}
const QColor& wellEditor() {
    static const QColor color = black(0.28);
    return color;
}
const QColor& wellOutput() {
    static const QColor color = black(0.32);
    return color;
}
const QColor& wellPlaceholder() {
    // The alpha is on the 0–255 scale: 64 is about 0.25 opacity, between the row well (0.24) and
    // the editor well (0.28).
    static const QColor color(0, 0, 0, 64);
    return color;
}
const QColor& shadowKnob() {
    // An alpha of 90 out of 255 is about 0.35 opacity.
    static const QColor color(0, 0, 0, 90);
    return color;
}
const QColor& focusRingHalo() {
    // At 0.62 opacity the halo is darker than every well.
    static const QColor color = black(0.62);
    return color;
}
const QColor& inkOnIdleHeaderButton() {
    static const QColor color = black(0.9);
    return color;
}
const QColor& symbolOnIdleHeaderButton() {
    static const QColor color = black(0.85);
    return color;
}
const QColor& hintOnIdleHeaderButton() {
    static const QColor color = black(0.55);
    return color;
}

} // namespace VevoZov::VazeGlassTokens
