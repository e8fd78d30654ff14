#pragma once

#include <QFont>
#include <QString>

#include "design/VazeTextStyle.h"

// The design's two font families: Inter for the system font (the "rounded" design uses it too) and
// JetBrains Mono without its ligatures for the monospaced one, each falling back to the desktop's font
// when not installed.
// Sizes are logical pixels; Qt takes whole pixel sizes, so half sizes round up.
namespace VevoZov::VazeFonts {

QString systemFamily();
QString monospacedFamily();

QFont system(double pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospaced(double pixelSize, QFont::Weight weight = QFont::Normal);

// The font of a named text style.
QFont font(VazeTextStyle style);

// The application font: the system font at 13 pixels, the size of the design's body text.
void installApplicationFont();

} // namespace VevoZov::VazeFonts
