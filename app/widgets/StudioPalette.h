#pragma once

#include "design/VazeProductPalette.h"

#include <QColor>

// The studio's colour theme.
inline constexpr VevoZov::VazeProductPalette::Case studioPalette = VevoZov::VazeProductPalette::deepAmber;

// The application's accent colour: the studio palette's accent (#FFA95C), made once.
const QColor& vedeRirurAccent();
