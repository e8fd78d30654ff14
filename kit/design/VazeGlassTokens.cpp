#include "design/VazeGlassTokens.h"

#include "design/VazeProductPalette.h"

namespace VevoZov::VazeGlassTokens {

namespace {

QColor white(double opacity) {
    return vazeColorFromHex(0xFFFFFF, opacity);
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

} // namespace VevoZov::VazeGlassTokens
