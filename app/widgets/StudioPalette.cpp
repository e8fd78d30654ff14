/*
 * Builds the studio palette's accent colour once and returns that instance.
 */
#include "widgets/StudioPalette.h"

const QColor& vedeRirurAccent() {
    static const QColor accent = VevoZov::VazeProductPalette(studioPalette).accentColor();
    return accent;
}
